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
        // The incl price comes from the rounded excl price: a cent off.
        {"1.04", "17.5", true, "0.89", "1.05"},
        {"20.00", "12.49", false, "20.00", "22.50"},
        // A refund.
        {"-5", "12.5", false, "-5.00", "-5.63"},
        {"abc", "12.5", false, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        const auto d = sales::derivePrices(QLatin1String(c.price), QLatin1String(c.tax),
                                           c.includesTax, QStringLiteral("9.99"));
        EXPECT_EQ(d.excl.value_or(QStringLiteral("-")), QLatin1String(c.excl)) << c.price;
        EXPECT_EQ(d.incl.value_or(QStringLiteral("-")), QLatin1String(c.incl)) << c.price;
    }
}

TEST(PriceEntry, AStepThatCannotBeComputedKeepsItsBox) {
    // 1 + t/100 is 0: the excl price has no value and keeps its text; the
    // incl price is worked from that text.
    const auto d = sales::derivePrices(QStringLiteral("10"), QStringLiteral("-100"), true,
                                       QStringLiteral("4.00"));
    EXPECT_FALSE(d.excl.has_value());
    EXPECT_EQ(d.incl, QStringLiteral("0.00"));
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
