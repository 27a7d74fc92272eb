/*
 * Mounts a tmpfs of a chosen size in a temporary folder and lets a test fill it to the last byte
 * and empty it again. The constructor records in why_ the first step that fails; fill and makeRoom
 * work on one filler file, and the destructor detaches the mount.
 */
#include "support/small_disk.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace bv::test {

namespace {

const QString kFiller = u".filler"_s;

} // namespace

SmallDisk::SmallDisk(int kilobytes) : dir_(QDir::tempPath() + u"/small-disk-XXXXXX"_s) {
    if (!dir_.isValid()) {
        why_ = u"no temporary folder: "_s + dir_.errorString();
        return;
    }
    mountPoint_ = dir_.filePath(u"disk"_s);
    if (!QDir().mkpath(mountPoint_)) {
        why_ = u"no folder to mount on"_s;
        return;
    }
    if (geteuid() != 0) {
        why_ = u"mounting a small file system needs root"_s;
        return;
    }
    // The size is in kilobytes: 256 gives size=256k.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_ = u"this machine cannot mount a tmpfs here: "_s +
               QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH keeps a file still open inside from blocking the unmount.
    if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
}

bool SmallDisk::fill() {
    if (!mounted_) return false;
    const QByteArray name = QFile::encodeName(file(kFiller));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'x');
    bool full = false;
    // Writes 4096 bytes at a time; each ENOSPC halves the size, 4096, 2048, ... 1, and a refused
    // single byte makes it 0 and full true; any other failure leaves full false.
    for (int size = block.size(); size > 0 && !full;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(size));
        if (n < 0 && errno == ENOSPC) {
            // The last blocks one byte at a time would be slow: halve down.
            size /= 2;
            if (size == 0) full = true;
        } else if (n <= 0) {
            break;
        }
    }
    ::close(fd);
    return full;
}

void SmallDisk::makeRoom() {
    QFile::remove(file(kFiller));
}

} // namespace bv::test
