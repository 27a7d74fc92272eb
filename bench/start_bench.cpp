// Start to the sales screen on a fresh folder whose Stock.mdb holds 50,000
// items: from the moment the program's process is started to the end of the
// sales screen's first activation (the grid filled, the group captions set,
// the till balance open). The program is start_till, Brevant's own main()
// with the operator's OK and Local pressed the moment they are offered, so
// the figure is the program's work alone. Each run starts on a fresh copy
// of the folder. Besides the wall time: the process's CPU time, and the
// time until the start screen's OK is offered (after the start sound, which
// plays to its end on a till with a sound device).
#include "data/fresh_folder.h"
#include "data/schema.h"
#include "platform/db.h"

#include "bench_stock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

using namespace bv;

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The folder every run copies: fresh files, the 50,000 items, and the group
// the sales screen opens with.
struct Template {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/start_XXXXXX")};
    Template() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        bench::fillStock(
            *platform::Database::openPrivate(dir.filePath(QStringLiteral("Stock.mdb"))));
        platform::Database::openPrivate(dir.filePath(QStringLiteral("Prefs.mdb")))
            ->exec(QStringLiteral("UPDATE Global SET Group01 = 'Group 7'"));
        platform::Database::closeAll();
    }
};

Template& folder() {
    static int argc = 1;
    static char name[] = "start_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Template t;
    return t;
}

void BM_StartToSalesScreen(benchmark::State& state) {
    Template& t = folder();
    double cpuMs = 0;
    double offeredMs = 0;
    int runs = 0;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QTemporaryDir run(bench::benchRoot() + QStringLiteral("/start_run_XXXXXX"));
        for (const QString& f : data::databaseFiles())
            if (!QFile::copy(t.dir.filePath(f), run.filePath(f))) qFatal("copy failed");
        QProcess till;
        till.setProcessEnvironment(env);
        till.setWorkingDirectory(run.path());
        till.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const long long started = monotonicNs();
        till.start(QStringLiteral(BREVANT_START_TILL), {});
        if (!till.waitForFinished(60000) || till.exitCode() != 0) {
            till.kill();
            state.SkipWithError("the till did not reach the sales screen");
            break;
        }
        long long offered = 0;
        long long done = 0;
        long long cpu = 0;
        for (const QByteArray& line : till.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.value(0) == "offered") offered = w.value(1).toLongLong();
            if (w.value(0) == "done") {
                done = w.value(1).toLongLong();
                cpu = w.value(2).toLongLong();
            }
        }
        if (!done) {
            state.SkipWithError("no time from the till");
            break;
        }
        state.SetIterationTime(static_cast<double>(done - started) / 1e9);
        cpuMs += static_cast<double>(cpu) / 1e6;
        offeredMs += static_cast<double>(offered - started) / 1e6;
        ++runs;
    }
    if (runs) {
        state.counters["cpu_ms"] = cpuMs / runs;
        state.counters["ok_offered_ms"] = offeredMs / runs;
    }
}
BENCHMARK(BM_StartToSalesScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
