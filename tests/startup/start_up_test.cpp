#include "startup/start_up.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "settings/settings_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <set>

using namespace bv;
using startup::AnswerOutcome;
using startup::InterlockState;

namespace {

// Every file under a folder, by path relative to it.
std::set<QString> filesUnder(const QString& root) {
    std::set<QString> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.insert(QDir(root).relativeFilePath(it.next()));
    return out;
}

class StartUpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        ASSERT_TRUE(mount.isValid());
        core::resetState();
        settings::resetSettings();
        oldMount = data::mountRoot();
        data::setMountRoot(mount.path());
    }
    void TearDown() override {
        settings::resetSettings();
        data::setMountRoot(oldMount);
    }
    std::shared_ptr<platform::Database> constant() {
        return platform::Database::open(folder.file("Constant.mdb"));
    }

    test::TillFolder folder;
    QTemporaryDir mount;
    QString oldMount;
};

// --- network test -----------------------------------------------------------

using StartUpNetworkTest = StartUpFixture;

TEST_F(StartUpNetworkTest, InitialLocalRecordFailsAndFallsBackToTheLocalFileCreatingNothing) {
    const auto before = filesUnder(folder.path());
    const data::LocalPaths initial =
        data::readLocalPaths(*platform::Database::open(folder.file("Prefs.mdb")));

    // The initial values carry their own backslashes: four in front.
    EXPECT_TRUE(startup::networkTestPath(initial).startsWith(QStringLiteral("\\\\\\\\Default")));
    const startup::NetworkTest t = startup::runNetworkTest(initial);

    EXPECT_TRUE(t.failed);
    ASSERT_TRUE(t.stock);
    EXPECT_EQ(QFileInfo(t.stock->path()).canonicalFilePath(),
              QFileInfo(folder.file("Stock.mdb")).canonicalFilePath());
    EXPECT_EQ(filesUnder(folder.path()), before);
    EXPECT_TRUE(filesUnder(mount.path()).empty());
}

TEST_F(StartUpNetworkTest, OpensTheServerFileOnAMountedShareWhateverTheSwitchesSay) {
    ASSERT_TRUE(QDir(mount.path()).mkpath(QStringLiteral("SERVER/DATA/SHOP")));
    const QString server = mount.path() + QStringLiteral("/SERVER/DATA/SHOP/Stock.mdb");
    ASSERT_TRUE(QFile::copy(folder.file("Stock.mdb"), server));

    data::LocalPaths p; // LocalNetwork and InventoryNetwork unticked
    p.CompName = QStringLiteral("SERVER");
    p.ShareName = QStringLiteral("DATA");
    p.InventoryLocation = QStringLiteral("SHOP");
    p.InventoryName = QStringLiteral("Stock.mdb");
    EXPECT_EQ(startup::networkTestPath(p), QStringLiteral("\\\\SERVER\\DATA\\SHOP\\Stock.mdb"));

    const startup::NetworkTest t = startup::runNetworkTest(p);
    EXPECT_FALSE(t.failed) << t.error.toStdString();
    ASSERT_TRUE(t.stock);
    EXPECT_EQ(QFileInfo(t.stock->path()).canonicalFilePath(),
              QFileInfo(server).canonicalFilePath());

    // The share mounted but the file not there: a failure, and no empty file
    // is left on the server.
    p.InventoryName = QStringLiteral("Missing.mdb");
    EXPECT_TRUE(startup::runNetworkTest(p).failed);
    EXPECT_FALSE(QFile::exists(mount.path() + QStringLiteral("/SERVER/DATA/SHOP/Missing.mdb")));
}

// --- price display delay -----------------------------------------------------

using StartUpDisplayDelay = StartUpFixture;

TEST_F(StartUpDisplayDelay, NullIsRepairedTo200OnceAndOnlyThatField) {
    auto c = constant();
    c->exec(QStringLiteral("UPDATE Table2 SET Group03 = NULL, Currency = ?"),
            {QStringLiteral("£")});

    const startup::DisplayDelay first = startup::readPriceDisplayDelay(*c);
    EXPECT_TRUE(first.repaired);
    EXPECT_EQ(first.value, 200);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Group03 FROM Table2")).toString(),
              QStringLiteral("200"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Currency FROM Table2")).toString(),
              QStringLiteral("£"));

    const startup::DisplayDelay second = startup::readPriceDisplayDelay(*c);
    EXPECT_FALSE(second.repaired);
    EXPECT_EQ(second.value, 200);
}

TEST_F(StartUpDisplayDelay, AnyOtherTextGivesTheNumberAtItsStartAndIsLeftAsItIs) {
    struct Case {
        const char* stored;
        double delay;
    };
    const Case cases[] = {{"abc", 0}, {"1500ms", 1500}, {"", 0}, {"2000", 2000}, {" 12.5", 12.5}};
    auto c = constant();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        c->exec(QStringLiteral("UPDATE Table2 SET Group03 = ?"), {QString::fromUtf8(k.stored)});
        const startup::DisplayDelay d = startup::readPriceDisplayDelay(*c);
        EXPECT_FALSE(d.repaired);
        EXPECT_EQ(d.value, k.delay);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT Group03 FROM Table2")).toString(),
                  QString::fromUtf8(k.stored));
    }
}

// --- what stops the start ----------------------------------------------------

using StartUpProblem = StartUpFixture;

TEST_F(StartUpProblem, AFreshFolderStarts) {
    EXPECT_TRUE(startup::startProblem().isEmpty()) << startup::startProblem().toStdString();
}

TEST_F(StartUpProblem, MissingSettingsRowStopsTheStartAndNothingIsAdded) {
    auto c = constant();
    c->exec(QStringLiteral("DELETE FROM Table2"));
    EXPECT_THROW(startup::readPriceDisplayDelay(*c), platform::DbError);
    EXPECT_TRUE(startup::startProblem().contains(QStringLiteral("Constant.mdb")));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Table2")).toInt(), 0);
}

TEST_F(StartUpProblem, MissingSettingsFileStopsTheStartAndIsNotCreated) {
    platform::Database::closeAll();
    ASSERT_TRUE(QFile::remove(folder.file("Constant.mdb")));
    EXPECT_TRUE(startup::startProblem().contains(QStringLiteral("Constant.mdb")));
    EXPECT_FALSE(QFile::exists(folder.file("Constant.mdb")));
}

TEST_F(StartUpProblem, MissingLocalRecordStopsTheStart) {
    platform::Database::open(folder.file("Prefs.mdb"))->exec(QStringLiteral("DELETE FROM Local"));
    EXPECT_TRUE(startup::startProblem().contains(QStringLiteral("Local")));
}

TEST_F(StartUpProblem, APrintSettingsRowOrAnEditedFieldMissingStopsTheStart) {
    auto c = constant();
    c->exec(QStringLiteral("DELETE FROM PrintSettings"));
    EXPECT_TRUE(startup::startProblem().contains(QStringLiteral("PrintSettings")));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM PrintSettings")).toInt(), 0);

    c->exec(QStringLiteral("INSERT INTO PrintSettings (ID) VALUES (1)"));
    EXPECT_TRUE(startup::startProblem().isEmpty()) << startup::startProblem().toStdString();
    c->exec(QStringLiteral("ALTER TABLE Table2 DROP COLUMN Fee"));
    EXPECT_TRUE(startup::startProblem().contains(QStringLiteral("Fee")));
}

// --- title colour ------------------------------------------------------------

TEST(StartUpTitleColour, TenthsRoundToTheNearestWithHalvesToEven) {
    struct Case {
        double rnd;
        int n;
    };
    // Fractions exact in binary, so the halves are real halves.
    const Case cases[] = {{0.0, 0},      {0.03125, 0}, {0.25, 2},    {0.3125, 3},
                          {0.375, 4},    {0.5, 5},     {0.65625, 7}, {0.75, 8},
                          {0.96875, 10}, {0.9999, 10}, {0.125, 1},   {0.953125, 10}};
    for (const Case& k : cases)
        EXPECT_EQ(startup::titleColourNumber(k.rnd), k.n) << "rnd " << k.rnd;
    for (int i = 0; i < 1000; ++i) {
        const int n = startup::titleColourNumber(i / 1000.0);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 10);
    }
    EXPECT_EQ(startup::classicPaletteRgb(7), 0xC0C0C0u);  // light grey
    EXPECT_EQ(startup::classicPaletteRgb(10), 0x00FF00u); // light green
}

// --- Remote or Local and the interlock ---------------------------------------

using StartUpAnswer = StartUpFixture;

TEST_F(StartUpAnswer, RemoteIsRefusedWhileTheTestFailedAndLocalUnticksTheSwitch) {
    auto& local = settings::settings().page(settings::Page::Networking);
    local.set(QStringLiteral("LocalNetwork"), true);
    core::state().NetworkFailed = true;

    EXPECT_EQ(startup::answerMultiUser(true), AnswerOutcome::Refused);
    EXPECT_TRUE(settings::settings().flag(QStringLiteral("LocalNetwork")));
    EXPECT_EQ(startup::answerMultiUser(false), AnswerOutcome::Local);
    EXPECT_FALSE(settings::settings().flag(QStringLiteral("LocalNetwork")));
    EXPECT_FALSE(core::state().session.RemoteData);

    core::state().NetworkFailed = false;
    EXPECT_EQ(startup::answerMultiUser(true), AnswerOutcome::Remote);
    EXPECT_TRUE(settings::settings().flag(QStringLiteral("LocalNetwork")));
    EXPECT_TRUE(core::state().session.RemoteData);
    // Held by the page until its next save, not written now.
    EXPECT_EQ(platform::Database::open(folder.file("Prefs.mdb"))
                  ->scalar(QStringLiteral("SELECT LocalNetwork FROM Local"))
                  .toInt(),
              0);
}

TEST_F(StartUpAnswer, AnInterlockRecordThatCannotBeReadIsNeverTakenForAFreeOne) {
    auto prefs = platform::Database::open(folder.file("Prefs.mdb"));
    data::MultiUserInterlock il(prefs);
    auto readIt = [&il]() -> data::MultiUserInterlock& { return il; };

    EXPECT_EQ(startup::readInterlockState(readIt), InterlockState::Free);
    prefs->exec(QStringLiteral("UPDATE Global SET T1 = ?"), {QStringLiteral("Widget")});
    EXPECT_EQ(startup::readInterlockState(readIt), InterlockState::Active);
    prefs->exec(QStringLiteral("DELETE FROM Global"));
    EXPECT_EQ(startup::readInterlockState(readIt), InterlockState::Unreadable);
    EXPECT_EQ(startup::readInterlockState([]() -> data::MultiUserInterlock& {
                  throw platform::DbError(QStringLiteral("no file"));
              }),
              InterlockState::Unreadable);
}

} // namespace
