// One accepted sale line end to end on a 50,000-item stock file: the item
// slot claimed, N1 taken, the stock count and the Temporary row written in
// one transaction over both files, N1 set back, the slot freed and the
// grid's group read again. Once through the program's own layers, and once
// as the same statements run bare on the SQLite C API in this program, with
// the same file settings (rollback journal, synchronous=FULL). And a line
// with stock control off, which changes SalesTmp.mdb alone, beside its bare
// one-file insert.
#include "data/fresh_folder.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "sales/item_grid.h"
#include "sales/pending_lines.h"
#include "sales/sale_line.h"

#include "bench_stock.h"
#include "interleave.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <map>
#include <string>

using namespace bv;

namespace {

struct Till {
    QTemporaryDir dir{bench::benchRoot() + QStringLiteral("/line_posting_XXXXXX")};
    Till() {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        auto stock = platform::Database::openPrivate(file("Stock.mdb"));
        platform::Transaction tx(*stock);
        for (int i = 0; i < 50000; ++i)
            stock->exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", Unit, Cost, "
                                       "StockCount, SPITA, PriceExclTax) VALUES (?, ?, ?, ?, ?, "
                                       "?, ?)"),
                        {QStringLiteral("Item %1").arg(i, 5, 10, QChar('0')),
                         QStringLiteral("Group %1").arg(i % 20), QStringLiteral("each"),
                         (i % 97) * 0.5, 1000000, 1.1 + (i % 13), 1.0 + (i % 13)});
        tx.commit();
    }
    QString file(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }
};

Till& till() {
    static Till t;
    return t;
}

sales::GridRequest gridRequest() {
    sales::GridRequest r;
    r.group = QStringLiteral("Group 7");
    r.sortColumn = QStringLiteral("Item");
    r.currencySymbol = QStringLiteral("$");
    return r;
}

const QString kItem = QStringLiteral("Item 12347"); // in Group 7

void BM_AcceptLine(benchmark::State& state) {
    Till& t = till();
    auto prefs = platform::Database::openPrivate(t.file("Prefs.mdb"));
    auto stock = platform::Database::openPrivate(t.file("Stock.mdb"));
    data::MultiUserInterlock interlock(prefs);
    sales::LinePoster poster(t.file("SalesTmp.mdb"), t.file("Stock.mdb"));
    const auto f = sales::lineFigures(1, 1.99, 2.24, 1.2);
    const auto line = sales::pendingSaleLine(f, QStringLiteral("A1"), kItem, QStringLiteral("each"),
                                             QStringLiteral("Kim"), {}, 1001, QDate(2024, 5, 6));
    const auto request = gridRequest();
    for (auto _ : state) {
        interlock.ClaimItemSlot(kItem);
        const auto r = poster.post(line, true, interlock);
        if (!r.ok || !r.stockTaken) state.SkipWithError("line not posted");
        interlock.FreeItemSlot(kItem);
        const auto grid = sales::loadGrid(*stock, request);
        if (grid.cells.size() != 62) state.SkipWithError("expected 62 cells");
    }
}
BENCHMARK(BM_AcceptLine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// --- the same statements on the bare C API ---------------------------------

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        run("PRAGMA journal_mode=DELETE");
        run("PRAGMA synchronous=FULL");
    }
    ~Bare() {
        for (auto& [sql, st] : cache)
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    std::map<std::string, sqlite3_stmt*> cache;
    sqlite3_stmt* prepare(const std::string& sql) {
        auto& st = cache[sql];
        if (!st) sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    void run(const std::string& sql) {
        sqlite3_stmt* st = prepare(sql);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
    }
    // Steps through every row of a bound statement.
    int rows(sqlite3_stmt* st) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
        return n;
    }
    void text(sqlite3_stmt* st, int i, const std::string& v) {
        sqlite3_bind_text(st, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // One edit of the Global record as LockedGlobalEdit does it: read, write
    // the one field, read back, commit.
    void globalEdit(const std::string& field, const std::string& value) {
        run("BEGIN IMMEDIATE");
        run("SELECT ID, N1, N2, T1, T2, RefNumber FROM Global ORDER BY ID LIMIT 1");
        sqlite3_stmt* st = prepare("UPDATE Global SET \"" + field + "\" = ? WHERE ID = ? AND \"" +
                                   field + "\" IS NOT ?");
        text(st, 1, value);
        sqlite3_bind_int64(st, 2, 1);
        text(st, 3, value);
        rows(st);
        run("SELECT ID, N1, N2, T1, T2, RefNumber FROM Global ORDER BY ID LIMIT 1");
        run("COMMIT");
    }
};

// The line's row in Temporary, as the poster stores it (main is SalesTmp.mdb).
void insertLine(Bare& lines, const std::string& item, bool stockTaken) {
    sqlite3_stmt* row = lines.prepare(
        "INSERT INTO main.\"Temporary\" (SaleDate, UserName, Customer, RefNumber, StockNo, "
        "Description, Quantity, Price, ExclTax, Unit, Total, TotExclTax, Tax, Profit, "
        "StockTaken) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    lines.text(row, 1, "2024-05-06");
    lines.text(row, 2, "Kim");
    lines.text(row, 3, "");
    sqlite3_bind_int64(row, 4, 1001);
    lines.text(row, 5, "A1");
    lines.text(row, 6, item);
    sqlite3_bind_double(row, 7, 1);
    sqlite3_bind_double(row, 8, 2.24);
    sqlite3_bind_double(row, 9, 1.99);
    lines.text(row, 10, "each");
    sqlite3_bind_double(row, 11, 2.24);
    sqlite3_bind_double(row, 12, 1.99);
    sqlite3_bind_double(row, 13, 0.25);
    sqlite3_bind_double(row, 14, 0.79);
    sqlite3_bind_int64(row, 15, stockTaken ? 1 : 0);
    lines.rows(row);
}

void BM_AcceptLineBareSqlite(benchmark::State& state) {
    Till& t = till();
    Bare prefs(t.file("Prefs.mdb"));
    Bare stock(t.file("Stock.mdb"));
    Bare lines(t.file("SalesTmp.mdb"));
    lines.run("ATTACH DATABASE '" + t.file("Stock.mdb").toStdString() + "' AS stock");
    lines.run("PRAGMA stock.journal_mode=DELETE");
    lines.run("PRAGMA stock.synchronous=FULL");
    const std::string item = kItem.toStdString();
    const std::string grid = sales::gridQuery(gridRequest())->sql.toStdString();
    for (auto _ : state) {
        prefs.globalEdit("T1", item);
        prefs.run("SELECT ID, N1, N2, T1, T2, RefNumber FROM Global ORDER BY ID LIMIT 1");
        prefs.globalEdit("N1", "1");

        lines.run("BEGIN IMMEDIATE");
        sqlite3_stmt* find =
            lines.prepare("SELECT ID FROM stock.\"Table1\" WHERE \"Item\" = ? ORDER BY ID LIMIT 1");
        lines.text(find, 1, item);
        sqlite3_int64 id = 0;
        if (sqlite3_step(find) == SQLITE_ROW) id = sqlite3_column_int64(find, 0);
        // Left stepped, it would hold the stock file's read lock past COMMIT.
        sqlite3_reset(find);
        sqlite3_stmt* take =
            lines.prepare("UPDATE stock.\"Table1\" SET StockCount = StockCount - ? WHERE ID = ?");
        sqlite3_bind_double(take, 1, 1);
        sqlite3_bind_int64(take, 2, id);
        lines.rows(take);
        sqlite3_stmt* count = lines.prepare("SELECT StockCount FROM stock.\"Table1\" WHERE ID = ?");
        sqlite3_bind_int64(count, 1, id);
        lines.rows(count);
        insertLine(lines, item, true);
        lines.run("COMMIT");

        prefs.globalEdit("N1", "0");
        prefs.globalEdit("T1", "0");
        sqlite3_stmt* g = stock.prepare(grid);
        stock.text(g, 1, "Group 7");
        if (stock.rows(g) != 62) state.SkipWithError("expected 62 rows");
    }
}
BENCHMARK(BM_AcceptLineBareSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A line with stock control off: the row stored, nothing else. The floor is
// the same insert in a transaction of SalesTmp.mdb alone.
void BM_LineNoStockControl(benchmark::State& state) {
    Till& t = till();
    auto prefs = platform::Database::openPrivate(t.file("Prefs.mdb"));
    data::MultiUserInterlock interlock(prefs);
    sales::LinePoster poster(t.file("SalesTmp.mdb"), t.file("Stock.mdb"));
    const auto line = sales::pendingSaleLine(sales::lineFigures(1, 1.99, 2.24, 1.2),
                                             QStringLiteral("A1"), kItem, QStringLiteral("each"),
                                             QStringLiteral("Kim"), {}, 1001, QDate(2024, 5, 6));
    Bare lines(t.file("SalesTmp.mdb"));
    const std::string item = kItem.toStdString();
    bench::interleaved(
        state,
        [&] {
            if (!poster.post(line, false, interlock).ok) state.SkipWithError("line not posted");
        },
        [&] {
            lines.run("BEGIN IMMEDIATE");
            insertLine(lines, item, false);
            lines.run("COMMIT");
        });
}
BENCHMARK(BM_LineNoStockControl)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace
