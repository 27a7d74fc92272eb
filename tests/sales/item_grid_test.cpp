// The grid's query and cells: which items of a group, in which order, at
// which prices.
#include "data/data_files.h"
#include "sales/item_grid.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::sales::GridRequest;
using bv::test::addPlainItem;
using bv::test::addStockItem;

namespace {

class ItemGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = data::openLocalFile(QStringLiteral("Stock.mdb"));
    }
    GridRequest request(const QString& group) {
        GridRequest r;
        r.group = group;
        r.sortColumn = QStringLiteral("Item");
        r.currencySymbol = QStringLiteral("$");
        return r;
    }
    QStringList captions(const GridRequest& r) {
        const auto load = sales::loadGrid(*stock, r);
        EXPECT_TRUE(load.ok);
        QStringList out;
        for (const auto& c : load.cells)
            out << c.caption;
        return out;
    }

    test::TillFolder folder;
    std::shared_ptr<platform::Database> stock;
};

TEST_F(ItemGrid, GroupMatchIsExactAndTakenAsAValue) {
    addPlainItem(*stock, QStringLiteral("Pie"), QStringLiteral("Mum's Kitchen"));
    addPlainItem(*stock, QStringLiteral("Cake"), QStringLiteral("mum's kitchen"));
    addPlainItem(*stock, QStringLiteral("Tart"), QStringLiteral("Mum's Kitchen "));
    addPlainItem(*stock, QStringLiteral("Bun"), QStringLiteral("Mum's Kitchen"));
    addPlainItem(*stock, QStringLiteral("Loose"), QStringLiteral(""));
    EXPECT_EQ(captions(request(QStringLiteral("Mum's Kitchen"))),
              (QStringList{QStringLiteral("Bun"), QStringLiteral("Pie")}));
    // An untitled group lists the items filed under the empty title.
    EXPECT_EQ(captions(request(QString())), QStringList{QStringLiteral("Loose")});
    EXPECT_TRUE(captions(request(QStringLiteral("Nobody"))).isEmpty());
}

TEST_F(ItemGrid, SortsByTheChosenColumnAndDirectionTiesByNameIgnoringCase) {
    // Costs 9, 10 and 100 sort wrongly as text ("9" > "100" > "10").
    addPlainItem(*stock, QStringLiteral("nine"), QStringLiteral("G"), 9);
    addPlainItem(*stock, QStringLiteral("Ten b"), QStringLiteral("G"), 10);
    addPlainItem(*stock, QStringLiteral("ten a"), QStringLiteral("G"), 10);
    addPlainItem(*stock, QStringLiteral("hundred"), QStringLiteral("G"), 100);
    auto r = request(QStringLiteral("G"));
    r.sortColumn = QStringLiteral("Cost");
    r.descending = true;
    EXPECT_EQ(captions(r), (QStringList{QStringLiteral("hundred"), QStringLiteral("ten a"),
                                        QStringLiteral("Ten b"), QStringLiteral("nine")}));
    r.descending = false;
    EXPECT_EQ(captions(r), (QStringList{QStringLiteral("nine"), QStringLiteral("ten a"),
                                        QStringLiteral("Ten b"), QStringLiteral("hundred")}));
    r.sortColumn = QStringLiteral("Item");
    EXPECT_EQ(captions(r), (QStringList{QStringLiteral("hundred"), QStringLiteral("nine"),
                                        QStringLiteral("ten a"), QStringLiteral("Ten b")}));
}

// A button carries the taxes of the level its price comes from, added, so a
// price change taxes the new price as the item is taxed; a row given no tax
// carries the file's 0.
TEST_F(ItemGrid, AButtonCarriesTheTaxOfTheLevelItsPriceComesFrom) {
    addStockItem(*stock, {{"Item", "A"},
                          {"Group", "G"},
                          {"TaxRate", 12.5},
                          {"TaxRateB", 10},
                          {"Tax2RateB", 2},
                          {"TaxRateS", 5}});
    addStockItem(*stock, {{"Item", "B"}, {"Group", "G"}, {"TaxRateS", 5}, {"UseSpecialB", 1}});
    addStockItem(*stock, {{"Item", "C"}, {"Group", "G"}});
    struct Case {
        const char* level;
        std::optional<double> a, b, c;
    };
    const Case cases[] = {
        {"Price A", 12.5, 0, 0},
        {"Price B", 12, 5, 0}, // B is on special at level B
        {"Special", 5, 5, 0},
    };
    for (const Case& c : cases) {
        GridRequest r = request(QStringLiteral("G"));
        sales::bindPriceColumns(r.columns, QLatin1String(c.level));
        sales::bindSpecialFlagColumn(r.columns, QLatin1String(c.level));
        const auto load = sales::loadGrid(*stock, r);
        ASSERT_EQ(load.cells.size(), 3u) << c.level;
        EXPECT_EQ(load.cells[0].taxRate, c.a) << c.level;
        EXPECT_EQ(load.cells[1].taxRate, c.b) << c.level;
        EXPECT_EQ(load.cells[2].taxRate, c.c) << c.level;
    }
}

TEST_F(ItemGrid, UserDefinedSortUsesItsStockColumn) {
    addStockItem(*stock, {{"Item", "A"}, {"Group", "G"}, {"UserDef2A", "z"}});
    addStockItem(*stock, {{"Item", "B"}, {"Group", "G"}, {"UserDef2A", "a"}});
    auto r = request(QStringLiteral("G"));
    r.sortColumn = QStringLiteral("UserDef2A");
    EXPECT_EQ(captions(r), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST_F(ItemGrid, AColumnOutsideTheFixedListLoadsNothing) {
    addPlainItem(*stock, QStringLiteral("A"), QStringLiteral("G"));
    for (const char* bad : {"Group", "Item; DROP TABLE Table1", "", "item\""}) {
        auto r = request(QStringLiteral("G"));
        r.sortColumn = QLatin1String(bad);
        const auto load = sales::loadGrid(*stock, r);
        EXPECT_FALSE(load.ok) << bad;
        EXPECT_TRUE(load.cells.empty()) << bad;
    }
    auto r = request(QStringLiteral("G"));
    r.columns.PriceInclTaxColumn = QStringLiteral("Cost");
    EXPECT_FALSE(sales::loadGrid(*stock, r).ok);
}

TEST_F(ItemGrid, AFailingFileGivesTheEnginesMessage) {
    addPlainItem(*stock, QStringLiteral("A"), QStringLiteral("G"));
    stock->exec(QStringLiteral("ALTER TABLE Table1 RENAME TO Gone"));
    const auto load = sales::loadGrid(*stock, request(QStringLiteral("G")));
    EXPECT_FALSE(load.ok);
    EXPECT_FALSE(load.error.isEmpty());
}

TEST(GridSort, StoredChoicesMapThroughTheirFixedLists) {
    struct Case {
        const char* order;
        const char* orient;
        const char* column; // nullptr: refused
        bool descending;
    };
    const Case cases[] = {
        {"Item", "ASC", "Item", false},
        {"Cost", "DESC", "Cost", true},
        {"UserDef2", "ASC", "UserDef2A", false},
        {" cost ", "desc", "Cost", true}, // as the engine took names and keywords
        {"UserDef2A", "ASC", nullptr, false},
        {"Group", "ASC", nullptr, false},
        {"Item; DROP TABLE Table1", "ASC", nullptr, false},
        {"Item", "ASC, Cost", nullptr, false},
        {"Item", "", nullptr, false},
        {"", "ASC", nullptr, false},
    };
    for (const Case& c : cases) {
        const auto sort = sales::gridSort(QLatin1String(c.order), QLatin1String(c.orient));
        if (!c.column) {
            EXPECT_FALSE(sort) << c.order << " / " << c.orient;
            continue;
        }
        ASSERT_TRUE(sort) << c.order << " / " << c.orient;
        EXPECT_EQ(sort->column, QLatin1String(c.column)) << c.order;
        EXPECT_EQ(sort->descending, c.descending) << c.order;
    }
}

TEST(SalesScreenTitle, NamesTheGroupAndLevelLeavingOutAnEmptyPart) {
    const struct {
        const char* group;
        const char* level;
        const char* title;
    } cases[] = {
        {"Fruit", "Price A", "Brevant 98 - Fruit. Selected Price Group: Price A."},
        {"", "Price A", "Brevant 98. Selected Price Group: Price A."},
        {"Fruit", "", "Brevant 98 - Fruit."},
        {"", "", "Brevant 98."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sales::salesScreenTitle(QString::fromUtf8(c.group), QString::fromUtf8(c.level)),
                  QString::fromUtf8(c.title))
            << c.group << "|" << c.level;
}

TEST_F(ItemGrid, AtMostSixtyTwoCellsTheFirstInOrder) {
    for (int i = 1; i <= 70; ++i)
        addPlainItem(*stock, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Big"));
    const QStringList c = captions(request(QStringLiteral("Big")));
    ASSERT_EQ(c.size(), 62);
    EXPECT_EQ(c.front(), QStringLiteral("Item 01"));
    EXPECT_EQ(c.back(), QStringLiteral("Item 62"));
}

// One row priced differently at every level, its level-B special ticked.
void addPricedItem(platform::Database& stock) {
    addStockItem(stock, {{"Item", "Widget"},
                         {"Group", "G"},
                         {"Unit", "each"},
                         {"BarcodeNo", "9300001"},
                         {"StockNo", "W-1"},
                         {"Cost", 0.8},
                         {"StockCount", 14},
                         {"LowStockAlarm", 3},
                         {"PriceExclTax", 1.0},
                         {"SPITA", 1.1},
                         {"PriceExclTaxB", 2.0},
                         {"SPITB", 2.2},
                         {"PriceExclTaxC", 3.0},
                         {"SPITC", 3.3},
                         {"SpecExcl", 0.5},
                         {"SPITS", 0.55},
                         {"UseSpecialC", 1}});
}

TEST_F(ItemGrid, PriceLevelChoosesTheColumnsAndTheSpecialFlag) {
    addPricedItem(*stock);
    struct Case {
        const char* level;
        double excl;
        const char* incl;
        bool special;
    };
    // "Special" keeps the flag column of the level before it (C here); an
    // unknown level keeps all three.
    const Case cases[] = {{"Price A", 1.0, "1.10", false}, {"Price B", 2.0, "2.20", false},
                          {"Price C", 0.5, "0.55", true},  {"Special", 0.5, "0.55", true},
                          {"Price Z", 0.5, "0.55", true},  {"Price A", 1.0, "1.10", false}};
    sales::PriceColumns columns;
    for (const Case& c : cases) {
        sales::bindPriceColumns(columns, QLatin1String(c.level));
        sales::bindSpecialFlagColumn(columns, QLatin1String(c.level));
        auto r = request(QStringLiteral("G"));
        r.columns = columns;
        const auto load = sales::loadGrid(*stock, r);
        ASSERT_EQ(load.cells.size(), 1u) << c.level;
        EXPECT_DOUBLE_EQ(load.cells[0].priceExcl, c.excl) << c.level;
        EXPECT_EQ(load.cells[0].priceIncl, QLatin1String(c.incl)) << c.level;
        EXPECT_EQ(load.cells[0].special, c.special) << c.level;
    }
}

TEST_F(ItemGrid, CellCarriesCodeCountsCostAndToolTip) {
    addPricedItem(*stock);
    auto r = request(QStringLiteral("G"));
    sales::bindPriceColumns(r.columns, QStringLiteral("Price B"));
    sales::bindSpecialFlagColumn(r.columns, QStringLiteral("Price B"));
    r.codeIsStockNo = true;
    auto load = sales::loadGrid(*stock, r);
    ASSERT_EQ(load.cells.size(), 1u);
    const auto& cell = load.cells[0];
    EXPECT_EQ(cell.caption, QStringLiteral("Widget"));
    EXPECT_EQ(cell.code, QStringLiteral("W-1"));
    EXPECT_EQ(cell.unit, QStringLiteral("each"));
    EXPECT_DOUBLE_EQ(cell.priceExcl, 2.0);
    EXPECT_EQ(cell.priceIncl, QStringLiteral("2.20"));
    EXPECT_DOUBLE_EQ(cell.stockCount, 14);
    EXPECT_DOUBLE_EQ(cell.alarm, 3);
    EXPECT_DOUBLE_EQ(cell.cost, 0.8);
    EXPECT_EQ(cell.toolTip, QStringLiteral("$ 2.20 each - Stock: 14"));
    r.codeIsStockNo = false;
    EXPECT_EQ(sales::loadGrid(*stock, r).cells[0].code, QStringLiteral("9300001"));
}

TEST_F(ItemGrid, ToolTipRoundsThePriceAndPrintsAFractionalCount) {
    addStockItem(
        *stock,
        {{"Item", "Rope"}, {"Group", "G"}, {"Unit", "m"}, {"SPITA", 2.245}, {"StockCount", 2.5}});
    const auto load = sales::loadGrid(*stock, request(QStringLiteral("G")));
    ASSERT_EQ(load.cells.size(), 1u);
    EXPECT_EQ(load.cells[0].toolTip, QStringLiteral("$ 2.25 m - Stock: 2.5"));
}

} // namespace
