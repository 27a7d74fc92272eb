#include "core/state.h"
#include "platform/db.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using bv::core::state;
using bv::platform::Database;
using namespace bv::settings;

namespace {

class ColumnLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        bv::core::resetState();
        resetSettings();
    }
    void TearDown() override { resetSettings(); }

    void store(const QString& field, const QVariant& value) {
        Database::openPrivate(folder.file("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE PrintSettings SET %1 = ?")
                       .arg(bv::platform::quoteIdentifier(field)),
                   {value});
    }
    const ColumnLayout& columns() { return settings().columns(); }

    bv::test::TillFolder folder;
};

TEST_F(ColumnLayoutsTest, PositionsAreScaledByPrintMult) {
    struct Case {
        const char* mult;
        const char* position;
        double x;
    };
    const Case cases[] = {
        {"1", "500", 500},   {"1.25", "500", 625},
        {"1.6", "500", 800}, {"1.25", "781.25", 976.5625},
        {"1.25", "", 0},     {"1.25", "0.00", 0},
        {"1.25", "abc", 0},  {"", "500", 0}, // the factor never stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mult) + " x " + c.position);
        resetSettings();
        store("PrintMult", c.mult);
        store("PSales3", c.position);
        PreOption205Click();
        EXPECT_DOUBLE_EQ(columns().x(3), c.x);
        EXPECT_EQ(columns().pos(3), c.position);
    }
}

TEST_F(ColumnLayoutsTest, TheLastLoadWins) {
    store("PrintMult", "1.6");
    store("PSales1", "1000");
    store("SSales1", "200");
    PreOption205Click();
    EXPECT_DOUBLE_EQ(columns().x(1), 1600);
    EXPECT_EQ(columns().Caption[5], "Unit");
    PreOption201click();
    EXPECT_DOUBLE_EQ(columns().x(1), 320);
    EXPECT_EQ(columns().Caption[5], "unit");
    EXPECT_EQ(columns().Caption[9], "");
}

TEST_F(ColumnLayoutsTest, AFreshRecordDrawsNoUsedColumnAtZero) {
    const struct {
        void (*load)();
        int used;
    } layouts[] = {{PreOption201click, 9},  {PreOption202Click, 12}, {PreOption203Click, 11},
                   {PreOption204Click, 8},  {PreOption205Click, 9},  {PreOption206Click, 12},
                   {PreOption207Click, 11}, {PreOption208Click, 8}};
    for (const auto& l : layouts) {
        l.load();
        for (int k = 1; k <= l.used; ++k) {
            EXPECT_GT(columns().x(k), 0) << "column " << k;
            if (k > 1) {
                EXPECT_GT(columns().x(k), columns().x(k - 1)) << "column " << k;
            }
        }
    }
}

TEST_F(ColumnLayoutsTest, APositionThatCannotBeReadKeepsThePreviousLayoutsValue) {
    // A position that holds no value, and one the record lacks altogether.
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "column dropped" : "column NULL");
        resetSettings();
        auto db = Database::openPrivate(folder.file("Constant.mdb"));
        for (int k = 9; k <= 12; ++k)
            db->exec(dropped
                         ? QStringLiteral("ALTER TABLE PrintSettings DROP COLUMN SStock%1").arg(k)
                         : QStringLiteral("UPDATE PrintSettings SET SStock%1 = NULL").arg(k));
        db.reset();
        store("SDay10", "8500");
        PreOption202Click();
        PreOption204Click();
        EXPECT_EQ(columns().pos(10), "8500");
        EXPECT_DOUBLE_EQ(columns().x(10), 8500);
        EXPECT_EQ(columns().pos(1), "100") << "a readable position is loaded";
        EXPECT_EQ(columns().Caption[9], ""); // the stock layout's captions all the same
    }
}

TEST_F(ColumnLayoutsTest, TheLoadedSetGoesWithThePrintingOnePage) {
    PreOption201click();
    EXPECT_GT(columns().x(1), 0);
    ASSERT_TRUE(settings().ok(Page::Networking));
    EXPECT_EQ(columns().x(1), 0);
    EXPECT_EQ(columns().Caption[0], "1");
}

TEST_F(ColumnLayoutsTest, AnUnreadableRecordIsNeverReportedToTheListing) {
    state().settings.PreviewPageHeight = 550;
    Database::openPrivate(folder.file("Constant.mdb"))->exec("DELETE FROM PrintSettings");
    EXPECT_NO_THROW(PreOption201click());
    EXPECT_EQ(columns().x(1), 0);
    EXPECT_EQ(columns().Caption[0], "1");
    EXPECT_NO_THROW(applyPreviewPageHeight());
    EXPECT_EQ(state().settings.PreviewPageHeight, 550);
}

TEST_F(ColumnLayoutsTest, PreviewPageHeightFollowsTheResolutionTicks) {
    struct Case {
        int lo, med, hi;
        int height;
    };
    const Case cases[] = {
        {1, 0, 0, 420}, {1, 1, 0, 420}, {0, 1, 0, 550}, {0, 0, 1, 720}, {0, 0, 0, 720}};
    for (const Case& c : cases) {
        resetSettings();
        store("LoRes", c.lo);
        store("MedRes", c.med);
        store("HiRes", c.hi);
        EXPECT_EQ(previewPageHeight(settings().page(Page::Printing1)), c.height);
        applyPreviewPageHeight();
        EXPECT_EQ(state().settings.PreviewPageHeight, c.height);
    }
}

} // namespace
