// The stock window's orders and finds through the NOCASE indexes give
// exactly the rows, in exactly the order, of the statements that compare
// every row by the case-folding collation: on names in every case, beyond
// A to Z, equal-folding names in different table orders, NULL and empty.
#include "stock_records_fixture.h"

#include "platform/recordset.h"
#include "stock/stock_lists.h"

#include <QStringList>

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

} // namespace
} // namespace bv::test
