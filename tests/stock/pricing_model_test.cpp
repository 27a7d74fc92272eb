// The pricing engine's rules as the operator meets them: what a profit, a
// hand price, a tax or a tick does to the prices every sale charges.
#include "stock/pricing_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace bv::stock;

namespace {

using Expect = std::vector<std::pair<PriceBox, QString>>;

// A loaded row: tax 1 12.5 and tax 2 0 on every level, cost 5.
PricingModel loaded() {
    // Every other box starts at zero and the price category at 1. load sets the texts without
    // running any rule, so every test starts from the same quiet row.
    PricingModel m;
    for (Level l : kAllLevels) {
        m.load(box(l, PriceColumn::Tax1), QStringLiteral("12.50"));
        m.load(box(l, PriceColumn::Tax2), QStringLiteral("0.00"));
        for (PriceColumn c :
             {PriceColumn::Profit, PriceColumn::Hand, PriceColumn::Excl, PriceColumn::Incl})
            m.load(box(l, c), QStringLiteral("0"));
        m.load(box(l, PriceColumn::ExclShown), QStringLiteral("0.00"));
        m.load(box(l, PriceColumn::InclShown), QStringLiteral("0.00"));
    }
    m.load(PriceBox::Cost, QStringLiteral("5.00"));
    m.load(PriceBox::StockCount, QStringLiteral("0"));
    m.load(PriceBox::PriceCat, QStringLiteral("1"));
    return m;
}

// The operator types a profit: the box takes the focus, then the text.
void typeProfit(PricingModel& m, Level l, const QString& t) {
    m.profitFocused(l, false);
    m.setText(l, PriceColumn::Profit, t);
}

// The hand box takes the focus before its text, the same order typeProfit keeps for the profit
// box.
void typeHand(PricingModel& m, Level l, const QString& t) {
    m.handFocused(l, false);
    m.setText(l, PriceColumn::Hand, t);
}

// Asserts that the switch took, so a case never runs its steps in profit mode by mistake. A fatal
// failure here only returns from this helper.
void priceMode(PricingModel& m) {
    m.selectPrice();
    ASSERT_TRUE(m.priceMode());
}

// Each category its own percentages, so a category read as another shows.
PricingSettings categoryFive() {
    // Each list holds one percentage per price category, the nth for category n. Category 5
    // therefore reads 50 for B, 60 for C and -10 for Special.
    PricingSettings s;
    s.B = {1, 2, 3, 4, 50};
    s.C = {5, 6, 7, 8, 60};
    s.Special = {9, 10, 11, 12, -10};
    return s;
}

// Only the first and third categories carry values: B 7 or 10, C 8 or 20, Special 9 or 30.
PricingSettings categoryThree() {
    PricingSettings s;
    s.B = {7, 0, 10, 0, 0};
    s.C = {8, 0, 20, 0, 0};
    s.Special = {9, 0, 30, 0, 0};
    return s;
}

QString at(const PricingModel& m, Level l, PriceColumn c) {
    return m.text(l, c);
}

// Each case has a name, acts on a freshly loaded model, and lists boxes with the exact text each
// must then hold.
struct Case {
    const char* name;
    std::function<void(PricingModel&)> act;
    Expect expect;
};

} // namespace

TEST(PricingModelTest, TheCasesOfTheModelTable) {
    // Shorthands for a box of level A, B or C, given its column.
    const auto A = [](PriceColumn c) { return box(Level::A, c); };
    const auto B = [](PriceColumn c) { return box(Level::B, c); };
    const auto C = [](PriceColumn c) { return box(Level::C, c); };
    // In the first case, profit 66 on cost 5 gives excl 5 × 1.66 = 8.3 and incl 8.3 × 1.125 =
    // 9.3375, shown as 9.34. The hand box takes the excl price, shown as 8.30.
    const std::vector<Case> cases = {
        {"profit mode, A profit 66",
         [](PricingModel& m) { typeProfit(m, Level::A, QStringLiteral("66")); },
         {{A(PriceColumn::Excl), "8.3"},
          {A(PriceColumn::ExclShown), "8.30"},
          {A(PriceColumn::Incl), "9.3375"},
          {A(PriceColumn::InclShown), "9.34"},
          {A(PriceColumn::Hand), "8.30"}}},
        {"then tax 1 15: the half cent of 9.545 rounds up",
         [](PricingModel& m) {
             // Tax 1 at 15 reprices only the incl price: 8.3 × 1.15 = 9.545, shown as 9.55.
             typeProfit(m, Level::A, QStringLiteral("66"));
             m.setText(Level::A, PriceColumn::Tax1, QStringLiteral("15"));
         },
         {{A(PriceColumn::Incl), "9.545"}, {A(PriceColumn::InclShown), "9.55"}}},
        {"price mode, tick off, hand 11.25",
         [](PricingModel& m) {
             // With the tick off, the hand price is taken as excl. That gives incl 11.25 × 1.125 =
             // 12.65625 and profit (11.25 − 5) / 5 = 125 %.
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("11.25"));
         },
         {{A(PriceColumn::Excl), "11.25"},
          {A(PriceColumn::Incl), "12.65625"},
          {A(PriceColumn::InclShown), "12.66"},
          {A(PriceColumn::Profit), "125"}}},
        {"tick on, hand 11.25",
         [](PricingModel& m) {
             // With the tick on, the hand price includes tax. That gives excl 11.25 / 1.125 = 10
             // and profit (10 − 5) / 5 = 100 %.
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("11.25"));
         },
         {{A(PriceColumn::Excl), "10"}, {A(PriceColumn::Profit), "100"}}},
        {"then leave the hand box",
         [](PricingModel& m) {
             // Leaving the hand box returns true and clears the tick. The excl price 10 is written
             // into the hand box, while the incl price stays 11.25.
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("11.25"));
             EXPECT_TRUE(m.handLeft(Level::A));
             EXPECT_FALSE(m.taxInPrice(Level::A));
         },
         {{A(PriceColumn::Hand), "10"}, {A(PriceColumn::Incl), "11.25"}}},
        {"taxes 12.5 + 2.5, tick on, hand 11.50, then leave: both taxes throughout",
         [](PricingModel& m) {
             // Both taxes come off together: 11.50 / 1.15 = 10, so the margin is 100 and the shown
             // incl price 11.50.
             m.load(box(Level::A, PriceColumn::Tax2), QStringLiteral("2.50"));
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("11.50"));
             EXPECT_TRUE(m.handLeft(Level::A));
         },
         {{A(PriceColumn::Excl), "10"},
          {A(PriceColumn::Profit), "100"},
          {A(PriceColumn::InclShown), "11.50"}}},
        {"taxes 12.5 + 2.5, tick on, hand 11.50: the profit is on the price without both",
         [](PricingModel& m) {
             m.load(box(Level::A, PriceColumn::Tax2), QStringLiteral("2.50"));
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("11.50"));
         },
         {{A(PriceColumn::Excl), "10"},
          {A(PriceColumn::Incl), "11.5"},
          {A(PriceColumn::Profit), "100"}}},
        {"taxes 12.5 + 2.5, hand 11.50, then tick on",
         [](PricingModel& m) {
             // Ticking after typing gives the same prices as ticking first: 11.50 / 1.15 = 10.
             m.load(box(Level::A, PriceColumn::Tax2), QStringLiteral("2.50"));
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("11.50"));
             m.setTaxInPrice(Level::A, true);
         },
         {{A(PriceColumn::Excl), "10"},
          {A(PriceColumn::Incl), "11.5"},
          {A(PriceColumn::Profit), "100"}}},
        {"category 3, AutoFill on, A profit 66: B and C follow, priced by their margins",
         [](PricingModel& m) {
             // Category 3 reads the third value. B's profit is 66 × 1.10 = 72.6 and C's is 66 ×
             // 1.20 = 79.2. Their prices are 5 × 1.726 = 8.63 and 5 × 1.792 = 8.96, and C's incl
             // price is 8.96 × 1.125 = 10.08.
             m.setSettings(categoryThree());
             m.load(PriceBox::PriceCat, QStringLiteral("3"));
             m.setAutoFill(Level::B, true);
             m.setAutoFill(Level::C, true);
             typeProfit(m, Level::A, QStringLiteral("66"));
         },
         {{B(PriceColumn::Profit), "72.6"},
          {C(PriceColumn::Profit), "79.2"},
          {B(PriceColumn::Excl), "8.63"},
          {C(PriceColumn::Excl), "8.96"},
          {C(PriceColumn::InclShown), "10.08"}}},
        {"price mode, tick on, hand 11.25, then the cost 4: the margin is on the excl price",
         [](PricingModel& m) {
             // The new cost reprofits from the excl price 10, not from the hand price with tax:
             // (10 − 4) / 4 = 150 %.
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("11.25"));
             m.setText(PriceBox::Cost, QStringLiteral("4"));
         },
         {{A(PriceColumn::Excl), "10"}, {A(PriceColumn::Profit), "150"}}},
        {"an empty category fills as category 1",
         [](PricingModel& m) {
             // An empty category reads the first value: B 100 × 1.07 = 107 and C 100 × 1.08 = 108.
             m.setSettings(categoryThree());
             m.load(PriceBox::PriceCat, QString());
             m.setAutoFill(Level::B, true);
             m.setAutoFill(Level::C, true);
             typeProfit(m, Level::A, QStringLiteral("100"));
         },
         {{B(PriceColumn::Profit), "107"}, {C(PriceColumn::Profit), "108"}}},
        {"category 5, AutoFill on for B, C and Special, A profit 100",
         [](PricingModel& m) {
             // B 100 × 1.5 = 150, C 100 × 1.6 = 160 and Special 100 × 0.9 = 90.
             m.setSettings(categoryFive());
             m.load(PriceBox::PriceCat, QStringLiteral("5"));
             for (Level l : {Level::B, Level::C, Level::Special})
                 m.setAutoFill(l, true);
             typeProfit(m, Level::A, QStringLiteral("100"));
         },
         {{B(PriceColumn::Profit), "150"},
          {C(PriceColumn::Profit), "160"},
          {box(Level::Special, PriceColumn::Profit), "90"}}},
        {"price mode, category 5, AutoFill on for B, C and Special, A hand 10",
         [](PricingModel& m) {
             // In price mode the hand prices follow by the same percentages: 10 × 1.5 = 15, 10 ×
             // 1.6 = 16 and 10 × 0.9 = 9.
             m.setSettings(categoryFive());
             m.load(PriceBox::PriceCat, QStringLiteral("5"));
             for (Level l : {Level::B, Level::C, Level::Special})
                 m.setAutoFill(l, true);
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("10"));
         },
         {{B(PriceColumn::Hand), "15"},
          {C(PriceColumn::Hand), "16"},
          {box(Level::Special, PriceColumn::Hand), "9"}}},
        {"category 6 fills nothing",
         [](PricingModel& m) {
             // There is no sixth value, so B keeps its loaded 0.
             m.setSettings(categoryThree());
             m.load(PriceBox::PriceCat, QStringLiteral("6"));
             m.setAutoFill(Level::B, true);
             typeProfit(m, Level::A, QStringLiteral("66"));
         },
         {{B(PriceColumn::Profit), "0"}}},
        {"price mode, category 3, B AutoFill on, A hand 10",
         [](PricingModel& m) {
             // B's hand price is 10 × 1.10 = 11. It is taken as excl, giving incl 11 × 1.125 =
             // 12.375.
             m.setSettings(categoryThree());
             m.load(PriceBox::PriceCat, QStringLiteral("3"));
             m.setAutoFill(Level::B, true);
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("10"));
         },
         {{B(PriceColumn::Hand), "11"},
          {B(PriceColumn::Excl), "11"},
          {B(PriceColumn::Incl), "12.375"}}},
        {"price mode, cost 0, hand 10: no profit from a cost of 0",
         [](PricingModel& m) {
             // A margin is reckoned on the cost, so with a cost of 0 the loaded profit 40 stays.
             // The excl and incl prices still follow the hand price.
             m.load(PriceBox::Cost, QStringLiteral("0.00"));
             m.load(box(Level::A, PriceColumn::Profit), QStringLiteral("40"));
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("10"));
         },
         {{A(PriceColumn::Excl), "10"},
          {A(PriceColumn::Incl), "11.25"},
          {A(PriceColumn::Profit), "40"}}},
        {"price mode, A hand left with abc",
         [](PricingModel& m) {
             // Text that is not a number fails on leaving: handLeft returns false, the box reads
             // 0.00 and both prices read 0.
             priceMode(m);
             typeHand(m, Level::A, QStringLiteral("abc"));
             EXPECT_FALSE(m.handLeft(Level::A));
         },
         {{A(PriceColumn::Hand), "0.00"},
          {A(PriceColumn::Excl), "0"},
          {A(PriceColumn::Incl), "0"}}},
        {"a tax of -100 leaves the hand price's excl price as it was",
         [](PricingModel& m) {
             // A tax of −100 makes the divisor 1 + (−100 %) zero. The excl price loaded as 7
             // stays, and only the incl price takes 10.
             m.load(box(Level::A, PriceColumn::Excl), QStringLiteral("7"));
             m.load(box(Level::A, PriceColumn::Tax1), QStringLiteral("-100.00"));
             priceMode(m);
             m.setTaxInPrice(Level::A, true);
             typeHand(m, Level::A, QStringLiteral("10"));
         },
         {{A(PriceColumn::Incl), "10"}, {A(PriceColumn::Excl), "7"}}},
    };
    // Every case starts from its own loaded model. The trace and the box number identify a failing
    // check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PricingModel m = loaded();
        c.act(m);
        for (const auto& [b, text] : c.expect)
            EXPECT_EQ(m.text(b), text) << "box " << static_cast<int>(b);
    }
}

// Tax 15 on every level, cost 5, category 1: B +10 %, C +20 %, Special -10 %.
PricingModel taxFifteenCategoryOne() {
    // Tax 1 is raised to 15 on every level, and B, C and Special fill from A, so only the first
    // category value counts.
    PricingModel m = loaded();
    for (Level l : kAllLevels)
        m.load(box(l, PriceColumn::Tax1), QStringLiteral("15.00"));
    PricingSettings s;
    s.B = {10, 0, 0, 0, 0};
    s.C = {20, 0, 0, 0, 0};
    s.Special = {-10, 0, 0, 0, 0};
    m.setSettings(s);
    for (Level l : {Level::B, Level::C, Level::Special})
        m.setAutoFill(l, true);
    return m;
}

// With every tick on, A's 11.50 is 10 excl. B is then 10 × 1.10 = 11 with incl 12.65, C is 12 and
// 13.80, and Special is 9 and 10.35. The margins follow from cost 5: (11 − 5) / 5 = 120, then 140
// and 80.
TEST(PricingModelTest, AutoFillWithTaxInPriceRaisesPriceAAndKeepsTheTaxIn) {
    PricingModel m = taxFifteenCategoryOne();
    priceMode(m);
    for (Level l : kAllLevels)
        m.setTaxInPrice(l, true);
    typeHand(m, Level::A, QStringLiteral("11.50"));
    // Left, Price A's hand box takes its excl price: the levels filled from
    // it keep what they were given, the tax not taken off a second time.
    ASSERT_TRUE(m.handLeft(Level::A));
    struct Want {
        Level level;
        const char* excl;
        const char* incl;
        const char* margin;
    };
    for (const Want& w :
         {Want{Level::A, "10.00", "11.50", "100"}, Want{Level::B, "11.00", "12.65", "120"},
          Want{Level::C, "12.00", "13.80", "140"}, Want{Level::Special, "9.00", "10.35", "80"}}) {
        SCOPED_TRACE(static_cast<int>(w.level));
        EXPECT_EQ(at(m, w.level, PriceColumn::ExclShown), QLatin1String(w.excl));
        EXPECT_EQ(at(m, w.level, PriceColumn::InclShown), QLatin1String(w.incl));
        // The margin stored beside the price is the price's own.
        EXPECT_EQ(at(m, w.level, PriceColumn::Profit), QLatin1String(w.margin));
    }
}

// A's profit 100 gives B 100 × 1.10 = 110, replacing the loaded 60.5. B is priced at 3.40 × 2.10 =
// 7.14 excl and 7.14 × 1.15 = 8.211 incl, shown as 8.21. Special's 90 gives 3.40 × 1.9 = 6.46.
TEST(PricingModelTest, AFilledMarginPricesItsLevelWhateverItsGuard) {
    PricingModel m = taxFifteenCategoryOne();
    m.load(PriceBox::Cost, QStringLiteral("3.40"));
    // B's own price is from an earlier margin; its guards are closed.
    m.load(box(Level::B, PriceColumn::Profit), QStringLiteral("60.5"));
    typeProfit(m, Level::A, QStringLiteral("100"));
    EXPECT_EQ(at(m, Level::B, PriceColumn::Profit), QStringLiteral("110"));
    EXPECT_EQ(at(m, Level::B, PriceColumn::ExclShown), QStringLiteral("7.14"));
    EXPECT_EQ(at(m, Level::B, PriceColumn::InclShown), QStringLiteral("8.21"));
    EXPECT_EQ(at(m, Level::B, PriceColumn::Hand), QStringLiteral("7.14"));
    EXPECT_EQ(at(m, Level::Special, PriceColumn::ExclShown), QStringLiteral("6.46"));
}

// The cost is 10. A at 9.99 is flagged. B at 0.00 is not, because a zero price is left alone. C at
// 5.00 is spared only while it uses the special price. Index 0 of the flags is A.
TEST(PricingModelTest, BelowCostFlagsAPriceUnderTheCostThatIsNotZeroOrOnSpecial) {
    PricingModel m = loaded();
    m.load(PriceBox::Cost, QStringLiteral("10.00"));
    m.load(box(Level::A, PriceColumn::ExclShown), QStringLiteral("9.99"));
    m.load(box(Level::B, PriceColumn::ExclShown), QStringLiteral("0.00"));
    m.load(box(Level::C, PriceColumn::ExclShown), QStringLiteral("5.00"));
    m.load(box(Level::Special, PriceColumn::ExclShown), QStringLiteral("1.00"));
    m.setUseSpecial(Level::C, true);
    const auto flagged = m.belowCost();
    EXPECT_TRUE(flagged[0]);
    EXPECT_FALSE(flagged[1]);
    EXPECT_FALSE(flagged[2]);
    m.setUseSpecial(Level::C, false);
    EXPECT_TRUE(m.belowCost()[2]);
}

TEST(PricingModelTest, LoadingAndRewritingTheSameTextRunNothing) {
    PricingModel m = loaded();
    m.profitFocused(Level::A, true); // the guard open, as after typing a profit
    // Loading a row's texts runs no rule, whatever the guards.
    m.load(box(Level::A, PriceColumn::Profit), QStringLiteral("66"));
    m.load(box(Level::A, PriceColumn::Tax1), QStringLiteral("12.5"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("0"));
    // The text a box holds, written again, is no change.
    m.setText(Level::A, PriceColumn::Profit, QStringLiteral("66"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("0"));
    // The comparison is on the text, not the number: "66.0" differs from "66", so the profit
    // reprices to 8.3.
    m.setText(Level::A, PriceColumn::Profit, QStringLiteral("66.0"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("8.3"));
}

TEST(PricingModelTest, TheGuardsKeepAProfitAndTheHandPriceFromRewritingEachOther) {
    PricingModel m = loaded();
    // After an activation both guards are closed: a profit written by the
    // program reprices nothing until the operator enters the profit box.
    m.setText(Level::A, PriceColumn::Profit, QStringLiteral("50"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("0"));
    // 50 % on cost 5 gives 7.5.
    typeProfit(m, Level::A, QStringLiteral("50"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("7.5"));
    // Typing a profit: the excl price it sets does not rewrite it.
    priceMode(m);
    // The profit is still 50 after the switch to price mode.
    EXPECT_EQ(at(m, Level::A, PriceColumn::Profit), QStringLiteral("50"));
    // Typing a hand price rewrites the profit, which reprices nothing back.
    typeHand(m, Level::A, QStringLiteral("6"));
    // (6 − 5) / 5 = 20 %.
    EXPECT_EQ(at(m, Level::A, PriceColumn::Profit), QStringLiteral("20"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("6"));
    // closeGuards shuts both of level A's guards, the state an activation leaves.
    m.closeGuards();
    EXPECT_TRUE(m.marginToPriceClosed(Level::A) && m.priceToMarginClosed(Level::A));
}

TEST(PricingModelTest, LeavingPriceModeUnticksTaxInPriceAndOpensTheSecondTax) {
    // tax2Enabled is false on a freshly loaded model and true once profit mode is selected.
    // sellPriceMode reports 1 in price mode and 0 in profit mode.
    PricingModel m = loaded();
    EXPECT_FALSE(m.tax2Enabled());
    priceMode(m);
    EXPECT_EQ(m.sellPriceMode(), 1);
    m.setTaxInPrice(Level::A, true);
    typeHand(m, Level::A, QStringLiteral("11.25"));
    m.selectProfit();
    EXPECT_FALSE(m.priceMode());
    EXPECT_EQ(m.sellPriceMode(), 0);
    EXPECT_FALSE(m.taxInPrice(Level::A));
    EXPECT_TRUE(m.tax2Enabled());
    // The tick went off: the hand price is taken as excl of tax again.
    EXPECT_EQ(at(m, Level::A, PriceColumn::Excl), QStringLiteral("11.25"));
    EXPECT_EQ(at(m, Level::A, PriceColumn::Incl), QStringLiteral("12.65625"));
}

TEST(PricingModelTest, TheCostRepricesInProfitModeAndReprofitsInPriceMode) {
    // Stock count 4 and profit 100 on every level. Cost 2 gives excl 4 and a stock value of 4 × 2
    // = 8.00. In price mode, cost 1 reprofits to (4 − 1) / 1 = 300. Cost 0 leaves the profit at
    // 300 while the stock value drops to 0.00.
    PricingModel m = loaded();
    m.load(PriceBox::StockCount, QStringLiteral("4"));
    for (Level l : kAllLevels)
        m.load(box(l, PriceColumn::Profit), QStringLiteral("100"));
    m.setText(PriceBox::Cost, QStringLiteral("2"));
    for (Level l : kAllLevels)
        EXPECT_EQ(at(m, l, PriceColumn::Excl), QStringLiteral("4"));
    EXPECT_EQ(m.text(PriceBox::StockValue), QStringLiteral("8.00"));
    priceMode(m); // the hand prices take the excl prices
    m.setText(PriceBox::Cost, QStringLiteral("1"));
    for (Level l : kAllLevels)
        EXPECT_EQ(at(m, l, PriceColumn::Profit), QStringLiteral("300"));
    m.setText(PriceBox::Cost, QStringLiteral("0"));
    for (Level l : kAllLevels)
        EXPECT_EQ(at(m, l, PriceColumn::Profit), QStringLiteral("300"));
    EXPECT_EQ(m.text(PriceBox::StockValue), QStringLiteral("0.00"));
}

TEST(PricingModelTest, UseSpecialFollowsTheThreeTicksWhenOneTakesTheFocus) {
    // Ticking B alone leaves specialFlag as it was. The flag is recomputed from the three ticks
    // only when specialTickFocused runs.
    PricingModel m = loaded();
    m.setUseSpecial(Level::B, true);
    EXPECT_FALSE(m.specialFlag());
    m.specialTickFocused();
    EXPECT_TRUE(m.specialFlag());
    m.setUseSpecial(Level::B, false);
    m.specialTickFocused();
    EXPECT_FALSE(m.specialFlag());
}
