#include "data/interlock.h"
#include "data/stock_counts.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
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

TEST_F(InterlockTest, TakeWaitsForAnotherTillsLockAndGivesUpAfterAboutAMinute) {
    // The bound is a time: 54 polls at 1100 ms, 19 at 3100 ms, 120 at 500 ms.
    for (const int pollMs :
         {data::kStockLockPollMs, data::kCustomerLockPollMs, data::kSalesRecordsLockPollMs}) {
        SCOPED_TRACE(pollMs);
        test::QuietSeams counted;
        MultiUserInterlock till1(prefs), till2(secondTill());
        ASSERT_TRUE(till1.TakeWriteLock(WriteLock::N1, pollMs));
        EXPECT_FALSE(till2.TakeWriteLock(WriteLock::N1, pollMs));
        EXPECT_GE(counted.sleptMs(), 60000 - pollMs);
        EXPECT_LE(counted.sleptMs(), 60000);
        EXPECT_EQ(counted.beeps(), counted.sleeps()) << "one beep at each poll";
        EXPECT_FALSE(till2.holds(WriteLock::N1));

        // The lock that gave up is not released by the till that never had it.
        till2.ReleaseWriteLock(WriteLock::N1);
        EXPECT_EQ(stored().N1, 1);
        till1.ReleaseWriteLock(WriteLock::N1);
        EXPECT_EQ(stored().N1, 0);
    }
}

TEST_F(InterlockTest, ALockReleasedDuringTheLastSleepIsStillTaken) {
    MultiUserInterlock till1(prefs), till2(secondTill());
    ASSERT_TRUE(till1.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    const int bound = MultiUserInterlock::pollBound(data::kStockLockPollMs);
    int sleeps = 0;
    platform::setSleep([&](int) {
        if (++sleeps == bound) till1.ReleaseWriteLock(WriteLock::N1);
    });
    // The record is read once more after the last sleep.
    EXPECT_TRUE(till2.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    platform::setSleep({});
    EXPECT_EQ(sleeps, bound);
    EXPECT_TRUE(till2.holds(WriteLock::N1));
}

TEST_F(InterlockTest, ATakeLosesToATillThatTookTheLockBetweenItsPollAndItsEdit) {
    // The other till has set N1 but not committed: this till's poll reads 0.
    auto other = secondTill();
    other->exec("BEGIN IMMEDIATE");
    other->exec("UPDATE Global SET N1 = 1");
    auto mine = secondTill();
    struct Race {
        platform::Database* other;
        int waits = 0;
    } race{other.get()};
    // This till's edit now waits for the other's transaction, between its
    // poll and its test-and-set: the other till commits right then.
    sqlite3_busy_handler(
        mine->handle(),
        [](void* p, int) -> int {
            auto* r = static_cast<Race*>(p);
            if (r->waits++ == 0) r->other->exec("COMMIT");
            return r->waits < 100;
        },
        &race);
    MultiUserInterlock till(mine);
    EXPECT_FALSE(till.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    EXPECT_GE(race.waits, 1) << "the edit never waited: the race did not happen";
    EXPECT_FALSE(till.holds(WriteLock::N1));
    EXPECT_EQ(stored().N1, 1);
}

TEST_F(InterlockTest, AGuardReleasesItsLockOnEveryWayOut) {
    MultiUserInterlock till(prefs), other(secondTill());
    EXPECT_THROW(
        {
            data::WriteLockGuard lock(till, WriteLock::N2, data::kCustomerLockPollMs);
            ASSERT_TRUE(lock.taken());
            EXPECT_EQ(stored().N2, 1);
            throw platform::DbError("the write failed");
        },
        platform::DbError);
    EXPECT_EQ(stored().N2, 0) << "an exception left the lock set";
    {
        data::WriteLockGuard lock(till, WriteLock::N2, data::kCustomerLockPollMs);
        lock.keep(); // the commit's lock, released by another window
    }
    EXPECT_EQ(stored().N2, 1);
    // A guard whose wait gave up releases nothing: not the other's lock.
    {
        data::WriteLockGuard lock(other, WriteLock::N2, data::kCustomerLockPollMs);
        EXPECT_FALSE(lock);
    }
    EXPECT_EQ(stored().N2, 1);
    till.ReleaseWriteLock(WriteLock::N2);
    EXPECT_EQ(stored().N2, 0);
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

TEST_F(InterlockTest, DefeatClearsEveryFieldWhoeverHoldsIt) {
    MultiUserInterlock till(prefs), other(secondTill());
    ASSERT_TRUE(other.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    ASSERT_EQ(other.ClaimItemSlot("Milk"), SlotClaim::Slot1);
    setGlobal("T2", "Bread");
    setGlobal("N2", 1);
    till.DefeatInterlock();
    EXPECT_FALSE(till.InterlockActive());
    // The till that held N1 still believes so: its own release writes 0
    // again, over a lock taken since the defeat.
    setGlobal("N1", 1);
    other.ReleaseWriteLock(WriteLock::N1);
    EXPECT_EQ(stored().N1, 0);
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

TEST_F(InterlockTest, SerialCounterAtItsCeilingSaysWhatToDo) {
    MultiUserInterlock till(prefs);
    till.SetRefNumber(data::kRefNumberCeiling - 1);
    EXPECT_EQ(till.AllocateRefNumber(), data::kRefNumberCeiling);
    try {
        till.AllocateRefNumber();
        FAIL() << "a number past the counter's ceiling";
    } catch (const platform::DbError& e) {
        EXPECT_EQ(e.message(), data::serialCeilingMessage());
        EXPECT_TRUE(e.message().contains("Reset the Serial No counter")) << e.what();
    }
    EXPECT_EQ(stored().RefNumber, data::kRefNumberCeiling);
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
// connection, as two processes on a network share would. Every connection
// waits up to two minutes for a file the other holds, and every thread body
// runs under ThreadErrors: a slow, loaded machine makes the tests slower,
// never abort.
class TwoTillsTest : public InterlockTest {
protected:
    test::BusyTimeout roomy{120000};
    test::ThreadErrors errors;
};

TEST_F(TwoTillsTest, StockLockKeepsTheOtherTillOutOfTheWorkItProtects) {
    auto stock = platform::Database::open(folder.file("Stock.mdb"));
    stock->exec("INSERT INTO Table1 (Item, StockCount) VALUES ('Milk', 0)");
    const qint64 key = stock->lastInsertRowId();
    // A waiting till polls at once at first, so that both tills often read
    // the lock free at nearly the same moment (the race the test-and-set
    // must settle), and later sleeps 1 ms a poll: the bound of 60000 polls
    // then leaves a minute before a slow, loaded machine makes a till give up.
    static thread_local int pollsThisWait = 0;
    platform::setSleep([](int) {
        if (++pollsThisWait < 1000)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    constexpr int kTills = 4;
    constexpr int kRounds = 100;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> taken{0};
    auto run = [&] {
        errors.guard([&] {
            MultiUserInterlock till(secondTill());
            auto conn = platform::Database::openPrivate(folder.file("Stock.mdb"));
            for (int i = 0; i < kRounds; ++i) {
                if (!till.TakeWriteLock(WriteLock::N1, 1)) continue;
                pollsThisWait = 0;
                ++taken;
                if (inside.fetch_add(1) != 0) ++overlaps;
                // Read, then write back what was read plus one: safe only
                // while no other till does the same in between.
                const double count =
                    conn->scalar("SELECT StockCount FROM Table1 WHERE ID = ?", {key}).toDouble();
                std::this_thread::yield();
                conn->exec("UPDATE Table1 SET StockCount = ? WHERE ID = ?", {count + 1, key});
                inside.fetch_sub(1);
                till.ReleaseWriteLock(WriteLock::N1);
            }
        });
    };
    std::vector<std::thread> tills;
    for (int t = 0; t < kTills; ++t)
        tills.emplace_back(run);
    for (std::thread& t : tills)
        t.join();
    platform::setSleep({});
    EXPECT_TRUE(errors.messages().isEmpty()) << errors.messages().join('\n').toStdString();
    EXPECT_EQ(overlaps.load(), 0) << "two tills held the stock lock at once";
    EXPECT_EQ(taken.load(), kTills * kRounds) << "a till gave up waiting";
    EXPECT_EQ(stock->scalar("SELECT StockCount FROM Table1 WHERE ID = ?", {key}).toInt(),
              taken.load())
        << "a count written under the lock was lost";
    EXPECT_EQ(stored().N1, 0);
}

TEST_F(TwoTillsTest, SerialNumbersAreNeverIssuedTwice) {
    const qint64 start = stored().RefNumber;
    std::vector<qint64> numbers[2];
    auto run = [&](int t) {
        errors.guard([&] {
            MultiUserInterlock till(secondTill());
            for (int i = 0; i < 300; ++i)
                numbers[t].push_back(till.AllocateRefNumber());
        });
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors.messages().isEmpty()) << errors.messages().join('\n').toStdString();
    QSet<qint64> all;
    for (auto& v : numbers)
        for (qint64 n : v)
            all.insert(n);
    EXPECT_EQ(all.size(), 600);
    EXPECT_EQ(stored().RefNumber, start + 600);
}

TEST_F(TwoTillsTest, ConcurrentStockDecrementsLoseNoCount) {
    auto stock = platform::Database::open(folder.file("Stock.mdb"));
    // Two rows with the same name: the count goes to the row by its key.
    stock->exec("INSERT INTO Table1 (Item, StockCount) VALUES ('Milk', 1000)");
    const qint64 key = stock->lastInsertRowId();
    stock->exec("INSERT INTO Table1 (Item, StockCount) VALUES ('Milk', 5)");
    std::atomic<int> missing{0};
    auto run = [&] {
        errors.guard([&] {
            auto conn = platform::Database::openPrivate(folder.file("Stock.mdb"));
            for (int i = 0; i < 250; ++i)
                if (!data::adjustStockCount(*conn, key, -1)) ++missing;
        });
    };
    std::thread a(run), b(run);
    a.join();
    b.join();
    EXPECT_TRUE(errors.messages().isEmpty()) << errors.messages().join('\n').toStdString();
    EXPECT_EQ(missing.load(), 0);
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

// A till ended where it stood (a killed process, a power cut) leaves the
// shared record as it was: its note in its own file says what of that was
// its, and its next start gives exactly that back, with no defeat.
TEST_F(InterlockTest, ATillEndedWhereItStoodGivesBackOnlyWhatItHeldAtItsNextStart) {
    const QString note = folder.file("SalesTmp.mdb");
    MultiUserInterlock other(secondTill());
    {
        auto till = std::make_unique<MultiUserInterlock>(secondTill());
        till->keepHoldingsNote(note);
        ASSERT_TRUE(till->TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
        ASSERT_EQ(till->ClaimItemSlot("Apple"), SlotClaim::Slot1);
        ASSERT_EQ(other.ClaimItemSlot("Bread"), SlotClaim::Slot2);
        ASSERT_TRUE(other.TakeWriteLock(WriteLock::N2, data::kStockLockPollMs));
        // Gone without a release: only what it committed remains.
    }
    ASSERT_EQ(stored().N1, 1);

    MultiUserInterlock restarted(secondTill());
    restarted.keepHoldingsNote(note);
    EXPECT_EQ(restarted.ReleaseLeftHoldings(), 2);
    const GlobalLocks after = stored();
    EXPECT_EQ(after.N1, 0);
    EXPECT_EQ(after.T1.toStdString(), "0");
    EXPECT_EQ(after.N2, 1) << "the other till's lock is its own";
    EXPECT_EQ(after.T2.toStdString(), "Bread");
    EXPECT_EQ(restarted.ReleaseLeftHoldings(), 0) << "the note was cleared with the record";

    // What a till gave back itself is off its note too; a slot that names
    // another item since (a defeat, another till's claim) is left alone.
    ASSERT_TRUE(restarted.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
    restarted.ReleaseWriteLock(WriteLock::N1);
    ASSERT_EQ(restarted.ClaimItemSlot("Cheese"), SlotClaim::Slot1);
    other.DefeatInterlock();
    ASSERT_EQ(other.ClaimItemSlot("Milk"), SlotClaim::Slot1);
    MultiUserInterlock again(secondTill());
    again.keepHoldingsNote(note);
    EXPECT_EQ(again.ReleaseLeftHoldings(), 0);
    EXPECT_EQ(stored().T1.toStdString(), "Milk");
}

// A till may use its own Global record and the server's in one run: the note
// keeps each record's holdings apart.
TEST_F(InterlockTest, TheNoteKeepsEachRecordsHoldingsApart) {
    const QString note = folder.file("SalesTmp.mdb");
    test::TillFolder own;
    ASSERT_TRUE(own.ok());
    auto ownRecord = [&] { return platform::Database::openPrivate(own.file("Prefs.mdb")); };
    {
        MultiUserInterlock server(secondTill()), local(ownRecord());
        server.keepHoldingsNote(note);
        local.keepHoldingsNote(note);
        ASSERT_TRUE(server.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
        ASSERT_TRUE(local.TakeWriteLock(WriteLock::N1, data::kStockLockPollMs));
        local.ReleaseWriteLock(WriteLock::N1);
        ownRecord()->exec("UPDATE Global SET N1 = 1"); // as if another program set it
    }
    MultiUserInterlock local(ownRecord()), server(secondTill());
    local.keepHoldingsNote(note);
    server.keepHoldingsNote(note);
    EXPECT_EQ(local.ReleaseLeftHoldings(), 0) << "the server's lock is not its own record's";
    EXPECT_EQ(data::readGlobalLocks(*ownRecord()).N1, 1);
    EXPECT_EQ(server.ReleaseLeftHoldings(), 1);
    EXPECT_EQ(stored().N1, 0);
}

// Without a note (a folder with no file of its own to keep it in) nothing
// is given back: the record is only ever freed by what holds it.
TEST_F(InterlockTest, WithoutANoteNothingIsGivenBackAtTheStart) {
    MultiUserInterlock till(secondTill());
    EXPECT_THROW(till.keepHoldingsNote(folder.file("NoSuchFile.mdb")), platform::DbError);
    EXPECT_FALSE(till.keepsHoldingsNote());
    setGlobal("N1", 1);
    EXPECT_EQ(till.ReleaseLeftHoldings(), 0);
    EXPECT_EQ(stored().N1, 1);
}

} // namespace
