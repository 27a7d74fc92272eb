#include "platform/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using bv::platform::RecordingSurface;

TEST(TwipsSurfaceTest, PrintKeepsTheLineOpenOrEndsIt) {
    RecordingSurface s;
    s.Font.size = 10; // 100 twips a character, 240 a line
    s.CurrentX = 500;
    s.Print(QStringLiteral("ab"), false);
    EXPECT_DOUBLE_EQ(s.CurrentX, 700);
    EXPECT_DOUBLE_EQ(s.CurrentY, 0);
    s.Print(QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(s.CurrentX, 0);
    EXPECT_DOUBLE_EQ(s.CurrentY, 240);
    s.Print(); // an empty line draws nothing
    EXPECT_DOUBLE_EQ(s.CurrentY, 480);
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_DOUBLE_EQ(s.texts[1].x, 700);
    EXPECT_EQ(s.lines(), QStringList({QStringLiteral("ab c")}));
    s.Cls();
    EXPECT_TRUE(s.texts.empty());
    EXPECT_DOUBLE_EQ(s.CurrentY, 0);
}

} // namespace
