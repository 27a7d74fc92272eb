// The label engine on a large stock file (50,000 items): a sheet of 1,000
// labels, each item once (AutoCount 1) with its EAN-13 in our own bars,
// stepping through the stock window's own selection as the ticket writer
// does (the stock window's Next and hand-over into the ticket writer's
// boxes, each barcode encoded as it is written); laid out on the recorder,
// printed to a PDF file, and the same drawing replayed into a PDF from
// memory. The recorder's run is timed turn about with its floor: the same
// 1,000 rows read on a bare SQLite connection, each label's name, price and
// bars drawn on the recorder. And a keystroke in the ticket writer's Barcode Text: the encoding,
// the result box and the window's repaint.
#include "core/state.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "stock/label_engine.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "ui/forms_ui.h"

#include "bench_stock.h"

#include "bench_app.h"
#include "interleave.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

using bench::app;

struct Quiet {
    platform::DialogScript dialogs;
    Quiet() {
        platform::setBeep([] {});
    }
    ~Quiet() { platform::setBeep({}); }
};

// The stock window over the large stock file, and the ticket writer it
// opened, its type EAN-13 without check digits (the codes carry theirs).
struct Till {
    QTemporaryDir dir{bench::benchRoot() + u"/label_XXXXXX"_s};
    stock::Form60* stock = nullptr;
    stock::Form9* writer = nullptr;
    Till() {
        app();
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        bench::fillStock(*data::openLocalFile(u"Stock.mdb"_s));
        auto prefs = data::openLocalFile(u"Prefs.mdb"_s);
        prefs->exec(u"UPDATE Global SET Group01 = 'Group 0'"_s);
        prefs->exec(u"UPDATE TicketSettings SET T1 = 'EAN-13', YN1 = 0"_s);
        platform::setSleep([](int) {});
        core::flags().StockFormPrepared = false;
        stock = &ui::Forms::show<stock::Form60>();
        QCoreApplication::processEvents();
        stock->PreCmd18Click();
        QCoreApplication::processEvents();
        writer = &ui::Forms::get<stock::Form9>();
    }
    // Back to the first item with a group, handed over.
    void restart() {
        stock->Command7_Click();
        stock->Cmd9Click();
        stock->PreCmd18Click();
        if (writer->barcode().isError()) qFatal("the first item's barcode does not encode");
    }
};

Till& till() {
    static Till t;
    return t;
}

// 1,000 labels: ten pages of five across and twenty down, each label with
// its name, its price and its bars, as an A4 sheet of small shelf labels.
stock::TicketSettings thousandLabels() {
    stock::TicketSettings s = stock::TicketSettings::fresh();
    s.LSM = u"100"_s;
    s.TSM = u"100"_s;
    s.GBC = u"2200"_s;
    s.GBR = u"800"_s;
    s.Across = u"5"_s;
    s.Down = u"20"_s;
    s.NoOfPages = u"10"_s;
    s.AutoCount = u"1"_s;
    s.ItemName = s.NPIT = s.BC = true;
    s.InclTax = u"incl"_s;
    s.font(stock::TicketLine::ItemName).size = u"8"_s;
    s.font(stock::TicketLine::NormalPrice).size = u"8"_s;
    s.font(stock::TicketLine::Barcode).name = QString::fromLatin1(stock::kBuiltInBars);
    s.font(stock::TicketLine::Barcode).size = u"12"_s;
    return s;
}

void BM_ThousandLabelsOnTheRecorder(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    stock::StockWindowCursor cursor(*t.writer);
    const stock::TicketSettings settings = thousandLabels();
    size_t bars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.restart();
        platform::RecordingPrinter recorder;
        state.ResumeTiming();
        const stock::TicketRun run = stock::printTickets(recorder, 0, settings, cursor, {});
        if (run.jobs != 10) state.SkipWithError("the pages did not finish");
        bars = 0;
        for (const auto& job : recorder.sent) {
            if (job.pages.size() != 1) state.SkipWithError("a sheet ran over its page");
            for (const auto& page : job.rects)
                bars += page.size();
        }
    }
    state.counters["bars"] = static_cast<double>(bars);
}

// The floor of the recorder's run: the first 1,000 items of the selection's
// order read by bare SQLite, each encoded and drawn as its label is (name,
// price incl tax, our bars), five across and twenty down a page.
size_t bareLabels(sqlite3* db, platform::RecordingPrinter& out) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Item, BarcodeNo, SPITA FROM Table1 WHERE \"Group\" <> '' "
                       "ORDER BY \"Group\", Item LIMIT 1000",
                       -1, &st, nullptr);
    const platform::SurfaceFont text{u"Arial"_s, 8};
    const platform::SurfaceFont barsFont{QString::fromLatin1(stock::kBuiltInBars), 12};
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto column = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        };
        const QString item = column(0);
        const auto code = stock::makeBarcode(u"EAN-13"_s, column(1), false);
        const QString price =
            u"$"_s + QString::number(sqlite3_column_double(st, 2), 'f', 2) + u" incl"_s;
        const stock::BarPattern bars = stock::barPattern(code->symbol);
        const int onPage = n % 100;
        if (onPage == 0) out.Print();
        out.CurrentX = 100 + (onPage % 5) * 2200;
        out.CurrentY = 100 + (onPage / 5) * 800;
        const double x = out.CurrentX;
        out.Font = text;
        out.Print(item);
        out.CurrentX = x;
        out.Print(price);
        out.CurrentX = x;
        out.Font = barsFont;
        stock::drawBars(out, bars, 12);
        if (++n % 100 == 0) (void)out.EndDoc();
    }
    sqlite3_finalize(st);
    return static_cast<size_t>(n);
}

// The run stepped the way it was before: the stock window's Next and
// hand-over at every step, both windows written for each item.
class ButtonSteps final : public stock::StockCursor {
public:
    explicit ButtonSteps(stock::Form9& writer) : writer_(writer) {}
    stock::TicketItem current() override { return writer_.ticketItem(); }
    void next() override {
        auto& s = ui::Forms::get<stock::Form60>();
        s.PreCmd9Click();
        s.PreCmd18Click();
    }
    bool endOfSelection() const override { return core::flags().EndOfStockSelection; }
    void clearEndOfSelection() override { core::flags().EndOfStockSelection = false; }

private:
    stock::Form9& writer_;
};

// The recorder's run (as BM_ThousandLabelsOnTheRecorder) and its floor,
// turn about; argument 1: stepped by the stock window's buttons instead.
void BM_ThousandLabelsBesideTheFloor(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    stock::StockWindowCursor ours(*t.writer);
    ButtonSteps buttons(*t.writer);
    stock::StockCursor& cursor =
        state.range(0) == 1 ? static_cast<stock::StockCursor&>(buttons) : ours;
    const stock::TicketSettings settings = thousandLabels();
    sqlite3* db = nullptr;
    sqlite3_open_v2((t.dir.path() + u"/Stock.mdb"_s).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    bool ok = true;
    bench::interleaved(
        state,
        [&] {
            platform::RecordingPrinter recorder;
            ok = ok && stock::printTickets(recorder, 0, settings, cursor, {}).jobs == 10;
        },
        [&] {
            platform::RecordingPrinter recorder;
            ok = ok && bareLabels(db, recorder) == 1000 && recorder.sent.size() == 10;
        },
        [&] { t.restart(); });
    sqlite3_close(db);
    if (!ok) state.SkipWithError("a run did not finish its ten pages");
}

// The labels printed to a PDF file, layout and stepping included.
void BM_ThousandLabelsToPdf(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    stock::StockWindowCursor cursor(*t.writer);
    const stock::TicketSettings settings = thousandLabels();
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        t.restart();
        platform::PdfPrinter pdf(dir.filePath(u"labels.pdf"_s));
        state.ResumeTiming();
        const stock::TicketRun run = stock::printTickets(pdf, 0, settings, cursor, {});
        if (run.jobs != 10) state.SkipWithError("no PDF written");
    }
}

// The same drawing, kept from a recorded print, replayed into a PDF file:
// what the painting alone costs.
void BM_ThousandLabelsReplayedToPdf(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    t.restart();
    stock::StockWindowCursor cursor(*t.writer);
    platform::RecordingPrinter recorder;
    stock::printTickets(recorder, 0, thousandLabels(), cursor, {});
    const std::vector<platform::PrintJob> jobs = recorder.sent;
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        platform::PdfPrinter pdf(dir.filePath(u"replay.pdf"_s));
        state.ResumeTiming();
        for (const platform::PrintJob& job : jobs) {
            for (size_t page = 0; page < job.pages.size(); ++page) {
                if (page > 0) pdf.NewPage();
                for (const platform::DrawnRect& r : job.rects[page]) {
                    pdf.ForeColor = r.color;
                    pdf.FillRect(r.x, r.y, r.width, r.height);
                }
                for (const platform::DrawnText& t : job.pages[page]) {
                    pdf.Font = t.font;
                    pdf.ForeColor = t.color;
                    pdf.CurrentX = t.x;
                    pdf.CurrentY = t.y;
                    pdf.Print(t.text, false);
                }
            }
            if (!pdf.EndDoc()) state.SkipWithError("no PDF written");
        }
    }
}

// One keystroke's encoding: the font text and the bars of the result box.
void BM_BarcodeTextEncode(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        const auto r = stock::makeBarcode(u"EAN-13"_s, bench::itemCode(i++ % bench::kItems), false);
        benchmark::DoNotOptimize(stock::barPattern(r->symbol));
    }
}

// A keystroke in the ticket writer's Barcode Text, as the operator sees it:
// the change encodes, the result box shows the result (argument 1: as our
// bars, "Barcode font?" ticked), and what changed on the window is painted
// (argument 2: the whole window painted again instead).
// Counts the paints of the result box, to show that each keystroke paints it.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void BM_BarcodeTextKeystroke(benchmark::State& state) {
    Till& t = till();
    stock::Form9& w = *t.writer;
    PaintCount count;
    w.required->installEventFilter(&count);
    if (w.Check27->isChecked() != (state.range(0) == 1)) w.Check27->click();
    int i = 0;
    for (auto _ : state) {
        w.Text1->setText(bench::itemCode(i++ % bench::kItems));
        if (state.range(1) == 1)
            w.repaint();
        else
            QCoreApplication::processEvents();
    }
    w.required->removeEventFilter(&count);
    if (w.barcode().isError()) state.SkipWithError("the codes did not encode");
    state.counters["paints"] =
        benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_ThousandLabelsOnTheRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandLabelsBesideTheFloor)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_ThousandLabelsToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandLabelsReplayedToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarcodeTextEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeTextKeystroke)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
