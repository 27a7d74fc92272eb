#include "checkout/sale_commit.h"

#include "qstring_print.h"
#include "sale_fixture.h"

#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace bv;
using checkout::commitSale;
using test::SaleFixture;

namespace {

TEST(SaleCommit, CashSaleWritesEveryRecordAndEmptiesTheSale) {
    SaleFixture t;
    t.addItem("Pear", 10);
    t.postLines(1001, 3, "Pear", 2);
    EXPECT_EQ(t.stockCount("Pear"), 4);
    const auto out = commitSale(t.request(1001, 9), t.files, *t.interlock);
    ASSERT_TRUE(out.committed) << out.message.toStdString();
    EXPECT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(t.pending(), 0);
    EXPECT_EQ(t.stockCount("Pear"), 4) << "the commit leaves stock alone";

    auto summary = t.db("Sales.mdb")
                       ->query("SELECT SaleDate, Gross, Purchase, Charge, UserName, RefNumber, "
                               "Recd, Outstand, Type, "
                               "Payments, Profit, CCNo FROM Sales");
    ASSERT_EQ(summary.size(), 1u);
    const auto& s = summary[0];
    EXPECT_EQ(s[0].toString(), "2024-05-06");
    EXPECT_DOUBLE_EQ(s[1].toDouble(), 9);
    EXPECT_DOUBLE_EQ(s[3].toDouble(), 9);
    EXPECT_EQ(s[4].toString(), "Ann");
    EXPECT_EQ(s[5].toInt(), 1001);
    EXPECT_DOUBLE_EQ(s[6].toDouble(), 14);
    EXPECT_DOUBLE_EQ(s[7].toDouble(), -5);
    EXPECT_EQ(s[8].toString(), "Cash Sale");
    EXPECT_EQ(s[9].toString(), "Cash: $ 14,  ") << "a cash sale stores the payment details";
    EXPECT_TRUE(s[11].isNull());

    auto lines = t.db("SalesTmp.mdb")
                     ->query("SELECT StockNo, Description, Quantity, Price, Total, RefNumber FROM "
                             "Sales ORDER BY ID");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2][0].toString(), "C2");
    EXPECT_DOUBLE_EQ(lines[0][2].toDouble(), 2);
    EXPECT_DOUBLE_EQ(lines[0][3].toDouble(), 1.30) << "Price is the unit price excluding tax";
    EXPECT_DOUBLE_EQ(lines[0][4].toDouble(), 3.00);
    EXPECT_EQ(lines[0][5].toInt(), 1001);
    EXPECT_EQ(t.turnover(), "9");

    // N1 and N2 stay held for the transaction-complete window.
    EXPECT_EQ(t.locks().N1, 1);
    EXPECT_EQ(t.locks().N2, 1);
    t.interlock->ReleaseHeldLocks();
    EXPECT_EQ(t.locks().N1, 0);
}

TEST(SaleCommit, PostingToTheCustomerByType) {
    struct Case {
        const char* type;
        bool toInvoice;
        double total;
        double invoice, received, balance;
    };
    const Case cases[] = {
        {"Charge (Invoice)", false, 100, -100, 0, -100},
        {"Cash Sale", false, 100, -100, 100, 0},
        {"Refund", true, -100, 100, 0, 100},
        {"Refund", false, -100, 100, -100, 0},
    };
    for (const Case& c : cases) {
        SaleFixture t;
        auto rq = t.request(1001, c.total, c.type);
        rq.figures.refundToInvoice = c.toInvoice;
        rq.customerSelected = true;
        rq.customer = t.addCustomer("C7", 0);
        const auto out = commitSale(rq, t.files, *t.interlock);
        ASSERT_TRUE(out.committed) << c.type;
        EXPECT_TRUE(out.postedToAccount);
        auto e =
            t.db("Customer.mdb")
                ->query(
                    "SELECT CustomerNo, Invoice, Received, Balance, Details FROM InvoiceRecord");
        ASSERT_EQ(e.size(), 1u) << c.type;
        EXPECT_EQ(e[0][0].toString(), "C7");
        EXPECT_DOUBLE_EQ(e[0][1].toDouble(), c.invoice) << c.type;
        EXPECT_DOUBLE_EQ(e[0][2].toDouble(), c.received) << c.type;
        EXPECT_DOUBLE_EQ(e[0][3].toDouble(), c.balance) << c.type;
        EXPECT_EQ(e[0][4].toString(), "Serial No 1001. back door");
        EXPECT_DOUBLE_EQ(t.balance("C7"), c.balance) << c.type;
        // Every type but a cash sale stores the details box as Payments.
        const QString payments = t.db("Sales.mdb")->scalar("SELECT Payments FROM Sales").toString();
        EXPECT_EQ(payments, QString(c.type) == "Cash Sale" ? rq.figures.PaymentDetails
                                                           : QString("back door"));
    }
}

TEST(SaleCommit, AQuotationWritesNoRecordsWhateverTheTypeBoxSays) {
    for (const char* type : {"Job Costing", "Refund"}) {
        SaleFixture t;
        t.addItem("Pear", 10);
        t.postLines(1001, 2, "Pear", 1, false);
        auto rq = t.request(1001, type == QString("Refund") ? -3 : 3, type);
        rq.figures.jobCosting = true;
        rq.customerSelected = true;
        rq.customer = t.addCustomer("C7", 0);
        const auto out = commitSale(rq, t.files, *t.interlock);
        ASSERT_TRUE(out.committed);
        EXPECT_EQ(out.lines.size(), 2u) << "the quotation is printed";
        EXPECT_EQ(t.pending(), 0);
        EXPECT_EQ(t.summaries(), 0) << type;
        EXPECT_EQ(t.saleLines(), 0);
        EXPECT_EQ(t.entries(), 0);
        EXPECT_EQ(t.turnover(), "");
    }
}

TEST(SaleCommit, AFailingWriteAtAnyStepLeavesNothingAndASecondOkCommitsOnce) {
    // Each trigger makes one of the commit's writes fail inside the engine.
    struct Step {
        const char* file;
        const char* trigger;
    };
    const Step steps[] = {
        {"Customer.mdb", "BEFORE INSERT ON InvoiceRecord"},
        {"Customer.mdb", "BEFORE UPDATE ON Table1"},
        {"SalesTmp.mdb", "BEFORE INSERT ON Sales"},
        {"Constant.mdb", "BEFORE UPDATE ON Table2"},
        {"Sales.mdb", "BEFORE INSERT ON Sales"},
        {"SalesTmp.mdb", "BEFORE DELETE ON Temporary"},
    };
    for (const Step& step : steps) {
        SaleFixture t;
        t.addItem("Pear", 10);
        t.postLines(1001, 3, "Pear");
        auto rq = t.request(1001, 4.5, "Charge (Invoice)");
        rq.customerSelected = true;
        rq.customer = t.addCustomer("C7", -10);
        const QString till = t.turnover();
        t.db(step.file)->exec(QStringLiteral("CREATE TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, "
                                             "'disk full'); END")
                                  .arg(step.trigger));

        const auto failed = commitSale(rq, t.files, *t.interlock);
        EXPECT_FALSE(failed.committed) << step.trigger;
        EXPECT_TRUE(failed.message.contains("disk full")) << failed.message.toStdString();
        EXPECT_EQ(failed.title, "Sale Not Recorded");
        EXPECT_EQ(t.pending(), 3) << step.file << " " << step.trigger;
        EXPECT_EQ(t.summaries(), 0);
        EXPECT_EQ(t.saleLines(), 0);
        EXPECT_EQ(t.entries(), 0);
        EXPECT_DOUBLE_EQ(t.balance("C7"), -10);
        EXPECT_EQ(t.turnover(), till);
        EXPECT_EQ(t.locks().N1, 0) << "both locks are free again";
        EXPECT_EQ(t.locks().N2, 0);

        t.db(step.file)->exec("DROP TRIGGER fault");
        ASSERT_TRUE(commitSale(rq, t.files, *t.interlock).committed) << step.trigger;
        t.interlock->ReleaseHeldLocks();
        EXPECT_EQ(t.summaries(), 1);
        EXPECT_EQ(t.saleLines(), 3);
        EXPECT_EQ(t.entries(), 1);
        EXPECT_DOUBLE_EQ(t.balance("C7"), -14.5);
        EXPECT_EQ(t.pending(), 0);
    }
}

TEST(SaleCommit, AWriteProtectedFileIsRefusedBeforeAnythingIsWritten) {
    // File permissions do not stop the superuser; the triggers above fail
    // the writes for every user.
    if (geteuid() == 0) GTEST_SKIP() << "write protection does not apply to root";
    SaleFixture t;
    t.postLines(1001, 2, "Pear", 1, false);
    const QString sales = t.folder().file("Sales.mdb");
    ASSERT_TRUE(QFile::setPermissions(sales, QFile::ReadOwner | QFile::ReadUser));
    const auto out = commitSale(t.request(1001, 3), t.files, *t.interlock);
    QFile::setPermissions(sales, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(out.committed);
    EXPECT_TRUE(out.message.contains("Sales.mdb")) << out.message.toStdString();
    EXPECT_EQ(t.pending(), 2);
    EXPECT_EQ(t.saleLines(), 0);
    EXPECT_EQ(t.locks().N1, 0);
}

TEST(SaleCommit, ALockHeldElsewhereWritesNothingAndTakesNothing) {
    SaleFixture t;
    t.postLines(1001, 2, "Pear", 1, false);
    data::MultiUserInterlock other(t.db("Prefs.mdb"));
    for (data::WriteLock held : {data::WriteLock::N1, data::WriteLock::N2}) {
        ASSERT_TRUE(other.TakeWriteLock(held, 10));
        const auto out = commitSale(t.request(1001, 3), t.files, *t.interlock);
        EXPECT_FALSE(out.committed);
        EXPECT_FALSE(out.message.isEmpty());
        EXPECT_EQ(t.pending(), 2);
        EXPECT_EQ(t.summaries(), 0);
        // The other till's lock stands; ours is not left behind.
        const auto locks = t.locks();
        EXPECT_EQ(locks.N1, held == data::WriteLock::N1 ? 1 : 0);
        EXPECT_EQ(locks.N2, held == data::WriteLock::N2 ? 1 : 0);
        other.ReleaseWriteLock(held);
    }
    EXPECT_GT(t.seams().beeps(), 0) << "the waits beep between polls";
}

TEST(SaleCommit, ACustomerGoneFromTheRegisterLeavesTheSaleRecorded) {
    SaleFixture t;
    auto rq = t.request(1001, 20, "Charge (Invoice)");
    rq.customerSelected = true;
    rq.customer = t.addCustomer("C7", 0);
    t.db("Customer.mdb")->exec("DELETE FROM Table1");
    const auto out = commitSale(rq, t.files, *t.interlock);
    EXPECT_TRUE(out.committed);
    EXPECT_FALSE(out.postedToAccount);
    EXPECT_TRUE(out.message.contains("C7"));
    EXPECT_EQ(t.summaries(), 1);
    EXPECT_EQ(t.entries(), 0);
}

TEST(SaleCancel, StockSerialAndTemporaryBackAsBeforeTheSale) {
    SaleFixture t;
    t.addItem("Pear", 10);
    t.setRefNumber(1001);
    t.postLines(1001, 2, "Pear", 3);
    t.postLines(1001, 1, "Gift voucher", 1); // no such stock item
    t.postLines(1001, 1, "Pear", 4, false);  // taken with stock control off
    EXPECT_EQ(t.stockCount("Pear"), 4);
    const auto out = checkout::cancelSale(1001, t.files, *t.interlock);
    ASSERT_TRUE(out.cancelled) << out.message.toStdString();
    EXPECT_EQ(t.stockCount("Pear"), 10);
    EXPECT_EQ(t.pending(), 0);
    EXPECT_TRUE(out.refNumberGivenBack);
    EXPECT_EQ(t.locks().RefNumber, 1000);
    EXPECT_EQ(t.locks().N1, 0);

    // Cancelled again (nothing left): the number goes back at most once.
    EXPECT_TRUE(checkout::cancelSale(1001, t.files, *t.interlock).cancelled);
    EXPECT_EQ(t.locks().RefNumber, 1000);
}

TEST(SaleCancel, AfterAnotherTillDrewANumberTheCounterStays) {
    SaleFixture t;
    t.setRefNumber(1002);
    t.postLines(1001, 1, "Pear", 1, false);
    const auto out = checkout::cancelSale(1001, t.files, *t.interlock);
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(out.refNumberGivenBack);
    EXPECT_EQ(t.locks().RefNumber, 1002);
}

TEST(SaleCancel, AFailedGiveBackChangesNothing) {
    SaleFixture t;
    t.addItem("Pear", 10);
    t.setRefNumber(1001);
    t.postLines(1001, 2, "Pear");
    t.db("SalesTmp.mdb")
        ->exec("CREATE TRIGGER fault BEFORE DELETE ON Temporary BEGIN SELECT RAISE(ABORT, "
               "'disk full'); END");
    const auto out = checkout::cancelSale(1001, t.files, *t.interlock);
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(out.title, "Sale Not Cancelled");
    EXPECT_EQ(t.stockCount("Pear"), 8);
    EXPECT_EQ(t.pending(), 2);
    EXPECT_EQ(t.locks().RefNumber, 1001);
    EXPECT_EQ(t.locks().N1, 0);
}

TEST(LeftoverLines, AnEarlierRunsLinesGoAndGiveTheirStockBack) {
    SaleFixture t;
    t.addItem("Pear", 10);
    t.postLines(990, 2, "Pear");  // a run that ended mid-sale
    t.postLines(1001, 1, "Pear"); // the sale open in this run
    auto removed = checkout::clearLeftoverLines(1001, t.files, *t.interlock);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 2);
    EXPECT_EQ(t.pending(), 1);
    EXPECT_EQ(t.stockCount("Pear"), 9);
    EXPECT_EQ(t.locks().N1, 0);

    removed = checkout::clearLeftoverLines(std::nullopt, t.files, *t.interlock);
    EXPECT_EQ(removed.value_or(-1), 1);
    EXPECT_EQ(t.stockCount("Pear"), 10);
}

} // namespace
