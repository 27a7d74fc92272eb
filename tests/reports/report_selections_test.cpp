#include "reports/report_selections.h"

#include "data/fresh_folder.h"
#include "platform/dialogs.h"
#include "reports/sales_rows.h"

#include <QDir>

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using bv::platform::DialogScript;
using bv::platform::MsgResult;

namespace {

class ReportSelectionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()) << folder.error().toStdString(); }
    void TearDown() override { EXPECT_EQ(dialogs.unexpected(), 0); }

    // All dates, the typed-value box by customer number.
    FrameState byCustomer(const QString& pattern) {
        FrameState s(Frame::SalesLines);
        pickKind(s, "By Customer No");
        s.typedValue = pattern;
        return s;
    }

    test::TillFolder folder;
    DialogScript dialogs;
};

TEST_F(ReportSelectionsTest, PatternsMatchRealRowsAsTheOldEngineDid) {
    int ref = 2000;
    for (const char* c :
         {"SMITH", "Smithers", "50%", "500", "A1", "AB", "O'Brien", "12\" pipe", "Émile"})
        test::addLine(folder, {.customer = QString::fromUtf8(c), .ref = ++ref});
    struct Case {
        const char* pattern;
        QStringList rows;
    };
    const Case cases[] = {
        {"smith", {"SMITH"}},
        {"sm*", {"SMITH", "Smithers"}},
        {"50%", {"50%"}},
        {"A#", {"A1"}},
        {"A?", {"A1", "AB"}},
        {"[!A]*", {"SMITH", "Smithers", "50%", "500", "O'Brien", "12\" pipe", "Émile"}},
        {"O'Brien", {"O'Brien"}},
        {"12\" pipe", {"12\" pipe"}},
        {"émile", {"Émile"}},
        {"' OR '1'='1", {}},
    };
    SalesReports reports;
    for (const Case& c : cases) {
        dialogs.answer(MsgResult::Ok); // "Selection by all dates"
        ASSERT_TRUE(reports.Generate(byCustomer(QString::fromUtf8(c.pattern)), {true}))
            << c.pattern;
        EXPECT_EQ(test::column(reports.SalesSelection().rows(), "Customer"), c.rows) << c.pattern;
    }
    EXPECT_EQ(dialogs.shown().back().msg.text, "Selection by all dates");
    EXPECT_EQ(dialogs.shown().back().msg.title, "All Dates");
}

TEST_F(ReportSelectionsTest, TypedDatesByLocaleIncludeTheLastDay) {
    test::addLine(folder, {.date = "2024-11-30", .ref = 1});
    test::addLine(folder, {.date = "2024-12-01", .ref = 2});
    test::addLine(folder, {.date = "2024-12-31", .ref = 3});
    test::addLine(folder, {.date = "2025-01-01", .ref = 4});
    struct Case {
        const char* locale;
        const char* start;
        const char* end;
        QStringList refs; // empty: refused
    };
    const Case cases[] = {
        {"en_GB", "1/12/2024", "31/12/2024", {"2", "3"}},
        {"en_US", "12/1/2024", "12/31/2024", {"2", "3"}},
        {"en_GB", "31/12/2024", "31/12/2024", {"3"}},
        {"en_GB", "1/1/24", "31.12.2024", {"1", "2", "3"}},
        {"en_US", "1/1/2024", "31/12/2024", {}},
        {"en_GB", "29/2/2023", "1/1/2025", {}},
    };
    SalesReports reports;
    FrameState s(Frame::SalesLines);
    s.allItems = true;
    for (const Case& c : cases) {
        reports.setDateLocale(QLocale(QLatin1String(c.locale)));
        const bool refused = c.refs.isEmpty();
        if (refused) dialogs.answer(MsgResult::Ok);
        EXPECT_EQ(reports.Generate(s, {false, c.start, c.end}), !refused) << c.start;
        if (refused) {
            EXPECT_EQ(dialogs.shown().back().msg.text, "Please enter valid Start and End dates.");
        } else {
            EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), c.refs)
                << c.locale << " " << c.start << "-" << c.end;
        }
    }
}

TEST_F(ReportSelectionsTest, GrossSortsAsNumbersWithTiesBySerialInTheSameDirection) {
    test::addLine(folder, {.ref = 1001, .total = 100});
    test::addLine(folder, {.ref = 1002, .total = 10});
    test::addLine(folder, {.ref = 1004, .total = 9});
    test::addLine(folder, {.ref = 1003, .total = 10});
    test::addSummary(folder, {.ref = 7, .gross = 10});
    test::addSummary(folder, {.ref = 8, .gross = 9});
    test::addSummary(folder, {.ref = 9, .gross = 100});
    SalesReports reports;
    FrameState s(Frame::SalesLines);
    s.allItems = true;
    ASSERT_TRUE(applySortText(s, "Gross"));
    const ReportDates dates{false, "1/1/2024", "31/12/2024"};
    reports.setDateLocale(QLocale(QStringLiteral("en_GB")));

    ASSERT_TRUE(reports.Generate(s, dates));
    auto& rows = reports.SalesSelection().rows();
    EXPECT_EQ(test::column(rows, "Total"), QStringList({"9", "10", "10", "100"}));
    EXPECT_EQ(test::column(rows, "RefNumber"), QStringList({"1004", "1002", "1003", "1001"}));
    s.descending = true;
    ASSERT_TRUE(reports.Generate(s, dates));
    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"),
              QStringList({"1001", "1003", "1002", "1004"}));

    FrameState sum(Frame::Summaries);
    sum.allItems = true;
    ASSERT_TRUE(applySortText(sum, "Gross"));
    ASSERT_TRUE(reports.Generate(sum, dates));
    EXPECT_EQ(test::column(reports.SummarySelection().rows(), "Gross"),
              QStringList({"9", "10", "100"}));
    // Each frame's Generate leaves the other selection as it was.
    EXPECT_EQ(reports.SalesSelection().rows().recordCount(), 4);
    EXPECT_TRUE(reports.SalesSelection().generated()->allItems);
}

TEST_F(ReportSelectionsTest, AFailedGenerateKeepsThePreviousSelectionAndItsState) {
    test::addLine(folder, {.user = "Ann", .ref = 1});
    test::addLine(folder, {.user = "Bob", .ref = 2});
    test::addLine(folder, {.user = "Ann", .ref = 3});
    SalesReports reports;
    reports.setDateLocale(QLocale(QStringLiteral("en_GB")));
    int busy = 0;
    reports.setBusyPointer([&busy](bool on) { busy += on ? 1 : -1; });
    FrameState s(Frame::SalesLines);
    s.userName = "ann";
    const ReportDates dates{false, "1/6/2024", "30/6/2024"};
    ASSERT_TRUE(reports.Generate(s, dates));
    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"1", "3"}));

    // No date, no whole number, a table the file no longer has: each is
    // refused and the selection, its state and its dates stay.
    FrameState serial = s;
    pickKind(serial, "By Serial No");
    serial.typedValue = "12abc";
    dialogs.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    EXPECT_FALSE(reports.Generate(s, {false, "1/13/2024", "30/6/2024"}));
    EXPECT_FALSE(reports.Generate(serial, dates));
    platform::Database::openPrivate(folder.file("SalesTmp.mdb"))->exec("DROP TABLE Sales");
    EXPECT_FALSE(reports.Generate(s, dates));
    const auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Please enter valid Start and End dates.");
    EXPECT_EQ(texts[1], "Please enter a valid Serial No (whole numbers only).");
    EXPECT_TRUE(texts[2].startsWith("The sales records could not be selected"))
        << texts[2].toStdString();
    // Never the old fallback over all dates.
    for (const QString& t : texts)
        EXPECT_NE(t, "Selection by all dates");

    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"1", "3"}));
    const auto& g = reports.SalesSelection().generated();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kindNumber, 1);
    EXPECT_EQ(g->filterValue, "ann");
    EXPECT_EQ(g->start, QDate(2024, 6, 1));
    EXPECT_EQ(busy, 0);
}

// The date range and the serial number are looked up through the fresh
// files' indexes, in both files.
TEST_F(ReportSelectionsTest, DateAndSerialFiltersUseTheIndexes) {
    const QLocale gb(QStringLiteral("en_GB"));
    for (Frame f : {Frame::SalesLines, Frame::Summaries}) {
        FrameState day(f);
        day.allItems = true;
        FrameState serial(f);
        pickKind(serial, "By Serial No");
        serial.typedValue = "1001";
        for (const auto& [state, dates] :
             {std::pair{day, ReportDates{false, "1/6/2024", "1/6/2024"}},
              std::pair{serial, ReportDates{true}}}) {
            const BuiltQuery q = buildQuery(state, dates, gb);
            ASSERT_TRUE(q.ok);
            auto db = platform::Database::openPrivate(frameFilePath(f, data::LocalPaths{}));
            QString plan;
            for (const auto& row : db->query("EXPLAIN QUERY PLAN " + q.sql(), q.params))
                plan += row.back().toString() + "; ";
            EXPECT_TRUE(plan.contains("USING INDEX"))
                << q.sql().toStdString() << ": " << plan.toStdString();
        }
    }
}

TEST_F(ReportSelectionsTest, TheUserListsAlwaysHoldTwentyRows) {
    platform::Database::openPrivate(folder.file("Constant.mdb"))
        ->exec("UPDATE Users SET Name1 = 'Ann', Name3 = 'Cy'");
    const QStringList users = userChoices();
    ASSERT_EQ(users.size(), 20);
    EXPECT_EQ(users[0], "Ann");
    EXPECT_EQ(users[1], "");
    EXPECT_EQ(users[2], "Cy");
    EXPECT_EQ(users[19], "");
    // A user store that cannot be read still gives twenty (empty) rows.
    platform::Database::closeAll();
    platform::Database::openPrivate(folder.file("Constant.mdb"))->exec("DROP TABLE Users");
    EXPECT_EQ(userChoices(), QStringList(20, QString()));
}

TEST_F(ReportSelectionsTest, BeforeAnyGenerateASelectionIsItsWholeTable) {
    test::addLine(folder, {.date = "2024-06-02", .ref = 9});
    test::addLine(folder, {.date = "2024-06-01", .ref = 8});
    SalesReports reports;
    EXPECT_TRUE(reports.loadProblems().isEmpty());
    EXPECT_FALSE(reports.SalesSelection().generated());
    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"9", "8"}));
    EXPECT_EQ(reports.SummarySelection().rows().recordCount(), 0);
}

TEST_F(ReportSelectionsTest, TheSalesFilesFollowTheSalesRecordsSwitch) {
    QTemporaryDir mnt;
    ASSERT_TRUE(mnt.isValid());
    const QString server = mnt.path() + "/SERVER/DATA/Brevant";
    ASSERT_TRUE(data::makeFreshFolder(server));
    data::setMountRoot(mnt.path());
    data::LocalPaths local;
    local.LocalNetwork = true;
    local.CompName = "SERVER";
    local.ShareName = "DATA";
    local.SalesRecordsLocation = "Brevant";

    test::addLine(folder, {.ref = 1});
    {
        // Without its own switch the sales files stay in the working folder.
        SalesReports here(local);
        EXPECT_EQ(here.SalesSelection().path(), folder.file("SalesTmp.mdb"));
        EXPECT_EQ(here.SalesSelection().rows().recordCount(), 1);
    }
    local.YN6 = true;
    SalesReports there(local);
    EXPECT_EQ(there.SalesSelection().path(), server + "/SalesTmp.mdb");
    EXPECT_EQ(there.SummarySelection().path(), server + "/Sales.mdb");
    EXPECT_EQ(there.SalesSelection().rows().recordCount(), 0);

    // A share that is not there: the window still opens, and says why.
    local.ShareName = "GONE";
    SalesReports away(local);
    EXPECT_EQ(away.loadProblems().size(), 2);
    dialogs.answer(MsgResult::Ok);
    FrameState s(Frame::Summaries);
    s.allItems = true;
    EXPECT_FALSE(away.Generate(s, {false, "1/1/2024", "1/1/2025"}));
    data::setMountRoot("/mnt");
}

} // namespace
