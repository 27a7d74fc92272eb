// The quit procedure: the question, the steps on Yes in their order, what
// this till gives back on the shared record, and Backup started from the
// program's own folder.
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/process.h"
#include "platform/recording_printer.h"
#include "platform/sound.h"
#include "settings/settings_store.h"
#include "startup/quit.h"
#include "support/till_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using bv::platform::Database;
using bv::platform::DialogScript;
using bv::platform::MsgResult;
using namespace bv::startup;
namespace settings = bv::settings;

namespace {

const QString kStrong = "Quit although a sale is open?";

// A program named Backup that notes where it ran and with how many
// arguments, in a file of the folder it was started in.
void writeBackupDouble(const QString& folder, const QString& marker) {
    QFile f(QDir(folder).filePath("Backup"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s %s\\n' \"$PWD\" \"$#\" > %1.part && mv %1.part "
                           "%1\n")
                .arg(marker)
                .toUtf8());
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        bv::core::resetState();
        bv::core::resetTillInterlocks();
        settings::resetSettings();
        bv::platform::setSoundPlayer([this](const QString& name, const QString&) {
            events << "sound " + name +
                          (bv::platform::printer().documentOpen() ? " (job open)" : "");
        });
        setProgramEnd(
            [this] { events << QStringLiteral("end, %1 dropped").arg(recorder->killed); });
        // A print job the operator never sent.
        recorder->Print("pending receipt");
        prefs = Database::open(folder.file("Prefs.mdb"));
    }
    void TearDown() override {
        bv::platform::setSoundPlayer({});
        setProgramEnd({});
        bv::platform::setProgramFolder({});
        bv::platform::setProgramStarter({});
        settings::resetSettings();
        bv::core::resetTillInterlocks();
        EXPECT_EQ(dialogs.unexpected(), 0);
    }

    void openSale() {
        Database::open(folder.file("SalesTmp.mdb"))
            ->exec("INSERT INTO Temporary (Description) VALUES ('Pear')");
    }
    void tickAutoBackup(bool on) { settings::settings().setFlag("AutoBackup", on); }

    bv::test::TillFolder folder;
    bv::test::QuietSeams seams;
    DialogScript dialogs;
    bv::platform::RecordingPrinter* recorder = new bv::platform::RecordingPrinter;
    bv::platform::ScopedPrinter printer{std::unique_ptr<bv::platform::Printer>(recorder)};
    std::shared_ptr<Database> prefs;
    QStringList events;
};

TEST_F(QuitTest, NoLeavesEverythingAsItWas) {
    for (bool saleOpen : {false, true}) {
        if (saleOpen) openSale();
        dialogs.answer(MsgResult::No);
        EXPECT_FALSE(QuitProgram(kStrong));
        const auto& box = dialogs.shown().back().msg;
        EXPECT_EQ(box.title, "Quit Brevant?");
        if (saleOpen) {
            // The strong warning, and Enter answers No.
            EXPECT_EQ(box.text, kStrong);
            EXPECT_EQ(box.icon, bv::platform::MsgIcon::Critical);
            EXPECT_EQ(bv::platform::effectiveDefault(box), MsgResult::No);
        } else {
            EXPECT_EQ(box.text, "Are you sure you wish to quit?");
            EXPECT_EQ(box.icon, bv::platform::MsgIcon::Question);
        }
    }
    EXPECT_TRUE(events.isEmpty()) << events.join("; ").toStdString();
    EXPECT_TRUE(recorder->documentOpen());
}

TEST_F(QuitTest, YesGivesBackOnlyWhatThisTillHolds) {
    // This till holds an item slot and the stock lock; another till holds
    // the second slot and the customer lock.
    auto& mine = bv::core::tillInterlock(prefs);
    ASSERT_EQ(mine.ClaimItemSlot("Pear"), bv::data::SlotClaim::Slot1);
    ASSERT_TRUE(mine.TakeWriteLock(bv::data::WriteLock::N1, 10));
    bv::data::MultiUserInterlock other(Database::openPrivate(folder.file("Prefs.mdb")));
    ASSERT_EQ(other.ClaimItemSlot("Plum"), bv::data::SlotClaim::Slot2);
    ASSERT_TRUE(other.TakeWriteLock(bv::data::WriteLock::N2, 10));

    bv::platform::setProgramStarter([this](const QString& path, const QString&) {
        events << "started " + path;
        return true;
    });
    tickAutoBackup(false);
    dialogs.answer(MsgResult::Yes);
    EXPECT_TRUE(QuitProgram(kStrong));
    // The sound plays out while the job is still there; it is dropped before
    // the end, and nothing is started without AutoBackup.
    EXPECT_EQ(events, QStringList({"sound tada.wav (job open)", "end, 1 dropped"}));
    const auto g = bv::data::readGlobalLocks(*Database::openPrivate(folder.file("Prefs.mdb")));
    EXPECT_EQ(g.T1, "0");
    EXPECT_EQ(g.N1, 0);
    EXPECT_EQ(g.T2, "Plum");
    EXPECT_EQ(g.N2, 1);
}

TEST_F(QuitTest, BackupStartsFromTheProgramsFolderInTheWorkingFolder) {
    QTemporaryDir programs;
    QTemporaryDir decoy;
    ASSERT_TRUE(programs.isValid() && decoy.isValid());
    writeBackupDouble(programs.path(), "backup-ran");
    // A Backup found on PATH must never be the one that runs.
    writeBackupDouble(decoy.path(), "backup-from-path");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", decoy.path().toUtf8() + ":" + oldPath);
    bv::platform::setProgramFolder(programs.path());

    tickAutoBackup(true);
    openSale();
    dialogs.answer(MsgResult::Yes);
    EXPECT_TRUE(QuitProgram(kStrong));
    qputenv("PATH", oldPath);
    EXPECT_EQ(events.back(), "end, 1 dropped");

    // The double runs on its own; give it all the time a loaded machine
    // needs.
    QFile marker(folder.file("backup-ran"));
    QDeadlineTimer deadline(60000);
    while (!marker.exists() && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly)) << "Backup did not run from the program's folder";
    EXPECT_EQ(QString::fromUtf8(marker.readAll()).trimmed(),
              QDir(folder.path()).canonicalPath() + " 0");
    EXPECT_FALSE(QFile::exists(folder.file("backup-from-path")));
}

TEST_F(QuitTest, AMissingBackupIsPassedOver) {
    QTemporaryDir empty;
    bv::platform::setProgramFolder(empty.path());
    tickAutoBackup(true);
    dialogs.answer(MsgResult::Yes);
    EXPECT_TRUE(QuitProgram(kStrong));
    EXPECT_EQ(events.back(), "end, 1 dropped");
}

} // namespace
