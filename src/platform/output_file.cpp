#include "platform/output_file.h"

#include "platform/run_files.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bv::platform {

namespace {

constexpr qsizetype kBuffer = 1 << 16;

bool isDiskFull(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG;
}

// The permissions a new file gets in this process (0666 under its umask),
// read without changing the umask under other threads.
mode_t newFileMode() {
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) mask = static_cast<mode_t>(value);
        }
    }
    return 0666 & ~mask;
}

// The folder's own entry is made lasting; some file systems cannot sync a
// folder, and the file under it is complete either way.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Syncs, checks the size and renames; the part is removed on failure.
bool settle(int fd, const QString& part, const QString& target, qint64 expected, int* err,
            QString* what) {
    const QByteArray partName = QFile::encodeName(part);
    const QByteArray targetName = QFile::encodeName(target);
    auto failed = [&](int e, const QString& w) {
        *err = e;
        *what = w;
        return false;
    };
    if (::fsync(fd) != 0) return failed(errno, {});
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(errno, {});
    if (expected >= 0 && st.st_size != expected)
        return failed(ENOSPC, QStringLiteral("%1 of its %2 bytes reached the disk")
                                  .arg(qint64(st.st_size))
                                  .arg(expected));
    struct stat old {};
    const mode_t mode =
        ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0) return failed(errno, {});
    if (std::rename(partName.constData(), targetName.constData()) != 0) return failed(errno, {});
    syncFolderOf(target);
    return true;
}

} // namespace

QString systemReason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

OutputFile::OutputFile(QString target) : target_(std::move(target)) {}

OutputFile::~OutputFile() {
    cancel();
}

QString OutputFile::partPath() const {
    return target_ + QLatin1Char('.') + runTag() + QStringLiteral(".part");
}

bool OutputFile::fail(int err, const QString& what) {
    diskFull_ = isDiskFull(err);
    error_ = what.isEmpty() ? systemReason(err)
                            : systemReason(err) + QStringLiteral(" (") + what + QLatin1Char(')');
    cancel();
    return false;
}

bool OutputFile::open() {
    cancel();
    error_.clear();
    diskFull_ = false;
    written_ = 0;
    const QByteArray part = QFile::encodeName(partPath());
    // A part file of this name is a cut-off run's that had this process's
    // id: it never was the good file.
    ::unlink(part.constData());
    fd_ = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        const int err = errno;
        fd_ = -1;
        diskFull_ = isDiskFull(err);
        error_ = systemReason(err);
        return false;
    }
    return true;
}

bool OutputFile::flush() {
    qsizetype done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.constData() + done, size_t(buffer_.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(ENOSPC);
        done += n;
        written_ += n;
    }
    buffer_.clear();
    return true;
}

bool OutputFile::write(const char* data, qint64 size) {
    if (fd_ < 0) {
        if (error_.isEmpty()) error_ = QStringLiteral("the file is not open");
        return false;
    }
    buffer_.append(data, qsizetype(size));
    return buffer_.size() < kBuffer || flush();
}

bool OutputFile::commit() {
    if (fd_ < 0) {
        if (error_.isEmpty()) error_ = QStringLiteral("the file is not open");
        return false;
    }
    if (!flush()) return false;
    int err = 0;
    QString what;
    if (!settle(fd_, partPath(), target_, written_, &err, &what)) return fail(err, what);
    ::close(fd_);
    fd_ = -1;
    return true;
}

void OutputFile::cancel() {
    buffer_.clear();
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(QFile::encodeName(partPath()).constData());
}

bool placeWrittenFile(const QString& part, const QString& target, qint64 expectedBytes,
                      QString* why, bool* diskFull) {
    const QByteArray partName = QFile::encodeName(part);
    int err = 0;
    QString what;
    bool ok = false;
    const int fd = ::open(partName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
    } else {
        ok = settle(fd, part, target, expectedBytes, &err, &what);
        ::close(fd);
    }
    if (ok) return true;
    ::unlink(partName.constData());
    if (diskFull) *diskFull = isDiskFull(err);
    if (why)
        *why = what.isEmpty() ? systemReason(err)
                              : systemReason(err) + QStringLiteral(" (") + what + QLatin1Char(')');
    return false;
}

} // namespace bv::platform
