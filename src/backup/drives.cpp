#include "backup/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace bv::backup {

using namespace Qt::StringLiterals;

QString Drive::text() const {
    return label.isEmpty() ? rootPath : u"%1 (%2)"_s.arg(label, rootPath);
}

namespace {

// File systems that hold no drive: the kernel's own views (processes,
// devices, control groups, ...), file systems in memory (a copy there is
// gone at the next start), and the read-only images and layers a system is
// built of (a copy would land inside the system itself, or fail).
bool isPseudoType(const QString& type) {
    static const QStringList types = {
        u"tmpfs"_s,           u"devtmpfs"_s,  u"ramfs"_s,    u"overlay"_s,
        u"squashfs"_s,        u"erofs"_s,     u"proc"_s,     u"sysfs"_s,
        u"devpts"_s,          u"cgroup"_s,    u"cgroup2"_s,  u"securityfs"_s,
        u"debugfs"_s,         u"tracefs"_s,   u"configfs"_s, u"fusectl"_s,
        u"mqueue"_s,          u"hugetlbfs"_s, u"pstore"_s,   u"bpf"_s,
        u"binfmt_misc"_s,     u"autofs"_s,    u"efivarfs"_s, u"nsfs"_s,
        u"rpc_pipefs"_s,      u"selinuxfs"_s, u"nfsd"_s,     u"fuse.portal"_s,
        u"fuse.gvfsd-fuse"_s, u"fuse.lxcfs"_s};
    return types.contains(type);
}

bool isNetworkType(const QString& type) {
    static const QStringList types = {u"cifs"_s, u"smb3"_s, u"smbfs"_s, u"nfs"_s, u"nfs4"_s};
    return types.contains(type);
}

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

// The system's own folders, which hold mounts of their own.
bool isSystemFolder(const QString& root) {
    static const QStringList folders = {u"/boot"_s, u"/proc"_s, u"/sys"_s, u"/dev"_s, u"/snap"_s};
    for (const QString& f : folders)
        if (isUnder(root, f)) return true;
    return isUnder(root, u"/run"_s) && !isUnder(root, u"/run/media"_s);
}

// A drive by its file system and where it is mounted, whatever device it is
// on: a disk, a memory stick, a network share, or an image mounted through a
// loop device.
bool isDrive(const MountEntry& m) {
    return !m.rootPath.isEmpty() && !m.fsType.isEmpty() && !isPseudoType(m.fsType) &&
           !isSystemFolder(m.rootPath);
}

bool isRemovableDevice(const QString& device, const QString& rootPath) {
    if (isUnder(rootPath, u"/media"_s) || isUnder(rootPath, u"/run/media"_s)) return true;
    const QString sys =
        QFileInfo(u"/sys/class/block/"_s + QFileInfo(device).fileName()).canonicalFilePath();
    if (sys.isEmpty()) return false;
    if (sys.contains(u"/usb"_s)) return true;
    // A partition's own folder lies in its disk's, which says whether the
    // medium can be taken out.
    for (const QString& folder : {sys, QFileInfo(sys).path()}) {
        QFile flag(folder + u"/removable"_s);
        if (flag.open(QIODevice::ReadOnly)) return flag.readAll().trimmed() == "1";
    }
    return false;
}

// The mount table escapes a space, tab, newline and backslash in a path as
// three octal digits.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int code = field[i] == '\\' ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal && i + 3 < field.size()) {
            out += static_cast<char>(code);
            i += 3;
        } else {
            out += field[i];
        }
    }
    return QFile::decodeName(out);
}

// The file system mounted at `mountPoint` itself, from the process's own
// mount table; the last of several mounted there is the one in sight.
bool mountAt(const QString& mountPoint, DriveIdentity* id) {
    QFile table(u"/proc/self/mountinfo"_s);
    if (!table.open(QIODevice::ReadOnly)) return false;
    bool found = false;
    // ID parent major:minor root mount-point options [optional...] - type source super-options
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 2 >= fields.size()) continue;
        if (unescapeMountField(fields[4]) != mountPoint) continue;
        found = true;
        id->fsType = unescapeMountField(fields[dash + 1]);
        id->source = unescapeMountField(fields[dash + 2]);
    }
    return found;
}

} // namespace

QString fileSystemUuid(const QString& device, const QString& byUuidFolder) {
    if (!device.startsWith(u"/dev/"_s)) return {};
    const QString canonical = QFileInfo(device).canonicalFilePath();
    if (canonical.isEmpty()) return {};
    const QDir links(byUuidFolder);
    for (const QString& name : links.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (QFileInfo(links.filePath(name)).canonicalFilePath() == canonical) return name;
    return {};
}

DriveIdentity identityAt(const QString& rootPath) {
    DriveIdentity id;
    const QByteArray path = QFile::encodeName(rootPath);
    struct stat st {};
    if (rootPath.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return id;
    id.exists = true;
    id.device = st.st_dev;
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) == 0) {
        static_assert(sizeof(fs.f_fsid) == sizeof(id.fsId));
        std::memcpy(&id.fsId, &fs.f_fsid, sizeof(id.fsId));
    }
    const QString canonical = QFileInfo(rootPath).canonicalFilePath();
    id.mounted = mountAt(canonical.isEmpty() ? rootPath : canonical, &id);
    if (id.mounted) id.uuid = fileSystemUuid(id.source);
    return id;
}

bool sameFileSystem(const DriveIdentity& a, const DriveIdentity& b) {
    if (!a.exists || !b.exists || a.mounted != b.mounted || a.fsType != b.fsType) return false;
    if (!a.uuid.isEmpty() && !b.uuid.isEmpty()) return a.uuid == b.uuid;
    if (a.source != b.source || a.fsId != b.fsId) return false;
    // A share (or any file system with no device of its own) is given a new
    // number at each mount; its source names it.
    return a.device == b.device || (a.mounted && major(a.device) == 0 && major(b.device) == 0);
}

ChosenDrive chooseDrive(const Drive& drive) {
    DriveIdentity now = identityAt(drive.rootPath);
    if (drive.identity.mounted && !now.mounted) now = drive.identity;
    return {drive, now};
}

DriveState driveState(const ChosenDrive& chosen) {
    const DriveIdentity now = identityAt(chosen.drive.rootPath);
    if (!chosen.identity.exists || !now.exists) return DriveState::Gone;
    if (chosen.identity.mounted && !now.mounted) return DriveState::Gone;
    return sameFileSystem(chosen.identity, now) ? DriveState::Ready : DriveState::Changed;
}

std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts) {
    // One entry per device: a disk mounted in several places is one drive,
    // found at its shortest mount point.
    std::map<QString, const MountEntry*> byDevice;
    for (const MountEntry& m : mounts) {
        if (!isDrive(m)) continue;
        const QString key = isNetworkType(m.fsType) ? m.rootPath : m.device;
        auto [it, added] = byDevice.emplace(key, &m);
        if (!added && m.rootPath.size() < it->second->rootPath.size()) it->second = &m;
    }
    std::vector<Drive> drives;
    for (const auto& [key, m] : byDevice)
        drives.push_back({m->rootPath, m->label, m->removable, m->rootPath == u"/"_s});
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) {
        if (a.systemRoot != b.systemRoot) return b.systemRoot;
        if (a.removable != b.removable) return a.removable;
        return a.rootPath < b.rootPath;
    });
    return drives;
}

int defaultDriveIndex(const std::vector<Drive>& drives) {
    return drives.empty() || drives.front().systemRoot ? -1 : 0;
}

std::vector<Drive> SystemDrives::drives() {
    std::vector<MountEntry> mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        const QString device = QString::fromLocal8Bit(volume.device());
        const QString canonical = QFileInfo(device).canonicalFilePath();
        MountEntry m;
        m.rootPath = volume.rootPath();
        m.device = canonical.isEmpty() ? device : canonical;
        m.fsType = QString::fromLatin1(volume.fileSystemType());
        m.label = volume.name();
        m.removable = isRemovableDevice(m.device, m.rootPath);
        mounts.push_back(m);
    }
    std::vector<Drive> drives = drivesFromMounts(mounts);
    for (Drive& d : drives)
        d.identity = identityAt(d.rootPath);
    return drives;
}

} // namespace bv::backup
