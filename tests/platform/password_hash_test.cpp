// The operators' passwords: their hash cost and the first-match search that
// a log-in runs over all twenty rows at once.
#include "platform/password_hash.h"

#include <gtest/gtest.h>

using bv::platform::firstMatchingPassword;
using bv::platform::HashCost;
using bv::platform::hashPassword;

namespace {

QString operatorHash(const QString& clear) {
    const auto h = hashPassword(clear, HashCost::Operator);
    EXPECT_TRUE(h.has_value());
    return h.value_or(QString());
}

TEST(OperatorPasswords, AreSaltedArgon2idAtTheirOwnCost) {
    const QString a = operatorHash("till");
    const QString b = operatorHash("till");
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$m=12288,t=3,p=1$")) << a.toStdString();
    EXPECT_NE(a, b); // a salt of its own each
    EXPECT_TRUE(bv::platform::verifyPassword("till", a));
    EXPECT_FALSE(bv::platform::verifyPassword("Till", a));
}

TEST(OperatorPasswords, FirstMatchIsTheLowestRowWhateverThreadFindsIt) {
    // Twenty rows as the log-in sees them: blanks (no password) among them,
    // one password shared by rows 4, 12 and 19, one only in the last row.
    QStringList stored;
    for (int i = 0; i < 20; ++i)
        stored << QString();
    stored[3] = operatorHash("shared");
    stored[11] = operatorHash("shared");
    stored[18] = operatorHash("shared");
    stored[19] = operatorHash("last");
    stored[7] = operatorHash("Mixed");

    struct Case {
        const char* typed;
        int index;
    };
    const Case cases[] = {
        {"shared", 3},  {"last", 19}, {"Mixed", 7}, {"mixed", -1}, // letter case counts
        {"", -1}, // an empty entry matches no row, not even a blank one
        {"nobody", -1},
    };
    // Again and again: the threads finish in any order.
    for (int round = 0; round < 5; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(firstMatchingPassword(c.typed, stored), c.index) << c.typed;
    EXPECT_EQ(firstMatchingPassword("x", QStringList(20, QString())), -1);
}

} // namespace
