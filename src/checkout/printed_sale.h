// What a sale's prints need, gathered in one plain struct: the commit fills
// it from the charge summary, the run-time state, the customer register, the
// pending lines and the settings, and hands it to the invoice page, the roll
// receipt and the schedule's totals block. Nothing here reads a window.
#pragma once

#include "data/masked_text.h"
#include "platform/printer.h"

#include <QString>

#include <array>
#include <vector>

namespace bv::checkout {

// One row of Temporary (a PendingSaleLine), as read.
struct PrintedLine {
    QString StockNo; // the item's inventory or barcode number
    QString Description;
    double Quantity = 0;
    double ExclTax = 0; // unit price excluding tax
    double Price = 0;   // unit price including tax
    QString Unit;
    double TotExclTax = 0; // line total excluding tax
    double Total = 0;      // line total including tax
};

// The customer shown in the customer register.
struct PrintedCustomer {
    QString MrMrs;
    QString Surname;
    QString CustNo;
    QString Company;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
};

// The settings the prints read (Printing 1 and 2 pages, and the two "Sales"
// column layouts).
struct SalePrintSettings {
    // The page printer.
    int A4Index = platform::kSystemDefaultPrinter;
    double CustTwips = 2500; // where the text starts without the company block
    double PPrintSize = 10;  // points
    bool YN1 = false;        // items by inventory number, else by barcode
    bool PrintTax = true;    // tax columns and tax figures on the page
    // The roll printer.
    int RollIndex = platform::kSystemDefaultPrinter;
    QString T2 = QStringLiteral("Arial");               // roll font
    double RollSize = 10;                               // points
    std::array<double, 4> Twips{100, 2300, 3200, 4000}; // Twips1..Twips4
    bool AutoAdvance = false;
    // Both.
    bool CoyCheck = true; // print the company block
    bool ItemsInclTax = false;
    QString CoyName, Address1, Address2, CityState, PhoneNo, FaxNo, IRDNo, Merchant;
    // ColumnX1..ColumnX12 of the printer "Sales" layout (PSales, the page)
    // and of the screen "Sales" layout (SSales, the schedule), in twips.
    std::array<double, 12> PageColumns{};
    std::array<double, 12> ScreenColumns{};

    // From the settings store; the layouts are loaded as PreOption205Click
    // and PreOption201click load them (times PrintMult), without disturbing
    // the layout other listings loaded last. Throws DbError when the
    // settings cannot be read.
    static SalePrintSettings fromStore();
};

struct PrintedSale {
    // Title and footers of this sale.
    QString SaleTitle;
    QString SaleFooter1;
    QString SaleFooter2;
    // SaleHeader and the run-time values.
    int CurrentRefNumber = 0;
    QString PrintTimestamp; // "hh:mm, dd mmm yy"
    QString CurrentUser;
    QString CurrencySymbol = QStringLiteral("$");
    QString TaxName;
    // The charge summary: box texts as shown, and the tax factor.
    QString SaleType; // "Cash Sale", "Charge (Invoice)", "Refund", "Job Costing"
    double TaxFactorThing = 1;
    QString SaleGrossExclTax = QStringLiteral("0.00"); // E, the running total excl tax
    QString ChargeGrossTotal = QStringLiteral("0.00"); // G
    QString DiscountAmount = QStringLiteral("0.00");   // D, 0 or negative
    QString ChargeNetTotal = QStringLiteral("0.00");
    QString FeesForPrint = QStringLiteral("0.00"); // F
    QString CashOutForPrint = QStringLiteral("0.00");
    QString ChargeTotal = QStringLiteral("0.00");
    QString ReceivedForPrint = QStringLiteral("0.00");
    QString ChangeAmount = QStringLiteral("0.00");
    // What reaches paper: card numbers cut to their last four digits.
    data::MaskedText PaymentDescriptions;
    data::MaskedText SaleDetailsEntry;
    bool PrintCustomerDetails = false;
    PrintedCustomer Customer;
    std::vector<PrintedLine> Lines; // Temporary, in table order
    SalePrintSettings Settings;
};

// The sale's print job as the printer's queue names it: "Brevant receipt
// 1004" for a cash sale, "invoice", "refund" or "quotation" for the others.
QString printTitle(const PrintedSale& sale);

// The tax factor the prints compute with: a factor of 0 or below (no tax
// split could be worked out) or one that is not finite counts as 1, so no
// division by zero and no inf or NaN reaches paper.
double printTaxFactor(double taxFactorThing);

// The number of page copies: the number in T4 while printing is on (the
// print switch reads "Turn &Print OFF"), else 1. T4 holding no number of 1
// or more (empty, 0, letters) gives 1: one copy, as a fresh folder holds.
int pageCopies(const QString& t4, bool printingOn);

} // namespace bv::checkout
