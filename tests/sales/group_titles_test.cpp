// The group-title store writes back only what the owner edited.
#include "data/global_record.h"
#include "data/interlock.h"
#include "sales/group_titles.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

using namespace bv;

namespace {

TEST(GroupTitleStore, SavingOneTitleLeavesWhatAnotherTillWroteMeanwhile) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    sales::GroupTitleStore store(sales::openGlobalPrefs());

    // Another till takes locks, an item slot, a serial number and renames a
    // group while this one's editor is open.
    auto other = platform::Database::openPrivate(folder.file(QStringLiteral("Prefs.mdb")));
    other->exec(QStringLiteral("UPDATE Global SET N1 = 1, N2 = 1, T1 = 'Milk', T2 = 'Eggs', "
                               "RefNumber = 1234, Group02 = 'Dairy'"));

    QStringList edited = store.titles();
    edited[0] = QStringLiteral("Bakery");
    EXPECT_EQ(store.save(edited), 1);

    const data::GlobalLocks locks = data::readGlobalLocks(*other);
    EXPECT_EQ(locks.N1, 1);
    EXPECT_EQ(locks.N2, 1);
    EXPECT_EQ(locks.T1, QStringLiteral("Milk"));
    EXPECT_EQ(locks.T2, QStringLiteral("Eggs"));
    EXPECT_EQ(locks.RefNumber, 1234);
    const QStringList stored = data::readGroupTitles(*other);
    EXPECT_EQ(stored[0], QStringLiteral("Bakery"));
    EXPECT_EQ(stored[1], QStringLiteral("Dairy"));

    // Nothing edited since: nothing written, so the other till's next rename
    // of group 1 stays too.
    other->exec(QStringLiteral("UPDATE Global SET Group01 = 'Bread'"));
    EXPECT_EQ(store.save(edited), 0);
    EXPECT_EQ(data::readGroupTitles(*other)[0], QStringLiteral("Bread"));
}

TEST(GroupTitleStore, ATitleTooLongIsRefusedAndNothingIsWritten) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    sales::GroupTitleStore store(sales::openGlobalPrefs());
    QStringList edited = store.titles();
    edited[0] = QStringLiteral("Fruit");
    edited[1] = QString(51, QLatin1Char('x'));
    EXPECT_THROW(store.save(edited), platform::DbError);
    EXPECT_EQ(data::readGroupTitles(*platform::Database::open(folder.file("Prefs.mdb")))[0],
              QString());
    edited[1] = QString(50, QLatin1Char('x'));
    EXPECT_EQ(store.save(edited), 2);
}

TEST(GroupTitleStore, AStoreThatCouldNotReadWritesOnlyWhatWasTyped) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    auto prefs = platform::Database::open(folder.file(QStringLiteral("Prefs.mdb")));
    prefs->exec(QStringLiteral("UPDATE Global SET Group01 = 'Fruit', Group02 = 'Veg'"));
    // The window shows empty boxes when the record could not be read; the
    // owner types title 3 only.
    sales::GroupTitleStore store;
    QStringList edited = store.titles();
    ASSERT_EQ(edited.size(), 20);
    EXPECT_EQ(store.save(edited), 0);
    edited[2] = QStringLiteral("Deli");
    EXPECT_EQ(store.save(edited), 1);
    const QStringList stored = data::readGroupTitles(*prefs);
    EXPECT_EQ(stored.mid(0, 3), (QStringList{QStringLiteral("Fruit"), QStringLiteral("Veg"),
                                             QStringLiteral("Deli")}));
}

TEST(GroupTitleStore, NoSharedRecordIsAFailedSaveNotASuccess) {
    test::TillFolder folder;
    ASSERT_TRUE(folder.ok());
    auto prefs = platform::Database::open(folder.file(QStringLiteral("Prefs.mdb")));
    prefs->exec(QStringLiteral("DELETE FROM Global"));
    sales::GroupTitleStore store;
    QStringList edited = store.titles();
    edited[0] = QStringLiteral("Drinks");
    EXPECT_THROW(store.save(edited), platform::DbError);
    EXPECT_EQ(store.titles()[0], QString()) << "the store must not believe the title is kept";
}

} // namespace
