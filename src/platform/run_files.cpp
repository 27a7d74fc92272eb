#include "platform/run_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The owner that `m` captured (host, boot and pid) is a process of this
// computer that no longer runs: one of an earlier boot, or a pid of this
// boot with no process. A process of another user runs all the same.
bool ownerGone(const QRegularExpressionMatch& m) {
    if (!m.hasMatch() || m.captured(1) != thisHost()) return false;
    const QString boot = m.captured(2);
    if (boot != thisBoot() && boot != u"0"_s && thisBoot() != u"0"_s) return true;
    bool ok = false;
    const qlonglong pid = m.captured(3).toLongLong(&ok);
    if (!ok || pid != qlonglong(pid_t(pid))) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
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
        if (ownerGone(part.match(name)) && ::unlink(path.constData()) == 0) ++removed;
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
        if (S_ISREG(st.st_mode) && ownerGone(spool.match(name))) {
            if (::unlink(encoded.constData()) == 0) ++removed;
        } else if (S_ISDIR(st.st_mode) && ownerGone(folder.match(name))) {
            if (removeFolderOfFiles(path)) ++removed;
        }
    }
    return removed;
}

} // namespace bv::platform
