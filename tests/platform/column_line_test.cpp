// A listing's line of columns on the recorder, whose measure is simple: at 10
// points every character, "…" and the blank included, is 100 twips wide (a
// character of two units, 200).
#include "platform/column_line.h"

#include "platform/recording_surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bv::platform::ColumnLine;
using bv::platform::RecordingSurface;

struct Given {
    double x;
    const char* text;
    bool endsAtX = false;
};

struct Case {
    const char* what;
    std::vector<Given> given;
    QStringList drawn; // "text@x", in drawing order
};

QString ellipsis(const char* begin) {
    return QString::fromUtf8(begin) + QChar(0x2026);
}

TEST(ColumnLineTest, ATextIsCutShortOfTheNextColumnAndAFigureNever) {
    const Case cases[] = {
        {"texts that fit are drawn whole, one ending right at the next",
         {{0, "12345"}, {500, "ab"}, {1500, "4.50", true}},
         {"12345@0", "ab@500", "4.50@1100"}},
        {"a 13-digit code is cut a blank short of the quantity",
         {{0, "9300000000017"}, {1000, "2"}},
         {ellipsis("93000000") + "@0", "2@1000"}},
        {"the room ends where a figure begins, not at its X; no blank before the mark",
         {{0, "Big red apples"}, {1500, "12.50", true}},
         {ellipsis("Big red") + "@0", "12.50@1000"}},
        {"a figure is never cut; one wider than its X starts at the edge, and the text it "
         "runs under moves a blank past it",
         {{300, "1234.56", true}, {600, "Unit"}},
         {"1234.56@0", "Unit@800"}},
        {"a figure that would run into the figure before it moves a blank past it, and what "
         "follows moves along as far as it must",
         {{1000, "12345.67", true}, {1500, "52710.60", true}, {1950, "x"}, {3500, "9.99", true}},
         {"12345.67@200", "52710.60@1100", "x@2000", "9.99@3100"}},
        {"a text moved past a figure is cut short of the next column it has not passed",
         {{1000, "1234567.89", true}, {900, "Unit price"}, {1800, "2"}},
         {"1234567.89@0", ellipsis("Unit") + "@1100", "2@1800"}},
        {"a text moved past the next column's place pushes it on in turn",
         {{1000, "1234567.89", true}, {900, "ab"}, {1000, "7"}},
         {"1234567.89@0", "ab@1100", "7@1300"}},
        {"a cut never splits a character of two units before the mark",
         {{0, "ab\U0001F600cd"}, {500, "z"}},
         {ellipsis("ab") + "@0", "z@500"}},
        {"the next column is the nearest text to the right, in any order of the layout",
         {{2000, "abcdefghij"}, {1000, "x"}, {2500, "y"}},
         {ellipsis("abc") + "@2000", "x@1000", "y@2500"}},
        {"an empty column is no column",
         {{0, "abcdefgh"}, {300, ""}, {600, "z"}},
         {ellipsis("abcd") + "@0", "z@600"}},
        {"with no room for the mark nothing is drawn over the next column",
         {{0, "abc"}, {150, "z"}},
         {"z@150"}},
        {"the last text of a line has nothing to keep clear of",
         {{0, "a"}, {200, "a text as long as it likes"}},
         {"a@0", "a text as long as it likes@200"}},
    };
    for (const Case& c : cases) {
        RecordingSurface s;
        ColumnLine line(s);
        for (const Given& g : c.given) {
            if (g.endsAtX)
                line.endingAt(g.x, QString::fromUtf8(g.text));
            else
                line.at(g.x, QString::fromUtf8(g.text));
        }
        line.draw();
        QStringList drawn;
        for (const auto& t : s.texts)
            drawn << t.text + QLatin1Char('@') + QString::number(t.x);
        EXPECT_EQ(drawn, c.drawn) << c.what << ": " << drawn.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ColumnLineTest, EachTextKeepsItsFontAndColourAndTheSurfaceKeepsItsOwn) {
    RecordingSurface s;
    ColumnLine line(s);
    s.Font.size = 20; // 200 twips a character, and a blank
    s.Font.bold = true;
    line.at(0, QStringLiteral("abcdef"));
    s.Font = bv::platform::SurfaceFont{};
    s.ForeColor = bv::platform::kBlue;
    line.endingAt(1500, QStringLiteral("1.00"));
    s.ForeColor = bv::platform::kBlack;
    s.Font.underline = true;
    line.draw();

    ASSERT_EQ(s.texts.size(), 2u);
    // Cut in its own font: a 200-twip blank short of the figure at 1100.
    EXPECT_EQ(s.texts[0].text, ellipsis("abc"));
    EXPECT_TRUE(s.texts[0].font.bold);
    EXPECT_DOUBLE_EQ(s.texts[0].font.size, 20);
    EXPECT_EQ(s.texts[0].color, bv::platform::kBlack);
    EXPECT_DOUBLE_EQ(s.texts[1].x, 1100);
    EXPECT_FALSE(s.texts[1].font.bold);
    EXPECT_EQ(s.texts[1].color, bv::platform::kBlue);
    // The line is left open past its last text, in the surface's own font.
    EXPECT_DOUBLE_EQ(s.CurrentX, 1500);
    EXPECT_TRUE(s.Font.underline);
    EXPECT_EQ(s.ForeColor, bv::platform::kBlack);
}

} // namespace
