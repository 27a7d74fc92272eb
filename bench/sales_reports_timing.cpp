// The reports window's Generate on a busy shop's files: a SalesTmp.mdb of
// 1,000,000 sales lines and a Sales.mdb of 200,000 summaries over 400 days
// (2,500 lines and 500 sales a day, 20 operators). Three Generates of each
// frame: one day, one operator's month, a whole year sorted by Gross. Each
// is timed through SalesReports::Generate (query built, run, every row held
// by the selection) and, interleaved with it, as the same SQL on a bare
// SQLite connection with the same Like function and collation registered,
// stepping every row and reading every column. Then the same on files
// without the report indexes, as files made before them are.
//
// A small timing program, run by hand:
//     build/bench/sales_reports_timing [repeats [case]]
// where `case` runs only the cases whose name holds it ("one day").
#include "bench_sales.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "reports/report_selections.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bv;
using namespace bv::reports;
using namespace bv::bench;

namespace {

// ------------------------------------------------------------- bare SQLite

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        platform::registerSqlFunctions(db);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }

    // Every row stepped, every column read in its own type.
    long run(const BuiltQuery& q) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = q.sql().toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (size_t i = 0; i < q.params.size(); ++i) {
            const QVariant& v = q.params[i];
            const int at = static_cast<int>(i) + 1;
            if (v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(st, at, v.toLongLong());
            } else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st, at, t.constData(), static_cast<int>(t.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        long rows = 0;
        double sink = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    sink += static_cast<double>(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    sink += sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    sink += sqlite3_column_bytes(st, c);
                    break;
                default:
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        return sink < 0 ? -rows : rows;
    }
};

// ------------------------------------------------------------------ cases

struct Case {
    const char* name;
    FrameState state;
    ReportDates dates;
    int weight = 6; // repeats of a quick case, times the repeats asked for
};

std::vector<Case> cases() {
    const QLocale gb(QStringLiteral("en_GB"));
    auto text = [&](const QDate& d) { return gb.toString(d, QStringLiteral("d/M/yyyy")); };
    const QDate day = kFirstDay.addDays(200);
    const QDate monthStart(2023, 6, 1);
    const QDate monthEnd(2023, 6, 30);
    const QDate yearStart(2023, 1, 1);
    const QDate yearEnd(2023, 12, 31);
    std::vector<Case> out;
    for (Frame f : {Frame::SalesLines, Frame::Summaries}) {
        const bool lines = f == Frame::SalesLines;
        FrameState dayState(f);
        dayState.allItems = true;
        out.push_back({lines ? "lines: one day" : "summaries: one day",
                       dayState,
                       {false, text(day), text(day)}});
        FrameState user(f);
        user.userName = QStringLiteral("Operator7");
        out.push_back({lines ? "lines: one user's month" : "summaries: one user's month",
                       user,
                       {false, text(monthStart), text(monthEnd)}});
        FrameState year(f);
        year.allItems = true;
        applySortText(year, QStringLiteral("Gross"));
        year.descending = true;
        out.push_back({lines ? "lines: a year by Gross" : "summaries: a year by Gross",
                       year,
                       {false, text(yearStart), text(yearEnd)},
                       1});
    }
    return out;
}

void measure(const QString& folder, int repeats, const QString& only, const char* title) {
    QDir::setCurrent(folder);
    platform::Database::closeAll();
    std::printf("\n%s\n", title);
    std::printf("%-28s %8s | %27s | %27s | %6s\n", "case", "rows", "Generate min/median/max ms",
                "bare SQLite min/median/max", "ratio");
    const QLocale gb(QStringLiteral("en_GB"));
    SalesReports reports{data::LocalPaths{}};
    reports.setDateLocale(gb);
    Bare bareLines(QDir(folder).filePath("SalesTmp.mdb"));
    Bare bareSums(QDir(folder).filePath("Sales.mdb"));
    for (const Case& c : cases()) {
        if (!QString::fromLatin1(c.name).contains(only)) continue;
        const BuiltQuery q = buildQuery(c.state, c.dates, gb);
        Bare& bare = c.state.frame == Frame::SalesLines ? bareLines : bareSums;
        std::vector<double> ours;
        std::vector<double> theirs;
        int rows = 0;
        long bareRows = 0;
        // One of each first, untimed, so both start from a warm page cache.
        reports.Generate(c.state, c.dates);
        bare.run(q);
        for (int r = 0; r < repeats * c.weight; ++r) {
            QElapsedTimer t;
            t.start();
            if (!reports.Generate(c.state, c.dates)) qFatal("Generate failed: %s", c.name);
            rows = reports.selection(c.state.frame).rows().recordCount();
            ours.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            bareRows = bare.run(q);
            theirs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        if (bareRows != rows) qFatal("%s: %d rows against %ld", c.name, rows, bareRows);
        const Stats a = stats(ours);
        const Stats b = stats(theirs);
        std::printf("%-28s %8d | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %5.2fx\n", c.name, rows,
                    a.min, a.median, a.max, b.min, b.median, b.max, a.median / b.median);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    const QString indexed = dir.filePath("indexed");
    const QString older = dir.filePath("older");
    QString error;
    if (!data::makeFreshFolder(indexed, &error)) qFatal("%s", qPrintable(error));
    QElapsedTimer t;
    t.start();
    fill(indexed);
    std::printf("filled %d lines and %d summaries in %.1f s\n", kDays * kLinesPerDay,
                kDays * kSalesPerDay, t.elapsed() / 1000.0);

    // The same files as a till made before the report indexes has them.
    QDir().mkpath(older);
    for (const char* f :
         {"Stock.mdb", "Customer.mdb", "Sales.mdb", "SalesTmp.mdb", "Prefs.mdb", "Constant.mdb"})
        QFile::copy(QDir(indexed).filePath(f), QDir(older).filePath(f));
    for (const char* f : {"Sales.mdb", "SalesTmp.mdb"}) {
        auto db = platform::Database::openPrivate(QDir(older).filePath(f));
        const auto names = db->query(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Sales' AND sql "
            "IS NOT NULL");
        for (const auto& r : names)
            db->exec("DROP INDEX " + platform::quoteIdentifier(r[0].toString()));
    }
    platform::Database::closeAll();

    measure(indexed, repeats, only,
            "Fresh files (SaleDate, RefNumber, UserName, Customer indexed)");
    measure(older, repeats, only, "Older files without the report indexes");
    QDir::setCurrent(QDir::tempPath());
    platform::Database::closeAll();
    return 0;
}
