// A small real file system for the tests of a full disk: a tmpfs of its own
// mounted in a temporary folder, which fill() fills to the last byte. Needs
// the right to mount (root, and a machine that allows it: not every
// container does); where it cannot be mounted, why() says so and the test
// skips with it. Unmounted when the object goes.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace bv::test {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }
    // The mounted folder, and a path in it.
    QString path() const { return mountPoint_; }
    QString file(const QString& name) const { return mountPoint_ + u'/' + name; }

    // Writes a filler file until the disk refuses another byte; false when
    // the disk never filled.
    bool fill();
    // Removes the filler: the disk has its room again.
    void makeRoom();

private:
    QTemporaryDir dir_;
    QString mountPoint_;
    QString why_;
    bool mounted_ = false;
};

} // namespace bv::test
