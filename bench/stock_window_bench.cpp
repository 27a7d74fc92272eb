// The stock window on a shop's large stock file (bench_stock.h's 50,000
// items): opening it to its first row, beside the bare key query of the
// Group order it runs, and at 50,000, 200,000 and 500,000 items beside the
// first row's read in that order, timed turn about (interleave.h); one Next;
// and Quick Update of a price, beside one durable one-row UPDATE of the same
// file.
#include "bench_stock.h"
#include "interleave.h"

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

#include <sqlite3.h>

#include <map>
#include <memory>

using namespace bv;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/stock_window_bench-XXXXXX")};
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    explicit Till(int items) {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        prefs->exec(QStringLiteral("UPDATE Global SET Group01 = 'Group 0'"));
        bench::fillStock(*stock, items);
        platform::setBeep([] {});
        platform::setSleep([](int) {});
    }
};

// A till folder for each size of stock, made when first asked for; the
// working folder is the one asked for last.
Till& till(int items = bench::kItems) {
    static std::map<int, std::unique_ptr<Till>> tills;
    auto& t = tills[items];
    if (!t) t = std::make_unique<Till>(items);
    QDir::setCurrent(t->dir.path());
    return *t;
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

// The floor of the open: the first row of the Group order, read whole, on a
// bare connection to the same file: one step of the (Group, Item) index
// walk and the row it names.
class FirstRow {
public:
    explicit FirstRow(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT t.rowid, t.* FROM Table1 AS t ORDER BY t.\"Group\" COLLATE "
                           "NOCASE, t.Item COLLATE NOCASE, t.rowid LIMIT 1",
                           -1, &st_, nullptr);
    }
    ~FirstRow() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    FirstRow(const FirstRow&) = delete;
    FirstRow& operator=(const FirstRow&) = delete;
    // The row's key, every column read as stored.
    qint64 read() {
        qint64 key = 0;
        if (sqlite3_step(st_) == SQLITE_ROW) {
            key = sqlite3_column_int64(st_, 0);
            benchmark::DoNotOptimize(bench::readColumnsAsStored(st_));
        }
        sqlite3_reset(st_);
        return key;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// The records opened as the window opens them, on stocks of several sizes,
// beside the floor: the Group sort of the first activation and the first
// row shown, with "Count Records?" unticked (as a fresh folder has it) or
// ticked, whose count the operator sees at the open too.
void BM_OpenToFirstRowBesideItsRead(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool counted = state.range(1) != 0;
    Till& t = till(items);
    FirstRow floorRead(t.stock->path());
    std::unique_ptr<stock::StockEntry> e;
    auto ours = [&] {
        e = std::make_unique<stock::StockEntry>(t.stock, &core::tillInterlock(t.prefs));
        e->countRecords = counted;
        e->activate(false);
    };
    auto floor = [&] { benchmark::DoNotOptimize(floorRead.read()); };
    ours();
    if (e->selection().key() != floorRead.read())
        qFatal("open: another first row than the floor's");
    if (counted && e->recordCount != QString::number(items + 1)) qFatal("open: a wrong count");
    // Each entry is let go outside the timing.
    bench::interleaved(state, ours, floor, [&] { e.reset(); });
}
BENCHMARK(BM_OpenToFirstRowBesideItsRead)
    ->ArgNames({"items", "counted"})
    ->ArgsProduct({{50000, 200000, 500000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(41);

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
