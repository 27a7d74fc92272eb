// The label engine on a large stock file (50,000 items): a sheet of 1,000
// labels, each item once (AutoCount 1) with its EAN-13 in our own bars,
// stepping through the stock table; laid out on the recorder, printed to a
// PDF file, and the same drawing replayed into a PDF from memory; and one
// Barcode Text encoding.
//
// The selection here is a plain recordset over Table1 in its stored order,
// standing where the stock window's selection will.
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/recordset.h"
#include "platform/seams.h"
#include "stock/label_engine.h"

#include "bench_stock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + u"/label_XXXXXX"_s};
    std::shared_ptr<platform::Database> stock;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(u"Stock.mdb"_s);
        bench::fillStock(*stock);
    }
};

Till& till() {
    static Till t;
    return t;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "label_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* a = new QApplication(argc, argv);
    return *a;
}

// The stock table as the ticket writer steps through it: each step hands
// the item over and encodes its barcode, as the barcode box's change does.
class TableCursor : public stock::StockCursor {
public:
    explicit TableCursor(platform::Recordset& rs) : rs_(rs) { handOver(); }
    void restart() {
        rs_.moveFirst();
        end_ = false;
        handOver();
    }
    stock::TicketItem current() override { return item_; }
    void next() override {
        rs_.moveNext();
        if (rs_.eof()) {
            end_ = true;
            return;
        }
        handOver();
    }
    bool endOfSelection() const override { return end_; }
    void clearEndOfSelection() override { end_ = false; }

private:
    void handOver() {
        const auto money = [&](const char* f) {
            return data::formatMoney(data::parseNumber(rs_.text(QString::fromLatin1(f))));
        };
        item_.Barcode = *stock::makeBarcode(u"EAN-13"_s, rs_.text(u"BarcodeNo"_s), false);
        item_.ItemName = rs_.text(u"Item"_s);
        item_.StockNo = rs_.text(u"StockNo"_s);
        item_.NormalExcl = money("PriceExclTax");
        item_.NormalIncl = rs_.text(u"SPITA"_s);
        item_.SpecialExcl = money("SpecExcl");
        item_.SpecialIncl = rs_.text(u"SPITS"_s);
    }
    platform::Recordset& rs_;
    stock::TicketItem item_;
    bool end_ = false;
};

platform::Recordset& selection() {
    static platform::Recordset rs(till().stock, u"Table1"_s, {}, {}, u"ID"_s);
    return rs;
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

struct Quiet {
    platform::DialogScript dialogs;
    Quiet() {
        platform::setBeep([] {});
    }
    ~Quiet() { platform::setBeep({}); }
};

void BM_ThousandLabelsOnTheRecorder(benchmark::State& state) {
    Quiet quiet;
    TableCursor cursor(selection());
    const stock::TicketSettings settings = thousandLabels();
    size_t bars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cursor.restart();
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

// The labels printed to a PDF file, layout and stepping included.
void BM_ThousandLabelsToPdf(benchmark::State& state) {
    app();
    Quiet quiet;
    TableCursor cursor(selection());
    const stock::TicketSettings settings = thousandLabels();
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        cursor.restart();
        platform::PdfPrinter pdf(dir.filePath(u"labels.pdf"_s));
        state.ResumeTiming();
        const stock::TicketRun run = stock::printTickets(pdf, 0, settings, cursor, {});
        if (run.jobs != 10) state.SkipWithError("no PDF written");
    }
}

// The same drawing, kept from a recorded print, replayed into a PDF file:
// what the painting alone costs.
void BM_ThousandLabelsReplayedToPdf(benchmark::State& state) {
    app();
    Quiet quiet;
    TableCursor cursor(selection());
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

} // namespace

BENCHMARK(BM_ThousandLabelsOnTheRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandLabelsToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandLabelsReplayedToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarcodeTextEncode)->Unit(benchmark::kMicrosecond);
