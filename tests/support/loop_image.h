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

    // For a test that gives up the superuser's rights while the drive is
    // mounted: its root becomes `owner`'s, and a process that keeps the
    // rights unmounts the drive and removes the image once this object goes
    // (or the test program ends). False, with why(), when it cannot be.
    bool keepForUser(uid_t owner);

private:
    bool run(const QString& program, const QStringList& args);

    QTemporaryDir dir_;
    QString image_;
    QString mountPoint_;
    QString output_;
    QString why_;
    bool mounted_ = false;
    int keeper_ = -1; // the write end of the keeper's pipe
    pid_t keeperPid_ = -1;
};

} // namespace bv::test
