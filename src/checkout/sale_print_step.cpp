#include "checkout/sale_print_step.h"

#include "checkout/charge_model.h"
#include "checkout/roll_receipt.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

namespace bv::checkout {

PrintedSale printedSale(const ChargeModel& m, const SaleTitles& titles, const core::AppState& s,
                        std::vector<PrintedLine> lines, const SalePrintSettings& settings) {
    PrintedSale p;
    p.SaleTitle = titles.SaleTitle;
    p.SaleFooter1 = titles.SaleFooter1;
    p.SaleFooter2 = titles.SaleFooter2;
    p.CurrentRefNumber = s.sale.CurrentRefNumber;
    p.PrintTimestamp = s.sale.PrintTimestamp;
    p.CurrentUser = s.session.CurrentUser;
    p.CurrencySymbol = s.settings.CurrencySymbol;
    p.TaxName = s.settings.TaxName;
    p.SaleType = m.saleType();
    p.TaxFactorThing = m.taxFactor();
    p.SaleGrossExclTax = s.totals.SaleGrossExclTax;
    p.ChargeGrossTotal = m.text(Box::ChargeGrossTotal);
    p.DiscountAmount = m.text(Box::DiscountAmount);
    p.ChargeNetTotal = m.text(Box::ChargeNetTotal);
    p.FeesForPrint = m.text(Box::FeesForPrint);
    p.CashOutForPrint = m.text(Box::CashOutForPrint);
    p.ChargeTotal = m.text(Box::ChargeTotal);
    p.ReceivedForPrint = m.text(Box::ReceivedForPrint);
    p.ChangeAmount = m.text(Box::ChangeAmount);
    p.PaymentDescriptions = m.text(Box::PaymentDescriptions);
    p.SaleDetailsEntry = m.text(Box::SaleDetailsEntry);
    p.PrintCustomerDetails = m.printCustomerDetails();
    const core::CustomerChoice& c = s.sale.Customer;
    p.Customer = {c.MrMrs, c.Surname, c.CustNo, c.Company, c.Address1, c.Address2, c.City, c.State};
    p.Lines = std::move(lines);
    p.Settings = settings;
    return p;
}

PrintPath printPath(const QString& saleType, bool rollDefault, bool invToRoll) {
    if ((saleType == kCashSale || saleType == kRefund) && rollDefault) return PrintPath::Roll;
    if ((saleType == kChargeSale || saleType == kJobCosting) && invToRoll) return PrintPath::Roll;
    return PrintPath::Page;
}

PrintReport printSale(platform::Printer& p, const PrintedSale& sale, PrintPath path, int copies,
                      bool printAsk) {
    const QString title = QStringLiteral("Print?");
    if (path == PrintPath::Roll) {
        std::function<bool()> ask;
        if (printAsk) ask = [&] { return platform::AskYesNo(rollPrintQuestion(), title); };
        return printRollReceipt(p, sale, ask);
    }
    std::function<bool(int)> ask;
    if (printAsk) ask = [&](int n) { return platform::AskYesNo(pagePrintQuestion(n), title); };
    return printPageCopies(p, sale, copies, ask);
}

CommittedPrintWords committedPrintWords(bool quotation) {
    if (!quotation)
        return {QStringLiteral("The sale is recorded. "),
                QStringLiteral("The sale is recorded, but it did not print: "),
                QStringLiteral(" Do you want to print it again?"), QString(),
                QStringLiteral("The sale is recorded, but its print settings could not be read, "
                               "so it was not printed: ")};
    return {QStringLiteral("The quotation is not kept: this print is its only copy. "),
            QStringLiteral("The quotation did not print, and it is not kept: "),
            QStringLiteral(" Do you want to print it again? If you answer No, the quotation is "
                           "lost."),
            QStringLiteral(" It cannot be printed again: the quotation is lost."),
            QStringLiteral("The quotation was not printed, and it is not kept, so it is lost: "
                           "its print settings could not be read: ")};
}

} // namespace bv::checkout
