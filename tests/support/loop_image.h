// A drive for the tests: an image file with a real file system, mounted
// through a loop device as a memory stick or a second disk is, so the
// machine lists it among its mounts. Needs the rights to mount (root) and the
// file system in the kernel; a machine without them is told why.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace bv::test {

class LoopImage {
public:
    // An image of 16 MB made by `maker` (mkfs.ext4, mkfs.vfat, ...) with
    // `makerArgs`, mounted as `fsType`.
    LoopImage(const QString& fsType, const QString& maker, const QStringList& makerArgs);
    ~LoopImage();
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }
    QString mountPoint() const;
    // The loop device the image stays on while it is unmounted, as a stick
    // pulled out and put back comes back on its own device.
    const QString& device() const { return device_; }

    // The stick pulled out: the file system is unmounted and its mount point
    // stays behind as a bare folder.
    bool unmount();
    // Put back: mounted again at its own mount point, or at `at` (another
    // drive's, as a stick put in where another was).
    bool mount(const QString& at = {});
    // Another stick in the same place: a new, empty file system of the same
    // type made on the same device. Only while unmounted.
    bool makeAnew();

    // For a test that gives up the superuser's rights while the drive is
    // mounted: its root becomes `owner`'s, and a process that keeps the
    // rights unmounts the drive and removes the image once this object goes
    // (or the test program ends). False, with why(), when it cannot be.
    bool keepForUser(uid_t owner);

private:
    bool run(const QString& program, const QStringList& args);

    QTemporaryDir dir_;
    QString fsType_;
    QString maker_;
    QStringList makerArgs_;
    QString image_;
    QString device_;
    QString mountPoint_;
    QString mountedAt_;
    QString output_;
    QString why_;
    bool mounted_ = false;
    int keeper_ = -1; // the write end of the keeper's pipe
    pid_t keeperPid_ = -1;
};

} // namespace bv::test
