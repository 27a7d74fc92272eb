// The item grid's load on a large stock file: 50,000 items, 2,500 of them in
// the group shown. The database part alone, then the whole fill of the sales
// screen's 62 buttons.
#include "core/state.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "sales/item_grid.h"
#include "sales/sales_screen_ui.h"
#include "ui/forms_ui.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

using namespace bv;

namespace {

struct Till {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> stock;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        platform::Transaction tx(*stock);
        for (int i = 0; i < 50000; ++i)
            stock->exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", Unit, Cost, "
                                       "StockCount, SPITA, PriceExclTax) VALUES (?, ?, ?, ?, ?, "
                                       "?, ?)"),
                        {QStringLiteral("Item %1").arg((i * 7919) % 50000, 5, 10, QChar('0')),
                         QStringLiteral("Group %1").arg(i % 20), QStringLiteral("each"),
                         (i % 97) * 0.5, i % 50, 1.1 + (i % 13), 1.0 + (i % 13)});
        tx.commit();
        stock->exec(QStringLiteral("PRAGMA cache_size=-65536"));
    }
};

Till& till() {
    static Till t;
    return t;
}

using bench::app;

void BM_GridQuery(benchmark::State& state) {
    auto& db = *till().stock;
    sales::GridRequest r;
    r.group = QStringLiteral("Group 7");
    r.sortColumn = state.range(0) ? QStringLiteral("Cost") : QStringLiteral("Item");
    r.descending = state.range(0) != 0;
    r.currencySymbol = QStringLiteral("$");
    for (auto _ : state) {
        auto load = sales::loadGrid(db, r);
        if (load.cells.size() != 62) state.SkipWithError("expected 62 cells");
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(BM_GridQuery)->Arg(0)->Arg(1)->ArgName("byCostDesc")->Unit(benchmark::kMicrosecond);

void BM_LoadSelectedTable(benchmark::State& state) {
    app();
    till();
    core::state().SelectedGroup = QStringLiteral("Group 7");
    core::state().CurrentPriceGroup = QStringLiteral("Price A");
    auto& screen = ui::Forms::get<sales::Form1>();
    for (auto _ : state) {
        screen.LoadSelectedTable();
        benchmark::DoNotOptimize(screen.itemButton(62)->text());
    }
    if (screen.itemButton(62)->text().isEmpty()) state.SkipWithError("grid not filled");
}
BENCHMARK(BM_LoadSelectedTable)->Unit(benchmark::kMicrosecond);

} // namespace
