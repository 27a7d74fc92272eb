// A sale to print, as a shop would ring it up, and ways to read the
// recorder's job back.
#pragma once

#include "checkout/printed_sale.h"
#include "platform/recording_printer.h"

#include <QStringList>

namespace bv::test {

// Builds a two-line cash sale whose figures agree with one another, and gives ways to read a
// recorded print job back. allTexts flattens the job's pages into one list in page order, and
// findText looks a text up in that list. The overload of findText taking a temporary vector is
// deleted, since the pointer it returns would point into a list already gone.
inline checkout::PrintedSale sampleSale() {
    checkout::PrintedSale s;
    s.SaleTitle = QStringLiteral("CASH SALE");
    s.SaleFooter1 = QStringLiteral("Received With Thanks.");
    s.SaleFooter2 = QStringLiteral("Thank you for your custom. Please call again.");
    s.CurrentRefNumber = 1042;
    s.PrintTimestamp = QStringLiteral("14:05, 16 Dec 26");
    s.CurrentUser = QStringLiteral("Mary");
    s.CurrencySymbol = QStringLiteral("$");
    s.TaxName = QStringLiteral("GST");
    s.SaleType = QStringLiteral("Cash Sale");
    // The figures agree: lines of 40.00 and 60.00 excl make 100.00, and times 1.125 that is
    // 112.50, the same as 45.00 plus 67.50 incl.
    s.TaxFactorThing = 1.125;
    s.SaleGrossExclTax = QStringLiteral("100.00");
    s.ChargeGrossTotal = QStringLiteral("112.50");
    s.ChargeNetTotal = QStringLiteral("112.50");
    s.ChargeTotal = QStringLiteral("112.50");
    s.ReceivedForPrint = QStringLiteral("120.00");
    // Change is the 120.00 received less the 112.50 charged.
    s.ChangeAmount = QStringLiteral("7.50");
    s.PaymentDescriptions = QStringLiteral("Cash: $ 120.00, ");
    s.Lines = {
        {QStringLiteral("9400001"), QStringLiteral("Garden hose 20m"), 2, 20.00, 22.50,
         QStringLiteral("each"), 40.00, 45.00},
        {QStringLiteral("9400002"), QStringLiteral("Tap fitting"), 3, 20.00, 22.50,
         QStringLiteral("each"), 60.00, 67.50},
    };
    auto& st = s.Settings;
    // The shop's two printers, as List Printers numbers them.
    st.A4Index = 0;
    st.RollIndex = 1;
    st.CoyName = QStringLiteral("Greenfield Hardware");
    st.Address1 = QStringLiteral("12 Main Street");
    st.Address2 = QStringLiteral("Riverside");
    st.CityState = QStringLiteral("Springfield 4410");
    st.PhoneNo = QStringLiteral("555 0101");
    st.FaxNo = QStringLiteral("555 0102");
    st.IRDNo = QStringLiteral("GST No 12-345-678");
    st.Merchant = QStringLiteral("Merchant 99001");
    st.ItemsInclTax = true;
    // Each column list holds twelve positions, the last three of them 0.
    st.PageColumns = {200, 1700, 4700, 6200, 7100, 7300, 8700, 9600, 10800, 0, 0, 0};
    st.ScreenColumns = {100, 1500, 4000, 5300, 6100, 6300, 7500, 8300, 9300, 0, 0, 0};
    return s;
}

// Every text of the job, page after page.
inline std::vector<platform::DrawnText> allTexts(const platform::PrintJob& job) {
    std::vector<platform::DrawnText> out;
    for (const auto& page : job.pages)
        out.insert(out.end(), page.begin(), page.end());
    return out;
}

// The first text equal to `text` (nullptr when there is none).
inline const platform::DrawnText* findText(const std::vector<platform::DrawnText>&& texts,
                                           const QString& text) = delete; // would dangle
// The pointer is into texts and holds only while that vector lives unchanged.
inline const platform::DrawnText* findText(const std::vector<platform::DrawnText>& texts,
                                           const QString& text) {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

using platform::rightEdge;

} // namespace bv::test
