#include "checkout/charge_model.h"
#include "checkout/discount_model.h"

#include "platform/dialogs.h"
#include "support/till_folder.h"

#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace bv::checkout;
using bv::platform::DialogScript;
using bv::platform::MsgResult;
using DB = DiscountBox;

namespace {

struct Calculator {
    bv::test::QuietSeams quiet;
    DialogScript dialogs;
    DiscountModel m;
    int calculatorCaller = 0;
    explicit Calculator(const QString& sale) { m.activate(sale, calculatorCaller); }
};

TEST(DiscountModel, PercentAmountAndNetTotal) {
    struct Case {
        const char* sale;
        DiscountMode mode;
        DB box;
        const char* typed;
        const char* given;
        const char* net;
    };
    const Case cases[] = {
        {"200.00", DiscountMode::Percent, DB::DiscountPercent, "12.5", "25.00", "175.00"},
        {"200.00", DiscountMode::Amount, DB::DiscountFixed, "15", "15.00", "185.00"},
        {"200.00", DiscountMode::Amount, DB::DiscountNet, "180", "20.00", "180"},
        {"200.00", DiscountMode::Amount, DB::DiscountFixed, "250", "250.00", "-50.00"},
    };
    for (const Case& c : cases) {
        Calculator calc(c.sale);
        calc.m.selectMode(c.mode, {});
        if (c.box == DB::DiscountNet) calc.m.enter(DB::DiscountNet, false);
        calc.m.setText(c.box, c.typed);
        EXPECT_EQ(calc.m.text(DB::DiscountGiven), c.given) << c.typed;
        // The net box keeps what the operator is typing while it has the focus.
        EXPECT_EQ(calc.m.text(DB::DiscountNet), c.net) << c.typed;
    }
}

TEST(DiscountModel, OkWritesTheNegativeDiscountAndWarnsWhenUnusual) {
    bv::test::QuietSeams quiet;
    DialogScript dialogs;
    ChargeSettings s;
    s.ItemsInclTax = true;
    ChargeModel charge(s);
    charge.setText(Box::GrossInclTaxIn, "25.00");
    charge.setText(Box::GrossExclTaxIn, "22.00");
    ChargeVisit visit;
    visit.SaleGrossInclTax = "25.00";
    charge.activate(visit);

    // 7.5 % of 25.00 typed in: 1.875 until OK rounds it.
    DiscountModel m;
    int caller = 0;
    m.activate(charge.text(Box::ChargeGrossTotal), caller);
    m.selectMode(DiscountMode::Percent, {});
    m.setText(DB::DiscountPercent, "7.5");
    EXPECT_TRUE(m.leave(DB::DiscountPercent));
    EXPECT_EQ(m.text(DB::DiscountGiven), "1.875");
    EXPECT_EQ(m.text(DB::DiscountNet), "23.13");
    charge.applyDiscount(m.ok());
    EXPECT_EQ(charge.text(Box::DiscountAmount), "-1.88");
    EXPECT_EQ(charge.text(Box::ChargeTotal), "23.12");
    EXPECT_TRUE(dialogs.shown().empty());

    // A discount larger than the sale is warned of and then applied.
    m.activate("200.00", caller);
    m.setText(DB::DiscountFixed, "250");
    dialogs.answer(MsgResult::Ok);
    EXPECT_DOUBLE_EQ(m.ok(), 250);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, "Unusual Discount Selected");
    EXPECT_EQ(quiet.beeps(), 1);
}

TEST(DiscountModel, BadEntriesFallBack) {
    Calculator calc("200.00");
    calc.m.enter(DB::DiscountNet, false);
    calc.m.setText(DB::DiscountNet, "abc");
    EXPECT_FALSE(calc.m.leave(DB::DiscountNet));
    EXPECT_EQ(calc.m.text(DB::DiscountNet), "200.00");
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "0.00");

    calc.m.selectMode(DiscountMode::Percent, {});
    calc.m.setText(DB::DiscountPercent, "x5");
    EXPECT_FALSE(calc.m.leave(DB::DiscountPercent));
    EXPECT_EQ(calc.m.text(DB::DiscountPercent), "0.00");
    EXPECT_EQ(calc.quiet.beeps(), 2);
}

TEST(DiscountModel, TheNetFollowsTheAmountOnceTheNetBoxIsLeft) {
    // The net total had the focus first (its own typing must not be
    // written back), then the amount box: the net follows the amount again.
    Calculator calc("200.00");
    calc.m.enter(DB::DiscountNet, false);
    calc.m.setText(DB::DiscountNet, "190");
    calc.m.enter(DB::DiscountFixed, false);
    calc.m.setText(DB::DiscountFixed, "20");
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "20.00");
    EXPECT_EQ(calc.m.text(DB::DiscountNet), "180.00");
}

TEST(DiscountModel, OkChecksTheTypedBoxesAgain) {
    const QString tooBig = QStringLiteral("9") + QString(20, u'9');
    const struct {
        DiscountMode mode;
        DB box;
        QString typed;
        const char* fallback; // none: past the bound, kept after the warning
    } cases[] = {
        {DiscountMode::Amount, DB::DiscountFixed, "20abc", "0.00"},
        {DiscountMode::Amount, DB::DiscountFixed, tooBig, nullptr},
        {DiscountMode::Percent, DB::DiscountPercent, "1O", "0.00"},
        {DiscountMode::Percent, DB::DiscountPercent, "1000000000", nullptr},
        {DiscountMode::Amount, DB::DiscountNet, "18O", "200.00"},
        {DiscountMode::Amount, DB::DiscountNet, "12345678901234567", nullptr},
    };
    for (const auto& c : cases) {
        Calculator calc("200.00");
        calc.m.selectMode(c.mode, {});
        if (c.box == DB::DiscountNet) calc.m.enter(DB::DiscountNet, false);
        calc.m.setText(c.box, c.typed);
        if (!c.fallback) calc.dialogs.answer(MsgResult::Ok);
        EXPECT_EQ(calc.m.recheck(), std::optional<DB>(c.box)) << c.typed.left(20).toStdString();
        if (c.fallback) {
            EXPECT_EQ(calc.m.text(c.box), c.fallback);
            EXPECT_EQ(calc.quiet.beeps(), 1);
            EXPECT_FALSE(calc.m.recheck());
        } else {
            EXPECT_EQ(calc.m.text(c.box), c.typed);
            ASSERT_EQ(calc.dialogs.shown().size(), 1u);
            EXPECT_EQ(calc.dialogs.shown()[0].msg.title, "Number Too Large");
            EXPECT_EQ(calc.quiet.beeps(), 0);
        }
    }
    Calculator calc("200.00");
    calc.m.setText(DB::DiscountFixed, "15");
    EXPECT_FALSE(calc.m.recheck());
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "15.00");
}

TEST(DiscountModel, ActivationAfterTheCalculatorKeepsTheEntries) {
    Calculator calc("200.00");
    calc.m.setText(DB::DiscountFixed, "15");
    calc.calculatorCaller = 58;
    EXPECT_FALSE(calc.m.activate("200.00", calc.calculatorCaller));
    EXPECT_EQ(calc.calculatorCaller, 0);
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "15.00");
    EXPECT_TRUE(calc.m.activate("200.00", calc.calculatorCaller));
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "0");
    EXPECT_EQ(calc.m.mode(), DiscountMode::Amount);
}

TEST(DiscountTiers, TheFirstThresholdBelowTheSaleFromTierFiveDown) {
    DiscountTiers full;
    full.DCYN = true;
    full.DCDoll = {"100", "500", "1000", "2000", "5000"};
    full.DCPerc = {"5", "10", "15", "20", "25"};
    EXPECT_DOUBLE_EQ(tierDiscount(600, full), 60);
    EXPECT_DOUBLE_EQ(tierDiscount(500, full), 25) << "exactly 500 is not above tier 2";
    EXPECT_DOUBLE_EQ(tierDiscount(100, full), 0);
    EXPECT_DOUBLE_EQ(tierDiscount(6000, full), 1500);

    // Empty tiers count as 0: tier 5 catches every sale and gives nothing.
    DiscountTiers partial;
    partial.DCDoll = {"100", "500", "", "", ""};
    partial.DCPerc = {"5", "10", "", "", ""};
    EXPECT_DOUBLE_EQ(tierDiscount(600, partial), 0);

    Calculator calc("600.00");
    calc.m.selectMode(DiscountMode::Auto, full);
    EXPECT_EQ(calc.m.text(DB::DiscountGiven), "60.00");
    EXPECT_EQ(calc.m.text(DB::DiscountNet), "540.00");
    EXPECT_FALSE(calc.m.percentEnabled());
    EXPECT_FALSE(calc.m.fixedEnabled());
}

} // namespace
