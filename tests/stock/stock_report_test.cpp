// The stock report read back from a recording surface and the recording
// printer: the columns and their alignment, the sums, the titles and the
// query line, the paging of the view and the printed job.
#include "platform/listing_pager.h"
#include "platform/recording_printer.h"
#include "platform/recording_surface.h"
#include "stock/stock_lists.h"
#include "stock/stock_report.h"

#include "stock_records_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bv;
using platform::DrawnText;
using platform::MsgResult;
using platform::RecordingSurface;
using stock::StockReportLayout;
using stock::StockReportRow;

namespace {

StockReportLayout layout(double fontSize = 10) {
    StockReportLayout l;
    l.x = {100, 1600, 4000, 5700, 6600, 7500, 8400, 8600};
    l.fontSize = fontSize;
    l.title = stock::stockReportTitle(1);
    l.currencySymbol = QStringLiteral("$");
    l.timestamp = QStringLiteral("09:05, 16 Dec 26");
    return l;
}

// Rows from a list, one a call.
stock::StockReportRows fromList(std::vector<StockReportRow> rows) {
    return [rows = std::move(rows), next = size_t{0}]() mutable -> std::optional<StockReportRow> {
        if (next == rows.size()) return std::nullopt;
        return rows[next++];
    };
}

StockReportRow row(const char* item, double cost, double count, double excl, double incl,
                   double spec = 0, bool special = false) {
    StockReportRow r;
    r.Group = QStringLiteral("G");
    r.Item = QLatin1String(item);
    r.StockNo = QStringLiteral("S-") + QLatin1String(item);
    r.Cost = cost;
    r.StockCount = count;
    r.StockCountText = QString::number(count);
    r.PriceExclTax = excl;
    r.PriceInclTax = incl;
    r.SpecExcl = spec;
    r.Special = special;
    return r;
}

std::vector<StockReportRow> threeRows() {
    return {row("A", 2, 3, 4, 4.5, 3.5, true), row("B", 1.5, 2, 3, 3.375, 2.8, false),
            row("", 1, 1, 2, 2.25)};
}

// A pager that never needs to ask.
struct OnePage {
    RecordingSurface page;
    platform::ListingPager pager{page, 100000, [] { return false; }};
};

TEST(StockReport, TheRowsColumnsAndSums) {
    OnePage v;
    const auto out = stock::drawStockView(v.page, v.pager, layout(), fromList(threeRows()));
    EXPECT_EQ(out.rows, 3);
    EXPECT_FALSE(out.stopped);
    const QStringList lines = v.page.lines();
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Stocklist sorted by Group."));
    EXPECT_EQ(lines[1],
              QStringLiteral("Group Item Name Stock No Cost  A ExclTax A InclTax Specials "
                             "Stock"));
    EXPECT_EQ(lines[2], QStringLiteral("G A S-A 2.00 4.00 4.50 3.50 3"));
    EXPECT_EQ(lines[3], QStringLiteral("G B S-B 1.50 3.00 3.38 2"));
    // A row without a name shows no figures; its count goes on a line of
    // its own, in column 8.
    EXPECT_EQ(lines[4], QStringLiteral("G S-"));
    EXPECT_EQ(lines[5], QStringLiteral("1"));
    EXPECT_EQ(lines[6], QStringLiteral("TOTALS $ 10.00 20.00 22.50 10.50"));
    EXPECT_EQ(lines[7], QStringLiteral("Printed at 09:05, 16 Dec 26"));
    const DrawnText* count = findDrawn(v.page, QStringLiteral("1"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->x, 8600);

    // Column 7 holds the special price of the row on special only.
    QStringList column7;
    for (const DrawnText& t : v.page.texts)
        if (std::abs(rightEdge(t) - 8400) < 1e-9 && !t.font.bold) column7 << t.text;
    EXPECT_EQ(column7, QStringList{QStringLiteral("3.50")});

    // Heading, figure and total of column 5 end at its X.
    for (const char* t : {"A ExclTax", "3.00", "20.00"}) {
        const DrawnText* d = findDrawn(v.page, QLatin1String(t));
        ASSERT_TRUE(d) << t;
        EXPECT_DOUBLE_EQ(rightEdge(*d), 6600) << t;
    }
    // The word "Cost" ends at column 4, its blank after it.
    const DrawnText* cost = findDrawn(v.page, QStringLiteral("Cost "));
    ASSERT_TRUE(cost);
    EXPECT_DOUBLE_EQ(cost->x + platform::fixedTextWidth(cost->font, QStringLiteral("Cost")), 5700);
    EXPECT_TRUE(cost->font.bold);
    EXPECT_EQ(cost->font.name, QLatin1String(stock::kStockReportFont));
}

TEST(StockReport, AnEmptySelectionGivesTheHeadingsAndNoughtTotals) {
    OnePage v;
    stock::drawStockView(v.page, v.pager, layout(), fromList({}));
    EXPECT_EQ(v.page.lines().mid(2), (QStringList{QStringLiteral("TOTALS $ 0.00 0.00 0.00 0.00"),
                                                  QStringLiteral("Printed at 09:05, 16 Dec 26")}));
}

TEST(StockReport, AFailureDuringTheWalkSaysTheTotalsAreOfTheRowsListed) {
    OnePage v;
    int calls = 0;
    const stock::StockReportRows rows = [&]() -> std::optional<StockReportRow> {
        if (++calls == 2) throw platform::DbError(QStringLiteral("disk I/O error"));
        return row("A", 2, 3, 4, 4.5);
    };
    const auto out = stock::drawStockView(v.page, v.pager, layout(), rows);
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(v.page.lines().mid(3), (QStringList{QStringLiteral("TOTALS $ 6.00 12.00 13.50 0.00"),
                                                  QStringLiteral("Report incomplete - an error "
                                                                 "occurred."),
                                                  QStringLiteral("disk I/O error"),
                                                  QStringLiteral("Printed at 09:05, 16 Dec 26")}));
}

TEST(StockReport, TheTitles) {
    const std::vector<std::pair<int, const char*>> titles = {
        {0, "Stocklist not sorted."},
        {1, "Stocklist sorted by Group."},
        {5, "Low Stock Levels."},
        {6, "Special Priced Items."},
        {13, "Reorders."},
        {7, "Stocklist sorted by Category."},
    };
    for (const auto& [code, title] : titles)
        EXPECT_EQ(stock::stockReportTitle(code), QLatin1String(title)) << code;
    EXPECT_EQ(stock::stockQueryLine(QStringLiteral("Item"), QStringLiteral("Like"),
                                    QStringLiteral("Co*")),
              QStringLiteral("Query Results by Item Like Co*."));
}

// 30 rows at size 10 on the recorder (240-twip lines), 15 twips a pixel, a
// page of 420 pixels: the headings end at 820 twips, row 24 is due at 6340
// twips (422.7 pixels).
struct Paging {
    RecordingSurface page;
    int asks = 0;
    double askedAtY = 0;
    bool answer = false;
    platform::ListingPager pager{page, 420, [this] {
                                     ++asks;
                                     askedAtY = page.CurrentY;
                                     return answer;
                                 }};
    stock::StockReportOutcome run() {
        std::vector<StockReportRow> rows;
        for (int i = 1; i <= 30; ++i)
            rows.push_back(row(QString::number(i).toLatin1().constData(), 1, 1, 1, 1));
        return stock::drawStockView(page, pager, layout(10), fromList(rows));
    }
};

TEST(StockReport, NoAtNextPageEndsTheViewWithoutTotals) {
    Paging p;
    const auto out = p.run();
    EXPECT_EQ(p.asks, 1);
    EXPECT_DOUBLE_EQ(p.askedAtY, 6340);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.rows, 23);
    const QStringList lines = p.page.lines();
    EXPECT_EQ(lines.size(), 2 + 23);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("G 23 ")));
}

TEST(StockReport, YesAtNextPageClearsThePageAndGoesOnWithoutHeadings) {
    Paging p;
    p.answer = true;
    const auto out = p.run();
    EXPECT_EQ(p.asks, 1);
    EXPECT_EQ(out.rows, 30);
    EXPECT_EQ(p.page.clears, 2);
    ASSERT_FALSE(p.page.texts.empty());
    EXPECT_DOUBLE_EQ(p.page.texts.front().y, 240);
    const QStringList lines = p.page.lines();
    ASSERT_EQ(lines.size(), 7 + 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("G 24 ")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("G 30 ")));
    EXPECT_EQ(lines[7], QStringLiteral("TOTALS $ 30.00 30.00 30.00 0.00"));
}

// The report through the stock window's records, on the recording printer.
class StockReportPrint : public test::StockRecordsTest {
protected:
    void SetUp() override {
        test::StockRecordsTest::SetUp();
        auto& s = settings::settings();
        s.set(QStringLiteral("CoyName"), QStringLiteral("Corner Shop"));
        s.set(QStringLiteral("PPrintSize"), 12);
        core::state().settings.CurrencySymbol = QStringLiteral("$");
        core::state().settings.AssistMessages = false;
    }
    void addRows(int n) {
        for (int i = 1; i <= n; ++i)
            item(QStringLiteral("Cola %1").arg(i, 3, 10, QLatin1Char('0')),
                 {{QStringLiteral("Cost"), 1}, {QStringLiteral("StockCount"), 2}});
    }
    stock::StockReportRequest request() {
        return stock::stockReportRequest(QStringLiteral("Item"), QStringLiteral("Like"),
                                         QStringLiteral("Co*"));
    }
};

TEST_F(StockReportPrint, TheCompanyBlockTitleAndQueryLineThenTheGroupOrder) {
    addRows(3);
    stock::StockEntry& e = open();
    ASSERT_TRUE(e.runSort(stock::StockOperation::SortByItem));
    ASSERT_TRUE(e.runQuery({"Item", "Item", "Like", "Co*"}));
    settings::settings().set(QStringLiteral("CoyCheck"), true);
    platform::RecordingPrinter printer;
    ASSERT_TRUE(stock::stockPrintWanted(e, printer));
    stock::printStockReport(e, printer, request());
    ASSERT_EQ(printer.sent.size(), 1u);
    const auto& page = printer.last().pages.at(0);
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(page[0].text, QStringLiteral("Corner Shop"));
    EXPECT_DOUBLE_EQ(page[0].y, 200);
    EXPECT_TRUE(page[0].font.bold);
    EXPECT_DOUBLE_EQ(page[0].font.size, 12 * 1.2);
    const QStringList lines = printer.last().lines();
    EXPECT_EQ(lines[1], QStringLiteral("Stocklist sorted by Item."));
    EXPECT_EQ(lines[2], QStringLiteral("Query Results by Item Like Co*."));
    EXPECT_EQ(lines.filter(QStringLiteral("TOTALS")),
              QStringList{QStringLiteral("TOTALS $ 6.00 0.00 0.00 0.00")});
    // The print ends in the Group order and keeps the query line.
    EXPECT_EQ(core::flags().StockSortCode, 1);
    EXPECT_TRUE(core::flags().StockQueryMode);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Group"));
    stock::printStockReport(e, printer, request());
    ASSERT_EQ(printer.sent.size(), 2u);
    EXPECT_EQ(printer.last().lines().mid(1, 2),
              (QStringList{QStringLiteral("Stocklist sorted by Group."),
                           QStringLiteral("Query Results by Item Like Co*.")}));
}

TEST_F(StockReportPrint, WithoutTheCompanyBlockThePrintStartsAtItsHeadings) {
    stock::StockEntry& e = open();
    settings::settings().set(QStringLiteral("CoyCheck"), false);
    platform::RecordingPrinter printer;
    stock::printStockReport(e, printer, request());
    ASSERT_EQ(printer.sent.size(), 1u);
    const auto& page = printer.last().pages.at(0);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0].text, QStringLiteral("Group"));
    EXPECT_DOUBLE_EQ(page[0].y, 200);
    EXPECT_EQ(page[0].font.name, QLatin1String(stock::kStockReportFont));
    EXPECT_DOUBLE_EQ(page[0].font.size, 12);
    EXPECT_EQ(printer.last().lines().mid(1),
              (QStringList{QStringLiteral("TOTALS $ 0.00 0.00 0.00 0.00"),
                           QStringLiteral("Printed at ") + core::state().sale.PrintTimestamp}));
}

TEST_F(StockReportPrint, ThePrintersPageBreaksLoseNoRow) {
    addRows(150);
    stock::StockEntry& e = open();
    platform::RecordingPrinter printer;
    stock::printStockReport(e, printer, request());
    ASSERT_EQ(printer.sent.size(), 1u);
    EXPECT_GE(printer.last().pages.size(), 3u);
    const QStringList rows = printer.last().lines().filter(QStringLiteral("Cola "));
    ASSERT_EQ(rows.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(rows[i].contains(QStringLiteral("Cola %1").arg(i + 1, 3, 10, QLatin1Char('0'))))
            << rows[i].toStdString();
}

TEST_F(StockReportPrint, NoAtTheQuestionOrNoPrinterPrintsNothingAndKeepsTheSelection) {
    addRows(2);
    stock::StockEntry& e = open();
    ASSERT_TRUE(e.runSort(stock::StockOperation::SortByItem));
    core::state().settings.AssistMessages = true;
    core::state().sale.PrintTimestamp = QStringLiteral("before");
    platform::RecordingPrinter printer;
    dialogs->answer(MsgResult::No);
    EXPECT_FALSE(stock::stockPrintWanted(e, printer));
    platform::RecordingPrinter none{QStringList{}};
    dialogs->answer(MsgResult::Yes).answer(MsgResult::Ok);
    EXPECT_FALSE(stock::stockPrintWanted(e, none));
    EXPECT_EQ(titles(), (QStringList{"Print Stock Report?", "Print Stock Report?",
                                     QLatin1String(platform::kPrinterErrorTitle)}));
    EXPECT_EQ(dialogs->texts().back(), platform::noPrinterMessage());
    EXPECT_EQ(core::state().sale.PrintTimestamp, QStringLiteral("before"));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Item"));
    EXPECT_EQ(core::flags().StockSortCode, 2);
}

TEST_F(StockReportPrint, TheViewReadsTheStoredRowsAndLeavesTheWalkPastTheEnd) {
    item(QStringLiteral("Tea"), {{QStringLiteral("Cost"), 1.255},
                                 {QStringLiteral("StockCount"), 2},
                                 {QStringLiteral("PriceExclTax"), 2},
                                 {QStringLiteral("PriceInclTax"), 2.3},
                                 {QStringLiteral("SpecExcl"), 1.5},
                                 {QStringLiteral("Special"), 1}});
    stock::StockEntry& e = open();
    core::state().settings.PreviewPageHeight = 420;
    RecordingSurface page;
    platform::ListingPager pager(page, 420, [] { return false; });
    const auto out = stock::viewStockReport(e, page, pager, request());
    EXPECT_EQ(out.rows, 1);
    // The stored cost, not its rounded text: 1.255 x 2.
    EXPECT_DOUBLE_EQ(out.sums.cost, 2.51);
    EXPECT_DOUBLE_EQ(out.sums.special, 3);
    EXPECT_TRUE(e.selection().eof());
    EXPECT_EQ(page.texts.front().y, platform::kListingTopTwips);
    EXPECT_EQ(page.texts.front().x, settings::settings().columns().x(1));
}

// The view of a selection longer than the rows the walk reads at once:
// another till deletes rows and writes at the first "Next page?", and the
// walk holds the file at no time between its reads.
TEST_F(StockReportPrint, TheViewReadsTheRowsDueAfterAQuestionAsStoredOnceItIsAnswered) {
    {
        platform::Transaction tx(*stockDb);
        addRows(300);
        tx.commit();
    }
    stock::StockEntry& e = open();
    auto other = platform::Database::openPrivate(stockDb->path());
    other->setBusyTimeout(0);
    int asks = 0;
    RecordingSurface page;
    platform::ListingPager pager(page, 420, [&] {
        if (++asks == 1) {
            // Not refused: no read of the walk is open while it waits.
            other->exec(
                QStringLiteral("DELETE FROM Table1 WHERE Item IN ('Cola 030', 'Cola 280')"));
            other->exec(QStringLiteral("UPDATE Table1 SET StockCount = 5 WHERE Item = 'Cola 040'"));
        }
        return true;
    });
    const auto out =
        stock::drawStockView(page, pager, layout(10), stock::selectionRows(e.selection(), &pager));
    ASSERT_GT(asks, 1);
    EXPECT_EQ(out.rows, 298);
    QStringList listed;
    for (const DrawnText& t : page.texts)
        if (t.text.startsWith(QStringLiteral("Cola "))) listed << t.text;
    QStringList want;
    for (int i = 1; i <= 300; ++i)
        if (i != 30 && i != 280) want << QStringLiteral("Cola %1").arg(i, 3, 10, QLatin1Char('0'));
    // Only the rows of the last page are left on the surface.
    EXPECT_EQ(listed, want.mid(want.size() - listed.size()));
    // Every row counts once, the one changed as it stands after the change.
    EXPECT_DOUBLE_EQ(out.sums.cost, 297 * 2 + 5);
    EXPECT_FALSE(stockDb->inTransaction());
    EXPECT_TRUE(e.selection().eof());
}

} // namespace
