#include "data/interlock.h"
#include "data/stock_counts.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <atomic>
#include <thread>

using namespace bv;
using data::GlobalLocks;
using data::MultiUserInterlock;
using data::SlotClaim;
using data::WriteLock;

namespace {

class InterlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        prefs = platform::Database::open(folder.file("Prefs.mdb"));
    }
    // A second till: its own connection to the same shared record.
    std::shared_ptr<platform::Database> secondTill() {
        return platform::Database::openPrivate(folder.file("Prefs.mdb"));
    }
    void setGlobal(const QString& field, const QVariant& v) {
        prefs->exec(QStringLiteral("UPDATE Global SET %1 = ?").arg(field), {v});
    }
    GlobalLocks stored() { return data::readGlobalLocks(*prefs); }

    test::TillFolder folder;
    test::QuietSeams seams;
    std::shared_ptr<platform::Database> prefs;
};

TEST_F(InterlockTest, TakeWaitsForAnotherTillsLockAndGivesUpAtTheBound) {
    MultiUserInterlock till1(prefs), till2(secondTill());
    ASSERT_TRUE(till1.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    EXPECT_EQ(stored().N1, 1);

    EXPECT_FALSE(till2.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    const int bound = MultiUserInterlock::pollBound(data::kStockLockPollMs);
    EXPECT_EQ(seams.sleeps(), bound);
    EXPECT_EQ(seams.beeps(), bound);
    EXPECT_EQ(seams.sleptMs(), bound * data::kStockLockPollMs);
    EXPECT_FALSE(till2.holds(WriteLock::N1));

    // The lock that gave up is not released by the till that never had it.
    till2.ReleaseWriteLock(WriteLock::N1);
    EXPECT_EQ(stored().N1, 1);
    till1.ReleaseWriteLock(WriteLock::N1);
    EXPECT_EQ(stored().N1, 0);
}

TEST_F(InterlockTest, TakeSucceedsOnceTheHolderReleasesBetweenPolls) {
    MultiUserInterlock till1(prefs), till2(secondTill());
    ASSERT_TRUE(till1.TakeWriteLock(WriteLock::N2, data::kCustomerLockPollMs));
    int polls = 0;
    platform::setSleep([&](int) {
        if (++polls == 3) till1.ReleaseWriteLock(WriteLock::N2);
    });
    EXPECT_TRUE(till2.TakeWriteLock(WriteLock::N2, data::kCustomerLockPollMs));
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(till2.holds(WriteLock::N2));
    EXPECT_EQ(stored().N2, 1);
    platform::setSleep({});
}

TEST_F(InterlockTest, WaitWriteLockFreeTakesNothing) {
    MultiUserInterlock till(prefs);
    EXPECT_TRUE(till.WaitWriteLockFree(WriteLock::N1, data::kStockLockPollMs));
    EXPECT_EQ(stored().N1, 0);
    setGlobal("N1", 1);
    EXPECT_FALSE(till.WaitWriteLockFree(WriteLock::N1, data::kStockLockPollMs));
}

TEST_F(InterlockTest, CommitReleaseClearsOnlyTheLocksThisTillHolds) {
    MultiUserInterlock till1(prefs), till2(secondTill());
    ASSERT_TRUE(till1.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    ASSERT_TRUE(till2.TakeWriteLock(WriteLock::N2, data::kCustomerLockPollMs));
    till1.ReleaseHeldLocks();
    EXPECT_EQ(stored().N1, 0);
    EXPECT_EQ(stored().N2, 1) << "another till's customer lock was wiped";
}

TEST_F(InterlockTest, ItemSlotClaimsFollowTheSlotRules) {
    struct Case {
        const char* t1;
        const char* t2;
        const char* item;
        SlotClaim result;
        const char* t1After;
        const char* t2After;
    };
    const Case cases[] = {
        {"0", "0", "A", SlotClaim::Slot1, "A", "0"},  {"A", "0", "A", SlotClaim::NoSlot, "A", "0"},
        {"A", "0", "B", SlotClaim::Slot2, "A", "B"},  {"A", "A", "A", SlotClaim::Refused, "A", "A"},
        {"A", "A", "B", SlotClaim::NoSlot, "A", "A"}, {"A", "B", "C", SlotClaim::NoSlot, "A", "B"},
        {"a", "0", "A", SlotClaim::Slot2, "a", "A"}, // names compare with case
    };
    for (const Case& c : cases) {
        setGlobal("T1", c.t1);
        setGlobal("T2", c.t2);
        MultiUserInterlock till(prefs);
        EXPECT_EQ(till.ClaimItemSlot(c.item), c.result) << c.t1 << "/" << c.t2 << " " << c.item;
        EXPECT_EQ(stored().T1, c.t1After) << c.item;
        EXPECT_EQ(stored().T2, c.t2After) << c.item;
    }
}

TEST_F(InterlockTest, FreeTouchesOnlyTheSlotThisTillClaimed) {
    MultiUserInterlock till1(prefs), till2(secondTill());
    ASSERT_EQ(till1.ClaimItemSlot("Apple"), SlotClaim::Slot1);
    ASSERT_EQ(till2.ClaimItemSlot("Apple"), SlotClaim::NoSlot);
    // Till 2 never claimed a slot: freeing by name must not free till 1's.
    till2.FreeItemSlot("Apple");
    EXPECT_EQ(stored().T1, "Apple");
    // A free of another item leaves the claim alone.
    till1.FreeItemSlot("Pear");
    EXPECT_EQ(stored().T1, "Apple");
    till1.FreeItemSlot("Apple");
    EXPECT_EQ(stored().T1, "0");

    // A slot reused by another till after a defeat is not freed by the old claim.
    ASSERT_EQ(till1.ClaimItemSlot("Apple"), SlotClaim::Slot1);
    setGlobal("T1", "Banana");
    till1.FreeItemSlot("Apple");
    EXPECT_EQ(stored().T1, "Banana");
}

TEST_F(InterlockTest, ATillHoldsOneClaimAndCanFreeItWhateverTheCurrentItem) {
    MultiUserInterlock till(prefs);
    ASSERT_EQ(till.ClaimItemSlot("Apple"), SlotClaim::Slot1);
    // The next line's claim frees the slot the last one still held.
    ASSERT_EQ(till.ClaimItemSlot("Pear"), SlotClaim::Slot1);
    EXPECT_EQ(stored().T1, "Pear");
    EXPECT_EQ(stored().T2, "0");
    till.FreeClaimedSlot();
    EXPECT_EQ(stored().T1, "0");
    EXPECT_EQ(till.claimedSlot(), 0);
}

TEST_F(InterlockTest, ActiveWhenAnyFieldIsAwayFromRest) {
    MultiUserInterlock till(prefs);
    EXPECT_FALSE(till.InterlockActive());
    for (const char* field : {"N1", "N2", "T1", "T2"}) {
        setGlobal(field, QString(field).startsWith('N') ? QVariant(1) : QVariant("Milk"));
        EXPECT_TRUE(till.InterlockActive()) << field;
        setGlobal(field, QString(field).startsWith('N') ? QVariant(0) : QVariant("0"));
    }
    EXPECT_FALSE(till.InterlockActive());
}

TEST_F(InterlockTest, DefeatAsksWithNoAsDefaultAndClearsOnYes) {
    setGlobal("N1", 1);
    setGlobal("T2", "Milk");
    MultiUserInterlock till(prefs);
    {
        platform::DialogScript script;
        script.answer(platform::MsgResult::No);
        EXPECT_FALSE(till.DefeatInterlock());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].msg.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].msg.defaultButton, platform::MsgResult::No);
        EXPECT_EQ(script.shown()[0].msg.title, "MultiUser Interlock About To Be Defeated");
        EXPECT_EQ(stored().N1, 1);
    }
    platform::DialogScript script;
    script.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
    EXPECT_TRUE(till.DefeatInterlock());
    EXPECT_EQ(script.texts().back(), "MultiUser interlock defeated.");
    EXPECT_FALSE(till.InterlockActive());
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(InterlockTest, SerialCounterPassesSixteenBitsAndGivesBackOnlyItsOwnNumber) {
    MultiUserInterlock till(prefs);
    till.SetRefNumber(32766);
    EXPECT_EQ(till.AllocateRefNumber(), 32767);
    EXPECT_EQ(till.AllocateRefNumber(), 32768);
    EXPECT_FALSE(till.GiveBackRefNumber(32767)) << "another sale has the counter now";
    EXPECT_TRUE(till.GiveBackRefNumber(32768));
    EXPECT_EQ(stored().RefNumber, 32767);
}

TEST_F(InterlockTest, EditWritesOnlyChangedFields) {
    // A group title written through another connection survives a lock edit
    // made from a copy read before it.
    MultiUserInterlock till(prefs);
    auto other = secondTill();
    other->exec("UPDATE Global SET Group05 = 'Drinks'");
    ASSERT_TRUE(till.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    till.ReleaseWriteLock(WriteLock::N1);
    EXPECT_EQ(prefs->scalar("SELECT Group05 FROM Global").toString(), "Drinks");
}

// Two tills hammering one shared record from two threads, each with its own
// connection, as two processes on a network share would.
class TwoTillsTest : public InterlockTest {};

TEST_F(TwoTillsTest, StockLockIsNeverHeldByBothTills) {
    platform::setSleep([](int) { std::this_thread::yield(); });
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> gaveUp{0};
    auto run = [&](std::shared_ptr<platform::Database> conn) {
        MultiUserInterlock till(std::move(conn));
        for (int i = 0; i < 500; ++i) {
            if (!till.TakeWriteLock(WriteLock::N1, 1)) {
                ++gaveUp;
                continue;
            }
            if (inside.fetch_add(1) != 0) ++overlaps;
            inside.fetch_sub(1);
            till.ReleaseWriteLock(WriteLock::N1);
        }
    };
    std::thread a(run, secondTill()), b(run, secondTill());
    a.join();
    b.join();
    platform::setSleep({});
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(gaveUp.load(), 0);
    EXPECT_EQ(stored().N1, 0);
}

TEST_F(TwoTillsTest, SerialNumbersAreNeverIssuedTwice) {
    const qint64 start = stored().RefNumber;
    std::vector<qint64> numbers[2];
    auto run = [&](int t) {
        MultiUserInterlock till(secondTill());
        for (int i = 0; i < 500; ++i)
            numbers[t].push_back(till.AllocateRefNumber());
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    QSet<qint64> all;
    for (auto& v : numbers)
        for (qint64 n : v)
            all.insert(n);
    EXPECT_EQ(all.size(), 1000);
    EXPECT_EQ(stored().RefNumber, start + 1000);
}

TEST_F(TwoTillsTest, ConcurrentStockDecrementsLoseNoCount) {
    auto stock = platform::Database::open(folder.file("Stock.mdb"));
    // Two rows with the same name: the count goes to the row by its key.
    stock->exec("INSERT INTO Table1 (Item, StockCount) VALUES ('Milk', 1000)");
    const qint64 key = stock->lastInsertRowId();
    stock->exec("INSERT INTO Table1 (Item, StockCount) VALUES ('Milk', 5)");
    auto run = [&] {
        auto conn = platform::Database::openPrivate(folder.file("Stock.mdb"));
        for (int i = 0; i < 250; ++i)
            ASSERT_TRUE(data::adjustStockCount(*conn, key, -1));
    };
    std::thread a(run), b(run);
    a.join();
    b.join();
    EXPECT_EQ(stock->scalar("SELECT StockCount FROM Table1 WHERE ID = ?", {key}).toDouble(), 500);
    EXPECT_EQ(stock->scalar("SELECT StockCount FROM Table1 WHERE ID <> ?", {key}).toDouble(), 5);
}

TEST_F(InterlockTest, DeletingAStockItemTakesAndReleasesTheStockLock) {
    auto stock = platform::Database::open(folder.file("Stock.mdb"));
    stock->exec("INSERT INTO Table1 (Item) VALUES ('Milk')");
    const qint64 key = stock->lastInsertRowId();
    MultiUserInterlock till(prefs), other(secondTill());
    ASSERT_TRUE(other.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    EXPECT_FALSE(data::deleteStockItemLocked(*stock, till, key));
    EXPECT_EQ(stock->scalar("SELECT count(*) FROM Table1").toInt(), 1);
    other.ReleaseWriteLock(WriteLock::N1);

    EXPECT_TRUE(data::deleteStockItemLocked(*stock, till, key));
    EXPECT_EQ(stored().N1, 0) << "the lock is released after the delete";
    EXPECT_EQ(stock->scalar("SELECT count(*) FROM Table1").toInt(), 0);
}

} // namespace
