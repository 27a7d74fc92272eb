// The stock window's orders and finds through the NOCASE indexes give
// exactly the rows, in exactly the order, of the statements that compare
// every row by the case-folding collation: on names in every case, beyond
// A to Z, equal-folding names in different table orders, NULL and empty.
// On more rows than the open reads before its first row shows, the others
// are read when first needed: the moves, the count and the finds are those
// of the whole order, and what another till changes meanwhile never changes
// a row already read.
#include "stock_records_fixture.h"

#include "platform/recordset.h"
#include "stock/stock_lists.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace bv::test {
namespace {

using namespace Qt::StringLiterals;
using stock::QueryOperator;
using stock::StockColumn;
using stock::StockFilter;
using stock::StockOrder;

const QString kKelvin = QString(QChar(0x212A));
const QString kLongS = QString(QChar(0x017F));

class StockOrderKeysTest : public StockRecordsTest {
protected:
    // (Group, Item, Supplier) rows in a table order that puts equal-folding
    // names apart and against their case.
    void fillHard() {
        const QVariant null;
        const std::vector<std::vector<QVariant>> rows = {
            {u"Fruit"_s, u"apple"_s, u"Smith"_s},
            {u"fruit"_s, u"APPLE"_s, u"smith"_s},
            {u"FRUIT"_s, u"Apple"_s, u"SMITH"_s},
            {u"Fruit"_s, u"\u00fcber"_s, u"Key Co"_s},
            {u"Fruit"_s, u"\u00dcber"_s, kKelvin + u"ey Co"_s},
            {u"fruit"_s, u"uber"_s, u"key co"_s},
            {u"Fruit"_s, u"Ueber"_s, u"sun"_s},
            {u"\u00dcbrig"_s, u"Stra\u00dfe"_s, kLongS + u"un"_s},
            {u"\u00fcbrig"_s, u"strasse"_s, u"SUN"_s},
            {u"Ubrig"_s, u"STRASSE"_s, u"\u00e9mile"_s},
            {null, u"loose"_s, null},
            {u""_s, u"empty"_s, u""_s},
            {null, null, u"\u00c9mile"_s},
            {u""_s, u""_s, u"emile"_s},
            {u"Fruit"_s, u"apple"_s, u"Smith"_s},
            {u"Kit"_s, kKelvin + u"it"_s, u"k"_s},
            {u"kit"_s, u"kit"_s, kKelvin},
            {u"KIT"_s, u"Kit"_s, u"K"_s},
            {u"Ka"_s, u"_under"_s, u"Zed"_s},
            {u"KA"_s, u"zed"_s, u"zed"_s},
            {u"ka"_s, u"Zed"_s, u"ZED"_s},
        };
        for (const auto& r : rows)
            add({{u"Group"_s, r[0]}, {u"Item"_s, r[1]}, {u"Supplier"_s, r[2]},
                 {u"BarcodeNo"_s, r[2]}, {u"StockNo"_s, r[1]}});
    }
    // Names the NOCASE index holds in the case-folding order, equal-folding
    // ones in several cases, NULL and empty; and beyond A to Z, one group
    // whose two equal-folding items the index holds in the table's order and
    // one whose two it holds against it.
    void fillInIndexOrder() {
        const QVariant null;
        const std::vector<std::vector<QVariant>> rows = {
            {u"b"_s, u"Pear"_s},     {u"A"_s, u"pear"_s},      {u"a"_s, u"PEAR"_s},
            {null, u"x"_s},          {u"B"_s, u"apple"_s},     {u"a"_s, u"Apple"_s},
            {u""_s, null},           {u"A"_s, u"apple"_s},     {null, null},
            {u"a"_s, u"_pear"_s},    {u"b"_s, u"PEAR"_s},      {u""_s, u""_s},
            {u"A"_s, u"APPLE"_s},    {u"B"_s, u"[apple"_s},    {u"b"_s, u"apple"_s},
            {u"Zz"_s, u"\u00c9mile"_s}, {u"zz"_s, u"\u00e9mile"_s}, {u"Zy"_s, u"\u00fcber"_s},
            {u"ZY"_s, u"\u00dcber"_s},
        };
        for (const auto& r : rows)
            add({{u"Group"_s, r[0]}, {u"Item"_s, r[1]}, {u"Supplier"_s, r[1]}});
    }
    // The keys of the statement that compares every row as the collation
    // does, with nothing read through an index.
    std::vector<qint64> comparedKeys(const StockOrder& order) {
        platform::Params params;
        const QString where = stock::whereOf(order.filter, params);
        platform::Recordset r(stockDb, u"Table1"_s, where, params, stock::orderBy(order),
                              platform::RecordsetMode::Keyset);
        return keysOf(r);
    }
    static std::vector<qint64> keysOf(platform::Recordset& r) {
        std::vector<qint64> keys;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            keys.push_back(r.key());
        return keys;
    }
    std::vector<qint64> selectionKeys(const StockOrder& order) {
        stock::StockSelection s(stockDb);
        s.setOrder(order);
        return keysOf(s.rows());
    }

    static StockFilter find(const QString& column, const QVariant& value) {
        StockFilter f;
        f.kind = StockFilter::Kind::Find;
        f.column = *stock::stockColumn(column);
        f.value = value;
        return f;
    }
    static StockFilter equals(const QString& column, const QVariant& value) {
        StockFilter f = find(column, value);
        f.kind = StockFilter::Kind::Compare;
        f.op = QueryOperator::Equal;
        return f;
    }
    static StockOrder by(const QString& column, const StockFilter& f = {}) {
        return StockOrder::by(*stock::stockColumn(column), f);
    }
    static StockOrder table(const StockFilter& f) {
        StockOrder o = StockOrder::table();
        o.filter = f;
        return o;
    }

    // Every order and find of the cases, as the selection gives it and as
    // the comparing statement does.
    void expectEveryCaseAsCompared() {
        std::vector<StockOrder> orders = {StockOrder::group(), StockOrder::item(), by(u"Supplier"_s)};
        for (const QString& v : {u"fruit"_s, u"FRUIT"_s, u"kit"_s, u"ka"_s, u"a"_s, u"B"_s, u""_s,
                                 u"\u00fcbrig"_s, u"ubrig"_s, u"zz"_s, u"ZY"_s, u"nothing"_s}) {
            orders.push_back(by(u"Group"_s, equals(u"Group"_s, v)));
            orders.push_back(by(u"Item"_s, equals(u"Group"_s, v)));
            orders.push_back(by(u"Group"_s, equals(u"Item"_s, v)));
        }
        for (const QString& v :
             {u"apple"_s, u"PEAR"_s, u"uber"_s, u"\u00fcber"_s, u"kit"_s, u"KIT"_s, u"strasse"_s,
              u"key co"_s, u"KEY CO"_s, u"sun"_s, u"k"_s, u"emile"_s, u""_s, u"none"_s}) {
            for (const QString& column :
                 {u"Item"_s, u"Supplier"_s, u"BarcodeNo"_s, u"StockNo"_s, u"Category"_s})
                orders.push_back(table(find(column, v)));
            orders.push_back(by(u"Item"_s, equals(u"Item"_s, v)));
            orders.push_back(by(u"Group"_s, equals(u"Supplier"_s, v)));
        }
        for (const StockOrder& o : orders) {
            const auto expected = comparedKeys(o);
            EXPECT_EQ(selectionKeys(o), expected)
                << "order " << (o.column ? o.column->name.toStdString() : "table") << ", "
                << o.filter.column.name.toStdString() << " = "
                << o.filter.value.toString().toStdString();
        }
    }
};

TEST_F(StockOrderKeysTest, OrdersAndFindsAreTheComparedOnesOnNamesBeyondAToZ) {
    fillHard();
    expectEveryCaseAsCompared();
}

TEST_F(StockOrderKeysTest, OrdersAndFindsAreTheComparedOnesOnNamesTheIndexHoldsInOrder) {
    fillInIndexOrder();
    expectEveryCaseAsCompared();
}

TEST_F(StockOrderKeysTest, AFileWithoutItsIndexesGivesTheSameRows) {
    fillHard();
    fillInIndexOrder();
    for (const platform::Row& r :
         stockDb->query(u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                        u"'Table1' AND sql IS NOT NULL"_s))
        stockDb->exec(u"DROP INDEX "_s + platform::quoteIdentifier(r[0].toString()));
    expectEveryCaseAsCompared();
}

TEST_F(StockOrderKeysTest, ARequeryOrdersTheRowsAddedSince) {
    fillInIndexOrder();
    stock::StockSelection s(stockDb);
    s.setOrder(StockOrder::group());
    s.setOrder(by(u"Group"_s, equals(u"Group"_s, u"a"_s)));
    const auto before = keysOf(s.rows());
    // A name beyond A to Z among the ASCII ones, and one that folds into
    // ASCII by the Kelvin sign: the index's order no longer holds.
    add({{u"Group"_s, u"A"_s}, {u"Item"_s, u"\u00c4pple"_s}});
    add({{u"Group"_s, kKelvin}, {u"Item"_s, u"x"_s}});
    add({{u"Group"_s, u"\u00e4"_s}, {u"Item"_s, u"apple"_s}});
    s.requery();
    const auto after = keysOf(s.rows());
    EXPECT_EQ(after, comparedKeys(s.order()));
    EXPECT_EQ(after.size(), before.size() + 1);
    s.setOrder(by(u"Group"_s, equals(u"Group"_s, u"k"_s)));
    EXPECT_EQ(keysOf(s.rows()), comparedKeys(s.order()));
    EXPECT_EQ(keysOf(s.rows()).size(), 1u);
}

// The search frame's keystroke as the operator types it: the rows of the
// entry it chooses, shown in the boxes.
TEST_F(StockOrderKeysTest, TheSearchFindsTheRowsOfItsEntryThroughTheIndex) {
    fillHard();
    auto& e = open();
    e.chooseSearchField(data::StockField::Supplier);
    e.searchTextChanged(u"KEY"_s);
    ASSERT_EQ(e.searchValues().value(e.searchIndex()).toLower(), u"key co"_s);
    EXPECT_EQ(keysOf(e.selection().rows()),
              comparedKeys(table(find(u"Supplier"_s, e.searchValues().value(e.searchIndex())))));
    EXPECT_EQ(e.selection().recordCount(), 3);
    EXPECT_FALSE(e.text(stock::ItemBox::Item).isEmpty());
}

// ---------------------------------------------------------------- the first rows

using stock::Move;
using stock::StockOperation;

constexpr int kFirst = static_cast<int>(stock::StockSelection::kFirstRows);

class StockFirstRowsTest : public StockOrderKeysTest {
protected:
    static constexpr int kPerGroup = 150;
    static constexpr int kRows = kPerGroup * 3;
    // Three groups of 150 items, in a table order that scatters them: the
    // first rows of the Group order end inside "Apple", the next piece read
    // inside "Banana", and the one after it reads on to the end.
    void fillPastTheFirstRows() {
        const QStringList groups = {u"Apple"_s, u"Banana"_s, u"Cherry"_s};
        platform::Transaction tx(*stockDb);
        for (int i = 0; i < kRows; ++i) {
            const int k = i * 37 % kRows;
            add({{u"Group"_s, groups[k % 3]},
                 {u"Item"_s, u"Item %1"_s.arg(k, 3, 10, QChar(u'0'))}});
        }
        tx.commit();
    }
    stock::StockEntry& openCounting() {
        entry = std::make_unique<stock::StockEntry>(stockDb, &core::tillInterlock(prefs));
        entry->settings = stock::readStockEntrySettings();
        entry->countRecords = true;
        entry->activate(false);
        return *entry;
    }
    bool restRead() { return entry->selection().rows().allKeysRead(); }
    qint64 shown() { return entry->selection().key(); }
    // The operator's moves over the order: the first row, Next over every
    // row to the last (and once more, staying there), Prev, Last and First,
    // each row shown the one `expected` holds there.
    void expectMovesOver(const std::vector<qint64>& expected) {
        stock::StockEntry& e = *entry;
        e.move(Move::First);
        EXPECT_EQ(shown(), expected[0]);
        EXPECT_EQ(
            e.text(stock::ItemBox::Item),
            stockDb->scalar(u"SELECT Item FROM Table1 WHERE ID = ?"_s, {expected[0]}).toString());
        for (size_t i = 1; i < expected.size(); ++i) {
            e.move(Move::Next);
            ASSERT_EQ(shown(), expected[i]) << "Next to row " << i;
        }
        EXPECT_FALSE(e.move(Move::Next));
        EXPECT_EQ(shown(), expected.back());
        e.move(Move::Prev);
        EXPECT_EQ(shown(), expected[expected.size() - 2]);
        e.move(Move::First);
        e.move(Move::Last);
        EXPECT_EQ(shown(), expected.back());
        e.move(Move::First);
        EXPECT_EQ(shown(), expected[0]);
        EXPECT_EQ(keysOf(e.selection().rows()), expected);
    }
};

TEST_F(StockFirstRowsTest, TheFirstRowShowsBeforeTheRestIsReadAndTheMovesAreTheWholeOrders) {
    struct Case {
        const char* name;
        std::function<void()> more;
        bool restAtOpen;            // the Group order's rest is still unread after the open
        bool restAtItemSort = true; // and the Item order's after its sort
    };
    const std::vector<Case> cases = {
        {"names in ASCII alone", [] {}, true},
        // "bakery" comes before "banana", though the index holds it after
        // every Banana: the walk of a later piece finds it out of place.
        {"a group folding among the later rows",
         [this] {
             add({{u"Group"_s, u"Ba"_s + kKelvin + u"ery"_s}, {u"Item"_s, u"x"_s}});
         },
         true},
        {"items equal but for their case beyond A to Z among the later rows",
         [this] {
             add({{u"Group"_s, u"Cherry"_s}, {u"Item"_s, u"\u00fcber"_s}});
             add({{u"Group"_s, u"Cherry"_s}, {u"Item"_s, u"\u00dcber"_s}});
         },
         true},
        // "appk" comes before "apple" and so first of all, though the index
        // holds it after every Apple: the open reads the whole order.
        {"a group folding into the first rows",
         [this] {
             add({{u"Group"_s, u"App"_s + kKelvin}, {u"Item"_s, u"x"_s}});
         },
         false},
        // A name beyond A to Z that folds to no letter comes after every
        // Apple in both orders; one that folds into the first rows behind
        // it, at a later letter, still makes the open read the whole order.
        {"a group beyond A to Z folding into no first row",
         [this] {
             add({{u"Group"_s, u"Ap\u4e2d"_s}, {u"Item"_s, u"x"_s}});
         },
         true},
        {"a group folding into the first rows behind one beyond A to Z",
         [this] {
             add({{u"Group"_s, u"Ap\u4e2d"_s}, {u"Item"_s, u"x"_s}});
             add({{u"Group"_s, u"App"_s + kKelvin}, {u"Item"_s, u"x"_s}});
         },
         false},
        {"an item folding into the first rows behind one beyond A to Z",
         [this] {
             add({{u"Group"_s, u"Apple"_s}, {u"Item"_s, u"I\u4e2d"_s}});
             add({{u"Group"_s, u"Apple"_s}, {u"Item"_s, u"Ite"_s + kKelvin}});
         },
         false, false},
        // The first rows end inside a run of rows of one name: the next
        // piece begins at that name, not past it.
        {"rows sharing a name across the end of the first rows",
         [this] {
             for (int i = 0; i < kFirst * 2; ++i)
                 add({{u"Group"_s, u"Apple"_s}, {u"Item"_s, u"Item 000"_s}});
         },
         true},
        // The first rows end at the first name in ASCII alone past them.
        {"first rows ending beyond A to Z",
         [this] {
             for (int i = 0; i < kFirst + 2; ++i)
                 add({{u"Group"_s, u"Ab"_s},
                      {u"Item"_s, u"\u00e9clair %1"_s.arg(i, 2, 10, QChar(u'0'))}});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stockDb->exec(u"DELETE FROM Table1"_s);
        fillPastTheFirstRows();
        c.more();
        stock::StockEntry& e = open();
        EXPECT_EQ(!restRead(), c.restAtOpen);
        EXPECT_EQ(shown(), comparedKeys(StockOrder::group()).front());
        expectMovesOver(comparedKeys(StockOrder::group()));
        ASSERT_TRUE(e.runSort(StockOperation::SortByItem));
        EXPECT_EQ(!restRead(), c.restAtItemSort);
        expectMovesOver(comparedKeys(StockOrder::item()));
        entry.reset();
    }
}

// With "Count Records?" ticked the open shows the count as the file gives
// it, the rest still unread; once the file has changed, the count is that of
// the keys the selection holds.
TEST_F(StockFirstRowsTest, TheCountIsTheFilesUntilItChangesThenTheSelections) {
    fillPastTheFirstRows();
    stock::StockEntry& e = openCounting();
    EXPECT_EQ(e.recordCount, QString::number(kRows));
    EXPECT_FALSE(restRead());
    e.move(Move::Next);
    e.recordCount.clear();
    e.countNow();
    EXPECT_EQ(e.recordCount, QString::number(kRows));
    EXPECT_FALSE(restRead());
    // Another till deletes one of the later rows and adds two.
    auto other = platform::Database::openPrivate(stockDb->path());
    const auto keys = comparedKeys(StockOrder::group());
    other->exec(u"DELETE FROM Table1 WHERE ID = ?"_s, {keys[kFirst + 5]});
    other->exec(
        u"INSERT INTO Table1 (\"Group\", Item) VALUES ('Banana', 'Item 999'), ('Zest', 'z')"_s);
    e.countNow();
    EXPECT_EQ(e.recordCount, QString::number(kRows + 1));
    EXPECT_EQ(keysOf(e.selection().rows()), comparedKeys(StockOrder::group()));
    // The last row shown with the count, as after a failed Next.
    e.onErrMoveLast();
    EXPECT_EQ(e.recordCount, QString::number(kRows + 1));
    EXPECT_EQ(e.text(stock::ItemBox::Item), u"z"_s);
}

// A row another till adds among the rows already read is none of the
// selection's: the count taken afterwards, before any other row is read, is
// the selection's, one short of the file's.
TEST_F(StockFirstRowsTest, TheCountAfterARowAddedAmongThoseReadIsTheSelections) {
    fillPastTheFirstRows();
    stock::StockEntry& e = openCounting();
    EXPECT_EQ(e.recordCount, QString::number(kRows));
    const auto then = comparedKeys(StockOrder::group());
    auto other = platform::Database::openPrivate(stockDb->path());
    other->exec(u"INSERT INTO Table1 (\"Group\", Item) VALUES ('Apple', 'Item 001')"_s);
    ASSERT_EQ(other->scalar(u"SELECT count(*) FROM Table1"_s).toInt(), kRows + 1);
    e.countNow();
    EXPECT_EQ(e.recordCount, QString::number(kRows));
    EXPECT_EQ(keysOf(e.selection().rows()), then);
}

// The item with the largest key, shown among the first rows, is deleted by
// another till, which then adds an item that sorts after every row: the new
// item takes a key of its own, so the deleted item's place reads as no row
// and the new one is met at the end of the order, where it sorts.
TEST_F(StockFirstRowsTest, ANewItemAfterTheLastKeyIsDeletedIsMetInItsOwnPlace) {
    fillPastTheFirstRows();
    add({{u"Group"_s, u"Apple"_s}, {u"Item"_s, u"Aardvark"_s}});
    stock::StockEntry& e = open();
    ASSERT_FALSE(restRead());
    const auto then = comparedKeys(StockOrder::group());
    const qint64 largest = stockDb->scalar(u"SELECT max(ID) FROM Table1"_s).toLongLong();
    ASSERT_EQ(then.front(), largest);
    EXPECT_EQ(e.text(stock::ItemBox::Item), u"Aardvark"_s);
    auto other = platform::Database::openPrivate(stockDb->path());
    other->exec(u"DELETE FROM Table1 WHERE ID = ?"_s, {largest});
    other->exec(u"INSERT INTO Table1 (\"Group\", Item) VALUES ('Zebra', 'Zebra')"_s);
    const qint64 zebra = other->scalar(u"SELECT ID FROM Table1 WHERE Item = 'Zebra'"_s).toLongLong();
    EXPECT_NE(zebra, largest);
    e.move(Move::First);
    EXPECT_EQ(e.text(stock::ItemBox::Item), QString()) << "the deleted item's place";
    e.move(Move::Last);
    EXPECT_EQ(e.text(stock::ItemBox::Item), u"Zebra"_s);
    auto expected = then;
    expected.push_back(zebra);
    EXPECT_EQ(keysOf(e.selection().rows()), expected);
}

// Another till, or this window, changes the file between two reads of the
// order: the rows already read stay as they were, each once; what is read
// later is what comes after them then.
TEST_F(StockFirstRowsTest, ChangesBetweenTheReadsOfAnOrderNeverMoveARowAlreadyRead) {
    enum class Expect { OrderThen, OrderNow };
    using Change = std::function<void(platform::Database & other, const std::vector<qint64>& keys)>;
    struct Case {
        const char* name;
        int nextsFirst; // Next so many times before the change: into a later piece
        Change change;
        Expect expect;
    };
    auto addRow = [](const char* group, const char* item) -> Change {
        return [=](platform::Database& o, const std::vector<qint64>&) {
            o.exec(u"INSERT INTO Table1 (\"Group\", Item) VALUES (?, ?)"_s,
                   {QString::fromLatin1(group), QString::fromLatin1(item)});
        };
    };
    auto deleteRow = [](int at) -> Change {
        return [=](platform::Database& o, const std::vector<qint64>& keys) {
            o.exec(u"DELETE FROM Table1 WHERE ID = ?"_s, {keys[static_cast<size_t>(at)]});
        };
    };
    auto moveToCherry = [](int at) -> Change {
        return [=](platform::Database& o, const std::vector<qint64>& keys) {
            o.exec(u"UPDATE Table1 SET \"Group\" = 'Cherry' WHERE ID = ?"_s,
                   {keys[static_cast<size_t>(at)]});
        };
    };
    const int secondPiece = kFirst + 3;
    const std::vector<Case> cases = {
        {"a row added among the later rows joins in its place", 0, addRow("Banana", "Item 001"),
         Expect::OrderNow},
        {"a row added among the first rows is none of the selection's", 0,
         addRow("Apple", "Item 001"), Expect::OrderThen},
        {"a row added among a piece read is none of the selection's", secondPiece,
         addRow("Apple", "Item 148"), Expect::OrderThen},
        {"a later row deleted is passed over", 0, deleteRow(kFirst + 3), Expect::OrderNow},
        {"a first row deleted stays, as no row", 0, deleteRow(5), Expect::OrderThen},
        {"a first row renamed to sort among the later rows stays in its place, once", 0,
         moveToCherry(3), Expect::OrderThen},
        {"a row of a piece read renamed to sort among the later rows stays in its place, once",
         secondPiece, moveToCherry(kFirst + 20), Expect::OrderThen},
        {"a first row renamed here to sort among the later rows stays in its place, once", 0,
         [this](platform::Database&, const std::vector<qint64>&) {
             stock::StockEntry& e = *entry;
             e.move(Move::First);
             e.beginEdit();
             e.setText(stock::ItemBox::Group, u"Cherry"_s);
             ASSERT_TRUE(e.update());
         },
         Expect::OrderThen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stockDb->exec(u"DELETE FROM Table1"_s);
        fillPastTheFirstRows();
        stock::StockEntry& e = open();
        const auto then = comparedKeys(StockOrder::group());
        for (int i = 0; i < c.nextsFirst; ++i)
            e.move(Move::Next);
        ASSERT_FALSE(restRead());
        const qint64 before = shown();
        auto other = platform::Database::openPrivate(stockDb->path());
        c.change(*other, then);
        const auto now = comparedKeys(StockOrder::group());
        ASSERT_NE(now, then);
        const auto& expected = c.expect == Expect::OrderThen ? then : now;
        EXPECT_EQ(shown(), before) << "the row shown stays";
        e.move(Move::Last);
        EXPECT_EQ(shown(), expected.back());
        const auto keys = keysOf(e.selection().rows());
        EXPECT_EQ(keys, expected);
        e.countNow();
        EXPECT_EQ(e.recordCount, QString::number(keys.size()));
        entry.reset();
    }
}

// Names drawn from the letters that fold into ASCII from beyond it (the
// Kelvin sign, the long s) among their ASCII kin, and letters beyond ASCII
// that fold into none (an accented letter, a CJK one): on every drawing the
// open, Next over the whole order and Last give the rows of the comparing
// statement, in the Group order and in the Item order.
// (Every item has a group: a row without one has left the selection.)
TEST_F(StockFirstRowsTest, DrawnNamesBeyondAToZAreBrowsedInTheComparedOrder) {
    // Few letters, so that many names begin alike and the first rows end
    // among names that others beyond A to Z fold to.
    const QStringList letters = {u"a"_s,  u"e"_s, u"E"_s, u"\u00e9"_s, u"k"_s,
                                 kKelvin, u"s"_s, kLongS, u"\u4e2d"_s};
    std::mt19937 drawn(20261217);
    auto name = [&](int least) {
        QString n;
        const int length = std::uniform_int_distribution<int>(least, 3)(drawn);
        for (int i = 0; i < length; ++i)
            n += letters[std::uniform_int_distribution<qsizetype>(0, letters.size() - 1)(drawn)];
        return n;
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        stockDb->exec(u"DELETE FROM Table1"_s);
        {
            // Rows enough for the first rows, a second piece and the rest.
            platform::Transaction tx(*stockDb);
            for (int i = 0; i < 400; ++i)
                add({{u"Group"_s, name(1)}, {u"Item"_s, name(0)}});
            tx.commit();
        }
        stock::StockEntry& e = open();
        expectMovesOver(comparedKeys(StockOrder::group()));
        ASSERT_TRUE(e.runSort(StockOperation::SortByItem));
        expectMovesOver(comparedKeys(StockOrder::item()));
        entry.reset();
    }
}

// A find in an order read in part finds its row among those not read yet;
// the search frame's find replaces the order with its own rows.
TEST_F(StockFirstRowsTest, AFindFindsItsRowPastTheFirstRows) {
    fillPastTheFirstRows();
    stock::StockEntry& e = open();
    auto& rows = e.selection().rows();
    ASSERT_TRUE(rows.findFirst(u"Item = ?"_s, {u"Item 002"_s}));
    EXPECT_EQ(rows.key(),
              stockDb->scalar(u"SELECT ID FROM Table1 WHERE Item = 'Item 002'"_s).toLongLong());
    EXPECT_GE(rows.position(), kFirst);
    EXPECT_EQ(keysOf(rows), comparedKeys(StockOrder::group()));
    e.chooseSearchField(data::StockField::Item);
    e.searchTextChanged(u"Item 17"_s);
    EXPECT_EQ(e.text(stock::ItemBox::Item), u"Item 170"_s);
    EXPECT_EQ(keysOf(e.selection().rows()), comparedKeys(table(find(u"Item"_s, u"Item 170"_s))));
}

} // namespace
} // namespace bv::test
