#include "platform/like.h"

#include <QChar>

#include <string>
#include <utility>
#include <vector>

namespace bv::platform {

namespace {

// Case is folded once, on both sides, so every later compare is plain
// equality. Ranges are folded too: "[A-C]" and "[a-c]" accept the same letters.
char32_t fold(char32_t c) {
    return QChar::toCaseFolded(c);
}

struct Token {
    enum Kind { Literal, AnyOne, Digit, Set, Star };
    Kind kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Digit:
            return c >= U'0' && c <= U'9';
        case Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                if (c >= lo && c <= hi) {
                    in = true;
                    break;
                }
            return in != negated;
        }
        case Star:
            break;
        }
        return false;
    }
};

// Reads the bracket set that opens at `open` (the index of "["). Returns the
// index just past its "]", or `open` when the set is never closed, in which
// case the "[" stands for itself.
std::size_t readSet(const std::u32string& p, std::size_t open, Token& token) {
    std::size_t close = open + 1;
    while (close < p.size() && p[close] != U']')
        ++close;
    if (close >= p.size()) return open;

    token.kind = Token::Set;
    std::size_t i = open + 1;
    // "[!]" has nothing to negate, so there the "!" is the member.
    if (i < close && p[i] == U'!' && i + 1 < close) {
        token.negated = true;
        ++i;
    }
    while (i < close) {
        const char32_t lo = p[i];
        // A "-" first or last in the set is a member, not a range.
        if (i + 2 < close && p[i + 1] == U'-') {
            const char32_t hi = p[i + 2];
            // A reversed range ("[z-a]") holds nothing.
            if (lo <= hi) token.ranges.emplace_back(lo, hi);
            i += 3;
        } else {
            token.ranges.emplace_back(lo, lo);
            ++i;
        }
    }
    return close + 1;
}

std::vector<Token> compile(const std::u32string& p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size();) {
        Token t;
        const char32_t c = p[i];
        if (c == U'*') {
            t.kind = Token::Star;
            ++i;
        } else if (c == U'?') {
            t.kind = Token::AnyOne;
            ++i;
        } else if (c == U'#') {
            t.kind = Token::Digit;
            ++i;
        } else if (c == U'[') {
            const std::size_t next = readSet(p, i, t);
            if (next == i) {
                t = Token{};
                t.ch = c;
                ++i;
            } else {
                i = next;
                // "[]" stands for no character at all.
                if (t.ranges.empty() && !t.negated) continue;
            }
        } else {
            t.ch = c;
            ++i;
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

std::u32string folded(const QString& s) {
    std::u32string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
            ++i;
        }
        out.push_back(fold(c));
    }
    return out;
}

// The characters beyond ASCII whose folded form is an ASCII one (the Kelvin
// sign folds to "k", the long s to "s"), by the folding likeMatch uses.
const std::vector<std::pair<char16_t, char16_t>>& foldingIntoAscii() {
    static const std::vector<std::pair<char16_t, char16_t>> chars = [] {
        std::vector<std::pair<char16_t, char16_t>> out;
        for (char32_t c = 0x80; c < 0xFFFF; ++c) {
            if (QChar::isSurrogate(c)) continue;
            const char32_t f = fold(c);
            if (f < 0x80) out.emplace_back(static_cast<char16_t>(c), static_cast<char16_t>(f));
        }
        return out;
    }();
    return chars;
}

bool isWildcard(QChar c) {
    return c == u'*' || c == u'?' || c == u'#' || c == u'[';
}

// The engine's NOCASE folds A to Z alone.
QString asciiLower(QString s) {
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return s;
}

} // namespace

LikeCondition likeCondition(const QString& table, const QString& column, const QString& pattern,
                            bool indexed) {
    const QString like = column + QStringLiteral(" LIKE ?");
    // The literal text the pattern begins with, in ASCII. A NUL is left to
    // the LIKE, as the engine's NOCASE ends its compare there.
    qsizetype n = 0;
    while (n < pattern.size() && !isWildcard(pattern[n]) && pattern[n].unicode() < 0x80 &&
           pattern[n].unicode() != 0)
        ++n;
    const bool whole = n == pattern.size();
    if (!indexed || (n == 0 && !whole)) return {like, {pattern}};

    const QString head = asciiLower(pattern.left(n));
    const QString nocase = column + QStringLiteral(" COLLATE NOCASE");
    const QString from = QStringLiteral("SELECT rowid FROM ") + table + QStringLiteral(" WHERE ");
    const QString range = from + nocase + QStringLiteral(" >= ? AND ") + nocase +
                          QStringLiteral(" < ?");
    LikeCondition c;
    c.sql = QStringLiteral("rowid IN (");
    if (whole) {
        // Every text equal to the pattern in NOCASE; the texts beyond ASCII
        // come in below.
        c.sql += from + nocase + QStringLiteral(" = ?");
        c.params.push_back(head);
    } else {
        // "c1" up to "c2": every text that begins with "C1" or "c1". The
        // last character is not a capital (the head is folded), so the one
        // after it sorts after it in NOCASE too.
        c.sql += range;
        QString next = head;
        next.back() = QChar(next.back().unicode() + 1);
        c.params.push_back(head);
        c.params.push_back(next);
    }
    // A text the pattern matches that the above leaves out holds a
    // character beyond ASCII among the places of the head: at the first such
    // place i it holds a character that folds into the head's own, after a
    // beginning equal to the head's first i characters in NOCASE.
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t want = fold(head[i].unicode());
        for (const auto& [ch, foldsTo] : foldingIntoAscii()) {
            if (foldsTo != want) continue;
            c.sql += QStringLiteral(" UNION ALL ") + range;
            c.params.push_back(head.left(i) + QChar(ch));
            c.params.push_back(head.left(i) + QChar(static_cast<char16_t>(ch + 1)));
        }
    }
    c.sql += QStringLiteral(") AND ") + like;
    c.params.push_back(pattern);
    return c;
}

bool hasNoCaseIndex(Database& db, const QString& table, const QString& column) {
    return !db.query(QStringLiteral("SELECT 1 FROM pragma_index_list(?) l JOIN "
                                    "pragma_index_xinfo(l.name) x WHERE l.partial = 0 AND "
                                    "x.seqno = 0 AND x.name = ? COLLATE NOCASE AND x.coll = "
                                    "'NOCASE' COLLATE NOCASE LIMIT 1"),
                     {table, column})
                .empty();
}

bool likeMatch(const QString& pattern, const QString& text) {
    const std::vector<Token> tokens = compile(folded(pattern));
    const std::u32string t = folded(text);

    // Greedy scan; on a mismatch, go back to the last star and let it take
    // one more character. Every token but the star takes exactly one
    // character, so only the last star ever needs revisiting, and the work
    // is bounded by pattern length x text length.
    std::size_t pi = 0;
    std::size_t ti = 0;
    std::size_t starPi = tokens.size(); // none yet
    std::size_t starTi = 0;
    while (ti < t.size()) {
        if (pi < tokens.size() && tokens[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < tokens.size() && tokens[pi].matches(t[ti])) {
            ++pi;
            ++ti;
        } else if (starPi != tokens.size()) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (pi < tokens.size() && tokens[pi].kind == Token::Star)
        ++pi;
    return pi == tokens.size();
}

} // namespace bv::platform
