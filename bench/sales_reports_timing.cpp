// The reports window's Generate on a busy shop's files: a SalesTmp.mdb of
// 1,000,000 sales lines and a Sales.mdb of 200,000 summaries over 400 days
// (2,500 lines and 500 sales a day, 20 operators). Three Generates of each
// frame: one day, one operator's month, a whole year sorted by Gross.
//
// A Generate holds the keys of its rows, and each output reads the rows as
// it walks them, so each case is timed as a report meets it: the Generate
// and one walk of the selection reading every field of every row
// (SelectionWalk, as the views, prints and exports walk), beside the same
// SQL on a bare SQLite connection with the same Like function and
// collation registered, stepping every row and reading every column. The
// Generate alone is given too, and the old way, which held every value of
// every row at the Generate (the query stepped as a recordset in Rows mode
// stepped it, each column's type and value read by calls of their own),
// with a walk over the values it held. The four are timed turn
// about, one run of each at a time, the first of them changing at each
// turn. Then the same on files without the report indexes, as files made
// before them are. Before the timings each case's keys are checked against
// the floor's: the same rows in the same order.
//
// The filters by Customer, Stock No, User, Item Name and Type over all
// dates are timed (the Generate and its walk) beside the indexed SELECT a
// bare connection makes for the same rows: an equality, or a range for a
// prefix, in the engine's NOCASE folding, through an index on the field
// (the Item Name and Type indexes are made for it when the file lacks
// them).
//
// A small timing program, run by hand:
//     build/bench/sales_reports_timing [repeats [case]]
// where `case` runs only the cases whose name holds it ("one day"), and
// "filters" the filters alone.
#include "bench_sales.h"
#include "bench_stock.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/dialogs.h"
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
#include <functional>
#include <string>
#include <vector>

using namespace bv;
using namespace bv::reports;
using namespace bv::bench;
using namespace Qt::StringLiterals;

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

    long run(const QString& sql, const QString& value) {
        BuiltQuery q;
        q.where = sql;
        q.params = {value};
        return run(q);
    }

    // Every row stepped, every column read in its own type.
    long run(const BuiltQuery& q) {
        sqlite3_stmt* st = nullptr;
        // A query with no ORDER BY is a whole statement of a floor's own.
        const QByteArray sql = (q.orderBy.isEmpty() ? q.where : q.sql()).toUtf8();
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
        out.push_back({lines ? "lines: a month" : "summaries: a month",
                       dayState,
                       {false, text(monthStart), text(monthEnd)},
                       2});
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

// The Generate as it was: a recordset holding every value of every row,
// read with the query as its requery read them (the type of each column,
// then its value, each a call of its own), on the same connection.
struct HeldRows {
    std::vector<qint64> keys;
    std::vector<platform::Row> rows;
};

// Its statement, prepared once as the connection's cache kept it.
struct OldStatement {
    sqlite3_stmt* st = nullptr;
    OldStatement(platform::Database& db, const BuiltQuery& q) {
        const QString sql = u"SELECT rowid, * FROM \"Sales\""_s +
                            (q.where.isEmpty() ? QString() : u" WHERE ("_s + q.where + u')') +
                            u" ORDER BY "_s + q.orderBy + u", rowid"_s;
        sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    }
    ~OldStatement() { sqlite3_finalize(st); }
    OldStatement(const OldStatement&) = delete;
    OldStatement& operator=(const OldStatement&) = delete;
};

HeldRows oldGenerate(platform::Database& db, OldStatement& old, const BuiltQuery& q) {
    db.columns(QStringLiteral("Sales"));
    sqlite3_stmt* raw = old.st;
    sqlite3_reset(raw);
    sqlite3_clear_bindings(raw);
    for (size_t i = 0; i < q.params.size(); ++i) {
        const QVariant& v = q.params[i];
        if (v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(raw, static_cast<int>(i) + 1, v.toLongLong());
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(raw, static_cast<int>(i) + 1, t.constData(),
                              static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    HeldRows held;
    const int n = sqlite3_column_count(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        held.keys.push_back(sqlite3_column_int64(raw, 0));
        platform::Row& r = held.rows.emplace_back();
        r.reserve(static_cast<size_t>(n - 1));
        for (int i = 1; i < n; ++i) {
            switch (sqlite3_column_type(raw, i)) {
            case SQLITE_NULL:
                r.emplace_back();
                break;
            case SQLITE_INTEGER:
                r.push_back(QVariant::fromValue<qint64>(sqlite3_column_int64(raw, i)));
                break;
            case SQLITE_FLOAT:
                r.push_back(sqlite3_column_double(raw, i));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
                r.push_back(QString::fromUtf8(text, sqlite3_column_bytes(raw, i)));
            }
            }
        }
    }
    sqlite3_reset(raw);
    return held;
}

// A value read as a walk reads it: its number or its text's length.
double weight(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return static_cast<double>(*static_cast<const qint64*>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    case QMetaType::QString:
        return static_cast<double>(static_cast<const QString*>(v.constData())->size());
    default:
        return 0;
    }
}

double walkHeld(const HeldRows& held) {
    double sink = 0;
    for (const platform::Row& r : held.rows)
        for (const QVariant& v : r)
            sink += weight(v);
    return sink;
}

// Every field of every row of a selection, walked as the outputs walk it.
double walk(platform::Recordset& rows) {
    double sink = 0;
    const int n = static_cast<int>(rows.fieldNames().size());
    for (SelectionWalk w(rows); !w.atEnd(); w.next()) {
        w.requireRow();
        for (int c = 0; c < n; ++c)
            sink += weight(rows.value(c));
    }
    return sink;
}

// The keys of a query's rows on the bare connection, in its order.
std::vector<qint64> bareKeys(Bare& bare, const BuiltQuery& q) {
    BuiltQuery keys = q;
    keys.where = u"SELECT rowid FROM Sales"_s +
                 (q.where.isEmpty() ? QString() : u" WHERE "_s + q.where) + u" ORDER BY "_s +
                 q.orderBy;
    keys.orderBy.clear();
    std::vector<qint64> out;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = keys.where.toUtf8();
    sqlite3_prepare_v2(bare.db, sql.constData(), -1, &st, nullptr);
    for (size_t i = 0; i < q.params.size(); ++i) {
        const QByteArray t = q.params[i].toString().toUtf8();
        sqlite3_bind_text(st, static_cast<int>(i) + 1, t.constData(), static_cast<int>(t.size()),
                          SQLITE_TRANSIENT);
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return out;
}

void measure(const QString& folder, int repeats, const QString& only, const char* title) {
    QDir::setCurrent(folder);
    platform::Database::closeAll();
    std::printf("\n%s\n", title);
    std::printf("%-26s %7s | %-26s | %-26s | %-26s | %-26s | %s\n", "case", "rows",
                "Generate + walk ms", "bare SQLite ms", "Generate alone ms",
                "old: all rows held ms", "ratios (medians)");
    const QLocale gb(QStringLiteral("en_GB"));
    SalesReports reports{data::LocalPaths{}};
    reports.setDateLocale(gb);
    Bare bareLines(QDir(folder).filePath("SalesTmp.mdb"));
    Bare bareSums(QDir(folder).filePath("Sales.mdb"));
    for (const Case& c : cases()) {
        if (!QString::fromLatin1(c.name).contains(only)) continue;
        const BuiltQuery q = buildQuery(c.state, c.dates, gb);
        Bare& bare = c.state.frame == Frame::SalesLines ? bareLines : bareSums;
        const auto db = platform::Database::open(QDir(folder).filePath(
            c.state.frame == Frame::SalesLines ? "SalesTmp.mdb" : "Sales.mdb"));
        std::vector<double> ours, theirs, alone, old;
        OldStatement oldStatement(*db, q);
        HeldRows held;
        int rows = 0;
        long bareRows = 0;
        // The floor's rows are the selection's, in its order.
        if (!reports.Generate(c.state, c.dates)) qFatal("Generate failed: %s", c.name);
        {
            platform::Recordset& sel = reports.selection(c.state.frame).rows();
            std::vector<qint64> keys;
            for (sel.moveFirst(); !sel.eof(); sel.moveNext())
                keys.push_back(sel.key());
            if (keys != bareKeys(bare, q) || keys.empty())
                qFatal("%s: the floor selects other rows or another order", c.name);
            if (oldGenerate(*db, oldStatement, q).keys != keys)
                qFatal("%s: the old way selects other rows or another order", c.name);
        }
        // One of each first, untimed, so all start from a warm page cache.
        walk(reports.selection(c.state.frame).rows());
        bare.run(q);
        auto timeOurs = [&] {
            QElapsedTimer t;
            t.start();
            if (!reports.Generate(c.state, c.dates)) qFatal("Generate failed: %s", c.name);
            platform::Recordset& sel = reports.selection(c.state.frame).rows();
            walk(sel);
            ours.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            rows = sel.recordCount();
        };
        auto timeFloor = [&] {
            QElapsedTimer t;
            t.start();
            bareRows = bare.run(q);
            theirs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        auto timeAlone = [&] {
            QElapsedTimer t;
            t.start();
            if (!reports.Generate(c.state, c.dates)) qFatal("Generate failed: %s", c.name);
            alone.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        auto timeOld = [&] {
            QElapsedTimer t;
            t.start();
            // The selection before goes at the Generate, as it went then.
            held = oldGenerate(*db, oldStatement, q);
            walkHeld(held);
            old.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (static_cast<int>(held.keys.size()) != rows && rows)
                qFatal("%s: the old way counts other rows", c.name);
        };
        const std::vector<std::function<void()>> turn = {timeOurs, timeFloor, timeAlone, timeOld};
        for (int r = 0; r < repeats * c.weight; ++r)
            for (size_t i = 0; i < turn.size(); ++i)
                turn[(i + static_cast<size_t>(r)) % turn.size()]();
        if (bareRows != rows) qFatal("%s: %d rows against %ld", c.name, rows, bareRows);
        const Stats a = stats(ours);
        const Stats b = stats(theirs);
        const Stats g = stats(alone);
        const Stats o = stats(old);
        std::printf("%-26s %7d | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | "
                    "%8.1f %8.1f %8.1f | %4.2fx (alone %4.2fx, old %4.2fx)\n",
                    c.name, rows, a.min, a.median, a.max, b.min, b.median, b.max, g.min, g.median,
                    g.max, o.min, o.median, o.max, a.median / b.median, g.median / b.median,
                    o.median / b.median);
        std::fflush(stdout);
    }
}

// ---------------------------------------------------------------- filters

struct Filter {
    const char* name;
    Frame frame;
    const char* kind;     // the kind box's pick
    const char* value;    // the typed value, user or type
    std::string floorSql; // the floor's indexed SELECT of the same rows
    const char* floorValue;
    int weight = 6;
};

std::vector<Filter> filters() {
    const char* order = " ORDER BY SaleDate ASC, RefNumber ASC";
    auto sql = [&](const char* cond) {
        return std::string("SELECT * FROM Sales WHERE ") + cond + order;
    };
    return {
        {"lines: Customer C123", Frame::SalesLines, "By Customer No", "C123",
         sql("Customer = ?1 COLLATE NOCASE"), "C123"},
        {"lines: Customer C1*", Frame::SalesLines, "By Customer No", "C1*",
         sql("Customer >= ?1 COLLATE NOCASE AND Customer < 'c2' COLLATE NOCASE"), "c1"},
        {"lines: Stock No S123", Frame::SalesLines, "By Stock No", "S123",
         sql("StockNo = ?1 COLLATE NOCASE"), "S123"},
        {"lines: User, all dates", Frame::SalesLines, "By User", "Operator7",
         sql("UserName = ?1 COLLATE NOCASE"), "Operator7", 1},
        {"lines: Item Name", Frame::SalesLines, "By Item Name", "Item number 123",
         sql("Description = ?1 COLLATE NOCASE"), "Item number 123"},
        {"summaries: Type Refund", Frame::Summaries, "By Type", "Refund",
         sql("Type = ?1 COLLATE NOCASE"), "Refund", 2},
        {"summaries: Customer C123", Frame::Summaries, "By Customer No", "C123",
         sql("Customer = ?1 COLLATE NOCASE"), "C123"},
    };
}

void measureFilters(const QString& folder, int repeats, const QString& only) {
    QDir::setCurrent(folder);
    platform::Database::closeAll();
    std::printf("\nFilters over all dates, beside the indexed SELECT\n");
    std::printf("%-28s %8s | %27s | %27s | %6s | %s\n", "case", "rows",
                "Generate+walk min/median/max", "indexed min/median/max", "ratio",
                "the LIKE alone, bare: median (ratio)");
    const QLocale gb(QStringLiteral("en_GB"));
    platform::DialogScript quiet; // "Selection by all dates"
    SalesReports reports{data::LocalPaths{}};
    reports.setDateLocale(gb);
    Bare bareLines(QDir(folder).filePath("SalesTmp.mdb"));
    Bare bareSums(QDir(folder).filePath("Sales.mdb"));
    for (const Filter& f : filters()) {
        if (!QString::fromLatin1(f.name).contains(only)) continue;
        FrameState state(f.frame);
        pickKind(state, QString::fromLatin1(f.kind));
        state.typedValue = state.userName = state.typeName = QString::fromLatin1(f.value);
        const ReportDates all{true};
        Bare& bare = f.frame == Frame::SalesLines ? bareLines : bareSums;
        const QString floorSql = QString::fromStdString(f.floorSql);
        const QString floorValue = QString::fromLatin1(f.floorValue);
        // The floor must find the very rows ours does, in the same order.
        if (!reports.Generate(state, all)) qFatal("Generate failed: %s", f.name);
        {
            platform::Recordset& rows = reports.selection(f.frame).rows();
            std::vector<qint64> ours;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                ours.push_back(rows.key());
            std::vector<qint64> theirs;
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = QString(floorSql).replace("SELECT *", "SELECT rowid").toUtf8();
            sqlite3_prepare_v2(bare.db, sql.constData(), -1, &st, nullptr);
            const QByteArray v = floorValue.toUtf8();
            sqlite3_bind_text(st, 1, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                theirs.push_back(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            if (ours != theirs || ours.empty())
                qFatal("%s: %zu rows against the floor's %zu, or in another order", f.name,
                       ours.size(), theirs.size());
        }
        // The statement of the LIKE alone, as Generate ran it before the
        // filters went through the indexes, on the bare connection.
        const BuiltQuery likeAlone = buildQuery(state, all, gb);
        if (bare.run(likeAlone) !=
            static_cast<long>(reports.selection(f.frame).rows().recordCount()))
            qFatal("%s: the LIKE alone finds other rows", f.name);
        std::vector<double> a;
        std::vector<double> b;
        std::vector<double> old;
        int rows = 0;
        for (int r = 0; r < repeats * f.weight; ++r) {
            if (r < f.weight) {
                QElapsedTimer t;
                t.start();
                bare.run(likeAlone);
                old.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            }
            auto timeOurs = [&] {
                QElapsedTimer t;
                t.start();
                if (!reports.Generate(state, all)) qFatal("Generate failed: %s", f.name);
                walk(reports.selection(f.frame).rows());
                rows = reports.selection(f.frame).rows().recordCount();
                a.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            };
            auto timeFloor = [&] {
                QElapsedTimer t;
                t.start();
                bare.run(floorSql, floorValue);
                b.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            };
            // Each goes first every other time.
            if (r % 2) {
                timeFloor();
                timeOurs();
            } else {
                timeOurs();
                timeFloor();
            }
        }
        const Stats x = stats(a);
        const Stats y = stats(b);
        const Stats z = stats(old);
        std::printf("%-28s %8d | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %5.2fx | LIKE alone "
                    "%.1f ms (%.0fx)\n",
                    f.name, rows, x.min, x.median, x.max, y.min, y.median, y.max,
                    x.median / y.median, z.median, z.median / y.median);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir(QDir(benchRoot()).filePath(QStringLiteral("sales-reports-XXXXXX")));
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

    // The floors of the Item Name and Type filters read through an index
    // on the field.
    {
        auto lines = platform::Database::openPrivate(QDir(indexed).filePath("SalesTmp.mdb"));
        lines->exec("CREATE INDEX IF NOT EXISTS Sales_Description ON Sales (Description)");
        auto sums = platform::Database::openPrivate(QDir(indexed).filePath("Sales.mdb"));
        sums->exec("CREATE INDEX IF NOT EXISTS Sales_Type ON Sales (Type)");
    }
    platform::Database::closeAll();

    const bool filtersOnly = only == QLatin1String("filters");
    measureFilters(indexed, repeats, filtersOnly ? QString() : only);
    if (filtersOnly) {
        QDir::setCurrent(QDir::tempPath());
        platform::Database::closeAll();
        return 0;
    }
    measure(indexed, repeats, only,
            "Fresh files (SaleDate, RefNumber, UserName, Customer indexed)");
    measure(older, repeats, only, "Older files without the report indexes");
    QDir::setCurrent(QDir::tempPath());
    platform::Database::closeAll();
    return 0;
}
