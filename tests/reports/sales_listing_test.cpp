// The sales reports as drawn: read back from the recording surface (a view)
// and the recording printer (a print), on real sales files of a till folder
// and the column layouts of its settings.
#include "reports/sales_listing.h"

#include "platform/listing_pager.h"
#include "platform/recording_printer.h"
#include "platform/recording_surface.h"
#include "reports/sales_rows.h"
#include "settings/settings_store.h"

#include "checkout/qstring_print.h"

#include <cmath>
#include <gtest/gtest.h>

#include <optional>

using namespace bv;
using namespace bv::reports;
using platform::DialogScript;
using platform::DrawnText;
using platform::MsgResult;

namespace {

constexpr ReportTarget kScreen = ReportTarget::Screen;
constexpr ReportTarget kPaper = ReportTarget::Paper;

// Each test gets a fresh till folder and a scripted dialog set. Settings are reset both before and
// after, so a flag such as CoyCheck set by one test cannot reach the next.
class SalesListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is checked before settings are touched, so a folder that failed to open stops
        // the test before any insert.
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        settings::resetSettings();
    }
    void TearDown() override {
        // unexpected() counts dialogs shown with no scripted answer, and pending() counts answers
        // queued but never used. Both must be zero, so every dialogs.answer a test queues must be
        // taken by exactly the dialog that follows it.
        EXPECT_EQ(dialogs.unexpected(), 0);
        EXPECT_EQ(dialogs.pending(), 0u);
        settings::resetSettings();
    }

    // The values follow the order of test::lineFields(). Only total, profit, tax, reference and
    // price vary, so every line has date 2024-03-05, user Ann and customer C7. Price is a QVariant
    // so a caller can pass something other than a number.
    void line(double total, double profit, double tax, qint64 ref, const QVariant& price = 2.5) {
        test::insertSales(folder, "SalesTmp.mdb", test::lineFields(),
                          {"2024-03-05", "A100", "Widget", 2, price, "each", total, "Ann",
                           "C7", ref, profit, tax});
    }
    // Gross, Discount, Purchase, Cash, Other, Charge, Profit, Tax.
    void summary(const std::array<double, 8>& v, const char* type, qint64 ref) {
        // The eight figures are spread into the order of test::summaryFields(). v[5] is written
        // twice, in its own slot and again after the reference, and the payment text is fixed
        // whatever the figures are.
        test::insertSales(folder, "Sales.mdb", test::summaryFields(),
                          {"2024-03-05", v[0], v[1], v[2], v[3], v[4], v[5], "", "Ann", "", ref,
                           v[5], 0, type, "Cash: $ 90.00", v[6], v[7]});
    }
    std::unique_ptr<platform::Recordset> rows(Frame frame) {
        // A new recordset is built for each draw, on the Sales table of the file that matches the
        // frame: SalesTmp.mdb for lines, Sales.mdb for anything else.
        return std::make_unique<platform::Recordset>(
            platform::Database::open(
                folder.file(frame == Frame::SalesLines ? "SalesTmp.mdb" : "Sales.mdb")),
            "Sales", QString(), platform::Params{}, "RefNumber");
    }
    static GeneratedQuery described(Frame frame, bool allDates = true, bool allItems = true) {
        // Both ticks default to on. kindNumber 1 for lines and 2 for summaries both map to "Sold
        // by User" in the caption cases below, so with allItems off the filter line reads "Sold by
        // User: Ann". The expected titles show "01 Jan 24", not startText's "1/1/24", so the dates
        // are shown in a format of their own.
        GeneratedQuery g;
        g.frame = frame;
        g.allDates = allDates;
        g.allItems = allItems;
        g.kindNumber = frame == Frame::SalesLines ? 1 : 2;
        g.filterValue = "Ann";
        g.startText = "1/1/24";
        g.endText = "31/3/24";
        g.start = QDate(2024, 1, 1);
        g.end = QDate(2024, 3, 31);
        return g;
    }
    static ListingRequest request(Frame frame, ReportTarget target, bool full,
                                  const GeneratedQuery& g) {
        // The column positions, font size and company flag come from listingSettings for this
        // frame and target. Any settings change must come before this call, as it does in the
        // company-line test. The fixed timestamp makes the paper's "Printed at" line predictable.
        ListingRequest r;
        r.frame = frame;
        r.full = full;
        r.described = g;
        r.settings = listingSettings(frame, target);
        r.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        r.timestamp = "10:30, 06 May 24";
        return r;
    }

    // What a report drew: on a recording surface for the screen (its pager
    // answering `yes`, counting the questions), on the recording printer for
    // paper.
    struct Drawn {
        // Texts are kept in the order they were drawn.
        std::vector<DrawnText> texts;
        ListingResult result;
        // The number of times the pager asked whether to go on; always zero on paper, where no
        // pager is used.
        int asked = 0;
        const DrawnText* find(const QString& text) const {
            // Tests treat a null result as not drawn. The pointer points into texts, so it lives
            // only as long as this Drawn.
            return platform::findDrawn(texts, text);
        }
        // The lines top to bottom, texts on one y joined by a space, and an
        // empty text for each empty line printed between two lines (the gap
        // counted in the upper line's height).
        QStringList lines() const {
            // Example: a text at y 100, then one at y 130 in a font 15 high. The gap is lround(30
            // / 15) = 2, so one empty string goes between them. A text at the same y is appended
            // with a space. A drop in y, as at a new printed page, adds the text with no blanks.
            QStringList out;
            double lastY = 0;
            // Used only once out holds a line, so its default value never divides a gap.
            platform::SurfaceFont lastFont;
            for (const DrawnText& t : texts) {
                if (!out.isEmpty() && t.y == lastY) {
                    out.last() += QLatin1Char(' ') + t.text;
                    continue;
                }
                if (!out.isEmpty() && t.y > lastY) {
                    // Dividing by the upper line's own height makes a large line, such as the
                    // company name, count as one line and not several.
                    const long gap = std::lround((t.y - lastY) / platform::fixedTextHeight(lastFont));
                    for (long i = 1; i < gap; ++i)
                        out << QString();
                }
                out << t.text;
                lastY = t.y;
                lastFont = t.font;
            }
            return out;
        }
    };
    Drawn draw(Frame frame, ReportTarget target, const ListingRequest& r, int pageHeight = 720,
               bool yes = true) {
        // Screen output goes to a recording surface, with a pager whose callback counts each
        // question and gives the chosen answer. Paper output goes to the recording printer with no
        // pager, and its pages are flattened into one list, so y starts again on each page.
        // pageHeight matters only for the screen.
        Drawn d;
        auto sel = rows(frame);
        if (target == kScreen) {
            platform::RecordingSurface page;
            platform::ListingPager pager(page, pageHeight, [&] {
                ++d.asked;
                return yes;
            });
            // The pager is started before drawListing is handed it.
            pager.begin();
            d.result = drawListing(page, *sel, r, target, &pager);
            d.texts = page.texts;
        } else {
            platform::RecordingPrinter printer;
            d.result = drawListing(printer, *sel, r, target, nullptr);
            // The document is ended before reading last(), so all its pages are present.
            EXPECT_TRUE(printer.EndDoc());
            for (const auto& p : printer.last().pages)
                d.texts.insert(d.texts.end(), p.begin(), p.end());
        }
        return d;
    }
    // The drawn text of the totals line's label, and the y of that line.
    static const DrawnText* totals(const Drawn& d) { return d.find("TOTAL $"); }

    test::TillFolder folder;
    DialogScript dialogs;
};

TEST_F(SalesListingTest, SalesLinesTotalsStandOnTheirColumnsOnScreenAndPaper) {
    // Gross 10.00 + 5.50 − 3.25 = 12.25, profit 4 + 2 − 1 = 5.00, tax 0.91 + 0.50 − 0.30 = 1.11.
    line(10.00, 4.00, 0.91, 1001);
    line(5.50, 2.00, 0.50, 1002);
    line(-3.25, -1.00, -0.30, 1003);
    for (ReportTarget target : {kScreen, kPaper}) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (target == kScreen ? "view" : "print")
                                              << (full ? " full" : " short"));
            const ListingRequest r =
                request(Frame::SalesLines, target, full, described(Frame::SalesLines));
            const Drawn d = draw(Frame::SalesLines, target, r);
            EXPECT_EQ(d.result.end, ListingEnd::Complete);
            EXPECT_EQ(d.result.rows, 3);
            const DrawnText* label = totals(d);
            ASSERT_TRUE(label);
            EXPECT_TRUE(label->font.bold);
            // The label starts at column 7 on screen but at column 1 on paper.
            EXPECT_EQ(label->x, r.settings.x(target == kScreen ? 7 : 1));
            const DrawnText* gross = d.find("12.25");
            ASSERT_TRUE(gross);
            EXPECT_EQ(gross->y, label->y);
            // Each sum's right edge sits on the next column's x: gross ends at x(8), profit at
            // x(9), tax at x(10).
            EXPECT_DOUBLE_EQ(rightEdge(*gross), r.settings.x(8));
            // A negative line keeps its sign, right-aligned like the rest.
            const DrawnText* refund = d.find("-3.25");
            ASSERT_TRUE(refund);
            EXPECT_DOUBLE_EQ(rightEdge(*refund), r.settings.x(8));
            const DrawnText* profit = d.find("5.00");
            const DrawnText* tax = d.find("1.11");
            // Only the full layout has the profit and tax columns and the serial and customer
            // cells.
            if (full) {
                ASSERT_TRUE(profit && tax);
                EXPECT_EQ(profit->y, label->y);
                EXPECT_DOUBLE_EQ(rightEdge(*profit), r.settings.x(9));
                EXPECT_DOUBLE_EQ(rightEdge(*tax), r.settings.x(10));
                EXPECT_TRUE(d.find("1003") && d.find("C7")); // Serial No, Cust No
            } else {
                // The short layout draws neither those sums, nor their heading, nor the serial
                // numbers.
                EXPECT_FALSE(profit || tax);
                EXPECT_FALSE(d.find("Gross Tax"));
                EXPECT_FALSE(d.find("1003"));
            }
            // The stored date 2024-03-05 is shown as 05/03/2024 on both targets; only paper
            // carries the printed-at line.
            EXPECT_EQ(d.find("05/03/2024") != nullptr, true);
            EXPECT_EQ(d.find("Printed at 10:30, 06 May 24") != nullptr, target == kPaper);
        }
    }
}

TEST_F(SalesListingTest, SummaryTotalsSumASaleAndARefund) {
    // Summed: gross 100 − 20 = 80.00, discount −10.00, purchase 90 − 20 = 70.00, cash and other
    // 0.00, charge 70.00, profit 30 − 6 = 24.00. Tax 8.18 − 1.82 = 6.36 appears only in the full
    // layout.
    summary({100.00, -10.00, 90.00, 0, 0, 90.00, 30.00, 8.18}, "Cash Sale", 1001);
    summary({-20.00, 0, -20.00, 0, 0, -20.00, -6.00, -1.82}, "Refund", 1002);
    const QStringList sums = {"80.00", "-10.00", "70.00", "0.00", "0.00", "70.00", "24.00"};
    for (ReportTarget target : {kScreen, kPaper}) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (target == kScreen ? "view" : "print")
                                              << (full ? " full" : " short"));
            const ListingRequest r =
                request(Frame::Summaries, target, full, described(Frame::Summaries));
            const Drawn d = draw(Frame::Summaries, target, r);
            const DrawnText* label = totals(d);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->x, r.settings.x(1));
            QStringList onTotals;
            std::vector<double> edges;
            // Texts on the totals line, other than the label, are gathered in drawing order, so
            // the i-th sum must end at column i + 2.
            for (const DrawnText& t : d.texts)
                if (t.y == label->y && &t != label) {
                    onTotals << t.text;
                    edges.push_back(rightEdge(t));
                }
            EXPECT_EQ(onTotals, full ? sums + QStringList{"6.36"} : sums);
            for (size_t i = 0; i < edges.size(); ++i)
                EXPECT_DOUBLE_EQ(edges[i], r.settings.x(static_cast<int>(i) + 2));
            // The tax note is drawn on both screen and paper, in either layout.
            EXPECT_TRUE(d.find("Sales excludes tax."));
        }
    }
}

TEST_F(SalesListingTest, TheFramingFollowsTheTicksOfTheGenerate) {
    // Each case gives the lines expected above the headings for one frame, target and pair of
    // ticks. Screen and paper word the title differently, and paper puts the filter line alone
    // under its title only when allItems is off.
    struct Case {
        Frame frame;
        ReportTarget target;
        bool allDates;
        bool allItems;
        QStringList first; // the lines before the headings
    };
    const Frame L = Frame::SalesLines;
    const Frame S = Frame::Summaries;
    const Case cases[] = {
        {L, kScreen, true, true, {"Items sold during all logged dates.", "All Logged Items"}},
        {L, kScreen, false, false,
         {"Items sold between 01 Jan 24 and 31 Mar 24", "Sold by User: Ann"}},
        {L, kPaper, true, true, {"Sales Report. All items sold for all logged dates."}},
        {L, kPaper, false, true, {"Sales Report. All items sold between 01 Jan 24 & 31 Mar 24"}},
        {L, kPaper, true, false, {"Sales Report. Items sold for all logged dates.",
                                  "Sold by User: Ann"}},
        {L, kPaper, false, false, {"Sales Report. Items sold between 01 Jan 24 & 31 Mar 24",
                                   "Sold by User: Ann"}},
        {S, kScreen, true, false, {"Transactions during all logged dates.", "Sold by User: Ann"}},
        {S, kScreen, false, true, {"Transactions between 01 Jan 24 and 31 Mar 24",
                                   "All Logged Items"}},
        {S, kPaper, true, true, {"Sales Summary Report. All transactions for all logged dates."}},
        {S, kPaper, false, true,
         {"Sales Summary Report. All transactions between 01 Jan 24 & 31 Mar 24"}},
        {S, kPaper, true, false, {"Sales Summary Report. Transactions during all logged dates.",
                                  "Sold by User: Ann"}},
        {S, kPaper, false, false,
         {"Sales Summary Report. Transactions between 01 Jan 24 and 31 Mar 24",
          "Sold by User: Ann"}},
    };
    // Without the company line the title is the first line on paper.
    settings::settings().setFlag("CoyCheck", false);
    // The company line is off, so the title is the first drawn text in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.join(" / ").toStdString());
        const ListingRequest r =
            request(c.frame, c.target, false, described(c.frame, c.allDates, c.allItems));
        const Drawn d = draw(c.frame, c.target, r);
        const QStringList lines = d.lines();
        // This guarantees that the blank line and the heading line indexed below both exist.
        ASSERT_GE(lines.size(), c.first.size() + 2);
        EXPECT_EQ(lines.mid(0, c.first.size()), c.first);
        // One empty line, then the headings.
        EXPECT_EQ(lines[c.first.size()], QString());
        EXPECT_TRUE(lines[c.first.size() + 1].startsWith("Date"));
        // The title must be drawn plain at a fixed y for its target.
        const DrawnText* title = d.find(c.first[0]);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->y, c.target == kScreen ? 100.0 : 200.0);
        EXPECT_FALSE(title->font.bold);
    }
}

TEST_F(SalesListingTest, AnEmptyLineStandsBetweenTheHeadingsAndTheFirstRow) {
    line(10.00, 4.00, 0.91, 1001);
    line(5.50, 2.00, 0.50, 1002);
    // For summaries, no row was inserted into Sales.mdb.
    for (Frame frame : {Frame::SalesLines, Frame::Summaries}) {
        for (ReportTarget target : {kScreen, kPaper}) {
            for (bool full : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << (frame == Frame::SalesLines ? "lines " : "summaries ")
                             << (target == kScreen ? "view" : "print")
                             << (full ? " full" : " short"));
                const Drawn d = draw(frame, target, request(frame, target, full, described(frame)));
                const QStringList lines = d.lines();
                // at stops at the first line beginning with "Date"; no title or filter line begins
                // that way.
                qsizetype at = 0;
                while (at < lines.size() && !lines[at].startsWith("Date")) ++at;
                // Requiring at + 3 below the size keeps lines[at + 2] in range even after the
                // screen's ++at.
                ASSERT_LT(at + 3, lines.size());
                // The screen rules the headings off; paper has no rule.
                if (target == kScreen) {
                    // Stepping past the rule makes the checks below count from the rule on screen
                    // and from the headings on paper.
                    EXPECT_TRUE(lines[++at].startsWith("____"));
                }
                EXPECT_EQ(lines[at + 1], QString());
                // The line after the gap must be drawn text, neither a second blank nor a rule.
                EXPECT_FALSE(lines[at + 2].isEmpty());
                EXPECT_FALSE(lines[at + 2].startsWith("_"));
            }
        }
    }
}

TEST_F(SalesListingTest, FilterCaptionsNameTheKindAndItsValue) {
    struct Case {
        Frame frame;
        int kind;
        const char* caption;
    };
    // The same kind number names different filters in each frame: 1 is the user for lines, 2 for
    // summaries. Kinds 1 and 3 on summaries both give "Type". filterCaption reads only the query,
    // so no rows are needed.
    const Case cases[] = {
        {Frame::SalesLines, 1, "Sold by User: X"}, {Frame::SalesLines, 2, "Sold to Customer: X"},
        {Frame::SalesLines, 3, "Serial No: X"},    {Frame::SalesLines, 4, "Stock No: X"},
        {Frame::SalesLines, 5, "Item Name: X"},    {Frame::Summaries, 2, "Sold by User: X"},
        {Frame::Summaries, 6, "Sold to Customer: X"}, {Frame::Summaries, 7, "Serial No: X"},
        {Frame::Summaries, 3, "Type: X"},          {Frame::Summaries, 1, "Type: X"},
    };
    for (const Case& c : cases) {
        GeneratedQuery g = described(c.frame, true, false);
        g.kindNumber = c.kind;
        g.filterValue = "X";
        EXPECT_EQ(filterCaption(g), c.caption);
    }
}

TEST_F(SalesListingTest, AnEmptySelectionGivesHeadingsAndZeroTotalsWithoutPaging) {
    // A page only 1 high means any row drawn would reach the foot and ask, so asked staying 0
    // shows that an empty selection draws headings and totals without the pager.
    for (Frame frame : {Frame::SalesLines, Frame::Summaries}) {
        for (ReportTarget target : {kScreen, kPaper}) {
            const ListingRequest r = request(frame, target, true, described(frame));
            // A page so short that any row would ask.
            const Drawn d = draw(frame, target, r, 1);
            EXPECT_EQ(d.asked, 0);
            EXPECT_EQ(d.result.rows, 0);
            ASSERT_TRUE(totals(d));
            int zeros = 0;
            for (const DrawnText& t : d.texts)
                if (t.y == totals(d)->y && t.text == "0.00") ++zeros;
            // In the full layout the totals line has three zero sums for lines and eight for
            // summaries.
            EXPECT_EQ(zeros, frame == Frame::SalesLines ? 3 : 8);
            EXPECT_TRUE(d.find("Date"));
        }
    }
}

TEST_F(SalesListingTest, NullMoneyPrintsNothingAndAddsNothing) {
    line(10.00, 1, 1, 1001);
    // Fresh files hold no NULL money, files from before them may: the table
    // as such a file has it, without the constraints.
    auto db = platform::Database::openPrivate(folder.file("SalesTmp.mdb"));
    // CREATE TABLE AS SELECT copies columns and rows but not their constraints. Swapping that copy
    // in for Sales lets the next insert store NULLs.
    for (const char* sql : {"CREATE TABLE Loose AS SELECT * FROM Sales", "DROP TABLE Sales",
                            "ALTER TABLE Loose RENAME TO Sales"})
        db->exec(sql);
    // Only the date, name and reference are set; every money and text field is NULL.
    test::insertSales(folder, "SalesTmp.mdb", test::lineFields(),
                      {"2024-03-05", QVariant(), "No money", QVariant(), QVariant(), QVariant(),
                       QVariant(), QVariant(), QVariant(), 1002, QVariant(), QVariant()});
    const ListingRequest r =
        request(Frame::SalesLines, kScreen, true, described(Frame::SalesLines));
    const Drawn d = draw(Frame::SalesLines, kScreen, r);
    EXPECT_EQ(d.result.rows, 2);
    const DrawnText* row = d.find("No money");
    ASSERT_TRUE(row);
    QStringList onRow;
    for (const DrawnText& t : d.texts)
        if (t.y == row->y) onRow << t.text;
    // NULL cells draw nothing, not "0.00", so the row holds just its three set values.
    EXPECT_EQ(onRow, (QStringList{"05/03/2024", "No money", "1002"}));
    EXPECT_TRUE(d.find("10.00"));
    const DrawnText* label = totals(d);
    ASSERT_TRUE(label);
    int tens = 0;
    for (const DrawnText& t : d.texts)
        if (t.y == label->y && t.text == "10.00") ++tens;
    // Profit and tax sum to 1.00 each, so the single 10.00 on the totals line is the gross. The
    // NULL row added nothing to it.
    EXPECT_EQ(tens, 1);
}

TEST_F(SalesListingTest, SumsAreKeptInCentsSoTheyNeverReadMinusZero) {
    // 0.30 − 0.10 − 0.20 done in doubles comes out a hair below zero and would be shown as
    // "-0.00". Summing whole cents gives exactly 0 in all three columns.
    line(0.30, 0.30, 0.30, 1);
    line(-0.10, -0.10, -0.10, 2);
    line(-0.20, -0.20, -0.20, 3);
    const ListingRequest r = request(Frame::SalesLines, kPaper, true, described(Frame::SalesLines));
    const Drawn d = draw(Frame::SalesLines, kPaper, r);
    const DrawnText* label = totals(d);
    ASSERT_TRUE(label);
    QStringList sums;
    for (const DrawnText& t : d.texts)
        if (t.y == label->y && &t != label) sums << t.text;
    EXPECT_EQ(sums, (QStringList{"0.00", "0.00", "0.00"}));
}

TEST_F(SalesListingTest, TheTotalsAreTheSumsOfTheFiguresShown) {
    // Each row's 0.005 is shown as 0.01.
    line(0.005, 0, 0, 1);
    line(0.005, 0, 0, 2);
    const ListingRequest r =
        request(Frame::SalesLines, kScreen, false, described(Frame::SalesLines));
    const Drawn d = draw(Frame::SalesLines, kScreen, r);
    const DrawnText* label = totals(d);
    ASSERT_TRUE(label);
    QStringList gross;
    for (const DrawnText& t : d.texts)
        if (t.x + platform::fixedTextWidth(t.font, t.text) == r.settings.x(8)) gross << t.text;
    EXPECT_EQ(gross, (QStringList{"Gross", "0.01", "0.01", "0.02"}));
}

TEST_F(SalesListingTest, ALongViewAsksBeforeTheRowPastThePageAndNoEndsWithoutTotals) {
    // Sixty short-layout rows of 1.00 each, so the full listing totals 60.00.
    for (int i = 0; i < 60; ++i)
        line(1.00, 0, 0, 1000 + i);
    const ListingRequest r =
        request(Frame::SalesLines, kScreen, false, described(Frame::SalesLines));
    // 420 pixels of 15 twips: about 26 lines of 10-point text.
    const Drawn stopped = draw(Frame::SalesLines, kScreen, r, 420, false);
    // Answering no to the first question stops the view there, with no totals.
    EXPECT_EQ(stopped.asked, 1);
    EXPECT_EQ(stopped.result.end, ListingEnd::Stopped);
    EXPECT_GT(stopped.result.rows, 10);
    EXPECT_LT(stopped.result.rows, 60);
    EXPECT_FALSE(totals(stopped));
    // Every row drawn stays above the page's foot plus the line that passed it.
    for (const DrawnText& t : stopped.texts)
        EXPECT_LE(t.y, 420 * 15.0 + 1);

    // Answering yes every time draws all 60 rows over at least three pages.
    const Drawn all = draw(Frame::SalesLines, kScreen, r, 420, true);
    EXPECT_EQ(all.result.rows, 60);
    EXPECT_GE(all.asked, 2);
    // The last page: one empty line, then rows, no headings; the totals.
    const DrawnText* label = totals(all);
    ASSERT_TRUE(label);
    EXPECT_EQ(all.find("60.00")->y, label->y);
    // The texts hold only what the surface shows at the end, which is the last page. It has no
    // headings, and its first text sits one line down, below the empty line.
    EXPECT_FALSE(all.find("Item Name"));
    EXPECT_EQ(all.texts.front().y, platform::fixedTextHeight(all.texts.front().font));
}

TEST_F(SalesListingTest, AnUnreadableRowEndsTheRowsWithoutTotalsAndSaysSo) {
    // The first line inserted is readable; it is the dropped column that makes reading fail.
    line(10.00, 1, 1, 1001);
    // A file whose table lost a column the report sums: its rows cannot be
    // read whole.
    platform::Database::openPrivate(folder.file("SalesTmp.mdb"))
        ->exec("ALTER TABLE Sales DROP COLUMN Tax");
    for (ReportTarget target : {kScreen, kPaper}) {
        const ListingRequest r =
            request(Frame::SalesLines, target, false, described(Frame::SalesLines));
        const Drawn d = draw(Frame::SalesLines, target, r);
        // The failure ends the rows without drawing totals, not even zero ones, and leaves a
        // message in failure.
        EXPECT_EQ(d.result.end, ListingEnd::Incomplete);
        EXPECT_FALSE(d.result.failure.isEmpty());
        EXPECT_FALSE(totals(d));
        EXPECT_FALSE(d.find("0.00"));
        const QStringList lines = d.lines();
        const qsizetype incomplete = lines.indexOf(incompleteLine());
        ASSERT_GE(incomplete, 0);
        if (target == kPaper) {
            // On paper the incomplete notice is the next-to-last line, and the printed-at line
            // still closes the page.
            EXPECT_EQ(incomplete, lines.size() - 2);
            EXPECT_EQ(lines.last(), "Printed at 10:30, 06 May 24");
        }
    }
    // The print tells the operator too, and still sends what it drew.
    platform::RecordingPrinter printer;
    auto sel = rows(Frame::SalesLines);
    // Passing false for the last argument skips the "Print Report?" question, so the only dialog
    // here is the incomplete notice, answered Ok.
    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(printListing(printer, *sel,
                           request(Frame::SalesLines, kPaper, false, described(Frame::SalesLines)),
                           false),
              PrintEnd::Incomplete);
    EXPECT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(dialogs.shown().back().msg.title, "Report Incomplete");
}

TEST_F(SalesListingTest, APrintAsksWhenAssistedAndReportsAPrinterThatFails) {
    line(10.00, 1, 1, 1001);
    auto sel = rows(Frame::SalesLines);
    platform::RecordingPrinter printer;
    const GeneratedQuery g = described(Frame::SalesLines);

    // No to "Print Report?": nothing printed; the orientation stays as set.
    dialogs.answer(MsgResult::No);
    EXPECT_EQ(printListing(printer, *sel, request(Frame::SalesLines, kPaper, true, g), true),
              PrintEnd::Declined);
    EXPECT_TRUE(printer.sent.empty());
    EXPECT_FALSE(printer.documentOpen());
    // The request here is full, and declining leaves the printer's orientation untouched.
    EXPECT_EQ(printer.PageOrientation, platform::Orientation::Landscape);
    const auto& ask = dialogs.shown().back().msg;
    EXPECT_EQ(ask.text, "Please ensure your printer is switched on. Do you wish to continue?");
    EXPECT_EQ(ask.title, "Print Report?");

    // Short is portrait.
    dialogs.answer(MsgResult::Yes);
    // A short request sets the page to portrait.
    EXPECT_EQ(printListing(printer, *sel, request(Frame::SalesLines, kPaper, false, g), true),
              PrintEnd::Printed);
    ASSERT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(printer.last().orientation, platform::Orientation::Portrait);

    // A printer that refuses the job: its message, and nothing counts as printed.
    printer.failNext = "The printer is off line.";
    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(printListing(printer, *sel, request(Frame::SalesLines, kPaper, false, g), false),
              PrintEnd::Failed);
    EXPECT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(dialogs.shown().back().msg.text, "The printer is off line.");
    EXPECT_EQ(dialogs.shown().back().msg.title, "Printer Error");

    // No printer set up at all.
    dialogs.answer(MsgResult::Ok);
    // platform::printer() with no printer set up also ends in Failed with a "Printer Error".
    EXPECT_EQ(printListing(platform::printer(), *sel, request(Frame::SalesLines, kPaper, false, g),
                           false),
              PrintEnd::Failed);
    EXPECT_EQ(dialogs.shown().back().msg.title, "Printer Error");
}

TEST_F(SalesListingTest, TheCompanyLineStandsAboveTheTitleWhenTicked) {
    // Both settings are set before request, because listingSettings reads them into r.settings.
    settings::settings().setFlag("CoyCheck", true);
    settings::settings().setText("CoyName", "Acme Hardware");
    const ListingRequest r =
        request(Frame::Summaries, kPaper, false, described(Frame::Summaries));
    EXPECT_TRUE(r.settings.companyLine);
    const Drawn d = draw(Frame::Summaries, kPaper, r);
    ASSERT_GE(d.texts.size(), 2u);
    // The company name comes first, at the paper's top y, bold and at 1.5 times the report font,
    // with the title drawn below it.
    EXPECT_EQ(d.texts[0].text, "Acme Hardware");
    EXPECT_EQ(d.texts[0].y, 200);
    EXPECT_TRUE(d.texts[0].font.bold);
    EXPECT_DOUBLE_EQ(d.texts[0].font.size, r.settings.fontSize * 1.5);
    EXPECT_TRUE(d.texts[1].text.startsWith("Sales Summary Report. "));
    EXPECT_GT(d.texts[1].y, 200);
}

TEST_F(SalesListingTest, FullWithoutAllItemsHasTheFullHeadingsAndSumsButShortRows) {
    // Profit 4.00, tax 0.91, serial 1001.
    line(10.00, 4.00, 0.91, 1001);
    const ListingRequest r =
        request(Frame::SalesLines, kScreen, true, described(Frame::SalesLines, true, false));
    const Drawn d = draw(Frame::SalesLines, kScreen, r);
    // The full headings stay, but the row drops the serial number, while the profit and tax sums
    // still stand on the totals line.
    EXPECT_TRUE(d.find("Cust No"));
    EXPECT_FALSE(d.find("1001"));
    const DrawnText* label = totals(d);
    ASSERT_TRUE(label);
    EXPECT_TRUE(d.find("4.00") && d.find("4.00")->y == label->y);
    EXPECT_TRUE(d.find("0.91") && d.find("0.91")->y == label->y);
}

} // namespace
