// The Backup window driven as the user drives it, on a fresh till folder with
// temporary folders standing in for the drives.
#include "backup/backup_copy.h"
#include "backup/backup_window_ui.h"
#include "platform/dialogs.h"
#include "support/gui_main_ui.h"
#include "support/loop_image.h"
#include "support/till_folder.h"

#include <QAbstractItemView>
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

const QStringList kTradingFiles = {u"Customer.mdb"_s, u"Sales.mdb"_s, u"SalesTmp.mdb"_s,
                                   u"Stock.mdb"_s};

// A memory stick for the tests: an image mounted through a loop device.
std::unique_ptr<test::LoopImage> makeStick(const QString& fsType, const QString& maker,
                                           const QStringList& args) {
    auto stick = std::make_unique<test::LoopImage>(fsType, maker, args);
    if (!stick->mounted()) qInfo("no memory stick: %s", qPrintable(stick->why()));
    return stick;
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

    // Presses "&Backup" by its access key, as the operator at the keyboard
    // does, and answers the box it shows with OK. The key presses the button
    // and lets it go a moment later, as a click.
    std::vector<platform::MsgBoxRequest> pressAltB() {
        DialogScript script;
        script.answer(MsgResult::Ok);
        // The list's popup gives the activation back only through the event
        // loop; the access key goes to the active window.
        window->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 20000))
            qWarning("the window is not active");
        QTest::keyClick(window.get(), Qt::Key_B, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return !window->Command1->isDown(); }, 20000))
            qWarning("the button stays down");
        std::vector<platform::MsgBoxRequest> boxes;
        for (const DialogScript::Shown& s : script.shown())
            boxes.push_back(s.msg);
        return boxes;
    }

    // Opens the window on the machine's own drives.
    BackupWindow& openOnTheMachinesDrives() {
        window = std::make_unique<BackupWindow>(std::make_unique<backup::SystemDrives>());
        window->show();
        return *window;
    }

    // Picks the drive at `root` in the drive list with the mouse: the list
    // opened, its entry clicked.
    void pick(const QString& root) {
        QComboBox* list = window->Drive1;
        int index = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i) == root || list->itemText(i).endsWith(u" ("_s + root + u")"_s))
                index = i;
        QVERIFY2(index >= 0, qPrintable(root + u" is not in the list"_s));
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(index, 0)).center());
        QCoreApplication::processEvents();
        QCOMPARE(list->currentIndex(), index);
        QCOMPARE(window->BackupTargetDrive, root);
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

    // The stick chosen in the list, then pulled out with the window open: its
    // mount point stays on the system disk as a bare folder, and nothing may
    // be written there. Put back, it takes the copies.
    void aStickPulledOutIsNotWrittenToAndPutBackTakesTheCopies() {
        auto stick = makeStick(u"ext4"_s, u"mkfs.ext4"_s, {u"-q"_s, u"-F"_s, u"-L"_s, u"STICK"_s});
        if (!stick->mounted()) QSKIP(qPrintable(stick->why()));
        const QString root = stick->mountPoint();
        BackupWindow& w = openOnTheMachinesDrives();
        pick(root);

        QVERIFY(stick->unmount());
        QVERIFY(QFileInfo(root).isDir());
        auto boxes = pressAltB();
        QCOMPARE(texts(boxes), QStringList{kDiskError});
        QCOMPARE(boxes[0].title, u"Backup Disk Error"_s);
        QVERIFY2(QDir(root).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 qPrintable(QDir(root)
                                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                .join(u", "_s)));
        QVERIFY(w.isVisible());
        QCOMPARE(ticks(), (QList<bool>{true, true, true, true, false, false}));

        QVERIFY(stick->mount());
        QVERIFY(filesIn(root).isEmpty());
        QCOMPARE(texts(pressAltB()), QStringList{kComplete});
        QCOMPARE(filesIn(root), kTradingFiles);
        QVERIFY(!w.isVisible());
        QVERIFY(stick->unmount());
        QVERIFY(filesIn(root).isEmpty());
    }

    // Another stick put in where the chosen one was: the files do not go to
    // it until its drive is picked again.
    void aStickSwappedForAnotherTakesNothingUntilItsDriveIsPickedAgain() {
        auto chosen = makeStick(u"ext4"_s, u"mkfs.ext4"_s, {u"-q"_s, u"-F"_s});
        auto other = makeStick(u"ext4"_s, u"mkfs.ext4"_s, {u"-q"_s, u"-F"_s});
        if (!chosen->mounted()) QSKIP(qPrintable(chosen->why()));
        if (!other->mounted()) QSKIP(qPrintable(other->why()));
        const QString root = chosen->mountPoint();
        BackupWindow& w = openOnTheMachinesDrives();
        pick(root);
        const QString driveText = w.Drive1->currentText();

        QVERIFY(chosen->unmount());
        QVERIFY(other->unmount());
        QVERIFY(other->mount(root));
        const auto boxes = pressAltB();
        QCOMPARE(texts(boxes),
                 QStringList{u"The disk in %1 is not the one that was there when the drive was "
                             u"chosen. Put that disk back, or choose the drive again in the list "
                             u"to back up to this one, and click Backup again."_s.arg(driveText)});
        QCOMPARE(boxes[0].title, u"Backup Disk Changed"_s);
        QCOMPARE(filesIn(root), QStringList{});
        QCOMPARE(ticks(), (QList<bool>{true, true, true, true, false, false}));

        pick(root);
        QCOMPARE(texts(pressAltB()), QStringList{kComplete});
        QCOMPARE(filesIn(root), kTradingFiles);
        QVERIFY(other->unmount());
        QVERIFY(chosen->mount());
        QCOMPARE(filesIn(root), QStringList{});
    }
};

BV_GUI_TEST_MAIN(BackupWindowTest)
#include "backup_window_guitest.moc"
