// The stock table as a whole: the maintenance hub's trash of every stock
// item, and the till's price level, which lives with the first stock row.
//
// The level's home is the PriceGroup field of the first row in the table's
// own order, as other readers of the stock file expect. A trash takes that
// row, so a copy is kept in a one-row table of ours in the same file
// (PriceLevel, schema.h), which the trash and every write of the level bring
// up to date: the level in force survives an empty table, and the first row added
// after a trash takes it again at the hub's next unload.
#pragma once

#include "data/interlock.h"
#include "platform/db.h"

#include <QString>

namespace bv::data {

enum class StockTrash {
    Cleared,       // every row deleted, and the table was seen empty afterwards
    LockBusy,      // the stock write lock's wait gave up: nothing deleted
    RecordsRemain, // rows were left (another program added them meanwhile)
    Failed,        // the file refused the delete: nothing deleted
};

struct StockTrashResult {
    StockTrash outcome = StockTrash::Failed;
    // Rows counted after the delete (RecordsRemain), or before it (Failed,
    // LockBusy: all of them remain).
    qint64 remaining = 0;
    // The engine's message for Failed.
    QString error;
};

// Deletes every row of Table1 of the stock file in one transaction, under
// the stock write lock N1 (its bounded wait), keeping the first row's price
// level in PriceLevel first. The lock is released on every way out.
StockTrashResult trashAllStock(platform::Database& stock, MultiUserInterlock& interlock);

// The price level as stored: the first row's PriceGroup when there is a first
// row and it holds one, else the kept copy, else the empty text. Not checked
// against the four levels: that is the hub's.
QString storedPriceLevel(platform::Database& stock);

// Whether the first row holds a PriceGroup of its own (false for an empty
// table and for a row added since a trash).
bool firstRowHoldsPriceLevel(platform::Database& stock);

// Writes the level to the first row (when there is one) and to the kept
// copy, in one transaction. Throws DbError.
void writePriceLevel(platform::Database& stock, const QString& level);

} // namespace bv::data
