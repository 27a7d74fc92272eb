// The calculator's keys as the operator presses them, and what Apply writes.
#include "sales/calculator.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace bv;
using sales::CalculatorState;

namespace {

// Presses keys: digits, "." the separator, the operators, "%", "E" for CE,
// "C" for C. Returns the number of "Can't divide by zero" refusals.
int press(CalculatorState& c, const char* keys) {
    int refused = 0;
    for (const char* k = keys; *k; ++k) {
        if (*k >= '0' && *k <= '9')
            c.digit(*k - '0');
        else if (*k == '.')
            c.decimal();
        else if (*k == '%')
            c.percent();
        else if (*k == 'E')
            c.clearEntry();
        else if (*k == 'C')
            c.clear();
        else if (!c.op(QLatin1Char(*k)))
            ++refused;
    }
    return refused;
}

TEST(Calculator, KeySequencesAndTheirReadouts) {
    struct Case {
        const char* keys;
        const char* readout;
        int refused = 0;
    };
    const Case cases[] = {
        {"12", "12."},       {"12.5", "12.5"},    {"5+3=", "8.00"},    {"5+3=+2=", "10.00"},
        {"-4+1=", "-3.00"},  {"6/0=", "6.00", 1}, {"50+10%=", "5.00"}, {"9X-2=", "-18.00"},
        {".5", "0.5"},       {"-.5X2=", "-1.00"}, {"7E", "0."},        {"5+3C", "0."},
        {"2X3X4=", "24.00"},
    };
    for (const Case& c : cases) {
        CalculatorState calc;
        EXPECT_EQ(press(calc, c.keys), c.refused) << c.keys;
        EXPECT_EQ(calc.readout(), QLatin1String(c.readout)) << c.keys;
    }
}

TEST(Calculator, ApplyWritesADotWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CalculatorState calc;
    press(calc, "12.5");
    EXPECT_EQ(calc.quantityText(), QStringLiteral("12.5"));
    EXPECT_EQ(calc.moneyText(), QStringLiteral("12.50"));
    calc.clear();
    press(calc, "7");
    EXPECT_EQ(calc.readout(), QStringLiteral("7."));
    EXPECT_EQ(calc.quantityText(), QStringLiteral("7"));
    calc.clear();
    press(calc, "1/4=");
    EXPECT_EQ(calc.moneyText(), QStringLiteral("0.25"));
    QLocale::setDefault(before);
}

TEST(Calculator, ApplyIsEnabledOnlyForTheBoxesItCanWrite) {
    using namespace sales;
    for (int t : {22, 23, 24, 25, 26, 2, 5, 1, 4}) {
        EXPECT_TRUE(applyEnabled(kCallerChargeSummary, t)) << t;
        EXPECT_TRUE(applyEnabled(kCallerDiscount, t)) << t;
    }
    EXPECT_FALSE(applyEnabled(kCallerChargeSummary, 3));
    EXPECT_FALSE(applyEnabled(kCallerDiscount, 0));
    EXPECT_TRUE(applyEnabled(kCallerPriceComputer, 0));
    EXPECT_FALSE(applyEnabled(kCallerSalesScreen, 22));
}

} // namespace
