// The copy of one database file and a run over the ticked files, on real
// database files in temporary folders.
#include "backup/backup_copy.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "support/loop_image.h"
#include "support/till_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using bv::backup::backupTicked;
using bv::backup::copyDatabaseFile;
using bv::backup::CopyResult;
using bv::backup::partPath;
using bv::platform::Database;

std::string str(const QString& s) {
    return s.toStdString();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Adds about `kb` kilobytes of rows to a database, so that a copy of it takes
// many writes.
void grow(const QString& path, int kb) {
    auto db = Database::openPrivate(path);
    bv::platform::Transaction t(*db);
    db->exec(u"CREATE TABLE IF NOT EXISTS Filler (b BLOB)"_s);
    for (int i = 0; i < kb / 4; ++i)
        db->exec(u"INSERT INTO Filler VALUES (randomblob(4000))"_s);
    t.commit();
}

// Breaks the first index of a database the way a bad sector would: the file
// still opens, the engine copies it page by page, and only a check of the
// copy finds the damage.
void damageAnIndex(const QString& path) {
    qlonglong page = 0;
    qlonglong pageSize = 0;
    {
        auto db = Database::openPrivate(path);
        page = db->scalar(u"SELECT rootpage FROM sqlite_master WHERE type = 'index' "
                          u"AND rootpage > 1 ORDER BY rootpage LIMIT 1"_s)
                   .toLongLong();
        pageSize = db->scalar(u"PRAGMA page_size"_s).toLongLong();
    }
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * pageSize));
    ASSERT_EQ(f.write(QByteArray(16, '\x7f')), 16); // no such page type
}

QString integrity(const QString& path) {
    auto db = Database::openPrivate(path);
    return db->scalar(u"PRAGMA integrity_check"_s).toString();
}

qlonglong fillerRows(const QString& path) {
    auto db = Database::openPrivate(path);
    return db->scalar(u"SELECT count(*) FROM Filler"_s).toLongLong();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A folder given as the drive, chosen now.
bv::backup::ChosenDrive chosenFolder(const QString& folder) {
    return bv::backup::chooseDrive({folder, {}, false, false});
}

// A working folder with fresh files, a target folder, and an earlier copy of
// Stock.mdb on the target that the new copy is to replace.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(till_.ok()) << str(till_.error());
        ASSERT_TRUE(target_.isValid());
        source_ = till_.file(u"Stock.mdb"_s);
    }

    // Puts the earlier copy on `folder` and makes the source differ from it.
    void makeOlderCopy(const QString& folder) {
        oldCopy_ = QDir(folder).filePath(u"Stock.mdb"_s);
        ASSERT_TRUE(QFile::copy(source_, oldCopy_));
        oldBytes_ = bytesOf(oldCopy_);
        grow(source_, 600);
    }

    // A failed copy leaves the earlier copy byte for byte and nothing of its
    // own behind.
    void expectOlderCopyKept(const CopyResult& r) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(bytesOf(oldCopy_), oldBytes_) << "the earlier copy was changed";
        EXPECT_FALSE(QFile::exists(partPath(oldCopy_)));
        EXPECT_FALSE(QFile::exists(partPath(oldCopy_) + u"-journal"_s));
    }

    bv::test::TillFolder till_;
    QTemporaryDir target_;
    QString source_;
    QString oldCopy_;
    QByteArray oldBytes_;
};

TEST_F(CopyTest, ReplacesTheOlderCopyWithACheckedOne) {
    makeOlderCopy(target_.path());
    // What a copy cut off by a power cut leaves: it is cleared, not reused.
    ASSERT_TRUE(writeFile(partPath(oldCopy_), "half a copy"));
    ASSERT_TRUE(writeFile(partPath(oldCopy_) + u"-journal"_s, "its journal"));

    const CopyResult r = copyDatabaseFile(source_, oldCopy_);

    ASSERT_TRUE(r.ok) << str(r.detail);
    EXPECT_EQ(integrity(oldCopy_), u"ok"_s);
    EXPECT_EQ(fillerRows(oldCopy_), fillerRows(source_));
    EXPECT_EQ(filesIn(target_.path()), QStringList{u"Stock.mdb"_s});
}

TEST_F(CopyTest, FailuresLeaveTheOlderCopyAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const QString& source)> arrange;
    };
    const Case cases[] = {
        {"source missing", [](const QString& s) { ASSERT_TRUE(QFile::remove(s)); }},
        {"source not a database",
         [](const QString& s) { ASSERT_TRUE(writeFile(s, QByteArray(8192, 'x'))); }},
        {"source damaged", [](const QString& s) { damageAnIndex(s); }},
        {"source a folder",
         [](const QString& s) {
             ASSERT_TRUE(QFile::remove(s));
             ASSERT_TRUE(QDir().mkdir(s));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        QTemporaryDir target;
        ASSERT_TRUE(QFile::copy(source_, work.filePath(u"Stock.mdb"_s)));
        oldCopy_ = target.filePath(u"Stock.mdb"_s);
        ASSERT_TRUE(QFile::copy(source_, oldCopy_));
        oldBytes_ = bytesOf(oldCopy_);
        c.arrange(work.filePath(u"Stock.mdb"_s));
        expectOlderCopyKept(copyDatabaseFile(work.filePath(u"Stock.mdb"_s), oldCopy_));
    }
}

TEST_F(CopyTest, NoDriveOrAMissingFolderFailsWithoutWriting) {
    EXPECT_FALSE(copyDatabaseFile(source_, QString()).ok);
    const QString gone = target_.filePath(u"unplugged/Stock.mdb"_s);
    EXPECT_FALSE(copyDatabaseFile(source_, gone).ok);
    EXPECT_TRUE(filesIn(target_.path()).isEmpty());
}

// A full disk, the portable way: the copy runs in a child process whose file
// size limit the copy passes halfway, so the system refuses its writes just
// as a full disk does.
TEST_F(CopyTest, DiskFullHalfwayLeavesTheOlderCopy) {
    makeOlderCopy(target_.path());
    const rlim_t limit = static_cast<rlim_t>(QFileInfo(source_).size() / 2);
    ASSERT_GT(limit, static_cast<rlim_t>(oldBytes_.size()));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(2);
        _exit(copyDatabaseFile(source_, oldCopy_).ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the copy did not report the full disk";
    expectOlderCopyKept({false, {}});
}

// The same on a real small file system that fills up, where the machine lets
// the test mount one (root with the right to mount; not in every container).
TEST_F(CopyTest, SmallDiskFillingUpLeavesTheOlderCopy) {
    const QString mountPoint = target_.filePath(u"disk"_s);
    ASSERT_TRUE(QDir().mkdir(mountPoint));
    if (geteuid() != 0 || mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                                MS_NOSUID | MS_NODEV, "size=320k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    makeOlderCopy(mountPoint);
    ASSERT_GT(QFileInfo(source_).size(), 320 * 1024);
    expectOlderCopyKept(copyDatabaseFile(source_, oldCopy_));
}

// A table of 2000 rows that one change rewrites whole: a copy that mixes an
// unfinished change with the rows before it shows two values.
void makePairs(const QString& path) {
    auto db = Database::openPrivate(path);
    db->exec(u"CREATE TABLE Pairs (k INTEGER PRIMARY KEY, v TEXT)"_s);
    db->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
             u"INSERT INTO Pairs SELECT i, printf('%0200d', 0) FROM n"_s);
}

// Starts the change and leaves it unfinished, with part of it already in the
// file (the writer's cache is too small to hold it).
void startLongWrite(Database& writer) {
    writer.exec(u"PRAGMA cache_size = 10"_s);
    writer.exec(u"BEGIN IMMEDIATE"_s);
    writer.exec(u"UPDATE Pairs SET v = printf('%0200d', 1)"_s);
}

// The copy holds one state of the table: every row with the value `digit`.
void expectPairsAllAt(const QString& copy, char digit) {
    ASSERT_EQ(integrity(copy), u"ok"_s);
    auto copied = Database::openPrivate(copy);
    EXPECT_EQ(copied->scalar(u"SELECT count(DISTINCT v) FROM Pairs"_s).toInt(), 1);
    EXPECT_EQ(copied
                  ->scalar(u"SELECT count(*) FROM Pairs WHERE substr(v, -1) = ?"_s,
                           {QString(QLatin1Char(digit))})
                  .toInt(),
              2000);
}

// Another till in the middle of a long write has put part of its unfinished
// change into the file. The copy must not take it: it waits for the write to
// end and copies the finished state.
TEST_F(CopyTest, FileBeingWrittenIsCopiedAsOneCommittedState) {
    const QString path = till_.file(u"Sales.mdb"_s);
    makePairs(path);
    auto writer = Database::openPrivate(path);
    const QByteArray before = bytesOf(path);
    startLongWrite(*writer);
    ASSERT_NE(bytesOf(path), before) << "the unfinished write did not reach the file";

    int waits = 0;
    const auto oldSleep = bv::platform::setSleep([&](int) {
        if (++waits == 1) writer->exec(u"COMMIT"_s);
    });
    const QString copy = target_.filePath(u"Sales.mdb"_s);
    const CopyResult r = copyDatabaseFile(path, copy);
    bv::platform::setSleep(oldSleep);

    ASSERT_TRUE(r.ok) << str(r.detail);
    EXPECT_GE(waits, 1);
    expectPairsAllAt(copy, '1');
}

// A till that stopped in the middle of a write (a crash, a power cut) leaves
// its change half in the file and the way back in the journal: the copy is
// the state before the change.
TEST_F(CopyTest, FileLeftMidWriteIsCopiedAsItsLastCommittedState) {
    const QString path = till_.file(u"Sales.mdb"_s);
    makePairs(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto writer = Database::openPrivate(path);
        startLongWrite(*writer);
        _exit(0); // no commit, no rollback, no clean close
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(path + u"-journal"_s));

    const QString copy = target_.filePath(u"Sales.mdb"_s);
    const CopyResult r = copyDatabaseFile(path, copy);
    ASSERT_TRUE(r.ok) << str(r.detail);
    expectPairsAllAt(copy, '0');
}

// Copying a file onto itself (the target drive's root is the working folder)
// must not swap the file under a till that has it open.
TEST_F(CopyTest, FileThatIsItsOwnTargetIsLeftInPlace) {
    auto till = Database::openPrivate(source_);
    ASSERT_TRUE(copyDatabaseFile(source_, QDir(till_.path()).filePath(u"Stock.mdb"_s)).ok);
    till->exec(u"CREATE TABLE Written (x)"_s);
    till.reset();
    auto reopened = Database::openPrivate(source_);
    EXPECT_EQ(
        reopened->scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'Written'"_s).toInt(), 1)
        << "a write after the copy was lost";
    EXPECT_FALSE(QFile::exists(partPath(source_)));
}

// ------------------------------------------------------- as a till's own user

// File permissions do not stop the superuser, and CI runs the tests as root:
// these run in a child process without those rights, in folders of its own.
// Each returns 0 when all held, else the number of the first check failed.

TEST(CopyAsATillsUser, AWriteProtectedTargetFailsAndLeavesTheOlderCopy) {
    const int failed = bv::test::asUnprivileged([] {
        bv::test::TillFolder till;
        QTemporaryDir target;
        if (!till.ok() || !target.isValid()) return 10;
        const QString source = till.file(u"Stock.mdb"_s);
        const QString copy = QDir(target.path()).filePath(u"Stock.mdb"_s);
        if (!QFile::copy(source, copy)) return 11;
        const QByteArray before = bytesOf(copy);
        grow(source, 200);
        const auto writable = QFile::permissions(target.path());
        QFile::setPermissions(target.path(), QFile::ReadOwner | QFile::ExeOwner);
        const CopyResult r = copyDatabaseFile(source, copy);
        std::array<bool, 6> ticked{true, true, false, false, false, false};
        const auto run = backupTicked(till.path(), chosenFolder(target.path()), ticked);
        QFile::setPermissions(target.path(), writable);
        if (r.ok) return 1;
        if (bytesOf(copy) != before) return 2;
        if (QFile::exists(partPath(copy))) return 3;
        if (run.complete || run.failedIndex != 0) return 4;
        if (ticked != std::array<bool, 6>{true, true, false, false, false, false}) return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

TEST(CopyAsATillsUser, ATargetThatDisappearsMidCopyIsAFailure) {
    const int failed = bv::test::asUnprivileged([] {
        bv::test::TillFolder till;
        QTemporaryDir drive;
        if (!till.ok() || !drive.isValid()) return 10;
        const QString target = QDir(drive.path()).filePath(u"stick"_s);
        if (!QDir().mkdir(target)) return 11;
        const QString source = till.file(u"Sales.mdb"_s);
        makePairs(source);
        // Another till's long write makes the copy wait; while it waits the
        // stick is pulled out.
        auto writer = Database::openPrivate(source);
        startLongWrite(*writer);
        int waits = 0;
        const auto oldSleep = bv::platform::setSleep([&](int) {
            if (++waits != 1) return;
            QDir(target).removeRecursively();
            writer->exec(u"COMMIT"_s);
        });
        const CopyResult r = copyDatabaseFile(source, QDir(target).filePath(u"Sales.mdb"_s));
        bv::platform::setSleep(oldSleep);
        if (waits == 0) return 1; // the copy never waited: the test did not test
        if (r.ok) return 2;
        if (r.detail.isEmpty()) return 3;
        if (QFileInfo::exists(target)) return 4;
        // The source is untouched by the failure.
        if (integrity(source) != u"ok"_s) return 5;
        return 0;
    });
    EXPECT_EQ(failed, 0);
}

// ------------------------------------------------------------ the ticked run

class RunTest : public CopyTest {
protected:
    std::vector<size_t> run(std::array<bool, 6>& ticked, bv::backup::BackupRun* out = nullptr) {
        std::vector<size_t> order;
        const auto r = backupTicked(till_.path(), chosenFolder(target_.path()), ticked,
                                    [&](size_t i) { order.push_back(i); });
        if (out) *out = r;
        return order;
    }
};

TEST_F(RunTest, DefaultTicksCopyTheFourTradingFilesInOrder) {
    std::array<bool, 6> ticked{};
    for (size_t i = 0; i < ticked.size(); ++i)
        ticked[i] = bv::backup::backupFiles()[i].tickedAtStart;
    bv::backup::BackupRun r;
    EXPECT_EQ(run(ticked, &r), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(ticked, (std::array<bool, 6>{}));
    EXPECT_EQ(filesIn(target_.path()),
              (QStringList{u"Customer.mdb"_s, u"Sales.mdb"_s, u"SalesTmp.mdb"_s, u"Stock.mdb"_s}));
}

TEST_F(RunTest, FailureStopsTheRunAndAgainCopiesOnlyWhatIsLeft) {
    std::array<bool, 6> ticked{true, true, true, true, false, true};
    const QString salesTmp = till_.file(u"SalesTmp.mdb"_s);
    ASSERT_TRUE(QFile::rename(salesTmp, salesTmp + u".away"_s));

    bv::backup::BackupRun r;
    EXPECT_EQ(run(ticked, &r), (std::vector<size_t>{0, 1}));
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.failedIndex, 2);
    EXPECT_EQ(ticked, (std::array<bool, 6>{false, false, true, true, false, true}));
    EXPECT_EQ(filesIn(target_.path()), (QStringList{u"Customer.mdb"_s, u"Stock.mdb"_s}));

    ASSERT_TRUE(QFile::rename(salesTmp + u".away"_s, salesTmp));
    EXPECT_EQ(run(ticked, &r), (std::vector<size_t>{2, 3, 5}));
    EXPECT_TRUE(r.complete);
}

// ------------------------------------------------- a stick pulled out mid-run

// A memory stick (an image on a loop device) chosen as the drive; pulled out,
// its mount point stays behind as a bare folder of the system disk.
class PulledStickTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        stick_ = std::make_unique<bv::test::LoopImage>(u"ext4"_s, u"mkfs.ext4"_s,
                                                       QStringList{u"-q"_s, u"-F"_s});
        if (!stick_->mounted()) GTEST_SKIP() << str(stick_->why());
        root_ = stick_->mountPoint();
        for (const bv::backup::Drive& d : bv::backup::SystemDrives().drives())
            if (d.rootPath == root_) chosen_ = bv::backup::chooseDrive(d);
        ASSERT_EQ(chosen_.drive.rootPath, root_) << "the stick is not in the drive list";
    }

    // The bare folder holds nothing, and neither does the stick put back but
    // what is named.
    void expectWrittenOnlyToTheStick(const QStringList& onStick) {
        const auto names = [](const QStringList& l) { return str(l.join(u", "_s)); };
        EXPECT_EQ(
            names(QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)),
            "")
            << "written to the bare folder";
        ASSERT_TRUE(stick_->mount());
        EXPECT_EQ(names(filesIn(root_)), names(onStick));
    }

    std::unique_ptr<bv::test::LoopImage> stick_;
    QString root_;
    bv::backup::ChosenDrive chosen_;
};

TEST_F(PulledStickTest, BetweenTwoFilesTheRestAreNotCopied) {
    std::array<bool, 6> ticked{true, true, true, true, false, false};
    const auto r = backupTicked(till_.path(), chosen_, ticked, [&](size_t i) {
        if (i == 0) {
            EXPECT_TRUE(stick_->unmount());
        }
    });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.failedIndex, 1);
    EXPECT_EQ(r.failure.drive, bv::backup::DriveState::Gone);
    EXPECT_EQ(ticked, (std::array<bool, 6>{false, true, true, true, false, false}));
    expectWrittenOnlyToTheStick({u"Stock.mdb"_s});
}

// Pulled out just after the drive was found in place, while the copy is
// made: the copy lands in the bare folder and must not be put in place.
TEST_F(PulledStickTest, WhileAFileIsCopiedItIsNotPutInPlace) {
    int asked = 0;
    const CopyResult r = copyDatabaseFile(source_, QDir(root_).filePath(u"Stock.mdb"_s), [&] {
        const bv::backup::DriveState state = driveState(chosen_);
        if (++asked == 1) {
            EXPECT_TRUE(stick_->unmount());
        }
        return state;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r.drive, bv::backup::DriveState::Gone) << str(r.detail);
    expectWrittenOnlyToTheStick({});
}

TEST_F(RunTest, NothingTickedIsCompleteAtOnce) {
    std::array<bool, 6> ticked{};
    bv::backup::BackupRun r;
    EXPECT_TRUE(run(ticked, &r).empty());
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(filesIn(target_.path()).isEmpty());
}

} // namespace
