// The drive list: which mounts are drives, their order and the drive chosen
// at the start.
#include "backup/drives.h"

#include "support/loop_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/sysmacros.h>

namespace {

using namespace Qt::StringLiterals;
using bv::backup::chooseDrive;
using bv::backup::defaultDriveIndex;
using bv::backup::Drive;
using bv::backup::DriveIdentity;
using bv::backup::drivesFromMounts;
using bv::backup::DriveState;
using bv::backup::driveState;
using bv::backup::MountEntry;
using bv::backup::sameFileSystem;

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

// ------------------------------------------- the drive chosen, checked again

// The machine's drive list's entry for `root`.
Drive listed(const QString& root) {
    for (const Drive& d : bv::backup::SystemDrives().drives())
        if (d.rootPath == root) return d;
    ADD_FAILURE() << root.toStdString() << " is not in the drive list";
    return {};
}

TEST(ChosenDrive, IsReadyOnlyWhileItsOwnFileSystemIsMountedThere) {
    const QStringList ext4 = {u"-q"_s, u"-F"_s};
    bv::test::LoopImage stick(u"ext4"_s, u"mkfs.ext4"_s, ext4);
    bv::test::LoopImage other(u"ext4"_s, u"mkfs.ext4"_s, ext4);
    if (!stick.mounted()) GTEST_SKIP() << stick.why().toStdString();
    if (!other.mounted()) GTEST_SKIP() << other.why().toStdString();
    const QString root = stick.mountPoint();
    const Drive entry = listed(root);
    EXPECT_TRUE(entry.identity.mounted);
    EXPECT_EQ(entry.identity.source, stick.device());
    EXPECT_EQ(entry.identity.fsType, u"ext4"_s);
    const auto chosen = chooseDrive(entry);
    EXPECT_EQ(driveState(chosen), DriveState::Ready);

    // Pulled out: the bare folder is there, on the system disk.
    ASSERT_TRUE(stick.unmount());
    ASSERT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(driveState(chosen), DriveState::Gone);
    // Chosen while it is out, it stands for the stick the list was read with.
    const auto chosenWhileOut = chooseDrive(entry);
    EXPECT_EQ(driveState(chosenWhileOut), DriveState::Gone);

    ASSERT_TRUE(stick.mount());
    EXPECT_EQ(driveState(chosen), DriveState::Ready);
    EXPECT_EQ(driveState(chosenWhileOut), DriveState::Ready);

    // Another stick where it was, on a device of its own.
    ASSERT_TRUE(stick.unmount());
    ASSERT_TRUE(other.unmount());
    ASSERT_TRUE(other.mount(root));
    EXPECT_EQ(driveState(chosen), DriveState::Changed);
    EXPECT_EQ(driveState(chooseDrive(entry)), DriveState::Ready) << "chosen again, it is the one";

    // Another file system on the very device (a stick swapped in the same
    // slot): ext4 tells it by the id made from its UUID.
    ASSERT_TRUE(other.unmount());
    ASSERT_TRUE(stick.makeAnew());
    ASSERT_TRUE(stick.mount());
    EXPECT_EQ(driveState(chosen), DriveState::Changed);
}

// A folder given as a drive (the tests' drives) has no mount of its own: it
// is the file system it lay on when chosen.
TEST(ChosenDrive, AFolderGivenAsADriveIsReadyWhileItIsThere) {
    QTemporaryDir folder;
    const QString gone = folder.filePath(u"gone"_s);
    const auto chosen = chooseDrive({folder.path(), {}, false, false});
    EXPECT_FALSE(chosen.identity.mounted);
    EXPECT_EQ(driveState(chosen), DriveState::Ready);
    EXPECT_EQ(driveState(chooseDrive({gone, {}, false, false})), DriveState::Gone);
    ASSERT_TRUE(folder.remove());
    EXPECT_EQ(driveState(chosen), DriveState::Gone);
}

// What makes two readings one file system, beyond what the machine here
// can show (a UUID from udev's links, a share's fresh device number).
TEST(ChosenDrive, OneFileSystemByItsUuidOrItsDevice) {
    const DriveIdentity stick{true,           true,      makedev(8, 17), 7,
                              u"/dev/sdb1"_s, u"vfat"_s, u"1234-ABCD"_s};
    const auto with = [&](auto change) {
        DriveIdentity d = stick;
        change(d);
        return d;
    };
    struct Case {
        const char* name;
        DriveIdentity now;
        bool same;
    };
    const Case cases[] = {
        {"the same reading", stick, true},
        {"back on another device, its UUID the same", with([](DriveIdentity& d) {
             d.device = makedev(8, 33);
             d.source = u"/dev/sdc1"_s;
         }),
         true},
        {"another UUID on the same device", with([](DriveIdentity& d) { d.uuid = u"9999-0000"_s; }),
         false},
        {"no UUID known: another id", with([](DriveIdentity& d) {
             d.uuid.clear();
             d.fsId = 8;
         }),
         false},
        {"another type", with([](DriveIdentity& d) { d.fsType = u"exfat"_s; }), false},
        {"the bare folder", with([](DriveIdentity& d) {
             d.mounted = false;
             d.uuid.clear();
         }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the system keeps no UUIDs, neither reading has one.
        DriveIdentity then = stick;
        if (c.now.uuid.isEmpty()) then.uuid.clear();
        EXPECT_EQ(sameFileSystem(then, c.now), c.same);
    }
    const DriveIdentity share{true, true, makedev(0, 51), 0, u"//SERVER/DATA"_s, u"cifs"_s, {}};
    EXPECT_TRUE(sameFileSystem(share, [&] {
        DriveIdentity again = share;
        again.device = makedev(0, 60);
        return again;
    }()));

    // The UUID is read from the system's links named by it.
    QTemporaryDir byUuid;
    ASSERT_TRUE(QFile::link(u"/dev/null"_s, byUuid.filePath(u"1234-ABCD"_s)));
    EXPECT_EQ(bv::backup::fileSystemUuid(u"/dev/null"_s, byUuid.path()), u"1234-ABCD"_s);
    EXPECT_EQ(bv::backup::fileSystemUuid(u"/dev/zero"_s, byUuid.path()), QString());
}

} // namespace
