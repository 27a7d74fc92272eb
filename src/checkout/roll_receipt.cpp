#include "checkout/roll_receipt.h"

#include "checkout/charge_model.h"
#include "checkout/print_layout.h"
#include "data/number_text.h"

namespace bv::checkout {

using data::formatMoney;
using data::parseNumber;
using layout::at;
using layout::endingAt;
using layout::endLine;
using platform::Printer;

namespace {

double twips(const PrintedSale& sale, int k) {
    return sale.Settings.Twips[static_cast<size_t>(k - 1)];
}

// RollSize, or the default roll size when the setting holds no size.
double rollSize(const PrintedSale& sale) {
    return sale.Settings.RollSize > 0 ? sale.Settings.RollSize : defaultRollFont().size;
}

// A text line at Twips1, wrapped so it stays on the roll.
void rollText(Printer& p, const PrintedSale& sale, const QString& text) {
    layout::wrappedAt(p, twips(sale, 1), text, p.ScaleWidth());
}

// A label at Twips1 and its amount ending at Twips4.
void amountLine(Printer& p, const PrintedSale& sale, const QString& label, const QString& amount) {
    at(p, twips(sale, 1), label);
    endingAt(p, twips(sale, 4), amount);
    endLine(p);
}

} // namespace

platform::SurfaceFont defaultRollFont() {
    return {QStringLiteral("Arial"), 10};
}

platform::PrintResult printRollHead(Printer& p, const PrintedSale& sale) {
    const SalePrintSettings& st = sale.Settings;
    const platform::PrintResult selected = p.selectPrinter(st.RollIndex);
    p.PageOrientation = platform::Orientation::Portrait;
    p.Roll = true;
    p.DocumentTitle = printTitle(sale);
    const double x = twips(sale, 1);

    if (st.CoyCheck) {
        endLine(p);
        p.CurrentY = 100;
        p.Font.name = st.T2.isEmpty() ? defaultRollFont().name : st.T2;
        p.Font.size = rollSize(sale) * 1.5;
        p.Font.bold = true;
        at(p, x, st.CoyName);
        endLine(p);
        p.Font.bold = false;
        p.Font.size = rollSize(sale);
        rollText(p, sale, st.Address1 + QLatin1Char(' ') + st.Address2);
        rollText(p, sale, st.CityState + QStringLiteral("  Phone ") + st.PhoneNo);
        rollText(p, sale, st.IRDNo);
        rollText(p, sale, st.Merchant);
        endLine(p);
    } else if (!p.documentOpen()) {
        // The printer's default font: ours, the same on every roll printer.
        p.Font = defaultRollFont();
    }
    p.Font.bold = true;
    at(p, x, sale.SaleTitle + QStringLiteral("   "));
    p.Font.bold = false;
    p.Print(QStringLiteral("Serial No: %1").arg(sale.CurrentRefNumber));
    rollText(p, sale, sale.PrintTimestamp);
    rollText(p, sale, QStringLiteral("Sold by: ") + sale.CurrentUser);

    if (sale.PrintCustomerDetails) {
        const PrintedCustomer& cu = sale.Customer;
        const QString name =
            !cu.MrMrs.isEmpty() ? cu.MrMrs + QLatin1Char(' ') + cu.Surname : cu.Surname;
        rollText(p, sale, QStringLiteral("Customer: ") + name);
        rollText(p, sale, QStringLiteral("Account No: ") + cu.CustNo);
        if (!cu.Company.isEmpty()) rollText(p, sale, cu.Company);
        rollText(p, sale, cu.Address1 + QLatin1Char(' '));
        rollText(p, sale, cu.Address2 + QLatin1Char(' ') + cu.City + QLatin1Char(' ') + cu.State);
        endLine(p);
    }
    p.Font.bold = true;
    endingAt(p, twips(sale, 4), sale.CurrencySymbol);
    endLine(p);
    p.Font.bold = false;
    endLine(p);
    return selected;
}

void printRollLine(Printer& p, const PrintedSale& sale, const PrintedLine& line) {
    at(p, twips(sale, 1), line.Description);
    endingAt(p, twips(sale, 2), data::plainNumber(line.Quantity));
    p.Print(QStringLiteral(" @"), false);
    const bool incl = sale.Settings.ItemsInclTax;
    endingAt(p, twips(sale, 3), formatMoney(incl ? line.Price : line.ExclTax));
    endingAt(p, twips(sale, 4), formatMoney(incl ? line.Total : line.TotExclTax));
    endLine(p);
}

void printRollTotals(Printer& p, const PrintedSale& sale) {
    const double x = twips(sale, 1);
    const double fees = parseNumber(sale.FeesForPrint);
    if (fees != 0) amountLine(p, sale, QStringLiteral("Fees/Other charges "), formatMoney(fees));
    p.Font.bold = true;
    amountLine(p, sale, QStringLiteral("GROSS "), sale.ChargeGrossTotal);
    p.Font.bold = false;
    endLine(p);
    if (parseNumber(sale.DiscountAmount) != 0)
        amountLine(p, sale, QStringLiteral("Discount "), sale.DiscountAmount);
    amountLine(p, sale, QStringLiteral("NET "), sale.ChargeNetTotal);

    // A line about a tax with no name would read " plus @": none is printed.
    const double tf = printTaxFactor(sale.TaxFactorThing);
    if (tf != 1 && !sale.TaxName.trimmed().isEmpty()) {
        const double n = parseNumber(sale.ChargeNetTotal);
        if (sale.Settings.ItemsInclTax) {
            rollText(p, sale,
                     QStringLiteral("  (includes ") + sale.TaxName + QStringLiteral(" of ") +
                         sale.CurrencySymbol + QLatin1Char(' ') + formatMoney(n - n / tf) +
                         QLatin1Char(')'));
        } else {
            amountLine(p, sale, QStringLiteral("  plus  ") + sale.TaxName + QStringLiteral(" @ "),
                       formatMoney(n * tf - n));
        }
    }
    const double cashOut = parseNumber(sale.CashOutForPrint);
    if (cashOut != 0) amountLine(p, sale, QStringLiteral("Cash provided "), formatMoney(cashOut));

    p.Font.bold = true;
    const bool refund = sale.SaleType == QLatin1String("Refund");
    if (!refund) {
        at(p, x, QStringLiteral("TOTAL CHARGE"));
        p.Font.underline = true;
        endingAt(p, twips(sale, 4), sale.ChargeTotal);
        endLine(p);
        p.Font.bold = false;
        p.Font.underline = false;
    }
    if (sale.SaleType == QLatin1String("Cash Sale")) {
        endLine(p);
        amountLine(p, sale, QStringLiteral("Amount received "), sale.ReceivedForPrint);
        const double change = parseNumber(sale.ChangeAmount);
        if (change >= 0) {
            amountLine(p, sale, QStringLiteral("Change given "), sale.ChangeAmount);
        } else {
            p.Font.bold = true;
            p.Font.underline = true;
            amountLine(p, sale, QStringLiteral("AMOUNT TO PAY "), formatMoney(-change));
            p.Font.bold = false;
            p.Font.underline = false;
        }
    } else if (refund) {
        p.Font.bold = true;
        at(p, x, sale.SaleTitle + QLatin1Char(' '));
        p.Font.underline = true;
        endingAt(p, twips(sale, 4), formatMoney(-parseNumber(sale.ChargeTotal)));
        endLine(p);
        p.Font.underline = false;
        p.Font.bold = false;
    }

    // Footers.
    endLine(p);
    rollText(p, sale, sale.SaleFooter1);
    if (sale.SaleType == QLatin1String("Cash Sale")) {
        rollText(p, sale, QStringLiteral("Received: ") + sale.PaymentDescriptions.text());
        rollText(p, sale, sale.SaleDetailsEntry.text());
    } else {
        rollText(p, sale, QStringLiteral("Details: ") + sale.SaleDetailsEntry.text());
    }
    p.Font.size = rollSize(sale) * 1.5;
    rollText(p, sale, sale.SaleFooter2);
    p.Font.size = rollSize(sale);
    if (sale.Settings.AutoAdvance)
        for (int i = 0; i < 12; ++i)
            endLine(p);
    endLine(p);
    endLine(p);
    p.Print(QStringLiteral(" "));
}

PrintReport printRollReceipt(Printer& p, const PrintedSale& sale,
                             const std::function<bool()>& askPrint) {
    PrintReport report;
    report.note(printRollHead(p, sale));
    for (const PrintedLine& line : sale.Lines)
        printRollLine(p, sale, line);
    printRollTotals(p, sale);
    if (askPrint && !askPrint()) {
        p.KillDoc();
        ++report.discarded;
        return report;
    }
    const platform::PrintResult sent = p.EndDoc();
    if (sent) ++report.sent;
    report.note(sent);
    return report;
}

QString rollPrintQuestion() {
    return QStringLiteral("Do you want a Print? Set up printer type prior under Preferences. Note: "
                          "This message may be turned off under Preferences.");
}

} // namespace bv::checkout
