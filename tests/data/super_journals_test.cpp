#include "data/super_journals.h"

#include "data/data_files.h"
#include "platform/db.h"
#include "support/till_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace bv;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(SuperJournals, OnlyThoseNoJournalNamesAreOrphans) {
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QDir dir(folder.path());
    ASSERT_TRUE(writeFile(dir.filePath("SalesTmp.mdb-mj1A2B3C9D4"), "journal names"));
    ASSERT_TRUE(writeFile(dir.filePath("SalesTmp.mdb-mj5E6F709AB"), "journal names"));
    ASSERT_TRUE(writeFile(dir.filePath("SalesTmp.mdb"), "a database"));
    // A journal of a file on the server still names the second.
    const QString journal = QDir(elsewhere.path()).filePath("Sales.mdb-journal");
    ASSERT_TRUE(writeFile(journal, QByteArray("header...") +
                                       QFile::encodeName(dir.filePath("SalesTmp.mdb-mj5E6F709AB")) +
                                       QByteArray("\0\0\0\x10", 4)));
    const QStringList gone = data::unreferencedSuperJournals(
        folder.path(), {journal, QDir(elsewhere.path()).filePath("Stock.mdb-journal")});
    EXPECT_EQ(gone, QStringList{dir.filePath("SalesTmp.mdb-mj1A2B3C9D4")});
}

TEST(SuperJournals, TheStartRemovesOrphansAndLeavesTheFiles) {
    test::TillFolder till;
    ASSERT_TRUE(till.ok());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeFile(till.file(QStringLiteral("SalesTmp.mdb-mj00000%19AB").arg(i)), "x"));
    EXPECT_EQ(data::removeOrphanSuperJournals(data::LocalPaths{}), 3);
    EXPECT_TRUE(QDir(till.path()).entryList({QStringLiteral("*-mj*")}).isEmpty());
    EXPECT_EQ(QDir(till.path()).entryList({QStringLiteral("*.mdb")}).size(), 6);

    // A file that cannot be opened could hold a journal that names one:
    // nothing is removed then.
    ASSERT_TRUE(writeFile(till.file("SalesTmp.mdb-mj0000009AB"), "x"));
    platform::Database::closeAll();
    ASSERT_TRUE(QFile::rename(till.file("Customer.mdb"), till.file("Customer.away")));
    EXPECT_EQ(data::removeOrphanSuperJournals(data::LocalPaths{}), 0);
    EXPECT_TRUE(QFile::exists(till.file("SalesTmp.mdb-mj0000009AB")));
}

} // namespace
