// Data store figures: a barcode look-up on a large stock file, one locked
// edit of the shared record, and making a fresh folder.
#include "data/fresh_folder.h"
#include "data/interlock.h"
#include "platform/db.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace bv;

namespace {

struct Store {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    Store() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        stock = platform::Database::open(QDir(dir.path()).filePath("Stock.mdb"));
        prefs = platform::Database::open(QDir(dir.path()).filePath("Prefs.mdb"));
        platform::Transaction tx(*stock);
        for (int i = 0; i < 50000; ++i)
            stock->exec("INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, StockCount) "
                        "VALUES (?, ?, ?, ?, ?)",
                        {QString("Item %1").arg(i), QString("Group %1").arg(i % 20),
                         QString("9300000%1").arg(i, 6, 10, QChar('0')), QString::number(i), 10});
        tx.commit();
    }
};

Store& store() {
    static Store s;
    return s;
}

void BM_BarcodeLookup(benchmark::State& state) {
    auto& db = *store().stock;
    int i = 0;
    for (auto _ : state) {
        const QString code = QString("9300000%1").arg((i++ * 7919) % 50000, 6, 10, QChar('0'));
        auto rows =
            db.query("SELECT ID, Item, SPITA, StockCount FROM Table1 WHERE BarcodeNo = ?", {code});
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond);

void BM_LockedGlobalEdit(benchmark::State& state) {
    auto& db = *store().prefs;
    for (auto _ : state) {
        data::LockedGlobalEdit(db, [](const data::GlobalLocks& now) {
            return data::GlobalChange{{"N1", now.N1 == 0 ? 1 : 0}};
        });
    }
}
BENCHMARK(BM_LockedGlobalEdit)->Unit(benchmark::kMillisecond);

void BM_MakeFreshFolder(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) state.SkipWithError("make failed");
    }
}
BENCHMARK(BM_MakeFreshFolder)->Unit(benchmark::kMillisecond);

} // namespace
