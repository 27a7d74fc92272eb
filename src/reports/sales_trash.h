// Trashing the sales records: "Trash Sales Records" empties the sales lines
// (Sales of SalesTmp.mdb), "Trash Summary Records" the summaries (Sales of
// Sales.mdb), each at the place the data-path rule gives it. The till
// balance's OK runs the first through ClearDailySales, with no reports
// window open.
//
// Each asks the administrator password first when the settings lock it
// (DelSales, DelTotals), then its Yes/No question. The deletion is one
// DELETE in one transaction, taken while this till holds the records lock
// N2, the lock under which every till commits a sale: a sale another till
// is committing is never split, and a trash that cannot have the lock
// within the wait's bound deletes nothing and says so. "Database Cleared"
// is shown only when the table is empty afterwards.
#pragma once

#include "data/data_path.h"
#include "reports/report_selections.h"

namespace bv::data {
class MultiUserInterlock;
}

namespace bv::reports {

enum class TrashOutcome {
    Refused,   // the password was refused or not given
    Cancelled, // the question was not answered Yes
    Busy,      // the records lock did not become free: nothing deleted
    Failed,    // the file refused the deletion (nothing deleted), or rows remain
    Cleared,   // the table is empty
};

// Where a trash works and what it is gated by. The settings give them for
// the program (trashTarget); tests give their own.
struct TrashTarget {
    QString path;                                  // the file system path of the file
    data::MultiUserInterlock* interlock = nullptr; // this till's, on the Global record
    bool locked = false;                           // DelSales / DelTotals
    QString adminPW;                               // the stored administrator password
};

// The target by the settings: the file by the data-path rule, the Global
// record's interlock by it too, the lock setting and AdminPW. Throws DbError
// when a file's path is refused or the Global record cannot be opened.
TrashTarget trashTarget(Frame frame);

// The whole trash of a frame's table: gate, question, deletion, message.
TrashOutcome trashRecords(Frame frame, const TrashTarget& target, const BusyPointer& busy = {});

// "Trash Sales Records" and "Trash Summary Records", on the settings' files.
// A target that cannot be made is reported, and nothing is deleted.
TrashOutcome TrashSalesRecords(const BusyPointer& busy = {});
TrashOutcome TrashSummaryRecords(const BusyPointer& busy = {});

// A trash icon of the reports window: the trash of the frame's table, then
// the frame's selection runs its query again, so it holds what is left (after
// a clearing, nothing) and an output reports no rows.
TrashOutcome trashFrame(SalesReports& reports, Frame frame, const BusyPointer& busy = {});

// The sales-lines trash for the till balance: the same password, question,
// deletion and messages as "Trash Sales Records", needing no window.
TrashOutcome ClearDailySales(const BusyPointer& busy = {});

} // namespace bv::reports
