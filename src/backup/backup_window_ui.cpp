#include "backup/backup_window_ui.h"

#include "backup/backup_copy.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace bv::backup {

using namespace Qt::StringLiterals;

namespace {
// Sized for the 640 x 480 screen of the design: the recommendation across
// the window in four lines, the ticks beside the drive list and buttons.
constexpr int kTextWidth = 528;
constexpr int kDriveListWidth = 220;
} // namespace

BackupWindow::BackupWindow(std::unique_ptr<DriveSource> drives, QWidget* parent)
    : QDialog(parent), source_(std::move(drives)), workingFolder_(QDir::currentPath()) {
    setObjectName(u"BackupWindow"_s);
    setWindowTitle(u"Brevant Backup"_s);
    // A title bar only: no control menu, no buttons to shrink or enlarge.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(introText(), this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    Label1->setFixedWidth(kTextWidth);

    auto* ticks = new QVBoxLayout;
    ticks->setSpacing(6);
    for (size_t i = 0; i < Check.size(); ++i) {
        const BackupFile& file = backupFiles()[i];
        Check[i] = new QCheckBox(file.caption, this);
        Check[i]->setObjectName(u"Check%1"_s.arg(i + 1));
        Check[i]->setChecked(file.tickedAtStart);
        ticks->addWidget(Check[i]);
    }
    ticks->addStretch();

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(u"Drive1"_s);
    Drive1->setFixedWidth(kDriveListWidth);
    drives_ = source_ ? source_->drives() : std::vector<Drive>{};
    // A long label and mount point may not fit: the whole text is its tip.
    for (const Drive& d : drives_) {
        Drive1->addItem(d.text());
        Drive1->setItemData(Drive1->count() - 1, d.text(), Qt::ToolTipRole);
    }
    Drive1->setCurrentIndex(-1);

    Command1 = new QPushButton(u"&Backup"_s, this);
    Command1->setObjectName(u"Command1"_s);
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command2 = new QPushButton(u"&Cancel"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command2->setDefault(true);

    auto* side = new QVBoxLayout;
    side->addWidget(Drive1);
    side->addStretch();
    side->addWidget(Command1);
    side->addWidget(Command2);

    Label2 = new QLabel(noteText(), this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setWordWrap(true);
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label2->setPalette(red);

    auto* body = new QHBoxLayout;
    body->addLayout(ticks);
    body->addStretch();
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(12);
    layout->addWidget(Label1);
    layout->addLayout(body);
    layout->addWidget(Label2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &BackupWindow::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BackupWindow::Command2_Click);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &BackupWindow::Drive1_Change);
    // The drive picked again in the list, even the one already chosen, is
    // chosen anew with the disk that is in it now.
    connect(Drive1, &QComboBox::activated, this, &BackupWindow::Drive1_Change);
}

BackupWindow::~BackupWindow() = default;

void BackupWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window's first showing only: a message box of its own closing
    // brings it back without choosing the drive again.
    if (activated_) return;
    activated_ = true;
    Form_Activate();
}

void BackupWindow::Form_Activate() {
    repaint();
    Drive1->setCurrentIndex(defaultDriveIndex(drives_));
    Drive1_Change(Drive1->currentIndex());
    Command2->setFocus();
}

void BackupWindow::keyPressEvent(QKeyEvent* event) {
    // Neither button is the window's cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BackupWindow::Drive1_Change(int index) {
    chosen_ = index >= 0 && index < static_cast<int>(drives_.size())
                  ? chooseDrive(drives_[static_cast<size_t>(index)])
                  : ChosenDrive{};
    BackupTargetDrive = chosen_.drive.rootPath;
}

void BackupWindow::Command1_Click() {
    std::array<bool, 6> ticked{};
    for (size_t i = 0; i < Check.size(); ++i)
        ticked[i] = Check[i]->isChecked();
    if (BackupTargetDrive.isEmpty() &&
        std::find(ticked.begin(), ticked.end(), true) != ticked.end()) {
        platform::MsgBox(noDriveText(), platform::MsgIcon::Information, noDriveTitle());
        Drive1->setFocus();
        return;
    }
    const BackupRun run = backupTicked(workingFolder_, chosen_, ticked, [this](size_t i) {
        Check[i]->setChecked(false);
        Check[i]->repaint();
    });
    if (!run.complete) {
        qWarning("Backup of %s failed: %s",
                 qUtf8Printable(backupFiles()[static_cast<size_t>(run.failedIndex)].fileName),
                 qUtf8Printable(run.failure.detail));
        if (run.failure.drive == DriveState::Changed)
            platform::MsgBox(diskChangedText(chosen_.drive.text()), platform::MsgIcon::Information,
                             diskChangedTitle());
        else
            platform::MsgBox(diskErrorText(), platform::MsgIcon::Information, diskErrorTitle());
        return;
    }
    platform::MsgBox(completeText(), platform::MsgIcon::Information, completeTitle());
    close();
}

void BackupWindow::Command2_Click() {
    close();
}

} // namespace bv::backup
