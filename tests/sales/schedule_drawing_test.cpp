// The schedule as drawn: its header and its lines at the layout's columns,
// money right-aligned on its column in the surface's own metrics.
#include "platform/recording_surface.h"
#include "sales/sale_line.h"
#include "sales/schedule_drawing.h"

#include <gtest/gtest.h>

using namespace bv;
using platform::RecordingSurface;
using sales::ScheduleStyle;

namespace {

ScheduleStyle style(bool printTax = true) {
    ScheduleStyle s;
    // A fresh folder's, but the last column a little further right: by the
    // recorder's measure, half an em a character, "Incl GST $" is wider
    // than by any font's.
    s.columnX = {100, 1600, 3400, 4900, 5900, 6000, 7500, 8500, 9600};
    s.fontSize = 10;
    s.printTax = printTax;
    s.currencySymbol = QStringLiteral("$");
    s.taxName = QStringLiteral("GST");
    s.pageHeightPixels = 420;
    return s;
}

// The drawn text that starts or ends at x.
const platform::DrawnText* at(const RecordingSurface& s, double x, bool rightEdge = false) {
    for (const auto& t : s.texts) {
        const double edge = rightEdge ? t.x + s.TextWidth(t.text) : t.x;
        if (std::abs(edge - x) < 1e-6) return &t;
    }
    return nullptr;
}

TEST(ScheduleDrawing, HeaderWithAndWithoutTheTaxColumns) {
    RecordingSurface s;
    s.Font.size = 10;
    sales::drawScheduleHeader(s, style(), QStringLiteral("09:15, 06 May 24"),
                              QStringLiteral("Kim"));
    const QStringList lines = s.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("09:15, 06 May 24"));
    EXPECT_EQ(lines[1], QStringLiteral("Sold by: Kim"));
    EXPECT_EQ(lines[2], QStringLiteral("Barcode No Item Name Qty @ $ @ GST $ unit Excl GST $ GST $ "
                                       "Incl GST $"));
    EXPECT_EQ(lines[3], QString(162, QLatin1Char('_')));
    EXPECT_EQ(s.texts[0].x, 6000);
    // Titles in Arial Narrow; money titles end at their column.
    ASSERT_TRUE(at(s, 9600, true));
    EXPECT_EQ(at(s, 9600, true)->text, QStringLiteral("Incl GST $"));
    EXPECT_EQ(at(s, 9600, true)->font.name, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(s.texts.back().x, 0);
    // Six lines down, the surface still in the titles' font.
    EXPECT_DOUBLE_EQ(s.CurrentY, 6 * s.TextHeight());
    EXPECT_EQ(s.Font.name, QStringLiteral("Arial Narrow"));

    RecordingSurface plain;
    auto st = style(false);
    st.codeIsStockNo = true;
    sales::drawScheduleHeader(plain, st, QStringLiteral("t"), QStringLiteral("Kim"));
    EXPECT_EQ(plain.lines()[2], QStringLiteral("Inventory No Item Name Qty @ $ unit $"));
    EXPECT_EQ(at(plain, 9600, true)->text, QStringLiteral("$"));
}

TEST(ScheduleDrawing, LinesInBlackAndCreditsInBlueEndingAtTheirColumns) {
    RecordingSurface s;
    sales::drawScheduleLine(s, style(), QStringLiteral("A1"), QStringLiteral("Apple"),
                            QStringLiteral("3"), QStringLiteral("each"),
                            sales::lineFigures(3, 1.99, 2.24, 1.2));
    EXPECT_EQ(s.lines(), QStringList{QStringLiteral("A1 Apple 3 1.99 0.25 each 5.97 0.75 6.72")});
    for (const auto& t : s.texts) {
        EXPECT_EQ(t.color, platform::kBlack);
        EXPECT_EQ(t.font.name, QStringLiteral("Arial"));
    }
    EXPECT_EQ(at(s, 9600, true)->text, QStringLiteral("6.72"));
    EXPECT_EQ(at(s, 4900, true)->text, QStringLiteral("1.99"));
    EXPECT_EQ(at(s, 1600)->text, QStringLiteral("Apple"));

    s.Cls();
    sales::drawScheduleLine(s, style(false), QStringLiteral("A1"), QStringLiteral("Apple"),
                            QStringLiteral("-2"), QStringLiteral("each"),
                            sales::lineFigures(-2, 1.99, 2.24, 1.2));
    // Without the tax columns: X1, X2, X3, X4, X6 and X9.
    EXPECT_EQ(s.lines(), QStringList{QStringLiteral("A1 Apple -2 1.99 each -4.48")});
    for (const auto& t : s.texts)
        EXPECT_EQ(t.color, platform::kBlue);
    EXPECT_EQ(s.ForeColor, platform::kBlack);
}

TEST(ScheduleDrawing, PastThePageHeightTheNextLineStartsAClearedSchedule) {
    RecordingSurface s;
    const auto f = sales::lineFigures(1, 1, 1, 0);
    // 420 pixels are 6300 twips: the 27th line of 240 twips passes them.
    for (int i = 0; i < 27; ++i)
        sales::drawScheduleLine(s, style(), {}, QStringLiteral("L%1").arg(i), QStringLiteral("1"),
                                {}, f);
    EXPECT_EQ(s.clears, 0);
    sales::drawScheduleLine(s, style(), {}, QStringLiteral("next"), QStringLiteral("1"), {}, f);
    EXPECT_EQ(s.clears, 1);
    ASSERT_FALSE(s.texts.empty());
    // One empty line down, then the line.
    EXPECT_DOUBLE_EQ(s.texts.front().y, s.TextHeight());
    EXPECT_EQ(s.lines(), QStringList{QStringLiteral("next 1 1.00 0.00 1.00 0.00 1.00")});
}

} // namespace
