// The user store: what reaches the Users record, and which row a password
// belongs to.
#include "platform/db.h"
#include "settings/user_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using bv::platform::Database;
using bv::platform::DbError;
using namespace bv::settings;

namespace {

class UserStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()) << folder.error().toStdString(); }

    std::shared_ptr<Database> constant() {
        return Database::openPrivate(folder.file("Constant.mdb"));
    }
    QString stored(const QString& field) {
        return constant()
            ->scalar(
                QStringLiteral("SELECT %1 FROM Users").arg(bv::platform::quoteIdentifier(field)))
            .toString();
    }
    static QStringList names(std::initializer_list<std::pair<int, QString>> rows,
                             QStringList base = QStringList(kUserRows, QString())) {
        for (const auto& [row, name] : rows)
            base[row - 1] = name;
        return base;
    }

    bv::test::TillFolder folder;
    std::array<PasswordChange, kUserRows> keepAll{};
};

TEST_F(UserStoreTest, PasswordsAreStoredHashedAndMatchTheFirstRow) {
    UserStore store;
    auto pw = keepAll;
    pw[2] = PasswordChange::set("Shared1"); // row 3
    pw[6] = PasswordChange::set("Shared1"); // row 7
    pw[9] = PasswordChange::set("Nameless");
    store.save(names({{3, "Ann"}, {7, "Bob"}, {5, "Cy"}}), pw);

    const QString row3 = stored("PW3");
    EXPECT_TRUE(row3.startsWith("$argon2id$")) << row3.toStdString();
    EXPECT_NE(row3, stored("PW7")); // each row its own salt
    EXPECT_FALSE(constant()
                     ->scalar("SELECT COUNT(*) FROM Users WHERE PW3 LIKE '%Shared1%' OR "
                              "PW10 LIKE '%Nameless%'")
                     .toBool());

    // As the next reader of the record finds it.
    UserStore again;
    EXPECT_EQ(again.matchPassword("Shared1"), 3);
    EXPECT_EQ(again.matchPassword("shared1"), 0);
    EXPECT_EQ(again.matchPassword("Nameless"), 10);
    EXPECT_EQ(again.name(10), QString());
    // Cy has a name and no password: no entry, not even the empty one,
    // chooses that row.
    EXPECT_FALSE(again.hasPassword(5));
    EXPECT_EQ(again.matchPassword(""), 0);
}

TEST_F(UserStoreTest, OnlyWhatChangedIsWrittenAndKeptPasswordsStayByteForByte) {
    {
        UserStore store;
        auto pw = keepAll;
        pw[0] = PasswordChange::set("one");
        pw[1] = PasswordChange::set("two");
        store.save(names({{1, "Ann"}, {2, "Bob"}}), pw);
    }
    const QString keptHash = stored("PW1");
    UserStore store;
    // Another window or a repair changed row 9 after this store read it.
    constant()->exec("UPDATE Users SET Name9 = 'Zed'");

    auto pw = keepAll;
    pw[1] = PasswordChange::remove();
    store.save(names({{2, "Bea"}}, store.names()), pw);
    EXPECT_EQ(stored("PW1"), keptHash);
    EXPECT_EQ(stored("PW2"), QString());
    EXPECT_EQ(stored("Name2"), "Bea");
    EXPECT_EQ(stored("Name9"), "Zed");
    EXPECT_EQ(store.matchPassword("two"), 0);
    EXPECT_EQ(store.matchPassword("one"), 1);
}

TEST_F(UserStoreTest, TwentyCharactersPassAndTwentyOneWriteNothing) {
    UserStore store;
    const QString twenty(20, 'x');
    auto pw = keepAll;
    pw[0] = PasswordChange::set(twenty);
    store.save(names({{1, twenty}}), pw);
    EXPECT_EQ(stored("Name1"), twenty);
    EXPECT_EQ(store.matchPassword(twenty), 1);

    for (bool inPassword : {false, true}) {
        auto longer = keepAll;
        QStringList n = names({{2, "Bob"}}, store.names());
        if (inPassword)
            longer[3] = PasswordChange::set(QString(21, 'y'));
        else
            n[3] = QString(21, 'y');
        try {
            store.save(n, longer);
            ADD_FAILURE() << "a 21-character text was saved";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.tooLong());
            EXPECT_EQ(e.limit(), 20);
            EXPECT_EQ(e.field(), inPassword ? "PW4" : "Name4");
        }
        // Nothing of the refused save went in, not even the good name.
        EXPECT_EQ(stored("Name2"), QString());
    }
}

TEST_F(UserStoreTest, AnUnreadableRecordSaysWhichFile) {
    constant()->exec("ALTER TABLE Users RENAME TO Gone");
    try {
        UserStore store;
        ADD_FAILURE() << "read a record that is not there";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Constant.mdb")) << e.message().toStdString();
    }
}

} // namespace
