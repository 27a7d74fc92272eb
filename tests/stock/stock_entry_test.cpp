// The stock window's records on a real stock file: what an Add stores, what
// browsing leaves alone, what two tills see of each other's changes, the
// stock write lock, the moves and their recoveries, and refused stores.
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "data/stock_counts.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/supplier_names.h"
#include "settings/settings_store.h"
#include "stock/stock_entry.h"
#include "support/till_folder.h"

#include "../sales/stock_fixture.h"
#include "stock_records_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace bv;
using platform::MsgResult;
using stock::EntryState;
using stock::ItemBox;
using stock::Level;
using stock::Move;
using stock::PriceColumn;
using stock::StockEntry;

namespace {

// The stock records' fixture, with the customer file for the supplier list.
class StockEntryTest : public test::StockRecordsTest {
protected:
    // The customer file is opened after the base fixture's setup, so the Suppliers table that
    // suppliers() reads exists for every test; TearDown drops it before the base tears down, in
    // the reverse order.
    void SetUp() override {
        StockRecordsTest::SetUp();
        customer = data::openLocalFile(QStringLiteral("Customer.mdb"));
    }
    void TearDown() override {
        customer.reset();
        StockRecordsTest::TearDown();
    }

    // Another till: its own connections and its own side of the interlock.
    std::shared_ptr<platform::Database> other(const char* file) {
        // Each call opens a fresh private connection, apart from the window's own, so writes made
        // through it stand for another till's. The connection lasts as long as the returned
        // pointer, which is why the busy-file test keeps one in a local to hold its transaction
        // open.
        return platform::Database::openPrivate(folder->file(QLatin1String(file)));
    }
    // Reads the global lock counts through a separate Prefs connection, so it sees what other
    // tills would see. Throughout this file N1 is 1 while the stock write lock is held and 0 when
    // it is free.
    int n1() { return data::readGlobalLocks(*other("Prefs.mdb")).N1; }
    // Returns the new row's ID so that later stored() calls can read back exactly that row.
    qint64 add(const test::StockFields& fields) {
        test::addStockItem(*stockDb, fields);
        return stockDb->lastInsertRowId();
    }
    qint64 item(const QString& name, const QString& group) {
        return add({{QStringLiteral("Item"), name}, {QStringLiteral("Group"), group}});
    }
    // The field name is quoted as an identifier because some column names, Group among them, are
    // SQL keywords. The key is bound as a parameter.
    QVariant stored(qint64 key, const char* field) {
        return stockDb->scalar(QStringLiteral("SELECT %1 FROM Table1 WHERE ID = ?")
                                   .arg(platform::quoteIdentifier(QLatin1String(field))),
                               {key});
    }
    // Every value of every row, doubles to the last bit.
    QString dump() {
        // Comparing two dumps shows whether anything was written between them. Doubles are printed
        // to 17 significant digits, so even a rewrite that changes only the last bit shows. Other
        // values carry their type name, so a value stored again with the same text but a different
        // type also shows.
        QString out;
        for (const platform::Row& r :
             stockDb->query(QStringLiteral("SELECT * FROM Table1 ORDER BY ID"))) {
            for (const QVariant& v : r)
                out += v.isNull() ? QStringLiteral("NULL")
                       : v.typeId() == QMetaType::Double
                           ? QString::number(v.toDouble(), 'g', 17)
                           : QStringLiteral("%1:%2").arg(QLatin1String(v.typeName()), v.toString());
            out += QLatin1Char('\n');
        }
        return out;
    }
    // Titles of every box shown so far, input and message boxes alike, in the order they appeared.
    // Cases record the count first and compare only the slice shown during their own actions.
    QStringList titlesShown() {
        QStringList t;
        for (const auto& s : dialogs->shown())
            t << (s.isInput ? s.in.title : s.msg.title);
        return t;
    }
    StockEntry::SupplierReader suppliers() {
        // The reader queries the customer file each time the window calls it, so suppliers
        // inserted earlier in a test are seen.
        return [this] { return registers::supplierNames(*customer); };
    }

    std::shared_ptr<platform::Database> customer;
};

TEST_F(StockEntryTest, AnAddInProfitModeStoresTheRowPricedFromTheDefaults) {
    // Profit 50%, first tax 12.5% and second tax 0 on all four levels; category 1's B, C and
    // Special offsets are 10, 20 and -10.
    auto& s = settings::settings();
    s.set(QStringLiteral("ProfitDef"), QStringLiteral("50"));
    for (const char* f : {"TaxDef", "TaxDefB", "TaxDefC", "TaxDefS"})
        s.set(QLatin1String(f), QStringLiteral("12.5"));
    for (const char* f : {"Tax2Def", "Tax2DefB", "Tax2DefC", "Tax2DefS"})
        s.set(QLatin1String(f), QStringLiteral("0"));
    // Two stock defaults that differ, so a new item that takes one for the
    // other shows.
    s.set(QStringLiteral("MinStockDef"), QStringLiteral("4"));
    s.set(QStringLiteral("ReorderDef"), QStringLiteral("9"));
    s.set(QStringLiteral("DefaultAutoFill"), true);
    s.set(QStringLiteral("PriceB1"), QStringLiteral("10"));
    s.set(QStringLiteral("PriceC1"), QStringLiteral("20"));
    s.set(QStringLiteral("PriceS1"), QStringLiteral("-10"));
    customer->exec(QStringLiteral("INSERT INTO Suppliers (SupplierNo, Company) VALUES ('1', "
                                  "'Acme'), ('2', 'Bolt')"));

    StockEntry& e = open();
    // Starting the Add takes the stock write lock, which the N1 check below confirms, and fills
    // supplierList from the reader.
    ASSERT_TRUE(e.add(QStringLiteral("Fruit"), suppliers()));
    EXPECT_EQ(e.state(), EntryState::Add);
    EXPECT_EQ(n1(), 1);
    EXPECT_EQ(e.supplierList, (QStringList{QStringLiteral("Acme"), QStringLiteral("Bolt")}));
    e.setText(ItemBox::Item, QStringLiteral("Apples"));
    // A successful Update returns the window to Browse and gives the lock back.
    ASSERT_TRUE(e.update());
    EXPECT_EQ(e.state(), EntryState::Browse);
    EXPECT_EQ(n1(), 0);

    const auto rows = stockDb->query(QStringLiteral("SELECT ID FROM Table1"));
    ASSERT_EQ(rows.size(), 1u);
    const qint64 k = rows.front()[0].toLongLong();
    // The unit, cost and price category are not set here, so these values are the window's own
    // defaults for a new row. The supplier stored is the first company in the list.
    EXPECT_EQ(stored(k, "Unit").toString(), QStringLiteral("each"));
    EXPECT_EQ(stored(k, "Cost").toDouble(), 1);
    EXPECT_EQ(stored(k, "PriceCat").toString(), QStringLiteral("1"));
    EXPECT_EQ(stored(k, "Group").toString(), QStringLiteral("Fruit"));
    EXPECT_EQ(stored(k, "Supplier").toString(), QStringLiteral("Acme"));
    EXPECT_EQ(stored(k, "LowStockAlarm").toDouble(), 4);
    EXPECT_EQ(stored(k, "Reorder").toDouble(), 9);
    const char* margins[] = {"Margin", "MarginB", "MarginC", "SpecMargin"};
    const char* excls[] = {"PriceExclTax", "PriceExclTaxB", "PriceExclTaxC", "SpecExcl"};
    const char* spits[] = {"SPITA", "SPITB", "SPITC", "SPITS"};
    // These fit a cost of 1: margin 50 raised by 10%, 20% and -10% of itself gives 55, 60 and 45.
    // Cost × (1 + margin/100) gives the excl-tax prices, e.g. 1.55. Adding the 12.5% tax and
    // rounding to two places gives the SPIT column, e.g. 1.55 × 1.125 = 1.74375 → 1.74.
    const double margin[] = {50, 55, 60, 45};
    const double excl[] = {1.5, 1.55, 1.6, 1.45};
    const double spit[] = {1.69, 1.74, 1.80, 1.63};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(stored(k, margins[i]).toDouble(), margin[i]) << margins[i];
        EXPECT_DOUBLE_EQ(stored(k, excls[i]).toDouble(), excl[i]) << excls[i];
        EXPECT_DOUBLE_EQ(stored(k, spits[i]).toDouble(), spit[i]) << spits[i];
    }

    // The next Add offers the supplier of the row just added, and the list
    // holds each company once.
    ASSERT_TRUE(e.add(QStringLiteral("Fruit"), suppliers()));
    EXPECT_EQ(e.text(ItemBox::Supplier), QStringLiteral("Acme"));
    EXPECT_EQ(e.supplierList.size(), 2);
    // Cancel ends the second Add so the stock lock is not left held when the test ends.
    e.cancel();
}

// The fifth price category's percentages come from the General page like
// the other four's; each category's differ, so one read for another shows.
TEST_F(StockEntryTest, AnItemOfPriceCategoryFiveFillsFromTheFifthPercentages) {
    auto& s = settings::settings();
    // Categories 1 to 4 get small, distinct offsets (B = c, C = 10 + c, S = 20 + c); category 5
    // gets 50, 60 and -10.
    for (int c = 1; c <= 5; ++c) {
        const QString n = QString::number(c);
        s.set(QStringLiteral("PriceB") + n, QString::number(c == 5 ? 50 : c));
        s.set(QStringLiteral("PriceC") + n, QString::number(c == 5 ? 60 : 10 + c));
        s.set(QStringLiteral("PriceS") + n, QString::number(c == 5 ? -10 : 20 + c));
    }
    s.set(QStringLiteral("DefaultAutoFill"), true);
    StockEntry& e = open();
    ASSERT_TRUE(e.add(QStringLiteral("Fruit"), suppliers()));
    e.setText(ItemBox::Item, QStringLiteral("Plums"));
    // The category is set before the profit is typed, so the level prices are filled from category
    // 5's percentages. Focus is reported before the text is set, in the order an operator's typing
    // would follow.
    e.price().setText(stock::PriceBox::PriceCat, QStringLiteral("5"));
    e.price().profitFocused(Level::A, false);
    e.price().setText(Level::A, PriceColumn::Profit, QStringLiteral("100"));
    ASSERT_TRUE(e.update());
    const qint64 k = stockDb->scalar(QStringLiteral("SELECT ID FROM Table1")).toLongLong();
    EXPECT_EQ(stored(k, "PriceCat").toString(), QStringLiteral("5"));
    // Profit 100 raised by 50%, 60% and -10% gives 150, 160 and 90. Category 1's offsets of 1, 11
    // and 21 would give 101, 111 and 121 instead.
    EXPECT_DOUBLE_EQ(stored(k, "Margin").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored(k, "MarginB").toDouble(), 150);
    EXPECT_DOUBLE_EQ(stored(k, "MarginC").toDouble(), 160);
    EXPECT_DOUBLE_EQ(stored(k, "SpecMargin").toDouble(), 90);
}

TEST_F(StockEntryTest, AnEmptySuppliersTableGivesAnEmptySupplierAtTheFirstTry) {
    StockEntry& e = open();
    ASSERT_TRUE(e.add(QStringLiteral("Fruit"), suppliers()));
    // An empty supplier list leaves the box empty, and RestartCounter staying 0 shows this was not
    // treated as a failed start needing a retry.
    EXPECT_EQ(e.text(ItemBox::Supplier), QString());
    EXPECT_EQ(e.RestartCounter, 0);
    ASSERT_TRUE(e.update());
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 1);
}

TEST_F(StockEntryTest, BrowsingAndAnEmptyQuickUpdateStoreNothing) {
    // Priced by hand at cost 0; priced with the tax in the price under two
    // taxes; and a stock value that a sale left behind.
    add({{QStringLiteral("Item"), QStringLiteral("Handmade")},
         {QStringLiteral("Group"), QStringLiteral("Crafts")},
         {QStringLiteral("HandPrice"), 10},
         {QStringLiteral("PriceExclTax"), 10},
         {QStringLiteral("PriceInclTax"), 11.25},
         {QStringLiteral("SPITA"), 11.25},
         {QStringLiteral("TaxRate"), 12.5},
         {QStringLiteral("StockCount"), 3},
         {QStringLiteral("UseSpecial"), 1},
         {QStringLiteral("Special"), 1}});
    add({{QStringLiteral("Item"), QStringLiteral("Tea")},
         {QStringLiteral("Group"), QStringLiteral("Drinks")},
         {QStringLiteral("Cost"), 5},
         {QStringLiteral("TaxRate"), 12.5},
         {QStringLiteral("Tax2Rate"), 2.5},
         {QStringLiteral("Margin"), 104.444444444444},
         {QStringLiteral("HandPrice"), 10},
         {QStringLiteral("PriceExclTax"), 10},
         {QStringLiteral("PriceInclTax"), 11.5},
         {QStringLiteral("SPITA"), 11.5}});
    add({{QStringLiteral("Item"), QStringLiteral("Zinc")},
         {QStringLiteral("Group"), QStringLiteral("Hardware")},
         {QStringLiteral("Cost"), 2},
         {QStringLiteral("StockCount"), 5},
         {QStringLiteral("StockValue"), 4}});
    // The snapshot is taken before the window opens, so any write from opening, browsing or the
    // quick update would change the dump.
    const QString before = dump();

    StockEntry& e = open();
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Handmade"));
    // The stored tax rate of 12.5 is shown with two decimals.
    EXPECT_EQ(e.price().text(Level::A, PriceColumn::Tax1), QStringLiteral("12.50"));
    // Traced over Handmade, Tea, Zinc: First → Handmade, Next → Tea, Next → Zinc, Prev → Tea, Last
    // → Zinc, and Next on the last row stays on Zinc. The Prev below then lands on Tea.
    for (Move m : {Move::First, Move::Next, Move::Next, Move::Prev, Move::Last, Move::Next})
        e.move(m);
    e.move(Move::Prev);
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Tea"));
    // Tea's excl price of 10 plus 12.5% and 2.5% taxes gives 10 × 1.15 = 11.50.
    EXPECT_EQ(e.price().text(Level::A, PriceColumn::InclShown), QStringLiteral("11.50"));
    // Nothing was typed, so the quick update on Tea has nothing to store. Zinc's stale value of 4,
    // against 2 × 5 = 10, is never on the row being stored.
    e.quickUpdate();
    EXPECT_TRUE(e.close());
    EXPECT_EQ(dump(), before);
}

TEST_F(StockEntryTest, OnlyTheChangedFieldsAreWrittenSoAnotherTillsChangesStay) {
    const qint64 milk = add({{QStringLiteral("Item"), QStringLiteral("Milk")},
                             {QStringLiteral("Group"), QStringLiteral("Dairy")},
                             {QStringLiteral("Cost"), 1},
                             {QStringLiteral("StockCount"), 14},
                             {QStringLiteral("PriceGroup"), QStringLiteral("Price B")}});
    item(QStringLiteral("Yoghurt"), QStringLiteral("Dairy"));
    StockEntry& e = open();
    // Only Item is changed while editing, so only Item is written and the other till's StockCount
    // change below survives.
    e.beginEdit();
    e.setText(ItemBox::Item, QStringLiteral("Milk 1L"));
    // Till B sells 3 while A edits.
    ASSERT_TRUE(data::adjustStockCount(*other("Stock.mdb"), milk, -3));
    ASSERT_TRUE(e.update());
    // 11 rather than 14 shows the window did not write back the count it had read.
    EXPECT_EQ(stored(milk, "StockCount").toDouble(), 11);
    EXPECT_EQ(stored(milk, "Item").toString(), QStringLiteral("Milk 1L"));
    // A price changed while browsing goes with the move; the hub's price
    // level on the first row is no field of the window.
    e.price().profitFocused(Level::A, false);
    e.price().setText(Level::A, PriceColumn::Profit, QStringLiteral("100"));
    // The stock value shown (the count this window read, times the cost)
    // goes with them.
    EXPECT_EQ(e.pendingFields(),
              (QStringList{QStringLiteral("StockValue"), QStringLiteral("Margin"),
                           QStringLiteral("HandPrice"), QStringLiteral("PriceExclTax"),
                           QStringLiteral("PriceInclTax"), QStringLiteral("SPITA")}));
    // Its other levels are 0.00: stored as it is when the operator says so.
    dialogs->answer(MsgResult::Yes);
    // The move stores the pending fields before leaving Milk.
    e.move(Move::Next);
    EXPECT_EQ(stored(milk, "Margin").toDouble(), 100);
    // A profit of 100% on a cost of 1 gives an excl price of 2.
    EXPECT_EQ(stored(milk, "PriceExclTax").toDouble(), 2);
    EXPECT_EQ(stored(milk, "PriceGroup").toString(), QStringLiteral("Price B"));
    EXPECT_EQ(stored(milk, "StockCount").toDouble(), 11);
}

TEST_F(StockEntryTest, StartingAnAddStoresNothingOnTheCurrentRow) {
    // With tax included in the price, a store of Tea's row would recompute its prices; the dumps
    // show none happens.
    settings::settings().set(QStringLiteral("InclTaxInPrice"), true);
    add({{QStringLiteral("Item"), QStringLiteral("Tea")},
         {QStringLiteral("Group"), QStringLiteral("Drinks")},
         {QStringLiteral("Cost"), 5},
         {QStringLiteral("HandPrice"), 10},
         {QStringLiteral("PriceExclTax"), 10}});
    const QString before = dump();
    StockEntry& e = open();
    ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
    e.cancel();
    // Cancel brings back the row that was shown before the Add.
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Tea"));
    e.move(Move::Next);
    EXPECT_EQ(dump(), before);
    ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
    e.setText(ItemBox::Item, QStringLiteral("Coffee"));
    ASSERT_TRUE(e.update());
    // The new row has a higher ID and the dump is in ID order, so the old rows' text must still be
    // the dump's prefix.
    EXPECT_TRUE(dump().startsWith(before)) << "the row shown before the Add changed";
}

TEST_F(StockEntryTest, TheStockLockIsHeldForTheAddAndReleasedOnceOnEveryWayOut) {
    item(QStringLiteral("Tea"), QStringLiteral("Drinks"));
    StockEntry& e = open();
    EXPECT_EQ(n1(), 0);
    ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
    EXPECT_EQ(n1(), 1);
    e.cancel();
    EXPECT_EQ(n1(), 0);
    ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
    ASSERT_TRUE(e.update());
    EXPECT_EQ(n1(), 0);

    // A failed Add gives the lock back once: another till's lock, taken
    // after, stays when this window goes.
    dialogs->answer(MsgResult::Ok);
    // A reader that throws makes the Add fail after the lock was taken. The window goes to
    // AddFailed, shows the error box, and has already given the lock back before any Cancel.
    EXPECT_FALSE(e.add(QStringLiteral("Drinks"), []() -> QStringList {
        throw platform::DbError(QStringLiteral("The customer file is damaged."));
    }));
    EXPECT_EQ(e.state(), EntryState::AddFailed);
    EXPECT_EQ(titlesShown().back(), QStringLiteral("Record Entry Error"));
    EXPECT_EQ(n1(), 0);
    e.cancel();
    EXPECT_EQ(e.state(), EntryState::Browse);
    // Another till takes the lock after this window gave its own back.
    data::MultiUserInterlock tillB(other("Prefs.mdb"));
    ASSERT_TRUE(tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
    // Destroying the window must not release again: N1 staying at 1 shows tillB's lock is left in
    // place.
    entry.reset();
    EXPECT_EQ(n1(), 1);
}

// However an Add, an Edit or a Delete ends, this till holds no stock lock
// afterwards (other tills' sales would wait for it and fail), and none is
// left for the window's going to give back.
TEST_F(StockEntryTest, EveryWayAnAddAnEditOrADeleteEndsLeavesTheStockLockFree) {
    // A BEFORE trigger that aborts every statement of the given kind on Table1 with the message
    // 'the disk is full', standing for a file that refuses the write.
    const auto refuse = [this](const char* when) {
        stockDb->execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON Table1 BEGIN "
                                           "SELECT RAISE(ABORT, 'the disk is full'); END;")
                                .arg(QLatin1String(when)));
    };
    const auto allow = [this] {
        // IF EXISTS lets this run when no trigger is present.
        stockDb->execScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse;"));
    };
    // A reader that always throws, standing for a supplier list that cannot be read.
    const auto unreadable = []() -> QStringList {
        throw platform::DbError(QStringLiteral("The customer file is damaged."));
    };
    struct Case {
        const char* name;
        bool empty; // the table holds no item
        std::function<void(StockEntry&)> act;
        QStringList titles;  // the boxes shown
        bool closes = false; // then "Cl&ose", and the window goes
    };
    const std::vector<Case> cases = {
        {"Add, then Update",
         false,
         [this](StockEntry& e) {
             ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
             EXPECT_EQ(n1(), 1);
             ASSERT_TRUE(e.update());
         },
         {}},
        {"Add, then Cancel",
         false,
         [this](StockEntry& e) {
             ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
             e.cancel();
         },
         {}},
        {"Add refused: what was typed on the row shown is too long to store",
         false,
         [this](StockEntry& e) {
             // One character over the 50-character limit. Starting the Add must first store the
             // row shown, so the refusal keeps the window in Browse with the text as typed.
             e.setText(ItemBox::Item, QString(51, QLatin1Char('x')));
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.add(QStringLiteral("Drinks"), suppliers()));
             EXPECT_EQ(e.state(), EntryState::Browse);
             EXPECT_EQ(e.text(ItemBox::Item), QString(51, QLatin1Char('x')));
             // The text is put back within the limit before the window goes.
             e.setText(ItemBox::Item, QStringLiteral("Tea"));
         },
         {QStringLiteral("Too Many Characters")}},
        {"Add refused: the file refuses what was typed on the row shown",
         false,
         [&](StockEntry& e) {
             // Only UPDATE is refused, so it is storing the changed Category of the row shown that
             // fails, and the Add never starts.
             refuse("UPDATE");
             e.setText(ItemBox::Category, QStringLiteral("Tins"));
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.add(QStringLiteral("Drinks"), suppliers()));
             allow();
         },
         {QStringLiteral("Stock Item Not Stored")}},
        {"Add refused: another till holds the lock",
         false,
         [this](StockEntry& e) {
             data::MultiUserInterlock tillB(other("Prefs.mdb"));
             // While tillB holds N1, the Add waits, then refuses with the busy box and leaves this
             // window without the lock.
             ASSERT_TRUE(tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.add(QStringLiteral("Drinks"), suppliers()));
             EXPECT_FALSE(e.holdsLock());
             // Released here so the loop's own take afterwards can succeed.
             tillB.ReleaseWriteLock(data::WriteLock::N1);
         },
         {QStringLiteral("Stock Database Busy")}},
        {"Add failed on an unreadable supplier list, then Cancel",
         false,
         [&](StockEntry& e) {
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.add(QStringLiteral("Drinks"), unreadable));
             EXPECT_EQ(e.state(), EntryState::AddFailed);
             e.cancel();
         },
         {QStringLiteral("Record Entry Error")}},
        {"Add failed five times on an empty table",
         true,
         [&](StockEntry& e) {
             dialogs->answer(MsgResult::Ok);
             // On an empty table the start is retried, five times by the dedicated test below, yet
             // only one box is shown.
             EXPECT_FALSE(e.add(QStringLiteral("Drinks"), unreadable));
         },
         {QStringLiteral("Record Entry Error")}},
        {"Add, Update refused by the file, then Cancel",
         false,
         [&](StockEntry& e) {
             ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
             // The trigger is added after the Add has started, so only the INSERT done by Update
             // is refused. The window stays in Add with the lock until Cancel.
             refuse("INSERT");
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.update());
             EXPECT_EQ(e.state(), EntryState::Add);
             allow();
             e.cancel();
         },
         {QStringLiteral("Stock Item Not Stored")}},
        {"Add, Update refused for a box that holds no number, then Update",
         false,
         [](StockEntry& e) {
             // An empty reader is passed, and the Add still starts.
             ASSERT_TRUE(e.add(QStringLiteral("Drinks"), {}));
             // The first Update refuses the non-number without a message box; the titles expected
             // are empty. The second Update then stores the row.
             e.setText(ItemBox::Reorder, QStringLiteral("12abc"));
             EXPECT_FALSE(e.update());
             ASSERT_TRUE(e.update());
         },
         {}},
        {"Add, then Close",
         false,
         [](StockEntry& e) { ASSERT_TRUE(e.add(QStringLiteral("Drinks"), {})); },
         {},
         true},
        {"Edit, then Update",
         false,
         [](StockEntry& e) {
             e.beginEdit();
             e.setText(ItemBox::Category, QStringLiteral("Tins"));
             ASSERT_TRUE(e.update());
         },
         {}},
        {"Edit, Update refused by the file, then Update",
         false,
         [&](StockEntry& e) {
             e.beginEdit();
             e.setText(ItemBox::Category, QStringLiteral("Tins"));
             refuse("UPDATE");
             dialogs->answer(MsgResult::Ok);
             EXPECT_FALSE(e.update());
             allow();
             ASSERT_TRUE(e.update());
         },
         {QStringLiteral("Stock Item Not Stored")}},
        {"Delete answered Yes",
         false,
         [this](StockEntry& e) {
             // Yes answers the "Delete Item?" box, so the only row goes.
             dialogs->answer(MsgResult::Yes);
             e.deleteCurrent();
             EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 0);
         },
         {QStringLiteral("Delete Item?")}},
        {"Delete answered No",
         false,
         [this](StockEntry& e) {
             dialogs->answer(MsgResult::No);
             e.deleteCurrent();
         },
         {QStringLiteral("Delete Item?")}},
        {"Delete refused: another till holds the lock",
         false,
         [this](StockEntry& e) {
             data::MultiUserInterlock tillB(other("Prefs.mdb"));
             ASSERT_TRUE(tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
             // Answers are queued in order: Yes for the confirmation, then Ok for the busy box.
             dialogs->answer(MsgResult::Yes).answer(MsgResult::Ok);
             e.deleteCurrent();
             tillB.ReleaseWriteLock(data::WriteLock::N1);
         },
         {QStringLiteral("Delete Item?"), QStringLiteral("Stock Database Busy")}},
        {"Delete with no item to delete",
         true,
         [this](StockEntry& e) {
             // On an empty table the confirmation is still asked before the delete error is shown.
             dialogs->answer(MsgResult::Yes).answer(MsgResult::Ok);
             e.deleteCurrent();
         },
         {QStringLiteral("Delete Item?"), QStringLiteral("Record Delete Error")}},
        {"Delete refused by the file",
         false,
         [&](StockEntry& e) {
             refuse("DELETE");
             dialogs->answer(MsgResult::Yes).answer(MsgResult::Ok);
             e.deleteCurrent();
             allow();
             EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 1);
         },
         {QStringLiteral("Delete Item?"), QStringLiteral("Record Delete Error")}},
    };
    // Each case gets a cleared table, seeded with one Tea row unless the case runs on an empty
    // table, and a newly opened window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stockDb->exec(QStringLiteral("DELETE FROM Table1"));
        if (!c.empty) item(QStringLiteral("Tea"), QStringLiteral("Drinks"));
        StockEntry& e = open();
        const auto shownBefore = dialogs->shown().size();
        c.act(e);
        // Only the boxes shown during the case's own actions are compared.
        EXPECT_EQ(titlesShown().mid(static_cast<int>(shownBefore)), c.titles);
        // Closing cases only check that the close succeeds and that the window's going leaves N1
        // at 0. They skip the other-till check below.
        if (c.closes) {
            EXPECT_TRUE(e.close());
            entry.reset();
            EXPECT_EQ(n1(), 0);
            continue;
        }
        EXPECT_FALSE(e.holdsLock());
        EXPECT_EQ(n1(), 0);
        // Another till may take it now, and this window's going leaves
        // that lock alone.
        data::MultiUserInterlock tillB(other("Prefs.mdb"));
        // If this take fails, the window or a case still holds the lock. The release is then
        // skipped, so as not to drop a lock this check never took.
        const bool taken = tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs);
        EXPECT_TRUE(taken) << "another till cannot take the stock lock";
        // With tillB holding N1, destroying the window must leave the count at 1.
        entry.reset();
        if (taken) {
            EXPECT_EQ(n1(), 1);
            tillB.ReleaseWriteLock(data::WriteLock::N1);
        }
        EXPECT_EQ(n1(), 0);
    }
}

TEST_F(StockEntryTest, AFailingAddOnAnEmptyTableIsTriedFiveTimesThenTold) {
    StockEntry& e = open();
    int tries = 0;
    dialogs->answer(MsgResult::Ok);
    // Each start calls the reader, so tries counts the attempts made before the failure is
    // reported.
    EXPECT_FALSE(e.add(QStringLiteral("Drinks"), [&tries]() -> QStringList {
        ++tries;
        throw platform::DbError(QStringLiteral("The customer file is damaged."));
    }));
    EXPECT_EQ(tries, 5);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    // The box text begins with the fixed message and contains the thrown error's text.
    EXPECT_TRUE(dialogs->shown()[0].msg.text.startsWith(
        QStringLiteral("There is a record entry problem. Please close this form and retry.")));
    EXPECT_TRUE(dialogs->shown()[0].msg.text.contains(QStringLiteral("damaged")));
    EXPECT_EQ(n1(), 0);
}

TEST_F(StockEntryTest, AStockLockHeldElsewhereIsWaitedForThenStartsNothing) {
    item(QStringLiteral("Tea"), QStringLiteral("Drinks"));
    data::MultiUserInterlock tillB(other("Prefs.mdb"));
    ASSERT_TRUE(tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
    StockEntry& e = open();
    const int sleepsBefore = seams->sleeps();
    dialogs->answer(MsgResult::Ok);
    EXPECT_FALSE(e.add(QStringLiteral("Drinks"), suppliers()));
    // The number of sleeps equals pollBound(kStockLockPollMs): the Add polls for the whole bound
    // before giving up.
    EXPECT_EQ(seams->sleeps() - sleepsBefore,
              data::MultiUserInterlock::pollBound(data::kStockLockPollMs));
    EXPECT_EQ(titlesShown(), QStringList{QStringLiteral("Stock Database Busy")});
    EXPECT_EQ(e.state(), EntryState::Browse);
    // The Add never started, so Tea, the row shown before, is still shown.
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Tea"));
    tillB.ReleaseWriteLock(data::WriteLock::N1);
}

TEST_F(StockEntryTest, AFileHeldPastTheBusyTimeoutKeepsTheAddForAnotherUpdate) {
    StockEntry& e = open();
    ASSERT_TRUE(e.add(QStringLiteral("Drinks"), suppliers()));
    e.setText(ItemBox::Item, QStringLiteral("Tea"));
    // A zero busy timeout makes the window's write fail at once rather than wait for the holder.
    stockDb->setBusyTimeout(0);
    auto holder = other("Stock.mdb");
    // BEGIN IMMEDIATE takes the file's write lock on the other connection, so the window's insert
    // cannot proceed.
    holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
    dialogs->answer(MsgResult::Ok);
    EXPECT_FALSE(e.update());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].msg.text.contains(QStringLiteral("in use")));
    EXPECT_EQ(e.state(), EntryState::Add);
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Tea"));
    // The file refusal keeps the Add, what was typed and the stock lock, so Update can be pressed
    // again.
    EXPECT_EQ(n1(), 1);
    // Rolling back frees the file, and the second Update stores exactly one Tea row and gives the
    // lock back.
    holder->exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(e.update());
    EXPECT_EQ(
        stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1 WHERE Item = 'Tea'")).toInt(),
        1);
    EXPECT_EQ(n1(), 0);
}

TEST_F(StockEntryTest, TheMovesAtTheEndsAndOverRowsDeletedAtAnotherTill) {
    struct Case {
        const char* name;
        Move start;        // where the case starts
        // Deleting b1 on another connection makes the window's neighbour on either side a deleted
        // row.
        bool deleteMiddle; // another till deletes "b1" first
        std::function<void(StockEntry&)> act;
        const char* shown;  // the item shown afterwards
        QStringList titles; // the boxes shown
    };
    const std::vector<Case> cases = {
        {"Next on the last row stays there",
         Move::Last,
         false,
         [](StockEntry& e) { EXPECT_FALSE(e.move(Move::Next)); },
         "c1",
         {}},
        {"Prev on the first row stays there",
         Move::First,
         false,
         [](StockEntry& e) { e.move(Move::Prev); },
         "a1",
         {}},
        {"Next over a deleted row goes to the last",
         Move::First,
         true,
         [](StockEntry& e) { e.move(Move::Next); },
         "c1",
         {}},
        {"Prev over a deleted row goes to the first",
         Move::Last,
         true,
         [](StockEntry& e) { e.move(Move::Prev); },
         "a1",
         {}},
        {"Quick Update on a row deleted meanwhile",
         Move::First,
         false,
         [this](StockEntry& e) {
             e.move(Move::Next);
             // b1 goes through another connection while the window still shows it.
             other("Stock.mdb")->exec(QStringLiteral("DELETE FROM Table1 WHERE Item = 'b1'"));
             dialogs->answer(MsgResult::Ok);
             // The quick update finds no row, shows "No Such Item", and the window ends on a1.
             e.quickUpdate();
         },
         "a1",
         {QStringLiteral("No Such Item")}},
        {"Quick Update on the last row stores it and stays",
         Move::Last,
         false,
         [this](StockEntry& e) {
             e.setText(ItemBox::Category, QStringLiteral("Tins"));
             // The Category and the cost are stored without moving off c1.
             e.price().setText(stock::PriceBox::Cost, QStringLiteral("3.00"));
             e.quickUpdate();
             EXPECT_EQ(stockDb
                           ->scalar(QStringLiteral("SELECT Category FROM Table1 WHERE Item = "
                                                   "'c1'"))
                           .toString(),
                       QStringLiteral("Tins"));
         },
         "c1",
         {}},
        {"Deleting the last row shows the new last row",
         Move::Last,
         false,
         [this](StockEntry& e) {
             dialogs->answer(MsgResult::Yes);
             // After c1 is deleted the window shows b1, the new last row.
             e.deleteCurrent();
         },
         "b1",
         {QStringLiteral("Delete Item?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stockDb->exec(QStringLiteral("DELETE FROM Table1"));
        item(QStringLiteral("a1"), QStringLiteral("A"));
        item(QStringLiteral("b1"), QStringLiteral("B"));
        item(QStringLiteral("c1"), QStringLiteral("C"));
        StockEntry& e = open();
        // The start move runs before any other-till delete, so the window has read the full
        // three-row selection.
        e.move(c.start);
        if (c.deleteMiddle)
            other("Stock.mdb")->exec(QStringLiteral("DELETE FROM Table1 WHERE Item = 'b1'"));
        const auto shownBefore = dialogs->shown().size();
        c.act(e);
        EXPECT_EQ(e.text(ItemBox::Item), QLatin1String(c.shown));
        QStringList titles = titlesShown().mid(static_cast<int>(shownBefore));
        EXPECT_EQ(titles, c.titles);
        // The window is destroyed between cases so each case opens on a fresh one.
        entry.reset();
    }
}

TEST_F(StockEntryTest, NextInAnEmptySelectionRecoversOnTheLastRowOfTheGroupOrder) {
    StockEntry& e = open();
    EXPECT_EQ(e.orderLabel, QStringLiteral("0")) << "the Group sort of an empty table does nothing";
    const int beeps = seams->beeps();
    // Next in an empty selection fails, sets EndOfStockSelection and beeps once. It also recovers
    // with the Group order label, sort code 1 and a record count of "0".
    EXPECT_FALSE(e.move(Move::Next));
    EXPECT_TRUE(core::flags().EndOfStockSelection);
    EXPECT_EQ(e.orderLabel, QStringLiteral("Group"));
    EXPECT_EQ(e.recordCount, QStringLiteral("0"));
    EXPECT_EQ(seams->beeps() - beeps, 1);
    EXPECT_EQ(core::flags().StockSortCode, 1);
}

TEST_F(StockEntryTest, ARefusedStoreIsToldAndKeepsWhatWasTyped) {
    const qint64 k = item(QStringLiteral("Tea"), QStringLiteral("Drinks"));
    StockEntry& e = open();
    struct Case {
        const char* name;
        std::function<void(StockEntry&)> type;
        const char* title;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a text longer than its field",
         [](StockEntry& e) { e.setText(ItemBox::Item, QString(51, QLatin1Char('x'))); },
         "Too Many Characters", "The maximum length for this field is 50 characters"},
        {"a store the file refuses",
         [this](StockEntry& e) {
             stockDb->execScript(QStringLiteral(
                 "CREATE TRIGGER refuse BEFORE UPDATE ON Table1 BEGIN SELECT RAISE(ABORT, "
                 "'the disk is full'); END;"));
             e.setText(ItemBox::Item, QStringLiteral("Green Tea"));
         },
         "Stock Item Not Stored", "the disk is full"},
    };
    for (const Case& c : cases) {
        // Each round starts from a stored row with no trigger, so the snapshot holds Tea as
        // stored.
        SCOPED_TRACE(c.name);
        const QString before = dump();
        // Editing is started each round because the previous round's successful Update ended it.
        e.beginEdit();
        c.type(e);
        const auto shown = dialogs->shown().size();
        dialogs->answer(MsgResult::Ok);
        // Both refusals show one box with the case's title and text. The window stays in Edit and
        // nothing is written.
        EXPECT_FALSE(e.update());
        ASSERT_EQ(dialogs->shown().size(), shown + 1);
        EXPECT_EQ(dialogs->shown().back().msg.title, QLatin1String(c.title));
        // For the refused store, the text the trigger raised is passed into the box.
        EXPECT_TRUE(dialogs->shown().back().msg.text.contains(QLatin1String(c.text)));
        EXPECT_EQ(e.state(), EntryState::Edit);
        EXPECT_EQ(dump(), before);
        // The same refusal keeps a move from leaving the row.
        dialogs->answer(MsgResult::Ok);
        EXPECT_FALSE(e.move(Move::Next));
        EXPECT_EQ(dump(), before);
        // Harmless in the first round, where no trigger exists.
        stockDb->execScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse;"));
        // The text is put back to Tea so the Update can succeed and the next round starts from the
        // same stored row.
        e.setText(ItemBox::Item, QStringLiteral("Tea"));
        ASSERT_TRUE(e.update());
    }
    // A number box that holds no number: the number check's fallback, and
    // nothing stored until Update is pressed again.
    e.beginEdit();
    e.setText(ItemBox::MinStock, QStringLiteral("12abc"));
    // The non-number is refused and the box shows "0.00". The refusal is reported through
    // takeNumberRefusal, which yields the box concerned.
    EXPECT_FALSE(e.update());
    EXPECT_EQ(e.text(ItemBox::MinStock), QStringLiteral("0.00"));
    const auto refused = e.takeNumberRefusal();
    ASSERT_TRUE(refused && std::holds_alternative<ItemBox>(*refused));
    EXPECT_EQ(std::get<ItemBox>(*refused), ItemBox::MinStock);
    EXPECT_EQ(stored(k, "LowStockAlarm").toDouble(), 0);
    // The fallback "0.00" is not pending, so nothing is stored until the operator types again and
    // presses Update.
    EXPECT_TRUE(e.pendingFields().isEmpty());
    e.setText(ItemBox::MinStock, QStringLiteral("5"));
    ASSERT_TRUE(e.update());
    // Typing 5 and pressing Update stores it as the LowStockAlarm column.
    EXPECT_EQ(stored(k, "LowStockAlarm").toDouble(), 5);
}

TEST_F(StockEntryTest, ADeleteWaitsForTheStockLockAndTakesTheRowOut) {
    item(QStringLiteral("a1"), QStringLiteral("A"));
    item(QStringLiteral("b1"), QStringLiteral("B"));
    StockEntry& e = open();
    data::MultiUserInterlock tillB(other("Prefs.mdb"));
    ASSERT_TRUE(tillB.TakeWriteLock(data::WriteLock::N1, data::kStockLockPollMs));
    // The confirmation is answered Yes and then the busy box is answered Ok. The row count staying
    // at 2 shows the refused delete took nothing out.
    dialogs->answer(MsgResult::Yes).answer(MsgResult::Ok);
    e.deleteCurrent();
    EXPECT_EQ(titlesShown(),
              (QStringList{QStringLiteral("Delete Item?"), QStringLiteral("Stock Database Busy")}));
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 2);
    tillB.ReleaseWriteLock(data::WriteLock::N1);
    // With the lock free, the delete takes a1 out and shows b1. The selection's count drops to 1
    // and the lock is given back.
    dialogs->answer(MsgResult::Yes);
    e.deleteCurrent();
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 1);
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("b1"));
    EXPECT_EQ(e.selection().recordCount(), 1);
    EXPECT_EQ(n1(), 0);
    // Answering No leaves the count at 1.
    dialogs->answer(MsgResult::No);
    e.deleteCurrent();
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 1);
}

// Price mode; the operator types a hand price and leaves the box.
void typeHand(StockEntry& e, Level l, const QString& t) {
    // The hand box is focused before typing and then left. handLeft returning true means the typed
    // price was accepted.
    e.price().handFocused(l, false);
    e.price().setText(l, PriceColumn::Hand, t);
    ASSERT_TRUE(e.price().handLeft(l));
}

TEST_F(StockEntryTest, ARowThatWouldSellForNothingAtALevelIsStoredOnlyWhenTheOperatorSaysSo) {
    // This setting puts the price box in price mode, where hand prices are typed.
    settings::settings().set(QStringLiteral("StockPriceEntry"), true);
    StockEntry& e = open();
    ASSERT_TRUE(e.price().priceMode());
    ASSERT_TRUE(e.add(QStringLiteral("Fruit"), suppliers()));
    e.setText(ItemBox::Item, QStringLiteral("Figs"));
    e.price().setText(stock::PriceBox::Cost, QStringLiteral("2.25"));
    typeHand(e, Level::A, QStringLiteral("4.50"));

    // No, the default: nothing stored, the Add and what was typed kept.
    dialogs->answer(MsgResult::No);
    // No is the default answer, so the Update is refused and stores nothing. The Add, the lock and
    // what was typed all stay.
    EXPECT_FALSE(e.update());
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const auto& asked = dialogs->shown().back().msg;
    EXPECT_EQ(asked.title, QStringLiteral("Price of 0.00"));
    EXPECT_EQ(asked.text,
              QStringLiteral("Price B, Price C and Special are 0.00 while Price A is not, so this "
                             "item would sell for nothing at those price levels. Do you wish to "
                             "store it as it is?"));
    EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MsgResult::No);
    EXPECT_EQ(stockDb->scalar(QStringLiteral("SELECT count(*) FROM Table1")).toInt(), 0);
    EXPECT_EQ(e.state(), EntryState::Add);
    EXPECT_TRUE(e.holdsLock());
    EXPECT_EQ(e.text(ItemBox::Item), QStringLiteral("Figs"));
    // The level A excl price shows 4.5, taken from the hand price typed.
    EXPECT_EQ(e.price().text(Level::A, PriceColumn::Excl), QStringLiteral("4.5"));
    dialogs->answer(MsgResult::Yes);
    ASSERT_TRUE(e.update());
    const qint64 k = stockDb->scalar(QStringLiteral("SELECT ID FROM Table1")).toLongLong();
    EXPECT_EQ(stored(k, "PriceExclTax").toDouble(), 4.5);

    // Stored, the row is asked about only when its prices are written: its
    // name alone asks nothing.
    e.beginEdit();
    e.setText(ItemBox::Item, QStringLiteral("Dried Figs"));
    ASSERT_TRUE(e.update());
    EXPECT_EQ(stored(k, "Item").toString(), QStringLiteral("Dried Figs"));
    EXPECT_EQ(dialogs->shown().size(), 2u);
    // B and C priced, Special still 0.00: it alone is named.
    typeHand(e, Level::B, QStringLiteral("5"));
    typeHand(e, Level::C, QStringLiteral("5.50"));
    dialogs->answer(MsgResult::No);
    // Answered No, the quick update stores nothing: B's stored price stays 0 while its box keeps
    // 5.
    e.quickUpdate();
    ASSERT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown().back().msg.text,
              QStringLiteral("Special is 0.00 while Price A is not, so this item would sell for "
                             "nothing at that price level. Do you wish to store it as it is?"));
    EXPECT_EQ(stored(k, "PriceExclTaxB").toDouble(), 0);
    EXPECT_EQ(e.price().text(Level::B, PriceColumn::Excl), QStringLiteral("5"));
    // A move is refused the same way and stays on the row.
    dialogs->answer(MsgResult::No);
    // The move is refused by the same question, also answered No; it stays on the row and stores
    // nothing.
    EXPECT_FALSE(e.move(Move::First));
    EXPECT_EQ(stored(k, "PriceExclTaxC").toDouble(), 0);
    dialogs->answer(MsgResult::Yes);
    // Answered Yes, the quick update stores B and C's prices.
    e.quickUpdate();
    EXPECT_EQ(stored(k, "PriceExclTaxB").toDouble(), 5);
    EXPECT_EQ(stored(k, "PriceExclTaxC").toDouble(), 5.5);
    // Browsing the row as it now is asks nothing.
    e.move(Move::First);
    e.move(Move::Last);
    // Five boxes in all: No and Yes on the Update, No on the quick update, No on the move, and Yes
    // on the last quick update. The browsing moves add none.
    EXPECT_EQ(dialogs->shown().size(), 5u);
}

TEST_F(StockEntryTest, TheStockValueShownIsStoredWithTheRowAndByQuickUpdate) {
    // A value left stale by a sale at another till: 3.40 x 9 is 30.60.
    const qint64 nuts = add({{QStringLiteral("Item"), QStringLiteral("Nuts")},
                             {QStringLiteral("Group"), QStringLiteral("Dry")},
                             {QStringLiteral("Cost"), 3.4},
                             {QStringLiteral("StockCount"), 9},
                             {QStringLiteral("StockValue"), 34}});
    item(QStringLiteral("Oats"), QStringLiteral("Dry"));
    StockEntry& e = open();
    // The value shown is recomputed from cost × count, 3.4 × 9 = 30.60, not read from the stale
    // stored 34.
    EXPECT_EQ(e.price().text(stock::PriceBox::StockValue), QStringLiteral("30.60"));
    // Browsing writes nothing.
    EXPECT_TRUE(e.pendingFields().isEmpty());
    e.move(Move::Next);
    e.move(Move::First);
    EXPECT_EQ(stored(nuts, "StockValue").toDouble(), 34);
    // Any field stored takes the value shown with it.
    e.beginEdit();
    e.setText(ItemBox::Notes, QStringLiteral("salted"));
    EXPECT_EQ(e.pendingFields(),
              (QStringList{QStringLiteral("Notes"), QStringLiteral("StockValue")}));
    ASSERT_TRUE(e.update());
    EXPECT_DOUBLE_EQ(stored(nuts, "StockValue").toDouble(), 30.6);
    // Quick Update stores it even alone.
    stockDb->exec(QStringLiteral("UPDATE Table1 SET StockValue = 34 WHERE ID = ?"), {nuts});
    // Moving away and back makes the window read the row again before the quick update stores 30.6
    // without any field being typed.
    e.move(Move::Next);
    e.move(Move::First);
    e.quickUpdate();
    EXPECT_DOUBLE_EQ(stored(nuts, "StockValue").toDouble(), 30.6);
    EXPECT_EQ(dialogs->shown().size(), 0u);
}

TEST_F(StockEntryTest, CloseStoresWhatIsPendingWithoutMoving) {
    item(QStringLiteral("a1"), QStringLiteral("A"));
    const qint64 b = item(QStringLiteral("b1"), QStringLiteral("B"));
    StockEntry& e = open();
    e.move(Move::Next);
    // Profit 25 is typed before the cost of 4, yet Close stores 4 × 1.25 = 5 as the excl price.
    // The price comes from the new cost, and the window stays on b1.
    e.price().profitFocused(Level::A, false);
    e.price().setText(Level::A, PriceColumn::Profit, QStringLiteral("25"));
    e.price().setText(stock::PriceBox::Cost, QStringLiteral("4"));
    EXPECT_TRUE(e.close());
    EXPECT_EQ(stored(b, "PriceExclTax").toDouble(), 5);
    EXPECT_EQ(stored(b, "Cost").toDouble(), 4);
}

} // namespace
