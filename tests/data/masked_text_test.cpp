#include "data/masked_text.h"

#include <gtest/gtest.h>

namespace {

using bv::data::maskCardNumbers;
using bv::data::MaskedText;

std::string str(const QString& s) {
    return s.toStdString();
}

TEST(MaskedText, EveryFormOfACardNumberKeepsOnlyItsLastFourAndOrdinaryTextsKeepTheirDigits) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Plain runs of 13, 15, 16 and 19 digits.
        {"4222222222222", "*********2222"},
        {"378282246310005", "***********0005"},
        {"Paid by card 4111111111111111", "Paid by card ************1111"},
        {"6011000000000000004", "***************0004"},
        // 4-4-4-4, joined by anything that is neither a letter nor a digit.
        {"Visa 4111 1111 1111 1234", "Visa **** **** **** 1234"},
        {"4111  1111  1111  1234", "****  ****  ****  1234"},
        {"4111\t1111\t1111\t1234", "****\t****\t****\t1234"},
        {"4111-1111-1111-1234", "****-****-****-1234"},
        {"4242.4242.4242.4242", "****.****.****.4242"},
        {"4111/1111/1111/1234", "****/****/****/1234"},
        {"4111+1111+1111+1234", "****+****+****+1234"},
        {"4111|1111|1111|1234", "****|****|****|1234"},
        {"4111~1111~1111~1234", "****~****~****~1234"},
        {"4111=1111=1111=1234", "****=****=****=1234"},
        {"4111^1111^1111^1234", "****^****^****^1234"},
        {"4111$1111$1111$1234", "****$****$****$1234"},
        {"4111`1111`1111`1234", "****`****`****`1234"},
        {"4111_1111_1111_1234", "****_****_****_1234"},
        {"4111*1111*1111*1234", "***************1234"},
        {"4111#1111#1111#1234", "****#****#****#1234"},
        {"4111:1111:1111:1234", "****:****:****:1234"},
        {"4111,1111,1111,1234", "****,****,****,1234"},
        {"4111 - 1111 - 1111 - 1234", "**** - **** - **** - 1234"},
        {"4111 +|~ 1111 ^$ 1111 `= 1234", "**** +|~ **** ^$ **** `= 1234"},
        // 4-6-5, and other groupings.
        {"3782  822463  10005", "****  ******  *0005"},
        {"3782|822463|10005", "****|******|*0005"},
        {"card 601100000000000 4 exp", "card ************000 4 exp"},
        // Past 19 digits a card number joined to another number is still one.
        {"4111 1111 1111 1111 4321", "**** **** **** **** 4321"},
        // A card number keeps the date or amount written after it.
        {"4111 1111 1111 1234 12/26", "**** **** **** 1234 12/26"},
        {"Visa 4111 1111 1111 1234: $ 120.00, ", "Visa **** **** **** 1234: $ 120.00, "},
        // Ordinary texts: short runs, digits that letters part, and dates,
        // times and amounts side by side.
        {"12.50", "12.50"},
        {"17/12/2026", "17/12/2026"},
        {"0412 345 678", "0412 345 678"},
        {"Invoice 12345678", "Invoice 12345678"},
        {"order 12345678901", "order 12345678901"},
        {"ph 021 555 1234 x 9876 5432", "ph 021 555 1234 x 9876 5432"},
        {"Cash: $ 20.00, Cheque 123456: $ 30.00, ", "Cash: $ 20.00, Cheque 123456: $ 30.00, "},
        {"17/12/2026 12.50", "17/12/2026 12.50"},
        {"17/12/2026 - 17/01/2027", "17/12/2026 - 17/01/2027"},
        {"layby 17/12/2026-17/01/2027", "layby 17/12/2026-17/01/2027"},
        {"2026-12-17 10:30:45 $1,250.00", "2026-12-17 10:30:45 $1,250.00"},
        {"20.00 + 30.00 + 15.50 = 65.50", "20.00 + 30.00 + 15.50 = 65.50"},
        {"12.50,13.75,2.00,100.00", "12.50,13.75,2.00,100.00"},
        {"", ""},
        // Digits in pairs joined by a date's own mark make no date.
        {"41/11/11/11/11/11/11/11", "**/**/**/**/**/**/11/11"},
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
