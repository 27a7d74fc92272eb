// The selling-price derivations of the non-inventory and price-change window.
#include "sales/price_entry.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

TEST(PriceEntry, DerivedPricesWithAndWithoutTax) {
    struct Case {
        const char* price;
        const char* tax;
        bool includesTax;
        const char* excl;
        const char* incl;
    };
    const Case cases[] = {
        {"11.25", "12.5", true, "10.00", "11.25"},
        {"11.25", "12.5", false, "11.25", "12.66"},
        // A price typed with its tax is charged as typed, never a cent off
        // by way of the rounded excl price (1.05 and 4.01 would be).
        {"1.04", "17.5", true, "0.89", "1.04"},
        {"4.00", "12.5", true, "3.56", "4.00"},
        {"20.00", "12.49", false, "20.00", "22.50"},
        // A refund.
        {"-5", "12.5", false, "-5.00", "-5.63"},
        {"abc", "12.5", false, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        const auto d =
            sales::derivePrices(QLatin1String(c.price), QLatin1String(c.tax), c.includesTax);
        EXPECT_EQ(d.excl.value_or(QStringLiteral("-")), QLatin1String(c.excl)) << c.price;
        EXPECT_EQ(d.incl.value_or(QStringLiteral("-")), QLatin1String(c.incl)) << c.price;
    }
}

TEST(PriceEntry, AStepThatCannotBeComputedKeepsItsBox) {
    // 1 + t/100 is 0: the excl price has no value and keeps its text; the
    // incl price is the price typed.
    const auto d = sales::derivePrices(QStringLiteral("10"), QStringLiteral("-100"), true);
    EXPECT_FALSE(d.excl.has_value());
    EXPECT_EQ(d.incl, QStringLiteral("10.00"));
}

TEST(PriceEntry, AStoredRateIsBothTaxesAddedAndNothingWhenNeitherIsStored) {
    EXPECT_EQ(sales::storedTaxRate(12.5, QVariant()), 12.5);
    EXPECT_EQ(sales::storedTaxRate(12.5, 2.5), 15.0);
    EXPECT_EQ(sales::storedTaxRate(QVariant(), QStringLiteral("3")), 3.0);
    // A rate of 0 is stored: a tax-free item stays tax-free.
    EXPECT_EQ(sales::storedTaxRate(0, QVariant()), 0.0);
    EXPECT_EQ(sales::storedTaxRate(QVariant(), QVariant()), std::nullopt);
    EXPECT_EQ(sales::storedTaxRate(QStringLiteral(""), QStringLiteral(" ")), std::nullopt);
}

TEST(PriceEntry, AStoredRateCountsOnlyWhenTheItemsPricesWereMadeWithIt) {
    struct Case {
        std::optional<double> stored;
        double excl, incl;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {12.5, 3.32, 3.74, 12.5},          // the shown incl price, rounded
        {12.5, 3.55555555555556, 4, 12.5}, // a hand price with the tax in it
        {12.5, 4.98, 5.60, 12.5},
        {0, 1.99, 2.24, std::nullopt}, // the file's 0, prices with tax
        {0, 2, 2, 0.0},                // tax-free
        {std::nullopt, 2, 2, std::nullopt},
        {12.5, 10, 11.27, std::nullopt}, // two cents off: another rate
    };
    for (const Case& c : cases)
        EXPECT_EQ(sales::rateOfPrices(c.stored, c.excl, c.incl), c.rate) << c.excl << " " << c.incl;
}

TEST(PriceEntry, TaxPercentageOfALineAndProfit) {
    EXPECT_EQ(sales::taxPercentOf(8.89, 10.00), QStringLiteral("12.49"));
    EXPECT_EQ(sales::taxPercentOf(10, 10), QStringLiteral("0.00"));
    // No price excluding tax: no percentage, shown as 0.00 (never inf/nan).
    EXPECT_EQ(sales::taxPercentOf(0, 2.5), QStringLiteral("0.00"));
    EXPECT_EQ(sales::taxPercentOf(0, 0), QStringLiteral("0.00"));
    EXPECT_EQ(sales::profitText(QStringLiteral("10.00"), QStringLiteral("6.5")),
              QStringLiteral("3.50"));
}

} // namespace
