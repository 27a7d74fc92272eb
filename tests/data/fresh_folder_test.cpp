// Making a till folder, and finishing one whose making was stopped.
#include "data/fresh_folder.h"
#include "data/schema.h"
#include "platform/db.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace bv;

namespace {

std::string str(const QString& s) {
    return s.toStdString();
}

// The folder holds the six files, each a sound fresh file, and nothing else.
void expectFreshFolder(const QString& folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = data::databaseFiles();
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    for (const QString& file : data::databaseFiles()) {
        auto db = platform::Database::openPrivate(QDir(folder).filePath(file));
        EXPECT_EQ(data::schemaDifferences(*db, file), QStringList{}) << str(file);
    }
}

TEST(FreshFolderTest, AMakingStoppedAfterAnyStepIsFinishedByTheNextRun) {
    QStringList steps;
    {
        QTemporaryDir tmp;
        ASSERT_TRUE(data::makeFreshFolder(tmp.path(), nullptr,
                                          [&](const QString& step) { steps << step; }));
    }
    ASSERT_GE(steps.size(), 14) << "six built, marked, six placed, done";
    for (int stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(str(steps[stop]));
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("till"));
        // Killed right after the step: the child ends there and nothing of
        // its own clean-up runs.
        const int code = test::inChildProcess([&] {
            int n = 0;
            data::makeFreshFolder(folder, nullptr, [&](const QString&) {
                if (n++ == stop) _exit(77);
            });
            return 1;
        });
        ASSERT_EQ(code, 77);
        QString error;
        ASSERT_TRUE(data::readyTillFolder(folder, &error)) << str(error);
        expectFreshFolder(folder);
        platform::Database::closeAll();
    }
}

TEST(FreshFolderTest, HalfWrittenLeftoversAreRemovedAndTheFolderMadeAfresh) {
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    for (const QString& name :
         {QStringLiteral("Stock.mdb.part"), QStringLiteral("Stock.mdb.part-journal"),
          QStringLiteral(".make_till-parts-complete.part")}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    QString error;
    ASSERT_TRUE(data::readyTillFolder(tmp.path(), &error)) << str(error);
    expectFreshFolder(tmp.path());
}

TEST(FreshFolderTest, AFolderMissingSomeFilesIsRefusedByName) {
    QTemporaryDir tmp;
    ASSERT_TRUE(data::makeFreshFolder(tmp.path()));
    ASSERT_TRUE(QFile::remove(tmp.filePath(QStringLiteral("Sales.mdb"))));
    ASSERT_TRUE(QFile::remove(tmp.filePath(QStringLiteral("Customer.mdb"))));
    QString error;
    EXPECT_FALSE(data::readyTillFolder(tmp.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("but not Customer.mdb, Sales.mdb"))) << str(error);
    EXPECT_TRUE(error.contains(QStringLiteral("Nothing was changed"))) << str(error);
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("Sales.mdb"))));
    // A folder with all six is left as it is.
    QTemporaryDir whole;
    ASSERT_TRUE(data::makeFreshFolder(whole.path()));
    EXPECT_TRUE(data::readyTillFolder(whole.path(), &error)) << str(error);
}

TEST(FreshFolderTest, TheFirstTaxHasANameFromTheStart) {
    // A blank name leaves the schedule's headings and the printed tax lines
    // reading "@ $" and " plus @" while tax is charged.
    QTemporaryDir tmp;
    ASSERT_TRUE(data::makeFreshFolder(tmp.path()));
    auto constant = platform::Database::openPrivate(tmp.filePath(QStringLiteral("Constant.mdb")));
    EXPECT_EQ(constant->scalar(QStringLiteral("SELECT Group05 FROM Table2")).toString(), "Tax");
}

} // namespace
