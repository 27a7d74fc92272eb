// The multi-user interlock: the lock fields of the shared `Global` record
// through which tills that share one Prefs.mdb coordinate their writes.
//
// N1 (stock write lock) and N2 (customer write lock) are 0 or 1; T1 and T2
// name items open in a price computer ("0" when free); RefNumber is the last
// serial number issued. Every change of them is one LockedGlobalEdit: one
// IMMEDIATE transaction that reads the stored values afresh, applies the
// change and writes only the fields that changed.
#pragma once

#include "platform/db.h"

#include <functional>
#include <map>
#include <memory>

namespace bv::data {

struct GlobalLocks {
    qint64 N1 = 0;
    qint64 N2 = 0;
    QString T1 = QStringLiteral("0");
    QString T2 = QStringLiteral("0");
    qint64 RefNumber = 0;
};

// Field name -> new value. Names must be fields of `Global`.
using GlobalChange = std::map<QString, QVariant>;

// Reads the stored lock fields (never a held copy).
GlobalLocks readGlobalLocks(platform::Database& prefs);

// One atomic read-modify-write of the Global record; returns the record as
// stored afterwards. `change` sees the values read inside the transaction;
// `alongside`, when given, runs in the same transaction after the writes
// (what else must be written with them or not at all).
GlobalLocks LockedGlobalEdit(platform::Database& prefs,
                             const std::function<GlobalChange(const GlobalLocks&)>& change,
                             const std::function<void()>& alongside = {});

enum class WriteLock { N1, N2 };
enum class SlotClaim { Slot1, Slot2, NoSlot, Refused };

// The poll intervals of the lock users, in milliseconds.
constexpr int kStockLockPollMs = 1100;
constexpr int kCustomerLockPollMs = 3100;
constexpr int kSalesRecordsLockPollMs = 500;
// How long a lock wait lasts at the most before it gives up.
constexpr int kLockWaitBoundMs = 60000;

// One till's side of the interlock. It remembers which locks and which item
// slot this till took, so that a release or a free writes only those. That
// holds until a defeat: a defeat clears every lock whoever holds it, and a
// till that still believes it holds N1 then writes 0 at its own release,
// even over a lock another till has taken since.
class MultiUserInterlock {
public:
    explicit MultiUserInterlock(std::shared_ptr<platform::Database> prefsGlobal);

    platform::Database& database() { return *db_; }

    // Keeps a note of what this till holds in `journalFile`, a database file
    // of the till's own, written in the same transaction as every change of
    // the record that takes or gives back a lock or a slot. A till that is
    // ended where it stands (a power cut, a killed process) leaves the note
    // with what it held, so that its next start gives those back
    // (ReleaseLeftHoldings) and no other till waits for them until a defeat.
    // Throws DbError (the file cannot be attached): no note is kept.
    void keepHoldingsNote(const QString& journalFile);
    bool keepsHoldingsNote() const { return noted_; }
    // Gives back what the note says an earlier run of this till still held,
    // each field while the record still shows it set (a slot while it still
    // names the item), and clears the note; what this instance holds now is
    // kept. Returns the number of fields given back; 0 without a note.
    // Throws DbError. A defeat made while this till was down clears the
    // record but not the note: a lock another till took after it would be
    // given back too, as a defeat gives back a running till's.
    int ReleaseLeftHoldings();

    // Polls until the lock is 0 and takes it (test-and-set in one edit),
    // sleeping `pollMs` and beeping between polls. False when the wait
    // reached its bound: the caller writes nothing the lock protects.
    bool TakeWriteLock(WriteLock lock, int pollMs);
    // Sets the lock back to 0 if this till holds it; otherwise nothing.
    void ReleaseWriteLock(WriteLock lock);
    // Releases every lock this till holds, in one edit.
    void ReleaseHeldLocks();
    // Waits like TakeWriteLock but takes nothing.
    bool WaitWriteLockFree(WriteLock lock, int pollMs);
    bool holds(WriteLock lock) const;

    // Claims a slot for the item opened in the price computer. A till holds
    // one claim at a time: a slot it still holds is freed first.
    SlotClaim ClaimItemSlot(const QString& item);
    // Frees the slot this till's claim took, while it still names the item.
    void FreeItemSlot(const QString& item);
    // Frees whatever slot this till's claim took (the release after an
    // accepted line, when the current item may have moved on since).
    void FreeClaimedSlot();
    int claimedSlot() const { return held_.slot; }

    // Any of the four fields away from rest. Throws DbError when the record
    // cannot be read.
    bool InterlockActive();

    // Returns all four fields to rest, in one edit, whoever holds them. The
    // question before it is the caller's (defeatQuestion()): the data layer
    // asks nothing.
    void DefeatInterlock();

    // The serial counter: adds 1 and returns the new number. At the highest
    // number the counter holds it writes nothing and throws DbError with
    // serialCeilingMessage().
    qint64 AllocateRefNumber();
    // Takes 1 off when the counter still holds `number`; true when it did.
    bool GiveBackRefNumber(qint64 number);
    // Sets the counter (the maintenance hub's start number minus 1).
    void SetRefNumber(qint64 lastIssued);

    // The number of polls a wait with this interval makes before giving up.
    static int pollBound(int pollMs);

private:
    // What this till holds on the record.
    struct Holdings {
        bool n1 = false;
        bool n2 = false;
        int slot = 0;
        QString item;
    };
    bool waitFree(WriteLock lock, int pollMs, bool take);
    // LockedGlobalEdit, with the note of what this till holds once the edit
    // is committed (`next`, asked after `change`) written in its
    // transaction; that becomes what is held when the edit commits.
    void edit(const std::function<GlobalChange(const GlobalLocks&)>& change,
              const std::function<Holdings()>& next);
    void writeNote(const Holdings& h);

    std::shared_ptr<platform::Database> db_;
    Holdings held_;
    bool noted_ = false;
};

// A taken N1 or N2 for one scope: the lock is released on every way out of
// it, an exception included. The constructor waits as TakeWriteLock does; a
// guard whose wait gave up holds nothing and releases nothing.
//
//     data::WriteLockGuard lock(interlock, data::WriteLock::N1, data::kStockLockPollMs);
//     if (!lock) return false;   // gave up: write nothing the lock protects
//     ... write stock ...
//     lock.release();            // here, so that a failing release is seen
class WriteLockGuard {
public:
    WriteLockGuard(MultiUserInterlock& interlock, WriteLock lock, int pollMs);
    // Releases a lock still held. A release that fails here is swallowed (a
    // destructor cannot report): the lock stays set until a defeat, which the
    // start-up warning points to.
    ~WriteLockGuard();
    WriteLockGuard(const WriteLockGuard&) = delete;
    WriteLockGuard& operator=(const WriteLockGuard&) = delete;

    bool taken() const { return held_; }
    explicit operator bool() const { return held_; }
    // Releases now; throws DbError when the edit fails (the guard then tries
    // once more at its end).
    void release();
    // Hands the lock on past the scope: the commit's N1, which the
    // transaction-complete window releases.
    void keep() { held_ = false; }

private:
    MultiUserInterlock& interlock_;
    WriteLock lock_;
    bool held_ = false;
};

// The question the caller asks before DefeatInterlock, No as its default.
QString defeatQuestion();
QString defeatQuestionTitle();
// The message after the defeat.
QString defeatDoneMessage();
QString defeatDoneTitle();
// What the operator is told when the serial counter is at its ceiling.
QString serialCeilingMessage();

// The highest serial number the counter holds (its field is 32-bit).
constexpr qint64 kRefNumberCeiling = 2147483647;

} // namespace bv::data
