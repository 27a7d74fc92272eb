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

// The check digit of a 13-digit barcode (EAN-13), the last.
bool isEan13(const int* digits, int count) {
    if (count != 13) return false;
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += digits[k] * (k % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10 == digits[12];
}

// One character: where it starts in the text, how many UTF-16 units it
// takes (two outside the basic plane), its digit value, and, for one of
// the basic plane, its code with an input method's full-width marks read
// as the marks they stand for ("／" as "/").
struct Char {
    qsizetype at = 0;
    int units = 1;
    int digit = -1; // -1: no digit
    char16_t mark = 0;
    // A letter, or the '*' the mask writes for a digit: a number glued to
    // either is a word's or what the mask left of a card number.
    bool glues = false;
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
        if (QChar::isDigit(code)) {
            c.digit = QChar::digitValue(code);
        } else if (code < 0x10000) {
            c.mark = static_cast<char16_t>(code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code);
            c.glues = c.mark == u'*' || (QChar::isLetter(code) && !isLongVowelMark(code));
        } else {
            c.glues = QChar::isLetter(code);
        }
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

// What joins two groups of digits of one card number: the joins people
// write a card with. A list (", ", " / "), a sum (" + ") and the like join
// none.
enum class Join : std::uint8_t {
    None,
    Spaces, // one or two, the ideographic space too
    Tab,
    Dash,
    Dot,
    Slash,
    SpacedDash,        // " - "
    LongMark,          // "ー"
    HalfWidthLongMark, // "ｰ"
};

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\u3000';
}

Join joinOf(const std::vector<Char>& chars, size_t from, size_t to) {
    const auto mark = [&](size_t k) { return chars[from + k].mark; };
    switch (to - from) {
    case 1:
        if (isSpace(mark(0))) return Join::Spaces;
        switch (mark(0)) {
        case u'\t':
            return Join::Tab;
        case u'-':
            return Join::Dash;
        case u'.':
            return Join::Dot;
        case u'/':
            return Join::Slash;
        case u'\u30FC':
            return Join::LongMark;
        case u'\uFF70':
            return Join::HalfWidthLongMark;
        default:
            return Join::None;
        }
    case 2:
        return isSpace(mark(0)) && isSpace(mark(1)) ? Join::Spaces : Join::None;
    case 3:
        return isSpace(mark(0)) && mark(1) == u'-' && isSpace(mark(2)) ? Join::SpacedDash
                                                                       : Join::None;
    default:
        return Join::None;
    }
}

// The marks dates, times and amounts are written with. One of them alone
// between two digits holds a number together ("17/12/2026", "1,250.00").
char numberMark(char16_t u) {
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
    size_t first = 0;       // its first character
    int size = 0;           // its digits
    char mark = 0;          // the mark to the next group of its number; 0 for none
    Join join = Join::None; // the join to the next group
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

// What a group may be of a card number. A date, a time or an amount is a
// number of its own, which a card number neither runs on into nor follows
// on from, but its first group may be a card's last, the rest a tail
// joined to it ("4111 1111 1111 2011-12-26", "... 1111.50").
enum class Role { Free, Lead, Held };

// The groups a card number is written in: `afterNumber`, when it may
// follow another number of its run ("Inv 1021 4111 1111 1111 1111").
struct Form {
    bool card = false;
    bool afterNumber = false;
};

// Plain; in fours, the last group the rest (4-4-4-4, 4-4-4-4-3, 4-4-4-2,
// 4-4-4); or 4-6-4 and 4-6-5. A run of fours ending in a short group after another
// number is one long number's end (a 22-digit tracking number in fours),
// no card after one.
Form formOf(const std::vector<Group>& g, size_t first, size_t last) {
    const size_t n = last - first + 1;
    if (n == 1) {
        const int s = g[first].size;
        const bool fits = s >= kShortestCard && s <= kLongestCard;
        return {fits, fits};
    }
    const auto size = [&](size_t k) { return g[first + k].size; };
    if (n == 3 && size(0) == 4 && size(1) == 6 && (size(2) == 4 || size(2) == 5))
        return {true, true};
    if (n < 3) return {};
    int total = 0;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (size(k) != 4) return {};
        total += 4;
    }
    const int tail = size(n - 1);
    total += tail;
    if (tail < 1 || tail > 4 || total < kShortestCard || total > kLongestCard) return {};
    return {true, (n == 4 && tail == 4) || (n == 5 && tail == 3)};
}

// The value of a group of at most nine digits; -1 for a longer one.
long groupValue(const std::vector<Char>& chars, const Group& g) {
    if (g.size > 9) return -1;
    long v = 0;
    for (int d = 0; d < g.size; ++d)
        v = v * 10 + chars[g.first + static_cast<size_t>(d)].digit;
    return v;
}

// Groups [first, last] of one size, each a little above the one before: a
// list of the shop's own numbers in order ("Paid inv 4503 4504 4517 4522
// 4560"), each less than 100 above the one before: invoices or receipts
// of a few days. A card number's own groups are so by a chance of about
// one in a million.
bool isRisingList(const std::vector<Char>& chars, const std::vector<Group>& g, size_t first,
                  size_t last) {
    constexpr long kStep = 100;
    long before = groupValue(chars, g[first]);
    if (before < 0) return false;
    for (size_t k = first + 1; k <= last; ++k) {
        if (g[k].size != g[first].size) return false;
        const long v = groupValue(chars, g[k]);
        if (v <= before || v - before >= kStep) return false;
        before = v;
    }
    return true;
}

// Whether groups [k, last], which follow a card number in its run, are
// wholly an expiry, a date or an amount ("12/26", "12-26", "2026-12-26",
// "12.50"), the groups joined by `join`.
bool isTailOfCard(const std::vector<Char>& chars, const std::vector<Group>& g,
                  const std::vector<Role>& role, size_t k, size_t last, Join join) {
    // A date or an amount by other marks than the run's ("... 1111 12/26").
    if (role[k] == Role::Lead && last == k) return true;
    if (shapeAt(chars, g, last + 1, k).groups == last - k + 1) return true;
    // 12-26, 12-2026: an expiry, by the dashes of the card number before it.
    return join == Join::Dash && last == k + 1 && g[k].size >= 1 && g[k].size <= 2 &&
           (g[k + 1].size == 2 || g[k + 1].size == 4);
}

// One reading of the text: the card numbers in it masked, or, when there
// is none, the text itself and `found` false.
QString maskOnce(const QString& text, bool& found) {
    found = false;
    if (!mayHoldCard(text)) return text;
    const std::vector<Char> chars = readChars(text);

    // The groups of digits, each with the join and the single mark that
    // join it to the next.
    std::vector<Group> groups;
    for (size_t i = 0; i < chars.size();) {
        if (chars[i].digit < 0) {
            ++i;
            continue;
        }
        Group g{i, 0, 0, Join::None};
        while (i < chars.size() && chars[i].digit >= 0) {
            ++g.size;
            ++i;
        }
        size_t next = i;
        while (next < chars.size() && chars[next].digit < 0 && next - i < 3)
            ++next;
        if (next < chars.size() && chars[next].digit >= 0) {
            g.join = joinOf(chars, i, next);
            if (next == i + 1) g.mark = numberMark(chars[i].mark);
        }
        groups.push_back(g);
    }
    const size_t count = groups.size();

    std::vector<Role> role(count, Role::Free);
    for (size_t first = 0; first < count;) {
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

    // The character before a group's first digit and after its last.
    const auto charBefore = [&](size_t g) -> const Char* {
        return groups[g].first > 0 ? &chars[groups[g].first - 1] : nullptr;
    };
    const auto charAfter = [&](size_t g) -> const Char* {
        const size_t after = groups[g].first + static_cast<size_t>(groups[g].size);
        return after < chars.size() ? &chars[after] : nullptr;
    };

    // Every card number: groups [first, last] of a card's form joined by
    // one join throughout, whose digits pass the card check.
    std::vector<bool> hidden(chars.size(), false);
    bool anyHidden = false;
    std::vector<int> digits;
    const auto tryCard = [&](size_t first, size_t last, Join join) {
        const Form form = formOf(groups, first, last);
        if (!form.card) return;
        digits.clear();
        for (size_t g = first; g <= last; ++g)
            for (int d = 0; d < groups[g].size; ++d)
                digits.push_back(chars[groups[g].first + static_cast<size_t>(d)].digit);
        const auto n = static_cast<int>(digits.size());
        if (!isCardNumber(digits.data(), n)) return;
        // A barcode of 13 digits, whose own check digit holds.
        if (first == last && isEan13(digits.data(), n)) return;

        // Its run: the groups joined to it by its join (a plain number's by
        // the join on each side), up to a date or an amount.
        const Join left = first == last ? (first > 0 ? groups[first - 1].join : Join::None) : join;
        const Join right = first == last ? groups[last].join : join;
        size_t start = first;
        while (left != Join::None && start > 0 && groups[start - 1].join == left &&
               role[start - 1] != Role::Held)
            --start;
        size_t end = last;
        while (right != Join::None && end + 1 < count && groups[end].join == right &&
               role[end + 1] != Role::Held)
            ++end;

        // Glued to a word (an IBAN's country code), to the mask's stars, or
        // after a '+' (a phone number in international form).
        const Char* before = charBefore(start);
        const Char* after = charAfter(end);
        if ((before && (before->glues || before->mark == u'+')) || (after && after->glues)) return;
        // A stretch of a longer number, but for an expiry, a date or an
        // amount after it. (A card number after it is hidden first: the
        // next reading finds this one's run ended.)
        if (end > last && !isTailOfCard(chars, groups, role, last + 1, end, right)) return;
        // After another number: in a card's own groups.
        if (start < first && !form.afterNumber) return;
        // Of a list in order.
        if (start < end && isRisingList(chars, groups, start, end)) return;

        anyHidden = true;
        size_t shown = 0;
        for (size_t g = last + 1; g-- > first;)
            for (int d = groups[g].size; d-- > 0;)
                if (++shown > kShownDigits) hidden[groups[g].first + static_cast<size_t>(d)] = true;
    };
    for (size_t first = 0; first < count; ++first) {
        if (role[first] == Role::Held) continue;
        tryCard(first, first, Join::None);
        const Join join = groups[first].join;
        if (join == Join::None) continue;
        for (size_t last = first + 1; last < count && last - first < 5; ++last) {
            if (role[last] == Role::Held || groups[last - 1].join != join) break;
            tryCard(first, last, join);
        }
    }
    if (!anyHidden) return text;
    found = true;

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

} // namespace

QString maskCardNumbers(const QString& text) {
    // A card number hidden may end the number before it in its run, or cut
    // a longer number into a date or an amount after one: the text is read
    // again until no card number is left, so that what the mask writes it
    // passes as it is.
    QString out = text;
    bool found = true;
    while (found)
        out = maskOnce(out, found);
    return out;
}

} // namespace bv::data
