/*
 * Tests the sales report query builder without any window. Each case sets up a FrameState and a
 * ReportDates, calls buildQuery with a British locale, and compares the SQL text and its bound
 * parameters, which are joined into one string. Further tests check that unreadable dates and
 * serial numbers are refused with a warning, which kind and sort picks each frame offers and what
 * they start at, and what a Generate keeps for the report titles.
 */
#include "reports/sales_query.h"

#include "checkout/qstring_print.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bv::reports;

namespace {

// Dates are read day first, so "31/12/2024" is 31 December and "31/2/2024" is no date at all.
const QLocale kGB(QStringLiteral("en_GB"));

// Strings are quoted and other values are not, so a serial bound as the integer 1001 prints as
// 1001 while the text "1001" would print as "1001".
QString paramsText(const bv::platform::Params& params) {
    QStringList out;
    for (const QVariant& v : params)
        out << (v.typeId() == QMetaType::QString
                    ? QLatin1Char('"') + v.toString() + QLatin1Char('"')
                    : v.toString());
    return out.join(QStringLiteral(", "));
}

TEST(SalesQuery, TheShapesOfTheQuery) {
    // sql and params are the exact expected texts, and an empty params means nothing is bound.
    struct Case {
        const char* name;
        Frame frame;
        // Runs on a fresh state and default dates before the query is built, so each case only
        // states what differs from the start values.
        std::function<void(FrameState&, ReportDates&)> set;
        const char* sql;
        const char* params;
    };
    // Every expected ORDER BY ends with RefNumber and then rowid. RefNumber follows the chosen
    // direction and rowid stays ASC, as the Gross descending case shows.
    const Case cases[] = {
        {"all dates and all items, the defaults", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             s.allItems = true;
         },
         "SELECT * FROM Sales ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC", ""},
        {"dates only, by Gross descending", Frame::SalesLines,
         [](FrameState& s, ReportDates&) {
             s.allItems = true;
             // On the sales lines, the caption "Gross" sorts by the Total column.
             applySortText(s, "Gross");
             // Leaving allDates false binds the default dates, which come out as "1990-01-01" and
             // "2020-01-01" in ISO form.
             s.descending = true;
         },
         "SELECT * FROM Sales WHERE SaleDate BETWEEN ? AND ? ORDER BY Total DESC, RefNumber DESC, rowid ASC",
         R"("1990-01-01", "2020-01-01")"},
        {"by user over all dates, sorted by Sold by", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             s.userName = "Ann";
             applySortText(s, "Sold by");
         },
         "SELECT * FROM Sales WHERE UserName LIKE ? ORDER BY UserName ASC, RefNumber ASC, rowid ASC",
         R"("Ann")"},
        {"by serial number with the dates", Frame::SalesLines,
         [](FrameState& s, ReportDates&) {
             // After this pick the value comes from the typed box.
             pickKind(s, "By Serial No");
             // The spaces are trimmed and the serial is bound as an integer, not as text.
             s.typedValue = " 1001 ";
         },
         "SELECT * FROM Sales WHERE SaleDate BETWEEN ? AND ? AND RefNumber = ? ORDER BY SaleDate "
         "ASC, RefNumber ASC, rowid ASC",
         R"("1990-01-01", "2020-01-01", 1001)"},
        {"summaries by type, sorted by Total", Frame::Summaries,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             pickKind(s, "By Type");
             s.typeName = "Refund";
             // On the summaries, the caption "Total" sorts by the Charge column.
             applySortText(s, "Total");
         },
         "SELECT * FROM Sales WHERE Type LIKE ? ORDER BY Charge ASC, RefNumber ASC, rowid ASC", R"("Refund")"},
        {"summaries by user, an empty user row", Frame::Summaries,
         [](FrameState&, ReportDates& d) { d.allDates = true; },
         "SELECT * FROM Sales WHERE UserName LIKE ? ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC", R"("")"},
        {"typed Unit sorts the lines by Unit", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             // With both ticks set there is no WHERE clause and nothing is bound.
             d.allDates = s.allItems = true;
             applySortText(s, "Unit");
         },
         "SELECT * FROM Sales ORDER BY Unit ASC, RefNumber ASC, rowid ASC", ""},
        {"typed Details sorts the summaries by Payments", Frame::Summaries,
         [](FrameState& s, ReportDates& d) {
             d.allDates = s.allItems = true;
             // "Details" is accepted here and sorts by Payments, even though sortCaptions leaves
             // it out of the list.
             applySortText(s, "Details");
         },
         "SELECT * FROM Sales ORDER BY Payments ASC, RefNumber ASC, rowid ASC", ""},
        {"a typed text outside the table keeps the field in force", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = s.allItems = true;
             applySortText(s, "Price");
             // A refused text returns false and leaves Price in force. The match is exact, so
             // "unit" in lower case is refused as well.
             EXPECT_FALSE(applySortText(s, "Price; DROP TABLE Sales"));
             EXPECT_FALSE(applySortText(s, "Details")); // the summaries' own
             EXPECT_FALSE(applySortText(s, "unit"));
         },
         "SELECT * FROM Sales ORDER BY Price ASC, RefNumber ASC, rowid ASC", ""},
        {"Unit is no summary field", Frame::Summaries,
         [](FrameState& s, ReportDates& d) {
             d.allDates = s.allItems = true;
             // Refused, so the sort stays at its start value, SaleDate.
             EXPECT_FALSE(applySortText(s, "Unit"));
         },
         "SELECT * FROM Sales ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC", ""},
        {"a kind typed over a pick: the picked field, the typed box's value", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             pickKind(s, "By Stock No");
             // A kindText typed over a pick changes nothing: the picked StockNo field stays, and
             // the value still comes from the typed box, not from userName.
             s.kindText = "By Anything";
             s.typedValue = "A*";
             s.userName = "Ann";
         },
         "SELECT * FROM Sales WHERE StockNo LIKE ? ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC",
         R"("A*")"},
        {"typed By User over a pick of item name takes the user list", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             pickKind(s, "By Item Name");
             // Here the typed "By User" switches the value to userName, yet the WHERE field stays
             // the picked Description.
             s.kindText = "By User";
             s.typedValue = "Nails";
             s.userName = "Ann";
         },
         "SELECT * FROM Sales WHERE Description LIKE ? ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC",
         R"("Ann")"},
        {"quotes and percent signs are values, never SQL", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = true;
             pickKind(s, "By Item Name");
             // Quotes and the percent sign reach the parameter untouched and never enter the SQL
             // text.
             s.typedValue = R"(O'Brien's 12" 50%)";
         },
         "SELECT * FROM Sales WHERE Description LIKE ? ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC",
         R"("O'Brien's 12" 50%")"},
        {"an all-dates Generate reads no date", Frame::SalesLines,
         [](FrameState& s, ReportDates& d) {
             d.allDates = s.allItems = true;
             // With allDates set, start is never parsed, so even a text that is no date does not
             // cause a refusal.
             d.start = "no date";
         },
         "SELECT * FROM Sales ORDER BY SaleDate ASC, RefNumber ASC, rowid ASC", ""},
    };
    for (const Case& c : cases) {
        FrameState s(c.frame);
        ReportDates d;
        c.set(s, d);
        const BuiltQuery q = buildQuery(s, d, kGB);
        // ASSERT stops the whole test at the first case that is refused, and the case name reports
        // which one.
        ASSERT_TRUE(q.ok) << c.name;
        EXPECT_EQ(q.sql(), QLatin1String(c.sql)) << c.name;
        EXPECT_EQ(paramsText(q.params), QString::fromUtf8(c.params)) << c.name;
    }
}

TEST(SalesQuery, RefusesWhatCannotBeRead) {
    struct Case {
        const char* start;
        const char* end;
        bool allDates;
        const char* serial; // nullptr: not by serial number
        const char* message;
    };
    const Case cases[] = {
        {"31/2/2024", "1/1/2025", false, nullptr, "Please enter valid Start and End dates."},
        {"1/1/2024", "soon", false, nullptr, "Please enter valid Start and End dates."},
        {"1/1/2024", "1/1/2025", false, "10a",
         "Please enter a valid Serial No (whole numbers only)."},
        {"1/1/2024", "1/1/2025", true, "1.5",
         "Please enter a valid Serial No (whole numbers only)."},
        {"1/1/2024", "1/1/2025", true, "", "Please enter a valid Serial No (whole numbers only)."},
    };
    for (const Case& c : cases) {
        // The summaries frame is used so that "By Serial No" is a valid pick here.
        FrameState s(Frame::Summaries);
        if (c.serial) {
            pickKind(s, "By Serial No");
            s.typedValue = c.serial;
        }
        // The fields are aggregate-initialised in order: allDates, then start, then end.
        ReportDates d{c.allDates, c.start, c.end};
        const BuiltQuery q = buildQuery(s, d, kGB);
        // The serial is checked even with allDates set and even when it is empty, so "1.5" and ""
        // are both refused.
        EXPECT_FALSE(q.ok) << c.start << " " << (c.serial ? c.serial : "");
        EXPECT_EQ(q.refusal.text, QLatin1String(c.message));
        EXPECT_EQ(q.refusal.icon, bv::platform::MsgIcon::Warning);
    }
}

TEST(SalesQuery, KindPicksAndTheirStartValues) {
    FrameState lines(Frame::SalesLines);
    // Both frames start on By User and sort by SaleDate, but their kind numbers differ: 1 for the
    // lines and 2 for the summaries.
    EXPECT_EQ(lines.kind().caption, "By User");
    EXPECT_EQ(lines.kind().number, 1);
    EXPECT_EQ(lines.sort().field, "SaleDate");
    FrameState summaries(Frame::Summaries);
    EXPECT_EQ(summaries.kind().number, 2);
    EXPECT_EQ(summaries.sort().field, "SaleDate");

    lines.typedValue = "kept";
    // pickKind returns which input shows the value. Most picks keep the typed text as it was.
    EXPECT_EQ(pickKind(lines, "By Customer No"), ValueInput::TypedBox);
    EXPECT_EQ(lines.typedValue, "kept");
    EXPECT_EQ(lines.kind().field, "Customer");
    EXPECT_EQ(lines.kind().number, 2);
    // Picking the serial number puts "0" back each time.
    EXPECT_EQ(pickKind(lines, "By Serial No"), ValueInput::TypedBox);
    // The serial pick always resets the typed box to "0", even when the value was already typed.
    EXPECT_EQ(lines.typedValue, "0");
    lines.typedValue = "1001";
    pickKind(lines, "By Serial No");
    EXPECT_EQ(lines.typedValue, "0");
    EXPECT_EQ(lines.kind().number, 3);
    // A text not in the list is no pick.
    EXPECT_FALSE(pickKind(lines, "By Type"));
    EXPECT_EQ(lines.kind().number, 3);

    EXPECT_EQ(pickKind(summaries, "By Type"), ValueInput::TypeList);
    EXPECT_EQ(summaries.kind().number, 3);
    EXPECT_EQ(pickKind(summaries, "By Serial No"), ValueInput::TypedBox);
    // The same captions carry other numbers on the summaries: Serial No is 7 and Customer No is 6.
    EXPECT_EQ(summaries.kind().number, 7);
    EXPECT_EQ(pickKind(summaries, "By Customer No"), ValueInput::TypedBox);
    EXPECT_EQ(summaries.kind().number, 6);
    EXPECT_EQ(pickKind(summaries, "By User"), ValueInput::UserList);

    // Both caption lists come out in alphabetical order.
    EXPECT_EQ(
        kindCaptions(Frame::SalesLines),
        QStringList({"By Customer No", "By Item Name", "By Serial No", "By Stock No", "By User"}));
    EXPECT_EQ(kindCaptions(Frame::Summaries),
              QStringList({"By Customer No", "By Serial No", "By Type", "By User"}));
    // The offered lists leave out "Unit" and "Details", which applySortText still accepts for
    // their own frames.
    EXPECT_EQ(sortCaptions(Frame::SalesLines).size(), 11);
    EXPECT_FALSE(sortCaptions(Frame::SalesLines).contains("Unit"));
    EXPECT_EQ(sortCaptions(Frame::Summaries).size(), 14);
    EXPECT_FALSE(sortCaptions(Frame::Summaries).contains("Details"));
}

TEST(SalesQuery, GenerateCapturesWhatTheTitlesSay) {
    FrameState s(Frame::SalesLines);
    pickKind(s, "By Customer No");
    s.typedValue = "C42";
    // The end date uses a two-digit year, which is read as 2025 below.
    ReportDates d{false, "31/12/2024", "1/1/25"};
    const BuiltQuery q = buildQuery(s, d, kGB);
    ASSERT_TRUE(q.ok);
    const GeneratedQuery& g = q.generated;
    EXPECT_FALSE(g.allDates);
    EXPECT_FALSE(g.allItems);
    EXPECT_EQ(g.kindNumber, 2);
    EXPECT_EQ(g.filterValue, "C42");
    // The typed texts are kept as entered, while start and end hold the dates parsed from them.
    EXPECT_EQ(g.startText, "31/12/2024");
    EXPECT_EQ(g.endText, "1/1/25");
    EXPECT_EQ(g.start, QDate(2024, 12, 31));
    EXPECT_EQ(g.end, QDate(2025, 1, 1));
}

} // namespace
