// The drives Backup offers to copy to. On Linux a drive is a mounted file
// system and its root folder is the mount point; only real file systems are
// offered (disks, memory sticks, network shares), removable ones first, and
// the system's own root file system is never the one chosen at the start.
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace bv::backup {

// What a drive's root folder lies on, as the system says at one moment. A
// stick pulled out leaves its mount point behind as a bare folder of the
// system disk: that folder must never be taken for the stick.
struct DriveIdentity {
    bool exists = false;  // the root folder is there
    bool mounted = false; // a file system is mounted at the root folder itself
    quint64 device = 0;   // the root folder's device number
    quint64 fsId = 0;     // the file system's id (made from its UUID on ext4 and btrfs)
    QString source;       // the mount's device or share, as the mount table names it
    QString fsType;
    QString uuid; // the file system's UUID, where the system keeps the list of them
};

// What `rootPath` lies on now.
DriveIdentity identityAt(const QString& rootPath);

// Whether two identities are of one file system at one place: the same
// UUID where both are known (wherever the system put its device this time),
// else the same device, source, type and id.
bool sameFileSystem(const DriveIdentity& a, const DriveIdentity& b);

// The UUID of the file system on `device`, from the system's folder of links
// named by UUID (kept by udev; empty where there is none).
QString fileSystemUuid(const QString& device,
                       const QString& byUuidFolder = QStringLiteral("/dev/disk/by-uuid"));

// A file system as the system lists its mounts.
struct MountEntry {
    QString rootPath;
    QString device;
    QString fsType;
    QString label;
    bool removable = false;
};

// A drive of the list.
struct Drive {
    QString rootPath;
    QString label;
    bool removable = false;
    bool systemRoot = false; // the root file system, "/"
    // The file system as the list was read; none for a folder given as a
    // drive (tests), whose identity is taken only when it is chosen.
    DriveIdentity identity{};

    // The entry of the drive list: its label and root folder.
    QString text() const;
};

// The drives among the mounts, chosen by file system and mount point: the
// kernel's pseudo file systems, memory and image file systems (tmpfs,
// overlay, squashfs, ...) and the system's own folders left out, whatever
// the device (an image mounted through a loop device is a drive); one entry
// per device (its shortest mount point), removable drives first, the others
// by root folder, the root file system last.
std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts);

// The drive chosen when the window opens: the first of the list, unless that
// is the root file system (then none is chosen: -1).
int defaultDriveIndex(const std::vector<Drive>& drives);

// A drive as it was chosen, with what its root folder lay on then.
struct ChosenDrive {
    Drive drive;
    DriveIdentity identity;
};

// Takes what `drive` lies on now. A listed drive that is gone at that moment
// (the stick pulled out before it was chosen) keeps the file system it was
// listed with, so that the same stick put back is found again.
ChosenDrive chooseDrive(const Drive& drive);

// Whether the chosen drive is still there to be written to: `Gone` when its
// root folder is not there or no longer holds the file system mounted there
// (the bare folder left behind), `Changed` when another file system is
// there in its place.
enum class DriveState { Ready, Gone, Changed };
DriveState driveState(const ChosenDrive& chosen);

// Where the list comes from. Tests give their own folders as drives.
class DriveSource {
public:
    virtual ~DriveSource() = default;
    virtual std::vector<Drive> drives() = 0;
};

// The machine's mounted file systems.
class SystemDrives : public DriveSource {
public:
    std::vector<Drive> drives() override;
};

// A fixed list (tests).
class FixedDrives : public DriveSource {
public:
    explicit FixedDrives(std::vector<Drive> drives) : drives_(std::move(drives)) {}
    std::vector<Drive> drives() override { return drives_; }

private:
    std::vector<Drive> drives_;
};

} // namespace bv::backup
