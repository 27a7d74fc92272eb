#include "data/masked_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using bv::data::maskCardNumbers;
using bv::data::MaskedText;

std::string str(const QString& s) {
    return s.toStdString();
}

// The cards are test numbers of their networks, each passing the check in
// its last digit; the texts of the shop are those a receipt's or a sale's
// details hold.
TEST(MaskedText, ACardNumberKeepsOnlyItsLastFourAndEveryOtherDigitIsKept) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Plain, of 12, 13, 14, 15, 16 and 19 digits.
        {"501800000009", "********0009"},
        {"Maestro 5018 0000 0009", "Maestro **** **** 0009"},
        {"4222222222222", "*********2222"},
        {"3056 9309 0259 04", "**** **** **59 04"},
        {"378282246310005", "***********0005"},
        {"Paid by card 4111111111111111", "Paid by card ************1111"},
        {"6205500000000000004", "***************0004"},
        {"6205 5000 0000 0000 004", "**** **** **** ***0 004"},
        // Its first 16 digits pass the check as well.
        {"6200 0000 0000 0005 009", "**** **** **** ***5 009"},
        // American Express of 34 and 37, and Mir, 2200 to 2204.
        {"Amex 3400 000000 00009", "Amex **** ****** *0009"},
        {"343434343434343", "***********4343"},
        {"Mir 2200 0000 0000 0004", "Mir **** **** **** 0004"},
        {"2204123456789015", "************9015"},
        // 4-4-4-4 of every network, joined throughout by one join.
        {"Visa 4111 1111 1111 1111", "Visa **** **** **** 1111"},
        {"4242  4242  4242  4242", "****  ****  ****  4242"},
        {"5555\t5555\t5555\t4444", "****\t****\t****\t4444"},
        {"4000-0566-5566-5556", "****-****-****-5556"},
        {"4242.4242.4242.4242", "****.****.****.4242"},
        {"5200/8282/8282/8210", "****/****/****/8210"},
        {"4242 - 4242 - 4242 - 4242", "**** - **** - **** - 4242"},
        // A Japanese input method: its "-" key, its full-width marks and
        // digits, and the ideographic space.
        {"4111\u30FC1111\u30FC1111\u30FC1111", "****\u30FC****\u30FC****\u30FC1111"},
        {"4111\uFF701111\uFF701111\uFF701111", "****\uFF70****\uFF70****\uFF701111"},
        {"4111\uFF0F1111\uFF0F1111\uFF0F1111", "****\uFF0F****\uFF0F****\uFF0F1111"},
        {"\uFF14\uFF11\uFF11\uFF11\u3000\uFF11\uFF11\uFF11\uFF11\u3000\uFF11\uFF11\uFF11\uFF11"
         "\u3000\uFF11\uFF11\uFF11\uFF11",
         "****\u3000****\u3000****\u3000\uFF11\uFF11\uFF11\uFF11"},
        // Digits outside the basic plane (mathematical bold), each one '*'.
        {"\U0001D7D2\U0001D7D0\U0001D7D2\U0001D7D0 \U0001D7D2\U0001D7D0\U0001D7D2\U0001D7D0 "
         "\U0001D7D2\U0001D7D0\U0001D7D2\U0001D7D0 \U0001D7D2\U0001D7D0\U0001D7D2\U0001D7D0",
         "**** **** **** \U0001D7D2\U0001D7D0\U0001D7D2\U0001D7D0"},
        // 4-6-5 and 4-6-4.
        {"3782  822463  10005", "****  ******  *0005"},
        {"Diners 3056 930902 5904", "Diners **** ****** 5904"},
        // A card after another number, a list, another card, its expiry or
        // the amount paid.
        {"Inv 1021 4000 0566 5566 5556", "Inv 1021 **** **** **** 5556"},
        {"Inv 1021 4111 1111 1111 1111", "Inv 1021 **** **** **** 1111"},
        {"Inv 1021 4111111111111111", "Inv 1021 ************1111"},
        {"4111 1111 1111 1111, 4321", "**** **** **** 1111, 4321"},
        {"4242424242424242/5555555555554444", "************4242/************4444"},
        {"4111 1111 1111 1111 5555 5555 5555 4444", "**** **** **** 1111 **** **** **** 4444"},
        {";4111111111111111=26121010000000000000?", ";************1111=26121010000000000000?"},
        {"4111111111111111 17/12/2026/4242 4242 4242 4242",
         "************1111 17/12/2026/**** **** **** 4242"},
        {"4111 1111 1111 1111 12/26", "**** **** **** 1111 12/26"},
        {"4242-4242-4242-4242-12-26", "****-****-****-4242-12-26"},
        {"4111 1111 1111 1111-12-26", "**** **** **** 1111-12-26"},
        {"5555 5555 5555 2026-12-26", "**** **** **** 2026-12-26"},
        {"4000 0566 5566 5556.50", "**** **** **** 5556.50"},
        {"Visa 4111 1111 1111 1111: $ 120.00, ", "Visa **** **** **** 1111: $ 120.00, "},
        // After an amount the program wrote, which joins no card number.
        {"Other voucher: $ 5.00 3056 9309 0259 04", "Other voucher: $ 5.00 **** **** **59 04"},
        // No card: one digit mistyped, or no network's leading digits.
        {"Visa 4111 1111 1111 1112", "Visa 4111 1111 1111 1112"},
        {"2205 1234 5678 9014", "2205 1234 5678 9014"},
        {"3512 3456 7890 124", "3512 3456 7890 124"},
        {"Paid inv 4021, 4022, 4021", "Paid inv 4021, 4022, 4021"},
        // Joins nobody writes a card number with; a card number's digits
        // in groups not its own.
        {"2223+0031+2200+3222", "2223+0031+2200+3222"},
        {"6011|1111|1111|1117", "6011|1111|1111|1117"},
        {"4111,1111,1111,1111", "4111,1111,1111,1111"},
        {"5200:8282:8282:8210", "5200:8282:8282:8210"},
        {"4111*1111*1111*1111", "4111*1111*1111*1111"},
        {"4111 +|~ 1111 ^$ 1111 `= 1111", "4111 +|~ 1111 ^$ 1111 `= 1111"},
        {"4111 1111-1111 1111", "4111 1111-1111 1111"},
        {"3782|822463|10005", "3782|822463|10005"},
        {"41/11/11/11/11/11/11/11", "41/11/11/11/11/11/11/11"},
        {"card 601100000000000 4 exp", "card 601100000000000 4 exp"},
        // A stretch of a longer number: before another number in its run,
        // inside a tracking number in fours.
        {"4111 1111 1111 1111 4321", "4111 1111 1111 1111 4321"},
        {"Track 9400 1111 0000 0000 0000 00", "Track 9400 1111 0000 0000 0000 00"},
        // The shop's own numbers, some passing the check: phone numbers,
        // IBANs, invoice lists, cheque, branch and account numbers,
        // references, barcodes, dates in any order, times, whole and
        // decimal sums.
        {"Tel +49 171 2345 0018", "Tel +49 171 2345 0018"},
        {"Tel +4917123450018", "Tel +4917123450018"},
        {"IBAN DE12 5001 0517 0648 4898 90", "IBAN DE12 5001 0517 0648 4898 90"},
        {"IBAN DE12500105170648489890", "IBAN DE12500105170648489890"},
        {"EAN 4006381333924", "EAN 4006381333924"},
        {"Paid inv 4503, 4504, 4505, 4506", "Paid inv 4503, 4504, 4505, 4506"},
        {"Paid inv 4503 4504 4505 4506 4507", "Paid inv 4503 4504 4505 4506 4507"},
        {"Paid inv 4503 4504 4505 4506", "Paid inv 4503 4504 4505 4506"},
        {"Paid 4503 4504 4505 4506 4111 1111 1111 1111",
         "Paid 4503 4504 4505 4506 **** **** **** 1111"},
        {"Paid inv 1021, 1022, 1023", "Paid inv 1021, 1022, 1023"},
        {"Ph +61 (0)2 9876 5432", "Ph +61 (0)2 9876 5432"},
        {"Ph +61 (0)2 9876 5401", "Ph +61 (0)2 9876 5401"},
        {"Ph 02 9876 5432 / 0412 345 678", "Ph 02 9876 5432 / 0412 345 678"},
        {"ph 021 555 1234 x 9876 5432", "ph 021 555 1234 x 9876 5432"},
        {"Chq 000123 062-000 12345678", "Chq 000123 062-000 12345678"},
        {"RRN 000123456789", "RRN 000123456789"},
        {"EAN 9300633606093", "EAN 9300633606093"},
        {"EAN 9300633004606", "EAN 9300633004606"},
        {"Invoice 12345678", "Invoice 12345678"},
        {"order 12345678901", "order 12345678901"},
        {"Cash: $ 20.00, Cheque 123456: $ 30.00, ", "Cash: $ 20.00, Cheque 123456: $ 30.00, "},
        {"12.50", "12.50"},
        {"150 + 200 + 350 = 700", "150 + 200 + 350 = 700"},
        {"1,250 + 2,500 = 3,750", "1,250 + 2,500 = 3,750"},
        {"1,25,000.00 + 2,50,000.00", "1,25,000.00 + 2,50,000.00"},
        {"20.00 + 30.00 + 15.50 = 65.50", "20.00 + 30.00 + 15.50 = 65.50"},
        {"12.50,13.75,2.00,100.00", "12.50,13.75,2.00,100.00"},
        {"4,120.00 + 1,500.00 + 2,250.00", "4,120.00 + 1,500.00 + 2,250.00"},
        {"17/12/2026", "17/12/2026"},
        {"17/12/2026 12.50", "17/12/2026 12.50"},
        {"17/12/2026 - 17/01/2027", "17/12/2026 - 17/01/2027"},
        {"layby 24/12/2026-24/01/2027", "layby 24/12/2026-24/01/2027"},
        {"layby 23\uFF0F01\uFF0F2026\uFF0D10\uFF0F02\uFF0F2026",
         "layby 23\uFF0F01\uFF0F2026\uFF0D10\uFF0F02\uFF0F2026"},
        {"24/12/2026 - 24/01/2027", "24/12/2026 - 24/01/2027"},
        {"2026/12/17 - 2027/01/17", "2026/12/17 - 2027/01/17"},
        {"2026.12.17 - 2027.01.17", "2026.12.17 - 2027.01.17"},
        {"20261217-20270117", "20261217-20270117"},
        {"2026-12-17 10:30:45 $1,250.00", "2026-12-17 10:30:45 $1,250.00"},
        // What the mask wrote, with the program's own words beside it.
        {"Card ************1111, +61 3 9249 8750: $ 10.00,  ",
         "Card ************1111, +61 3 9249 8750: $ 10.00,  "},
        {"Serial No 1042. +61 412 345 004", "Serial No 1042. +61 412 345 004"},
        // An earlier mask's: its stars before a card's last four end them.
        {"************4242 2345 6789 0129", "************4242 2345 6789 0129"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString once = maskCardNumbers(QString::fromUtf8(c.in));
        EXPECT_EQ(str(once), c.out) << c.in;
        EXPECT_EQ(str(maskCardNumbers(once)), c.out) << "masked twice: " << c.in;
    }
}

TEST(MaskedText, TheOnlyWayInIsTheMask) {
    MaskedText t = QStringLiteral("Visa 4111111111111111");
    EXPECT_EQ(str(t.text()), "Visa ************1111");
    const QString read = t;
    EXPECT_EQ(str(read), "Visa ************1111");
}

// --- numbers made at random, at a fixed seed ---------------------------------

class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : rng_(seed) {}
    // 0 to n - 1.
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    int within(int low, int high) { return low + below(high - low + 1); }
    std::string digits(int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += static_cast<char>('0' + below(10));
        return s;
    }
    std::string number(int low, int high) { return std::to_string(within(low, high)); }
    template <typename T> const T& oneOf(const std::vector<T>& from) {
        return from[static_cast<size_t>(below(static_cast<int>(from.size())))];
    }

private:
    std::mt19937 rng_;
};

// `s` in groups of the given sizes (the last takes the rest), joined by `join`.
std::string grouped(const std::string& s, const std::vector<int>& sizes, const std::string& join) {
    std::string out;
    size_t at = 0;
    for (size_t k = 0; k < sizes.size() && at < s.size(); ++k) {
        if (k > 0) out += join;
        const size_t n = k + 1 == sizes.size() ? s.size() - at : static_cast<size_t>(sizes[k]);
        out += s.substr(at, n);
        at += n;
    }
    return out;
}

std::string inFours(const std::string& s, const std::string& join = " ") {
    return grouped(s, std::vector<int>((s.size() + 3) / 4, 4), join);
}

// The check digit that makes digits + it pass the card check.
char luhnDigit(const std::string& digits) {
    int sum = 0;
    for (size_t k = 0; k < digits.size(); ++k) {
        int d = digits[digits.size() - 1 - k] - '0';
        if (k % 2 == 0) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The check digit of an EAN-13 or EAN-8 (weights 3 and 1 from the right).
char eanDigit(const std::string& digits) {
    int sum = 0;
    for (size_t k = 0; k < digits.size(); ++k)
        sum += (digits[digits.size() - 1 - k] - '0') * (k % 2 == 0 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// An IBAN's check digits: the account with the country's letters as
// numbers (A = 10) and "00" after it, 98 less its remainder by 97.
std::string iban(const std::string& country, const std::string& account) {
    std::string n = account;
    for (const char c : country + "00")
        n += c >= 'A' ? std::to_string(c - 'A' + 10) : std::string(1, c);
    int rest = 0;
    for (const char c : n)
        rest = (rest * 10 + (c - '0')) % 97;
    const int check = 98 - rest;
    return country + (check < 10 ? "0" : "") + std::to_string(check) + account;
}

// A French account's key (clé RIB) of bank, branch and account number.
std::string ribKey(const std::string& bank, const std::string& branch, const std::string& account) {
    const auto mod97 = [](const std::string& s) {
        long r = 0;
        for (const char c : s)
            r = (r * 10 + (c - '0')) % 97;
        return r;
    };
    const long key = 97 - (89 * mod97(bank) + 15 * mod97(branch) + 3 * mod97(account)) % 97;
    return (key < 10 ? "0" : "") + std::to_string(key);
}

struct Kind {
    const char* name;
    std::function<std::string(Numbers&)> make;
};

std::vector<Kind> shopNumbers() {
    const auto ibanText = [](Numbers& r, const std::string& whole) {
        return "IBAN " + (r.below(2) ? inFours(whole) : whole);
    };
    const auto twoPhones = [](std::function<std::string(Numbers&)> phone) {
        return [phone](Numbers& r) {
            static const std::vector<std::string> joins{", ", " / ", " or ", " and "};
            const std::string first = phone(r);
            const std::string& join = r.oneOf(joins);
            return "Ph " + first + join + phone(r);
        };
    };
    const auto invoicesBySpaces = [](int count) {
        return [count](Numbers& r) {
            int n = r.within(1000, 9000);
            std::string s = "Paid inv " + std::to_string(n);
            for (int k = 1; k < count; ++k) {
                n += r.within(1, 60);
                s += " " + std::to_string(n);
            }
            return s;
        };
    };
    const auto usPhone = [](Numbers& r) {
        const std::string area = r.number(201, 989);
        const std::string rest = r.number(200, 999) + "-" + r.digits(4);
        switch (r.below(3)) {
        case 0:
            return "(" + area + ") " + rest;
        case 1:
            return area + "-" + rest;
        default:
            return "+1 " + area + " " + r.number(200, 999) + " " + r.digits(4);
        }
    };
    const auto auPhone = [](Numbers& r) {
        switch (r.below(4)) {
        case 0:
            return "(0" + r.number(2, 8) + ") " + r.number(2, 9) + r.digits(3) + " " + r.digits(4);
        case 1:
            return "04" + r.digits(2) + " " + r.digits(3) + " " + r.digits(3);
        case 2:
            return "+61 4" + r.digits(2) + " " + r.digits(3) + " " + r.digits(3);
        default:
            return "+61 " + r.number(2, 8) + " " + r.digits(4) + " " + r.digits(4);
        }
    };
    const auto ukPhone = [](Numbers& r) {
        switch (r.below(4)) {
        case 0:
            return "020 " + r.number(3, 8) + r.digits(3) + " " + r.digits(4);
        case 1:
            return "07" + r.digits(3) + " " + r.digits(6);
        case 2:
            return "+44 7" + r.digits(3) + " " + r.digits(6);
        default:
            return "+44 20 " + r.number(3, 8) + r.digits(3) + " " + r.digits(4);
        }
    };
    const auto frPhone = [](Numbers& r) {
        const std::string first = std::to_string(r.within(1, 7));
        std::string pairs;
        for (int k = 0; k < 4; ++k)
            pairs += " " + r.digits(2);
        return r.below(2) ? "0" + first + pairs : "+33 " + first + pairs;
    };
    const auto nzPhone = [](Numbers& r) {
        switch (r.below(4)) {
        case 0:
            return "0" + r.number(3, 9) + " " + r.number(2, 9) + r.digits(2) + " " + r.digits(4);
        case 1:
            return "02" + r.number(0, 9) + " " + r.digits(3) + " " + r.digits(4);
        case 2:
            return "+64 2" + r.number(0, 9) + " " + r.digits(3) + " " + r.digits(4);
        default:
            return "+64 " + r.number(3, 9) + " " + r.number(2, 9) + r.digits(2) + " " + r.digits(4);
        }
    };
    return {
        {"German mobile +49 1xx xxxx xxxx",
         [](Numbers& r) {
             const std::string join = r.below(2) ? " " : "";
             return "Tel +49" + join + "1" + r.number(5, 7) + r.digits(1) + join + r.digits(4) +
                    join + r.digits(4);
         }},
        {"IBAN, German", [=](Numbers& r) { return ibanText(r, iban("DE", r.digits(18))); }},
        {"IBAN, Polish", [=](Numbers& r) { return ibanText(r, iban("PL", r.digits(24))); }},
        {"IBAN, French",
         [=](Numbers& r) {
             const std::string bank = r.digits(5);
             const std::string branch = r.digits(5);
             const std::string account = r.digits(11);
             return ibanText(r,
                             iban("FR", bank + branch + account + ribKey(bank, branch, account)));
         }},
        {"Two phone numbers, US", twoPhones(usPhone)},
        {"Two phone numbers, Australian", twoPhones(auPhone)},
        {"Two phone numbers, UK", twoPhones(ukPhone)},
        {"Two phone numbers, French", twoPhones(frPhone)},
        {"Two phone numbers, New Zealand", twoPhones(nzPhone)},
        {"Four invoice numbers in a row, by \", \"",
         [](Numbers& r) {
             const int first = r.within(1000, 9996);
             return "Paid inv " + std::to_string(first) + ", " + std::to_string(first + 1) + ", " +
                    std::to_string(first + 2) + ", " + std::to_string(first + 3);
         }},
        // The invoices one customer pays at once, in order, a few days'
        // sales apart.
        {"Five four-digit invoice numbers by spaces", invoicesBySpaces(5)},
        {"Four four-digit invoice numbers by spaces", invoicesBySpaces(4)},
        {"An order number and a phone",
         [=](Numbers& r) { return "Order " + r.digits(8) + ", " + auPhone(r); }},
        {"EAN-13 of the German prefixes 400-440",
         [](Numbers& r) {
             const std::string s = r.number(400, 440) + r.digits(9);
             return "EAN " + s + eanDigit(s);
         }},
        {"Two EAN-8 by a comma",
         [](Numbers& r) {
             const std::string a = r.digits(7);
             const std::string b = r.digits(7);
             return "EAN " + a + eanDigit(a) + (r.below(2) ? ", " : ",") + b + eanDigit(b);
         }},
        {"A 22-digit tracking number in fours",
         [](Numbers& r) { return "Tracking " + inFours(r.digits(22)); }},
    };
}

// Well-formed numbers of the shop's own, 10,000 of each kind: each kind is
// masked at most once in 200, and text masked once is kept as it is by a
// second pass. The shares are printed.
TEST(MaskedText, TheShopsOwnNumbersAreKeptAndTheMasksOwnTextPassesAsItIs) {
    constexpr int kEach = 10000;
    Numbers r(20260158);
    std::printf("%-45s %s\n", "Kind", "Masked");
    for (const Kind& kind : shopNumbers()) {
        int masked = 0;
        std::string example;
        for (int k = 0; k < kEach; ++k) {
            const QString typed = QString::fromStdString(kind.make(r));
            const QString once = maskCardNumbers(typed);
            if (once != typed) {
                ++masked;
                if (example.empty()) example = str(typed) + " -> " + str(once);
            }
            ASSERT_EQ(str(maskCardNumbers(once)), str(once)) << "masked twice: " << str(typed);
        }
        std::printf("%-45s %5.2f %%\n", kind.name, 100.0 * masked / kEach);
        EXPECT_LE(masked * 200, kEach) << kind.name << ", e.g. " << example;
    }
}

// A card number of a network: its leading digits, then random ones, then
// the check digit.
std::string cardNumber(Numbers& r, const std::string& lead, int length) {
    std::string s = lead + r.digits(length - 1 - static_cast<int>(lead.size()));
    return s + luhnDigit(s);
}

// The digits of `s` as full-width ones, as an input method writes them.
QString fullWidth(const std::string& s) {
    QString out = QString::fromStdString(s);
    for (QChar& c : out)
        if (c >= u'0' && c <= u'9') c = QChar(0xFF10 + (c.unicode() - u'0'));
    return out;
}

// Card numbers of every network, in each of a card's forms, by each join,
// in the contexts they are typed in: every one keeps only its last four
// digits, and the text the mask wrote passes a second time as it is.
TEST(MaskedText, EveryCardNumberInEachFormAndJoinIsMasked) {
    struct Network {
        std::vector<std::string> leads;
        int length;
    };
    const std::vector<Network> networks{
        {{"4"}, 16},                                                  // Visa
        {{"4"}, 19},                                                  // Visa
        {{"51", "52", "53", "54", "55", "2221", "2500", "2720"}, 16}, // Mastercard
        {{"34", "37"}, 15},                                           // American Express
        {{"36", "300", "305", "38"}, 14},                             // Diners Club
        {{"3528", "3589"}, 16},                                       // JCB
        {{"6011", "65"}, 16},                                         // Discover
        {{"62"}, 16},                                                 // UnionPay
        {{"62"}, 19},                                                 // UnionPay
        {{"5018", "6304"}, 12},                                       // Maestro
        {{"2200", "2204"}, 16},                                       // Mir
    };
    const std::vector<std::string> joins{" ", "  ",  "\t",     "-",      ".",
                                         "/", " - ", "\u30FC", "\uFF70", "\u3000"};
    const std::vector<std::string> before{"Paid by card ", "Visa ", "", "Inv 1021 "};
    const std::vector<std::string> after{"", " 12/26", ": $ 10.00, ", " exp 12/26", "/12/2026"};
    Numbers r(58);
    int checked = 0;
    for (int k = 0; k < 10000; ++k) {
        const Network& n = r.oneOf(networks);
        const std::string card = cardNumber(r, r.oneOf(n.leads), n.length);
        // Its forms at its length, plain among them.
        std::vector<std::vector<int>> forms{{n.length}};
        if (n.length == 16 || n.length == 19 || n.length == 12) forms.push_back({4, 4, 4, 4, 4});
        if (n.length == 14) forms.insert(forms.end(), {{4, 6, 4}, {4, 4, 4, 4}});
        if (n.length == 15) forms.push_back({4, 6, 5});
        const std::vector<int>& form = r.oneOf(forms);
        const std::string& join = r.oneOf(joins);
        const std::string written = grouped(card, form, join);
        std::string shown = written;
        int keep = 4;
        for (size_t c = shown.size(); c-- > 0;)
            if (shown[c] >= '0' && shown[c] <= '9' && keep-- <= 0) shown[c] = '*';
        const std::string& lead = r.oneOf(before);
        // After another number: plain, 4-4-4-4, 4-4-4-4-3, 4-6-4 and 4-6-5,
        // the forms that are a card's whole.
        const bool whole = form.size() == 1 || form.size() == 3 || n.length == 16 || n.length == 19;
        if (lead == "Inv 1021 " && !whole) continue;
        const std::string& tail = r.oneOf(after);
        const bool wide = r.below(4) == 0;
        const auto text = [&](const std::string& number) {
            return QString::fromStdString(lead) +
                   (wide ? fullWidth(number) : QString::fromStdString(number)) +
                   QString::fromStdString(tail);
        };
        const QString typed = text(written);
        const QString once = maskCardNumbers(typed);
        const QString want = text(shown);
        ASSERT_EQ(str(once), str(want)) << str(typed);
        ASSERT_EQ(str(maskCardNumbers(once)), str(once)) << "masked twice: " << str(typed);
        ++checked;
    }
    EXPECT_GT(checked, 9000);
}

} // namespace
