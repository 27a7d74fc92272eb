// The account rule as every writer follows it: the sale posting of the
// commit, the receipting frame's posting and the trash of account entries.
#include "data/file_set.h"
#include "platform/db.h"
#include "registers/account_posting.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv;
using registers::PostAs;

namespace {

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        cust = platform::Database::open(folder.file("Customer.mdb"));
    }
    qint64 addCustomer(const QString& no, const QString& surname, double balance,
                       const QString& company = QStringLiteral("Acme")) {
        cust->exec(QStringLiteral("INSERT INTO Table1 (CustNo, Surname, Company, Balance) "
                                  "VALUES (?, ?, ?, ?)"),
                   {no, surname, company, balance});
        return cust->lastInsertRowId();
    }
    double storedBalance(qint64 key) {
        return cust->scalar(QStringLiteral("SELECT Balance FROM Table1 WHERE ID = ?"), {key})
            .toDouble();
    }
    struct Entry {
        QString no, surname, company, date;
        double invoice, received, balance;
        QString details;
        int layby;
    };
    std::vector<Entry> entries() {
        std::vector<Entry> out;
        for (const auto& r : cust->query(QStringLiteral(
                 "SELECT CustomerNo, CustomerSurname, Company, \"Date\", Invoice, Received, "
                 "Balance, Details, Layby FROM InvoiceRecord ORDER BY ID")))
            out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                           r[4].toDouble(), r[5].toDouble(), r[6].toDouble(), r[7].toString(),
                           r[8].toInt()});
        return out;
    }
    registers::SaleAccountPosting sale(qint64 key, const QString& no, double total, PostAs as) {
        registers::SaleAccountPosting p;
        p.customerKey = key;
        p.custNo = no;
        p.when = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 9));
        p.chargeTotal = total;
        p.postAs = as;
        p.details = registers::saleEntryDetails(1042, QStringLiteral("Two chairs"));
        return p;
    }
    // The commit's connection: the sale files with Customer.mdb attached.
    std::unique_ptr<data::FileSet> commitFiles() {
        return std::make_unique<data::FileSet>(std::vector<data::FileSet::File>{
            {QStringLiteral("sales"), folder.file("Sales.mdb")},
            {QStringLiteral("cust"), folder.file("Customer.mdb")}});
    }

    test::TillFolder folder;
    std::shared_ptr<platform::Database> cust;
};

TEST(PostingFor, SaleTypeAndRefundChoiceDecideCashOrCharge) {
    struct Case {
        const char* type;
        bool toInvoice;
        std::optional<PostAs> as;
    };
    const Case cases[] = {
        {"Cash Sale", false, PostAs::Cash},
        {"Cash Sale", true, PostAs::Cash},
        {"Charge (Invoice)", false, PostAs::Charge},
        {"Refund", false, PostAs::Cash},
        {"Refund", true, PostAs::Charge},
        {"Job Costing", false, std::nullopt},
        {"Job Costing", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registers::postingFor(QString::fromLatin1(c.type), c.toInvoice), c.as)
            << c.type << " " << c.toInvoice;
}

TEST_F(AccountsTest, SalePostingFollowsTheSignRuleForEachKind) {
    struct Case {
        const char* what;
        double total;
        PostAs as;
        double invoice, received, balance;
    };
    // A customer at -10.00 (owes 10).
    const Case cases[] = {
        {"cash sale", 35.00, PostAs::Cash, -35.00, 35.00, -10.00},
        {"charge", 35.00, PostAs::Charge, -35.00, 0.00, -45.00},
        {"invoice refund", -35.00, PostAs::Charge, 35.00, 0.00, 25.00},
        {"cash refund", -35.00, PostAs::Cash, 35.00, -35.00, -10.00},
    };
    for (const Case& c : cases) {
        cust->exec(QStringLiteral("DELETE FROM InvoiceRecord"));
        const qint64 key = addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), -10.00);
        const auto r = registers::postSaleToAccount(
            *cust, QStringLiteral("main"), sale(key, QStringLiteral("1005"), c.total, c.as));
        ASSERT_TRUE(r.posted) << c.what;
        EXPECT_DOUBLE_EQ(r.newBalance, c.balance) << c.what;
        EXPECT_DOUBLE_EQ(storedBalance(key), c.balance) << c.what;
        const auto e = entries();
        ASSERT_EQ(e.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(e[0].invoice, c.invoice) << c.what;
        EXPECT_DOUBLE_EQ(e[0].received, c.received) << c.what;
        EXPECT_DOUBLE_EQ(e[0].balance, c.balance) << c.what;
        EXPECT_EQ(e[0].no, QStringLiteral("1005"));
        EXPECT_EQ(e[0].surname, QStringLiteral("Smith"));
        EXPECT_EQ(e[0].company, QStringLiteral("Acme"));
        EXPECT_EQ(e[0].date, QStringLiteral("2024-03-05T14:30:09"));
        EXPECT_EQ(e[0].details, QStringLiteral("Serial No 1042. Two chairs"));
        EXPECT_EQ(e[0].layby, 0);
    }
}

TEST_F(AccountsTest, NoCustomerPostsNothing) {
    addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), 0);
    const auto r = registers::postSaleToAccount(*cust, QStringLiteral("main"),
                                                sale(0, QString(), 35.0, PostAs::Charge));
    EXPECT_FALSE(r.posted);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(entries().empty());
}

TEST_F(AccountsTest, CommitStartsFromTheBalanceAnotherTillStoredMeanwhile) {
    const qint64 key = addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), -10.00);
    // Chosen for the sale at -10.00; then another till takes a receipt of 50.
    auto other = platform::Database::openPrivate(folder.file("Customer.mdb"));
    ASSERT_TRUE(registers::postReceipt(*other, key, QStringLiteral("1005"),
                                       QDateTime::currentDateTime(), 50.0, QStringLiteral("Cheque"),
                                       false)
                    .posted);

    auto files = commitFiles();
    platform::Transaction tx(files->db());
    const auto r =
        registers::postSaleToAccount(files->db(), files->schema(QStringLiteral("cust")),
                                     sale(key, QStringLiteral("1005"), 35.0, PostAs::Charge));
    tx.commit();
    ASSERT_TRUE(r.posted);
    EXPECT_DOUBLE_EQ(r.newBalance, 5.00); // -10 + 50 - 35, not -10 - 35
    EXPECT_DOUBLE_EQ(storedBalance(key), 5.00);
    const auto e = entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_DOUBLE_EQ(e[1].balance, 5.00);
}

TEST_F(AccountsTest, CustomerDeletedBeforeTheCommitGetsNoEntryAndTheSaleStillCommits) {
    const qint64 key = addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), -10.00);
    platform::Database::openPrivate(folder.file("Customer.mdb"))
        ->exec(QStringLiteral("DELETE FROM Table1 WHERE ID = ?"), {key});

    auto files = commitFiles();
    platform::Transaction tx(files->db());
    files->db().exec(QStringLiteral("INSERT INTO %1 (RefNumber, Customer) VALUES (1042, '1005')")
                         .arg(files->table(QStringLiteral("sales"), QStringLiteral("Sales"))));
    const auto r =
        registers::postSaleToAccount(files->db(), QStringLiteral("cust"),
                                     sale(key, QStringLiteral("1005"), 35.0, PostAs::Charge));
    tx.commit();
    EXPECT_FALSE(r.posted);
    EXPECT_TRUE(r.message.contains(QStringLiteral("1005"))) << r.message.toStdString();
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(platform::Database::openPrivate(folder.file("Sales.mdb"))
                  ->scalar(QStringLiteral("SELECT count(*) FROM Sales"))
                  .toInt(),
              1);
}

TEST_F(AccountsTest, ARowNowHoldingAnotherNumberIsTreatedAsGone) {
    const qint64 key = addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), 0);
    // Same key, another customer's number (the row was replaced).
    cust->exec(QStringLiteral("UPDATE Table1 SET CustNo = '1005b' WHERE ID = ?"), {key});
    EXPECT_FALSE(registers::postSaleToAccount(*cust, QStringLiteral("main"),
                                              sale(key, QStringLiteral("1005"), 5, PostAs::Charge))
                     .posted);
    EXPECT_TRUE(entries().empty());
}

TEST_F(AccountsTest, EntryAndBalanceLandTogetherOrNotAtAll) {
    const qint64 key = addCustomer(QStringLiteral("1005"), QStringLiteral("Smith"), -10.00);
    cust->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Balance ON Table1 "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_THROW(registers::postReceipt(*cust, key, QStringLiteral("1005"),
                                        QDateTime::currentDateTime(), 50.0, {}, false),
                 platform::DbError);
    EXPECT_TRUE(entries().empty());
    EXPECT_DOUBLE_EQ(storedBalance(key), -10.00);
    EXPECT_FALSE(cust->inTransaction());
}

TEST_F(AccountsTest, ReceiptsSumInCentsAndEntriesKeepTheirFields) {
    struct Case {
        double start, received;
        double after;
        registers::BalanceSign sign;
    };
    const Case cases[] = {
        {-120.00, 50.00, -70.00, registers::BalanceSign::Debt},
        {20.00, -20.00, 0.00, registers::BalanceSign::Zero},
        {0.00, 12.345, 12.35, registers::BalanceSign::Credit},
    };
    for (const Case& c : cases) {
        const qint64 key = addCustomer(QStringLiteral("7"), QStringLiteral("Brown"), c.start);
        const auto r =
            registers::postReceipt(*cust, key, QStringLiteral("7"), QDateTime::currentDateTime(),
                                   c.received, QStringLiteral("Layby part"), true);
        ASSERT_TRUE(r.posted);
        EXPECT_DOUBLE_EQ(storedBalance(key), c.after);
        EXPECT_EQ(registers::balanceSign(storedBalance(key)), c.sign);
        EXPECT_EQ(entries().back().layby, 1);
        EXPECT_DOUBLE_EQ(entries().back().invoice, 0.0);
        EXPECT_DOUBLE_EQ(entries().back().balance, c.after);
    }

    // 0.10 + 0.20 - 0.30 in binary is 5.55e-17, which would read as a credit.
    const qint64 key = addCustomer(QStringLiteral("8"), QStringLiteral("Cents"), 0);
    for (double a : {0.10, 0.20, -0.30})
        registers::postReceipt(*cust, key, QStringLiteral("8"), QDateTime::currentDateTime(), a, {},
                               false);
    EXPECT_EQ(storedBalance(key), 0.0);
    EXPECT_EQ(registers::balanceSign(storedBalance(key)), registers::BalanceSign::Zero);
    EXPECT_EQ(entries().back().balance, 0.0);
}

TEST_F(AccountsTest, AmountsPastTheCentsRangeAreRefusedNotWrapped) {
    // A balance near the end of what the cents hold: one more receipt must
    // be refused, not stored as a wrapped negative balance.
    const double nearEnd = static_cast<double>(registers::kMaxCents - 100) / 100.0;
    const qint64 key = addCustomer(QStringLiteral("9"), QStringLiteral("Big"), nearEnd);
    for (double received : {92233720368547758.0, 99999999999999999999.0, 5.0}) {
        const auto r = registers::postReceipt(*cust, key, QStringLiteral("9"),
                                              QDateTime::currentDateTime(), received, {}, false);
        EXPECT_FALSE(r.posted) << received;
        EXPECT_TRUE(r.message.contains(QStringLiteral("9"))) << r.message.toStdString();
    }
    EXPECT_TRUE(entries().empty());
    EXPECT_DOUBLE_EQ(storedBalance(key), nearEnd);
    // Within the range it posts as ever.
    const auto r = registers::postReceipt(*cust, key, QStringLiteral("9"),
                                          QDateTime::currentDateTime(), -0.5, {}, false);
    EXPECT_TRUE(r.posted);
    EXPECT_EQ(registers::checkedCents(1e300), std::nullopt);
}

TEST_F(AccountsTest, TheDetailsReachTheFileWithCardNumbersCut) {
    const qint64 key = addCustomer(QStringLiteral("7"), QStringLiteral("Brown"), 0);
    ASSERT_TRUE(registers::postReceipt(*cust, key, QStringLiteral("7"),
                                       QDateTime::currentDateTime(), 20,
                                       QStringLiteral("Paid by card 4111111111111111"), false)
                    .posted);
    EXPECT_EQ(entries().back().details, QStringLiteral("Paid by card ************1111"));
    const auto p = sale(key, QStringLiteral("7"), 10, PostAs::Charge);
    auto withCard = p;
    withCard.details =
        registers::saleEntryDetails(1042, QStringLiteral("Visa 4111 1111 1111 1111"));
    ASSERT_TRUE(registers::postSaleToAccount(*cust, QStringLiteral("main"), withCard).posted);
    EXPECT_EQ(entries().back().details, QStringLiteral("Serial No 1042. Visa **** **** **** 1111"));
    // The serial number is the program's: it joins no run of the details.
    auto withOrder = p;
    withOrder.details = registers::saleEntryDetails(1042, QStringLiteral("12345678"));
    ASSERT_TRUE(registers::postSaleToAccount(*cust, QStringLiteral("main"), withOrder).posted);
    EXPECT_EQ(entries().back().details.toStdString(), "Serial No 1042. 12345678");
}

TEST(AccountRule, SignAndColourAreDecidedOnTheCents) {
    struct Case {
        double balance;
        const char* label;
        int colour;
    };
    const Case cases[] = {{-12.5, "Debt", 12}, {3.0, "Credit", 9},   {0.0, "", 0},
                          {-0.004, "", 0},     {-0.005, "Debt", 12}, {0.1 + 0.2 - 0.3, "", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(registers::signLabel(registers::balanceSign(c.balance)),
                  QString::fromLatin1(c.label))
            << c.balance;
        EXPECT_EQ(registers::balanceColour(c.balance), c.colour) << c.balance;
    }
}

TEST_F(AccountsTest, TrashOfOneCustomersEntriesZeroesExactlyThatBalance) {
    const qint64 upper = addCustomer(QStringLiteral("17B"), QStringLiteral("Upper"), 0);
    const qint64 lower = addCustomer(QStringLiteral("17b"), QStringLiteral("Lower"), 0);
    for (auto [key, no] : {std::pair{upper, "17B"}, std::pair{lower, "17b"}})
        registers::postReceipt(*cust, key, QString::fromLatin1(no), QDateTime::currentDateTime(),
                               20.0, {}, false);

    const auto done = registers::trashAccountEntries(*cust, QStringLiteral("17B"));
    EXPECT_EQ(done.entriesRemoved, 1);
    EXPECT_EQ(done.balancesZeroed, 1);
    EXPECT_EQ(storedBalance(upper), 0.0);
    EXPECT_DOUBLE_EQ(storedBalance(lower), 20.0);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].no, QStringLiteral("17b"));

    registers::trashAccountEntries(*cust, std::nullopt);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(storedBalance(lower), 0.0);
}

TEST_F(AccountsTest, TrashThatFailsChangesNothing) {
    const qint64 key = addCustomer(QStringLiteral("9"), QStringLiteral("Green"), 0);
    registers::postReceipt(*cust, key, QStringLiteral("9"), QDateTime::currentDateTime(), 20.0, {},
                           false);
    cust->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF Balance ON Table1 "
                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_THROW(registers::trashAccountEntries(*cust, std::nullopt), platform::DbError);
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_DOUBLE_EQ(storedBalance(key), 20.0);
}

} // namespace
