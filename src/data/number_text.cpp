#include "data/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace bv::data {

namespace {

// std::from_chars and std::to_chars never look at the C locale, and QString
// is walked by hand, so nothing here depends on a German "," or on Qt's
// default locale.

// The old runtime printed doubles to 15 significant digits. Money and plain
// numbers are taken from that text, so a computed 0.575 * 3
// (1.7249999999999999 in binary) is the 1.725 the operator expects and
// rounds to 1.73.
constexpr int kSignificantDigits = 15;

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A value as its 15 significant digits and the power of ten of the first.
struct Decimal {
    bool negative = false;
    std::string digits; // exactly kSignificantDigits, or "0"
    int exponent = 0;
};

Decimal toDecimal(double value) {
    Decimal d;
    if (value == 0.0) {
        d.digits = "0";
        return d;
    }
    d.negative = value < 0;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, kSignificantDigits - 1);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    d.exponent = std::stoi(s.substr(e + 1));
    return d;
}

// Integer and fraction digits of a Decimal, fraction at least `minFraction`
// long.
void toFixed(const Decimal& d, std::string& whole, std::string& fraction, std::size_t minFraction) {
    whole.clear();
    fraction.clear();
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent; ++i)
            whole.push_back(i < n ? d.digits[static_cast<std::size_t>(i)] : '0');
        if (d.exponent + 1 < n)
            fraction = d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
    } else {
        whole = "0";
        fraction.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
        fraction += d.digits;
    }
    if (fraction.size() < minFraction) fraction.append(minFraction - fraction.size(), '0');
}

// Adds one unit in the last place of a digit string; returns false when the
// carry runs off the front.
bool incrementDigits(std::string& s) {
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return true;
        }
        s[i] = '0';
    }
    return false;
}

// The text with `decimals` fraction digits ("0.00" for money). A value that
// rounds to zero carries no sign: "-0.00" on a receipt reads as a refund.
std::string fixedText(double value, std::size_t decimals) {
    if (!std::isfinite(value)) return "0." + std::string(decimals, '0');
    const Decimal d = toDecimal(value);
    std::string whole;
    std::string fraction;
    toFixed(d, whole, fraction, decimals + 1);
    // Half away from zero: the digits are a magnitude, so a next fraction
    // digit of 5 or more rounds the magnitude up whatever the sign.
    const bool up = fraction[decimals] >= '5';
    std::string kept = fraction.substr(0, decimals);
    if (up && !incrementDigits(kept) && !incrementDigits(whole)) whole.insert(whole.begin(), '1');
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      kept.find_first_not_of('0') == std::string::npos;
    return (d.negative && !zero ? "-" : "") + whole + "." + kept;
}

std::string moneyText(double value) {
    return fixedText(value, 2);
}

} // namespace

double parseNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }

    // Rebuilt as plain ASCII for from_chars, which takes no sign of "+" and
    // no leading ".".
    std::string number;
    while (i < n && isDigit(text[i]))
        number.push_back(static_cast<char>(text[i++].unicode()));
    std::string fraction;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i]))
            fraction.push_back(static_cast<char>(text[i++].unicode()));
    }
    if (number.empty() && fraction.empty()) return 0.0;
    if (number.empty()) number = "0";
    if (!fraction.empty()) number += "." + fraction;

    // An exponent only counts when digits follow it: "1e" and "1e+" are 1.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent.push_back(static_cast<char>(text[j++].unicode()));
        const qsizetype firstDigit = j;
        while (j < n && isDigit(text[j]))
            exponent.push_back(static_cast<char>(text[j++].unicode()));
        if (j > firstDigit) number += exponent;
    }

    double value = 0.0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range ("1e999") is no usable number; a money box reads it as 0
    // instead of carrying an infinity into the totals.
    if (res.ec != std::errc{} || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

bool isStrictNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    qsizetype end = n;
    while (end > i && isBlank(text[end - 1]))
        --end;

    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool digit = false;
    bool point = false;
    for (; i < end; ++i) {
        if (isDigit(text[i]))
            digit = true;
        else if (text[i] == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool isStrictAmount(const QString& text) {
    return checkAmount(text) == AmountCheck::Amount;
}

AmountCheck checkAmount(const QString& text) {
    if (!isStrictNumber(text)) return AmountCheck::NotANumber;
    // Read from the digits themselves: the parser gives 0 for a text past a
    // double's range, which must not pass as a small amount. Significant
    // digits run from the first digit that is not 0 to the last that is
    // not 0 ("0.50" has one, "100.01" five); the whole part, without its
    // leading zeros, has at most nine digits (below 1,000,000,000).
    qsizetype first = -1;
    qsizetype last = -1;
    qsizetype position = 0;
    int wholeDigits = 0;
    bool fraction = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) fraction = true;
        if (!isDigit(c)) continue;
        ++position;
        if (c != QLatin1Char('0')) {
            if (first < 0) first = position;
            last = position;
        }
        if (!fraction && first >= 0) ++wholeDigits;
    }
    if (wholeDigits > kAmountWholeDigits) return AmountCheck::TooLarge;
    if (first >= 0 && last - first + 1 > kAmountDigits) return AmountCheck::TooLarge;
    return AmountCheck::Amount;
}

bool isStrictCents(const QString& text) {
    if (!isStrictAmount(text)) return false;
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    return point < 0 || t.size() - point - 1 <= 2;
}

QString formatMoney(double value) {
    // A row's many empty amounts (levels not in use, taxes not charged) take
    // no digits to format.
    if (value == 0.0) return QStringLiteral("0.00");
    return QString::fromLatin1(moneyText(value));
}

QString formatFixed(double value, int decimals) {
    return QString::fromLatin1(fixedText(value, static_cast<std::size_t>(std::max(decimals, 1))));
}

double roundMoney(double value) {
    const std::string s = moneyText(value);
    double result = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), result);
    return result;
}

QString plainNumber(double value) {
    if (!std::isfinite(value) || value == 0.0) return QStringLiteral("0");
    const Decimal d = toDecimal(value);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = d.negative ? "-" : "";
    // Fixed notation for every magnitude a till meets; the exponent form only
    // past what 15 digits can show in full, as the old runtime printed it.
    if (d.exponent >= kSignificantDigits || d.exponent < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        const int e = d.exponent;
        out += e < 0 ? "E-" : "E+";
        const std::string mag = std::to_string(e < 0 ? -e : e);
        out += (mag.size() < 2 ? "0" : "") + mag;
        return QString::fromLatin1(out);
    }
    std::string whole;
    std::string fraction;
    Decimal trimmed = d;
    trimmed.digits = digits;
    toFixed(trimmed, whole, fraction, 0);
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return QString::fromLatin1(out);
}

} // namespace bv::data
