// What Backup copies and how: the six database files of the working folder,
// each copied to the root folder of the chosen drive in a way that never
// destroys the copy already there.
#pragma once

#include "backup/drives.h"

#include <QString>

#include <array>
#include <functional>

namespace bv::backup {

// One check box of the window: its caption, the file it copies and whether it
// is ticked when the window opens. In the window's order, which is also the
// order of copying.
struct BackupFile {
    QString caption;
    QString fileName;
    bool tickedAtStart = false;
};
const std::array<BackupFile, 6>& backupFiles();

// The window's texts.
QString introText();
QString noteText();
QString completeText();
QString completeTitle();
QString diskErrorText();
QString diskErrorTitle();
// A till with no memory stick in has no drive chosen at the start: the
// disk error's talk of space and protection would send the operator the
// wrong way.
QString noDriveText();
QString noDriveTitle();
// Another disk is in the chosen drive (a stick swapped for another while the
// window was open): the files go only to the disk that was chosen, or to
// this one once its drive is chosen again.
QString diskChangedText(const QString& driveText);
QString diskChangedTitle();

// The outcome of one copy. `detail` says what went wrong, in the engine's or
// the file system's words, for whoever looks into a failure; the operator is
// shown the one disk-error message.
struct CopyResult {
    bool ok = false;
    QString detail;
    // Not `Ready` when the copy stopped because the drive was gone or
    // another disk was in it.
    DriveState drive = DriveState::Ready;
};

// Asked before anything is written to the target's drive and again before
// the copy is put in place: whether the drive is still the one chosen.
using DriveCheck = std::function<DriveState()>;

// Copies the database `source` to `target` through the database engine's
// online backup, so a file that another till is writing to is copied as one
// committed state (a file left mid-write by a till that stopped is rolled
// back to its last one first, as any till opening it would). The copy is made in `target` +
// ".part", synced, checked, and only then renamed over `target`; on any failure the ".part" is
// removed and an older `target` is left exactly as it was. A missing source fails. A source that is
// the target itself is already where it belongs and is left alone. With `drive`, a drive that is no
// longer the one chosen fails the copy before anything is written, or before the ".part" is put in
// place (it is removed: the stick went while it was made, and it may lie in the folder left
// behind).
CopyResult copyDatabaseFile(const QString& source, const QString& target,
                            const DriveCheck& drive = {});

// The name of the file a copy is made in before it replaces `target`.
QString partPath(const QString& target);

// How long a copy waits for another till to finish a write to the source: the
// pause between tries (through the platform's sleep seam) and the number of
// tries.
inline constexpr int kBusyRetryMs = 100;
inline constexpr int kBusyRetries = 150;

// The folder a file is copied to: the drive's root, no further down.
QString targetPathFor(const QString& targetRoot, const QString& fileName);

// A "&Backup" press: for each ticked file in order, copy it from
// `workingFolder` to the root folder of `target` while that is still the
// drive chosen, untick it and call `copied` with its index; stop at the first
// failure, leaving that file and those after it as they were. True when every
// ticked file was copied (also when none was ticked).
struct BackupRun {
    bool complete = false;
    int failedIndex = -1; // the file that failed, when not complete
    CopyResult failure;
};
BackupRun backupTicked(const QString& workingFolder, const ChosenDrive& target,
                       std::array<bool, 6>& ticked,
                       const std::function<void(size_t index)>& copied = {});

} // namespace bv::backup
