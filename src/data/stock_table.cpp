#include "data/stock_table.h"

#include "data/schema.h"

namespace bv::data {

namespace {

const QString kFirstRowLevel = QStringLiteral("SELECT PriceGroup FROM Table1 ORDER BY ID LIMIT 1");

bool hasKeptTable(platform::Database& stock) {
    return stock
               .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                      "name = 'PriceLevel'"))
               .toInt() > 0;
}

// Inside the caller's transaction. The table is ours, so a file made before
// it gets it, as the layout has it, at its first use.
void keepLevel(platform::Database& stock, const QString& level) {
    if (!hasKeptTable(stock)) stock.execScript(createStatements(QStringLiteral("Stock.mdb")));
    if (stock.exec(QStringLiteral("UPDATE PriceLevel SET PriceGroup = ?"), {level}) == 0)
        stock.exec(QStringLiteral("INSERT INTO PriceLevel (ID, PriceGroup) VALUES (1, ?)"),
                   {level});
}

qint64 rowCount(platform::Database& stock) {
    return stock.scalar(QStringLiteral("SELECT COUNT(*) FROM Table1")).toLongLong();
}

} // namespace

StockTrashResult trashAllStock(platform::Database& stock, MultiUserInterlock& interlock) {
    StockTrashResult result;
    WriteLockGuard lock(interlock, WriteLock::N1, kStockLockPollMs);
    if (!lock) {
        result.outcome = StockTrash::LockBusy;
        try {
            result.remaining = rowCount(stock);
        } catch (const platform::DbError&) {
        }
        return result;
    }
    try {
        platform::Transaction tx(stock);
        const auto first = stock.query(kFirstRowLevel);
        if (!first.empty() && !first.front()[0].toString().isEmpty())
            keepLevel(stock, first.front()[0].toString());
        result.remaining = rowCount(stock);
        stock.exec(QStringLiteral("DELETE FROM Table1"));
        tx.commit();
    } catch (const platform::DbError& e) {
        // The transaction rolled back: every row is there as it was.
        result.outcome = StockTrash::Failed;
        result.error = e.message();
        return result;
    }
    // Counted while N1 is still held: no till adds an item meanwhile, so a
    // row seen here was left by the delete itself.
    try {
        result.remaining = rowCount(stock);
        result.outcome = result.remaining == 0 ? StockTrash::Cleared : StockTrash::RecordsRemain;
    } catch (const platform::DbError& e) {
        result.outcome = StockTrash::Failed;
        result.error = e.message();
    }
    try {
        lock.release();
    } catch (const platform::DbError&) {
        // The rows are gone either way; the guard tries the release once more,
        // and a lock left set is what the start-up warning points to.
    }
    return result;
}

QString storedPriceLevel(platform::Database& stock) {
    const auto first = stock.query(kFirstRowLevel);
    if (!first.empty() && !first.front()[0].toString().isEmpty())
        return first.front()[0].toString();
    if (!hasKeptTable(stock)) return {};
    return stock.scalar(QStringLiteral("SELECT PriceGroup FROM PriceLevel ORDER BY ID LIMIT 1"))
        .toString();
}

bool firstRowHoldsPriceLevel(platform::Database& stock) {
    const auto first = stock.query(kFirstRowLevel);
    return !first.empty() && !first.front()[0].toString().isEmpty();
}

void writePriceLevel(platform::Database& stock, const QString& level) {
    platform::Transaction tx(stock);
    stock.exec(
        QStringLiteral("UPDATE Table1 SET PriceGroup = ? WHERE ID = (SELECT MIN(ID) FROM Table1)"),
        {level});
    keepLevel(stock, level);
    tx.commit();
}

} // namespace bv::data
