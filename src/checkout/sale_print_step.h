// The print of a committed sale: what the prints are given, which printer
// takes them, and the round of copies with the "Print?" question. It runs
// only after the sale's records were committed, so a refused or failed print
// never touches a record.
#pragma once

#include "checkout/invoice_page.h"
#include "checkout/printed_sale.h"
#include "checkout/titles_footers.h"

#include <vector>

namespace bv::core {
struct AppState;
}
namespace bv::platform {
class Printer;
}

namespace bv::checkout {

class ChargeModel;

// The charge summary's figures, the title and footers, the run-time values
// and the customer chosen for the sale, as the prints read them. Card
// numbers in the details reach paper as their last four digits only.
PrintedSale printedSale(const ChargeModel& m, const SaleTitles& titles, const core::AppState& s,
                        std::vector<PrintedLine> lines, const SalePrintSettings& settings);

enum class PrintPath { Roll, Page };
// "Cash Sale" and "Refund" go to the roll with RollDefault, "Charge
// (Invoice)" and "Job Costing" with InvToRoll; everything else to the page.
PrintPath printPath(const QString& saleType, bool rollDefault, bool invToRoll);

// The whole print: the roll receipt, or `copies` page copies. With
// `printAsk` the operator is asked once ("Print?"): No discards the job (all
// copies). No question and no print when `copies` is 0.
PrintReport printSale(platform::Printer& p, const PrintedSale& sale, PrintPath path, int copies,
                      bool printAsk);

// What the boxes after the print say of what was committed. A sale is
// recorded whatever became of its print. A quotation writes no record: its
// print is all there is of it, so a print that did not go loses it unless it
// is printed again.
struct CommittedPrintWords {
    // Before the spooler's notices of the prints that went.
    QString noticeLead;
    // Before why the print did not go.
    QString failed;
    // After it, when what did not go can be sent again (Yes sends it).
    QString printAgain;
    // After it, when nothing can be sent again.
    QString cannotPrintAgain;
    // Before why the print settings could not be read (nothing printed).
    QString settingsUnread;
};
CommittedPrintWords committedPrintWords(bool quotation);

} // namespace bv::checkout
