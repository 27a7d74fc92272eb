// Stock counts change in place, by the row key, in one statement: never by
// writing back a count read earlier, so two tills selling the same item at
// the same moment both take their quantity off. Item names are not unique,
// so the row key, not the name, finds the row.
#pragma once

#include "data/interlock.h"
#include "platform/db.h"

namespace bv::data {

// Adds `delta` (negative to take stock off) to the stock count of the row
// with key `rowKey` in Table1 of the stock file. Returns false when no such
// row exists (deleted meanwhile).
bool adjustStockCount(platform::Database& stock, qint64 rowKey, double delta);

// Deletes a stock item while holding the stock write lock, so that no till
// is writing stock counts or adding items meanwhile. False when the lock
// wait gave up (nothing deleted) or the row was already gone.
bool deleteStockItemLocked(platform::Database& stock, MultiUserInterlock& interlock, qint64 rowKey);

} // namespace bv::data
