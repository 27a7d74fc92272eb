// The sale's serial number (RefNumber of the shared Global record).
//
// A till takes one number per log-in, at the first of: the schedule created
// or shown, the first accepted line, the Done hand-over, or the commit
// itself. The number is taken in one LockedGlobalEdit, so two tills never get
// the same one. Window activation alone never takes it: activation may not
// happen at all (a window already in front is not activated again).
#pragma once

#include "core/state.h"
#include "data/interlock.h"

#include <QString>

namespace bv::sales {

struct RefNumberResult {
    bool ok = false;
    // Why no number could be taken, in the operator's words, and the box's
    // title; empty when ok.
    QString message;
    QString title;
};

// Takes the next number when this log-in has none yet (RefNumberAllocated
// clear): PrevRefNumber := the stored counter, the counter and
// CurrentRefNumber := PrevRefNumber + 1, RefNumberAllocated := 1. A number
// already taken is kept. On a failure RefNumberAllocated stays clear, so the
// next call tries again and no sale can be committed without a number.
RefNumberResult ensureRefNumber(core::SaleHeader& sale, data::MultiUserInterlock& interlock);

// The same through this till's interlock on the Global record by the
// data-path rule (GlobalNetwork), for the run-time state.
RefNumberResult ensureRefNumber();

// The same, telling the operator when no number can be had. True when the
// sale has its number.
bool takeRefNumber();

} // namespace bv::sales
