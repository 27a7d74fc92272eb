// The sale in progress as stored: one row of Temporary (this till's own
// SalesTmp.mdb) per accepted line, and the stock each line took.
//
// An accepted line changes up to three files: Temporary, the item's count in
// Stock.mdb and, around the count, the stock write lock N1 in the shared
// Global record. The row and the count are written in one transaction over
// both files (a FileSet), so there is never a row without its stock change
// or a stock change without its row. N1 is taken before anything is written:
// when the wait gives up, nothing is written at all.
//
// Each row records in StockTaken whether its quantity came off a stock count.
// Only those rows are ever given back; a non-inventory line, a line accepted
// with stock control off or in Job Costing, and a line whose name matches no
// stock item never touch stock, on the way in or on the way back.
#pragma once

#include "core/state.h"
#include "data/file_set.h"
#include "data/interlock.h"
#include "sales/sale_line.h"

#include <QDate>
#include <QString>

#include <optional>

namespace bv::sales {

// One row of Temporary (the order of its columns is free).
struct PendingSaleLine {
    QDate SaleDate;
    QString UserName;
    QString Customer;
    qint64 RefNumber = 0;
    QString StockNo;
    QString Description;
    double Quantity = 0;
    double Price = 0;   // unit price including tax
    double ExclTax = 0; // unit price excluding tax
    QString Unit;
    double Total = 0;      // line total including tax
    double TotExclTax = 0; // line total excluding tax
    double Tax = 0;        // Total - TotExclTax
    double Profit = 0;
};

// The row for a line's figures and what the price computer shows of it.
PendingSaleLine pendingSaleLine(const LineFigures& figures, const QString& itemCode,
                                const QString& description, const QString& unit,
                                const QString& user, const QString& customer, qint64 refNumber,
                                const QDate& date);

// Files made before StockTaken existed get it now (0 for the rows already
// there: what they took is not known, and a give-back must never put back
// stock that was not taken). `schema` is the quoted schema of the file on
// `db` ("main" for its own file). Throws DbError.
void ensureStockTakenColumn(platform::Database& db, const QString& schema = QStringLiteral("main"));

struct PostResult {
    bool ok = false;
    // The line's quantity came off the stock count of `stockRow`.
    bool stockTaken = false;
    qint64 stockRow = 0;
    // The count after the line, read back under the lock.
    std::optional<double> newCount;
    // Why nothing was written (ok false), or, with ok true, a problem after
    // the line was stored (the lock could not be set back).
    QString message;
    QString title;
};

// The files an accepted line is written to, opened once per price computer:
// this till's SalesTmp.mdb and the stock file by the data-path rule.
class LinePoster {
public:
    // Throws DbError (naming the file) when either file cannot be used.
    LinePoster(const QString& salesTmpPath, const QString& stockPath);

    // Stores the line. With `takeStock` (stock control on, not Job Costing,
    // not a non-inventory line) N1 is taken first through `interlock`, the
    // first stock row of that name loses the quantity in the same
    // transaction as the row is added, and N1 is set back on every way out.
    // Nothing is written when the lock wait gives up or a write fails.
    PostResult post(const PendingSaleLine& line, bool takeStock,
                    data::MultiUserInterlock& interlock);

    data::FileSet& files() { return set_; }

private:
    data::FileSet set_;
};

// Posts the line and, only once its row is stored, adds it to the totals of
// the sale (RunningGrossIncl/Excl, RunningProfit and the two shown texts).
PostResult acceptLine(LinePoster& poster, const PendingSaleLine& line, const LineFigures& figures,
                      bool takeStock, data::MultiUserInterlock& interlock,
                      core::SaleTotals& totals);
void addLineToTotals(core::SaleTotals& totals, const LineFigures& figures);

// The give-back of the sale in progress, for the cancel: every row of
// Temporary with StockTaken 1 (or only row `rowId`) adds its quantity back
// to the first stock row of its name and is marked as given back
// (StockTaken 0), so a second give-back puts nothing back twice. Runs inside
// the caller's transaction on `db`, which the caller opened over both files
// (a FileSet) while holding N1; `temporary` and `stock` are the qualified
// tables (FileSet::table). Returns the number of rows given back. Throws
// DbError; std::logic_error outside a transaction.
int giveBackPendingStock(platform::Database& db, const QString& temporary, const QString& stock,
                         std::optional<qint64> rowId = std::nullopt);

// Whether any row of Temporary still holds stock it took (the cancel takes
// N1 only then).
bool pendingStockTaken(platform::Database& db, const QString& temporary);

} // namespace bv::sales
