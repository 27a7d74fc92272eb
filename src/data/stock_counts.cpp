#include "data/stock_counts.h"

namespace bv::data {

bool adjustStockCount(platform::Database& stock, qint64 rowKey, double delta) {
    return stock.exec(QStringLiteral("UPDATE Table1 SET StockCount = StockCount + ? WHERE ID = ?"),
                      {delta, rowKey}) == 1;
}

bool deleteStockItemLocked(platform::Database& stock, MultiUserInterlock& interlock,
                           qint64 rowKey) {
    if (!interlock.TakeWriteLock(WriteLock::N1, kStockLockPollMs)) return false;
    bool deleted = false;
    try {
        deleted = stock.exec(QStringLiteral("DELETE FROM Table1 WHERE ID = ?"), {rowKey}) == 1;
    } catch (...) {
        try {
            interlock.ReleaseWriteLock(WriteLock::N1);
        } catch (...) {
            // The delete's own error is the one to report.
        }
        throw;
    }
    interlock.ReleaseWriteLock(WriteLock::N1);
    return deleted;
}

} // namespace bv::data
