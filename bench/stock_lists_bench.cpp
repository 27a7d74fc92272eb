// The stock window's sorts, queries, search and report on a shop's large
// stock file (bench_stock.h's 50,000 items), each beside the bare statement
// or work it cannot do without: every order beside its bare keyset query, a
// Like query beside the bare statement, the search list's fill beside the
// bare SELECT and a sort, one keystroke of the search box, the whole report
// to a PDF beside the same texts replayed through the PDF printer, and the
// view's first page.
#include "bench_stock.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/listing_pager.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/recording_surface.h"
#include "platform/seams.h"
#include "platform/text_compare.h"
#include "stock/stock_entry.h"
#include "stock/stock_lists.h"
#include "stock/stock_report.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

using namespace bv;
using stock::StockOperation;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/stock_lists_bench-XXXXXX")};
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    std::unique_ptr<stock::StockEntry> entry;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        bench::fillStock(*stock);
        platform::setBeep([] {});
        platform::setSleep([](int) {});
        entry = std::make_unique<stock::StockEntry>(stock, &core::tillInterlock(prefs));
        entry->activate(false);
    }
};

Till& till() {
    static Till t;
    return t;
}

using bench::app;

// The keys a statement gives, read whole.
size_t keysOf(platform::Database& db, const QString& sql, const platform::Params& params = {}) {
    platform::Statement& st = db.prepare(sql);
    st.bind(params);
    std::vector<qint64> keys;
    while (st.step())
        keys.push_back(st.column(0).toLongLong());
    st.reset();
    benchmark::DoNotOptimize(keys);
    return keys.size();
}

const StockOperation kOrders[] = {
    StockOperation::SortByGroup,        StockOperation::SortByItem,
    StockOperation::SortByStockNo,      StockOperation::SortBySupplier,
    StockOperation::SortByCategory,     StockOperation::SortByBarcodeNo,
    StockOperation::SortByPriceCat,     StockOperation::SortByCost,
    StockOperation::SortByLongDescript, StockOperation::SortByStockCount,
    StockOperation::SortByReorderLevel,
};

// One order as the "Sort by" box runs it: the selection replaced and its
// first row shown (the count off).
void BM_Order(benchmark::State& state) {
    auto& e = *till().entry;
    const auto op = kOrders[state.range(0)];
    state.SetLabel(stock::operationInfo(op).label.toStdString());
    for (auto _ : state)
        if (!e.runSort(op)) state.SkipWithError("the order did not run");
}
BENCHMARK(BM_Order)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// The same order's keys by a bare statement.
void BM_BareOrderKeys(benchmark::State& state) {
    auto& db = *till().stock;
    const auto op = kOrders[state.range(0)];
    state.SetLabel(stock::operationInfo(op).label.toStdString());
    const QString sql = QStringLiteral("SELECT rowid FROM \"Table1\" ORDER BY %1, rowid")
                            .arg(stock::orderBy(*stock::operationOrder(op)));
    for (auto _ : state)
        if (keysOf(db, sql) != bench::kItems + 1) state.SkipWithError("not every key");
}
BENCHMARK(BM_BareOrderKeys)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

// "Run Query" of Item Like *7*, ordered by Item.
void BM_QueryItemLike(benchmark::State& state) {
    auto& e = *till().entry;
    for (auto _ : state)
        if (!e.runQuery({"Item", "Item", "Like", "*7*"})) state.SkipWithError("no query");
}
BENCHMARK(BM_QueryItemLike)->Unit(benchmark::kMillisecond);

void BM_BareItemLike(benchmark::State& state) {
    auto& db = *till().stock;
    const QString sql =
        QStringLiteral("SELECT rowid FROM \"Table1\" WHERE \"Item\" LIKE ? ORDER BY \"Item\" "
                       "COLLATE %1, rowid")
            .arg(QLatin1String(platform::kCaseFoldCollation));
    for (auto _ : state)
        keysOf(db, sql, {QStringLiteral("*7*")});
}
BENCHMARK(BM_BareItemLike)->Unit(benchmark::kMillisecond);

// A click on "Item" of the search's field list: the list filled, its first
// entry found.
void BM_SearchFillItem(benchmark::State& state) {
    auto& e = *till().entry;
    for (auto _ : state) {
        e.chooseSearchField(data::StockField::Item);
        if (e.searchValues().size() != bench::kItems + 1) state.SkipWithError("not every value");
    }
}
BENCHMARK(BM_SearchFillItem)->Unit(benchmark::kMillisecond);

void BM_BareSelectAndSortItem(benchmark::State& state) {
    auto& db = *till().stock;
    for (auto _ : state) {
        platform::Statement& st = db.prepare(QStringLiteral("SELECT \"Item\" FROM \"Table1\""));
        st.bind({});
        QStringList values;
        while (st.step())
            values << st.column(0).toString();
        st.reset();
        std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
            return platform::compareFolded(a, b) < 0;
        });
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_BareSelectAndSortItem)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: the entry chosen and its rows found.
void BM_SearchKeystroke(benchmark::State& state) {
    auto& e = *till().entry;
    e.chooseSearchField(data::StockField::Item);
    int i = 0;
    for (auto _ : state) {
        e.searchTextChanged(
            QStringLiteral("Item %1").arg(bench::scattered(i++), 5, 10, QLatin1Char('0')));
        if (e.searchIndex() < 0) state.SkipWithError("not found");
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

stock::StockReportRequest reportRequest() {
    return stock::stockReportRequest(QStringLiteral("Item"), QStringLiteral("Like"),
                                     QStringLiteral("*"));
}

// The report of the whole table (50,001 lines) to a PDF file.
void BM_ReportToPdf(benchmark::State& state) {
    app();
    auto& t = till();
    t.entry->sortByGroup();
    const QString path = t.dir.path() + QStringLiteral("/report.pdf");
    for (auto _ : state) {
        platform::PdfPrinter pdf(path);
        stock::printStockReport(*t.entry, pdf, reportRequest());
    }
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same texts, drawn once on the recorder, replayed through the PDF
// printer from memory.
void BM_ReplayedTextsToPdf(benchmark::State& state) {
    app();
    auto& t = till();
    t.entry->sortByGroup();
    platform::RecordingPrinter recorder;
    stock::printStockReport(*t.entry, recorder, reportRequest());
    const platform::PrintJob job = recorder.last();
    const QString path = t.dir.path() + QStringLiteral("/replayed.pdf");
    for (auto _ : state) {
        platform::PdfPrinter pdf(path);
        for (size_t p = 0; p < job.pages.size(); ++p) {
            if (p > 0) pdf.NewPage();
            for (const platform::DrawnText& d : job.pages[p]) {
                pdf.Font = d.font;
                pdf.CurrentX = d.x;
                pdf.CurrentY = d.y;
                pdf.Print(d.text, false);
            }
        }
        (void)pdf.EndDoc();
    }
}
BENCHMARK(BM_ReplayedTextsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// "&View" to its first "Next page?".
void BM_ViewFirstPage(benchmark::State& state) {
    auto& t = till();
    t.entry->sortByGroup();
    for (auto _ : state) {
        platform::RecordingSurface page;
        platform::ListingPager pager(page, 720, [] { return false; });
        const auto out = stock::viewStockReport(*t.entry, page, pager, reportRequest());
        if (!out.stopped) state.SkipWithError("the view did not page");
    }
}
BENCHMARK(BM_ViewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace
