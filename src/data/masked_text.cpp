#include "data/masked_text.h"

#include <vector>

namespace bv::data {

namespace {

// Anything but a letter or a digit may join the groups of a card number:
// "4111 1111", "4111+1111", "4111 - 1111", "4111|1111".
bool isSeparator(QChar c) {
    return !c.isLetter() && !c.isDigit();
}

// The marks dates, times and amounts are written with. One of them alone
// between two digits holds a number together ("17/12/2026", "1,250.00").
bool isNumberMark(QChar c) {
    return c == u'.' || c == u',' || c == u'/' || c == u'-' || c == u':';
}

bool isDecimalMark(QChar c) {
    return c == u'.' || c == u',';
}

struct Group {
    qsizetype start = 0;
    qsizetype size = 0;
    QChar mark; // the mark to the next group of its number; null for the last
};

// Digit groups held together by single number marks.
struct Number {
    std::vector<Group> groups;
    qsizetype end = 0; // one past its last digit
};

Number readNumber(const QString& text, qsizetype at) {
    Number num;
    qsizetype p = at;
    for (;;) {
        Group g;
        g.start = p;
        while (p < text.size() && text[p].isDigit())
            ++p;
        g.size = p - g.start;
        const bool joined = p + 1 < text.size() && isNumberMark(text[p]) && text[p + 1].isDigit();
        if (joined) g.mark = text[p];
        num.groups.push_back(g);
        if (!joined) break;
        ++p;
    }
    num.end = p;
    return num;
}

// A date, a time or an amount made of the groups from `k`: how many groups,
// and the marks inside it. None has 12 digits, so none holds a card number.
struct Shape {
    size_t groups = 0;
    QChar marks[2];
    bool uses(QChar c) const { return c == marks[0] || c == marks[1]; }
};

Shape shapeAt(const QString& text, const std::vector<Group>& g, size_t k) {
    const auto size = [&](size_t j) { return g[k + j].size; };
    // A mark after group j means group j + 1 is there.
    const auto mark = [&](size_t j) { return k + j < g.size() ? g[k + j].mark : QChar(); };
    const auto within = [](qsizetype s, qsizetype low, qsizetype high) {
        return s >= low && s <= high;
    };
    // 17/12/2026, 17.12.26, 17-12-2026
    const QChar m = mark(0);
    if (within(size(0), 1, 2) && (m == u'/' || m == u'.' || m == u'-') && within(size(1), 1, 2) &&
        mark(1) == m && (size(2) == 2 || size(2) == 4))
        return {3, {m, QChar()}};
    // 2026-12-17: a year of this century or the last, so that no card
    // group followed by "-mm-yy" passes for one.
    if (size(0) == 4 && m == u'-' && within(size(1), 1, 2) && mark(1) == u'-' &&
        within(size(2), 1, 2)) {
        const int century = text[g[k].start].digitValue() * 10 + text[g[k].start + 1].digitValue();
        if (century == 19 || century == 20) return {3, {m, QChar()}};
    }
    // 10:30, 10:30:45
    if (within(size(0), 1, 2) && m == u':' && size(1) == 2)
        return {mark(1) == u':' && size(2) == 2 ? 3u : 2u, {m, QChar()}};
    // 1,250.00, 1.250,00, 1,250,000.00
    if (within(size(0), 1, 3) && isDecimalMark(m)) {
        size_t j = 1;
        while (j < 2 && mark(j) == m && size(j) == 3)
            ++j;
        const QChar decimal = mark(j);
        if (size(j) == 3 && isDecimalMark(decimal) && decimal != m && size(j + 1) == 2)
            return {j + 2, {m, decimal}};
    }
    // 12.50, 1250,00
    if (within(size(0), 1, 9) && isDecimalMark(m) && size(1) == 2) return {2, {m, QChar()}};
    // 17/12, 12/26, 12/2026
    if (within(size(0), 1, 2) && m == u'/' && (within(size(1), 1, 2) || size(1) == 4))
        return {2, {m, QChar()}};
    return {};
}

// A number made wholly of dates, times and amounts, each joined to the next
// by a mark neither uses ("17/12/2026-17/01/2027", "12.50,13.75"). Digits in
// pairs joined by the dates' own mark ("41/11/11/11/...") are no date.
bool isOrdinary(const QString& text, const Number& num) {
    size_t k = 0;
    Shape before;
    while (k < num.groups.size()) {
        const Shape s = shapeAt(text, num.groups, k);
        if (s.groups == 0) return false;
        if (k > 0) {
            const QChar join = num.groups[k - 1].mark;
            if (before.uses(join) || s.uses(join)) return false;
        }
        k += s.groups;
        before = s;
    }
    return true;
}

} // namespace

QString maskCardNumbers(const QString& text) {
    QString out = text;
    const qsizetype n = text.size();
    qsizetype i = 0;
    std::vector<qsizetype> digits;
    while (i < n) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        Number num = readNumber(text, i);
        if (isOrdinary(text, num)) {
            i = num.end;
            continue;
        }
        // Numbers, and separators only where another number follows them
        // that is not a date, a time or an amount.
        digits.clear();
        for (;;) {
            for (const Group& g : num.groups)
                for (qsizetype p = g.start; p < g.start + g.size; ++p)
                    digits.push_back(p);
            i = num.end;
            qsizetype next = i;
            while (next < n && isSeparator(text[next]))
                ++next;
            if (next == i || next >= n || !text[next].isDigit()) break;
            num = readNumber(text, next);
            if (isOrdinary(text, num)) break;
        }
        if (digits.size() >= 12)
            for (size_t k = 0; k + 4 < digits.size(); ++k)
                out[digits[k]] = QLatin1Char('*');
    }
    return out;
}

} // namespace bv::data
