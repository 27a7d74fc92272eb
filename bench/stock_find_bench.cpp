// The stock window's finds and its open on stock files of 50,000, 200,000 and
// 500,000 items, each beside its floor on a bare SQLite connection to the same file,
// timed turn about (interleave.h):
//  - one keystroke of the search box (Item): the entry chosen, its rows
//    found and the first shown; beside the NOCASE index look-up of the same
//    rows with the first row read whole (both under one shared lock of the
//    file), and beside the look-up alone; the same on names with letters
//    that letters beyond ASCII fold into, some spelt so, whose look-up reads
//    the index's short ranges of those too; the same keystroke typed into
//    the window's own search box (offscreen), its boxes written;
//  - "Run Query" of Group = x ordered by Group: beside the same rows read
//    from the (Group, Item) index in its order, the first row read whole;
//  - the records opened to their first row (the Group order): beside the
//    walk of the (Group, Item) index, the first row read whole.
// Before timing, each floor is checked to give our keys in our order.
#include "bench_stock.h"
#include "interleave.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/fresh_folder.h"
#include "platform/db.h"
#include "platform/seams.h"
#include "settings/settings_store.h"
#include "stock/stock_entry.h"
#include "stock/stock_lists.h"
#include "stock/stock_window_ui.h"
#include "ui/forms_ui.h"

#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace bv;

namespace {

// How the items are named. Plain: "Item 000000" on, one for each item.
// Folding: "Item 000000 kits" on, and every 50th name once more with a
// letter beyond ASCII that folds into ASCII (the Kelvin sign for its "k",
// the long s for its "s"), added after the others: its find has two rows,
// and every find reads the short ranges of those letters.
enum class Names { Plain, Folding };

const QChar kKelvin(0x212A);
const QChar kLongS(0x017F);

// The k-th name.
QString itemName(qint64 k, Names names = Names::Plain) {
    const QString plain = QStringLiteral("Item %1").arg(k, 6, 10, QChar(u'0'));
    return names == Names::Plain ? plain : plain + QStringLiteral(" kits");
}

// The other spelling of the k-th folding name, when it has one.
QString otherSpelling(qint64 k) {
    if (k % 50 != 0) return {};
    QString name = itemName(k, Names::Folding);
    if (k % 100 == 0)
        name[12] = kKelvin;
    else
        name[15] = kLongS;
    return name;
}

// A stock of `items` items as bench_stock.h lays one out: item names in a
// scattered table order, 20 groups, 500 suppliers, and "Last item" with no
// group.
void fill(platform::Database& stock, int items, Names names) {
    platform::Transaction tx(stock);
    auto insert = [&](int i, const QString& name) {
        stock.exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, "
                                  "Supplier, Unit, Cost, StockCount, PriceExclTax, PriceInclTax, "
                                  "SPITA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {name, QStringLiteral("Group %1").arg(i % 20), bench::itemCode(i, items),
                    QStringLiteral("S-%1").arg(i, 6, 10, QChar(u'0')),
                    QStringLiteral("Supplier %1").arg(i % 500, 3, 10, QChar(u'0')),
                    QStringLiteral("each"), (i % 97) * 0.5, 1000000, 1.0 + (i % 13),
                    1.15 + (i % 13), 1.15 + (i % 13)});
    };
    for (int i = 0; i < items; ++i)
        insert(i, itemName(bench::scattered(i, items), names));
    if (names == Names::Folding)
        for (int k = 0; k < items; k += 50)
            insert(k, otherSpelling(k));
    stock.exec(QStringLiteral("INSERT INTO Table1 (Item, Supplier) VALUES ('Last item', 'Zulu')"));
    tx.commit();
}

// A bare connection and its statements, stepped by the C API alone.
class Bare {
public:
    explicit Bare(const QString& file) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        // The case-folding collation, for the ranges' rows.
        platform::registerSqlFunctions(db_);
        sqlite3_prepare_v2(db_, "SELECT * FROM Table1 WHERE rowid = ?", -1, &row_, nullptr);
        sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
    }
    ~Bare() {
        for (auto& [sql, st] : statements_)
            sqlite3_finalize(st);
        sqlite3_finalize(row_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        sqlite3_close(db_);
    }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // The keys of `sql`, its one parameter `value` (none when empty).
    std::vector<qint64> keys(const char* sql, const QByteArray& value = {}) {
        return keys(sql, value.isNull() ? std::vector<QByteArray>{} : std::vector{value});
    }
    // The same with its parameters ?1, ?2, ... `values`.
    std::vector<qint64> keys(const char* sql, const std::vector<QByteArray>& values) {
        sqlite3_stmt*& st = statements_[sql];
        if (!st) sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i) + 1, values[i].constData(),
                              static_cast<int>(values[i].size()), nullptr);
        std::vector<qint64> out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(st, 0));
        sqlite3_reset(st);
        return out;
    }
    // Every column of row `key` read as stored: a number as a number, a
    // text as its bytes.
    int readRow(qint64 key) {
        sqlite3_bind_int64(row_, 1, key);
        const int read = sqlite3_step(row_) == SQLITE_ROW ? bench::readColumnsAsStored(row_) : 0;
        sqlite3_reset(row_);
        return read;
    }
    // Several statements under one shared lock of the file: taken by the
    // first, given back at the end.
    void begin() { run(begin_); }
    void commit() { run(commit_); }

private:
    static void run(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* row_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

struct Till {
    QTemporaryDir dir;
    std::shared_ptr<platform::Database> stock;
    std::shared_ptr<platform::Database> prefs;
    std::unique_ptr<Bare> bare;
    int items;
    explicit Till(int n, Names names)
        : dir(bench::benchRoot() + QStringLiteral("/stock_find_bench-XXXXXX")), items(n) {
        QString error;
        if (!data::makeFreshFolder(dir.path(), &error)) qFatal("%s", qPrintable(error));
        QDir::setCurrent(dir.path());
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        fill(*stock, n, names);
        platform::setBeep([] {});
        platform::setSleep([](int) {});
        bare = std::make_unique<Bare>(stock->path());
    }
    std::unique_ptr<stock::StockEntry> entry() {
        QDir::setCurrent(dir.path());
        auto e = std::make_unique<stock::StockEntry>(stock, &core::tillInterlock(prefs));
        e->activate(false);
        return e;
    }
};

Till& till(int items, Names names = Names::Plain) {
    static std::map<std::pair<int, Names>, std::unique_ptr<Till>> tills;
    auto& t = tills[{items, names}];
    if (!t) t = std::make_unique<Till>(items, names);
    return *t;
}

std::vector<qint64> selectionKeys(stock::StockEntry& e) {
    auto& s = e.selection();
    std::vector<qint64> keys;
    for (s.moveFirst(); !s.eof(); s.moveNext())
        keys.push_back(s.key());
    s.moveFirst();
    return keys;
}

void same(const std::vector<qint64>& ours, const std::vector<qint64>& floor, const char* what) {
    if (ours != floor || ours.empty())
        qFatal("%s: the floor gives %zu keys, ours %zu, or another order", what, floor.size(),
               ours.size());
}

const char* const kItemLookUp = "SELECT rowid FROM Table1 WHERE Item = ? COLLATE NOCASE ORDER BY rowid";

// The floor of a keystroke: the NOCASE index look-up of the name, and with
// `rowToo` the first row read whole, both in one read of the file.
void lookUp(Bare& bare, const QByteArray& utf8, bool rowToo) {
    if (rowToo) bare.begin();
    const auto keys = bare.keys(kItemLookUp, utf8);
    if (rowToo && !keys.empty()) benchmark::DoNotOptimize(bare.readRow(keys.front()));
    if (rowToo) bare.commit();
    benchmark::DoNotOptimize(keys);
}

// A folding name's rows: the NOCASE index look-up, and the index's short
// ranges of the names that hold the Kelvin sign where it has its "k" or the
// long s where it has its "s", their rows compared in full.
const char* const kFoldingLookUp =
    "SELECT rowid FROM Table1 WHERE Item = ?1 COLLATE NOCASE UNION ALL "
    "SELECT rowid FROM Table1 WHERE Item COLLATE NOCASE >= ?2 AND Item COLLATE NOCASE < ?3 "
    "AND Item COLLATE CASEFOLD = ?1 UNION ALL "
    "SELECT rowid FROM Table1 WHERE Item COLLATE NOCASE >= ?4 AND Item COLLATE NOCASE < ?5 "
    "AND Item COLLATE CASEFOLD = ?1";

// Its values for `name`.
std::vector<QByteArray> foldingValues(const QString& name) {
    const QString k = name.left(12), s = name.left(15);
    return {name.toUtf8(), (k + kKelvin).toUtf8(), (k + QChar(kKelvin.unicode() + 1)).toUtf8(),
            (s + kLongS).toUtf8(), (s + QChar(kLongS.unicode() + 1)).toUtf8()};
}

std::vector<qint64> foldingKeys(Bare& bare, const std::vector<QByteArray>& values) {
    auto keys = bare.keys(kFoldingLookUp, values);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// One keystroke: a whole item name typed into the search box of Item.
void BM_SearchKeystroke(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool rowToo = state.range(1) != 0;
    Till& t = till(items);
    auto e = t.entry();
    e->chooseSearchField(data::StockField::Item);
    int i = 0;
    QString name;
    QByteArray utf8;
    auto between = [&] {
        name = itemName((i++ * qint64{104729}) % items);
        utf8 = name.toUtf8();
    };
    auto ours = [&] { e->searchTextChanged(name); };
    auto floor = [&] { lookUp(*t.bare, utf8, rowToo); };
    between();
    ours();
    same(selectionKeys(*e), t.bare->keys(kItemLookUp, utf8), "keystroke");
    if (e->text(stock::ItemBox::Item) != name) qFatal("keystroke: another row shown");
    bench::interleaved(state, ours, floor, between);
}
BENCHMARK(BM_SearchKeystroke)
    ->ArgNames({"items", "row"})
    ->Args({50000, 1})
    ->Args({200000, 1})
    ->Args({500000, 1})
    ->Args({50000, 0})
    ->Args({200000, 0})
    ->Args({500000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// The same keystroke on folding names: the look-up reads the short ranges
// too, and every 50th name finds two rows.
void BM_SearchKeystrokeFolding(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool rowToo = state.range(1) != 0;
    Till& t = till(items, Names::Folding);
    auto e = t.entry();
    e->chooseSearchField(data::StockField::Item);
    qint64 k = 0;
    int i = 0;
    QString name;
    std::vector<QByteArray> values;
    auto between = [&] {
        // Every fourth a name with another spelling.
        k = i % 4 == 0 ? (i / 4 * qint64{50}) % items : (i * qint64{104729}) % items;
        ++i;
        name = itemName(k, Names::Folding);
        values = foldingValues(name);
    };
    auto ours = [&] { e->searchTextChanged(name); };
    auto floor = [&] {
        if (rowToo) t.bare->begin();
        const auto keys = foldingKeys(*t.bare, values);
        if (rowToo && !keys.empty()) benchmark::DoNotOptimize(t.bare->readRow(keys.front()));
        if (rowToo) t.bare->commit();
        benchmark::DoNotOptimize(keys);
    };
    // Each floor finds our rows, two of them for a name spelt twice.
    for (int n = 0; n < 8; ++n) {
        between();
        ours();
        const auto floorKeys = foldingKeys(*t.bare, values);
        same(selectionKeys(*e), floorKeys, "folding keystroke");
        if (floorKeys.size() != (otherSpelling(k).isNull() ? 1u : 2u))
            qFatal("folding keystroke: not every spelling found");
        if (e->text(stock::ItemBox::Item) != name) qFatal("folding keystroke: another row shown");
    }
    i = 0;
    bench::interleaved(state, ours, floor, between);
}
BENCHMARK(BM_SearchKeystrokeFolding)
    ->ArgNames({"items", "row"})
    ->Args({50000, 1})
    ->Args({200000, 1})
    ->Args({500000, 1})
    ->Args({50000, 0})
    ->Args({200000, 0})
    ->Args({500000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

// The same keystroke typed into the stock window's search box, offscreen:
// the box's own change, the entry chosen in the value list, its rows found
// and the first row's boxes, ticks and labels written. The window paints
// between keystrokes, untimed.
void BM_WindowSearchKeystroke(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const bool rowToo = state.range(1) != 0;
    bench::app();
    Till& t = till(items);
    QDir::setCurrent(t.dir.path());
    settings::resetSettings();
    core::flags().StockFormPrepared = false;
    auto& f = ui::Forms::get<stock::Form60>();
    ui::Forms::show(f);
    QCoreApplication::processEvents();
    f.SearchFieldList_Click(QStringLiteral("Item"));
    QCoreApplication::processEvents();
    int i = 0;
    QString name;
    QByteArray utf8;
    auto between = [&] {
        QCoreApplication::processEvents();
        name = itemName((i++ * qint64{104729}) % items);
        utf8 = name.toUtf8();
    };
    auto ours = [&] { f.SearchText->setText(name); };
    auto floor = [&] { lookUp(*t.bare, utf8, rowToo); };
    between();
    ours();
    same(selectionKeys(*f.entry()), t.bare->keys(kItemLookUp, utf8), "window keystroke");
    if (f.Text1->text() != name) qFatal("window keystroke: another row shown");
    bench::interleaved(state, ours, floor, between);
    ui::Forms::unload(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_WindowSearchKeystroke)
    ->ArgNames({"items", "row"})
    ->Args({50000, 1})
    ->Args({200000, 1})
    ->Args({500000, 1})
    ->Args({50000, 0})
    ->Args({200000, 0})
    ->Args({500000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400);

const char* const kGroupEquals =
    "SELECT rowid FROM Table1 WHERE \"Group\" = ? COLLATE NOCASE ORDER BY \"Group\" COLLATE "
    "NOCASE, Item COLLATE NOCASE, rowid";

// "Run Query" of Group = "Group n", sorted by Group.
void BM_QueryGroupEquals(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    Till& t = till(items);
    auto e = t.entry();
    int i = 0;
    QString group;
    QByteArray utf8;
    auto between = [&] {
        group = QStringLiteral("Group %1").arg(i++ % 20);
        utf8 = group.toUtf8();
    };
    auto ours = [&] {
        if (!e->runQuery({QStringLiteral("Group"), QStringLiteral("Group"), QStringLiteral("="),
                          group}))
            qFatal("the query did not run");
    };
    auto floor = [&] {
        const auto keys = t.bare->keys(kGroupEquals, utf8);
        benchmark::DoNotOptimize(t.bare->readRow(keys.front()));
    };
    between();
    ours();
    same(selectionKeys(*e), t.bare->keys(kGroupEquals, utf8), "Group = x");
    bench::interleaved(state, ours, floor, between);
}
BENCHMARK(BM_QueryGroupEquals)
    ->ArgName("items")
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

const char* const kGroupWalk = "SELECT rowid FROM Table1 ORDER BY \"Group\" COLLATE NOCASE, Item "
                               "COLLATE NOCASE, rowid";

// The records opened as the window opens them: the Group order of the first
// activation and its first row shown.
void BM_OpenToFirstRow(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    Till& t = till(items);
    std::unique_ptr<stock::StockEntry> e;
    auto ours = [&] {
        e = t.entry();
        if (e->text(stock::ItemBox::Item).isEmpty()) qFatal("no first row");
    };
    auto floor = [&] {
        const auto keys = t.bare->keys(kGroupWalk);
        benchmark::DoNotOptimize(t.bare->readRow(keys.front()));
    };
    ours();
    same(selectionKeys(*e), t.bare->keys(kGroupWalk), "open");
    // Each entry is let go outside the timing.
    bench::interleaved(state, ours, floor, [&] { e.reset(); });
}
BENCHMARK(BM_OpenToFirstRow)
    ->ArgName("items")
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
