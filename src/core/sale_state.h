// Whether a sale is in progress on this till.
#pragma once

namespace bv::platform {
class Database;
}

namespace bv::core {

// A sale is open while this till's Temporary table holds a line. The running
// totals are not the test: an item and its credit sum to 0.00 and still
// leave lines in Temporary and stock taken off, which log-out, quit and the
// other guards must not walk away from. Throws DbError when the table cannot
// be read.
bool saleIsOpen(platform::Database& salesTmpLocal);

// The same, on this till's own SalesTmp.mdb of the working folder. A file
// that cannot be read counts as a sale open: the guards then refuse rather
// than lose lines they could not see.
bool saleIsOpen();

} // namespace bv::core
