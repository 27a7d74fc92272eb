// The value lists of the inventory list and the stock window's search: every
// non-empty value of a stock field, sorted ignoring case with duplicates
// kept, and the search for the first value that begins with what is typed.
#include "data/data_files.h"
#include "data/value_list.h"
#include "platform/db.h"
#include "platform/text_compare.h"
#include "support/till_folder.h"

#include "../sales/stock_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace bv;
using namespace Qt::StringLiterals;
using bv::data::StockField;
using bv::data::ValueList;
using bv::test::addStockItem;

namespace {

// The list's order by its definition: the values in table order, sorted
// stably ignoring case.
QStringList stablySorted(QStringList values) {
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return platform::compareFolded(a, b) < 0;
    });
    return values;
}

// Names the engine's NOCASE order puts apart from where the list puts them:
// case told apart beyond A to Z ("MÜLLER" before "Müller"), letters beyond
// it that fold into it (the Kelvin sign, the long s) or sort apart from
// their folded forms ("Ü" before "ß", "ü" after), and plain ASCII between.
const QStringList kHardNames{
    u"Müller"_s, u"MÜLLER"_s, u"müller"_s,   u"Muller"_s, u"Mz"_s,  u"\u212Aate"_s, u"kate"_s,
    u"KATE"_s,   u"Kb"_s,     u"\u017Fam"_s, u"Sam"_s,    u"sb"_s,  u"Ü"_s,         u"ß"_s,
    u"ü"_s,      u"Émile"_s,  u"ÉMILE"_s,    u"émile"_s,  u"Emu"_s, u"Zoe"_s,       u"ab"_s,
};

TEST(ValueOrder, EqualsAStableSortOfTheTableOrderForAnyMixOfNames) {
    // Every shuffle of the hard names, with repeats, in a fixed sequence.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) & 0x7fff);
    };
    for (int round = 0; round < 200; ++round) {
        QStringList table;
        const int n = 1 + next() % 40;
        for (int i = 0; i < n; ++i)
            table << kHardNames[next() % kHardNames.size()];
        ASSERT_EQ(ValueList::fromTableOrder(table).values(), stablySorted(table))
            << table.join(u", "_s).toStdString();
    }
}

TEST(ValueSearch, FirstEntryBeginningWithThePrefixIgnoringCase) {
    const ValueList list = ValueList::fromTableOrder(
        {u"corn"_s, u"Apple"_s, u"CO2 bottle"_s, u"Cocoa"_s, u"coffee"_s, u"Éclair"_s, u"Date"_s});
    ASSERT_EQ(list.values(), (QStringList{u"Apple"_s, u"CO2 bottle"_s, u"Cocoa"_s, u"coffee"_s,
                                          u"corn"_s, u"Date"_s, u"Éclair"_s}));
    const struct {
        const char* typed;
        int found;
    } cases[] = {
        {"co", 1},     {"Co", 1},  {"CO", 1}, {"coc", 2}, {"COF", 3},
        {"cor", 4},    {"a", 0},   {"", -1},  {"d", 5},   {"é", 6},
        {"ÉCLAIR", 6}, {"cx", -1}, {"z", -1}, {"0", -1},  {"Dates", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.findPrefix(QString::fromUtf8(c.typed)), c.found) << c.typed;
    EXPECT_EQ(ValueList().findPrefix(u"a"_s), -1);
    EXPECT_EQ(ValueList().findPrefix(QString()), -1);
}

class StockValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = data::openLocalFile(u"Stock.mdb"_s);
    }
    test::TillFolder folder;
    std::shared_ptr<platform::Database> stock;
};

TEST_F(StockValues, EveryNonEmptyValueSortedWithDuplicatesKept) {
    addStockItem(*stock, {{"Item", "Tea"}, {"Supplier", "acme"}});
    addStockItem(*stock, {{"Item", "Cup"}, {"Supplier", "Bolt & Co"}});
    addStockItem(*stock, {{"Item", "Mug"}, {"Supplier", "ACME"}});
    addStockItem(*stock, {{"Item", "Pot"}, {"Supplier", ""}});
    addStockItem(*stock, {{"Item", "Jug"}, {"Supplier", QVariant()}});
    addStockItem(*stock, {{"Item", "Urn"}, {"Supplier", "Acme"}});
    QString error;
    const ValueList suppliers = ValueList::read(*stock, StockField::Supplier, &error);
    EXPECT_TRUE(error.isEmpty());
    // Equal values ignoring case keep the table's order.
    EXPECT_EQ(suppliers.values(), (QStringList{u"acme"_s, u"ACME"_s, u"Acme"_s, u"Bolt & Co"_s}));
    EXPECT_EQ(ValueList::read(*stock, StockField::Item).values(),
              (QStringList{u"Cup"_s, u"Jug"_s, u"Mug"_s, u"Pot"_s, u"Tea"_s, u"Urn"_s}));
    EXPECT_EQ(ValueList::read(*stock, StockField::BarcodeNo).size(), 0);
}

TEST_F(StockValues, LettersBeyondAToZSortIgnoringCaseAsTheListAlwaysHas) {
    // The stored order of the field's index keeps "É" and "é" apart; the
    // list puts them together, equal ones in the table's order.
    const QStringList stored{u"émile"_s, u"Zoe"_s, u"ÉMILE"_s, u"Emu"_s, u"éclair"_s,
                             u"Ève"_s,   u"eve"_s, u"Émile"_s, u"ab"_s};
    for (const QString& item : stored)
        addStockItem(*stock, {{"Item", item}});
    const QStringList expected = ValueList::fromTableOrder(stored).values();
    EXPECT_EQ(expected, (QStringList{u"ab"_s, u"Emu"_s, u"eve"_s, u"Zoe"_s, u"Ève"_s, u"éclair"_s,
                                     u"émile"_s, u"ÉMILE"_s, u"Émile"_s}));
    EXPECT_EQ(ValueList::read(*stock, StockField::Item).values(), expected);
    EXPECT_EQ(ValueList::read(*stock, StockField::Item).findPrefix(u"éM"_s), 6);
}

TEST_F(StockValues, TheReadOrderEqualsAStableSortOfTheTableOrder) {
    // The hard names twice over in two table orders, beside empty and NULL
    // items (never listed) and ASCII names alone.
    const auto fill = [this](const QStringList& items) {
        platform::Transaction tx(*stock);
        stock->exec(u"DELETE FROM Table1"_s);
        for (const QString& item : items)
            addStockItem(*stock, {{"Item", item}});
        addStockItem(*stock, {{"Item", u""_s}});
        addStockItem(*stock, {{"Item", QVariant()}});
        tx.commit();
    };
    QStringList reversed = kHardNames;
    std::reverse(reversed.begin(), reversed.end());
    const QStringList hard = kHardNames + reversed;
    const QStringList ascii{u"kate"_s, u"Sam"_s, u"KATE"_s, u"ab"_s, u"Kate"_s, u"sb"_s};
    // Read twice each: a field that needed the table's order once is read
    // with it at once the next time, and no longer once it does not.
    for (const QStringList& items : {hard, ascii, hard, ascii}) {
        fill(items);
        const QStringList expected = stablySorted(items);
        EXPECT_EQ(ValueList::read(*stock, StockField::Item).values(), expected);
        EXPECT_EQ(ValueList::read(*stock, StockField::Item).values(), expected);
    }
}

TEST_F(StockValues, AFailedReadGivesTheEnginesMessage) {
    stock->exec(u"DROP TABLE Table1"_s);
    QString error;
    EXPECT_EQ(ValueList::read(*stock, StockField::Item, &error).size(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(StockValues, TheSearchFieldsCategoryAndLongDescriptAreListedToo) {
    addStockItem(*stock, {{"Item", "Tea"}, {"Category", "drinks"}, {"LongDescript", "Red tin"}});
    addStockItem(*stock, {{"Item", "Cup"}, {"Category", "Crockery"}, {"LongDescript", ""}});
    EXPECT_EQ(ValueList::read(*stock, StockField::Category).values(),
              (QStringList{u"Crockery"_s, u"drinks"_s}));
    EXPECT_EQ(ValueList::read(*stock, StockField::LongDescript).values(),
              QStringList{u"Red tin"_s});
}

} // namespace
