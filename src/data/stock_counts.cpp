/*
 * Changes rows of the stock file's Table1: one adds a signed delta to a row's StockCount, the
 * other deletes a row under write lock N1; each returns true only when exactly one row changed.
 */
#include "data/stock_counts.h"

namespace bv::data {

bool adjustStockCount(platform::Database& stock, qint64 rowKey, double delta) {
    return stock.exec(QStringLiteral("UPDATE Table1 SET StockCount = StockCount + ? WHERE ID = ?"),
                      {delta, rowKey}) == 1;
}

bool deleteStockItemLocked(platform::Database& stock, MultiUserInterlock& interlock,
                           qint64 rowKey) {
    WriteLockGuard lock(interlock, WriteLock::N1, kStockLockPollMs);
    // Without the lock the row is left in place and false is returned.
    if (!lock) return false;
    const bool deleted =
        stock.exec(QStringLiteral("DELETE FROM Table1 WHERE ID = ?"), {rowKey}) == 1;
    lock.release();
    return deleted;
}

} // namespace bv::data
