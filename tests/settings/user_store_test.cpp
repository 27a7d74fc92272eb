// The user store: what reaches the Users record, and which row a password
// belongs to, at what cost, in a folder from before the shared salt too.
#include "platform/db.h"
#include "platform/password_hash.h"
#include "settings/user_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QFile>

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
    // The folder's salt as its table holds it.
    QByteArray folderSalt() {
        return QByteArray::fromBase64(
            constant()->scalar("SELECT Salt FROM PasswordSalt").toString().toLatin1());
    }
    // Rows written as a program that knows no shared salt writes them: each
    // hash on a salt of its own.
    void storeOwnSalted(std::initializer_list<std::pair<int, const char*>> rows) {
        for (const auto& [row, password] : rows)
            constant()->exec(QStringLiteral("UPDATE Users SET PW%1 = ?").arg(row),
                             {*bv::platform::hashPassword(QString::fromLatin1(password),
                                                          bv::platform::HashCost::Operator)});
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
    // On the folder's salt, which its table keeps, and read by the library's
    // own check as any Argon2id text is.
    EXPECT_TRUE(bv::platform::madeWithSalt(row3, folderSalt()));
    EXPECT_TRUE(bv::platform::verifyPassword("Shared1", row3));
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

TEST_F(UserStoreTest, ALogInCostsOneHashWhicheverRowAnswers) {
    {
        UserStore writer;
        QStringList n;
        auto pw = keepAll;
        for (int k = 1; k <= kUserRows; ++k) {
            n << QString("User %1").arg(k);
            pw[size_t(k - 1)] = PasswordChange::set(QString("Pass%1").arg(k == 7 ? 3 : k));
        }
        writer.save(n, pw);
    }
    const QString row7 = stored("PW7");
    // As the log-in window's store, loaded anew.
    UserStore store;
    struct Case {
        const char* typed;
        int row;
    };
    for (const Case& c :
         {Case{"Pass1", 1}, Case{"Pass20", 20}, Case{"Pass3", 3}, // rows 3 and 7: the first
          Case{"pass20", 0}, Case{"nobody", 0}}) {
        const auto before = bv::platform::passwordHashesWorkedOut();
        EXPECT_EQ(store.matchPassword(c.typed), c.row) << c.typed;
        EXPECT_EQ(bv::platform::passwordHashesWorkedOut() - before, 1u) << c.typed;
    }
    EXPECT_EQ(stored("PW7"), row7); // nothing was written at a log-in
}

TEST_F(UserStoreTest, RowsStoredBeforeTheFolderSaltLogInAndMoveOntoItAtTheirLogIn) {
    // A file from before the salt's table.
    constant()->exec("DROP TABLE PasswordSalt");
    storeOwnSalted({{1, "Ann1"}, {2, "Same"}, {3, "Same"}});
    const QString row1 = stored("PW1");
    const QString row3 = stored("PW3");
    UserStore store;

    EXPECT_EQ(store.matchPassword("Same"), 2);
    // The file got the table and a salt; row 2 is on it and still row 2's;
    // the rows whose password was not typed are as they were.
    const QByteArray salt = folderSalt();
    EXPECT_EQ(salt.size(), bv::platform::kSharedSaltBytes);
    EXPECT_TRUE(bv::platform::madeWithSalt(stored("PW2"), salt));
    EXPECT_TRUE(bv::platform::verifyPassword("Same", stored("PW2")));
    EXPECT_EQ(stored("PW1"), row1);
    EXPECT_EQ(stored("PW3"), row3);
    // Row 2 answers before row 3 on its own salt, and row 1 moves as well.
    EXPECT_EQ(store.matchPassword("Same"), 2);
    EXPECT_EQ(store.matchPassword("Ann1"), 1);
    EXPECT_TRUE(bv::platform::madeWithSalt(stored("PW1"), salt));
    EXPECT_EQ(UserStore().matchPassword("Ann1"), 1);

    // Row 3 (never the answer while row 2 shares its password) still costs
    // its own check; rows 1 and 2 one between them.
    const auto before = bv::platform::passwordHashesWorkedOut();
    EXPECT_EQ(store.matchPassword("nobody"), 0);
    EXPECT_EQ(bv::platform::passwordHashesWorkedOut() - before, 2u);
    // A password set goes onto the same salt.
    auto pw = keepAll;
    pw[2] = PasswordChange::set("Cy3");
    store.save(store.names(), pw);
    EXPECT_TRUE(bv::platform::madeWithSalt(stored("PW3"), salt));
    EXPECT_EQ(store.matchPassword("Cy3"), 3);
}

TEST_F(UserStoreTest, APasswordChangedSinceTheReadIsTheOnlyOneThatLogsIn) {
    UserStore store;
    auto pw = keepAll;
    pw[0] = PasswordChange::set("Ann1");
    store.save(names({{1, "Ann"}}), pw);
    ASSERT_EQ(store.matchPassword("Ann1"), 1);

    // Another program (an older Brevant) sets row 1's password after this
    // store read it, on a salt of its own.
    storeOwnSalted({{1, "New1"}});
    EXPECT_EQ(store.matchPassword("Ann1"), 0);
    EXPECT_EQ(store.matchPassword("New1"), 1);
    EXPECT_TRUE(bv::platform::madeWithSalt(stored("PW1"), folderSalt()));

    // And set here again: the old text is gone at once.
    pw[0] = PasswordChange::set("Third3");
    store.save(store.names(), pw);
    EXPECT_EQ(store.matchPassword("New1"), 0);
    EXPECT_EQ(UserStore().matchPassword("New1"), 0);
    EXPECT_EQ(UserStore().matchPassword("Third3"), 1);
}

// Row 1 on a salt of its own logs in and is to move onto the folder's salt,
// which the log-in makes first; in between, another program (an older
// Brevant) sets row 1's password. Its password stays as it wrote it.
TEST_F(UserStoreTest, APasswordSetBetweenTheMatchAndTheMoveStaysAsItWasWritten) {
    storeOwnSalted({{1, "Ann1"}});
    // The salt's table is there and holds no salt yet; its first row is
    // where another program's write comes in.
    const QString elsewhere =
        *bv::platform::hashPassword(QStringLiteral("New1"), bv::platform::HashCost::Operator);
    constant()->execScript(QStringLiteral("DELETE FROM PasswordSalt; CREATE TRIGGER Elsewhere "
                                          "AFTER INSERT ON PasswordSalt BEGIN UPDATE Users SET "
                                          "PW1 = '%1'; END;")
                               .arg(elsewhere));
    UserStore store;

    EXPECT_EQ(store.matchPassword("Ann1"), 1); // the match stands
    constant()->exec("DROP TRIGGER Elsewhere");
    EXPECT_EQ(folderSalt().size(), bv::platform::kSharedSaltBytes);
    EXPECT_EQ(stored("PW1"), elsewhere);
    EXPECT_EQ(UserStore().matchPassword("Ann1"), 0);
    EXPECT_EQ(UserStore().matchPassword("New1"), 1);
}

TEST_F(UserStoreTest, AFileWriteProtectedSinceItsReadStillLogsIn) {
    // As a till's own user: the superuser writes through the permission
    // bits.
    enum { LoggedIn = 0, Refused = 1, Written = 2, NoFolder = 3 };
    const int outcome = bv::test::asUnprivileged([] {
        bv::test::TillFolder own;
        if (!own.ok()) return int(NoFolder);
        const QString file = own.file("Constant.mdb");
        const QString before =
            *bv::platform::hashPassword("Ann1", bv::platform::HashCost::Operator);
        Database::openPrivate(file)->exec("UPDATE Users SET PW1 = ?", {before});
        UserStore store;
        QFile::setPermissions(file, QFile::ReadOwner);
        const int row = store.matchPassword("Ann1");
        const int again = store.matchPassword("Ann1");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        if (row != 1 || again != 1) return int(Refused);
        const QString after =
            Database::openPrivate(file)->scalar("SELECT PW1 FROM Users").toString();
        return after == before ? int(LoggedIn) : int(Written);
    });
    EXPECT_EQ(outcome, LoggedIn);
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
