#include "platform/db.h"
#include "platform/like.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using bv::platform::likeMatch;

struct LikeCase {
    const char* pattern;
    const char* text;
    bool expected;
};

class LikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTest, Matches) {
    const LikeCase& c = GetParam();
    EXPECT_EQ(likeMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.expected)
        << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
}

// clang-format off
const LikeCase kCases[] = {
    // SQL's wildcards are plain characters here.
    {"50%", "50%", true},
    {"50%", "500", false},
    {"50%", "50", false},
    {"a_c", "a_c", true},
    {"a_c", "abc", false},
    // The whole text must match.
    {"abc", "abc", true},
    {"abc", "abcd", false},
    {"bc", "abc", false},
    {"", "", true},
    {"", "a", false},
    // Star: any run, the empty one included.
    {"*", "", true},
    {"*", "anything", true},
    {"**", "", true},
    {"ab*", "ab", true},
    {"ab*", "abxyz", true},
    {"ab*", "xab", false},
    {"*ab", "xxab", true},
    {"*ab", "xxabx", false},
    {"a*b*c", "abc", true},
    {"a*b*c", "aXXbYYc", true},
    {"a*b*c", "aXXcYYb", false},
    {"*a*a*a*", "banana", true},
    {"*a*a*a*a*", "banana", false},
    {"*abc", "ababc", true}, // needs the star to give back a partial match
    // Question mark: exactly one character.
    {"?", "", false},
    {"?", "x", true},
    {"?", "xy", false},
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    // Hash: one digit 0-9.
    {"#", "7", true},
    {"#", "0", true},
    {"#", "9", true},
    {"#", "/", false}, // the characters on either side of the digits
    {"#", ":", false},
    {"#", "x", false},
    {"#", "", false},
    {"##", "42", true},
    {"A#", "A1", true},
    {"A#", "AB", false},
    // Sets, ranges and negation.
    {"[abc]", "b", true},
    {"[abc]", "d", false},
    {"[abc]", "", false},
    {"[a-c]x", "bx", true},
    {"[a-c]x", "dx", false},
    {"[a-cx-z]", "y", true},
    {"[0-9][0-9]", "42", true},
    {"[!a-c]", "d", true},
    {"[!a-c]", "b", false},
    {"[!a-c]", "", false},
    {"[!0-9]*", "x12", true},
    {"[!0-9]*", "1x2", false},
    {"[-a]", "-", true}, // a "-" at either end is a member
    {"[a-]", "-", true},
    {"[z-a]", "m", false}, // a reversed range holds nothing
    {"[!]", "!", true},
    {"a[]b", "ab", true},  // an empty set stands for no character
    // Brackets make the wildcards literal.
    {"[*]", "*", true},
    {"[*]", "x", false},
    {"[?]", "?", true},
    {"[?]", "x", false},
    {"[#]", "#", true},
    {"[#]", "5", false},
    {"5[*]*", "5*off", true},
    // An unclosed "[" is a literal "[".
    {"[abc", "[abc", true},
    {"[abc", "a", false},
    {"a[", "a[", true},
    {"]", "]", true},
    // Case is ignored, for letters beyond ASCII too, and inside sets.
    {"APPLE*", "apple pie", true},
    {"apple", "APPLE", true},
    {"[A-C]at", "bat", true},
    {"[a-c]at", "BAT", true},
    {"café", "CAFÉ", true},
    {"É*", "école", true},
    {"straße", "STRASSE", false}, // one-to-one folding only
    // Characters outside the basic plane count as one character.
    {"?", "😀", true},
    {"a?b", "a😀b", true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Patterns, LikeTest, ::testing::ValuesIn(kCases));

TEST(LikeTestLimits, ManyStarsOnLongTextStayFast) {
    // A naive recursive matcher takes exponential time on this; the pattern
    // fails only at its last character.
    const QString text = QString(5000, QLatin1Char('a'));
    const QString pattern = QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b");
    EXPECT_FALSE(likeMatch(pattern, text));
    EXPECT_TRUE(likeMatch(pattern, text + QLatin1Char('b')));
}

TEST(LikeTestSql, LikeOperatorUsesThesePatterns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = bv::platform::Database::create(dir.filePath(QStringLiteral("like.mdb")));
    db->exec(QStringLiteral("CREATE TABLE t (name TEXT)"));
    for (const char* name : {"50%", "500", "50", "Apple pie", "apple", "a_c", "abc", "B12"})
        db->exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QString::fromUtf8(name)});
    db->exec(QStringLiteral("INSERT INTO t (name) VALUES (NULL)"));

    const auto count = [&](const char* pattern) {
        return db
            ->scalar(QStringLiteral("SELECT count(*) FROM t WHERE name LIKE ?"),
                     {QString::fromUtf8(pattern)})
            .toInt();
    };
    EXPECT_EQ(count("50%"), 1); // SQLite's own LIKE would also take 500 and 50
    EXPECT_EQ(count("50*"), 3);
    EXPECT_EQ(count("a_c"), 1); // and abc
    EXPECT_EQ(count("APPLE*"), 2);
    EXPECT_EQ(count("[a-c]##"), 1); // B12, case folded in the set
    EXPECT_EQ(count("*"), 8);       // NULL never matches
}

// A NUL inside a stored text or a pattern is a character like any other: the
// text is not cut short at it. (A bound text cannot hold one, so both come
// from SQL's char().)
TEST(LikeTestSql, ANulIsComparedAsAnyOtherCharacter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = bv::platform::Database::create(dir.filePath(QStringLiteral("nul.mdb")));
    db->exec(QStringLiteral("CREATE TABLE t (name TEXT)"));
    db->exec(QStringLiteral("INSERT INTO t (name) VALUES (char(65, 0, 66, 0, 67))"));
    struct Case {
        const char* pattern; // SQL for the pattern
        int count;
    };
    const Case cases[] = {
        {"'A'", 0},                      // the text is not just its part before the NUL
        {"'A*'", 1},
        {"'A*C'", 1},
        {"'A?B?C'", 1},
        {"char(65, 0, 66, 0, 67)", 1},
        {"char(65, 0, 42)", 1},          // "A", NUL, "*"
        {"char(65, 0, 67)", 0},          // not "A", NUL, "C"
        {"char(65, 0, 88, 42)", 0},      // "A", NUL, "X*": the part after the NUL counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t WHERE name LIKE %1")
                                 .arg(QString::fromLatin1(c.pattern)))
                      .toInt(),
                  c.count)
            << c.pattern;
}

} // namespace
