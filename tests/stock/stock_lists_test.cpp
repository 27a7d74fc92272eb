// The stock window's sorts, queries and search on a real stock file: which
// rows each leaves in the selection and in what order, the order code, label
// and count each leaves, and the queries that are refused and change nothing.
#include "stock/stock_lists.h"

#include "stock_records_fixture.h"

#include <gtest/gtest.h>

using namespace bv;
using platform::MsgResult;
using stock::Level;
using stock::QueryBoxes;
using stock::QueryProblem;
using stock::StockEntry;
using stock::StockOperation;

namespace {

const QString kIncomplete = QStringLiteral("Incomplete Query");

using StockListsTest = test::StockRecordsTest;

// Every row is ordered by the sort box "Cost" and then by Item. So "Cost > 2.5" gives O'Brien's
// (3) before Coke (10), and "Item < coke" gives Cake (1), then 500 g (2), then 50% off (2.5).
TEST_F(StockListsTest, FreeQueriesCompareByTheFieldsKindWithTheValueBound) {
    // The apostrophe in the stored name must reach the comparison intact: the first case finds
    // O'Brien's by plain equality.
    item(QStringLiteral("O'Brien's"),
         {{QStringLiteral("Cost"), 3},
          {QStringLiteral("Margin"), 60},
          {QStringLiteral("LongDescript"), QStringLiteral("a Red wine")}});
    // Coke and COKE differ only in case. "= coke" finds both, so Item text compares without case,
    // and COKE (Cost 1.5) comes before Coke (Cost 10).
    item(QStringLiteral("Coke"), {{QStringLiteral("Cost"), 10}, {QStringLiteral("Margin"), 9}});
    item(QStringLiteral("COKE"), {{QStringLiteral("Cost"), 1.5}, {QStringLiteral("Margin"), 50}});
    // The literal percent sign is the point of this row. "Like 50%*" finds it but not "500 g", so
    // a typed % matches only itself and * is the wildcard.
    item(QStringLiteral("50% off"), {{QStringLiteral("Cost"), 2.5}, {QStringLiteral("Margin"), 5}});
    // A Margin of 100 is found by ">= 50" only because Margin compares as a number. As text, "100"
    // sorts below "50".
    item(QStringLiteral("500 g"), {{QStringLiteral("Cost"), 2}, {QStringLiteral("Margin"), 100}});
    // Cake sets no Margin, yet "Margin < 50" and "<= 50" find it and "> 50" does not. Its
    // description "shredded" matches "*red*" like "a Red wine" does, so Like on the Script box
    // ignores case. "C?ke" finds Cake, COKE and Coke, so ? stands for one character.
    item(QStringLiteral("Cake"), {{QStringLiteral("Cost"), 1},
                                  {QStringLiteral("LongDescript"), QStringLiteral("shredded")}});
    StockEntry& e = open();
    struct Case {
        const char* field;
        const char* op;
        const char* value;
        QStringList found; // ordered by Cost, then Item
    };
    const std::vector<Case> cases = {
        {"Item", "=", "O'Brien's", {"O'Brien's"}},
        {"Item", "=", "coke", {"COKE", "Coke"}},
        {"Item", "Like", "50%*", {"50% off"}},
        {"Item", "like", "C?ke", {"Cake", "COKE", "Coke"}},
        {"Cost", ">", "2.5", {"O'Brien's", "Coke"}},
        {"Cost", "<=", "1.5", {"Cake", "COKE"}},
        // Typed in: a price field of the table compares as a number too
        // (as text "9" and "5" would be above "50" and "100" below it).
        {"Margin", ">=", "50", {"COKE", "500 g", "O'Brien's"}},
        {"Script", "Like", "*red*", {"Cake", "O'Brien's"}},
        {"Item", "<>", "coke", {"Cake", "500 g", "50% off", "O'Brien's"}},
        // A value at the bound of each operator: "<" and ">" leave it out,
        // "<=", ">=" and "=" take it in.
        {"Cost", "<", "1.5", {"Cake"}},
        {"Cost", ">=", "2.5", {"50% off", "O'Brien's", "Coke"}},
        {"Cost", "=", "2.5", {"50% off"}},
        {"Cost", "<>", "2.5", {"Cake", "COKE", "500 g", "O'Brien's", "Coke"}},
        {"Margin", "<", "50", {"Cake", "50% off", "Coke"}},
        {"Margin", "<=", "50", {"Cake", "COKE", "50% off", "Coke"}},
        {"Margin", ">", "50", {"500 g", "O'Brien's"}},
        {"Margin", "=", "50", {"COKE"}},
        {"Item", "<", "coke", {"Cake", "500 g", "50% off"}},
        {"Item", "<=", "coke", {"Cake", "COKE", "500 g", "50% off", "Coke"}},
        {"Item", ">", "coke", {"O'Brien's"}},
        {"Item", ">=", "coke", {"COKE", "O'Brien's", "Coke"}},
    };
    // Each case runs on the same selection object. Only the boxes change between runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.op + " " + c.value);
        // The flag is cleared before each run, so the check below proves that this runQuery set
        // it.
        core::flags().StockQueryMode = false;
        // The boxes are given in the order sort box, field, operator, value. Every case sorts by
        // Cost, which is why each expected list follows Cost.
        ASSERT_TRUE(e.runQuery({QStringLiteral("Cost"), QLatin1String(c.field), QLatin1String(c.op),
                                QString::fromUtf8(c.value)}));
        EXPECT_EQ(items(), c.found);
        // Every free query leaves the label "Query", whatever field or operator it used.
        EXPECT_EQ(e.orderLabel, QStringLiteral("Query"));
        EXPECT_TRUE(core::flags().StockQueryMode);
    }
    // No valid query shows a dialog. The fixture's dialog record is still empty after all the
    // cases.
    EXPECT_TRUE(dialogs->shown().empty());
}

// The selection is first sorted by Item, leaving code 2 and label "Item". Each refused query must
// leave those, the rows and the count exactly as they were.
TEST_F(StockListsTest, AQueryThatCannotRunIsToldAndChangesNothing) {
    item(QStringLiteral("Tea"), {{QStringLiteral("Cost"), 1}});
    item(QStringLiteral("Jam"), {{QStringLiteral("Cost"), 2}});
    StockEntry& e = open();
    // With counting ticked, any query that did run would overwrite recordCount. Its staying "7"
    // shows that nothing ran.
    e.countRecords = true;
    ASSERT_TRUE(e.runSort(StockOperation::SortByItem));
    struct Case {
        QueryBoxes boxes;
        QueryProblem problem;
    };
    // "1,5" is refused like "abc", so only a point is taken as the decimal mark. An empty Like
    // value, a field that is not a column, an operator outside the known set and a sort box that
    // is not a column each give their own problem.
    const std::vector<Case> cases = {
        // The engine would take "Cost < abc" as true for every row.
        {{"Item", "Cost", ">", "abc"}, QueryProblem::NotANumber},
        {{"Item", "Cost", "<", "1,5"}, QueryProblem::NotANumber},
        {{"Item", "Item", "Like", ""}, QueryProblem::EmptyValue},
        {{"Item", "Nothing", "=", "Tea"}, QueryProblem::Field},
        {{"Item", "Item\" OR 1=1 --", "=", "Tea"}, QueryProblem::Field},
        {{"Item", "Item", "==", "Tea"}, QueryProblem::Operator},
        {{"Item; DELETE FROM Table1", "Item", "=", "Tea"}, QueryProblem::SortField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.boxes.sortBy + u' ' + c.boxes.field + u' ' + c.boxes.op + u' ' + c.boxes.value)
                .toStdString());
        // The code, flag and count are reset to known values on every pass. Each case is then
        // judged on its own, not on what the previous case left.
        core::flags().StockSortCode = 2;
        core::flags().StockQueryMode = false;
        e.recordCount = QStringLiteral("7");
        // Each refusal shows the "Incomplete Query" box, and this queues the Ok that answers it.
        dialogs->answer(MsgResult::Ok);
        // The problem comes back only through this out parameter. Its starting value is empty, so
        // the check below needs runQuery to have set it.
        std::optional<QueryProblem> problem;
        EXPECT_FALSE(e.runQuery(c.boxes, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(dialogs->shown().back().msg.title, kIncomplete);
        EXPECT_EQ(items(), (QStringList{"Jam", "Tea"}));
        EXPECT_EQ(e.orderLabel, QStringLiteral("Item"));
        EXPECT_FALSE(core::flags().StockQueryMode);
        EXPECT_EQ(core::flags().StockSortCode, 2);
        EXPECT_EQ(e.recordCount, QStringLiteral("7"));
    }
    // Both rows are still in Table1. None of the refused box texts, the DELETE among them, reached
    // the file.
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toInt(), 2);
    // The sort box text reaches no statement either, for the fixed queries.
    e.recordCount = QStringLiteral("7");
    dialogs->answer(MsgResult::Ok);
    // A fixed query with a sort box that is not a column is refused the same way. It returns false
    // and leaves the Item order and label.
    EXPECT_FALSE(e.runSort(StockOperation::Specials, QStringLiteral("Item; DELETE FROM Table1")));
    EXPECT_EQ(items(), (QStringList{"Jam", "Tea"}));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Item"));
}

TEST_F(StockListsTest, AnOrderTheFileRefusesIsToldAndTheSelectionStays) {
    item(QStringLiteral("Tea"));
    item(QStringLiteral("Jam"));
    StockEntry& e = open();
    e.countRecords = true;
    ASSERT_TRUE(e.runSort(StockOperation::SortByItem));
    // Another till holds the file for writing past the busy wait.
    auto other = platform::Database::openPrivate(folder->file(QStringLiteral("Stock.mdb")));
    other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The busy wait is shortened so the sort gives up soon and reports the file as in use.
    stockDb->setBusyTimeout(50);
    e.recordCount = QStringLiteral("7");
    // The flag is set here so the test can show that a refused order does not clear it, though a
    // sort that runs would.
    core::flags().StockQueryMode = true;
    dialogs->answer(MsgResult::Ok);
    // No read of the file is held while the operator reads the box.
    bool reading = true;
    // reading starts true, so the check below also fails if no dialog is shown at all. Otherwise
    // it records whether stockDb held a transaction as the box appeared.
    dialogs->onShow = [&](const platform::DialogScript::Shown&) {
        reading = stockDb->inTransaction();
    };
    // chooseSort returns nothing. Its outcome is judged only by the dialog and by the state it
    // leaves.
    e.chooseSort(QStringLiteral("Supplier"));
    EXPECT_FALSE(reading);
    // Exactly one dialog is shown, and it names the other till.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].msg.text.contains(QStringLiteral("in use by another till")))
        << dialogs->shown()[0].msg.text.toStdString();
    // The lock is released before items() reads the selection back, so that read is not refused
    // too.
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(items(), (QStringList{"Jam", "Tea"}));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Item"));
    // Code 2 and the Item label stay those of the last sort that ran.
    EXPECT_EQ(core::flags().StockSortCode, 2);
    EXPECT_TRUE(core::flags().StockQueryMode);
    EXPECT_EQ(e.recordCount, QStringLiteral("7"));
}

// What was typed on the row shown is stored before the new order is read:
// a change the file refuses is told with no read of the file held, and the
// order stays.
TEST_F(StockListsTest, AChangeTheFileRefusesIsToldBeforeTheOrderIsRead) {
    item(QStringLiteral("Tea"));
    item(QStringLiteral("Jam"));
    StockEntry& e = open();
    ASSERT_TRUE(e.runSort(StockOperation::SortByItem));
    // A 60-character item name is typed on the row shown. Storing it is the change the file
    // refuses, so the sort must stop before reading Supplier order.
    e.setText(stock::ItemBox::Item, QString(60, u'x'));
    bool reading = true;
    dialogs->onShow = [&](const platform::DialogScript::Shown&) {
        reading = stockDb->inTransaction();
    };
    dialogs->answer(MsgResult::Ok);
    // The failed store makes runSort return false, and exactly one dialog reports it.
    EXPECT_FALSE(e.runSort(StockOperation::SortBySupplier));
    EXPECT_FALSE(reading);
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Item"));
}

// Low Stock takes rows whose StockCount is at or below LowStockAlarm: c3 (3) and c5 (5), not c6
// (6). Reorder takes those at or below Reorder. Specials takes the rows with UseSpecial set: c5
// and c6.
TEST_F(StockListsTest, TheFixedQueriesTakeTheirRowsOrderedByTheSortBox) {
    item(QStringLiteral("c3"), {{QStringLiteral("StockCount"), 3},
                                {QStringLiteral("LowStockAlarm"), 5},
                                {QStringLiteral("Reorder"), 5},
                                {QStringLiteral("StockValue"), 9}});
    item(QStringLiteral("c5"), {{QStringLiteral("StockCount"), 5},
                                {QStringLiteral("LowStockAlarm"), 5},
                                {QStringLiteral("Reorder"), 5},
                                {QStringLiteral("UseSpecial"), 1},
                                {QStringLiteral("StockValue"), 2}});
    item(QStringLiteral("c6"), {{QStringLiteral("StockCount"), 6},
                                {QStringLiteral("LowStockAlarm"), 5},
                                {QStringLiteral("Reorder"), 5},
                                {QStringLiteral("UseSpecial"), 1},
                                {QStringLiteral("StockValue"), 1}});
    StockEntry& e = open();
    ASSERT_TRUE(e.runSort(StockOperation::LowStock, QStringLiteral("Item")));
    EXPECT_EQ(items(), (QStringList{"c3", "c5"}));
    ASSERT_TRUE(e.runSort(StockOperation::Reorder, QStringLiteral("Script")));
    EXPECT_EQ(items(), (QStringList{"c3", "c5"}));
    ASSERT_TRUE(e.runSort(StockOperation::Specials, QStringLiteral("Item")));
    EXPECT_EQ(items(), (QStringList{"c5", "c6"}));

    // "StockValue" sorts nothing and clears only the query flag; the next
    // fixed query orders by it.
    core::flags().StockQueryMode = true;
    // The label "Specials" and code 6 stay from the last fixed query. The rows keep that order
    // too.
    e.chooseSort(QStringLiteral("StockValue"));
    EXPECT_FALSE(core::flags().StockQueryMode);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Specials"));
    EXPECT_EQ(core::flags().StockSortCode, 6);
    EXPECT_EQ(items(), (QStringList{"c5", "c6"}));
    // By StockValue, c6 (1) comes before c5 (2).
    ASSERT_TRUE(e.runSort(StockOperation::Specials, QStringLiteral("StockValue")));
    EXPECT_EQ(items(), (QStringList{"c6", "c5"}));
    // A free query also orders by the StockValue box: c6 (1), c5 (2), then c3 (9).
    ASSERT_TRUE(e.runQuery({"StockValue", "Item", "Like", "c*"}));
    EXPECT_EQ(items(), (QStringList{"c6", "c5", "c3"}));
}

// Every order by a column other than Item is then by Item: six items entered
// out of name order, three sharing each value of every column.
TEST_F(StockListsTest, RowsOfTheSameValueAreInItemOrderInEverySortAndQuery) {
    // Every column but Item is derived from v. Each column therefore holds one value for three
    // rows and another value for the other three.
    const auto enter = [this](const char* name, int v) {
        const QString n = QString::number(v);
        add({{QStringLiteral("Item"), QLatin1String(name)},
             {QStringLiteral("Group"), QStringLiteral("Group ") + n},
             {QStringLiteral("StockNo"), QStringLiteral("S") + n},
             {QStringLiteral("Supplier"), QStringLiteral("Supplier ") + n},
             {QStringLiteral("Category"), QStringLiteral("Category ") + n},
             {QStringLiteral("BarcodeNo"), QStringLiteral("900") + n},
             {QStringLiteral("PriceCat"), n},
             {QStringLiteral("Cost"), v},
             {QStringLiteral("LongDescript"), QStringLiteral("Script ") + n},
             {QStringLiteral("StockCount"), v},
             {QStringLiteral("LowStockAlarm"), 5},
             {QStringLiteral("Reorder"), v},
             {QStringLiteral("UseSpecial"), 1},
             {QStringLiteral("StockValue"), v}});
    };
    enter("Fig", 2);
    enter("Date", 1);
    enter("Apple", 2);
    enter("cherry", 1);
    enter("Elder", 2);
    enter("Banana", 1);
    // Rows with v = 1 come before rows with v = 2, each three in Item order. "cherry" falls
    // between Banana and Date, so that tie order ignores case.
    const QStringList ordered{"Banana", "cherry", "Date", "Apple", "Elder", "Fig"};
    StockEntry& e = open();
    using enum StockOperation;
    for (StockOperation op :
         {SortByGroup, SortByStockNo, SortBySupplier, SortByCategory, SortByBarcodeNo,
          SortByPriceCat, SortByCost, SortByLongDescript, SortByStockCount, SortByReorderLevel}) {
        SCOPED_TRACE(stock::operationInfo(op).label.toStdString());
        ASSERT_TRUE(e.runSort(op));
        EXPECT_EQ(items(), ordered);
    }
    // The Group button is checked apart from runSort(SortByGroup), and it gives the same order.
    e.sortByGroup();
    EXPECT_EQ(items(), ordered) << "the Group button";
    // All six rows meet every fixed query here. StockCount (1 or 2) is at or below the alarm of 5
    // and equal to Reorder, and UseSpecial is set. Only the order is under test.
    for (StockOperation op : {Specials, LowStock, Reorder}) {
        for (const QString& sortBy : {QStringLiteral("Group"), QStringLiteral("Cost"),
                                      QStringLiteral("Supplier"), QStringLiteral("StockValue")}) {
            SCOPED_TRACE(stock::operationInfo(op).label.toStdString() + " by " +
                         sortBy.toStdString());
            ASSERT_TRUE(e.runSort(op, sortBy));
            EXPECT_EQ(items(), ordered);
        }
    }
    // Cost > 0 takes all six rows, so a free query ordered by Category shows the same tie order.
    ASSERT_TRUE(e.runQuery({QStringLiteral("Category"), QStringLiteral("Cost"), QStringLiteral(">"),
                            QStringLiteral("0")}));
    EXPECT_EQ(items(), ordered) << "a free query";
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(StockListsTest, EachOperationLeavesItsCodeLabelAndCount) {
    // With StockCount 1, Reorder 2 and LowStockAlarm 0, Reorder finds all 13 rows and Low Stock
    // finds none. Specials finds none, since UseSpecial is left unset.
    for (int i = 0; i < 13; ++i)
        item(QStringLiteral("r%1").arg(i), {{QStringLiteral("StockCount"), 1},
                                            {QStringLiteral("Reorder"), 2},
                                            {QStringLiteral("LowStockAlarm"), 0}});
    StockEntry& e = open();
    e.sortByGroup();
    // Only the Group sort is checked to leave Edit allowed. The loop below expects every other
    // operation to clear it.
    EXPECT_TRUE(e.editAllowed()) << "the Group sort leaves Edit as it is";
    struct Case {
        const char* choice; // a "Sort by" choice, or a button
        StockOperation button;
        int code;
        const char* label;
        // countsUnticked marks the one choice, Category, that sets the count even when counting is
        // unticked.
        bool countsUnticked;
    };
    using enum StockOperation;
    // The Reorder Level sort and the Reorder query share code 13 and the label "Reorders".
    const std::vector<Case> cases = {
        {"Group", SortByGroup, 1, "Group", false},
        {"Item", SortByItem, 2, "Item", false},
        {"StockNo", SortByStockNo, 3, "Stock No", false},
        {"Supplier", SortBySupplier, 4, "Supplier", false},
        {"Category", SortByCategory, 7, "Category", true},
        {"BarcodeNo", SortByBarcodeNo, 8, "Barcode No", false},
        {"PriceCat", SortByPriceCat, 9, "Price Category", false},
        {"Cost", SortByCost, 10, "Item Cost", false},
        {"Script", SortByLongDescript, 11, "Long Description", false},
        {"StockCount", SortByStockCount, 12, "Stock Count", false},
        {"Reorder", SortByReorderLevel, 13, "Reorders", false},
        {nullptr, Specials, 6, "Specials", false},
        {nullptr, LowStock, 5, "Low Stock", false},
        {nullptr, Reorder, 13, "Reorders", false},
    };
    for (bool ticked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (ticked ? " ticked" : " unticked"));
            e.countRecords = ticked;
            // These sentinel values show which of the code, count and flag each operation
            // overwrites.
            e.recordCount = QStringLiteral("old");
            core::flags().StockSortCode = 0;
            core::flags().StockQueryMode = true;
            // Auto-fill is switched on for the three levels before each operation, so each one can
            // be seen to clear it.
            for (Level l : {Level::B, Level::C, Level::Special})
                e.price().setAutoFill(l, true);
            if (c.choice)
                e.chooseSort(QLatin1String(c.choice));
            else
                ASSERT_TRUE(e.runSort(c.button, QStringLiteral("Item")));
            EXPECT_EQ(core::flags().StockSortCode, c.code);
            EXPECT_EQ(e.orderLabel, QLatin1String(c.label));
            EXPECT_FALSE(core::flags().StockQueryMode);
            // The expected count: "old" when nothing counts, "0" for Specials and Low Stock, and
            // "13" otherwise.
            const bool counts = ticked || c.countsUnticked;
            const bool none = c.button == Specials || c.button == LowStock;
            EXPECT_EQ(e.recordCount, counts ? (none ? "0" : "13") : "old");
            for (Level l : {Level::B, Level::C, Level::Special})
                EXPECT_FALSE(e.price().autoFill(l));
            if (c.button != SortByGroup) {
                EXPECT_FALSE(e.editAllowed());
            }
        }
    }
    // The Group sort run by other operations keeps the query flag.
    core::flags().StockQueryMode = true;
    // chooseSort("Group") cleared the flag in the loop above, but the Group button run directly
    // leaves it set.
    e.sortByGroup();
    EXPECT_TRUE(core::flags().StockQueryMode);
}

TEST_F(StockListsTest, OnAnEmptyTableTheGroupSortDoesNothingAndTheOthersCountNone) {
    StockEntry& e = open();
    e.countRecords = true;
    e.price().setAutoFill(Level::B, true);
    // On an empty table the Group sort still clears auto-fill, but it leaves the label "0" and the
    // code 0.
    e.sortByGroup();
    EXPECT_FALSE(e.price().autoFill(Level::B));
    EXPECT_EQ(e.orderLabel, QStringLiteral("0"));
    EXPECT_EQ(core::flags().StockSortCode, 0);
    e.recordCount = QStringLiteral("old");
    // Other sorts do run on an empty table, setting their label and a count of "0".
    e.chooseSort(QStringLiteral("Supplier"));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Supplier"));
    EXPECT_EQ(e.recordCount, QStringLiteral("0"));
    ASSERT_TRUE(e.runQuery({"Item", "Cost", ">", "1"}));
    EXPECT_EQ(e.recordCount, QStringLiteral("0"));
}

TEST_F(StockListsTest, TheSearchListsEveryValueAndFindsTheRowsOfTheOneChosen) {
    // The five rows include three named Tea and one with an empty name. They are entered out of
    // name order.
    item(QStringLiteral("Tea"), {{QStringLiteral("StockNo"), "3"}});
    item(QStringLiteral("coffee"), {{QStringLiteral("StockNo"), "1"}});
    item(QStringLiteral("Tea"), {{QStringLiteral("StockNo"), "2"}});
    item(QStringLiteral(""), {{QStringLiteral("StockNo"), "4"}});
    item(QStringLiteral("Tea"), {{QStringLiteral("StockNo"), "5"}});
    StockEntry& e = open();
    core::flags().StockQueryMode = true;
    e.chooseSearchField(data::StockField::Item);
    // The value list drops the empty name, keeps each duplicate Tea, and orders the names without
    // case.
    EXPECT_EQ(e.searchValues().values(), (QStringList{"coffee", "Tea", "Tea", "Tea"}));
    // The first entry goes into the box and is found.
    EXPECT_EQ(e.searchText, QStringLiteral("coffee"));
    EXPECT_EQ(e.searchIndex(), 0);
    EXPECT_EQ(items(), (QStringList{"coffee"}));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Find"));
    // The search leaves code 1, the Group code, and label "Find". It does not clear the query
    // flag.
    EXPECT_EQ(core::flags().StockSortCode, 1);
    EXPECT_TRUE(core::flags().StockQueryMode);

    e.searchTextChanged(QStringLiteral("te"));
    // "te" picks index 1, the first Tea, and selects every row of that name.
    EXPECT_EQ(e.searchIndex(), 1);
    EXPECT_EQ(items(), (QStringList{"Tea", "Tea", "Tea"}));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Find"));

    e.searchTextChanged(QStringLiteral("zz"));
    // A text matching no entry gives index -1 and the label "Search". It does not re-read the
    // rows.
    EXPECT_EQ(e.searchIndex(), -1);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Search"));
    EXPECT_EQ(items(), (QStringList{"Tea", "Tea", "Tea"})) << "no entry: the rows stay";

    // Choosing an entry from the list searches for it even though the box text matches nothing.
    e.chooseSearchEntry(0);
    EXPECT_EQ(items(), (QStringList{"coffee"}));
    EXPECT_EQ(e.orderLabel, QStringLiteral("Find"));

    // A sort empties the box without a search.
    e.sortByGroup();
    // The sort leaves the label "Group" and shows no dialog.
    EXPECT_TRUE(e.searchText.isEmpty());
    EXPECT_EQ(e.orderLabel, QStringLiteral("Group"));
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(StockListsTest, TheSearchOfAnEmptyTableOrWithoutAFieldFindsNothing) {
    StockEntry& e = open();
    dialogs->answer(MsgResult::Ok);
    // With no field chosen, choosing an entry only shows "Select Field", answered by the Ok queued
    // above.
    e.chooseSearchEntry(0);
    EXPECT_EQ(titles(), (QStringList{"Select Field"}));
    e.chooseSearchField(data::StockField::Category);
    // An empty table gives an empty list, an empty box and index -1. The search still sets the
    // label "Search" and code 1.
    EXPECT_EQ(e.searchValues().size(), 0);
    EXPECT_TRUE(e.searchText.isEmpty());
    EXPECT_EQ(e.searchIndex(), -1);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Search"));
    EXPECT_EQ(core::flags().StockSortCode, 1);
}

} // namespace
