// The inventory list's field choice, its values and the search as you type.
#include "data/data_files.h"
#include "platform/db.h"
#include "sales/inventory_list.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace Qt::StringLiterals;
using bv::sales::StockField;
using bv::sales::ValueList;
using bv::test::addStockItem;

namespace {

TEST(ListField, StockLoadChoosesOneOfTheFourFieldsOrNone) {
    const struct {
        const char* stockLoad;
        std::optional<StockField> field;
    } cases[] = {
        {"Item", StockField::Item},
        {"BarcodeNo", StockField::BarcodeNo},
        {"StockNo", StockField::StockNo},
        {"Supplier", StockField::Supplier},
        {" supplier ", StockField::Supplier},
        {"NotLoaded", std::nullopt},
        {"", std::nullopt},
        {"Cost", std::nullopt},
        {"Item\" FROM Table1; --", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::listFieldFromStockLoad(QString::fromUtf8(c.stockLoad)), c.field)
            << c.stockLoad;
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
        {"co", 1}, {"Co", 1},  {"CO", 1}, {"coc", 2}, {"COF", 3},     {"cor", 4},
        {"a", 0},  {"", -1},    {"d", 5},  {"é", 6},   {"ÉCLAIR", 6}, {"cx", -1},
        {"z", -1}, {"0", -1},  {"Dates", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.findPrefix(QString::fromUtf8(c.typed)), c.found) << c.typed;
    EXPECT_EQ(ValueList().findPrefix(u"a"_s), -1);
    EXPECT_EQ(ValueList().findPrefix(QString()), -1);
}

class InventoryValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = data::openLocalFile(u"Stock.mdb"_s);
    }
    test::TillFolder folder;
    std::shared_ptr<platform::Database> stock;
};

TEST_F(InventoryValues, EveryNonEmptyValueSortedWithDuplicatesKept) {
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

TEST_F(InventoryValues, AFailedReadGivesTheEnginesMessage) {
    stock->exec(u"DROP TABLE Table1"_s);
    QString error;
    EXPECT_EQ(ValueList::read(*stock, StockField::Item, &error).size(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(InventoryValues, ANarrowingTakesTheFirstRowInTableOrderByTheValueAsGiven) {
    addStockItem(*stock, {{"Item", "Zinc"}, {"Group", "A"}, {"Supplier", "O'Brien"}});
    addStockItem(*stock, {{"Item", "Axe"}, {"Group", "A"}, {"Supplier", "O'Brien"}});
    addStockItem(*stock, {{"Item", "Baker's Twine"}, {"Supplier", "Other"}});
    const auto first = sales::firstStockRow(*stock, StockField::Supplier, u"o'brien"_s,
                                            sales::RowOrder::TableOrder);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Item, u"Zinc"_s);
    const auto named = sales::firstStockRow(*stock, StockField::Item, u"Baker's Twine"_s,
                                            sales::RowOrder::TableOrder);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Supplier, u"Other"_s);
    EXPECT_FALSE(sales::firstStockRow(*stock, StockField::Item, u"Baker"_s,
                                      sales::RowOrder::TableOrder));
}

} // namespace
