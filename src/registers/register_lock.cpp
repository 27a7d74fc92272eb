#include "registers/register_lock.h"

namespace bv::registers {

RegisterLock::RegisterLock(data::MultiUserInterlock* interlock, QString error, bool needed)
    : interlock_(interlock), error_(std::move(error)), needed_(needed) {}

RegisterLock::~RegisterLock() {
    release();
}

QString RegisterLock::failureTitle() {
    return QStringLiteral("Customer Records in Use");
}

bool RegisterLock::take() {
    failure_.clear();
    if (!needed_ || held_) {
        held_ = needed_;
        return true;
    }
    if (!interlock_) {
        failure_ = QStringLiteral("The customer records cannot be locked for this change, so "
                                  "nothing was changed.\n\n") +
                   error_;
        return false;
    }
    try {
        held_ = interlock_->TakeWriteLock(data::WriteLock::N2, data::kCustomerLockPollMs);
    } catch (const platform::DbError& e) {
        failure_ = QStringLiteral("The customer records cannot be locked for this change, so "
                                  "nothing was changed.\n\n") +
                   e.message();
        return false;
    }
    if (!held_)
        failure_ = QStringLiteral("Another till is still updating the customer records. Nothing "
                                  "was changed; please try again in a moment.");
    return held_;
}

bool RegisterLock::release() {
    if (!held_) return true;
    try {
        interlock_->ReleaseWriteLock(data::WriteLock::N2);
        held_ = false;
        return true;
    } catch (const platform::DbError& e) {
        // Counted as given back: a second attempt would meet the same
        // record. The start screen's interlock warning and the networking
        // page's defeat are the way out for the lock left set.
        held_ = false;
        failure_ = QStringLiteral("The customer lock could not be released. Other tills may "
                                  "wait for it until the MultiUser interlock is defeated.\n\n") +
                   e.message();
        return false;
    }
}

} // namespace bv::registers
