// The commit of a 10-line sale against the floor set by the disk: the
// fsyncs the commit has to make. Both run in one process on the same
// folder. The commit's syncs are counted by a thin layer over the engine's
// file system calls; BM_FsyncFloor then makes that many small writes, each
// synced the way the engine syncs (fdatasync for a file, fsync for the
// folder when a journal goes), so the two times compare directly.
#include "checkout/charge_model.h"
#include "checkout/sale_commit.h"
#include "data/data_path.h"
#include "data/fresh_folder.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "sales/pending_lines.h"
#include "sales/sale_line.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>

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
    QTemporaryDir dir;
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

void BM_Commit10LineSale(benchmark::State& state) {
    Till& t = till();
    for (auto _ : state) {
        state.PauseTiming();
        t.postTenLines();
        g_fileSyncs = 0;
        g_folderSyncs = 0;
        state.ResumeTiming();
        t.commit();
        state.PauseTiming();
        t.commitFileSyncs = g_fileSyncs;
        t.commitFolderSyncs = g_folderSyncs;
        state.ResumeTiming();
    }
    state.counters["file_syncs"] = t.commitFileSyncs;
    state.counters["folder_syncs"] = t.commitFolderSyncs;
}
BENCHMARK(BM_Commit10LineSale)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// As many synced writes as the commit above made syncs, in the same folder.
void BM_FsyncFloor(benchmark::State& state) {
    Till& t = till();
    if (t.commitFileSyncs == 0) {
        t.postTenLines();
        g_fileSyncs = 0;
        g_folderSyncs = 0;
        t.commit();
        t.commitFileSyncs = g_fileSyncs;
        t.commitFolderSyncs = g_folderSyncs;
    }
    const QByteArray path = QDir(t.dir.path()).filePath("floor.bin").toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
    const int folder = ::open(t.dir.path().toLocal8Bit().constData(), O_RDONLY);
    char page[4096];
    std::memset(page, 'x', sizeof page);
    for (auto _ : state) {
        for (int i = 0; i < t.commitFileSyncs; ++i) {
            if (::pwrite(fd, page, sizeof page, 4096 * (i % 8)) < 0) state.SkipWithError("write");
            ::fdatasync(fd);
        }
        for (int i = 0; i < t.commitFolderSyncs; ++i)
            ::fsync(folder);
    }
    ::close(folder);
    ::close(fd);
    state.counters["file_syncs"] = t.commitFileSyncs;
    state.counters["folder_syncs"] = t.commitFolderSyncs;
}
BENCHMARK(BM_FsyncFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
