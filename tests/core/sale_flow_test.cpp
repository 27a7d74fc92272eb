#include "core/sale_flow.h"

#include <gtest/gtest.h>

namespace {

using namespace bv::core;

struct HandOverCase {
    DoneMember member;
    bool returnedToReaderKept;
    bool numLock;
    bool returnedFromCheckoutCleared;
};

class DoneHandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(DoneHandOverTest, ChangesTheStateOfItsMember) {
    const HandOverCase& c = GetParam();
    AppState s;
    s.reader.ReaderOn = true;
    s.reader.ReturnedToReader = true;
    s.flags.ChargeSummaryReady = true;
    s.flags.ReturnedFromCheckout = true;
    s.item.CurrentItem = QStringLiteral("Milk");
    s.item.CurrentPriceIncl = 2.5;

    applyDoneHandOver(s, c.member);

    EXPECT_TRUE(s.reader.ReaderBlocked);
    EXPECT_FALSE(s.reader.ReaderOn);
    EXPECT_FALSE(s.flags.ChargeSummaryReady);
    EXPECT_EQ(s.reader.ReturnedToReader, c.returnedToReaderKept);
    EXPECT_EQ(s.flags.NumLockRequest, c.numLock);
    EXPECT_EQ(s.flags.ReturnedFromCheckout, !c.returnedFromCheckoutCleared);
    EXPECT_EQ(s.item.CurrentItem, QStringLiteral("0"));
    EXPECT_EQ(s.item.CurrentPriceIncl, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Members, DoneHandOverTest,
    ::testing::Values(HandOverCase{DoneMember::SalesScreen, false, true, false},
                      HandOverCase{DoneMember::Reader, true, true, false},
                      HandOverCase{DoneMember::Schedule, true, false, true},
                      HandOverCase{DoneMember::RunningTotals, true, true, true}));

TEST(ReaderRulesTest, OffSwitchWinsOverEveryOtherSwitch) {
    ReaderMode r;
    EXPECT_FALSE(readerWanted(r));
    r.ReaderResume = true;
    EXPECT_TRUE(readerWanted(r));
    r.BarcoderOff = true;
    EXPECT_FALSE(readerWanted(r));
    EXPECT_FALSE(readerShowing(r, false));
    r.BarcoderOff = false;
    EXPECT_TRUE(readerShowing(r, false));
    EXPECT_FALSE(readerShowing(r, true));
}

} // namespace
