#include "data/file_set.h"
#include "support/till_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace bv;
using data::FileSet;

namespace {

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()) << folder.error().toStdString(); }
    qint64 count(const QString& file, const QString& table) {
        return platform::Database::openPrivate(folder.file(file))
            ->scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
            .toLongLong();
    }
    test::TillFolder folder;
};

TEST_F(FileSetTest, OneTransactionLandsInEveryFileOrInNone) {
    {
        FileSet set({{QStringLiteral("tmp"), folder.file("SalesTmp.mdb")},
                     {QStringLiteral("sales"), folder.file("Sales.mdb")}});
        platform::Transaction t(set.db());
        set.db().exec(QStringLiteral("INSERT INTO %1 (RefNumber) VALUES (7)")
                          .arg(set.table(QStringLiteral("tmp"), QStringLiteral("Sales"))));
        set.db().exec(QStringLiteral("INSERT INTO %1 (RefNumber) VALUES (7)")
                          .arg(set.table(QStringLiteral("sales"), QStringLiteral("Sales"))));
        // Dropped without commit: rolled back in both files.
    }
    EXPECT_EQ(count("SalesTmp.mdb", "Sales"), 0);
    EXPECT_EQ(count("Sales.mdb", "Sales"), 0);

    FileSet set({{QStringLiteral("tmp"), folder.file("SalesTmp.mdb")},
                 {QStringLiteral("sales"), folder.file("Sales.mdb")}});
    platform::Transaction t(set.db());
    set.db().exec(QStringLiteral("INSERT INTO %1 (RefNumber) VALUES (7)")
                      .arg(set.table(QStringLiteral("tmp"), QStringLiteral("Sales"))));
    set.db().exec(QStringLiteral("INSERT INTO %1 (RefNumber) VALUES (7)")
                      .arg(set.table(QStringLiteral("sales"), QStringLiteral("Sales"))));
    t.commit();
    EXPECT_EQ(count("SalesTmp.mdb", "Sales"), 1);
    EXPECT_EQ(count("Sales.mdb", "Sales"), 1);
}

TEST_F(FileSetTest, TwoNamesForOneFileShareItsSchema) {
    // The sales lines stay in the till's own SalesTmp.mdb beside Temporary.
    FileSet set({{QStringLiteral("tmp"), folder.file("SalesTmp.mdb")},
                 {QStringLiteral("lines"), folder.path() + QStringLiteral("/./SalesTmp.mdb")}});
    EXPECT_EQ(set.schema(QStringLiteral("lines")), QStringLiteral("main"));
    EXPECT_EQ(set.table(QStringLiteral("lines"), QStringLiteral("Sales")),
              QStringLiteral("main.\"Sales\""));
}

TEST_F(FileSetTest, NeverMakesAMissingFile) {
    const QString missing = folder.file("Customer2.mdb");
    try {
        FileSet set({{QStringLiteral("tmp"), folder.file("SalesTmp.mdb")},
                     {QStringLiteral("cust"), missing}});
        FAIL() << "a missing file was attached";
    } catch (const platform::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Customer2.mdb")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(FileSetTest, RefusesAWriteProtectedFileByName) {
    // As a till's own user: root writes through the permission bits, and CI
    // runs the tests as root.
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                     QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), all));
    for (const char* name : {"Sales.mdb", "SalesTmp.mdb"})
        ASSERT_TRUE(QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadOther |
                                                                 QFile::WriteOther));
    ASSERT_TRUE(
        QFile::setPermissions(folder.file("Sales.mdb"), QFile::ReadOwner | QFile::ReadOther));
    platform::Database::closeAll();
    const QString sales = folder.file("Sales.mdb");
    const QString tmp = folder.file("SalesTmp.mdb");
    const int refused = test::asUnprivileged([&] {
        try {
            FileSet set({{QStringLiteral("tmp"), tmp}, {QStringLiteral("sales"), sales}});
            return 1;
        } catch (const platform::DbError& e) {
            return e.message().contains(sales) && e.message().contains("write-protected") ? 0 : 2;
        }
    });
    EXPECT_EQ(refused, 0);
}

} // namespace
