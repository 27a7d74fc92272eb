// The drives Backup offers to copy to. On Linux a drive is a mounted file
// system and its root folder is the mount point; only real file systems are
// offered (disks, memory sticks, network shares), removable ones first, and
// the system's own root file system is never the one chosen at the start.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace bv::backup {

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
