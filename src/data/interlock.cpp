#include "data/interlock.h"

#include "data/global_record.h"

#include "platform/seams.h"

#include <QSet>

#include <algorithm>

namespace bv::data {

using namespace Qt::StringLiterals;

namespace {

const QSet<QString>& globalFields() {
    static const QSet<QString> fields = [] {
        QSet<QString> s{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("T1"),
                        QStringLiteral("T2"), QStringLiteral("RefNumber")};
        for (int i = 1; i <= 20; ++i)
            s.insert(QStringLiteral("Group%1").arg(i, 2, 10, QLatin1Char('0')));
        return s;
    }();
    return fields;
}

const QString kSelectLocks =
    QStringLiteral("SELECT ID, N1, N2, T1, T2, RefNumber FROM Global ORDER BY ID LIMIT 1");

GlobalLocks toLocks(const platform::Row& r) {
    GlobalLocks g;
    g.N1 = r[1].toLongLong();
    g.N2 = r[2].toLongLong();
    g.T1 = r[3].toString();
    g.T2 = r[4].toString();
    g.RefNumber = r[5].toLongLong();
    return g;
}

platform::Row readRow(platform::Database& prefs) {
    auto rows = prefs.query(kSelectLocks);
    if (rows.empty()) throw platform::DbError(globalRecordMissing(prefs));
    return rows.front();
}

QString lockName(WriteLock lock) {
    return lock == WriteLock::N1 ? QStringLiteral("N1") : QStringLiteral("N2");
}

qint64 lockValue(const GlobalLocks& g, WriteLock lock) {
    return lock == WriteLock::N1 ? g.N1 : g.N2;
}

} // namespace

GlobalLocks readGlobalLocks(platform::Database& prefs) {
    return toLocks(readRow(prefs));
}

GlobalLocks LockedGlobalEdit(platform::Database& prefs,
                             const std::function<GlobalChange(const GlobalLocks&)>& change,
                             const std::function<void()>& alongside) {
    platform::Transaction tx(prefs);
    const platform::Row row = readRow(prefs);
    const GlobalLocks now = toLocks(row);
    const GlobalChange wanted = change(now);
    for (const auto& [name, value] : wanted) {
        if (!globalFields().contains(name))
            throw platform::DbError(QStringLiteral("Internal error: '%1' is not a field of the "
                                                   "shared record.")
                                        .arg(name));
        // Only what changed, so a field another window or till wrote
        // meanwhile is never rolled back.
        prefs.exec(QStringLiteral("UPDATE Global SET %1 = ? WHERE ID = ? AND %1 IS NOT ?")
                       .arg(platform::quoteIdentifier(name)),
                   {value, row[0], value});
    }
    if (alongside) alongside();
    // Read back before the commit: once it is committed another till may
    // move the record on, and a serial number read then would be theirs.
    const GlobalLocks after = readGlobalLocks(prefs);
    tx.commit();
    return after;
}

MultiUserInterlock::MultiUserInterlock(std::shared_ptr<platform::Database> prefsGlobal)
    : db_(std::move(prefsGlobal)) {}

namespace {

const QString kNoteSchema = QStringLiteral("till_holdings");

QString noteTable() {
    return platform::quoteIdentifier(kNoteSchema) + QStringLiteral(".\"Holdings\"");
}

} // namespace

void MultiUserInterlock::keepHoldingsNote(const QString& journalFile) {
    if (noted_) return;
    db_->attach(journalFile, kNoteSchema);
    try {
        // Record: the Global record's file, as this till reaches it (a till
        // may use its own record and the server's in one run); Field: N1,
        // N2, T1 or T2; Value: what this till set there.
        db_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Record\" TEXT NOT NULL, "
                                 "\"Field\" TEXT NOT NULL, \"Value\" TEXT NOT NULL, "
                                 "PRIMARY KEY (\"Record\", \"Field\"))")
                      .arg(noteTable()));
    } catch (const platform::DbError&) {
        try {
            db_->exec(QStringLiteral("DETACH DATABASE ") + platform::quoteIdentifier(kNoteSchema));
        } catch (const platform::DbError&) {
        }
        throw;
    }
    noted_ = true;
}

void MultiUserInterlock::writeNote(const Holdings& h) {
    const QString record = db_->path();
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"Record\" = ?").arg(noteTable()), {record});
    const QString insert =
        QStringLiteral("INSERT INTO %1 (\"Record\", \"Field\", \"Value\") VALUES (?, ?, ?)")
            .arg(noteTable());
    if (h.n1) db_->exec(insert, {record, u"N1"_s, u"1"_s});
    if (h.n2) db_->exec(insert, {record, u"N2"_s, u"1"_s});
    if (h.slot != 0) db_->exec(insert, {record, h.slot == 1 ? u"T1"_s : u"T2"_s, h.item});
}

void MultiUserInterlock::edit(const std::function<GlobalChange(const GlobalLocks&)>& change,
                              const std::function<Holdings()>& next) {
    Holdings after;
    LockedGlobalEdit(*db_, change, [&] {
        after = next();
        if (noted_) writeNote(after);
    });
    held_ = after;
}

int MultiUserInterlock::ReleaseLeftHoldings() {
    if (!noted_) return 0;
    int released = 0;
    edit(
        [&](const GlobalLocks& now) {
            GlobalChange c;
            for (const platform::Row& r :
                 db_->query(QStringLiteral("SELECT \"Field\", \"Value\" FROM %1 WHERE "
                                           "\"Record\" = ?")
                                .arg(noteTable()),
                            {db_->path()})) {
                const QString field = r[0].toString();
                const QString value = r[1].toString();
                if (field == u"N1"_s && !held_.n1 && now.N1 == 1) c[field] = 0;
                if (field == u"N2"_s && !held_.n2 && now.N2 == 1) c[field] = 0;
                if (field == u"T1"_s && held_.slot != 1 && now.T1 == value) c[field] = u"0"_s;
                if (field == u"T2"_s && held_.slot != 2 && now.T2 == value) c[field] = u"0"_s;
            }
            released = static_cast<int>(c.size());
            return c;
        },
        [this] { return held_; });
    return released;
}

int MultiUserInterlock::pollBound(int pollMs) {
    return pollMs <= 0 ? kLockWaitBoundMs : std::max(1, kLockWaitBoundMs / pollMs);
}

bool MultiUserInterlock::holds(WriteLock lock) const {
    return lock == WriteLock::N1 ? held_.n1 : held_.n2;
}

bool MultiUserInterlock::waitFree(WriteLock lock, int pollMs, bool take) {
    const QString name = lockName(lock);
    const int bound = pollBound(pollMs);
    for (int poll = 0; poll <= bound; ++poll) {
        if (lockValue(readGlobalLocks(*db_), lock) == 0) {
            if (!take) return true;
            bool taken = false;
            edit(
                [&](const GlobalLocks& now) {
                    GlobalChange c;
                    if (lockValue(now, lock) == 0) {
                        c[name] = 1;
                        taken = true;
                    }
                    return c;
                },
                [&] {
                    Holdings h = held_;
                    if (taken) (lock == WriteLock::N1 ? h.n1 : h.n2) = true;
                    return h;
                });
            if (taken) return true;
        }
        if (poll == bound) break;
        platform::sleepMs(pollMs);
        platform::beep();
    }
    return false;
}

bool MultiUserInterlock::TakeWriteLock(WriteLock lock, int pollMs) {
    return waitFree(lock, pollMs, true);
}

bool MultiUserInterlock::WaitWriteLockFree(WriteLock lock, int pollMs) {
    return waitFree(lock, pollMs, false);
}

void MultiUserInterlock::ReleaseWriteLock(WriteLock lock) {
    if (!holds(lock)) return;
    edit(
        [&](const GlobalLocks&) {
            return GlobalChange{{lockName(lock), 0}};
        },
        [&] {
            Holdings h = held_;
            (lock == WriteLock::N1 ? h.n1 : h.n2) = false;
            return h;
        });
}

void MultiUserInterlock::ReleaseHeldLocks() {
    if (!held_.n1 && !held_.n2) return;
    edit(
        [&](const GlobalLocks&) {
            GlobalChange c;
            if (held_.n1) c[QStringLiteral("N1")] = 0;
            if (held_.n2) c[QStringLiteral("N2")] = 0;
            return c;
        },
        [&] {
            Holdings h = held_;
            h.n1 = h.n2 = false;
            return h;
        });
}

SlotClaim MultiUserInterlock::ClaimItemSlot(const QString& item) {
    // A claim forgotten here would hold its slot until a defeat.
    FreeClaimedSlot();
    SlotClaim result = SlotClaim::NoSlot;
    edit(
        [&](const GlobalLocks& now) {
            GlobalChange c;
            if (now.T1 == item && now.T2 == item) {
                result = SlotClaim::Refused;
            } else if (now.T1 == QStringLiteral("0")) {
                c[QStringLiteral("T1")] = item;
                result = SlotClaim::Slot1;
            } else if (now.T1 != item && now.T2 == QStringLiteral("0")) {
                c[QStringLiteral("T2")] = item;
                result = SlotClaim::Slot2;
            } else {
                result = SlotClaim::NoSlot;
            }
            return c;
        },
        [&] {
            Holdings h = held_;
            if (result == SlotClaim::Slot1 || result == SlotClaim::Slot2) {
                h.slot = result == SlotClaim::Slot1 ? 1 : 2;
                h.item = item;
            }
            return h;
        });
    return result;
}

void MultiUserInterlock::FreeClaimedSlot() {
    if (held_.slot != 0) FreeItemSlot(held_.item);
}

void MultiUserInterlock::FreeItemSlot(const QString& item) {
    if (held_.slot == 0 || held_.item != item) return;
    const QString field = held_.slot == 1 ? QStringLiteral("T1") : QStringLiteral("T2");
    edit(
        [&](const GlobalLocks& now) {
            GlobalChange c;
            // A defeat and another till's claim may have reused the slot since.
            if ((held_.slot == 1 ? now.T1 : now.T2) == item) c[field] = QStringLiteral("0");
            return c;
        },
        [&] {
            Holdings h = held_;
            h.slot = 0;
            h.item.clear();
            return h;
        });
}

bool MultiUserInterlock::InterlockActive() {
    const GlobalLocks g = readGlobalLocks(*db_);
    return g.N1 != 0 || g.N2 != 0 || g.T1 != QStringLiteral("0") || g.T2 != QStringLiteral("0");
}

void MultiUserInterlock::DefeatInterlock() {
    edit(
        [](const GlobalLocks&) {
            return GlobalChange{{u"N1"_s, 0}, {u"N2"_s, 0}, {u"T1"_s, u"0"_s}, {u"T2"_s, u"0"_s}};
        },
        [] { return Holdings{}; });
}

qint64 MultiUserInterlock::AllocateRefNumber() {
    return LockedGlobalEdit(*db_,
                            [](const GlobalLocks& now) {
                                // The field's own CHECK would refuse it too,
                                // but in words that tell the operator nothing.
                                if (now.RefNumber >= kRefNumberCeiling)
                                    throw platform::DbError(serialCeilingMessage());
                                return GlobalChange{{u"RefNumber"_s, now.RefNumber + 1}};
                            })
        .RefNumber;
}

bool MultiUserInterlock::GiveBackRefNumber(qint64 number) {
    bool given = false;
    LockedGlobalEdit(*db_, [&](const GlobalLocks& now) {
        GlobalChange c;
        if (now.RefNumber == number) {
            c[QStringLiteral("RefNumber")] = number - 1;
            given = true;
        }
        return c;
    });
    return given;
}

void MultiUserInterlock::SetRefNumber(qint64 lastIssued) {
    LockedGlobalEdit(*db_, [&](const GlobalLocks&) {
        return GlobalChange{{QStringLiteral("RefNumber"), lastIssued}};
    });
}

WriteLockGuard::WriteLockGuard(MultiUserInterlock& interlock, WriteLock lock, int pollMs)
    : interlock_(interlock), lock_(lock), held_(interlock.TakeWriteLock(lock, pollMs)) {}

WriteLockGuard::~WriteLockGuard() {
    if (!held_) return;
    try {
        interlock_.ReleaseWriteLock(lock_);
    } catch (...) {
        // See the header: the lock stays set; the error that ended the scope
        // is the one the caller reports.
    }
}

void WriteLockGuard::release() {
    if (!held_) return;
    interlock_.ReleaseWriteLock(lock_);
    held_ = false;
}

QString defeatQuestion() {
    // The locks may belong to tills that are running now, so the notice is
    // asked as a question with No as the answer of Enter.
    return u"This operation is unlikely to be necessary unless Brevant was previously shut down "
           "incorrectly (such as through a power or system failure).\n\nDefeat the MultiUser "
           "interlock now?"_s;
}

QString defeatQuestionTitle() {
    return u"MultiUser Interlock About To Be Defeated"_s;
}

QString defeatDoneMessage() {
    return u"MultiUser interlock defeated."_s;
}

QString defeatDoneTitle() {
    return u"MultiUser Interlock"_s;
}

QString serialCeilingMessage() {
    return u"The serial number has reached %1, the highest number this till can give a sale. "
           "Reset the Serial No counter to a lower start number in Maintenance, then start the "
           "sale again."_s.arg(kRefNumberCeiling);
}

} // namespace bv::data
