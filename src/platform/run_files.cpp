#include "platform/run_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace bv::platform {

using namespace Qt::StringLiterals;

namespace {

// The host name as a name part: letters, digits and hyphens, as host names
// are made of (a domain's dots would run into the name's own).
QString hostPart() {
    QString host = QSysInfo::machineHostName().section(u'.', 0, 0);
    for (QChar& c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-') c = u'-';
    return host.isEmpty() ? u"localhost"_s : host;
}

// Eight hex digits of the boot's own id; "0" where the system gives none.
QString bootPart() {
    QFile id(u"/proc/sys/kernel/random/boot_id"_s);
    if (!id.open(QIODevice::ReadOnly)) return u"0"_s;
    const QString hex = QString::fromLatin1(id.readAll()).remove(u'-').trimmed().toLower();
    static const QRegularExpression eight(u"^[0-9a-f]{8}"_s);
    const QRegularExpressionMatch m = eight.match(hex);
    return m.hasMatch() ? m.captured() : u"0"_s;
}

const QString& thisHost() {
    static const QString host = hostPart();
    return host;
}

const QString& thisBoot() {
    static const QString boot = bootPart();
    return boot;
}

// An owner, as the names below capture it: host, boot and pid.
QString ownerPattern() {
    return u"([A-Za-z0-9-]+)\\.([0-9a-f]{8}|0)\\.([1-9][0-9]{0,9})"_s;
}

// When this boot began, in seconds since the epoch, by this computer's
// clock; 0 where the system does not say.
qint64 thisBootStart() {
    timespec up{};
    if (::clock_gettime(CLOCK_BOOTTIME, &up) != 0) return 0;
    return QDateTime::currentSecsSinceEpoch() - qint64(up.tv_sec);
}

// The clocks of a shared folder's server and of this computer may differ by
// this much; a time within it of this boot's start is taken for after it.
constexpr qint64 kClockMarginSecs = 60 * 60;

// The last time the file of `st` was written, in seconds since the epoch.
qint64 lastChange(const struct stat& st) {
    return qint64(st.st_mtime);
}

// Whether a file of this host name and another boot (or a boot not known)
// cannot be a running process's. One left by an earlier boot of this
// computer was last written before this boot began; one written since is
// another computer's of the same host name (two tills installed from one
// disk image, say) whose writer may well be running, and it stays. The
// times are the file system's own, so this holds on a share whose locks
// another computer does not see.
bool writtenBeforeThisBoot(qint64 changed) {
    const qint64 bootStart = thisBootStart();
    return bootStart > 0 && changed < bootStart - kClockMarginSecs;
}

// The owner that `m` captured (host, boot and pid) is a process of this
// computer that no longer runs: one of an earlier boot whose file was last
// written before this boot began, or a pid of this boot with no process. A
// process of another user runs all the same. `changed` is when the file was
// last written (lastChange).
bool ownerGone(const QRegularExpressionMatch& m, qint64 changed) {
    if (!m.hasMatch() || m.captured(1) != thisHost()) return false;
    const QString boot = m.captured(2);
    const bool bootsKnown = boot != u"0"_s && thisBoot() != u"0"_s;
    if (bootsKnown && boot != thisBoot()) return writtenBeforeThisBoot(changed);
    bool ok = false;
    const qlonglong pid = m.captured(3).toLongLong(&ok);
    if (!ok || pid != qlonglong(pid_t(pid))) return false;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) return false;
    // A boot not known may be another computer's, whose pids are not ours.
    return bootsKnown || writtenBeforeThisBoot(changed);
}

// The last time a folder or a file in it was written.
qint64 folderLastChange(const QString& path, const struct stat& folder) {
    qint64 changed = lastChange(folder);
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0)
            changed = std::max(changed, lastChange(st));
    }
    return changed;
}

bool removeFolderOfFiles(const QString& path) {
    const QDir dir(path);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray entry = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // Only the folder's own files: a folder inside stays, and so does this one.
        if (::lstat(entry.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            ::unlink(entry.constData());
    }
    return ::rmdir(QFile::encodeName(path).constData()) == 0;
}

} // namespace

QString runTag() {
    return thisHost() + u'.' + thisBoot() + u'.' + QString::number(qint64(::getpid()));
}

QString printSpoolTemplate() {
    return QDir(QDir::tempPath()).filePath(u"brevant-print-"_s + runTag() + u"-XXXXXX.spool"_s);
}

QString printFolderTemplate() {
    return QDir(QDir::tempPath()).filePath(u"brevant-print-"_s + runTag() + u"-XXXXXX"_s);
}

int removeGoneRunsFiles(const QString& workFolder, const QString& tempFolder) {
    int removed = 0;
    static const QRegularExpression part(u"^.+\\."_s + ownerPattern() + u"\\.part$"_s);
    const QDir work(workFolder);
    for (const QString& name :
         work.entryList({u"*.part"_s}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(work.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (ownerGone(part.match(name), lastChange(st)) && ::unlink(path.constData()) == 0)
            ++removed;
    }

    // The temporary folder is everyone's: only this user's own files and
    // folders, never a link.
    static const QRegularExpression spool(u"^brevant-print-"_s + ownerPattern() +
                                          u"-[A-Za-z0-9]{6}\\.spool$"_s);
    static const QRegularExpression folder(u"^brevant-print-"_s + ownerPattern() +
                                           u"-[A-Za-z0-9]{6}$"_s);
    const QDir temp(tempFolder);
    for (const QString& name :
         temp.entryList({u"brevant-print-*"_s}, QDir::Files | QDir::Dirs | QDir::Hidden |
                                                    QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = temp.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        if (S_ISREG(st.st_mode) && ownerGone(spool.match(name), lastChange(st))) {
            if (::unlink(encoded.constData()) == 0) ++removed;
        } else if (S_ISDIR(st.st_mode) &&
                   ownerGone(folder.match(name), folderLastChange(path, st))) {
            if (removeFolderOfFiles(path)) ++removed;
        }
    }
    return removed;
}

} // namespace bv::platform
