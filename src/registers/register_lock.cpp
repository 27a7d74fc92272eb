/*
 * Takes and gives back the customer write lock (N2) for one register and turns each failure into
 * operator text kept in failure_. take() has three outcomes: it marks taken_ for a register that
 * needs no lock, it fails at once when there is no interlock, or it builds a WriteLockGuard that
 * waits the customer poll interval. release() gives the guard back and drops it. The optional
 * guard is the state that held() reads, and RegisterLockScope pairs one take with one release.
 */
#include "registers/register_lock.h"

namespace bv::registers {

namespace {

QString cannotLock(const QString& why) {
    return QStringLiteral("The customer records cannot be locked for this change, so nothing "
                          "was changed.\n\n") +
           why;
}

} // namespace

RegisterLock::RegisterLock(data::MultiUserInterlock* interlock, QString error, bool needed)
    : interlock_(interlock), error_(std::move(error)), needed_(needed) {}

RegisterLock::~RegisterLock() = default; // the guard gives a lock still held back

QString RegisterLock::failureTitle() {
    return QStringLiteral("Customer Records in Use");
}

bool RegisterLock::take() {
    failure_.clear();
    if (!needed_) {
        taken_ = true;
        return true;
    }
    // A guard already in hand counts as taken, so this register never waits on its own lock.
    if (guard_) return true;
    if (!interlock_) {
        failure_ = cannotLock(error_);
        return false;
    }
    try {
        guard_.emplace(*interlock_, data::WriteLock::N2, data::kCustomerLockPollMs);
    } catch (const platform::DbError& e) {
        guard_.reset();
        failure_ = cannotLock(e.message());
        return false;
    }
    // A guard that tests false did not get the lock within its wait; dropping it keeps held()
    // false and lets the next take wait afresh.
    if (!*guard_) {
        guard_.reset();
        failure_ = QStringLiteral("Another till is still updating the customer records. Nothing "
                                  "was changed; please try again in a moment.");
        return false;
    }
    return true;
}

bool RegisterLock::release() {
    // Cleared before anything else, so a register that needs no lock reads as not held even when
    // there is no guard.
    taken_ = false;
    if (!guard_) return true;
    try {
        guard_->release();
        // The guard is dropped whether or not the release succeeded, so held() is false afterwards
        // either way.
        guard_.reset();
        return true;
    } catch (const platform::DbError& e) {
        // The guard tries once more as it goes; after that the start screen's
        // interlock warning and the networking page's defeat are the way out.
        guard_.reset();
        failure_ = QStringLiteral("The customer lock could not be released. Other tills may "
                                  "wait for it until the MultiUser interlock is defeated.\n\n") +
                   e.message();
        return false;
    }
}

} // namespace bv::registers
