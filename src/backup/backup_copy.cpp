#include "backup/backup_copy.h"

#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bv::backup {

using namespace Qt::StringLiterals;

const std::array<BackupFile, 6>& backupFiles() {
    static const std::array<BackupFile, 6> files = {{
        {u"Stock database (including stock levels)"_s, u"Stock.mdb"_s, true},
        {u"Customer and Suppliers databases"_s, u"Customer.mdb"_s, true},
        {u"Sales (by item) database"_s, u"SalesTmp.mdb"_s, true},
        {u"Sales Summary database"_s, u"Sales.mdb"_s, true},
        {u"Local Preferences"_s, u"Constant.mdb"_s, false},
        {u"Global Preferences"_s, u"Prefs.mdb"_s, false},
    }};
    return files;
}

QString introText() {
    return u"It is recommended users regularly back up their data files. Check which files to back "
           u"up, choose your drive to backup to (inserting disk if necessary)  and click Backup or "
           u"Cancel. Note that this applies only to data stored locally - Network administrators "
           u"may also use this facility to backup server data."_s;
}

QString noteText() {
    return u"Backup requires file initialization. If Backup fails, re-click Backup."_s;
}

QString completeText() {
    return u"Backup successfully completed."_s;
}

QString completeTitle() {
    return u"Backup Complete"_s;
}

QString diskErrorText() {
    return u"Either your disk has insufficient space for this file, you have no disk installed in "
           u"your backup drive, or the disk is protected. Correct and try again."_s;
}

QString diskErrorTitle() {
    return u"Backup Disk Error"_s;
}

QString noDriveText() {
    return u"No drive is chosen to back up to. Insert your backup disk if necessary, choose its "
           u"drive in the list and click Backup again."_s;
}

QString noDriveTitle() {
    return u"No Drive Chosen"_s;
}

QString diskChangedText(const QString& driveText) {
    return u"The disk in %1 is not the one that was there when the drive was chosen. Put that disk "
           u"back, or choose the drive again in the list to back up to this one, and click Backup "
           u"again."_s.arg(driveText);
}

QString diskChangedTitle() {
    return u"Backup Disk Changed"_s;
}

QString partPath(const QString& target) {
    return target + u".part"_s;
}

QString targetPathFor(const QString& targetRoot, const QString& fileName) {
    if (targetRoot.isEmpty()) return {};
    return QDir(targetRoot).filePath(fileName);
}

namespace {

QString systemError(const QString& what, const QString& path) {
    return u"%1 %2: %3"_s.arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Removes a file that may not be there.
bool removeIfThere(const QString& path, QString* detail) {
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return true;
    *detail = systemError(u"Cannot remove"_s, path);
    return false;
}

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// One connection, closed on every way out.
class Connection {
public:
    Connection(const QString& path, int flags) {
        rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr);
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3* handle() const { return db_; }
    QString error() const {
        return db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                   : QString::fromUtf8(sqlite3_errstr(rc_));
    }
    // True when the file was closed cleanly (everything written out).
    bool close() {
        if (!db_) return true;
        const int rc = sqlite3_close(db_);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db_); // let go of it all the same
            db_ = nullptr;
            return false;
        }
        db_ = nullptr;
        return true;
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The engine copies the source inside one read transaction, so the copy is
// one committed state even while another till writes. A till in the middle
// of a write holds the file; the copy waits for it through the sleep seam.
CopyResult backUp(Connection& from, Connection& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) return {false, to.error()};
    int rc = SQLITE_OK;
    for (int tries = 0;; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_DONE) break;
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries >= kBusyRetries) break;
        platform::sleepMs(kBusyRetryMs);
    }
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return {false, QString::fromUtf8(sqlite3_errstr(rc == SQLITE_OK ? finish : rc))};
    if (finish != SQLITE_OK) return {false, to.error()};
    return {true, {}};
}

CopyResult checkIntegrity(Connection& copy) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(copy.handle(), "PRAGMA integrity_check", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return {false, copy.error()};
    QStringList findings;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        findings << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return {false, copy.error()};
    if (findings != QStringList{u"ok"_s})
        return {false, u"The copy failed its check: "_s + findings.join(u"; "_s)};
    return {true, {}};
}

// Everything up to a checked, synced ".part" file.
CopyResult makePart(const QString& source, const QString& part) {
    // Read-write (never create) so that a journal left by a till that
    // stopped mid-write is rolled back first, as any till opening the file
    // would; a read-only connection can only refuse such a file.
    Connection from(source, SQLITE_OPEN_READWRITE);
    if (!from.ok()) return {false, from.error()};
    Connection to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to.ok()) return {false, to.error()};

    CopyResult r = backUp(from, to);
    if (r.ok) r = checkIntegrity(to);
    if (!r.ok) return r;
    if (!to.close()) return {false, u"Cannot close "_s + part};
    if (!syncPath(part, O_RDONLY)) return {false, systemError(u"Cannot sync"_s, part)};
    return {true, {}};
}

// The drive's answer as a copy's failure.
CopyResult checkDrive(const DriveCheck& drive, const QString& folder) {
    switch (drive ? drive() : DriveState::Ready) {
    case DriveState::Ready:
        return {true, {}};
    case DriveState::Gone:
        return {false, u"The drive is no longer mounted at "_s + folder, DriveState::Gone};
    case DriveState::Changed:
        return {false, u"Another disk is mounted at "_s + folder, DriveState::Changed};
    }
    return {};
}

} // namespace

CopyResult copyDatabaseFile(const QString& source, const QString& target, const DriveCheck& drive) {
    const QFileInfo from(source);
    if (!from.isFile()) return {false, u"There is no file "_s + source};
    if (target.isEmpty()) return {false, u"No drive is chosen."_s};
    const QFileInfo to(target);
    if (!to.dir().exists()) return {false, u"There is no folder "_s + to.absolutePath()};
    if (CopyResult r = checkDrive(drive, to.absolutePath()); !r.ok) return r;
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath()) return {true, {}};

    const QString part = partPath(target);
    const QString partJournal = part + u"-journal"_s;
    // Leftovers of a copy that was cut off (the program or the machine
    // stopped) are ours to clear; a stale journal would be taken for the new
    // file's own.
    CopyResult r;
    if (!removeIfThere(part, &r.detail) || !removeIfThere(partJournal, &r.detail)) return r;

    r = makePart(source, part);
    if (r.ok) r = checkDrive(drive, to.absolutePath());
    if (r.ok && std::rename(QFile::encodeName(part).constData(),
                            QFile::encodeName(target).constData()) != 0)
        r = {false, systemError(u"Cannot rename"_s, part)};
    if (!r.ok) {
        QString ignored;
        removeIfThere(part, &ignored);
        removeIfThere(partJournal, &ignored);
        return r;
    }
    // The new name itself is made lasting; some file systems cannot sync a
    // folder, and the copy under it is complete either way.
    syncPath(to.absolutePath(), O_RDONLY | O_DIRECTORY);
    return r;
}

BackupRun backupTicked(const QString& workingFolder, const ChosenDrive& target,
                       std::array<bool, 6>& ticked,
                       const std::function<void(size_t index)>& copied) {
    const QDir work(workingFolder);
    const DriveCheck stillChosen = [&target] { return driveState(target); };
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (!ticked[i]) continue;
        const QString& name = backupFiles()[i].fileName;
        CopyResult r = copyDatabaseFile(work.filePath(name),
                                        targetPathFor(target.drive.rootPath, name), stillChosen);
        if (!r.ok) return {false, static_cast<int>(i), r};
        ticked[i] = false;
        if (copied) copied(i);
    }
    return {true, -1, {}};
}

} // namespace bv::backup
