// This till's side of the multi-user interlock for the whole run.
//
// The interlock remembers which write locks and which item slot this till
// holds, so that it only ever releases its own. That memory belongs to the
// till, not to a window: the maintenance hub owns the connection to the
// Global record but is unloaded and loaded again during a run (the start
// screen unloads it after its warning), and a slot claimed before must still
// be freed afterwards.
#pragma once

#include "data/interlock.h"

#include <memory>

namespace bv::core {

// The till's interlock over the Global record of `prefsGlobal`. The same file
// gives the same instance for the whole run, whichever window asks; a file
// whose connection was dropped and opened anew starts a fresh instance. It
// keeps its note of what the till holds in the till's local SalesTmp.mdb,
// where there is one (see MultiUserInterlock::keepHoldingsNote).
data::MultiUserInterlock& tillInterlock(const std::shared_ptr<platform::Database>& prefsGlobal);

// Gives back what this till holds on every Global record it has used: its
// item slot and N1 or N2 if it holds them; a lock or slot another till holds
// is left alone. Each record that cannot be written keeps its fields; the
// count of those is returned (the program is ending and tells nobody).
int releaseTillHoldings();

// Forgets every instance (tests, between runs).
void resetTillInterlocks();

} // namespace bv::core
