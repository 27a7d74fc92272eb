#include "support/loop_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace bv::test {

// A short folder: the drive's root is what the drive list shows.
LoopImage::LoopImage(const QString& fsType, const QString& maker, const QStringList& makerArgs)
    : dir_(QDir::tempPath() + u"/drive-XXXXXX"_s), fsType_(fsType), maker_(maker),
      makerArgs_(makerArgs) {
    if (geteuid() != 0) {
        why_ = u"mounting an image needs root"_s;
        return;
    }
    if (QStandardPaths::findExecutable(maker).isEmpty() &&
        !QFileInfo(u"/sbin/"_s + maker).isExecutable() &&
        !QFileInfo(u"/usr/sbin/"_s + maker).isExecutable()) {
        why_ = maker + u" is missing (scripts/setup installs it)"_s;
        return;
    }
    image_ = dir_.filePath(u"disk.img"_s);
    mountPoint_ = dir_.filePath(u"mnt"_s);
    QFile f(image_);
    if (!dir_.isValid() || !QDir().mkpath(mountPoint_) || !f.open(QIODevice::WriteOnly) ||
        !f.resize(16 * 1024 * 1024)) {
        why_ = u"no room for an image"_s;
        return;
    }
    f.close();
    if (!run(maker, makerArgs + QStringList{image_})) {
        why_ = maker + u" failed: "_s + output_;
        return;
    }
    // Its own loop device, kept until the end (not one that goes with the
    // mount, as `mount -o loop` makes).
    if (!run(u"losetup"_s, {u"--find"_s, u"--show"_s, image_})) {
        why_ = u"this machine cannot put an image on a loop device: "_s + output_;
        return;
    }
    device_ = output_;
    if (!mount()) {
        why_ = u"this machine cannot mount %1 from a loop device: %2"_s.arg(fsType, output_);
        return;
    }
}

LoopImage::~LoopImage() {
    if (keeperPid_ > 0) {
        // The keeper reads the end of its pipe, unmounts and removes.
        ::close(keeper_);
        int status = 0;
        while (waitpid(keeperPid_, &status, 0) < 0 && errno == EINTR) {
        }
        return;
    }
    unmount();
    if (!device_.isEmpty()) run(u"losetup"_s, {u"--detach"_s, device_});
}

bool LoopImage::unmount() {
    if (!mounted_) return true;
    if (!run(u"umount"_s, {mountedAt_})) return false;
    mounted_ = false;
    return true;
}

bool LoopImage::mount(const QString& at) {
    if (mounted_ || device_.isEmpty()) return false;
    const QString where = at.isEmpty() ? mountPoint_ : at;
    if (!run(u"mount"_s, {u"-t"_s, fsType_, device_, where})) return false;
    mounted_ = true;
    mountedAt_ = where;
    return true;
}

bool LoopImage::makeAnew() {
    return !mounted_ && !device_.isEmpty() && run(maker_, makerArgs_ + QStringList{device_});
}

QString LoopImage::mountPoint() const {
    return QFileInfo(mountPoint_).canonicalFilePath();
}

bool LoopImage::keepForUser(uid_t owner) {
    if (!mounted_) return false;
    const QByteArray mnt = QFile::encodeName(mountPoint_);
    const QByteArray dir = QFile::encodeName(dir_.path());
    const QByteArray loop = QFile::encodeName(device_);
    // The folders above the drive must let the user through too.
    if (::chown(mnt.constData(), owner, owner) != 0 || ::chmod(dir.constData(), 0755) != 0) {
        why_ = u"the drive could not be given to the till's user"_s;
        return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        why_ = u"no pipe for the drive's keeper"_s;
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        why_ = u"the drive's keeper could not be started"_s;
        return false;
    }
    if (pid == 0) {
        // The keeper holds nothing of the test's but its end of the pipe
        // (not the display's connection), waits for the other end to close,
        // and goes on in a shell: nothing of Qt runs in this child.
        ::close(fds[1]);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != fds[0]) ::close(fd);
        char byte;
        while (::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::execl("/bin/sh", "sh", "-c", "umount \"$1\"; losetup --detach \"$3\"; rm -rf \"$2\"",
                "sh", mnt.constData(), dir.constData(), loop.constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    keeper_ = fds[1];
    keeperPid_ = pid;
    dir_.setAutoRemove(false);
    return true;
}

bool LoopImage::run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    output_ = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

} // namespace bv::test
