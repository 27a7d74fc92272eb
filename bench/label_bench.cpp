// The label engine on a large stock file (50,000 and 200,000 items): a sheet
// of 1,000 labels, each item once (AutoCount 1) with its EAN-13 in our own
// bars, stepping through the stock window's own selection as the ticket
// writer does (the stock window's Next and hand-over into the ticket
// writer's boxes, each barcode encoded as it is written); laid out on the
// recorder, printed to PDF files (a job, and so a file, a page), and the same
// drawing replayed into a PDF from memory. The recorder's run and the PDF
// run are timed turn about with their floors: the same 1,000 rows read on a
// bare SQLite connection, each label's name, price and bars drawn on the
// recorder, or painted by a bare QPdfWriter, one file a page. Each floor is
// checked once against ours before the timing: the same texts at the same
// places in the same fonts, the same bars. And a keystroke in the ticket
// writer's Barcode Text: the encoding, the result box and the window's
// repaint.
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

#include "platform/surface_font_ui.h"
#include "platform/surface_paint_ui.h"
#include "stock/stock_entry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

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
    int items = bench::kItems;
    Till() {
        app();
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        bench::fillStock(*data::openLocalFile(u"Stock.mdb"_s), items);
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
    // The stock file refilled with `n` items when it holds another number,
    // and the stock window's selection read again.
    void use(int n) {
        if (n == items) return;
        auto db = data::openLocalFile(u"Stock.mdb"_s);
        db->exec(u"DELETE FROM Table1"_s);
        bench::fillStock(*db, n);
        items = n;
        stock->entry()->sortByGroup();
        stock->Command7_Click();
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
    t.use(static_cast<int>(state.range(0)));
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

// The floors' rows: the items of the selection's order (the Group order,
// from the first item with a group) read by bare SQLite, their name,
// barcode and price incl tax. A sheet starts on the item the last one ended
// on, as ours does: 1,000 labels on ten pages are 991 items.
struct BareItem {
    QString item;
    QString code;
    double price = 0;
};

class BareItems {
public:
    explicit BareItems(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT Item, BarcodeNo, SPITA FROM Table1 WHERE \"Group\" <> '' "
                           "ORDER BY \"Group\", Item LIMIT 991",
                           -1, &st_, nullptr);
    }
    ~BareItems() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    BareItems(const BareItems&) = delete;
    BareItems& operator=(const BareItems&) = delete;

    // Calls `label(n, item)` for each of the 1,000 labels; returns how many.
    template <class Label> int each(Label&& label) {
        int n = 0;
        BareItem last;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            if (n > 0 && n % 100 == 0) label(n++, last);
            last = {text(0), text(1), sqlite3_column_double(st_, 2)};
            label(n++, last);
        }
        sqlite3_reset(st_);
        return n;
    }

private:
    QString text(int c) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)));
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// One label as the floors draw it: its name, its price incl tax after the
// fresh settings' prefix and its bars, in the sheet's place for label n
// (five across and twenty down a page).
void bareLabel(platform::TwipsSurface& out, int n, const BareItem& it) {
    static const platform::SurfaceFont text{u"Arial"_s, 8};
    static const platform::SurfaceFont barsFont{QString::fromLatin1(stock::kBuiltInBars), 12};
    const auto encoded = stock::makeBarcode(u"EAN-13"_s, it.code, false);
    const QString priceText = u"$"_s + QString::number(it.price, 'f', 2) + u" incl"_s;
    const stock::BarPattern bars = stock::barPattern(encoded->symbol);
    const int onPage = n % 100;
    out.CurrentX = 100 + (onPage % 5) * 2200;
    out.CurrentY = 100 + (onPage / 5) * 800;
    const double x = out.CurrentX;
    out.Font = text;
    out.Print(it.item);
    out.CurrentX = x;
    out.Print(u"Retail Price "_s, false);
    out.Print(priceText);
    out.CurrentX = x;
    out.Font = barsFont;
    stock::drawBars(out, bars, 12);
}

// The floor of the recorder's run: the labels drawn on the recorder, a job
// a page.
size_t bareLabels(BareItems& items, platform::RecordingPrinter& out) {
    return static_cast<size_t>(items.each([&](int n, const BareItem& it) {
        if (n % 100 == 0) out.Print();
        bareLabel(out, n, it);
        if ((n + 1) % 100 == 0) (void)out.EndDoc();
    }));
}

// The first difference between two drawings, job by job and page by page
// (the same texts at the same places in the same fonts and colours, the
// same rectangles); empty when there is none.
QString difference(const std::vector<platform::PrintJob>& ours,
                   const std::vector<platform::PrintJob>& floor) {
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    if (ours.size() != floor.size())
        return u"%1 jobs beside %2"_s.arg(ours.size()).arg(floor.size());
    for (size_t j = 0; j < ours.size(); ++j) {
        const platform::PrintJob& a = ours[j];
        const platform::PrintJob& b = floor[j];
        if (a.pages.size() != b.pages.size()) return u"job %1: pages differ"_s.arg(j);
        for (size_t p = 0; p < a.pages.size(); ++p) {
            const auto& ta = a.pages[p];
            const auto& tb = b.pages[p];
            if (ta.size() != tb.size())
                return u"job %1 page %2: %3 texts beside %4"_s.arg(j).arg(p).arg(ta.size()).arg(
                    tb.size());
            for (size_t i = 0; i < ta.size(); ++i)
                if (!near(ta[i].x, tb[i].x) || !near(ta[i].y, tb[i].y) ||
                    ta[i].text != tb[i].text || !(ta[i].font == tb[i].font) ||
                    ta[i].color != tb[i].color)
                    return u"job %1 page %2 text %3: '%4' at %5, %6 in %7 %8 beside '%9' at "
                           "%10, %11 in %12 %13"_s.arg(j)
                               .arg(p)
                               .arg(i)
                               .arg(ta[i].text)
                               .arg(ta[i].x)
                               .arg(ta[i].y)
                               .arg(ta[i].font.name)
                               .arg(ta[i].font.size)
                               .arg(tb[i].text)
                               .arg(tb[i].x)
                               .arg(tb[i].y)
                               .arg(tb[i].font.name)
                               .arg(tb[i].font.size);
            const auto& ra = a.rects.at(p);
            const auto& rb = b.rects.at(p);
            if (ra.size() != rb.size())
                return u"job %1 page %2: %3 rectangles beside %4"_s.arg(j)
                    .arg(p)
                    .arg(ra.size())
                    .arg(rb.size());
            for (size_t i = 0; i < ra.size(); ++i)
                if (!near(ra[i].x, rb[i].x) || !near(ra[i].y, rb[i].y) ||
                    !near(ra[i].width, rb[i].width) || !near(ra[i].height, rb[i].height) ||
                    ra[i].color != rb[i].color)
                    return u"job %1 page %2 rectangle %3 differs"_s.arg(j).arg(p).arg(i);
        }
    }
    return {};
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

QString stockFile(Till& t) {
    return t.dir.path() + u"/Stock.mdb"_s;
}

// The recorder's run (as BM_ThousandLabelsOnTheRecorder) and its floor,
// turn about; argument 0: 1 steps by the stock window's buttons instead;
// argument 1: the items in stock.
void BM_ThousandLabelsBesideTheFloor(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    t.use(static_cast<int>(state.range(1)));
    stock::StockWindowCursor ours(*t.writer);
    ButtonSteps buttons(*t.writer);
    stock::StockCursor& cursor =
        state.range(0) == 1 ? static_cast<stock::StockCursor&>(buttons) : ours;
    const stock::TicketSettings settings = thousandLabels();
    BareItems items(stockFile(t));
    {
        // The floor draws what ours draws.
        t.restart();
        platform::RecordingPrinter a;
        platform::RecordingPrinter b;
        stock::printTickets(a, 0, settings, cursor, {});
        bareLabels(items, b);
        const QString d = difference(a.sent, b.sent);
        if (!d.isEmpty()) {
            state.SkipWithError(qPrintable(u"the floor draws other labels: "_s + d));
            return;
        }
    }
    bool ok = true;
    bench::interleaved(
        state,
        [&] {
            platform::RecordingPrinter recorder;
            ok = ok && stock::printTickets(recorder, 0, settings, cursor, {}).jobs == 10;
        },
        [&] {
            platform::RecordingPrinter recorder;
            ok = ok && bareLabels(items, recorder) == 1000 && recorder.sent.size() == 10;
        },
        [&] { t.restart(); });
    if (!ok) state.SkipWithError("a run did not finish its ten pages");
}

// The PDF printer, keeping the jobs it writes when asked (the floor's
// check).
class KeptPdf final : public platform::PdfPrinter {
public:
    using PdfPrinter::PdfPrinter;
    bool keep = false;
    std::vector<platform::PrintJob> kept;

protected:
    platform::PrintResult send(const platform::PrintJob& job) override {
        if (keep) kept.push_back(job);
        return PdfPrinter::send(job);
    }
};

// A bare QPdfWriter's page behind the surface that drawBars draws on: each
// text and rectangle painted at once, in the writer's metrics, as the PDF
// printer lays them (A4 with a quarter-inch margin, 1,200 dots to the inch);
// with `kept` it is noted there as well (the check).
class PainterPage final : public platform::TwipsSurface {
public:
    PainterPage(const QString& path, platform::PrintJob* kept) : writer_(path), kept_(kept) {
        writer_.setResolution(platform::PaintedPrinter::kDefaultDpi);
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        painter_.begin(&writer_);
        k_ = writer_.resolution() / double(platform::kTwipsPerInch);
        if (kept_) {
            kept_->pages.assign(1, {});
            kept_->rects.assign(1, {});
        }
    }
    double TextWidth(const QString& text) const override {
        return metrics().horizontalAdvance(text) * platform::kTwipsPerInch / writer_.resolution();
    }
    double TextHeight(const QString& = {}) const override {
        return metrics().lineSpacing() * platform::kTwipsPerInch / writer_.resolution();
    }
    double TwipsPerPixel() const override {
        return double(platform::kTwipsPerInch) / writer_.resolution();
    }

protected:
    void drawText(double x, double y, const QString& text) override {
        const QFontMetricsF& fm = metrics();
        if (!painted_) {
            painter_.setFont(qfont_);
            painted_ = true;
        }
        painter_.setPen(QColor::fromRgb(ForeColor));
        painter_.drawText(QPointF(x * k_, y * k_ + fm.ascent()), text);
        if (kept_) kept_->pages[0].push_back({x, y, text, Font, ForeColor});
    }
    void fillRect(double x, double y, double width, double height) override {
        const platform::DrawnRect r{x, y, width, height, ForeColor};
        painter_.fillRect(platform::pixelRect(r, k_), QColor::fromRgb(ForeColor));
        if (kept_) kept_->rects[0].push_back(r);
    }

private:
    // The metrics of the present font, made again only when it changes.
    const QFontMetricsF& metrics() const {
        if (!fm_ || !(font_ == Font)) {
            font_ = Font;
            qfont_ = platform::qtFont(Font);
            fm_.emplace(qfont_, &writer_);
            painted_ = false;
        }
        return *fm_;
    }
    QPdfWriter writer_;
    QPainter painter_;
    platform::PrintJob* kept_;
    double k_ = 1;
    mutable platform::SurfaceFont font_;
    mutable QFont qfont_;
    mutable std::optional<QFontMetricsF> fm_;
    mutable bool painted_ = false; // the painter has the present font
};

// The floor of the PDF run: the rows painted by a bare QPdfWriter, a file a
// page as ours writes them.
size_t barePdfLabels(BareItems& items, const QString& dir, std::vector<platform::PrintJob>* kept) {
    std::unique_ptr<PainterPage> page;
    const int n = items.each([&](int n, const BareItem& it) {
        if (n % 100 == 0) {
            page.reset();
            platform::PrintJob* job = nullptr;
            if (kept) job = &kept->emplace_back();
            page = std::make_unique<PainterPage>(dir + u"/bare-%1.pdf"_s.arg(n / 100 + 1), job);
        }
        bareLabel(*page, n, it);
    });
    page.reset();
    return static_cast<size_t>(n);
}

// The labels printed to PDF files (a file a page), layout and stepping
// included, and its floor, turn about; the argument: the items in stock.
void BM_ThousandLabelsToPdf(benchmark::State& state) {
    Quiet quiet;
    Till& t = till();
    t.use(static_cast<int>(state.range(0)));
    stock::StockWindowCursor cursor(*t.writer);
    const stock::TicketSettings settings = thousandLabels();
    QTemporaryDir dir(bench::benchRoot() + u"/labels_pdf_XXXXXX"_s);
    BareItems items(stockFile(t));
    {
        t.restart();
        KeptPdf pdf(dir.filePath(u"labels.pdf"_s));
        pdf.keep = true;
        stock::printTickets(pdf, 0, settings, cursor, {});
        std::vector<platform::PrintJob> floor;
        barePdfLabels(items, dir.path(), &floor);
        const QString d = difference(pdf.kept, floor);
        if (!d.isEmpty()) {
            state.SkipWithError(qPrintable(u"the floor paints other labels: "_s + d));
            return;
        }
    }
    bool ok = true;
    bench::interleaved(
        state,
        [&] {
            platform::PdfPrinter pdf(dir.filePath(u"labels.pdf"_s));
            ok = ok && stock::printTickets(pdf, 0, settings, cursor, {}).jobs == 10;
        },
        [&] { ok = ok && barePdfLabels(items, dir.path(), nullptr) == 1000; },
        [&] { t.restart(); });
    if (!ok) state.SkipWithError("a run did not finish its ten pages");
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

BENCHMARK(BM_ThousandLabelsOnTheRecorder)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandLabelsBesideTheFloor)
    ->ArgsProduct({{0, 1}, {50000, 200000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_ThousandLabelsToPdf)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);
BENCHMARK(BM_ThousandLabelsReplayedToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarcodeTextEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarcodeTextKeystroke)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
