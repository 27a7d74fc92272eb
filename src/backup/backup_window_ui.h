// The one window of Backup, "Brevant Backup": six ticks for the database
// files of the working folder, the drive to copy them to, "&Backup" and
// "&Cancel". Closing it in any way ends the program.
#pragma once

#include "backup/drives.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace bv::backup {

class BackupWindow : public QDialog {
    Q_OBJECT
public:
    // The files are taken from the current folder, the drives from `drives`.
    explicit BackupWindow(std::unique_ptr<DriveSource> drives, QWidget* parent = nullptr);
    ~BackupWindow() override;

    QLabel* Label1 = nullptr;                // the recommendation
    std::array<QCheckBox*, 6> Check{};       // one per file, in copying order
    QComboBox* Drive1 = nullptr;             // the drive list
    QPushButton* Command1 = nullptr;         // "&Backup"
    QPushButton* Command2 = nullptr;         // "&Cancel", the default button
    QLabel* Label2 = nullptr;                // the red note

    // The root folder of the drive chosen (empty while none is).
    QString BackupTargetDrive;

public slots:
    void Command1_Click();
    void Command2_Click();
    void Drive1_Change(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Activate();

    std::unique_ptr<DriveSource> source_;
    std::vector<Drive> drives_;
    ChosenDrive chosen_; // the drive of BackupTargetDrive, as it was when chosen
    QString workingFolder_;
    bool activated_ = false;
};

} // namespace bv::backup
