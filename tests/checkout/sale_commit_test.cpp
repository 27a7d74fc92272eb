#include "checkout/sale_commit.h"

#include "checkout/charge_model.h"
#include "data/number_text.h"
#include "platform/dialogs.h"

#include "qstring_print.h"
#include "sale_fixture.h"

#include <QFile>
#include <QStringList>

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

// --- every column of every row a commit writes ------------------------------

// One line as the price computer posts it.
struct LineIn {
    const char* code;
    const char* item;
    double quantity, excl, incl, cost;
};

// A sale as the operator finishes it on the charge summary, and what the
// files must hold afterwards, worked out by hand: line totals to the cent
// from the two-decimal unit prices; Gross = items gross + fees; Purchase =
// Gross + Discount; the charge by the net rule (cash out + net, or + net x
// the tax factor when charges exclude tax); Cash = the cash out, Other = the
// fees; Outstand = Charge - Recd; Profit and Tax of the summary the sums of
// the lines'; every money figure to the cent.
struct CommitCase {
    const char* name;
    bool itemsInclTax;
    std::vector<LineIn> lines;
    QString type; // chosen on the summary ("Refund" follows a negative total)
    bool refundToInvoice;
    const char* fee;
    double discount;
    const char* cashOut;
    const char* cash;
    const char* otherDetail;
    const char* other;
    const char* details;
    bool customer; // posted to C7, whose balance is -10.00
    // Summary columns after SaleDate: Gross, Discount, Purchase, Cash, Other,
    // Charge, CCNo, UserName, Customer, RefNumber, Recd, Outstand, Type,
    // Payments, Profit, Tax.
    QVariantList summary;
    // Per line: Quantity, Price, Total, Profit, Tax.
    std::vector<std::array<double, 5>> lineFigures;
    // The account entry: Invoice, Received, Balance (when posted).
    std::array<double, 3> entry;
    const char* turnover;
    const char* tillBalance;
};

// The columns of a row as stored, in their fixed order, without the key.
std::vector<QVariant> storedRow(platform::Database& db, const char* table, int row,
                                QStringList* names) {
    const auto rows =
        db.query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table), {}, names);
    names->removeFirst();
    auto r = rows.at(static_cast<size_t>(row));
    r.erase(r.begin());
    return r;
}

void expectColumns(const std::vector<QVariant>& got, const QVariantList& want,
                   const QStringList& names, const std::string& where) {
    ASSERT_EQ(got.size(), static_cast<size_t>(want.size())) << where;
    for (int i = 0; i < want.size(); ++i) {
        const QVariant& g = got[static_cast<size_t>(i)];
        const QVariant& w = want[i];
        const std::string col = where + " " + names.value(i).toStdString();
        if (!w.isValid()) {
            EXPECT_TRUE(g.isNull()) << col;
        } else if (w.typeId() == QMetaType::Double) {
            EXPECT_EQ(g.typeId(), QMetaType::Double) << col << " is stored as a number";
            // Exactly the two-decimal figure: a reader of the file sees it.
            EXPECT_EQ(g.toDouble(), w.toDouble()) << col;
        } else {
            EXPECT_EQ(g.toString(), w.toString()) << col;
        }
    }
}

TEST(SaleCommit, EveryColumnOfEveryRowAsWorkedOutByHand) {
    const QVariant none;
    const CommitCase cases[] = {
        {"cash with fee, discount, cash out, Other and a credit line",
         true,
         {{"A1", "Apple", 2, 1.99, 2.24, 1.20},
          {"B1", "Bread", 1, 3.00, 3.45, 2.00},
          {"A1", "Apple", -1, 1.99, 2.24, 1.20}},
         checkout::kCashSale,
         false,
         "2.50",
         1.00,
         "20",
         "25",
         "voucher",
         "5",
         "card 4111111111111111",
         false,
         // items 5.69 + fee 2.50 = 8.19; net 7.19; + cash out 20 = 27.19
         {8.19, -1.00, 7.19, 20.00, 2.50, 27.19, none, "Ann", "", 1001, 30.00, -2.81, "Cash Sale",
          "Cash: $ 25.00, Other voucher: $ 5.00 card ************1111", 1.79, 0.70},
         {{2, 1.99, 4.48, 1.58, 0.50},
          {1, 3.00, 3.45, 1.00, 0.45},
          {-1, 1.99, -2.24, -0.79, -0.25}},
         {0, 0, 0},
         "27.19",
         "127.19"},
        {"charge excluding tax with a fee and a non-inventory line",
         false,
         {{"B1", "Bread", 2, 3.00, 3.45, 2.00}, {"", "Delivery", 1, 10.00, 11.50, 0}},
         checkout::kChargeSale,
         false,
         "4",
         0,
         "0",
         "0",
         "",
         "0",
         "Deliver Tuesday",
         true,
         // items excl 16.00 + fee 4.00 = 20.00; x 18.40 / 16.00 = 23.00
         {20.00, 0.00, 20.00, 0.00, 4.00, 23.00, none, "Ann", "C7", 1001, 23.00, 0.00,
          "Charge (Invoice)", "Deliver Tuesday", 12.00, 2.40},
         {{2, 3.00, 6.90, 2.00, 0.90}, {1, 10.00, 11.50, 10.00, 1.50}},
         {-23.00, 0, -33.00},
         "23.00",
         "123.00"},
        {"cash refund of a credit line",
         true,
         {{"A1", "Apple", -2, 1.99, 2.24, 1.20}},
         checkout::kCashSale,
         false,
         "0",
         0,
         "0",
         "0",
         "",
         "0",
         "bruised",
         true,
         // A refund's summary receives nothing (its type choice); the cash goes
         // back by the account's own rule.
         {-4.48, 0.00, -4.48, 0.00, 0.00, -4.48, none, "Ann", "C7", 1001, 0.00, -4.48, "Refund",
          "bruised", -1.58, -0.50},
         {{-2, 1.99, -4.48, -1.58, -0.50}},
         {4.48, -4.48, -10.00},
         "-4.48",
         "95.52"},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaleFixture t;
        platform::DialogScript dialogs;
        sales::LinePoster poster(t.files.temporary, t.files.stock);
        core::SaleTotals totals;
        for (const LineIn& l : c.lines) {
            const auto f = sales::lineFigures(l.quantity, l.excl, l.incl, l.cost);
            const auto line = sales::pendingSaleLine(
                f, QString::fromLatin1(l.code), QString::fromLatin1(l.item), QStringLiteral("ea"),
                QStringLiteral("Ann"), c.customer ? QStringLiteral("C7") : QString(), 1001,
                QDate(2024, 5, 6));
            ASSERT_TRUE(poster.post(line, false, *t.interlock).ok);
            sales::addLineToTotals(totals, f);
        }

        // The charge summary, typed as the operator types it.
        checkout::ChargeSettings settings;
        settings.ItemsInclTax = c.itemsInclTax;
        QString detailsText;
        int typeCode = checkout::kCashSaleCode;
        bool cancelled = true; // the register is not opened by the charge type
        checkout::SaleLinks links;
        links.SaleDetailsText = &detailsText;
        links.SaleTypeCode = &typeCode;
        links.CustomerSelectCancelled = &cancelled;
        checkout::ChargeModel m(settings, links);
        m.load();
        m.setText(checkout::Box::GrossInclTaxIn, totals.SaleGrossInclTax);
        m.setText(checkout::Box::GrossExclTaxIn, totals.SaleGrossExclTax);
        checkout::ChargeVisit visit;
        visit.CurrentRefNumber = 1001;
        visit.SaleGrossInclTax = totals.SaleGrossInclTax;
        m.activate(visit);
        if (c.type == checkout::kChargeSale) {
            m.setText(checkout::Box::SaleType, c.type);
            m.typeChoice();
        }
        m.setText(checkout::Box::FeesAmount, QString::fromLatin1(c.fee));
        if (c.discount != 0) {
            m.openDiscount();
            m.applyDiscount(c.discount);
        }
        m.setText(checkout::Box::CashOutAmount, QString::fromLatin1(c.cashOut));
        if (m.layout().paymentEnabled[0]) {
            m.setText(checkout::Box::OtherDetail, QString::fromLatin1(c.otherDetail));
            m.setText(checkout::Box::CashTendered, QString::fromLatin1(c.cash));
            m.setText(checkout::Box::OtherTendered, QString::fromLatin1(c.other));
        }
        m.setText(checkout::Box::SaleDetailsEntry, QString::fromLatin1(c.details));
        ASSERT_TRUE(m.leaveDetailBox(checkout::Box::SaleDetailsEntry));
        m.layout().refundToInvoice = c.refundToInvoice;
        ASSERT_FALSE(m.recheckAmounts());
        ASSERT_FALSE(m.incompleteSale());

        checkout::CommitRequest rq = t.request(1001, 0);
        rq.figures = checkout::saleFigures(m, false);
        rq.saleCustomerNo = c.customer ? QStringLiteral("C7") : QStringLiteral("");
        rq.customerSelected = c.customer;
        if (c.customer) rq.customer = t.addCustomer("C7", -10);
        rq.runningProfit = totals.RunningProfit;
        rq.runningGrossIncl = totals.RunningGrossIncl;
        rq.runningGrossExcl = totals.RunningGrossExcl;
        rq.tillAfter = checkout::figuresAfterSale({QStringLiteral("100"), QStringLiteral("0"),
                                                   QStringLiteral("0"), QStringLiteral("100")},
                                                  QStringLiteral("0"), rq.figures.ChargeTotal);
        const auto out = commitSale(rq, t.files, *t.interlock);
        ASSERT_TRUE(out.committed) << out.message.toStdString();

        QStringList names;
        QVariantList summary{QStringLiteral("2024-05-06")};
        summary += c.summary;
        ASSERT_EQ(t.summaries(), 1);
        expectColumns(storedRow(*t.db("Sales.mdb"), "Sales", 0, &names), summary, names, "summary");
        ASSERT_EQ(t.saleLines(), static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const LineIn& l = c.lines[i];
            const auto& n = c.lineFigures[i];
            const QVariantList want{QStringLiteral("2024-05-06"),
                                    QString::fromLatin1(l.code),
                                    QString::fromLatin1(l.item),
                                    n[0],
                                    n[1],
                                    QStringLiteral("ea"),
                                    n[2],
                                    QStringLiteral("Ann"),
                                    c.customer ? QStringLiteral("C7") : QStringLiteral(""),
                                    1001,
                                    n[3],
                                    n[4]};
            expectColumns(storedRow(*t.db("SalesTmp.mdb"), "Sales", static_cast<int>(i), &names),
                          want, names, "line " + std::to_string(i + 1));
        }
        if (c.customer) {
            ASSERT_EQ(t.entries(), 1);
            const auto e = t.db("Customer.mdb")
                               ->query("SELECT CustomerNo, CustomerSurname, Company, \"Date\", "
                                       "Invoice, Received, Balance, Details, Layby FROM "
                                       "InvoiceRecord")
                               .front();
            expectColumns(std::vector<QVariant>(e.begin(), e.end()),
                          {"C7", "Smith", "Acme", "2024-05-06T10:30:00", c.entry[0], c.entry[1],
                           c.entry[2], QStringLiteral("Serial No 1001. ") + c.details, 0},
                          {"CustomerNo", "CustomerSurname", "Company", "Date", "Invoice",
                           "Received", "Balance", "Details", "Layby"},
                          "entry");
            EXPECT_EQ(t.balance("C7"), c.entry[2]);
        } else {
            EXPECT_EQ(t.entries(), 0);
        }
        const auto till = t.db("Constant.mdb")
                              ->query("SELECT StartBalance, AddWith, Turnover, TillBalance FROM "
                                      "Table2")
                              .front();
        EXPECT_EQ(till[0].toString(), "100");
        EXPECT_EQ(till[1].toString(), "0");
        EXPECT_EQ(till[2].toString(), c.turnover);
        EXPECT_EQ(till[3].toString(), c.tillBalance);
        EXPECT_EQ(t.pending(), 0);
        t.interlock->ReleaseHeldLocks();
    }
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
        EXPECT_EQ(payments, QString(c.type) == "Cash Sale" ? rq.figures.PaymentDetails.text()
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

TEST(SaleCommit, AFileWriteProtectedDuringTheRunIsRefusedAtTheNextCommit) {
    // As a till's own user: the superuser writes through the permission
    // bits. The commit's files stay attached after the first commit, so the
    // refusal must come from a check at every commit.
    enum { Refused = 0, Committed = 1, Wrong = 2, FirstFailed = 3 };
    const int outcome = test::asUnprivileged([] {
        SaleFixture t;
        t.postLines(1001, 1, "Pear", 1, false);
        if (!commitSale(t.request(1001, 3), t.files, *t.interlock).committed)
            return int(FirstFailed);
        t.interlock->ReleaseHeldLocks();
        t.postLines(1002, 2, "Pear", 1, false);
        const QString sales = t.folder().file("Sales.mdb");
        QFile::setPermissions(sales, QFile::ReadOwner);
        const auto out = commitSale(t.request(1002, 3), t.files, *t.interlock);
        QFile::setPermissions(sales, QFile::ReadOwner | QFile::WriteOwner);
        if (out.committed) return int(Committed);
        const bool nothing = t.pending() == 2 && t.saleLines() == 1 && t.summaries() == 1 &&
                             t.locks().N1 == 0 && t.locks().N2 == 0;
        return out.message.contains("Sales.mdb") && out.message.contains("write-protected") &&
                       nothing
                   ? int(Refused)
                   : int(Wrong);
    });
    EXPECT_EQ(outcome, Refused);
}

TEST(SaleCommit, TheFileAnotherProgramHoldsIsTheOneNamed) {
    SaleFixture t;
    test::BusyTimeout quick(200);
    t.postLines(1001, 1, "Pear", 1, false);
    // A database browser reading the summaries.
    auto browser = t.db("Sales.mdb");
    browser->exec("BEGIN");
    browser->scalar("SELECT COUNT(*) FROM Sales");
    const auto out = commitSale(t.request(1001, 3), t.files, *t.interlock);
    browser->exec("ROLLBACK");
    EXPECT_FALSE(out.committed);
    EXPECT_TRUE(out.message.contains("Sales.mdb")) << out.message.toStdString();
    EXPECT_FALSE(out.message.contains("SalesTmp.mdb")) << out.message.toStdString();
    EXPECT_TRUE(out.message.contains("in use")) << out.message.toStdString();
    EXPECT_EQ(t.pending(), 1);
    EXPECT_TRUE(commitSale(t.request(1001, 3), t.files, *t.interlock).committed);
}

TEST(SaleCommit, ASalesFileReplacedBetweenTwoCommitsTakesTheNextSale) {
    SaleFixture t;
    t.postLines(1001, 1, "Pear", 1, false);
    ASSERT_TRUE(commitSale(t.request(1001, 3), t.files, *t.interlock).committed);
    t.interlock->ReleaseHeldLocks();
    // A restore: an older copy put in its place under the same name.
    const QString sales = t.folder().file("Sales.mdb");
    ASSERT_TRUE(QFile::copy(sales, sales + ".restored"));
    t.db("Sales.mdb")->exec("DELETE FROM Sales");
    const QString old = sales + ".old";
    ASSERT_TRUE(QFile::rename(sales, old));
    ASSERT_TRUE(QFile::rename(sales + ".restored", sales));
    t.postLines(1002, 1, "Pear", 1, false);
    ASSERT_TRUE(commitSale(t.request(1002, 4), t.files, *t.interlock).committed);
    EXPECT_EQ(t.count("Sales.mdb", "Sales"), 2) << "the first OK lands in the file now there";
    EXPECT_EQ(platform::Database::openPrivate(old)->scalar("SELECT COUNT(*) FROM Sales").toInt(),
              0);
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
