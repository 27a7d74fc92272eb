// The trash of the whole stock table under the stock write lock, and the
// price level that lives with the first stock row, on real files.
#include "data/stock_table.h"

#include "data/interlock.h"
#include "data/schema.h"
#include "platform/db.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace bv;
using data::StockTrash;

namespace {

class StockTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        prefs = platform::Database::open(folder.file("Prefs.mdb"));
        stock = platform::Database::open(folder.file("Stock.mdb"));
    }
    void addItems(std::initializer_list<const char*> items, const QString& firstLevel = {}) {
        for (const char* item : items)
            stock->exec(QStringLiteral("INSERT INTO Table1 (Item) VALUES (?)"),
                        {QLatin1String(item)});
        if (!firstLevel.isEmpty())
            stock->exec(QStringLiteral("UPDATE Table1 SET PriceGroup = ? WHERE ID = "
                                       "(SELECT MIN(ID) FROM Table1)"),
                        {firstLevel});
    }
    int rows() { return stock->scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt(); }
    qint64 n1() { return data::readGlobalLocks(*prefs).N1; }

    test::TillFolder folder;
    test::QuietSeams seams;
    std::shared_ptr<platform::Database> prefs;
    std::shared_ptr<platform::Database> stock;
};

// An SQL function that reads N1 through a connection of its own, so that a
// trigger can note the lock as each row goes.
void n1Now(sqlite3_context* ctx, int, sqlite3_value**) {
    auto* prefs = static_cast<platform::Database*>(sqlite3_user_data(ctx));
    try {
        sqlite3_result_int64(ctx, data::readGlobalLocks(*prefs).N1);
    } catch (const platform::DbError&) {
        sqlite3_result_int64(ctx, -1);
    }
}

TEST_F(StockTableTest, TrashDeletesEveryRowUnderTheStockLockAndReleasesIt) {
    addItems({"Bread", "Milk", "Eggs"});
    auto watcher = platform::Database::openPrivate(folder.file("Prefs.mdb"));
    ASSERT_EQ(sqlite3_create_function(stock->handle(), "n1_now", 0, SQLITE_UTF8, watcher.get(),
                                      n1Now, nullptr, nullptr),
              SQLITE_OK);
    stock->exec(QStringLiteral("CREATE TEMP TABLE seen (n1 INTEGER)"));
    stock->exec(QStringLiteral("CREATE TEMP TRIGGER watch AFTER DELETE ON main.Table1 BEGIN "
                               "INSERT INTO seen VALUES (n1_now()); END"));
    data::MultiUserInterlock till(prefs);
    test::QuietSeams counted;
    const data::StockTrashResult r = data::trashAllStock(*stock, till);
    EXPECT_EQ(r.outcome, StockTrash::Cleared);
    EXPECT_EQ(r.remaining, 0);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(n1(), 0);
    EXPECT_FALSE(till.holds(data::WriteLock::N1));
    EXPECT_EQ(counted.sleeps(), 0) << "a free lock is taken at once";
    EXPECT_EQ(stock->scalar(QStringLiteral("SELECT COUNT(*) FROM seen WHERE n1 = 1")).toInt(), 3)
        << "every row went while N1 was held";

    // An empty table is cleared at once.
    EXPECT_EQ(data::trashAllStock(*stock, till).outcome, StockTrash::Cleared);
}

TEST_F(StockTableTest, ALockHeldElsewhereDeletesNothingAndLeavesTheLock) {
    addItems({"Bread", "Milk", "Eggs"});
    data::MultiUserInterlock other(platform::Database::openPrivate(folder.file("Prefs.mdb")));
    ASSERT_TRUE(other.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
    data::MultiUserInterlock till(prefs);
    test::QuietSeams counted;
    const data::StockTrashResult r = data::trashAllStock(*stock, till);
    EXPECT_EQ(r.outcome, StockTrash::LockBusy);
    EXPECT_EQ(r.remaining, 3);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(n1(), 1) << "the other till's lock is left as it was";
    EXPECT_GT(counted.sleeps(), 0) << "the wait polls before it gives up";
}

TEST_F(StockTableTest, ADeleteThatFailsPartWayLeavesEveryRow) {
    // The first row is one the file refuses to let go: trashed item by item
    // from the last, the two after it would be gone already.
    addItems({"Bread", "Milk", "Eggs"});
    stock->exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Table1 WHEN OLD.Item = "
                               "'Bread' BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    data::MultiUserInterlock till(prefs);
    const data::StockTrashResult r = data::trashAllStock(*stock, till);
    EXPECT_EQ(r.outcome, StockTrash::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("kept"))) << r.error.toStdString();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(n1(), 0);
}

TEST_F(StockTableTest, RowsSeenAfterTheDeleteAreReportedNotCleared) {
    addItems({"Bread", "Milk", "Eggs"});
    stock->exec(QStringLiteral("CREATE TRIGGER refill AFTER DELETE ON Table1 WHEN OLD.Item = "
                               "'Milk' BEGIN INSERT INTO Table1 (Item) VALUES ('Sprout'); END"));
    data::MultiUserInterlock till(prefs);
    const data::StockTrashResult r = data::trashAllStock(*stock, till);
    EXPECT_EQ(r.outcome, StockTrash::RecordsRemain);
    EXPECT_EQ(r.remaining, 1);
    EXPECT_EQ(n1(), 0);
}

TEST_F(StockTableTest, ThePriceLevelOutlivesATrashAndGoesToTheNextFirstRow) {
    addItems({"Bread", "Milk"}, QStringLiteral("Price C"));
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price C"));
    data::MultiUserInterlock till(prefs);
    ASSERT_EQ(data::trashAllStock(*stock, till).outcome, StockTrash::Cleared);
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price C"));
    EXPECT_FALSE(data::firstRowHoldsPriceLevel(*stock));

    addItems({"Cheese"});
    EXPECT_FALSE(data::firstRowHoldsPriceLevel(*stock));
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price C"));
    data::writePriceLevel(*stock, QStringLiteral("Special"));
    EXPECT_TRUE(data::firstRowHoldsPriceLevel(*stock));
    EXPECT_EQ(stock->scalar(QStringLiteral("SELECT PriceGroup FROM Table1")).toString(),
              QStringLiteral("Special"));
}

TEST_F(StockTableTest, ALevelSetOnAnEmptyTableIsKept) {
    EXPECT_EQ(data::storedPriceLevel(*stock), QString());
    data::writePriceLevel(*stock, QStringLiteral("Price B"));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price B"));
}

TEST_F(StockTableTest, AFileMadeBeforeTheKeptLevelGetsItAsTheLayoutHasIt) {
    stock->exec(QStringLiteral("DROP TABLE PriceLevel"));
    addItems({"Bread"}, QStringLiteral("Price B"));
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price B"));
    data::MultiUserInterlock till(prefs);
    ASSERT_EQ(data::trashAllStock(*stock, till).outcome, StockTrash::Cleared);
    EXPECT_EQ(data::storedPriceLevel(*stock), QStringLiteral("Price B"));
    EXPECT_EQ(data::schemaDifferences(*stock, QStringLiteral("Stock.mdb")), QStringList{});
}

} // namespace
