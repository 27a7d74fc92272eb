#include "data/masked_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bv::data {

namespace {

constexpr int kShortestCard = 12;
constexpr int kLongestCard = 19;
constexpr int kShownDigits = 4;

// The lengths a network issues, one bit for each.
constexpr std::uint32_t lengths(int from, int to) {
    std::uint32_t bits = 0;
    for (int n = from; n <= to; ++n)
        bits |= std::uint32_t{1} << n;
    return bits;
}
constexpr std::uint32_t length(int n) {
    return lengths(n, n);
}

// The leading digits of the card networks' numbers and the lengths they
// issue. The ranges are wide where a network's own are many (the debit
// networks of the 5 and 6 ranges), so that a network's new range is still
// one; the lengths are each network's own, so that a card number with an
// expiry or an amount after it, or a barcode of 12 or 13 digits, is not
// taken for a longer or a shorter card.
struct Network {
    const char* low;
    const char* high; // compared on as many leading digits as `low` has
    std::uint32_t lengths;
};

constexpr std::array kNetworks{
    Network{"1", "1", length(15)},                           // UATP
    Network{"2200", "2204", lengths(16, 19)},                // Mir
    Network{"2221", "2720", length(16)},                     // Mastercard
    Network{"300", "305", lengths(14, 19)},                  // Diners Club
    Network{"3095", "3095", lengths(14, 19)},                // Diners Club
    Network{"34", "34", length(15)},                         // American Express
    Network{"3528", "3589", lengths(16, 19)},                // JCB
    Network{"36", "36", lengths(14, 19)},                    // Diners Club
    Network{"37", "37", length(15)},                         // American Express
    Network{"38", "39", lengths(14, 19)},                    // Diners Club
    Network{"4", "4", length(13) | length(16) | length(19)}, // Visa
    Network{"50", "50", lengths(16, 19)},                    // Maestro, Verve, ...
    Network{"51", "55", length(16)},                         // Mastercard
    Network{"56", "69", lengths(16, 19)}, // Maestro, Discover, UnionPay, RuPay, ...
    // Maestro's own ranges, whose numbers may be as short as 12 digits.
    Network{"5018", "5018", lengths(12, 19)}, // Maestro
    Network{"5020", "5020", lengths(12, 19)}, // Maestro
    Network{"5038", "5038", lengths(12, 19)}, // Maestro
    Network{"5893", "5893", lengths(12, 19)}, // Maestro
    Network{"6304", "6304", lengths(12, 19)}, // Maestro
    Network{"6759", "6759", lengths(12, 19)}, // Maestro
    Network{"6761", "6763", lengths(12, 19)}, // Maestro
    Network{"81", "82", lengths(16, 19)},     // UnionPay, RuPay
    Network{"9792", "9792", length(16)},      // Troy
};

bool issued(const int* digits, int count) {
    for (const Network& n : kNetworks) {
        if (!(n.lengths & (std::uint32_t{1} << count))) continue;
        const auto width = static_cast<int>(std::strlen(n.low));
        int lead = 0;
        int low = 0;
        int high = 0;
        for (int k = 0; k < width; ++k) {
            lead = lead * 10 + digits[k];
            low = low * 10 + (n.low[k] - '0');
            high = high * 10 + (n.high[k] - '0');
        }
        if (lead >= low && lead <= high) return true;
    }
    return false;
}

// The check every card number carries in its last digit.
bool passesLuhn(const int* digits, int count) {
    int sum = 0;
    for (int k = 0; k < count; ++k) {
        int d = digits[count - 1 - k];
        if (k % 2 == 1) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

bool isCardNumber(const int* digits, int count) {
    return count >= kShortestCard && count <= kLongestCard && passesLuhn(digits, count) &&
           issued(digits, count);
}

// One character: where it starts in the text, how many UTF-16 units it
// takes (two outside the basic plane), and its digit value.
struct Char {
    qsizetype at = 0;
    int units = 1;
    int digit = -1; // -1: no digit
    bool letter = false;
};

// A Japanese input method's "-" key writes the long vowel mark, which
// Unicode calls a letter; between digits it is a dash.
bool isLongVowelMark(char32_t c) {
    return c == U'\u30FC' || c == U'\uFF70';
}

std::vector<Char> readChars(const QString& text) {
    std::vector<Char> chars;
    chars.reserve(static_cast<size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        Char c;
        c.at = i;
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            c.units = 2;
        }
        if (QChar::isDigit(code))
            c.digit = QChar::digitValue(code);
        else
            c.letter = QChar::isLetter(code) && !isLongVowelMark(code);
        chars.push_back(c);
        i += c.units;
    }
    return chars;
}

// Fewer than 12 digits hold no card number: most texts (a cash sale's
// "Cash: $ 20.00, ") are passed over without being read character by
// character. A unit outside ASCII may be a digit.
bool mayHoldCard(const QString& text) {
    int digits = 0;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || (c >= u'0' && c <= u'9'))
            if (++digits >= kShortestCard) return true;
    return false;
}

// The marks dates, times and amounts are written with, full-width ones as
// an input method writes them. One of them alone between two digits holds
// a number together ("17/12/2026", "1,250.00").
char numberMark(const QString& text, const Char& c) {
    if (c.units != 1) return 0;
    char16_t u = text[c.at].unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) u = static_cast<char16_t>(u - 0xFEE0);
    switch (u) {
    case u'.':
    case u',':
    case u'/':
    case u'-':
    case u':':
        return static_cast<char>(u);
    default:
        return 0;
    }
}

bool isDecimalMark(char c) {
    return c == '.' || c == ',';
}

struct Group {
    size_t first = 0; // its first character
    int size = 0;     // its digits
    char mark = 0;    // the mark to the next group of its number; 0 for none
};

// A date, a time or an amount made of the groups from `k`: how many groups,
// and the marks inside it.
struct Shape {
    size_t groups = 0;
    char marks[2] = {0, 0};
    bool uses(char c) const { return c != 0 && (c == marks[0] || c == marks[1]); }
};

Shape shapeAt(const std::vector<Char>& chars, const std::vector<Group>& g, size_t end, size_t k) {
    const auto size = [&](size_t j) { return k + j < end ? g[k + j].size : 0; };
    // A mark after group j means group j + 1 is there.
    const auto mark = [&](size_t j) { return k + j + 1 < end ? g[k + j].mark : char(0); };
    const auto within = [](int s, int low, int high) { return s >= low && s <= high; };
    const char m = mark(0);
    // 17/12/2026, 17.12.26, 17-12-2026
    if (within(size(0), 1, 2) && (m == '/' || m == '.' || m == '-') && within(size(1), 1, 2) &&
        mark(1) == m && (size(2) == 2 || size(2) == 4))
        return {3, {m, 0}};
    // 2026-12-17, 2026/12/17, 2026.12.17: a year of this century or the
    // last ("1111-12-26" is no date).
    if (size(0) == 4 && (m == '/' || m == '.' || m == '-') && within(size(1), 1, 2) &&
        mark(1) == m && within(size(2), 1, 2)) {
        const size_t at = g[k].first;
        const int century = chars[at].digit * 10 + chars[at + 1].digit;
        if (century == 19 || century == 20) return {3, {m, 0}};
    }
    // 10:30, 10:30:45
    if (within(size(0), 1, 2) && m == ':' && size(1) == 2)
        return {mark(1) == ':' && size(2) == 2 ? 3u : 2u, {m, 0}};
    // 1,250.00, 1.250,00, 1,250,000.00
    if (within(size(0), 1, 3) && isDecimalMark(m)) {
        size_t j = 1;
        while (j < 2 && mark(j) == m && size(j) == 3)
            ++j;
        const char decimal = mark(j);
        if (size(j) == 3 && isDecimalMark(decimal) && decimal != m && size(j + 1) == 2)
            return {j + 2, {m, decimal}};
    }
    // 12.50, 1250,00
    if (within(size(0), 1, 9) && isDecimalMark(m) && size(1) == 2) return {2, {m, 0}};
    // 17/12, 12/26, 12/2026
    if (within(size(0), 1, 2) && m == '/' && (within(size(1), 1, 2) || size(1) == 4))
        return {2, {m, 0}};
    return {};
}

// A number (groups [first, end) joined by single marks) made wholly of
// dates, times and amounts, each joined to the next by a mark neither uses
// ("17/12/2026-17/01/2027", "12.50,13.75"). Digits in pairs joined by the
// dates' own mark ("41/11/11/11/...") are no date.
bool isOrdinary(const std::vector<Char>& chars, const std::vector<Group>& g, size_t first,
                size_t end) {
    size_t k = first;
    Shape before;
    while (k < end) {
        const Shape s = shapeAt(chars, g, end, k);
        if (s.groups == 0) return false;
        if (k > first) {
            const char join = g[k - 1].mark;
            if (before.uses(join) || s.uses(join)) return false;
        }
        k += s.groups;
        before = s;
    }
    return true;
}

// What a group may be of a card number. A date, a time or an amount is no
// part of one, but its first group may be a card's last, the rest a tail
// joined to it ("4111 1111 1111 2011-12-26", "... 1111.50").
enum class Role { Free, Lead, Held };

} // namespace

QString maskCardNumbers(const QString& text) {
    if (!mayHoldCard(text)) return text;
    const std::vector<Char> chars = readChars(text);

    // The groups of digits, each with the mark that joins it to the next
    // when a single mark does, and where a letter parts them from the
    // group before (a new run).
    std::vector<Group> groups;
    std::vector<bool> runStart;
    bool letterSince = true;
    for (size_t i = 0; i < chars.size();) {
        if (chars[i].digit < 0) {
            letterSince = letterSince || chars[i].letter;
            ++i;
            continue;
        }
        Group g{i, 0, 0};
        while (i < chars.size() && chars[i].digit >= 0) {
            ++g.size;
            ++i;
        }
        if (i + 1 < chars.size() && chars[i + 1].digit >= 0) g.mark = numberMark(text, chars[i]);
        groups.push_back(g);
        runStart.push_back(letterSince);
        letterSince = false;
    }

    std::vector<Role> role(groups.size(), Role::Free);
    for (size_t first = 0; first < groups.size();) {
        size_t end = first + 1;
        while (groups[end - 1].mark != 0)
            ++end;
        if (isOrdinary(chars, groups, first, end)) {
            role[first] = Role::Lead;
            for (size_t k = first + 1; k < end; ++k)
                role[k] = Role::Held;
        }
        first = end;
    }

    // Every card number among the whole groups of a run; where two overlap
    // (a card and its expiry may both pass), the digits either hides stay
    // hidden.
    std::vector<bool> hidden(chars.size(), false);
    bool anyHidden = false;
    std::vector<int> digits;
    std::vector<size_t> where;
    for (size_t start = 0; start < groups.size(); ++start) {
        if (role[start] != Role::Free) continue;
        digits.clear();
        where.clear();
        for (size_t g = start; g < groups.size(); ++g) {
            if (g > start && (runStart[g] || role[g] == Role::Held)) break;
            for (int d = 0; d < groups[g].size; ++d) {
                const size_t c = groups[g].first + static_cast<size_t>(d);
                digits.push_back(chars[c].digit);
                where.push_back(c);
            }
            const auto count = static_cast<int>(digits.size());
            if (count > kLongestCard) break;
            if (isCardNumber(digits.data(), count)) {
                for (int k = 0; k + kShownDigits < count; ++k)
                    hidden[where[static_cast<size_t>(k)]] = true;
                anyHidden = true;
            }
            if (role[g] == Role::Lead) break;
        }
    }
    if (!anyHidden) return text;

    QString out;
    out.reserve(text.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        if (hidden[i])
            out += QLatin1Char('*');
        else
            out += QStringView(text).mid(chars[i].at, chars[i].units);
    }
    return out;
}

} // namespace bv::data
