#include "data/masked_text.h"

#include <gtest/gtest.h>

namespace {

using bv::data::maskCardNumbers;
using bv::data::MaskedText;

std::string str(const QString& s) {
    return s.toStdString();
}

TEST(MaskedText, EveryGroupingOfACardNumberKeepsOnlyItsLastFour) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Visa 4111 1111 1111 1234", "Visa **** **** **** 1234"},
        {"4111-1111-1111-1234", "****-****-****-1234"},
        {"4242.4242.4242.4242", "****.****.****.4242"},
        {"3782  822463  10005", "****  ******  *0005"},
        {"4111/1111/1111/1234", "****/****/****/1234"},
        {"4111_1111_1111_1234", "****_****_****_1234"},
        {"4111,1111,1111,1234", "****,****,****,1234"},
        {"4111 - 1111 - 1111 - 1234", "**** - **** - **** - 1234"},
        {"Paid by card 4111111111111111", "Paid by card ************1111"},
        {"card 601100000000000 4 exp", "card ************000 4 exp"},
        // Not card numbers: short runs, and digits that letters part.
        {"Cash: $ 20.00, Cheque 123456: $ 30.00, ", "Cash: $ 20.00, Cheque 123456: $ 30.00, "},
        {"order 12345678901", "order 12345678901"},
        {"ph 021 555 1234 x 9876 5432", "ph 021 555 1234 x 9876 5432"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(str(maskCardNumbers(QString::fromUtf8(c.in))), c.out) << c.in;
        EXPECT_EQ(str(maskCardNumbers(QString::fromUtf8(c.out))), c.out) << "masked twice";
    }
}

TEST(MaskedText, FullWidthDigitsAreDigits) {
    // "４１１１ ４１１１ ４１１１ ４１１１" as an input method on a till may write it.
    const QString in = QString::fromUtf8("\xef\xbc\x94\xef\xbc\x91\xef\xbc\x91\xef\xbc\x91\xe3\x80"
                                         "\x80\xef\xbc\x94\xef\xbc\x91\xef\xbc\x91\xef\xbc\x91\xe3"
                                         "\x80\x80\xef\xbc\x94\xef\xbc\x91\xef\xbc\x91\xef\xbc\x91"
                                         "\xe3\x80\x80\xef\xbc\x94\xef\xbc\x91\xef\xbc\x91\xef\xbc"
                                         "\x92");
    const QString out = maskCardNumbers(in);
    EXPECT_EQ(out.size(), in.size());
    EXPECT_EQ(out.count(u'*'), 12) << str(out);
    EXPECT_TRUE(out.endsWith(in.right(4))) << str(out);
}

TEST(MaskedText, TheOnlyWayInIsTheMask) {
    MaskedText t = QStringLiteral("Visa 4111111111111234");
    EXPECT_EQ(str(t.text()), "Visa ************1234");
    const QString read = t;
    EXPECT_EQ(str(read), "Visa ************1234");
}

} // namespace
