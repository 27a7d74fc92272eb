// The inventory list's field choice and the row a narrowing takes.
#include "data/data_files.h"
#include "platform/db.h"
#include "sales/inventory_list.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace Qt::StringLiterals;
using bv::sales::StockField;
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

class InventoryValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = data::openLocalFile(u"Stock.mdb"_s);
    }
    test::TillFolder folder;
    std::shared_ptr<platform::Database> stock;
};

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
