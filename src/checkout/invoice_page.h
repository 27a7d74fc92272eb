// The sale on the page printer (cash-sale receipts, invoices, refunds and
// job-costing quotations), and the sale's totals block, which is drawn on
// the sales schedule as well as on every page copy.
//
// The page is built in the order the commit runs it for each copy, inside
// that copy's print job: printPageHead, printPageLine for each pending line,
// printPageTotals. The commit then sends the copy (EndDoc) or discards it
// (KillDoc); printPageCopies does the whole round for it.
#pragma once

#include "checkout/printed_sale.h"
#include "platform/printer.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace bv::checkout {

// The figures of the totals block, in the form chosen by ItemsInclTax.
struct TotalsLine {
    double excl = 0;
    double tax = 0;
    double total = 0;
};
struct TotalsFigures {
    std::optional<TotalsLine> fees; // when the fees are not 0
    TotalsLine gross;
    std::optional<TotalsLine> discount; // when the discount is not 0
    TotalsLine net;
};
TotalsFigures totalsFigures(const PrintedSale& sale);

// Selects the page printer (A4Index), portrait, and prints the head: the
// company block or the letterhead space, the title, serial number, time and
// operator, the customer block when asked for, and the column headings. An
// index that names no printer leaves the printer in use; its message is
// returned (the head is printed all the same).
platform::PrintResult printPageHead(platform::Printer& p, const PrintedSale& sale);
void printPageLine(platform::Printer& p, const PrintedSale& sale, const PrintedLine& line);
// The totals block, the closing lines by sale type and the footers.
void printPageTotals(platform::Printer& p, const PrintedSale& sale);

// The totals block and closing lines on the sales schedule, at the screen
// "Sales" layout, in the schedule's font (the commit sets it not bold): the
// GROSS line bold, the TOTAL CHARGE line red, the refunded amount and the
// change blue, an amount owing red.
void drawScheduleTotals(platform::TwipsSurface& schedule, const PrintedSale& sale);

// What became of a sale's print.
struct PrintReport {
    int sent = 0;         // documents sent
    int discarded = 0;    // documents dropped on the operator's refusal
    QStringList problems; // why documents did not print, each once
    // What the operator should know of those that did, from the printing
    // itself (a printer index that names none); the spooler's notices are
    // told as the documents go (platform::tellPrintNotice).
    QStringList notices;
    // A printer step's result, each message once.
    void note(const platform::PrintResult& r);
};

// The page copies of a sale: `copies` rounds of head, lines and totals
// (pageCopies gives the number). `askPrint`, when given, is asked once, with
// the number of copies, before the first copy is sent ("Print?" with
// PrintAsk ticked): false discards that copy and every later one.
PrintReport printPageCopies(platform::Printer& p, const PrintedSale& sale, int copies,
                            const std::function<bool(int copies)>& askPrint = {});

// The text of the commit's "Print?" question for the page copies.
QString pagePrintQuestion(int copies);

} // namespace bv::checkout
