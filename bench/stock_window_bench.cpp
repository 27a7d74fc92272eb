// The stock window on a shop's large stock file (bench_stock.h's 50,000
// items): opening it to its first row, beside the bare key query of the
// Group order it runs; one Next; and Quick Update of a price, beside one
// durable one-row UPDATE of the same file.
#include "bench_stock.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "stock/stock_entry.h"
#include "stock/stock_window_ui.h"
#include "ui/forms_ui.h"

#include "bench_app.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace bv;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/stock_window_bench-XXXXXX")};
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        prefs->exec(QStringLiteral("UPDATE Global SET Group01 = 'Group 0'"));
        bench::fillStock(*stock);
        platform::setBeep([] {});
        platform::setSleep([](int) {});
    }
};

Till& till() {
    static Till t;
    return t;
}

using bench::app;

// The keys of the Group order, as the selection reads them, and nothing else.
void BM_BareKeysetQuery(benchmark::State& state) {
    auto& db = *till().stock;
    for (auto _ : state) {
        platform::Statement& st = db.prepare(
            QStringLiteral("SELECT rowid FROM \"Table1\" ORDER BY \"Group\", \"Item\", rowid"));
        st.bind({});
        std::vector<qint64> keys;
        while (st.step())
            keys.push_back(st.column(0).toLongLong());
        st.reset();
        if (keys.size() != bench::kItems + 1) state.SkipWithError("not every key");
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_BareKeysetQuery)->Unit(benchmark::kMillisecond);

// The records opened as the window opens them: the Group sort of the first
// activation and the first row shown.
void BM_OpenRecordsToFirstRow(benchmark::State& state) {
    auto& t = till();
    for (auto _ : state) {
        stock::StockEntry e(t.stock, &core::tillInterlock(t.prefs));
        e.activate(false);
        if (e.text(stock::ItemBox::Item).isEmpty()) state.SkipWithError("no first row");
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_OpenRecordsToFirstRow)->Unit(benchmark::kMillisecond);

// The whole window: created, loaded, shown and activated, its boxes holding
// the first row; then its first paint, counted apart (the window system's
// work, which no query of ours is part of); then unloaded again.
void BM_OpenWindowToFirstRow(benchmark::State& state) {
    app();
    till();
    double paintMs = 0;
    for (auto _ : state) {
        core::flags().StockFormPrepared = false;
        auto& f = ui::Forms::get<stock::Form60>();
        ui::Forms::show(f);
        // The activation Forms::show queued, and nothing else yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (f.entry()->text(stock::ItemBox::Item).isEmpty()) state.SkipWithError("no first row");
        state.PauseTiming();
        QElapsedTimer paint;
        paint.start();
        QCoreApplication::processEvents();
        paintMs += paint.nsecsElapsed() / 1e6;
        ui::Forms::unload(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["firstPaintMs"] = paintMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenWindowToFirstRow)->Unit(benchmark::kMillisecond);

void BM_Next(benchmark::State& state) {
    auto& t = till();
    stock::StockEntry e(t.stock, &core::tillInterlock(t.prefs));
    e.activate(false);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % 1000 == 0) {
            state.PauseTiming();
            e.move(stock::Move::First);
            state.ResumeTiming();
        }
        e.move(stock::Move::Next);
    }
}
BENCHMARK(BM_Next)->Unit(benchmark::kMicrosecond);

// A profit typed in browse state and stored by Quick Update.
void BM_QuickUpdate(benchmark::State& state) {
    auto& t = till();
    stock::StockEntry e(t.stock, &core::tillInterlock(t.prefs));
    e.activate(false);
    // Past "Last item", which has no group and so would be no item.
    e.move(stock::Move::Next);
    if (e.text(stock::ItemBox::Group).isEmpty()) state.SkipWithError("no item with a group");
    e.price().profitFocused(stock::Level::A, true);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.price().setText(stock::Level::A, stock::PriceColumn::Profit,
                          QString::number(40 + (i++ % 2)));
        state.ResumeTiming();
        e.quickUpdate();
    }
    if (!e.pendingFields().isEmpty()) state.SkipWithError("Quick Update left changes unstored");
}
BENCHMARK(BM_QuickUpdate)->Unit(benchmark::kMillisecond);

// One durable UPDATE of one row of the same file, on its own.
void BM_DurableOneRowUpdate(benchmark::State& state) {
    auto& db = *till().stock;
    const qint64 key = db.scalar(QStringLiteral("SELECT ID FROM Table1 LIMIT 1")).toLongLong();
    int i = 0;
    for (auto _ : state)
        db.exec(QStringLiteral("UPDATE Table1 SET Margin = ? WHERE ID = ?"), {40 + (i++ % 2), key});
}
BENCHMARK(BM_DurableOneRowUpdate)->Unit(benchmark::kMillisecond);

} // namespace
