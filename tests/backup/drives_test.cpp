// The drive list: which mounts are drives, their order and the drive chosen
// at the start.
#include "backup/drives.h"

#include "support/loop_image.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace Qt::StringLiterals;
using bv::backup::defaultDriveIndex;
using bv::backup::Drive;
using bv::backup::drivesFromMounts;
using bv::backup::MountEntry;

QStringList roots(const std::vector<Drive>& drives) {
    QStringList out;
    for (const Drive& d : drives)
        out << d.rootPath;
    return out;
}

TEST(DriveList, OffersRealFileSystemsRemovableFirstAndTheRootLast) {
    const std::vector<MountEntry> mounts = {
        {u"/"_s, u"/dev/sda2"_s, u"ext4"_s, {}, false},
        {u"/proc"_s, u"proc"_s, u"proc"_s, {}, false},
        {u"/sys"_s, u"sysfs"_s, u"sysfs"_s, {}, false},
        {u"/dev/shm"_s, u"tmpfs"_s, u"tmpfs"_s, {}, false},
        {u"/tmp"_s, u"tmpfs"_s, u"tmpfs"_s, {}, false},
        {u"/var/lib/docker/overlay2/x/merged"_s, u"overlay"_s, u"overlay"_s, {}, false},
        {u"/snap/core/1"_s, u"/dev/loop3"_s, u"squashfs"_s, {}, false},
        {u"/boot/efi"_s, u"/dev/sda1"_s, u"vfat"_s, {}, false},
        {u"/run/user/1000"_s, u"tmpfs"_s, u"tmpfs"_s, {}, false},
        {u"/home"_s, u"/dev/sdb1"_s, u"ext4"_s, u"Data"_s, false},
        // The same disk again, bound into another folder: one drive.
        {u"/srv/data"_s, u"/dev/sdb1"_s, u"ext4"_s, u"Data"_s, false},
        {u"/mnt/SERVER/DATA"_s, u"//SERVER/DATA"_s, u"cifs"_s, {}, false},
        {u"/run/media/pos/STICK"_s, u"/dev/sdc1"_s, u"vfat"_s, u"STICK"_s, true},
        {u"/media/pos/CARD"_s, u"/dev/mmcblk0p1"_s, u"exfat"_s, {}, true},
    };
    const std::vector<Drive> drives = drivesFromMounts(mounts);
    EXPECT_EQ(roots(drives), (QStringList{u"/media/pos/CARD"_s, u"/run/media/pos/STICK"_s,
                                          u"/home"_s, u"/mnt/SERVER/DATA"_s, u"/"_s}));
    ASSERT_EQ(drives.size(), 5u);
    EXPECT_EQ(drives[1].text(), u"STICK (/run/media/pos/STICK)"_s);
    EXPECT_EQ(drives[0].text(), u"/media/pos/CARD"_s);
    EXPECT_TRUE(drives[4].systemRoot);
    EXPECT_EQ(defaultDriveIndex(drives), 0);
}

TEST(DriveList, TheRootFileSystemIsNeverTheDrive) {
    EXPECT_EQ(defaultDriveIndex({}), -1);
    const auto onlyRoot = drivesFromMounts({{u"/"_s, u"/dev/vda"_s, u"ext4"_s, {}, false}});
    ASSERT_EQ(onlyRoot.size(), 1u);
    EXPECT_EQ(defaultDriveIndex(onlyRoot), -1);
    const auto withDisk = drivesFromMounts({{u"/"_s, u"/dev/vda"_s, u"ext4"_s, {}, false},
                                            {u"/data"_s, u"/dev/vdb"_s, u"xfs"_s, {}, false}});
    EXPECT_EQ(roots(withDisk), (QStringList{u"/data"_s, u"/"_s}));
    EXPECT_EQ(defaultDriveIndex(withDisk), 0);
}

// Images mounted through loop devices are drives like any disk; the
// system's own images (squashfs, erofs) and memory file systems are not,
// whatever device they come from.
TEST(DriveList, AFileSystemCountsByItsTypeAndMountPointNotItsDevice) {
    const std::vector<MountEntry> mounts = {
        {u"/"_s, u"/dev/vda"_s, u"ext4"_s, {}, false},
        {u"/mnt/stick"_s, u"/dev/loop0"_s, u"vfat"_s, u"STICK"_s, false},
        {u"/mnt/backup"_s, u"/dev/loop1"_s, u"ext4"_s, {}, false},
        {u"/snap/core/1"_s, u"/dev/loop2"_s, u"squashfs"_s, {}, false},
        {u"/usr/lib/modules"_s, u"/dev/loop3"_s, u"erofs"_s, {}, false},
        {u"/mnt/ram"_s, u"none"_s, u"tmpfs"_s, {}, false},
        {u"/sys/fs/cgroup/cpu"_s, u"cgroup"_s, u"cgroup"_s, {}, false},
        {u"/mnt/merged"_s, u"overlay"_s, u"overlay"_s, {}, false},
        // An image mounted in the system's own folders is the system's.
        {u"/boot/efi"_s, u"/dev/loop4"_s, u"vfat"_s, {}, false},
    };
    const std::vector<Drive> drives = drivesFromMounts(mounts);
    EXPECT_EQ(roots(drives), (QStringList{u"/mnt/backup"_s, u"/mnt/stick"_s, u"/"_s}));
    EXPECT_EQ(defaultDriveIndex(drives), 0);
}

TEST(DriveList, AnImageMountedThroughALoopDeviceIsOffered) {
    struct Case {
        const char* fsType;
        const char* maker;
        QStringList args;
    };
    const Case cases[] = {{"ext4", "mkfs.ext4", {u"-q"_s, u"-F"_s}}, {"vfat", "mkfs.vfat", {}}};
    int tried = 0;
    for (const Case& c : cases) {
        const bv::test::LoopImage image(QString::fromLatin1(c.fsType), QString::fromLatin1(c.maker),
                                        c.args);
        if (!image.mounted()) {
            // Where the machine cannot, the source seam above stands in.
            std::cout << "[ SKIPPED  ] " << c.fsType << ": " << image.why().toStdString() << "\n";
            continue;
        }
        ++tried;
        EXPECT_TRUE(roots(bv::backup::SystemDrives().drives()).contains(image.mountPoint()))
            << c.fsType << " at " << image.mountPoint().toStdString();
    }
    if (tried == 0) GTEST_SKIP() << "no image could be mounted here";
}

// The machine's own list, whatever it holds: folders that are there, none of
// the system's own, and the root file system only at the end.
TEST(DriveList, TheMachinesMountsAreRealFolders) {
    const std::vector<Drive> drives = bv::backup::SystemDrives().drives();
    for (size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(drives[i].rootPath.toStdString());
        EXPECT_TRUE(QFileInfo(drives[i].rootPath).isDir());
        for (const char* system : {"/proc", "/sys", "/dev", "/run/user"})
            EXPECT_FALSE(drives[i].rootPath.startsWith(QLatin1String(system)));
        if (drives[i].systemRoot) {
            EXPECT_EQ(i, drives.size() - 1);
        }
    }
}

} // namespace
