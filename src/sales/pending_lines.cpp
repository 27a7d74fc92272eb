#include "sales/pending_lines.h"

#include "data/number_text.h"

#include <stdexcept>

namespace bv::sales {

namespace {

const QString kTmp = QStringLiteral("tmp");
const QString kStock = QStringLiteral("stock");

QString lockGaveUpMessage() {
    return QStringLiteral("The stock database is being updated by another till and did not become "
                          "free. This line has not been added to the sale and no stock was "
                          "changed. Please try again; if this persists, check the other tills "
                          "(Networking Preferences can defeat a lock left by a till that was shut "
                          "down incorrectly).");
}

} // namespace

PendingSaleLine pendingSaleLine(const LineFigures& f, const QString& itemCode,
                                const QString& description, const QString& unit,
                                const QString& user, const QString& customer, qint64 refNumber,
                                const QDate& date) {
    PendingSaleLine l;
    l.SaleDate = date;
    l.UserName = user;
    l.Customer = customer;
    l.RefNumber = refNumber;
    l.StockNo = itemCode;
    l.Description = description;
    l.Quantity = f.quantity;
    l.Price = f.unitIncl;
    l.ExclTax = f.unitExcl;
    l.Unit = unit;
    l.Total = f.totalIncl;
    l.TotExclTax = f.totalExcl;
    l.Tax = f.tax;
    l.Profit = f.profit;
    return l;
}

void ensureStockTakenColumn(platform::Database& db, const QString& schema) {
    for (const platform::Row& r :
         db.query(QStringLiteral("PRAGMA %1.table_info(\"Temporary\")").arg(schema)))
        if (r[1].toString().compare(QLatin1String("StockTaken"), Qt::CaseInsensitive) == 0) return;
    db.exec(QStringLiteral("ALTER TABLE %1.\"Temporary\" ADD COLUMN \"StockTaken\" INTEGER NOT "
                           "NULL DEFAULT 0 CHECK (\"StockTaken\" IN (0, 1))")
                .arg(schema));
}

LinePoster::LinePoster(const QString& salesTmpPath, const QString& stockPath)
    : set_({{kTmp, salesTmpPath}, {kStock, stockPath}}) {
    ensureStockTakenColumn(set_.db(), set_.schema(kTmp));
}

PostResult LinePoster::post(const PendingSaleLine& line, bool takeStock,
                            data::MultiUserInterlock& interlock) {
    PostResult r;
    platform::Database& db = set_.db();
    std::optional<data::WriteLockGuard> lock;
    try {
        if (takeStock) lock.emplace(interlock, data::WriteLock::N1, data::kStockLockPollMs);
        if (lock && !*lock) {
            r.message = lockGaveUpMessage();
            r.title = QStringLiteral("Stock Database Busy");
            return r;
        }
        // A line that takes no stock leaves the stock file to other tills.
        QStringList writes{set_.table(kTmp, QStringLiteral("Temporary"))};
        if (takeStock) writes.append(set_.table(kStock, QStringLiteral("Table1")));
        platform::Transaction tx(db, writes);
        if (takeStock) {
            // The count is changed in place from what is stored now, under
            // the lock; names are not unique, so the first row of the name.
            const QString stock = set_.table(kStock, QStringLiteral("Table1"));
            const QVariant id =
                db.scalar(QStringLiteral("SELECT ID FROM %1 WHERE \"Item\" = ? ORDER BY ID LIMIT 1")
                              .arg(stock),
                          {line.Description});
            if (!id.isNull()) {
                db.exec(QStringLiteral("UPDATE %1 SET StockCount = StockCount - ? WHERE ID = ?")
                            .arg(stock),
                        {line.Quantity, id});
                r.stockTaken = true;
                r.stockRow = id.toLongLong();
                r.newCount =
                    db.scalar(QStringLiteral("SELECT StockCount FROM %1 WHERE ID = ?").arg(stock),
                              {id})
                        .toDouble();
            }
        }
        db.exec(QStringLiteral("INSERT INTO %1 (SaleDate, UserName, Customer, RefNumber, StockNo, "
                               "Description, Quantity, Price, ExclTax, Unit, Total, TotExclTax, "
                               "Tax, Profit, StockTaken) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?)")
                    .arg(set_.table(kTmp, QStringLiteral("Temporary"))),
                {line.SaleDate.toString(Qt::ISODate), line.UserName, line.Customer, line.RefNumber,
                 line.StockNo, line.Description, line.Quantity, line.Price, line.ExclTax, line.Unit,
                 line.Total, line.TotExclTax, line.Tax, line.Profit, r.stockTaken ? 1 : 0});
        tx.commit();
    } catch (const platform::DbError& e) {
        r = PostResult{};
        r.message = QStringLiteral("This line could not be stored, so it has not been added to "
                                   "the sale and no stock was changed: %1")
                        .arg(e.message());
        r.title = QStringLiteral("Sale Line Not Stored");
        return r;
    }
    r.ok = true;
    if (lock) {
        try {
            lock->release();
        } catch (const platform::DbError& e) {
            r.message = QStringLiteral("The line was added to the sale, but the stock lock could "
                                       "not be set back in the shared record: %1 Other tills may "
                                       "wait for it; Networking Preferences can defeat it.")
                            .arg(e.message());
            r.title = QStringLiteral("MultiUser Interlock");
        }
    }
    return r;
}

void addLineToTotals(core::SaleTotals& totals, const LineFigures& f) {
    totals.RunningGrossIncl += f.totalIncl;
    totals.RunningGrossExcl += f.totalExcl;
    totals.RunningProfit += f.profit;
    totals.SaleGrossInclTax = data::formatMoney(totals.RunningGrossIncl);
    totals.SaleGrossExclTax = data::formatMoney(totals.RunningGrossExcl);
}

PostResult acceptLine(LinePoster& poster, const PendingSaleLine& line, const LineFigures& figures,
                      bool takeStock, data::MultiUserInterlock& interlock,
                      core::SaleTotals& totals) {
    PostResult r = poster.post(line, takeStock, interlock);
    if (r.ok) addLineToTotals(totals, figures);
    return r;
}

int giveBackPendingStock(platform::Database& db, const QString& temporary, const QString& stock,
                         std::optional<qint64> rowId) {
    if (!db.inTransaction())
        throw std::logic_error("giveBackPendingStock runs inside the caller's transaction");
    QString where = QStringLiteral("StockTaken = 1");
    platform::Params params;
    if (rowId) {
        where += QStringLiteral(" AND ID = ?");
        params.push_back(*rowId);
    }
    const auto rows =
        db.query(QStringLiteral("SELECT ID, Description, Quantity FROM %1 WHERE %2 ORDER BY ID")
                     .arg(temporary, where),
                 params);
    for (const platform::Row& r : rows) {
        db.exec(QStringLiteral("UPDATE %1 SET StockCount = StockCount + ? WHERE ID = (SELECT ID "
                               "FROM %1 WHERE \"Item\" = ? ORDER BY ID LIMIT 1)")
                    .arg(stock),
                {r[2], r[1]});
        db.exec(QStringLiteral("UPDATE %1 SET StockTaken = 0 WHERE ID = ?").arg(temporary), {r[0]});
    }
    return static_cast<int>(rows.size());
}

bool pendingStockTaken(platform::Database& db, const QString& temporary) {
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE StockTaken = 1)")
                         .arg(temporary))
               .toLongLong() != 0;
}

} // namespace bv::sales
