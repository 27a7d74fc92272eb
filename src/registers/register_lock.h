// The customer write lock (N2) as a register holds it: across the
// operator's steps of an Add or an Edit, or around one write. It keeps the
// interlock's guard for as long as the operation lasts, so whatever way the
// operation ends (stored, refused, abandoned, the window unloaded, the
// program quitting) the lock goes back, and it puts the failures in the
// operator's words.
#pragma once

#include "data/interlock.h"

#include <QString>

#include <optional>

namespace bv::registers {

class RegisterLock {
public:
    // `interlock` null: the shared record could not be opened (`error` says
    // why) and every take fails. `needed` false: a register that takes no
    // lock (the suppliers'); every take succeeds and nothing is written.
    RegisterLock(data::MultiUserInterlock* interlock, QString error, bool needed = true);
    ~RegisterLock();
    RegisterLock(const RegisterLock&) = delete;
    RegisterLock& operator=(const RegisterLock&) = delete;

    // Waits for the lock and takes it (a lock already held by this register
    // counts as taken). False when the wait gave up or the record could not
    // be written; failureMessage() then says so in the operator's words.
    bool take();
    // Gives the lock back if this register holds it. A failure to write the
    // record is kept in failureMessage() and returned as false.
    bool release();
    bool held() const { return guard_.has_value() || (!needed_ && taken_); }
    const QString& failureMessage() const { return failure_; }
    static QString failureTitle();

private:
    data::MultiUserInterlock* interlock_;
    QString error_;
    bool needed_;
    bool taken_ = false; // a register that takes no lock: "held" for the operation
    std::optional<data::WriteLockGuard> guard_;
    QString failure_;
};

// Holds the lock for one scope: taken by the constructor, given back by the
// destructor.
class RegisterLockScope {
public:
    explicit RegisterLockScope(RegisterLock& lock) : lock_(lock), taken_(lock.take()) {}
    ~RegisterLockScope() {
        if (taken_) lock_.release();
    }
    RegisterLockScope(const RegisterLockScope&) = delete;
    RegisterLockScope& operator=(const RegisterLockScope&) = delete;
    bool taken() const { return taken_; }

private:
    RegisterLock& lock_;
    bool taken_;
};

} // namespace bv::registers
