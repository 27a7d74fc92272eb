// The operators' passwords: their hash cost, the hashes that share a
// folder's salt, and the first-match search that a log-in runs over all
// twenty rows at once.
#include "platform/password_hash.h"

#include <gtest/gtest.h>
#include <sodium.h>

using bv::platform::firstMatchingPassword;
using bv::platform::HashCost;
using bv::platform::hashOperatorPassword;
using bv::platform::hashPassword;
using bv::platform::madeWithSalt;
using bv::platform::passwordHashesWorkedOut;

namespace {

QString operatorHash(const QString& clear) {
    const auto h = hashPassword(clear, HashCost::Operator);
    EXPECT_TRUE(h.has_value());
    return h.value_or(QString());
}

QByteArray salt() {
    const auto s = bv::platform::newSharedSalt();
    EXPECT_TRUE(s.has_value());
    return s.value_or(QByteArray());
}

QString sharedHash(const QString& clear, const QByteArray& salt) {
    const auto h = hashOperatorPassword(clear, salt);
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

TEST(OperatorPasswords, OnTheFolderSaltTheLibraryReadsThemAsItsOwn) {
    const QByteArray folder = salt();
    const QString a = sharedHash("till", folder);
    // The library's own check and its reading of the cost: an older program
    // (or any Argon2id check) takes the text as it takes its own.
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$m=12288,t=3,p=1$")) << a.toStdString();
    const QByteArray text = a.toLatin1();
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(text.constData(), 3, size_t(12) << 20), 0);
    EXPECT_TRUE(bv::platform::verifyPassword("till", a));
    EXPECT_FALSE(bv::platform::verifyPassword("Till", a));
    // One salt: one text for one password, another for another.
    EXPECT_EQ(sharedHash("till", folder), a);
    EXPECT_NE(sharedHash("Till", folder), a);
    EXPECT_NE(sharedHash("till", salt()), a);

    EXPECT_TRUE(madeWithSalt(a, folder));
    EXPECT_FALSE(madeWithSalt(a, salt()));
    EXPECT_FALSE(madeWithSalt(operatorHash("till"), folder));
    EXPECT_FALSE(madeWithSalt(QString(), folder));
    EXPECT_EQ(hashOperatorPassword("", folder), QString());
    EXPECT_FALSE(hashOperatorPassword("till", folder.left(8)).has_value());
}

// The same password with the folder's salt at another cost: the library's
// text, worked out here.
QString atFourPasses(const QString& clear, const QByteArray& salt) {
    const QByteArray utf8 = clear.toUtf8();
    unsigned char out[32];
    EXPECT_EQ(crypto_pwhash(out, sizeof out, utf8.constData(), utf8.size(),
                            reinterpret_cast<const unsigned char*>(salt.constData()), 4,
                            size_t(12) << 20, crypto_pwhash_ALG_ARGON2ID13),
              0);
    char b64[64];
    auto encode = [&b64](const void* bytes, size_t n) {
        sodium_bin2base64(b64, sizeof b64, static_cast<const unsigned char*>(bytes), n,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        return QString::fromLatin1(b64);
    };
    const QString saltText = encode(salt.constData(), static_cast<size_t>(salt.size()));
    return "$argon2id$v=19$m=12288,t=4,p=1$" + saltText + "$" + encode(out, sizeof out);
}

TEST(OperatorPasswords, FirstMatchIsTheLowestRowWhateverThreadFindsIt) {
    // Twenty rows as the log-in sees them: blanks (no password) among them;
    // "shared" on a salt of its own in row 2 and on the folder's in rows 4,
    // 12 and 19; one only in the last row; a row on the folder's salt at
    // another cost; a text that is not a hash.
    const QByteArray folder = salt();
    QStringList stored(20, QString());
    stored[1] = operatorHash("shared");
    stored[3] = sharedHash("shared", folder);
    stored[11] = sharedHash("shared", folder);
    stored[18] = sharedHash("shared", folder);
    stored[19] = sharedHash("last", folder);
    stored[7] = operatorHash("Mixed");
    stored[9] = atFourPasses("four", folder);
    stored[13] = "plain";
    EXPECT_TRUE(bv::platform::verifyPassword("four", stored[9]));

    struct Case {
        const char* typed;
        int index;
    };
    const Case cases[] = {
        {"shared", 1},  {"last", 19},  {"Mixed", 7}, {"mixed", -1}, // letter case counts
        {"four", 9},    {"plain", -1}, {"", -1}, // an empty entry matches no row, not even a blank
                                                 // one
        {"nobody", -1},
    };
    // Again and again: the threads finish in any order.
    for (int round = 0; round < 5; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(firstMatchingPassword(c.typed, stored), c.index) << c.typed;
    EXPECT_EQ(firstMatchingPassword("x", QStringList(20, QString())), -1);

    // Without row 2 the folder's rows answer, the first of them.
    stored[1].clear();
    EXPECT_EQ(firstMatchingPassword("shared", stored), 3);
}

TEST(OperatorPasswords, TwentyRowsOnTheFolderSaltCostOneHashWhateverAnswers) {
    const QByteArray folder = salt();
    QStringList stored;
    for (int k = 1; k <= 20; ++k)
        stored << sharedHash(QString("Password%1").arg(k == 7 ? 3 : k), folder);
    struct Case {
        const char* typed;
        int index;
    };
    for (const Case& c : {Case{"Password1", 0}, Case{"Password20", 19},
                          Case{"Password3", 2}, // rows 3 and 7: the first
                          Case{"nobody", -1}}) {
        const auto before = passwordHashesWorkedOut();
        EXPECT_EQ(firstMatchingPassword(c.typed, stored), c.index) << c.typed;
        EXPECT_EQ(passwordHashesWorkedOut() - before, 1u) << c.typed;
    }
    // A row on a salt of its own costs its own check, the others still one
    // between them.
    stored[10] = operatorHash("Password11");
    const auto before = passwordHashesWorkedOut();
    EXPECT_EQ(firstMatchingPassword("nobody", stored), -1);
    EXPECT_EQ(passwordHashesWorkedOut() - before, 2u);
}

} // namespace
