// The commit of a sale and the cancel of one: what they write, and in how
// many transactions (one each).
//
// The commit writes the customer's account entry and balance, one sales line
// per pending line, the till figures, the summary row, and empties the sale
// in progress (Temporary), all in ONE transaction over the files involved
// (attached to one connection, rollback journal), taken after the stock lock
// N1 and the customer lock N2 are held. Any failure rolls every file back
// and releases both locks: nothing of the sale is anywhere, and OK may be
// pressed again. A committed sale keeps N1 and N2 held; the
// transaction-complete window releases them. The prints, the drawer and the
// till window's figures follow only a commit that succeeded (the caller's).
//
// The cancel gives back the stock the sale's lines took, empties Temporary
// and gives the serial number back (only while the shared counter still
// holds it), in one transaction taken after N1 is held.
#pragma once

#include "checkout/printed_sale.h"
#include "checkout/till_figures.h"
#include "core/state.h"
#include "data/masked_text.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace bv::data {
class MultiUserInterlock;
struct LocalPaths;
} // namespace bv::data

namespace bv::checkout {

class ChargeModel;

// The charge summary's figures as the commit stores them.
struct SaleFigures {
    QString SaleType;
    // The log-in chose Job Costing: a quotation, whatever the type box says.
    bool jobCosting = false;
    bool refundToInvoice = false; // "Invoice Refund"
    double ChargeGrossTotal = 0;
    double DiscountAmount = 0;
    double ChargeNetTotal = 0;
    double CashOutAmount = 0;
    double FeesForPrint = 0;
    double ChargeTotal = 0;
    double AmountReceived = 0;
    // What reaches the files: card numbers cut to their last four digits.
    data::MaskedText PaymentDetails;
    data::MaskedText SaleDetailsEntry;

    // Job Costing by the mode or by the type: no records, only the print.
    bool isQuotation() const;
};
SaleFigures saleFigures(const ChargeModel& m, bool jobCosting);

// The text stored as the summary's Payments: the payment details for a cash
// sale, the details box for every other type.
QString paymentsText(const SaleFigures& f);

struct CommitRequest {
    SaleFigures figures;
    std::int32_t refNumber = 0;
    QString user;
    QString saleCustomerNo;
    // Posted to this customer's account while CustomerSelected is set.
    bool customerSelected = false;
    core::CustomerChoice customer;
    double runningProfit = 0;
    double runningGrossIncl = 0;
    double runningGrossExcl = 0;
    // The till figures to store: the till window's, with the turnover
    // raised by the charge (figuresAfterSale).
    TillFigures tillAfter;
    QDateTime when;
};

// The files of a sale, by the data-path rule.
struct SaleFiles {
    QString temporary; // this till's own SalesTmp.mdb
    QString saleLines; // SalesTmp.mdb at the sales-records location
    QString summaries; // Sales.mdb
    QString customer;  // Customer.mdb
    QString constant;  // Constant.mdb (the till figures)
    QString stock;     // Stock.mdb (the cancel's give-back)
    QString global;    // Prefs.mdb holding the Global record
};
// Throws platform::DbError when a path text is refused.
SaleFiles saleFiles(const data::LocalPaths& local);

struct CommitOutcome {
    bool committed = false;
    // On a failure, what failed in the operator's words; after a commit, a
    // note for the operator (the customer no longer in the register) or
    // empty.
    QString message;
    QString title;
    // The pending lines as they were committed, for the prints.
    std::vector<PrintedLine> lines;
    bool postedToAccount = false;
    // The interlock that holds the commit's N1 and N2 (the till's own).
    data::MultiUserInterlock* interlock = nullptr;
};

// The commit. `interlock` is this till's interlock on the Global record.
CommitOutcome commitSale(const CommitRequest& request, const SaleFiles& files,
                         data::MultiUserInterlock& interlock);
// The commit keeps its files attached from one sale to the next (used again
// only while each path names the same file). This closes them: before the
// folder is replaced, and in a process about to fork.
void releaseCommitFiles();

// The same on the files of the data-path rule, through this till's
// interlock; a file that cannot be reached fails the commit like any other
// failure.
CommitOutcome commitSale(const CommitRequest& request, const data::LocalPaths& local);

struct CancelOutcome {
    bool cancelled = false;
    QString message; // why not, for the operator
    QString title;
    int stockGivenBack = 0; // lines whose stock went back
    bool refNumberGivenBack = false;
};

// The cancel of the sale numbered `refNumber`: N1 taken, the stock the lines
// took given back, Temporary emptied, RefNumber := refNumber - 1 while it
// still equals refNumber, one transaction, N1 released. A failure changes
// nothing (the lines and the number stay, so the cancel can be tried again).
CancelOutcome cancelSale(std::int32_t refNumber, const SaleFiles& files,
                         data::MultiUserInterlock& interlock);
CancelOutcome cancelSale(std::int32_t refNumber, const data::LocalPaths& local);

// Lines left in Temporary by an earlier run of the program (one that ended
// in the middle of a sale): every line whose RefNumber is not `openSale`
// (the sale open in this run, or nullopt when none is) gives back the stock
// it took and is removed, in one transaction under N1. Returns the number
// of lines removed; throws platform::DbError (nothing changed then). False
// lock wait: nullopt, nothing changed.
std::optional<int> clearLeftoverLines(std::optional<std::int32_t> openSale, const SaleFiles& files,
                                      data::MultiUserInterlock& interlock);
std::optional<int> clearLeftoverLines(std::optional<std::int32_t> openSale,
                                      const data::LocalPaths& local);

} // namespace bv::checkout
