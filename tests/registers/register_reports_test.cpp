// The register reports drawn on the recording surface: the history and the
// layby report of a customer's account, the customer and supplier registers
// with their "Debtors" and "Orders" choices, the page gate, and what a
// failure part way through leaves on the page.
#include "checkout/qstring_print.h"
#include "data/number_text.h"
#include "platform/db.h"
#include "platform/recording_surface.h"
#include "platform/recordset.h"
#include "registers/register_records.h"
#include "registers/register_reports.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace bv;
using platform::DrawnText;
using platform::RecordingSurface;
using registers::HistoryCustomer;
using registers::RecordsetRows;
using registers::ReportEnd;
using registers::ReportOutcome;
using registers::ReportRows;
using registers::ReportStyle;

namespace {

ReportStyle style() {
    ReportStyle st;
    st.fontSize = 10;
    st.companyName = QStringLiteral("Greenfield Hardware");
    st.currencySymbol = QStringLiteral("$");
    st.timestamp = QStringLiteral("14:05, 16 Dec 26");
    return st;
}

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        db = platform::Database::open(folder.file("Customer.mdb"));
    }
    void entry(const QString& no, double invoice, double received, double balance,
               const QString& details, bool layby = false) {
        db->exec(QStringLiteral("INSERT INTO InvoiceRecord (CustomerNo, Date, Invoice, Received, "
                                "Balance, Details, Layby) VALUES (?, '2026-12-16T10:30:00', ?, ?, "
                                "?, ?, ?)"),
                 {no, invoice, received, balance, details, layby ? 1 : 0});
    }
    void party(const char* table, const char* numberField, const QString& no,
               const QString& surname, const QString& company, double balance) {
        db->exec(QStringLiteral("INSERT INTO %1 (%2, MrMrs, Surname, Company, Address1, City, "
                                "Phone, PriceGroup, Balance, Notes) VALUES (?, 'Mr', ?, ?, '4 Elm "
                                "Rd', 'Hillcrest', '555 0101', 'Price B', ?, 'note')")
                     .arg(QLatin1String(table), QLatin1String(numberField)),
                 {no, surname, company, balance});
    }
    ReportOutcome history(const HistoryCustomer& c, bool layby,
                          const registers::RowGate& gate = {}) {
        std::unique_ptr<platform::Recordset> entries;
        std::unique_ptr<RecordsetRows> rows;
        return registers::drawHistoryReport(
            surface, style(), c, layby,
            [&]() -> ReportRows& {
                entries = registers::historyEntries(db, c.custNo, layby);
                rows = std::make_unique<RecordsetRows>(*entries);
                return *rows;
            },
            gate);
    }
    ReportOutcome registerReport(const registers::RegisterConfig& config, const QString& sortBy,
                                 bool onlyOwing, const registers::RowGate& gate = {}) {
        records = std::make_unique<registers::RegisterRecords>(db, config);
        return registers::drawRegisterReport(
            surface, style(), config, onlyOwing,
            [&]() -> ReportRows& {
                records->reportOrder(sortBy, onlyOwing);
                rows = std::make_unique<RecordsetRows>(records->rows());
                return *rows;
            },
            gate);
    }

    test::TillFolder folder;
    std::shared_ptr<platform::Database> db;
    RecordingSurface surface;
    std::unique_ptr<registers::RegisterRecords> records;
    std::unique_ptr<RecordsetRows> rows;
};

const HistoryCustomer kSmith{QStringLiteral("1005"), QStringLiteral("Mr J"),
                             QStringLiteral("Smith"), QStringLiteral("Acme")};

TEST(HistoryTitle, NamesTheCustomerAndLeavesOutAMissingSurname) {
    EXPECT_EQ(registers::historyTitle(kSmith), QStringLiteral("Customer 1005. Mr J Smith Acme"));
    HistoryCustomer noSurname = kSmith;
    noSurname.surname.clear();
    EXPECT_EQ(registers::historyTitle(noSurname), QStringLiteral("Customer 1005. Acme"));
}

TEST(DetailsText, APlainNumberInTheMoneyFormOtherTextAsStored) {
    const std::pair<const char*, const char*> cases[] = {
        {"5", "5.00"},
        {"-2.5", "-2.50"},
        {"Serial No 1042. hose", "Serial No 1042. hose"},
        {"5 apples", "5 apples"},
        {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(registers::detailsText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(ReportsTest, HistoryListsTheCustomersEntriesAndTotalsThem) {
    entry(QStringLiteral("1005"), -100, 0, -100, QStringLiteral("Serial No 1042. hose"));
    entry(QStringLiteral("1006"), -7, 0, -7, QStringLiteral("someone else"));
    entry(QStringLiteral("1005b"), -9, 0, -9, QStringLiteral("a number told apart by case"));
    entry(QStringLiteral("1005"), 0, 60, -40, QStringLiteral("5"));
    const ReportOutcome r = history(kSmith, false);
    EXPECT_EQ(r.end, ReportEnd::Complete);
    EXPECT_EQ(r.rows, 2);

    const QStringList lines = surface.lines();
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Customer 1005. Mr J Smith Acme"));
    EXPECT_EQ(lines[1], QStringLiteral("Transaction History."));
    EXPECT_EQ(lines[2], QStringLiteral("Date Charged Received Balance Details"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" -100.00 0.00 -100.00 Serial No 1042. hose")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" 0.00 60.00 -40.00 5.00")));
    EXPECT_EQ(lines[5], QStringLiteral("TOTAL $ -100.00 60.00 -40.00"));
    EXPECT_EQ(lines[6], QStringLiteral("Printed at 14:05, 16 Dec 26"));

    // The title lines in the serif face at half as large again, the rest in
    // the sans face.
    const DrawnText* title = findDrawn(surface, lines[0]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(title->font.size, 15);
    EXPECT_EQ(title->x, 500);
    EXPECT_EQ(title->y, 100);
    EXPECT_EQ(findDrawn(surface, QStringLiteral("Transaction History."))->x, 500);
    for (const char* h : {"Date", "Charged", "Received", "Balance", "Details"}) {
        const DrawnText* t = findDrawn(surface, QLatin1String(h));
        ASSERT_TRUE(t) << h;
        EXPECT_TRUE(t->font.bold) << h;
        EXPECT_EQ(t->font.name, QStringLiteral("Arial"));
    }
    EXPECT_EQ(findDrawn(surface, QStringLiteral("Charged"))->x, 2500);
    EXPECT_EQ(findDrawn(surface, QStringLiteral("Details"))->x, 7000);

    // The totals line: the label at 1000, the figures ending on their edges,
    // bold, and only the balance underlined.
    const DrawnText* label = findDrawn(surface, QStringLiteral("TOTAL $"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x, 1000);
    std::vector<const DrawnText*> totals;
    for (const DrawnText& t : surface.texts)
        if (t.y == label->y && &t != label) totals.push_back(&t);
    ASSERT_EQ(totals.size(), 3u);
    const double edges[] = {3000, 4500, 6000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(rightEdge(*totals[i]), edges[i]) << totals[i]->text.toStdString();
        EXPECT_TRUE(totals[i]->font.bold);
        EXPECT_EQ(totals[i]->font.underline, i == 2);
    }
    EXPECT_FALSE(label->font.underline);
    // The rows' figures end on the same edges, in the regular weight.
    const DrawnText* charged = findDrawn(surface, QStringLiteral("-100.00"));
    EXPECT_DOUBLE_EQ(rightEdge(*charged), 3000);
    EXPECT_FALSE(charged->font.bold);
    // An empty line after the headings, before and after the totals.
    const double line = platform::fixedTextHeight(charged->font);
    EXPECT_DOUBLE_EQ(charged->y - findDrawn(surface, QStringLiteral("Date"))->y, 2 * line);
    const DrawnText* printedAt = findDrawn(surface, lines[6]);
    EXPECT_DOUBLE_EQ(label->y - findDrawn(surface, QStringLiteral("5.00"))->y, 2 * line);
    EXPECT_DOUBLE_EQ(printedAt->y - label->y, 2 * line);
    EXPECT_EQ(printedAt->x, 500);
    EXPECT_FALSE(printedAt->font.bold);
}

TEST_F(ReportsTest, LaybyReportHasOnlyTheLaybysAndTheReceivedTotal) {
    entry(QStringLiteral("1005"), -100, 0, -100, QStringLiteral("a charge"));
    entry(QStringLiteral("1005"), 0, 20, -80, QStringLiteral("first"), true);
    entry(QStringLiteral("1005"), 0, 15.5, -64.5, QStringLiteral("second"), true);
    const ReportOutcome r = history(kSmith, true);
    EXPECT_EQ(r.rows, 2);
    const QStringList lines = surface.lines();
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Layby Report."));
    EXPECT_EQ(lines[2], QStringLiteral("Date Received Details"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" 20.00 first")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" 15.50 second")));
    EXPECT_EQ(lines[5], QStringLiteral("TOTAL $ 35.50"));
    const DrawnText* total = findDrawn(surface, QStringLiteral("35.50"));
    EXPECT_DOUBLE_EQ(rightEdge(*total), 4500);
    EXPECT_TRUE(total->font.underline);
    EXPECT_EQ(findDrawn(surface, QStringLiteral("Received"))->x, 4000);
    // "Printed at " follows the totals line directly.
    const DrawnText* printedAt = findDrawn(surface, lines[6]);
    EXPECT_DOUBLE_EQ(printedAt->y - total->y, platform::fixedTextHeight(printedAt->font));
}

// Customer numbers that differ only in letter case are two customers (the
// register's Add refuses only the very same number): the history and the
// layby report of each list its own entries alone.
TEST_F(ReportsTest, TheReportsOfANumberListNoneOfTheEntriesOfTheNumberInOtherCase) {
    entry(QStringLiteral("17b"), -30, 0, -30, QStringLiteral("small b charge"));
    entry(QStringLiteral("17B"), -50, 0, -50, QStringLiteral("big B charge"));
    entry(QStringLiteral("17b"), 0, 10, -20, QStringLiteral("small b layby"), true);
    entry(QStringLiteral("17B"), 0, 5, -45, QStringLiteral("big B layby"), true);
    const struct {
        const char* custNo;
        bool layby;
        QStringList details; // the entries listed, in order
    } cases[] = {
        {"17b", false, {"small b charge", "small b layby"}},
        {"17B", false, {"big B charge", "big B layby"}},
        {"17b", true, {"small b layby"}},
        {"17B", true, {"big B layby"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.custNo) + (c.layby ? " layby" : " history"));
        surface.Cls();
        HistoryCustomer customer = kSmith;
        customer.custNo = QLatin1String(c.custNo);
        const ReportOutcome r = history(customer, c.layby);
        EXPECT_EQ(r.end, ReportEnd::Complete);
        EXPECT_EQ(r.rows, c.details.size());
        QStringList listed;
        for (const QString& line : surface.lines())
            if (line.contains(QStringLiteral(" charge")) || line.contains(QStringLiteral(" layby")))
                listed << line.section(QLatin1Char(' '), -3);
        EXPECT_EQ(listed, c.details);
    }
}

// The history reads its entries ahead of the page; after "Next page?" it
// reads them again, so what another till did while the operator decided is
// what the next page shows.
TEST_F(ReportsTest, AfterNextPageTheHistoryShowsTheEntriesAsTheyStandThen) {
    for (int i = 0; i < 6; ++i)
        entry(QStringLiteral("1005"), -10, 0, -10 * (i + 1), QStringLiteral("entry %1").arg(i));
    auto other = platform::Database::openPrivate(folder.file("Customer.mdb"));
    int asked = 0;
    const ReportOutcome r = history(kSmith, false, [&] {
        if (++asked != 2) return true;
        // The listing page's Yes: a cleared page that starts with an empty
        // line; meanwhile another till trashed one entry and changed another.
        surface.Cls();
        surface.Print();
        other->exec(QStringLiteral("DELETE FROM InvoiceRecord WHERE Details = 'entry 3'"));
        other->exec(QStringLiteral("UPDATE InvoiceRecord SET Details = 'changed' WHERE Details = "
                                   "'entry 4'"));
        return true;
    });
    EXPECT_EQ(r.end, ReportEnd::Complete);
    EXPECT_EQ(r.rows, 5);
    QStringList details;
    for (const QString& line : surface.lines()) {
        if (line.contains(QStringLiteral("entry ")))
            details << line.mid(line.indexOf(QStringLiteral("entry ")));
        else if (line.endsWith(QStringLiteral(" changed")))
            details << QStringLiteral("changed");
    }
    // The second entry was read before the question and is drawn after it.
    EXPECT_EQ(details.join(QLatin1Char('|')), QStringLiteral("entry 1|entry 2|changed|entry 5"));
}

TEST_F(ReportsTest, AnAccountWithoutEntriesTotalsNothing) {
    const ReportOutcome r = history(kSmith, false);
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(surface.lines().mid(3), (QStringList{QStringLiteral("TOTAL $ 0.00 0.00 0.00"),
                                                   QStringLiteral("Printed at 14:05, 16 Dec 26")}));
}

TEST_F(ReportsTest, DebtorsAndOrdersListOnlyTheBalancesNotZeroToTheCent) {
    struct Case {
        const registers::RegisterConfig& config;
        const char* table;
        const char* number;
        const char* title;
        const char* total;
    };
    const Case cases[] = {
        {registers::customerRegisterConfig(), "Table1", "CustNo", "Debtors Register",
         "TOTAL DEBT $"},
        {registers::supplierRegisterConfig(), "Suppliers", "SupplierNo", "Orders Register",
         "TOTAL ORDERS $"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        party(c.table, c.number, QStringLiteral("1"), QStringLiteral("Adams"),
              QStringLiteral("Acme"), -45);
        party(c.table, c.number, QStringLiteral("2"), QStringLiteral("Brown"),
              QStringLiteral("Bolt"), 0);
        party(c.table, c.number, QStringLiteral("3"), QStringLiteral("Clark"),
              QStringLiteral("Cogs"), 25);
        // A float residue of the cents is no balance.
        party(c.table, c.number, QStringLiteral("4"), QStringLiteral("Dunn"),
              QStringLiteral("Dyes"), 0.1 + 0.2 - 0.3);
        // Half a cent either way shows as a cent; a little less shows 0.00.
        party(c.table, c.number, QStringLiteral("5"), QStringLiteral("Evans"),
              QStringLiteral("Eyes"), 0.005);
        party(c.table, c.number, QStringLiteral("6"), QStringLiteral("Ford"),
              QStringLiteral("Fans"), -0.005);
        party(c.table, c.number, QStringLiteral("7"), QStringLiteral("Grey"),
              QStringLiteral("Gems"), 0.004);
        surface.Cls();
        const ReportOutcome r = registerReport(c.config, c.config.defaultSort, true);
        EXPECT_EQ(r.rows, 4);
        // The selection holds the owing rows alone.
        EXPECT_EQ(records->rows().recordCount(), 4);
        const QStringList lines = surface.lines();
        ASSERT_EQ(lines.size(), 9) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Greenfield Hardware"));
        EXPECT_EQ(lines[1], QLatin1String(c.title));
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1 Mr Adams Acme")));
        EXPECT_TRUE(lines[4].startsWith(QStringLiteral("3 Mr Clark Cogs")));
        EXPECT_TRUE(lines[5].startsWith(QStringLiteral("5 Mr Evans Eyes")))
            << lines[5].toStdString();
        EXPECT_TRUE(lines[5].endsWith(QStringLiteral("0.01 note"))) << lines[5].toStdString();
        EXPECT_TRUE(lines[6].startsWith(QStringLiteral("6 Mr Ford Fans")))
            << lines[6].toStdString();
        EXPECT_TRUE(lines[6].endsWith(QStringLiteral("-0.01 note"))) << lines[6].toStdString();
        EXPECT_EQ(lines[7], QLatin1String(c.total) + QStringLiteral(" -20.00"));
        const DrawnText* sum = findDrawn(surface, QStringLiteral("-20.00"));
        EXPECT_DOUBLE_EQ(rightEdge(*sum), 11000);
        EXPECT_TRUE(sum->font.underline && sum->font.bold);
        EXPECT_EQ(findDrawn(surface, QLatin1String(c.total))->x, 8000);

        surface.Cls();
        EXPECT_EQ(registerReport(c.config, c.config.defaultSort, false).rows, 7);
        EXPECT_EQ(surface.lines()[1], c.config.reportTitleAll);
    }
}

TEST_F(ReportsTest, RegisterColumnsStandAtTheirPlacesWithTheGroupForCustomersOnly) {
    party("Table1", "CustNo", QStringLiteral("1005"), QStringLiteral("Smith"),
          QStringLiteral("Acme"), -12.5);
    party("Suppliers", "SupplierNo", QStringLiteral("S1"), QStringLiteral("Wong"),
          QStringLiteral("Bolts Ltd"), 300);
    registerReport(registers::customerRegisterConfig(), QStringLiteral("CustNo"), false);
    EXPECT_EQ(surface.lines()[2],
              QStringLiteral("Cust No Name Company Address Phone Fax Group Balance Notes"));
    const std::pair<const char*, double> customer[] = {
        {"1005", 500},      {"Mr Smith", 1500}, {"Acme", 2800}, {"4 Elm Rd  Hillcrest ", 4500},
        {"555 0101", 7500}, {"Price B", 9500},  {"note", 11500}};
    for (const auto& [text, x] : customer) {
        const DrawnText* t = findDrawn(surface, QString::fromUtf8(text));
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(t->x, x) << text;
    }
    EXPECT_DOUBLE_EQ(rightEdge(*findDrawn(surface, QStringLiteral("-12.50"))), 11000);

    surface.Cls();
    registerReport(registers::supplierRegisterConfig(), QStringLiteral("SupplierNo"), false);
    const QStringList lines = surface.lines();
    EXPECT_EQ(lines[2], QStringLiteral("Supp No Name Company Address Phone Fax Orders Notes"));
    EXPECT_EQ(findDrawn(surface, QStringLiteral("Orders"))->x, 10400);
    EXPECT_FALSE(findDrawn(surface, QStringLiteral("Price B")));
    EXPECT_DOUBLE_EQ(rightEdge(*findDrawn(surface, QStringLiteral("300.00"))), 11000);
    EXPECT_EQ(lines[4], QStringLiteral("TOTAL ORDERS $ 300.00"));
}

TEST_F(ReportsTest, TheReportOrdersByTheEntryThenBySurnameOrCompany) {
    party("Table1", "CustNo", QStringLiteral("1"), QStringLiteral("Zeta"), QStringLiteral("Bolt"),
          0);
    party("Table1", "CustNo", QStringLiteral("2"), QStringLiteral("Alpha"), QStringLiteral("bolt"),
          0);
    party("Table1", "CustNo", QStringLiteral("3"), QStringLiteral("Mid"), QStringLiteral("Acme"),
          0);
    registerReport(registers::customerRegisterConfig(), QStringLiteral("Company"), false);
    QStringList order = surface.lines().mid(3, 3);
    for (QString& l : order)
        l = l.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(order, (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // The walk leaves the selection in the report's order.
    EXPECT_EQ(records->rows().recordCount(), 3);
    records->rows().moveFirst();
    EXPECT_EQ(records->currentNumber(), QStringLiteral("3"));

    // Suppliers by "Orders": the balance, then the company.
    party("Suppliers", "SupplierNo", QStringLiteral("S1"), QStringLiteral("A"),
          QStringLiteral("Zinc"), 10);
    party("Suppliers", "SupplierNo", QStringLiteral("S2"), QStringLiteral("B"),
          QStringLiteral("Alloy"), 10);
    party("Suppliers", "SupplierNo", QStringLiteral("S3"), QStringLiteral("C"),
          QStringLiteral("Mica"), -5);
    surface.Cls();
    registerReport(registers::supplierRegisterConfig(), QStringLiteral("Orders"), false);
    order = surface.lines().mid(3, 3);
    for (QString& l : order)
        l = l.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("S3"), QStringLiteral("S2"), QStringLiteral("S1")}));

    // Only an entry of the list orders a report.
    registers::RegisterRecords r(db, registers::customerRegisterConfig());
    EXPECT_THROW(r.reportOrder(QStringLiteral("Surname; DROP TABLE Table1")), platform::DbError);
    EXPECT_EQ(r.rows().recordCount(), 3);
}

TEST_F(ReportsTest, NoToNextPageEndsTheListingWithoutTotals) {
    for (int i = 0; i < 5; ++i)
        party("Table1", "CustNo", QString::number(i + 1), QStringLiteral("S"), QStringLiteral("C"),
              1);
    int asked = 0;
    const ReportOutcome r =
        registerReport(registers::customerRegisterConfig(), QStringLiteral("CustNo"), false,
                       [&] { return ++asked < 3; });
    EXPECT_EQ(r.end, ReportEnd::Stopped);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(surface.lines().size(), 5);
    EXPECT_FALSE(surface.lines().join(QLatin1Char('|')).contains(QStringLiteral("TOTAL")));
    EXPECT_FALSE(surface.lines().join(QLatin1Char('|')).contains(QStringLiteral("Printed at")));
    // The selection stays on the row the walk had reached.
    EXPECT_EQ(records->currentNumber(), QStringLiteral("3"));
}

// The register is read as the walk reaches its rows: a customer another till
// deletes before the walk comes to it is neither listed nor counted, and one
// changed meanwhile is listed as it stands then.
TEST_F(ReportsTest, ACustomerDeletedAtAnotherTillWhileTheReportWalksIsPassedOver) {
    const int customers = platform::Recordset::kRowsPerRead + 10;
    {
        platform::Transaction tx(*db);
        for (int i = 0; i < customers; ++i)
            party("Table1", "CustNo", QString::number(1000 + i), QStringLiteral("S"),
                  QStringLiteral("C"), -1);
        tx.commit();
    }
    auto other = platform::Database::openPrivate(folder.file("Customer.mdb"));
    for (bool owing : {false, true}) {
        SCOPED_TRACE(owing ? "Debtors" : "all");
        const QString gone = QString::number(1000 + customers - 2 - owing);
        const QString changed = QString::number(1000 + customers - 1);
        surface.Cls();
        bool first = true;
        const ReportOutcome r = registerReport(
            registers::customerRegisterConfig(), QStringLiteral("CustNo"), owing, [&] {
                if (std::exchange(first, false)) {
                    other->exec(QStringLiteral("DELETE FROM Table1 WHERE CustNo = ?"), {gone});
                    other->exec(QStringLiteral("UPDATE Table1 SET Balance = -3 "
                                               "WHERE CustNo = ?"),
                                {changed});
                }
                return true;
            });
        EXPECT_EQ(r.end, ReportEnd::Complete);
        const int listed = customers - 1 - owing;
        EXPECT_EQ(r.rows, listed);
        const QStringList lines = surface.lines();
        ASSERT_EQ(lines.size(), 5 + listed);
        EXPECT_FALSE(lines.join(QLatin1Char('|')).contains(gone + QStringLiteral(" Mr")));
        EXPECT_TRUE(lines[2 + listed].startsWith(changed + QStringLiteral(" Mr")));
        EXPECT_TRUE(lines[2 + listed].endsWith(QStringLiteral(" -3.00 note")));
        EXPECT_EQ(lines[3 + listed],
                  QStringLiteral("TOTAL DEBT $ ") + data::formatMoney(-(listed - 1) - 3.0));
    }
}

// Rows that fail after `good` of them, as a file that stops being readable.
class FailingRows : public ReportRows {
public:
    explicit FailingRows(int good) : good_(good) {}
    bool next() override {
        if (at_++ >= good_) throw platform::DbError(QStringLiteral("Customer.mdb cannot be read."));
        return true;
    }
    QVariant field(const QString& name) const override {
        if (name == QLatin1String("Balance")) return 10.0;
        return QStringLiteral("x%1").arg(at_);
    }

private:
    int good_;
    int at_ = 0;
};

TEST(ReportFailure, ARowsFailureEndsWithReportIncompleteAndNoTotals) {
    for (int good : {0, 2}) {
        SCOPED_TRACE(good);
        RecordingSurface s;
        FailingRows rows(good);
        const ReportOutcome r =
            registers::drawRegisterReport(s, style(), registers::customerRegisterConfig(), false,
                                          [&]() -> ReportRows& { return rows; }, {});
        EXPECT_EQ(r.end, ReportEnd::Failed);
        EXPECT_EQ(r.rows, good);
        EXPECT_EQ(r.error, QStringLiteral("Customer.mdb cannot be read."));
        const QStringList lines = s.lines();
        ASSERT_EQ(lines.size(), 5 + good);
        EXPECT_EQ(lines[3 + good], QStringLiteral("Report incomplete"));
        EXPECT_EQ(lines[4 + good], QStringLiteral("Printed at 14:05, 16 Dec 26"));
        EXPECT_FALSE(lines.join(QLatin1Char('|')).contains(QStringLiteral("TOTAL")));
    }
    // A selection that cannot be replaced at all.
    RecordingSurface s;
    const ReportOutcome r = registers::drawHistoryReport(
        s, style(), kSmith, false,
        []() -> ReportRows& { throw platform::DbError(QStringLiteral("no such table")); }, {});
    EXPECT_EQ(r.end, ReportEnd::Failed);
    EXPECT_EQ(s.lines().mid(3, 1), QStringList{QStringLiteral("Report incomplete")});
}

} // namespace
