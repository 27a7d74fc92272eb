#include "data/number_text.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace {

using namespace bv::data;

struct ParseCase {
    const char* text;
    double expected;
};

TEST(NumberTextTest, ParseNumberTakesTheLeadingNumber) {
    // clang-format off
    const ParseCase cases[] = {
        {"12", 12},          {"  12.5kg", 12.5},   {"\t7", 7},
        {"-3", -3},          {"+4", 4},            {"-.5", -0.5},
        {".5", 0.5},         {"5.", 5},            {"1.2.3", 1.2},
        {"1e3", 1000},       {"1E3", 1000},        {"2.5e-1", 0.25},
        {"1e+2x", 100},      {"1e", 1},            {"1e+", 1},
        {"1ex", 1},          {"12abc", 12},        {"1,000", 1},
        {"1 2", 1},          {"abc", 0},           {"", 0},
        {"$5", 0},           {"-", 0},             {".", 0},
        {"- 5", 0},          {"&H10", 0},          {"0x10", 0},
        {"1e999", 0},        {"007", 7},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(NumberTextTest, StrictNumberWantsTheWholeText) {
    // clang-format off
    const char* accepted[] = {
        "0", "12", "-3", "+4", "12.50", "5.", ".5", "-.5", "  7  ", "\t7", "007",
    };
    const char* refused[] = {
        "", " ", ".", "-", "+", "-.", "1,000", "1.000.0", "$5", "5$", "1e3", "1E3",
        "&H10", "0x10", "1 2", "- 5", "5-", "12abc", "abc", "--5", "1.2.3", "٣",
    };
    // clang-format on
    for (const char* t : accepted)
        EXPECT_TRUE(isStrictNumber(QString::fromUtf8(t))) << t;
    for (const char* t : refused)
        EXPECT_FALSE(isStrictNumber(QString::fromUtf8(t))) << t;
}

// Every amount an operator types passes one bound: a text past what a double
// holds, or past a magnitude a shop never reaches, is refused, never read as
// the 0 the lenient parser makes of it.
TEST(NumberTextTest, StrictAmountHasOneBound) {
    const QString nines(10000, u'9');
    const QString hugeOne = QStringLiteral("1") + QString(400, u'0');
    const QString big300 = QStringLiteral("1") + QString(300, u'0');
    const struct {
        QString text;
        bool amount;
        bool cents;
    } cases[] = {
        {QStringLiteral("20"), true, true},
        {QStringLiteral(" -12.50 "), true, true},
        {QStringLiteral("999999999.99"), true, true},
        {QStringLiteral("000000001000.5"), true, true}, // leading zeros are not digits held
        {QStringLiteral("0.000000000000000001"), true, false},
        {QStringLiteral("123456789.012345"), true, false}, // 15 significant digits
        {QStringLiteral("12.345"), true, false},
        {QStringLiteral("12.3450"), true, false},
        {QStringLiteral("1000000000"), false, false},
        {QStringLiteral("-1000000000.00"), false, false},
        {QStringLiteral("12345678.90123456"), false, false}, // 16 significant digits
        {QStringLiteral("92233720368547758"), false, false},
        {QStringLiteral("99999999999999999999"), false, false},
        {nines, false, false},
        {hugeOne, false, false},
        {big300, false, false},
        {QStringLiteral("20abc"), false, false},
        {QStringLiteral("2O"), false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isStrictAmount(c.text), c.amount) << c.text.left(40).toStdString();
        EXPECT_EQ(isStrictCents(c.text), c.cents) << c.text.left(40).toStdString();
        // A number that fails is one past the bound; the rest are no number.
        const AmountCheck expected = c.amount                 ? AmountCheck::Amount
                                     : isStrictNumber(c.text) ? AmountCheck::TooLarge
                                                              : AmountCheck::NotANumber;
        EXPECT_EQ(checkAmount(c.text), expected) << c.text.left(40).toStdString();
    }
}

struct MoneyCase {
    double value;
    const char* text;
};

// The values whose binary double lies just below the written half are the
// ones a plain printf("%.2f") gets wrong (1.005, 2.675, 1.875 * x ...).
const MoneyCase kMoney[] = {
    {0, "0.00"},         {-0.0, "0.00"},
    {1.875, "1.88"},     {23.125, "23.13"},
    {1.005, "1.01"},     {2.675, "2.68"},
    {0.125, "0.13"},     {0.124, "0.12"},
    {-0.005, "-0.01"},   {-0.004, "0.00"},
    {-0.001, "0.00"},    {-1.5, "-1.50"},
    {-2.675, "-2.68"},   {9.995, "10.00"},
    {99.999, "100.00"},  {-99.995, "-100.00"},
    {0.1 + 0.2, "0.30"}, {0.575 * 3, "1.73"}, // 1.7249999999999999 in binary
    {1e6, "1000000.00"}, {12345678.905, "12345678.91"},
    {1e-10, "0.00"},
};

TEST(NumberTextTest, FormatMoneyRoundsHalfAwayFromZeroOnTheDecimal) {
    for (const auto& c : kMoney)
        EXPECT_EQ(formatMoney(c.value).toStdString(), c.text) << c.value;
}

TEST(NumberTextTest, FormatMoneyOfNonFiniteIsZero) {
    EXPECT_EQ(formatMoney(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0.00"));
    EXPECT_EQ(formatMoney(std::numeric_limits<double>::infinity()), QStringLiteral("0.00"));
    EXPECT_EQ(formatMoney(-std::numeric_limits<double>::infinity()), QStringLiteral("0.00"));
}

TEST(NumberTextTest, RoundMoneyAgreesWithFormatMoney) {
    for (const auto& c : kMoney) {
        const double r = roundMoney(c.value);
        EXPECT_DOUBLE_EQ(r, std::stod(c.text)) << c.value;
        EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero from " << c.value;
        // Rounding is idempotent: a stored cents value formats back unchanged.
        EXPECT_EQ(formatMoney(r).toStdString(), c.text) << c.value;
    }
}

TEST(NumberTextTest, FormatFixedRoundsLikeMoneyToItsDecimals) {
    EXPECT_EQ(formatFixed(66, 6), QStringLiteral("66.000000"));
    EXPECT_EQ(formatFixed(104.444444444444, 6), QStringLiteral("104.444444"));
    EXPECT_EQ(formatFixed(2.0000005, 6), QStringLiteral("2.000001"));
    EXPECT_EQ(formatFixed(-0.0000004, 6), QStringLiteral("0.000000"));
    EXPECT_EQ(formatFixed(9.545, 2), formatMoney(9.545));
}

TEST(NumberTextTest, PlainNumberIsTheShortestText) {
    const MoneyCase cases[] = {
        {14, "14"},
        {-3, "-3"},
        {0, "0"},
        {-0.0, "0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},
        {10 / 1.125, "8.88888888888889"},
        {1e6, "1000000"},
        {123456789012345.0, "123456789012345"},
        {0.00001, "0.00001"},
        {1e15, "1E+15"},
        {1.5e-7, "1.5E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainNumber(c.value).toStdString(), c.text) << c.value;
    // What plainNumber writes, parseNumber reads back.
    for (const double v : {14.0, 2.5, -0.25, 1e15, 1.5e-7})
        EXPECT_DOUBLE_EQ(parseNumber(plainNumber(v)), v) << v;
}

TEST(NumberTextTest, IgnoresTheLocale) {
    const QLocale savedQt;
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Not every machine has the German C locale; the Qt one is enough to
    // catch a QLocale-based conversion.
    const bool cGerman = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                         std::setlocale(LC_NUMERIC, "de_DE") != nullptr;
    if (!cGerman) std::cout << "[          ] no German C locale here; checking the Qt one only\n";

    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(parseNumber(QStringLiteral("12,5")), 12);
    EXPECT_TRUE(isStrictNumber(QStringLiteral("12.5")));
    EXPECT_FALSE(isStrictNumber(QStringLiteral("12,5")));
    EXPECT_FALSE(isStrictNumber(QStringLiteral("1.000,5")));
    EXPECT_EQ(formatMoney(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(formatMoney(1.005), QStringLiteral("1.01"));
    EXPECT_DOUBLE_EQ(roundMoney(2.675), 2.68);
    EXPECT_EQ(plainNumber(2.5), QStringLiteral("2.5"));

    std::setlocale(LC_NUMERIC, savedC.c_str());
    QLocale::setDefault(savedQt);
}

} // namespace
