// The Backup window driven as the user drives it, on a fresh till folder with
// temporary folders standing in for the drives.
#include "backup/backup_copy.h"
#include "backup/backup_window_ui.h"
#include "platform/dialogs.h"
#include "support/gui_main_ui.h"
#include "support/till_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace bv;
using namespace Qt::StringLiterals;
using backup::BackupWindow;
using backup::Drive;
using backup::FixedDrives;
using platform::DialogScript;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

const QString kDiskError =
    u"Either your disk has insufficient space for this file, you have no disk installed in your "
    u"backup drive, or the disk is protected. Correct and try again."_s;
const QString kComplete = u"Backup successfully completed."_s;

QStringList texts(const std::vector<platform::MsgBoxRequest>& boxes) {
    QStringList out;
    for (const auto& b : boxes)
        out << b.text;
    return out;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class BackupWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TillFolder> till;
    std::unique_ptr<QTemporaryDir> stick;
    std::unique_ptr<QTemporaryDir> disk;
    std::unique_ptr<BackupWindow> window;

    // Opens the window with the stick and the disk as its drives (or the
    // drives given) and shows it, as the program does at its start.
    BackupWindow& open(std::vector<Drive> drives = {}) {
        if (drives.empty())
            drives = {{stick->path(), u"STICK"_s, true, false}, {disk->path(), {}, false, false}};
        window = std::make_unique<BackupWindow>(std::make_unique<FixedDrives>(std::move(drives)));
        window->show();
        return *window;
    }

    // Presses "&Backup", answers the box it shows with OK and gives the
    // boxes shown.
    std::vector<platform::MsgBoxRequest> pressBackup() {
        DialogScript script;
        script.answer(MsgResult::Ok);
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        std::vector<platform::MsgBoxRequest> boxes;
        for (const DialogScript::Shown& s : script.shown())
            boxes.push_back(s.msg);
        return boxes;
    }

    QList<bool> ticks() const {
        QList<bool> out;
        for (QCheckBox* box : window->Check)
            out << box->isChecked();
        return out;
    }

private slots:
    void init() {
        till = std::make_unique<test::TillFolder>();
        QVERIFY2(till->ok(), qPrintable(till->error()));
        stick = std::make_unique<QTemporaryDir>();
        disk = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        window.reset();
        till.reset();
    }

    void opensWithTheDesignedTicksAndTexts() {
        BackupWindow& w = open();
        QCOMPARE(w.windowTitle(), u"Brevant Backup"_s);
        QVERIFY(!(w.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
        QCOMPARE(w.Label1->text(),
                 u"It is recommended users regularly back up their data files. Check which files "
                 u"to back up, choose your drive to backup to (inserting disk if necessary)  and "
                 u"click Backup or Cancel. Note that this applies only to data stored locally - "
                 u"Network administrators may also use this facility to backup server data."_s);
        const QStringList captions = {u"Stock database (including stock levels)"_s,
                                      u"Customer and Suppliers databases"_s,
                                      u"Sales (by item) database"_s,
                                      u"Sales Summary database"_s,
                                      u"Local Preferences"_s,
                                      u"Global Preferences"_s};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.Check[static_cast<size_t>(i)]->text(), captions[i]);
        QCOMPARE(ticks(), (QList<bool>{true, true, true, true, false, false}));
        QCOMPARE(w.Label2->text(),
                 u"Backup requires file initialization. If Backup fails, re-click Backup."_s);
        QCOMPARE(w.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(w.Command1->text(), u"&Backup"_s);
        QVERIFY(w.Command1->font().bold());
        QCOMPARE(w.Command2->text(), u"&Cancel"_s);
        QVERIFY(w.Command2->isDefault());
        QCOMPARE(w.focusWidget(), w.Command2);
        // Fits the smallest screen the till runs on.
        QVERIFY(w.width() <= 640 && w.height() <= 480);
    }

    void enterCancelsAndEscapeDoesNothing() {
        DialogScript script;
        BackupWindow& w = open();
        w.Check[2]->setFocus();
        QTest::keyClick(w.Check[2], Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QTest::keyClick(w.Check[2], Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QVERIFY(filesIn(stick->path()).isEmpty());
        QCOMPARE(script.shown().size(), size_t{0});
    }

    void aMissingFileStopsTheRunAndBackupAgainCopiesTheRest() {
        const QString salesTmp = till->file(u"SalesTmp.mdb"_s);
        QVERIFY(QFile::rename(salesTmp, salesTmp + u".away"_s));
        BackupWindow& w = open();
        auto boxes = pressBackup();
        QCOMPARE(boxes.size(), size_t{1});
        QCOMPARE(boxes[0].text, kDiskError);
        QCOMPARE(boxes[0].title, u"Backup Disk Error"_s);
        QCOMPARE(boxes[0].icon, MsgIcon::Information);
        QCOMPARE(ticks(), (QList<bool>{false, false, true, true, false, false}));
        QVERIFY(w.isVisible());
        QCOMPARE(filesIn(stick->path()), (QStringList{u"Customer.mdb"_s, u"Stock.mdb"_s}));

        // The user puts the file back, clears the stick and tries again.
        QVERIFY(QFile::rename(salesTmp + u".away"_s, salesTmp));
        for (const QString& f : filesIn(stick->path()))
            QVERIFY(QDir(stick->path()).remove(f));
        boxes = pressBackup();
        QCOMPARE(boxes.size(), size_t{1});
        QCOMPARE(boxes[0].text, kComplete);
        QCOMPARE(boxes[0].title, u"Backup Complete"_s);
        QCOMPARE(boxes[0].icon, MsgIcon::Information);
        QCOMPARE(filesIn(stick->path()), (QStringList{u"Sales.mdb"_s, u"SalesTmp.mdb"_s}));
        QCOMPARE(ticks(), (QList<bool>{false, false, false, false, false, false}));
        QVERIFY(!w.isVisible());
    }

    void nothingTickedCompletesAtOnce() {
        BackupWindow& w = open();
        for (QCheckBox* box : w.Check)
            if (box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(ticks(), (QList<bool>{false, false, false, false, false, false}));
        QCOMPARE(texts(pressBackup()), QStringList{kComplete});
        QVERIFY(!w.isVisible());
        QVERIFY(filesIn(stick->path()).isEmpty());
    }

    void theFirstDriveIsChosenAndAnotherCanBe() {
        BackupWindow& w = open();
        QCOMPARE(w.Drive1->count(), 2);
        QCOMPARE(w.Drive1->currentText(), u"STICK (%1)"_s.arg(stick->path()));
        QCOMPARE(w.BackupTargetDrive, stick->path());

        w.Drive1->setCurrentIndex(1);
        QCOMPARE(w.BackupTargetDrive, disk->path());
        QCOMPARE(texts(pressBackup()), QStringList{kComplete});
        QCOMPARE(filesIn(disk->path()).size(), qsizetype{4});
        QVERIFY(filesIn(stick->path()).isEmpty());
    }

    // With only the system's own file system to offer (a till with no
    // memory stick in), no drive is chosen for the user; a backup then says
    // so, not that a disk is full or protected, until one is picked.
    void theRootFileSystemIsNeverChosenForTheUser() {
        BackupWindow& w = open({{disk->path(), {}, false, true}});
        QCOMPARE(w.Drive1->currentIndex(), -1);
        const auto boxes = pressBackup();
        QCOMPARE(texts(boxes), QStringList{backup::noDriveText()});
        QCOMPARE(boxes[0].title, u"No Drive Chosen"_s);
        QVERIFY(backup::noDriveText().contains(u"No drive is chosen"_s));
        QVERIFY(filesIn(disk->path()).isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(ticks(), (QList<bool>{true, true, true, true, false, false}));

        w.Drive1->setCurrentIndex(0);
        QCOMPARE(texts(pressBackup()), QStringList{kComplete});
        QCOMPARE(filesIn(disk->path()).size(), qsizetype{4});
    }
};

BV_GUI_TEST_MAIN(BackupWindowTest)
#include "backup_window_guitest.moc"
