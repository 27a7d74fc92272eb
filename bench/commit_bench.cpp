// The commit of a 10-line sale against the floor set by the disk: the
// fsyncs the commit has to make. All run in one process on the same folder,
// a till folder whose Stock.mdb holds 50,000 items, the commit and a floor
// timed turn about one run at a time.
// The commit's syncs are counted by a thin layer over the engine's file
// system calls; the fsync floor makes the same syncs with only the file
// operations a rollback journal needs around them; the same-files floor is
// the engine's own cost of one all-or-nothing transaction over the same
// files under the same locks with no sale in it.
#include "checkout/charge_model.h"
#include "checkout/sale_commit.h"
#include "data/data_path.h"
#include "data/file_set.h"
#include "data/fresh_folder.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "sales/pending_lines.h"
#include "sales/sale_line.h"

#include "bench_stock.h"
#include "interleave.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

using namespace bv;

namespace {

// ---------------------------------------------------------------- sync count

std::atomic<int> g_fileSyncs{0};
std::atomic<int> g_folderSyncs{0};
sqlite3_vfs* g_real = nullptr;

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same allocation
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

int cClose(sqlite3_file* f) {
    return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
}
int cRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int cWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int cTruncate(sqlite3_file* f, sqlite3_int64 s) {
    return real(f)->pMethods->xTruncate(real(f), s);
}
int cSync(sqlite3_file* f, int flags) {
    ++g_fileSyncs;
    return real(f)->pMethods->xSync(real(f), flags);
}
int cFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f)->pMethods->xFileSize(real(f), s);
}
int cLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int cUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int cCheckReserved(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int cFileControl(sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int cSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int cDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 only: the rollback journal needs no shared memory or mapping.
const sqlite3_io_methods kCounted = {
    1,       cClose,  cRead,          cWrite,       cTruncate,   cSync,   cFileSize,
    cLock,   cUnlock, cCheckReserved, cFileControl, cSectorSize, cDevice, nullptr,
    nullptr, nullptr, nullptr,        nullptr,      nullptr};

int vOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* c = reinterpret_cast<CountedFile*>(f);
    c->real = reinterpret_cast<sqlite3_file*>(c + 1);
    const int rc = g_real->xOpen(g_real, name, c->real, flags, out);
    c->base.pMethods = rc == SQLITE_OK ? &kCounted : nullptr;
    return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (syncDir) ++g_folderSyncs;
    return g_real->xDelete(g_real, name, syncDir);
}

sqlite3_vfs g_counted;

void installCountingVfs() {
    g_real = sqlite3_vfs_find(nullptr);
    g_counted = *g_real;
    g_counted.iVersion = 1;
    g_counted.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_real->szOsFile;
    g_counted.zName = "counted";
    g_counted.xOpen = vOpen;
    g_counted.xDelete = vDelete;
    sqlite3_vfs_register(&g_counted, 1);
}

// ---------------------------------------------------------------- the till

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/commit_XXXXXX")};
    checkout::SaleFiles files;
    std::unique_ptr<data::MultiUserInterlock> interlock;
    core::CustomerChoice customer;
    std::int32_t ref = 1000;
    int commitFileSyncs = 0;
    int commitFolderSyncs = 0;

    Till() {
        installCountingVfs();
        platform::setSleep([](int) {});
        platform::setBeep([] {});
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        // The shop's stock file: the commit never writes it, but the sale
        // is rung up against it.
        bench::fillStock(*platform::Database::openPrivate(QStringLiteral("Stock.mdb")));
        files = checkout::saleFiles(data::LocalPaths{});
        interlock = std::make_unique<data::MultiUserInterlock>(
            platform::Database::openPrivate(QStringLiteral("Prefs.mdb")));
        auto cust = platform::Database::openPrivate(files.customer);
        cust->exec("INSERT INTO Table1 (CustNo, Surname, Balance) VALUES ('C7', 'Smith', 0)");
        customer.Key = cust->lastInsertRowId();
        customer.CustNo = QStringLiteral("C7");
    }

    void postTenLines() {
        static sales::LinePoster poster(files.temporary, files.stock);
        const sales::LineFigures f = sales::lineFigures(1, 1.30, 1.50, 1.00);
        ++ref;
        for (int i = 0; i < 10; ++i)
            poster.post(sales::pendingSaleLine(f, QString("C%1").arg(i), "Pear", "ea", "Ann", "C7",
                                               ref, QDate(2024, 5, 6)),
                        false, *interlock);
    }

    // A charge sale posted to the customer: every file the commit writes.
    checkout::CommitRequest request() const {
        checkout::CommitRequest rq;
        rq.figures.SaleType = checkout::kChargeSale;
        rq.figures.ChargeGrossTotal = rq.figures.ChargeNetTotal = 15;
        rq.figures.ChargeTotal = rq.figures.AmountReceived = 15;
        rq.figures.SaleDetailsEntry = QStringLiteral("delivery");
        rq.refNumber = ref;
        rq.user = QStringLiteral("Ann");
        rq.saleCustomerNo = QStringLiteral("C7");
        rq.customerSelected = true;
        rq.customer = customer;
        rq.tillAfter = {"100", "0", QString::number(ref), QString::number(ref + 100)};
        rq.when = QDateTime::currentDateTime();
        return rq;
    }

    // The commit as the till makes it: the locks, the transaction, and the
    // release the transaction-complete window makes.
    void commit() {
        if (!checkout::commitSale(request(), files, *interlock).committed) qFatal("commit failed");
        interlock->ReleaseHeldLocks();
    }
};

Till& till() {
    static Till t;
    return t;
}

// The syncs any all-or-nothing commit of a sale to these files must make,
// with no sale in them: the two locks taken, one transaction that changes
// one row in each file the commit writes, the locks released.
class SameFilesNoSale {
public:
    explicit SameFilesNoSale(Till& t)
        : t_(t), fs_({{"tmp", t.files.temporary},
                      {"lines", t.files.saleLines},
                      {"sales", t.files.summaries},
                      {"constant", t.files.constant},
                      {"cust", t.files.customer}}) {}
    // False when a lock could not be taken.
    bool run() {
        if (!t_.interlock->TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs) ||
            !t_.interlock->TakeWriteLock(data::WriteLock::N2, data::kCustomerLockPollMs))
            return false;
        auto& db = fs_.db();
        platform::Transaction tx(db);
        db.exec("DELETE FROM " + fs_.table("tmp", "Temporary") + " WHERE ID = -1");
        db.exec("INSERT INTO " + fs_.table("lines", "Sales") + " (Description) VALUES ('x')");
        db.exec("INSERT INTO " + fs_.table("sales", "Sales") + " (Type) VALUES ('x')");
        db.exec("UPDATE " + fs_.table("constant", "Table2") + " SET Turnover = Turnover");
        db.exec("UPDATE " + fs_.table("cust", "Table1") + " SET Balance = Balance");
        tx.commit();
        t_.interlock->ReleaseHeldLocks();
        return true;
    }

private:
    Till& t_;
    data::FileSet fs_;
};

// The syncs themselves, with the file operations the rollback journal
// needs around them and nothing else: what the commit above costs at the
// least on this disk. The commit makes three one-file transactions (N1
// taken, N2 taken, both released) and one transaction over the four sale
// files. A one-file transaction: a journal created, written and synced
// twice (its first sync also syncs the folder), the page written to the file
// and synced, the journal deleted. The four-file one: four such journals, a
// super-journal created, synced with its folder, the four files written and
// synced, the journals deleted, the super-journal deleted with a folder
// sync. That is the 22 file syncs and one folder sync the commit makes (its
// counters below).
class SyncFloor {
public:
    explicit SyncFloor(const QString& folder) : folder_(folder) {
        dir_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY);
        std::memset(page_, 'x', sizeof page_);
        for (int i = 0; i < 5; ++i)
            files_[i] = ::open(path(i, "").constData(), O_RDWR | O_CREAT, 0600);
    }
    ~SyncFloor() {
        for (int fd : files_)
            ::close(fd);
        ::close(dir_);
    }
    void transaction(int first, int count) {
        int journals[4];
        for (int i = 0; i < count; ++i) {
            journals[i] =
                ::open(path(first + i, "-journal").constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            ok(::pwrite(journals[i], page_, sizeof page_, 512));
            ok(::pwrite(journals[i], page_, 512, 0));
            ::fdatasync(journals[i]);
            ::fsync(dir_);
            ok(::pwrite(journals[i], page_, 28, 0));
            ::fdatasync(journals[i]);
        }
        int super = -1;
        if (count > 1) {
            super = ::open(path(0, "-mj").constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            ok(::pwrite(super, page_, 256, 0));
            ::fdatasync(super);
            ::fsync(dir_);
        }
        for (int i = 0; i < count; ++i) {
            ok(::pwrite(files_[first + i], page_, sizeof page_, 0));
            ::fdatasync(files_[first + i]);
        }
        for (int i = 0; i < count; ++i) {
            ::close(journals[i]);
            ::unlink(path(first + i, "-journal").constData());
        }
        if (super >= 0) {
            ::close(super);
            ::unlink(path(0, "-mj").constData());
            ::fsync(dir_);
        }
    }

private:
    QByteArray path(int i, const char* suffix) const {
        return QFile::encodeName(QDir(folder_).filePath(
            QStringLiteral("floor%1.db%2").arg(i).arg(QString::fromLatin1(suffix))));
    }
    static void ok(ssize_t written) {
        if (written < 0) qFatal("write failed");
    }
    QString folder_;
    int dir_ = -1;
    int files_[5]{};
    char page_[4096];
};

// The commit as the till makes it (the ten lines posted before it, timed
// with neither), its syncs counted, beside a floor: range(0) 0 the fsync
// floor, 1 the same files with no sale.
void BM_Commit10LineSale(benchmark::State& state) {
    Till& t = till();
    SyncFloor syncs(t.dir.path());
    SameFilesNoSale noSale(t);
    bool ok = true;
    std::function<void()> floor;
    if (state.range(0) == 0)
        floor = [&syncs] {
            syncs.transaction(4, 1); // N1 taken
            syncs.transaction(4, 1); // N2 taken
            syncs.transaction(0, 4); // the sale
            syncs.transaction(4, 1); // both released
        };
    else
        floor = [&] { ok = noSale.run() && ok; };
    bench::interleaved(
        state,
        [&t] {
            // The counts start and end with the commit: the floor beside it
            // goes through the same counting layer.
            g_fileSyncs = 0;
            g_folderSyncs = 0;
            t.commit();
            t.commitFileSyncs = g_fileSyncs;
            t.commitFolderSyncs = g_folderSyncs;
        },
        floor, [&t] { t.postTenLines(); });
    if (!ok) state.SkipWithError("lock");
    state.counters["file_syncs"] = t.commitFileSyncs;
    state.counters["folder_syncs"] = t.commitFolderSyncs;
}
BENCHMARK(BM_Commit10LineSale)
    ->ArgName("floor_same_files")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(51);

} // namespace
