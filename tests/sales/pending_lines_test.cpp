// An accepted line as stored: the row in Temporary and the stock it takes,
// one transaction over both files, under the stock lock, and the give-back.
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/seams.h"
#include "sales/pending_lines.h"
#include "sales/sale_line.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

using namespace bv;
using data::MultiUserInterlock;
using data::WriteLock;
using sales::LinePoster;
using sales::PendingSaleLine;

namespace {

// Each case checks one line's figures. First case: 3 × 1.99 = 5.97 and 3 × 2.24 = 6.72. Tax is
// their difference, 0.75. Profit is 5.97 − 3 × 1.20 = 2.37. In the half-cent case the incl price
// 2.245 counts as 2.25, so 1.5 × 2.25 = 3.375 rounds to 3.38, and 1.5 × 1.99 = 2.985 rounds to
// 2.99. Tax is then 0.39. The expected profit of 2.985 shows profit is left unrounded.
TEST(LineFigures, TotalsTaxAndProfitOfALine) {
    struct Case {
        double q, excl, incl, cost;
        double totalExcl, totalIncl, tax, profit;
    };
    const Case cases[] = {
        {3, 1.99, 2.24, 1.20, 5.97, 6.72, 0.75, 2.37},
        // A credit: negative totals and profit.
        {-2, 1.99, 2.24, 1.20, -3.98, -4.48, -0.50, -1.58},
        // Half a cent goes away from zero; the unit prices count as shown.
        {1.5, 1.99, 2.245, 0, 2.99, 3.38, 0.39, 2.985},
    };
    for (const Case& c : cases) {
        const auto f = sales::lineFigures(c.q, c.excl, c.incl, c.cost);
        // The quantity is streamed into each failure message so a failing case can be told apart
        // from the others.
        EXPECT_DOUBLE_EQ(f.totalExcl, c.totalExcl) << c.q;
        EXPECT_DOUBLE_EQ(f.totalIncl, c.totalIncl) << c.q;
        EXPECT_DOUBLE_EQ(f.tax, c.tax) << c.q;
        EXPECT_NEAR(f.profit, c.profit, 1e-9) << c.q;
    }
}

// The cases mark the length bounds of readQuantity. Nine digits pass. Ten digits are TooLarge.
// Eleven or more are TooLong, as with a scanned 13-digit barcode. Empty, a lone point, zero and
// trailing letters all count as NoQuantity.
TEST(LineFigures, QuantityAtAcceptAndAtTheCreditKey) {
    using sales::QuantityCheck;
    struct Case {
        const char* text;
        QuantityCheck check;
        double value;
    };
    const Case cases[] = {
        {"5", QuantityCheck::Ok, 5},
        {"50", QuantityCheck::Ok, 50},
        {"-2", QuantityCheck::Ok, -2},
        {"123456789", QuantityCheck::Ok, 123456789},
        // Past the bound of every typed amount: told, and not sold.
        {"1234567890", QuantityCheck::TooLarge, 0},
        {".", QuantityCheck::NoQuantity, 0},
        {"", QuantityCheck::NoQuantity, 0},
        {"0", QuantityCheck::NoQuantity, 0},
        {"12abc", QuantityCheck::NoQuantity, 0},
        // A barcode scanned into the box is refused, not sold 13 digits deep.
        {"9300000012345", QuantityCheck::TooLong, 0},
        {"12345678901", QuantityCheck::TooLong, 0},
    };
    for (const Case& c : cases) {
        const auto in = sales::readQuantity(QString::fromLatin1(c.text));
        EXPECT_EQ(in.check, c.check) << c.text;
        // The value is compared only for Ok cases, because the others carry a placeholder 0 that
        // the code is not required to return.
        if (c.check == QuantityCheck::Ok) {
            EXPECT_EQ(in.value, c.value) << c.text;
        }
    }
    // The credit key always credits.
    EXPECT_EQ(sales::creditQuantity(2), -2);
    EXPECT_EQ(sales::creditQuantity(-2), -2);
}

TEST(LineFigures, TotalsFollowTheQuantityOnlyWhileItIsANumber) {
    const auto t = sales::lineTotalsText(QStringLiteral("3"), 1.99, 2.24);
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.totalExcl, QStringLiteral("5.97"));
    EXPECT_EQ(t.totalIncl, QStringLiteral("6.72"));
    // A lone point or a lone minus sign is what the box holds partway through typing. The result
    // is marked invalid, not given zero totals.
    EXPECT_FALSE(sales::lineTotalsText(QStringLiteral("."), 1.99, 2.24).valid);
    EXPECT_FALSE(sales::lineTotalsText(QStringLiteral("-"), 1.99, 2.24).valid);

    // What the price computer shows while the quantity is typed is what the
    // accept posts, also for a unit price with a fraction of a cent (a price
    // change, say): one computation for both.
    const struct {
        const char* quantity;
        double excl, incl;
    } cases[] = {{"3", 1.1249, 1.1266},
                 {"3", 1.125, 1.295},
                 {"7", 0.3333, 0.3834},
                 {"-2", 4.005, 4.6075},
                 {"1.5", 2.675, 3.0765}};
    // Both paths are run over the same inputs so that separate rounding would show. Some products
    // land exactly on half a cent, such as 3 × 1.125 = 3.375.
    for (const auto& c : cases) {
        const auto shown = sales::lineTotalsText(QString::fromLatin1(c.quantity), c.excl, c.incl);
        // Cost is 0 here because it only feeds profit, which this comparison does not read.
        const auto posted = sales::lineFigures(
            sales::readQuantity(QString::fromLatin1(c.quantity)).value, c.excl, c.incl, 0);
        EXPECT_EQ(shown.totalExcl, data::formatMoney(posted.totalExcl)) << c.excl;
        EXPECT_EQ(shown.totalIncl, data::formatMoney(posted.totalIncl)) << c.incl;
    }
}

// Each test gets a fresh till folder. Its stock file holds one item, Apple, with a count of 100,
// so every expected count below starts from 100.
class PendingLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = platform::Database::openPrivate(folder.file("Stock.mdb"));
        test::addStockItem(*stock, {{QStringLiteral("Item"), QStringLiteral("Apple")},
                                    {QStringLiteral("StockCount"), 100}});
        prefs = platform::Database::openPrivate(folder.file("Prefs.mdb"));
    }
    // The name of the temporary sales file is a parameter so that a second poster can act as
    // another till with its own Temporary table over the shared stock file.
    std::unique_ptr<LinePoster> poster(const QString& salesTmp = QStringLiteral("SalesTmp.mdb")) {
        return std::make_unique<LinePoster>(folder.file(salesTmp), folder.file("Stock.mdb"));
    }
    // Each call opens a separate connection to the preferences file. Two MultiUserInterlock
    // objects built this way therefore compete for the shared locks like two tills.
    std::shared_ptr<platform::Database> till() {
        return platform::Database::openPrivate(folder.file("Prefs.mdb"));
    }
    // Every line uses excl 1.99, incl 2.24, cost 1.20, code A1, unit "each", user Kim, customer C7
    // and serial 1001. Only the item name and quantity vary between tests.
    static PendingSaleLine line(const QString& item, double q) {
        return sales::pendingSaleLine(sales::lineFigures(q, 1.99, 2.24, 1.20), QStringLiteral("A1"),
                                      item, QStringLiteral("each"), QStringLiteral("Kim"),
                                      QStringLiteral("C7"), 1001, QDate(2024, 5, 6));
    }
    double count(const QString& item = QStringLiteral("Apple")) {
        return stock->scalar(QStringLiteral("SELECT StockCount FROM Table1 WHERE Item = ?"), {item})
            .toDouble();
    }
    // A new connection is opened on each call, so the count reflects what other connections have
    // committed, not a cached view.
    qint64 rows(const QString& salesTmp = QStringLiteral("SalesTmp.mdb")) {
        return platform::Database::openPrivate(folder.file(salesTmp))
            ->scalar(QStringLiteral("SELECT count(*) FROM Temporary"))
            .toLongLong();
    }
    // N1 is the stock write lock in the shared Global record. The tests expect 0 when no till
    // holds it and 1 while one does.
    qint64 n1() { return data::readGlobalLocks(*prefs).N1; }
    // The cancel's give-back of every line that took stock, in a transaction
    // of its own on the poster's files.
    static int giveBack(LinePoster& p) {
        auto& files = p.files();
        // The transaction is required: giveBackPendingStock throws std::logic_error when called
        // outside one, as the give-back test checks.
        platform::Transaction tx(files.db());
        const int n = sales::giveBackPendingStock(
            files.db(), files.table(QStringLiteral("tmp"), QStringLiteral("Temporary")),
            files.table(QStringLiteral("stock"), QStringLiteral("Table1")));
        tx.commit();
        return n;
    }

    test::TillFolder folder;
    // The tests read sleeps() and beeps() from this object to tell whether a post waited on the
    // lock or sounded an alarm.
    test::QuietSeams seams;
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
};

TEST_F(PendingLinesTest, ALineStoresItsRowAndTakesItsStockUnderTheLock) {
    auto p = poster();
    MultiUserInterlock il(till());
    // The lowercase name must still match the stored "Apple", so 100 − 3 leaves 97.
    const auto r = p->post(line(QStringLiteral("apple"), 3), true, il);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.message.isEmpty());
    // Names compare ignoring case, as the stock file always has.
    EXPECT_TRUE(r.stockTaken);
    EXPECT_EQ(r.newCount, 97);
    EXPECT_EQ(count(), 97);
    // Both checks confirm the post released N1 after a success: the shared record reads 0 and this
    // interlock no longer claims it.
    EXPECT_EQ(n1(), 0);
    EXPECT_FALSE(il.holds(WriteLock::N1));

    const auto stored = platform::Database::openPrivate(folder.file("SalesTmp.mdb"))
                            ->query(QStringLiteral(
                                "SELECT SaleDate, UserName, Customer, RefNumber, StockNo, "
                                "Description, Quantity, Price, ExclTax, Unit, Total, TotExclTax, "
                                "Tax, Profit, StockTaken FROM Temporary"));
    ASSERT_EQ(stored.size(), 1u);
    const auto& row = stored[0];
    EXPECT_EQ(row[0].toString(), QStringLiteral("2024-05-06"));
    EXPECT_EQ(row[1].toString(), QStringLiteral("Kim"));
    EXPECT_EQ(row[2].toString(), QStringLiteral("C7"));
    EXPECT_EQ(row[3].toLongLong(), 1001);
    EXPECT_EQ(row[4].toString(), QStringLiteral("A1"));
    EXPECT_EQ(row[5].toString(), QStringLiteral("apple"));
    EXPECT_EQ(row[6].toDouble(), 3);
    EXPECT_DOUBLE_EQ(row[7].toDouble(), 2.24);
    EXPECT_DOUBLE_EQ(row[8].toDouble(), 1.99);
    EXPECT_EQ(row[9].toString(), QStringLiteral("each"));
    EXPECT_DOUBLE_EQ(row[10].toDouble(), 6.72);
    EXPECT_DOUBLE_EQ(row[11].toDouble(), 5.97);
    EXPECT_DOUBLE_EQ(row[12].toDouble(), 0.75);
    EXPECT_NEAR(row[13].toDouble(), 2.37, 1e-9);
    // StockTaken 1 marks the row as one whose stock a later give-back must return.
    EXPECT_EQ(row[14].toInt(), 1);
}

TEST_F(PendingLinesTest, OfTwoItemsWithOneNameTheFirstTakesTheStockAndGetsItBack) {
    // This adds a second "Apple" row with a count of 50. The counts lambda lists the rows in ID
    // order, so the first-added row comes first.
    test::addStockItem(*stock, {{QStringLiteral("Item"), QStringLiteral("Apple")},
                                {QStringLiteral("StockCount"), 50}});
    auto counts = [&] {
        std::vector<double> out;
        for (const auto& r : stock->query(
                 QStringLiteral("SELECT StockCount FROM Table1 WHERE Item = 'Apple' ORDER BY ID")))
            out.push_back(r[0].toDouble());
        return out;
    };
    auto p = poster();
    MultiUserInterlock il(till());
    const auto r = p->post(line(QStringLiteral("Apple"), 3), true, il);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.newCount, 97) << "the count shown is the first row's";
    EXPECT_EQ(counts(), (std::vector<double>{97, 50}));

    // One line took stock, so the give-back returns 1. Only the first row goes back to 100; the
    // row with 50 is left as it was.
    EXPECT_EQ(giveBack(*p), 1);
    EXPECT_EQ(counts(), (std::vector<double>{100, 50}));
}

TEST_F(PendingLinesTest, LinesThatMustNotTouchStockNeverDoAndNeverWait) {
    auto p = poster();
    MultiUserInterlock other(till()), il(till());
    // Another till holds N1 for the whole first post. A post that waited on the lock would record
    // sleeps, so zero sleeps proves it did not wait.
    ASSERT_TRUE(other.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    // A non-inventory line named like a stock item, or any line with stock
    // control off: no lock, no stock row, StockTaken 0.
    const auto r = p->post(line(QStringLiteral("Apple"), 2), false, il);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.stockTaken);
    EXPECT_EQ(seams.sleeps(), 0);
    EXPECT_EQ(count(), 100);
    other.ReleaseWriteLock(WriteLock::N1);

    // With stock control, a name that is no stock item writes no count.
    const auto sundry = p->post(line(QStringLiteral("Sundry"), 1), true, il);
    ASSERT_TRUE(sundry.ok);
    EXPECT_FALSE(sundry.stockTaken);
    EXPECT_EQ(stock->scalar(QStringLiteral("SELECT sum(StockCount) FROM Table1")).toDouble(), 100);
    EXPECT_EQ(platform::Database::openPrivate(folder.file("SalesTmp.mdb"))
                  ->scalar(QStringLiteral("SELECT sum(StockTaken) FROM Temporary"))
                  .toInt(),
              0);
    EXPECT_EQ(n1(), 0);
}

TEST_F(PendingLinesTest, ALineThatTakesNoStockIsStoredWhileAnotherTillWritesTheStockFile) {
    // Made before the wait is shortened: only the line's own wait is short.
    auto other = platform::Database::openPrivate(folder.file("Stock.mdb"));
    // setDefaultBusyTimeout returns the previous timeout. Only connections opened while it is 200
    // ms, here the poster's, get the short wait. Restoring it afterwards keeps the long wait for
    // later connections.
    const int wait = platform::Database::setDefaultBusyTimeout(200);
    auto p = poster();
    platform::Database::setDefaultBusyTimeout(wait);
    MultiUserInterlock il(till());
    {
        // An open transaction on another connection keeps the stock file busy. Temporary lives in
        // a separate file, so a post that needs no stock can still store its row.
        platform::Transaction writing(*other);
        const auto r = p->post(line(QStringLiteral("Apple"), 2), false, il);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(rows(), 1);
        // With stock control on the line waits for the file, and gives up.
        const auto taking = p->post(line(QStringLiteral("Apple"), 1), true, il);
        EXPECT_FALSE(taking.ok);
        EXPECT_EQ(taking.title, QStringLiteral("Sale Line Not Stored"));
        // Once the rollback frees the stock file, the refused post is seen to have written
        // nothing. Rows stay at 1, the count stays at 100 and the lock is back to 0.
        writing.rollback();
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(n1(), 0);
    EXPECT_TRUE(p->post(line(QStringLiteral("Apple"), 1), true, il).ok);
    EXPECT_EQ(count(), 99);
}

TEST_F(PendingLinesTest, ALockWaitThatGivesUpWritesNothingAndLeavesTheTotals) {
    auto p = poster();
    MultiUserInterlock other(till()), il(till());
    ASSERT_TRUE(other.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    // A separate totals object shows that a refused accept leaves the running figures and their
    // texts untouched.
    core::SaleTotals totals;
    const auto f = sales::lineFigures(3, 1.99, 2.24, 1.20);
    const auto r = sales::acceptLine(*p, line(QStringLiteral("Apple"), 3), f, true, il, totals);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.title, QStringLiteral("Stock Database Busy"));
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_GT(seams.beeps(), 0);
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(totals.RunningGrossExcl, 0);
    EXPECT_EQ(totals.SaleGrossExclTax, QStringLiteral("0.00"));
    // The other till's lock is left to it.
    EXPECT_EQ(n1(), 1);
    other.ReleaseWriteLock(WriteLock::N1);

    ASSERT_TRUE(sales::acceptLine(*p, line(QStringLiteral("Apple"), 3), f, true, il, totals).ok);
    // After the release the same accept adds one line: 5.97 excl, 6.72 incl and a profit of 2.37.
    EXPECT_DOUBLE_EQ(totals.RunningGrossExcl, 5.97);
    EXPECT_EQ(totals.SaleGrossExclTax, QStringLiteral("5.97"));
    EXPECT_EQ(totals.SaleGrossInclTax, QStringLiteral("6.72"));
    EXPECT_NEAR(totals.RunningProfit, 2.37, 1e-9);
}

TEST_F(PendingLinesTest, AFailedRowTakesBackItsStockChangeAndTheLock) {
    auto p = poster();
    MultiUserInterlock il(till());
    PendingSaleLine bad = line(QStringLiteral("Apple"), 3);
    // Past what the stored serial number can hold: the row is refused after
    // the count was already changed in the same transaction.
    bad.RefNumber = 5'000'000'000;
    core::SaleTotals totals;
    const auto r =
        sales::acceptLine(*p, bad, sales::lineFigures(3, 1.99, 2.24, 1.2), true, il, totals);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.title, QStringLiteral("Sale Line Not Stored"));
    EXPECT_EQ(count(), 100);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(n1(), 0);
    EXPECT_EQ(totals.SaleGrossInclTax, QStringLiteral("0.00"));
}

TEST_F(PendingLinesTest, TwoTillsSellingTheSameItemAtOnceBothTakeTheirStock) {
    // Copying the file gives the second thread its own Temporary table. The two threads then
    // contend only on the shared stock file and the N1 lock.
    ASSERT_TRUE(QFile::copy(folder.file("SalesTmp.mdb"), folder.file("SalesTmp2.mdb")));
    // A real pause between polls, short, so that a waiting till does not use
    // up its polls while the other is still inside one line.
    platform::setSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    platform::setBeep([] {});
    constexpr int kLines = 20;
    std::atomic<int> failed{0};
    std::atomic<int> gaveUp{0};
    auto run = [&](QString salesTmp) {
        LinePoster p(folder.file(salesTmp), folder.file("Stock.mdb"));
        MultiUserInterlock il(till());
        for (int i = 0; i < kLines; ++i) {
            // A wait that gives up (the other till kept the lock through all
            // its polls) stored nothing, so the line is simply tried again.
            for (int attempt = 0; attempt < 100000; ++attempt) {
                const auto r = p.post(line(QStringLiteral("Apple"), 1), true, il);
                if (r.ok) break;
                if (r.title != QStringLiteral("Stock Database Busy")) {
                    ++failed;
                    break;
                }
                ++gaveUp;
            }
        }
    };
    std::thread a(run, QStringLiteral("SalesTmp.mdb")), b(run, QStringLiteral("SalesTmp2.mdb"));
    a.join();
    b.join();
    // The seams are cleared only after both threads have joined, so neither thread can call them
    // mid-reset.
    platform::setSleep({});
    platform::setBeep({});
    EXPECT_EQ(failed.load(), 0);
    // Each thread sells 20 single Apples, so the shared count must end at 100 − 40 = 60, with no
    // lost update from overlapping writes.
    EXPECT_EQ(count(), 100 - 2 * kLines);
    EXPECT_EQ(rows(QStringLiteral("SalesTmp.mdb")), kLines);
    EXPECT_EQ(rows(QStringLiteral("SalesTmp2.mdb")), kLines);
    EXPECT_EQ(n1(), 0);
}

TEST_F(PendingLinesTest, TheGiveBackReturnsOnlyWhatWasTakenAndOnlyOnce) {
    auto p = poster();
    MultiUserInterlock il(till());
    ASSERT_TRUE(p->post(line(QStringLiteral("Apple"), 5), true, il).ok);
    ASSERT_TRUE(p->post(line(QStringLiteral("Apple"), 3), false, il).ok); // non-inventory
    // The first post takes 5 and the credit returns 2, giving 100 − 5 + 2 = 97. The middle line,
    // posted without stock control, takes nothing.
    ASSERT_TRUE(p->post(line(QStringLiteral("Apple"), -2), true, il).ok); // a credit
    EXPECT_EQ(count(), 97);

    auto& files = p->files();
    const QString temporary = files.table(QStringLiteral("tmp"), QStringLiteral("Temporary"));
    const QString stockTable = files.table(QStringLiteral("stock"), QStringLiteral("Table1"));
    EXPECT_THROW(sales::giveBackPendingStock(files.db(), temporary, stockTable), std::logic_error);
    EXPECT_TRUE(sales::pendingStockTaken(files.db(), temporary));
    {
        platform::Transaction tx(files.db());
        // Two rows are marked as having taken stock, so the first call returns 2 and restores 100.
        // The second call returns 0, which shows each row is given back at most once.
        EXPECT_EQ(sales::giveBackPendingStock(files.db(), temporary, stockTable), 2);
        EXPECT_EQ(sales::giveBackPendingStock(files.db(), temporary, stockTable), 0);
        tx.commit();
    }
    EXPECT_EQ(count(), 100);
    EXPECT_FALSE(sales::pendingStockTaken(files.db(), temporary));
}

TEST_F(PendingLinesTest, AnOlderFileGetsTheColumnAndItsRowsGiveNothingBack) {
    auto tmp = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
    // This recreates Temporary without the StockTaken column and adds an older row of 4 Apples,
    // like a file made before the column existed.
    tmp->execScript(QStringLiteral(
        "DROP TABLE Temporary; CREATE TABLE Temporary (ID INTEGER PRIMARY KEY, SaleDate TEXT, "
        "UserName TEXT, Customer TEXT, RefNumber INTEGER, StockNo TEXT, Description TEXT, "
        "Quantity REAL, Price REAL, ExclTax REAL, Unit TEXT, Total REAL, TotExclTax REAL, Tax "
        "REAL, Profit REAL); INSERT INTO Temporary (Description, Quantity) VALUES ('Apple', 4);"));
    // The connection is closed before the poster opens the file and adds the missing column.
    tmp.reset();
    auto p = poster();
    MultiUserInterlock il(till());
    ASSERT_TRUE(p->post(line(QStringLiteral("Apple"), 1), true, il).ok);
    // Only the new line gives its 1 back. The older row's 4 are not returned, so the count ends at
    // exactly 100.
    EXPECT_EQ(giveBack(*p), 1);
    EXPECT_EQ(count(), 100);
    // A second opening finds the column there.
    EXPECT_NO_THROW(poster());
}

} // namespace
