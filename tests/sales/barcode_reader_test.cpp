// The scan's look-up and what it publishes, the reader's two ticks and the
// display delay of Auto mode.
#include "data/data_files.h"
#include "platform/db.h"
#include "sales/barcode_reader.h"
#include "startup/start_up.h"
#include "support/till_folder.h"

#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace bv;
using namespace Qt::StringLiterals;
using bv::test::addStockItem;

namespace {

// Fixture for the look-up tests: each test gets a fresh till folder and opens its Stock.mdb with
// data::openLocalFile.
class Scan : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp skips the test body, so no test runs against a folder that failed to
        // set up.
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        stock = data::openLocalFile(u"Stock.mdb"_s);
    }
    QString scannedItem(const QString& code) {
        const auto row = sales::lookUpScan(*stock, code);
        return row ? row->Item : u"<none>"_s;
    }

    // Members are destroyed in reverse order, so the stock handle is released before the folder
    // that holds its file.
    test::TillFolder folder;
    std::shared_ptr<platform::Database> stock;
};

// Three items share code 777 across groups A and B; the expected winner, Alpha, is first of group
// A by name, which fixes the order as group, then item.
TEST_F(Scan, CodeIsMatchedWholeAsAValueIgnoringCaseFirstByGroupThenName) {
    addStockItem(*stock, {{"Item", "Quoted"}, {"Group", "G"}, {"BarcodeNo", "12'3\"4"}});
    addStockItem(*stock, {{"Item", "Zed"}, {"Group", "A"}, {"BarcodeNo", "777"}});
    addStockItem(*stock, {{"Item", "Later group"}, {"Group", "B"}, {"BarcodeNo", "777"}});
    addStockItem(*stock, {{"Item", "Alpha"}, {"Group", "A"}, {"BarcodeNo", "777"}});
    addStockItem(*stock, {{"Item", "Letters"}, {"Group", "G"}, {"BarcodeNo", "AB-9"}});
    addStockItem(*stock, {{"Item", "No code"}, {"Group", "G"}, {"BarcodeNo", ""}});

    // The code holds both kinds of quote, so a match shows it reaches the look-up intact.
    EXPECT_EQ(scannedItem(u"12'3\"4"_s), u"Quoted"_s);
    // 777 matches Zed (A), Later group (B) and Alpha (A); group A sorts before B and Alpha before
    // Zed.
    EXPECT_EQ(scannedItem(u"777"_s), u"Alpha"_s);
    // Typed in lower case, the code still matches the stored AB-9.
    EXPECT_EQ(scannedItem(u"ab-9"_s), u"Letters"_s);
    // The whole code, not a prefix or a pattern.
    EXPECT_EQ(scannedItem(u"77"_s), u"<none>"_s);
    // A % and a quoted OR clause find nothing: neither is taken as a wildcard or as SQL.
    EXPECT_EQ(scannedItem(u"7%"_s), u"<none>"_s);
    EXPECT_EQ(scannedItem(u"' OR '1'='1"_s), u"<none>"_s);
    // An empty box is no scan, even with an item whose code is empty.
    EXPECT_EQ(scannedItem(QString()), u"<none>"_s);
}

// A second handle writes the same file; the first must see its insert, update and delete on the
// next look-up, so a scan can never rest on an earlier read.
TEST_F(Scan, AnItemAddedOrChangedOnAnotherTillScansAtOnce) {
    addStockItem(*stock, {{"Item", "Milk"}, {"BarcodeNo", "100"}, {"StockCount", 5}});
    ASSERT_EQ(scannedItem(u"100"_s), u"Milk"_s);
    // A second handle on the same Stock.mdb path, standing in for another till.
    auto other = platform::Database::openPrivate(folder.file(u"Stock.mdb"_s));
    addStockItem(*other, {{"Item", "Bread"}, {"BarcodeNo", "200"}});
    other->exec(u"UPDATE Table1 SET StockCount = 4 WHERE Item = 'Milk'"_s);
    EXPECT_EQ(scannedItem(u"200"_s), u"Bread"_s);
    // The count read is the 4 written through the other handle, not the 5 first stored.
    EXPECT_EQ(sales::lookUpScan(*stock, u"100"_s)->StockCount, 4);
    other->exec(u"DELETE FROM Table1 WHERE Item = 'Milk'"_s);
    EXPECT_EQ(scannedItem(u"100"_s), u"<none>"_s);
}

// With Table1 dropped the look-up must throw DbError; an empty result would read as an unknown
// code.
TEST_F(Scan, AMissingTableIsAFailureNotAMiss) {
    stock->exec(u"DROP TABLE Table1"_s);
    EXPECT_THROW(sales::lookUpScan(*stock, u"1"_s), platform::DbError);
}

// Scanned and listed items sell at level A unless on special for the level
// in force, whatever level the grid sells at; the two sources take their
// special price including tax from different columns.
TEST_F(Scan, SelectionTakesLevelAOrTheSpecialOfTheLevelInForce) {
    // One row carries level A, level B and special prices and three tax rates, so each case below
    // picks its own combination from the same record.
    addStockItem(*stock, {{"Item", "Soap"},
                          {"Unit", "bar"},
                          {"BarcodeNo", "555"},
                          {"StockNo", "S-5"},
                          {"Cost", 0.8},
                          {"StockCount", 12},
                          {"LowStockAlarm", 3},
                          {"PriceExclTax", 1.5},
                          {"PriceInclTax", 1.73},
                          {"PriceExclTaxB", 9.0},
                          {"SPITB", 9.9},
                          {"SpecExcl", 1.1},
                          {"SpecIncl", 1.27},
                          {"SPITS", 1.26},
                          {"UseSpecialB", 1},
                          {"Special", 1},
                          {"TaxRate", 12.5},
                          {"Tax2Rate", 2.5},
                          {"TaxRateS", 10}});
    const auto row = sales::lookUpScan(*stock, u"555"_s);
    ASSERT_TRUE(row);
    using sales::SpecialFlag;
    // codeIsStockNo makes CurrentItemCode the StockNo rather than the barcode, as the third case
    // shows with S-5.
    struct Case {
        SpecialFlag flag;
        bool codeIsStockNo;
        double excl, incl;
        const char* code;
        double taxRate; // the taxes of the price taken
    };
    // Worked taxes: 15 is TaxRate 12.5 plus Tax2Rate 2.5; 10 is TaxRateS, taken with the special.
    // The level B special's price including tax is 1.26 from SPITS, not SpecIncl's 1.27.
    const Case cases[] = {
        {SpecialFlag::UseSpecial, false, 1.5, 1.73, "555", 15},  // level A, no special
        {SpecialFlag::UseSpecialB, false, 1.1, 1.26, "555", 10}, // level B special
        {SpecialFlag::UseSpecialC, true, 1.5, 1.73, "S-5", 15},  // level C, inventory numbers
    };
    for (const Case& c : cases) {
        // Prints the flag's number with any failure, telling the three cases apart.
        SCOPED_TRACE(static_cast<int>(c.flag));
        const core::ItemSelection s = sales::scannedSelection(*row, c.flag, c.codeIsStockNo);
        EXPECT_EQ(s.CurrentItem, u"Soap"_s);
        EXPECT_DOUBLE_EQ(s.CurrentPriceExcl, c.excl);
        EXPECT_DOUBLE_EQ(s.CurrentPriceIncl, c.incl);
        EXPECT_EQ(s.CurrentItemCode, QString::fromLatin1(c.code));
        EXPECT_EQ(s.CurrentUnit, u"bar"_s);
        EXPECT_DOUBLE_EQ(s.CurrentCost, 0.8);
        EXPECT_DOUBLE_EQ(s.CurrentStockCount, 12);
        EXPECT_DOUBLE_EQ(s.CurrentLowStockAlarm, 3);
        EXPECT_EQ(s.CurrentTaxRate, c.taxRate);
    }
    // With its second argument true the listed selection takes the special: 1.1, then 1.27 from
    // SpecIncl where a scan took 1.26 from SPITS, and TaxRateS 10; false gives level A's 1.73 and
    // tax 15.
    const core::ItemSelection listed = sales::listedSelection(*row, true, false);
    EXPECT_EQ(listed.CurrentTaxRate, 10.0);
    EXPECT_EQ(sales::listedSelection(*row, false, false).CurrentTaxRate, 15.0);
    EXPECT_DOUBLE_EQ(listed.CurrentPriceExcl, 1.1);
    EXPECT_DOUBLE_EQ(listed.CurrentPriceIncl, 1.27);
    EXPECT_DOUBLE_EQ(sales::listedSelection(*row, false, false).CurrentPriceIncl, 1.73);
}

// Only names in a fixed list map to a flag: "Special" is no grid column, and a name with SQL
// appended gives nullopt.
TEST(SpecialFlags, GridColumnsAndListLevelsMapThroughFixedLists) {
    using sales::SpecialFlag;
    EXPECT_EQ(sales::gridSpecialFlag(u"UseSpecialB"_s), SpecialFlag::UseSpecialB);
    EXPECT_EQ(sales::gridSpecialFlag(u"Special"_s), std::nullopt);
    EXPECT_EQ(sales::gridSpecialFlag(u"UseSpecial; DROP TABLE Table1"_s), std::nullopt);
    // At the "Special" level the list shows the Special field itself.
    EXPECT_EQ(sales::listSpecialFlag(u"Special"_s), SpecialFlag::Special);
    // "Price C" maps to UseSpecialC; a level outside the list, such as "Trade", maps to nothing.
    EXPECT_EQ(sales::listSpecialFlag(u"Price C"_s), SpecialFlag::UseSpecialC);
    EXPECT_EQ(sales::listSpecialFlag(u"Trade"_s), std::nullopt);
}

// --- settings -------------------------------------------------------------------

class ReaderSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        // Constant.mdb's Table2 holds the reader's ticks and the delay as fields of its settings
        // record.
        constant = data::openLocalFile(u"Constant.mdb"_s);
    }
    test::TillFolder folder;
    std::shared_ptr<platform::Database> constant;
};

TEST_F(ReaderSettings, EachTickAndTheDelayAreStoredInTheirOwnFieldAlone) {
    using sales::ReaderTick;
    // Currency and AutoBarCode are set first so each store can be shown to touch only its own
    // field: storing ComboSelect leaves AutoBarCode at 1, and Currency stays '€' throughout.
    constant->exec(u"UPDATE Table2 SET Currency = '€', AutoBarCode = 1"_s);
    sales::storeReaderTick(*constant, ReaderTick::ComboSelect, true);
    EXPECT_TRUE(sales::readReaderTick(*constant, ReaderTick::ComboSelect));
    EXPECT_TRUE(sales::readReaderTick(*constant, ReaderTick::AutoBarCode));
    sales::storeReaderTick(*constant, ReaderTick::AutoBarCode, false);
    EXPECT_FALSE(sales::readReaderTick(*constant, ReaderTick::AutoBarCode));
    EXPECT_TRUE(sales::readReaderTick(*constant, ReaderTick::ComboSelect));

    // The delay is stored as the text given, 750.5, and read back as a number by the start-up
    // reader.
    sales::storeDisplayDelay(*constant, u"750.5"_s);
    EXPECT_EQ(constant->scalar(u"SELECT Group03 FROM Table2"_s).toString(), u"750.5"_s);
    EXPECT_DOUBLE_EQ(startup::readPriceDisplayDelay(*constant).value, 750.5);
    EXPECT_EQ(constant->scalar(u"SELECT Currency FROM Table2"_s).toString(), u"€"_s);
}

TEST_F(ReaderSettings, AMissingRecordIsReportedNotIgnored) {
    // With Table2 emptied there is no record to write; both stores must throw DbError rather than
    // return as if stored.
    constant->exec(u"DELETE FROM Table2"_s);
    EXPECT_THROW(sales::storeDisplayDelay(*constant, u"500"_s), platform::DbError);
    EXPECT_THROW(sales::storeReaderTick(*constant, sales::ReaderTick::ComboSelect, true),
                 platform::DbError);
}

// The wait is rounded to whole milliseconds and held to 0 to 10000: 499.6 gives 500, 1e12 and
// infinity give 10000, and negatives, minus infinity and NaN give 0.
TEST(DisplayDelay, TheWaitIsBoundedWhateverIsStored) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double delay;
        int waitMs;
    } cases[] = {{2000, 2000}, {499.6, 500}, {0, 0},         {-5, 0},
                 {10000, 10000}, {1e12, 10000}, {inf, 10000}, {-inf, 0},
                 {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(sales::displayWaitMs(c.delay), c.waitMs) << c.delay;
}

// A cancel and an empty answer both give nullopt, leaving the delay as it was, but a lone space
// falls back to 2000; other text is trimmed and parsed (" 750 " is 750) or falls back to 2000, and
// the stored text follows the value.
TEST(DisplayDelay, AnswersKeepSetOrFallBackTo2000) {
    const auto answer = [](bool ok, const char* text) {
        return sales::delayFromAnswer({ok, QString::fromUtf8(text)});
    };
    EXPECT_EQ(answer(false, ""), std::nullopt);
    EXPECT_EQ(answer(true, ""), std::nullopt);
    const struct {
        const char* typed;
        double value;
        const char* stored;
    } cases[] = {{"500", 500, "500"},   {" 750 ", 750, "750"},   {"1.5", 1.5, "1.5"},
                 {"-20", -20, "-20"},   {"99999999", 99999999, "99999999"},
                 {"abc", 2000, "2000"}, {"5 s", 2000, "2000"}, {" ", 2000, "2000"}};
    for (const auto& c : cases) {
        const auto change = answer(true, c.typed);
        ASSERT_TRUE(change) << c.typed;
        EXPECT_DOUBLE_EQ(change->value, c.value) << c.typed;
        EXPECT_EQ(change->stored, QString::fromUtf8(c.stored)) << c.typed;
    }
}

// The present value fills the default text as it is, while the prompt names 2000 for a zero delay,
// zero counting as none set.
TEST(DisplayDelay, TheQuestionShowsThePresentValueOr2000WhenNoneIsSet) {
    const auto set = sales::delayQuestion(500);
    EXPECT_EQ(set.title, u"Set Time Delay"_s);
    EXPECT_EQ(set.defaultText, u"500"_s);
    EXPECT_EQ(set.prompt, u"Set the time delay (currently set on 500 milliseconds) you would like "
                          "the Price Computer to be displayed for when the Single box is ticked "
                          "on the Barcode Reader form."_s);
    const auto unset = sales::delayQuestion(0);
    EXPECT_EQ(unset.defaultText, u"0"_s);
    EXPECT_TRUE(unset.prompt.contains(u"(currently set on 2000 milliseconds)"_s));
}

} // namespace
