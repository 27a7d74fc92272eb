// The sale on the roll (receipt) printer: one print job of one copy, built in
// the stages the commit runs: printRollHead, printRollLine for each pending
// line, printRollTotals (totals, closing lines and footers). The commit then
// sends the job (EndDoc) or discards it (KillDoc); printRollReceipt does the
// whole round for it.
#pragma once

#include "checkout/invoice_page.h"
#include "checkout/printed_sale.h"
#include "platform/printer.h"

#include <functional>

namespace bv::checkout {

// The font of a roll receipt printed without the company block, where the
// receipt takes the printer's default: a face every roll printer driver can
// render, at a size that fits the four columns of a 76 to 80 mm roll.
platform::SurfaceFont defaultRollFont();

// Selects the roll printer (RollIndex), portrait, roll mode, and prints the
// head. An index that names no printer leaves the printer in use; its
// message is returned (the head is printed all the same).
platform::PrintResult printRollHead(platform::Printer& p, const PrintedSale& sale);
void printRollLine(platform::Printer& p, const PrintedSale& sale, const PrintedLine& line);
void printRollTotals(platform::Printer& p, const PrintedSale& sale);

// The receipt of a sale, then the question (the commit's "Print?", when
// given): sent on true or without a question, discarded on false.
PrintReport printRollReceipt(platform::Printer& p, const PrintedSale& sale,
                             const std::function<bool()>& askPrint = {});

// The commit's "Print?" question for the roll.
QString rollPrintQuestion();

} // namespace bv::checkout
