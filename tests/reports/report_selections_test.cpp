/*
 * Tests how SalesReports::Generate picks sales lines and summaries by typed patterns, users,
 * types, dates and serial numbers, and what it keeps or shows when the input or the files fail.
 * Each test fills a fresh till folder through the test helpers, builds a FrameState with pickKind,
 * the typed fields and applySortText, and passes it to Generate with ReportDates. The results are
 * read back from SalesSelection or SummarySelection. DialogScript answers the message boxes in the
 * order they are queued, so an answer must be queued before any Generate that shows a box. Several
 * tests also run buildQuery's SQL through EXPLAIN QUERY PLAN to see which index SQLite picks.
 */
#include "reports/report_selections.h"

#include "data/fresh_folder.h"
#include "platform/dialogs.h"
#include "platform/like.h"
#include "reports/sales_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::reports;
using bv::platform::DialogScript;
using bv::platform::MsgResult;
using namespace Qt::StringLiterals;

namespace {

class ReportSelectionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()) << folder.error().toStdString(); }
    // A box shown with no answer queued counts as unexpected, so every test must queue one answer
    // per box it causes.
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
    // The ref is pre-incremented, so the customers get serials 2001 to 2009, one sale each.
    int ref = 2000;
    for (const char* c :
         {"SMITH", "Smithers", "50%", "500", "A1", "AB", "O'Brien", "12\" pipe", "Émile"})
        test::addLine(folder, {.customer = QString::fromUtf8(c), .ref = ++ref});
    struct Case {
        const char* pattern;
        QStringList rows;
    };
    // In these patterns * matches any run, ? one character and # one digit, while % is literal, so
    // "50%" does not match "500". "[!A]*" takes every value that does not begin with A, and
    // letters beyond ASCII fold by case, as in "émile".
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
        // With all dates chosen, each Generate shows this box once, so one Ok is queued per case.
        dialogs.answer(MsgResult::Ok); // "Selection by all dates"
        ASSERT_TRUE(reports.Generate(byCustomer(QString::fromUtf8(c.pattern)), {true}))
            << c.pattern;
        // Comparing the whole column as a list checks the order of the rows as well as which rows
        // match.
        EXPECT_EQ(test::column(reports.SalesSelection().rows(), "Customer"), c.rows) << c.pattern;
    }
    EXPECT_EQ(dialogs.shown().back().msg.text, "Selection by all dates");
    EXPECT_EQ(dialogs.shown().back().msg.title, "All Dates");
}

// The filters go through the fields' NOCASE indexes, yet every pattern
// gives the rows the LIKE alone gives over the whole table, in its order:
// letters of either case, the letters beyond ASCII that fold into ASCII
// (the Kelvin sign, the long s) at any place of a value or a prefix, text
// beyond ASCII, wildcards, and the lines of one sale that tie in the sort.
TEST_F(ReportSelectionsTest, IndexedFiltersGiveTheRowsAndOrderOfTheLikeAlone) {
    const QStringList values = {
        u"C123"_s, u"c123"_s, u"C1234"_s, u"C12"_s, u"C2"_s, u"C1"_s, u"c1X"_s,
        u"\u212A1"_s, u"k1"_s, u"K1"_s, u"K10"_s, u"S\u017Fk"_s, u"ss\u212A"_s, u"SSK"_s,
        u"Émile"_s, u"émile"_s, u"Emile"_s, u"C1\u00E9"_s, u"[C]1"_s, u"C?1"_s, u"50%"_s,
        u"500"_s, u"a_b"_s, u"axb"_s, u""_s, u"C\u007F"_s, u"C\u0080"_s, u"Operator7"_s,
        u"Cash Sale"_s, u"cash \u017Fale"_s, u"Refund"_s, u"Z"_s, u"z1"_s, u"{"_s};
    int ref = 5000;
    int line = 0;
    for (const QString& v : values) {
        // Two lines of one sale, and a third sale on another day.
        for (int k = 0; k < 3; ++k) {
            const bool third = k == 2;
            const QString date = third ? u"2024-06-02"_s : u"2024-06-01"_s;
            // The first two lines share one serial, so they tie in every sort. The third is a
            // separate sale a day later.
            const qint64 serial = third ? ref + 1 : ref;
            const double total = (line++ % 4) * 1.5;
            test::addLine(folder, {.date = date, .user = v, .description = v, .stockNo = v,
                                   .customer = v, .ref = serial, .total = total});
            test::addSummary(folder, {.date = date, .user = v, .type = v, .customer = v,
                                      .ref = serial, .gross = total});
        }
        // Each value uses two serials, so the ref moves by two and no value's sales share a serial
        // with the next value's.
        ref += 2;
    }
    // NULLs match no pattern.
    test::insertSales(folder, "SalesTmp.mdb", {"SaleDate", "RefNumber"}, {u"2024-06-01"_s, 1});
    // These rows set only the date and serial 1, below the 5000 range, so every text field they
    // have is NULL.
    test::insertSales(folder, "Sales.mdb", {"SaleDate", "RefNumber"}, {u"2024-06-01"_s, 1});

    // The list includes an empty pattern, a lone *, and unclosed brackets ("C1[", "C1[*").
    // Whatever the LIKE alone gives for these, the reports must give the same.
    const char* patterns[] = {
        "C123", "c123", "C1*", "c1*", "C12*", "K1", "k1*", "K*", "SSK", "ssk", "S*",
        "sS?", "Cash Sale", "CASH*", "Émile", "émile*", "E*", "C1?", "C1#", "C[1]*", "[C]1",
        "C?1", "*1", "?1", "50%", "a_b", "", "*", "C\u007F", "C\u007F*", "Z*", "z", "{*",
        "Operator7", "OPERATOR*", "Refund", "[!C]*", "C1[2-3]*", "C1[", "C1[*"};

    const QLocale gb(QStringLiteral("en_GB"));
    SalesReports reports; // makes the Item Name and Type indexes
    // The old statement, the LIKE alone in the old order, on a copy of the
    // file with the indexes the file always had.
    QTemporaryDir old;
    // The files are copied after the reports have made their indexes. The copies then lose the
    // Description and Type indexes, so the reference query runs without them.
    for (const char* f : {"SalesTmp.mdb", "Sales.mdb"}) {
        ASSERT_TRUE(QFile::copy(folder.file(f), old.filePath(f)));
        platform::Database::openPrivate(old.filePath(f))
            ->execScript("DROP INDEX IF EXISTS Sales_Description; DROP INDEX IF EXISTS Sales_Type");
    }
    // Runs buildQuery's WHERE clause and parameters on the copy, with the trailing ", rowid" cut
    // from the ORDER BY. The result is the rowids of the matching rows in the order that statement
    // returns them.
    auto likeAlone = [&](const FrameState& state, const ReportDates& dates) {
        const BuiltQuery q = buildQuery(state, dates, gb);
        QString orderBy = q.orderBy;
        orderBy.truncate(orderBy.lastIndexOf(u", rowid"_s));
        std::vector<qint64> keys;
        for (const auto& r :
             platform::Database::openPrivate(
                 old.filePath(state.frame == Frame::SalesLines ? "SalesTmp.mdb" : "Sales.mdb"))
                 ->query("SELECT rowid FROM Sales WHERE " + q.where + " ORDER BY " + orderBy,
                         q.params))
            keys.push_back(r[0].toLongLong());
        return keys;
    };
    // Collects each row's key by walking the recordset from the first row until eof.
    auto keys = [](platform::Recordset& rows) {
        std::vector<qint64> out;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            out.push_back(rows.key());
        return out;
    };
    struct Kind {
        Frame frame;
        const char* caption;
        const char* sort;
        bool descending;
        bool allDates;
    };
    // The kinds mix both frames, every filter field, several sort fields, both directions, and
    // both all dates and one day.
    const Kind kinds[] = {
        {Frame::SalesLines, "By Customer No", "Sale Date", false, true},
        {Frame::SalesLines, "By Stock No", "Gross", true, true},
        {Frame::SalesLines, "By Item Name", "Item Name", false, false},
        {Frame::SalesLines, "By User", "Sale Date", true, false},
        {Frame::Summaries, "By Type", "Sale Date", false, true},
        {Frame::Summaries, "By Customer No", "Gross", false, false},
        {Frame::Summaries, "By User", "Cust No", true, true},
        {Frame::SalesLines, "By Customer No", "Item Name", true, true},
        {Frame::SalesLines, "By Item Name", "Sold by", true, false},
        {Frame::Summaries, "By Type", "Serial No", true, true},
    };
    int found = 0;
    for (const Kind& k : kinds) {
        for (const char* p : patterns) {
            const QString pattern = QString::fromUtf8(p);
            FrameState state(k.frame);
            pickKind(state, QString::fromLatin1(k.caption));
            // The pattern goes into all three fields, so whichever one the chosen kind reads holds
            // it.
            state.typedValue = state.userName = state.typeName = pattern;
            ASSERT_TRUE(applySortText(state, QString::fromLatin1(k.sort)));
            state.descending = k.descending;
            // When dates are chosen, the range is 1 June 2024 alone, which leaves out each value's
            // third line on 2 June.
            const ReportDates dates{k.allDates, "1/6/2024", "1/6/2024"};
            // All dates shows the "Selection by all dates" box, which needs its Ok.
            if (k.allDates) dialogs.answer(MsgResult::Ok);
            ASSERT_TRUE(reports.Generate(state, dates));
            const std::vector<qint64> want = likeAlone(state, dates);
            EXPECT_EQ(keys(reports.selection(k.frame).rows()), want)
                << k.caption << " " << p;
            found += static_cast<int>(want.size());
        }
    }
    // Without enough matching rows, equal empty lists would pass every comparison without testing
    // anything.
    EXPECT_GT(found, 1000);
}

// A value or a prefix is looked up through the field's index, where the
// LIKE alone reads every row; a pattern that begins with a wildcard still
// reads them all.
TEST_F(ReportSelectionsTest, AValueOrAPrefixIsFoundThroughTheFieldsIndex) {
    const QLocale gb(QStringLiteral("en_GB"));
    SalesReports reports; // makes the indexes the file lacks
    struct Case {
        Frame frame;
        const char* caption;
        const char* field;
        const char* pattern;
        bool indexed;
    };
    // Exact values and prefixes are expected to use the index, including "c#" (a literal c, then a
    // digit) and the long s, which folds into ASCII. A leading wildcard or a first letter beyond
    // ASCII is expected to fall back to reading every row.
    const Case cases[] = {
        {Frame::SalesLines, "By Customer No", "Customer", "C123", true},
        {Frame::SalesLines, "By Customer No", "Customer", "C1*", true},
        {Frame::SalesLines, "By Stock No", "StockNo", "S\u017F1", true},
        {Frame::SalesLines, "By Item Name", "Description", "Nails", true},
        {Frame::SalesLines, "By User", "UserName", "Ann", true},
        {Frame::Summaries, "By Type", "Type", "Refund", true},
        {Frame::Summaries, "By Customer No", "Customer", "c#", true},
        {Frame::SalesLines, "By Customer No", "Customer", "*123", false},
        {Frame::SalesLines, "By Customer No", "Customer", "Émile", false},
    };
    for (const Case& c : cases) {
        FrameState state(c.frame);
        pickKind(state, QString::fromLatin1(c.caption));
        state.typedValue = state.userName = state.typeName = QString::fromUtf8(c.pattern);
        // frameFilePath with default paths names the folder's own file, the one the reports just
        // gave its indexes.
        auto db = platform::Database::openPrivate(frameFilePath(c.frame, {}));
        ASSERT_TRUE(platform::hasNoCaseIndex(*db, "Sales", c.field)) << c.field;
        const BuiltQuery q = buildQuery(state, {true}, gb, {QString::fromLatin1(c.field)});
        QString plan;
        // The last column of each plan row is its detail text. The rows are joined with "; " so
        // one contains check covers the whole plan.
        for (const auto& row : db->query("EXPLAIN QUERY PLAN " + q.sql(), q.params))
            plan += row.back().toString() + "; ";
        // The plan must name the field's own index exactly when the case expects it, and must not
        // name it otherwise.
        EXPECT_EQ(plan.contains(u"INDEX Sales_"_s + QLatin1String(c.field)), c.indexed)
            << c.pattern << ": " << plan.toStdString();
    }
}

// The report indexes a file lacks are made when the reports open it; a file
// another till is writing to is left as it is, and read as before.
TEST_F(ReportSelectionsTest, TheReportsMakeTheIndexesAFileLacks) {
    // Lists the names of the indexes on the Sales table, sorted, so they compare to the lists
    // below in order.
    auto indexes = [&](const char* file) {
        QStringList names;
        for (const auto& r : platform::Database::openPrivate(folder.file(file))
                                 ->query("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND tbl_name = 'Sales' ORDER BY name"))
            names << r[0].toString();
        return names;
    };
    const QStringList lines = {"Sales_Customer", "Sales_Description", "Sales_RefNumber",
                               "Sales_SaleDate", "Sales_StockNo",     "Sales_UserName"};
    const QStringList summaries = {"Sales_Customer", "Sales_RefNumber", "Sales_SaleDate",
                                   "Sales_Type", "Sales_UserName"};
    // The Customer index is dropped from the lines' file, so the reports find it missing and must
    // make it.
    platform::Database::openPrivate(folder.file("SalesTmp.mdb"))
        ->exec("DROP INDEX Sales_Customer");
    test::addLine(folder, {.customer = "C1"});
    {
        // Another till in the middle of a write to the lines' file.
        auto other = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
        platform::Transaction held(*other);
        other->exec("UPDATE Sales SET Total = 2");
        // These reports open while the other connection holds its write. The summaries' file still
        // gets its indexes, but the lines' file gets no Sales_Customer.
        SalesReports reports;
        EXPECT_EQ(indexes("Sales.mdb"), summaries);
        EXPECT_FALSE(indexes("SalesTmp.mdb").contains("Sales_Customer"));
        held.rollback();
        // Read without the index, as before.
        dialogs.answer(MsgResult::Ok);
        FrameState state(Frame::SalesLines);
        pickKind(state, "By Customer No");
        // The lowercase "c1" finds "C1" by case folding, even without the index.
        state.typedValue = "c1";
        ASSERT_TRUE(reports.Generate(state, {true}));
        EXPECT_EQ(test::column(reports.SalesSelection().rows(), "Customer"), QStringList{"C1"});
    }
    // Closing every connection makes the next SalesReports open the files again, once the write is
    // over, and make the missing index.
    platform::Database::closeAll();
    SalesReports reports;
    EXPECT_EQ(indexes("SalesTmp.mdb"), lines);
    EXPECT_EQ(indexes("Sales.mdb"), summaries);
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
    // en_GB reads day/month and en_US reads month/day. A one-day range includes that day's row.
    // The fourth case shows a two-digit year and a dotted date are accepted, giving refs 1 to 3
    // but not 2025-01-01. 31/12 is refused in en_US because 31 is read as the month, and 29/2/2023
    // is refused because 2023 has no 29 February.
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
        // A refused case shows the error box, so its Ok is queued first.
        const bool refused = c.refs.isEmpty();
        if (refused) dialogs.answer(MsgResult::Ok);
        // Generate returns false exactly in the refused cases.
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
    // As text the totals would sort 10, 10, 100, 9; as numbers they sort 9, 10, 10, 100. The tie
    // at 10 is broken by serial, giving 1002 before 1003.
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
    // Descending also reverses the tie, so 1003 now comes before 1002.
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
    // Each on adds one and each off takes one away, so a count of zero means every busy pointer
    // shown was cleared.
    reports.setBusyPointer([&busy](bool on) { busy += on ? 1 : -1; });
    FrameState s(Frame::SalesLines);
    // The lowercase "ann" matches both of Ann's lines, serials 1 and 3.
    s.userName = "ann";
    const ReportDates dates{false, "1/6/2024", "30/6/2024"};
    ASSERT_TRUE(reports.Generate(s, dates));
    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"1", "3"}));

    // No date, no whole number, a file another till holds: each is refused
    // and the selection, its state and its dates stay.
    FrameState serial = s;
    pickKind(serial, "By Serial No");
    serial.typedValue = "12abc";
    // One Ok is queued for each of the three refusals that follow.
    dialogs.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    // In en_GB, "1/13/2024" names month 13, so the date is refused.
    EXPECT_FALSE(reports.Generate(s, {false, "1/13/2024", "30/6/2024"}));
    EXPECT_FALSE(reports.Generate(serial, dates));
    {
        // With no busy timeout, the reports' connection fails at once on the locked file instead
        // of waiting.
        platform::Database::open(folder.file("SalesTmp.mdb"))->setBusyTimeout(0);
        auto other = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
        // The exclusive transaction keeps the reports from reading the lines' file until the
        // rollback.
        other->exec("BEGIN EXCLUSIVE");
        EXPECT_FALSE(reports.Generate(s, dates));
        other->exec("ROLLBACK");
    }
    auto texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Please enter valid Start and End dates.");
    EXPECT_EQ(texts[1], "Please enter a valid Serial No (whole numbers only).");
    EXPECT_TRUE(texts[2].startsWith("The sales records could not be selected"))
        << texts[2].toStdString();
    // Never the old fallback over all dates.
    for (const QString& t : texts)
        EXPECT_NE(t, "Selection by all dates");

    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"1", "3"}));
    // The generated state is still the one from the first, successful Generate.
    const auto& g = reports.SalesSelection().generated();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->kindNumber, 1);
    EXPECT_EQ(g->filterValue, "ann");
    EXPECT_EQ(g->start, QDate(2024, 6, 1));
    EXPECT_EQ(busy, 0);

    // A table the file no longer has: refused too, the selection's rows and
    // state kept (its rows, read from the file, are gone with the table).
    dialogs.answer(MsgResult::Ok);
    // The table is dropped in the file itself, so the next Generate fails on the query.
    platform::Database::openPrivate(folder.file("SalesTmp.mdb"))->exec("DROP TABLE Sales");
    EXPECT_FALSE(reports.Generate(s, dates));
    texts = dialogs.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_TRUE(texts[3].startsWith("The sales records could not be selected"))
        << texts[3].toStdString();
    EXPECT_EQ(reports.SalesSelection().rows().recordCount(), 2);
    EXPECT_EQ(reports.SalesSelection().generated()->filterValue, "ann");
    EXPECT_EQ(busy, 0);
}

// The date range and the serial number are looked up through the fresh
// files' indexes, in both files.
TEST_F(ReportSelectionsTest, DateAndSerialFiltersUseTheIndexes) {
    const QLocale gb(QStringLiteral("en_GB"));
    // Both files are checked, each with a one-day range and with a lookup by serial 1001.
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
            // No SalesReports is made here, so the plan uses only the indexes the fresh file was
            // made with.
            auto db = platform::Database::openPrivate(frameFilePath(f, data::LocalPaths{}));
            QString plan;
            for (const auto& row : db->query("EXPLAIN QUERY PLAN " + q.sql(), q.params))
                plan += row.back().toString() + "; ";
            // Any index in the plan passes; the check does not say which one.
            EXPECT_TRUE(plan.contains("USING INDEX"))
                << q.sql().toStdString() << ": " << plan.toStdString();
        }
    }
}

TEST_F(ReportSelectionsTest, TheUserListsAlwaysHoldTwentyRows) {
    // Only the first and third names are set. The lists keep each user's place, so the second row
    // stays empty.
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
    // The connections are closed first, and the table is dropped through a fresh connection.
    platform::Database::openPrivate(folder.file("Constant.mdb"))->exec("DROP TABLE Users");
    EXPECT_EQ(userChoices(), QStringList(20, QString()));
}

TEST_F(ReportSelectionsTest, BeforeAnyGenerateASelectionIsItsWholeTable) {
    test::addLine(folder, {.date = "2024-06-02", .ref = 9});
    test::addLine(folder, {.date = "2024-06-01", .ref = 8});
    SalesReports reports;
    EXPECT_TRUE(reports.loadProblems().isEmpty());
    EXPECT_FALSE(reports.SalesSelection().generated());
    // The order is 9 then 8, the order the rows were added, even though 8 has the earlier date.
    EXPECT_EQ(test::column(reports.SalesSelection().rows(), "RefNumber"), QStringList({"9", "8"}));
    EXPECT_EQ(reports.SummarySelection().rows().recordCount(), 0);
}

TEST_F(ReportSelectionsTest, TheSalesFilesFollowTheSalesRecordsSwitch) {
    QTemporaryDir mnt;
    ASSERT_TRUE(mnt.isValid());
    const QString server = mnt.path() + "/SERVER/DATA/Brevant";
    ASSERT_TRUE(data::makeFreshFolder(server));
    // The mount root points at the temporary folder so the server's share can be found there. The
    // test restores "/mnt" at its end.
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
    // YN6 moves the sales files to the server's folder, whose fresh files hold no lines.
    local.YN6 = true;
    SalesReports there(local);
    EXPECT_EQ(there.SalesSelection().path(), server + "/SalesTmp.mdb");
    EXPECT_EQ(there.SummarySelection().path(), server + "/Sales.mdb");
    EXPECT_EQ(there.SalesSelection().rows().recordCount(), 0);

    // A share that is not there: the window still opens, and says why.
    local.ShareName = "GONE";
    SalesReports away(local);
    // There is one load problem for each of the two sales files the missing share holds.
    EXPECT_EQ(away.loadProblems().size(), 2);
    // The failed Generate shows a box, which takes this Ok.
    dialogs.answer(MsgResult::Ok);
    FrameState s(Frame::Summaries);
    s.allItems = true;
    EXPECT_FALSE(away.Generate(s, {false, "1/1/2024", "1/1/2025"}));
    data::setMountRoot("/mnt");
}

} // namespace
