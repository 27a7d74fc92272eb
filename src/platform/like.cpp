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

} // namespace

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
