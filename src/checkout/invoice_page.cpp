#include "checkout/invoice_page.h"

#include "checkout/charge_model.h"
#include "checkout/print_layout.h"
#include "data/number_text.h"
#include "platform/column_line.h"

namespace bv::checkout {

using data::formatMoney;
using data::parseNumber;
using data::roundMoney;
using layout::at;
using layout::endLine;
using platform::Printer;
using platform::SurfaceFont;
using platform::TwipsSurface;

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kArial = QStringLiteral("Arial");
constexpr unsigned kRed = 0xFF0000;

double pointsOr10(double size) {
    return size > 0 ? size : 10;
}

double col(const std::array<double, 12>& c, int k) {
    return c[static_cast<size_t>(k - 1)];
}

void setFont(TwipsSurface& s, const QString& name, double size, bool bold) {
    s.Font.name = name;
    s.Font.size = size;
    s.Font.bold = bold;
}

// The surface the totals block is drawn on: the page (plain) or the
// schedule (the GROSS line bold and the figures in colour).
struct Target {
    TwipsSurface& s;
    const std::array<double, 12>& c;
    bool schedule;
};

void totalsLine(const Target& t, bool printTax, const QString& label, const TotalsLine& l) {
    platform::ColumnLine line(t.s);
    line.at(col(t.c, 4), label);
    if (printTax) {
        line.endingAt(col(t.c, 7), formatMoney(l.excl));
        line.endingAt(col(t.c, 8), formatMoney(l.tax));
    }
    line.endingAt(col(t.c, 9), formatMoney(l.total));
    line.draw();
    endLine(t.s);
}

// A closing line: label at column 4, amount ending at column 9, the amount in
// `color` on the schedule.
void closingLine(const Target& t, const QString& label, const QString& amount,
                 unsigned color = platform::kBlack) {
    platform::ColumnLine line(t.s);
    line.at(col(t.c, 4), label);
    if (t.schedule) t.s.ForeColor = color;
    line.endingAt(col(t.c, 9), amount);
    line.draw();
    if (t.schedule) t.s.ForeColor = platform::kBlack;
    endLine(t.s);
}

void drawTotals(const Target& t, const PrintedSale& sale) {
    const bool printTax = sale.Settings.PrintTax;
    const TotalsFigures f = totalsFigures(sale);
    endLine(t.s);
    if (f.fees) totalsLine(t, printTax, QStringLiteral("Fees/Other charges "), *f.fees);
    if (t.schedule) t.s.Font.bold = true;
    totalsLine(t, printTax, QStringLiteral("GROSS "), f.gross);
    t.s.Font.bold = false;
    if (f.discount) totalsLine(t, printTax, QStringLiteral("Discount"), *f.discount);
    endLine(t.s);
    t.s.Font.bold = true;
    totalsLine(t, printTax, QStringLiteral("NET "), f.net);
}

void drawClosing(const Target& t, const PrintedSale& sale) {
    TwipsSurface& s = t.s;
    s.Font.bold = false;
    if (parseNumber(sale.CashOutForPrint) != 0)
        closingLine(t, QStringLiteral("Cash provided "), sale.CashOutForPrint);
    s.Font.bold = true;
    const bool refund = sale.SaleType == QLatin1String("Refund");
    if (!refund) {
        s.Font.underline = true;
        if (t.schedule) s.ForeColor = kRed;
        platform::ColumnLine line(s);
        line.at(col(t.c, 4), QStringLiteral("TOTAL CHARGE "));
        line.endingAt(col(t.c, 9), sale.ChargeTotal);
        line.draw();
        endLine(s);
        s.ForeColor = platform::kBlack;
        s.Font.underline = false;
    }
    if (refund) {
        endLine(s);
        s.Font.bold = true;
        s.Font.underline = true;
        closingLine(t, sale.SaleTitle + QLatin1Char(' '),
                    formatMoney(-parseNumber(sale.ChargeTotal)), platform::kBlue);
    } else if (sale.SaleType == QLatin1String("Cash Sale")) {
        endLine(s);
        s.Font.bold = false;
        closingLine(t, QStringLiteral("Amount received "), sale.ReceivedForPrint);
        const double change = parseNumber(sale.ChangeAmount);
        if (change >= 0) {
            closingLine(t, QStringLiteral("Change given "), sale.ChangeAmount, platform::kBlue);
        } else {
            s.Font.bold = true;
            s.Font.underline = true;
            closingLine(t, QStringLiteral("AMOUNT OWING "), formatMoney(-change), kRed);
            s.Font.underline = false;
        }
    }
}

} // namespace

TotalsFigures totalsFigures(const PrintedSale& sale) {
    const double tf = printTaxFactor(sale.TaxFactorThing);
    const double e = parseNumber(sale.SaleGrossExclTax);
    const double f = parseNumber(sale.FeesForPrint);
    const double g = parseNumber(sale.ChargeGrossTotal);
    const double d = parseNumber(sale.DiscountAmount);
    const bool incl = sale.Settings.ItemsInclTax;

    TotalsFigures out;
    if (f != 0)
        out.fees = incl ? TotalsLine{f / tf, f - f / tf, f} : TotalsLine{f, f * tf - f, f * tf};
    const double grossExcl = incl ? roundMoney(e + f / tf) : roundMoney(e + f);
    const double grossTotal = incl ? roundMoney(g) : roundMoney(g * tf);
    const double grossTax = roundMoney(grossTotal - grossExcl);
    out.gross = {grossExcl, grossTax, grossTotal};
    if (d == 0) {
        out.net = out.gross;
        return out;
    }
    const double dt = incl ? d / tf * (tf - 1) : d * tf - d;
    out.discount = incl ? TotalsLine{d / tf, dt, d} : TotalsLine{d, dt, d + dt};
    out.net = incl ? TotalsLine{d / tf + grossExcl, dt + grossTax, grossTotal + roundMoney(d)}
                   : TotalsLine{d + grossExcl, dt + grossTax, grossTotal + roundMoney(d + dt)};
    return out;
}

platform::PrintResult printPageHead(Printer& p, const PrintedSale& sale) {
    const SalePrintSettings& st = sale.Settings;
    const auto& c = st.PageColumns;
    const double size = pointsOr10(st.PPrintSize);
    const platform::PrintResult selected = p.selectPrinter(st.A4Index);
    p.PageOrientation = platform::Orientation::Portrait;
    p.Roll = false;
    p.DocumentTitle = printTitle(sale);

    if (st.CoyCheck) {
        endLine(p);
        p.CurrentY = 100;
        setFont(p, kTimes, size * 1.5, true);
        at(p, col(c, 1), st.CoyName);
        endLine(p);
        at(p, col(c, 1), st.Address1);
        endLine(p);
        at(p, col(c, 1), st.Address2);
        setFont(p, kArial, size, false);
        at(p, col(c, 7), QStringLiteral("Phone ") + st.PhoneNo);
        endLine(p);
        at(p, col(c, 7), QStringLiteral("Fax ") + st.FaxNo);
        endLine(p);
        setFont(p, kTimes, size * 1.5, true);
        at(p, col(c, 1), st.CityState);
        setFont(p, kArial, size, false);
        at(p, col(c, 7), st.IRDNo);
        endLine(p);
        at(p, col(c, 7), st.Merchant);
        endLine(p);
        endLine(p);
        p.Font.size = size * 2;
        p.Font.bold = true;
    } else {
        p.CurrentY = st.CustTwips;
        endLine(p);
        setFont(p, kTimes, size * 2, true);
    }
    at(p, col(c, 1), sale.SaleTitle);
    p.Font.size = size;
    p.Font.bold = false;
    at(p, col(c, 7), QStringLiteral("Serial No: %1").arg(sale.CurrentRefNumber));
    endLine(p);
    at(p, col(c, 7), sale.PrintTimestamp);
    endLine(p);
    at(p, col(c, 7), QStringLiteral("Sold by: ") + sale.CurrentUser);
    endLine(p);

    if (sale.PrintCustomerDetails) {
        const PrintedCustomer& cu = sale.Customer;
        p.Font.bold = true;
        at(p, col(c, 1), QStringLiteral("Customer:"));
        endLine(p);
        p.Font.bold = false;
        const QString name =
            !cu.MrMrs.isEmpty() ? cu.MrMrs + QLatin1Char(' ') + cu.Surname : cu.Surname;
        at(p, col(c, 1), name);
        at(p, col(c, 7), QStringLiteral("Account No: ") + cu.CustNo);
        endLine(p);
        if (!cu.Company.isEmpty()) {
            at(p, col(c, 1), cu.Company);
            endLine(p);
        }
        at(p, col(c, 1), cu.Address1);
        endLine(p);
        at(p, col(c, 1), cu.Address2);
        endLine(p);
        p.Font.bold = true;
        at(p, col(c, 1), cu.City);
        endLine(p);
        at(p, col(c, 1), cu.State);
        endLine(p);
        p.Font.bold = false;
    }
    endLine(p);

    const QString cur = sale.CurrencySymbol;
    const QString tax = sale.TaxName;
    setFont(p, kTimes, size, true);
    platform::ColumnLine titles(p);
    titles.at(col(c, 1), st.YN1 ? QStringLiteral("Inventory No") : QStringLiteral("Barcode No"));
    titles.at(col(c, 2), QStringLiteral("Item Name"));
    titles.at(col(c, 3), QStringLiteral("Qty"));
    titles.endingAt(col(c, 4), QStringLiteral("@ ") + cur);
    if (st.PrintTax)
        titles.endingAt(col(c, 5), QStringLiteral("@ ") + tax + QLatin1Char(' ') + cur);
    titles.at(col(c, 6), QStringLiteral("unit"));
    if (st.PrintTax) {
        titles.endingAt(col(c, 7), QStringLiteral("Excl ") + tax + QLatin1Char(' ') + cur);
        titles.endingAt(col(c, 8), tax + QLatin1Char(' ') + cur);
        titles.endingAt(col(c, 9), QStringLiteral("Incl ") + tax + QLatin1Char(' ') + cur);
    } else {
        titles.endingAt(col(c, 9), cur);
    }
    titles.draw();
    endLine(p);
    endLine(p);
    return selected;
}

void printPageLine(Printer& p, const PrintedSale& sale, const PrintedLine& line) {
    const SalePrintSettings& st = sale.Settings;
    const auto& c = st.PageColumns;
    setFont(p, kArial, pointsOr10(st.PPrintSize), false);
    platform::ColumnLine row(p);
    row.at(col(c, 1), line.StockNo);
    row.at(col(c, 2), line.Description);
    row.at(col(c, 3), data::plainNumber(line.Quantity));
    row.endingAt(col(c, 4), formatMoney(line.ExclTax));
    if (st.PrintTax) row.endingAt(col(c, 5), formatMoney(line.Price - line.ExclTax));
    row.at(col(c, 6), line.Unit);
    if (st.PrintTax) {
        row.endingAt(col(c, 7), formatMoney(line.TotExclTax));
        row.endingAt(col(c, 8), formatMoney(line.Total - line.TotExclTax));
    }
    row.endingAt(col(c, 9), formatMoney(line.Total));
    row.draw();
    endLine(p);
}

void printPageTotals(Printer& p, const PrintedSale& sale) {
    const SalePrintSettings& st = sale.Settings;
    const auto& c = st.PageColumns;
    const Target t{p, c, false};
    drawTotals(t, sale);
    drawClosing(t, sale);

    const double size = pointsOr10(st.PPrintSize);
    const double right = p.ScaleWidth();
    endLine(p);
    p.Font.size = size * 1.5;
    p.Font.bold = true;
    p.Font.underline = false;
    layout::wrappedAt(p, col(c, 1), sale.SaleFooter1, right);
    p.Font.bold = false;
    p.Font.size = size;
    if (sale.SaleType == QLatin1String("Cash Sale")) {
        layout::wrappedAt(p, col(c, 1),
                          QStringLiteral("Received: ") + sale.PaymentDescriptions.text(), right);
        layout::wrappedAt(p, col(c, 1), sale.SaleDetailsEntry.text(), right);
    } else {
        layout::wrappedAt(p, col(c, 1), QStringLiteral("Details: ") + sale.SaleDetailsEntry.text(),
                          right);
    }
    endLine(p);
    layout::wrappedAt(p, col(c, 1), sale.SaleFooter2, right);
}

void drawScheduleTotals(TwipsSurface& schedule, const PrintedSale& sale) {
    const Target t{schedule, sale.Settings.ScreenColumns, true};
    drawTotals(t, sale);
    drawClosing(t, sale);
    schedule.Font.bold = false;
    schedule.Font.underline = false;
    schedule.ForeColor = platform::kBlack;
}

void PrintReport::note(const platform::PrintResult& r) {
    if (r.message.isEmpty()) return;
    QStringList& to = r.ok ? notices : problems;
    if (!to.contains(r.message)) to.append(r.message);
}

PrintReport printPageCopies(Printer& p, const PrintedSale& sale, int copies,
                            const std::function<bool(int)>& askPrint) {
    PrintReport report;
    bool refused = false;
    for (int pass = 1; pass <= copies; ++pass) {
        report.note(printPageHead(p, sale));
        for (const PrintedLine& line : sale.Lines)
            printPageLine(p, sale, line);
        printPageTotals(p, sale);
        if (pass == 1 && askPrint) refused = !askPrint(copies);
        if (refused) {
            p.KillDoc();
            ++report.discarded;
            continue;
        }
        const platform::PrintResult sent = p.EndDoc();
        report.note(sent);
        if (sent) ++report.sent;
    }
    return report;
}

QString pagePrintQuestion(int copies) {
    return QStringLiteral(
               "Do you want a Print? (%1 %2 requested). Note: This message may be turned "
               "off under Preferences (allows auto-printing if enabled).")
        .arg(copies)
        .arg(copies == 1 ? QStringLiteral("copy") : QStringLiteral("copies"));
}

} // namespace bv::checkout
