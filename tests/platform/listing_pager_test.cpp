#include "platform/listing_pager.h"
#include "platform/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using bv::platform::ListingPager;
using bv::platform::RecordingSurface;

// 30 rows of 240 twips (10 points on the recorder) from y = 100 on a page of
// 420 pixels at 15 twips a pixel: after row 26 the position (6340 twips,
// 422.7 pixels) is past the page.
struct Listing {
    RecordingSurface page;
    int asked = 0;
    int drawn = 0;
    bool run(bool answer) {
        page.Font.size = 10;
        ListingPager pager(page, 420, [&] {
            ++asked;
            return answer;
        });
        page.CurrentY = 5000; // where an earlier listing left it
        pager.begin();
        for (int row = 1; row <= 30; ++row) {
            page.Print(QString::number(row));
            ++drawn;
            if (!pager.lineDone()) return false;
        }
        return true;
    }
};

TEST(ListingPagerTest, AsksOnceWhenALinePassesThePageAndNoStops) {
    Listing l;
    EXPECT_FALSE(l.run(false));
    EXPECT_EQ(l.asked, 1);
    EXPECT_EQ(l.drawn, 26);
    EXPECT_EQ(l.page.clears, 1); // begin's; the last page stays up
    EXPECT_DOUBLE_EQ(l.page.texts.front().y, bv::platform::kListingTopTwips);
    EXPECT_EQ(l.page.texts.back().text, QStringLiteral("26"));
}

TEST(ListingPagerTest, YesClearsThePageAndGoesOnBelowAnEmptyLine) {
    Listing l;
    EXPECT_TRUE(l.run(true));
    EXPECT_EQ(l.asked, 1);
    EXPECT_EQ(l.page.clears, 2);
    ASSERT_EQ(l.page.texts.size(), 4u); // rows 27-30 on the second page
    EXPECT_EQ(l.page.texts.front().text, QStringLiteral("27"));
    EXPECT_DOUBLE_EQ(l.page.texts.front().y, 240);
}

TEST(ListingPagerTest, AShortListingNeverAsks) {
    RecordingSurface page;
    page.Font.size = 10;
    int asked = 0;
    ListingPager pager(page, 720, [&] { return ++asked, true; });
    for (int row = 0; row < 30; ++row) {
        page.Print(QStringLiteral("x"));
        EXPECT_TRUE(pager.lineDone());
    }
    EXPECT_EQ(asked, 0);
}

} // namespace
