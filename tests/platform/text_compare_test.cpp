// The comparison of finds and sorts on text: letter case ignored for every
// letter, the same in C++ and in SQL.
#include "platform/db.h"
#include "platform/text_compare.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace bv;

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(TextCompare, IgnoresCaseForEveryLetterAndAgreesOnUtf8) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"SMITH", "smith", 0},     {"ÉMILE", "émile", 0},
        {"ÖSTER", "öster", 0},     {"Brown", "SMITH", -1},
        {"smith", "Smithers", -1}, {"Zoë", "zoe", 1},
        {"10", "9", -1},           {"", "a", -1},
        {"abc", "ab", 1},          {"abÇ", "abç", 0},
        {"ab", "abÇ", -1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(platform::compareFolded(a, b)), c.expected) << c.a << " " << c.b;
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The collation's quick path for ASCII gives what the full one does.
        EXPECT_EQ(sign(platform::compareFoldedUtf8(ua.constData(), int(ua.size()), ub.constData(),
                                                   int(ub.size()))),
                  c.expected)
            << c.a << " " << c.b;
    }
    EXPECT_TRUE(platform::startsWithFolded(u"SMITHERS", u"sm"));
    EXPECT_TRUE(platform::startsWithFolded(u"Émile", u"ém"));
    EXPECT_FALSE(platform::startsWithFolded(u"Brown", u"sm"));
}

TEST(TextCompare, EveryConnectionFindsAndSortsWithTheCollation) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    auto db = platform::Database::open(folder.file("Customer.mdb"));
    for (const char* s : {"émile", "Brown", "ÉMILE", "smith", "Zed", "SMITH"})
        db->exec(QStringLiteral("INSERT INTO Table1 (Surname) VALUES (?)"), {QString::fromUtf8(s)});
    QStringList found;
    for (const auto& r : db->query(QStringLiteral("SELECT Surname FROM Table1 WHERE Surname = ? "
                                                  "COLLATE CASEFOLD ORDER BY ID"),
                                   {QStringLiteral("Émile")}))
        found << r[0].toString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("émile"), QStringLiteral("ÉMILE")}));
    // The engine's own NOCASE would put "ÉMILE" apart from "émile".
    QStringList sorted;
    for (const auto& r : db->query(
             QStringLiteral("SELECT Surname FROM Table1 ORDER BY Surname COLLATE CASEFOLD, ID")))
        sorted << r[0].toString();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Brown"), QStringLiteral("smith"),
                                   QStringLiteral("SMITH"), QStringLiteral("Zed"),
                                   QStringLiteral("émile"), QStringLiteral("ÉMILE")}));
}

} // namespace
