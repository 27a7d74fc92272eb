#include "checkout/printed_sale.h"

#include "checkout/charge_model.h"
#include "data/number_text.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"

#include <cmath>

namespace bv::checkout {

SalePrintSettings SalePrintSettings::fromStore() {
    auto& st = settings::settings();
    const auto text = [&](const char* f) { return st.text(QString::fromLatin1(f)); };
    const auto flag = [&](const char* f) { return st.flag(QString::fromLatin1(f)); };
    const auto number = [&](const char* f) { return st.number(QString::fromLatin1(f)); };
    SalePrintSettings s;
    s.A4Index = static_cast<int>(std::nearbyint(number("A4Index")));
    s.CustTwips = number("CustTwips");
    s.PPrintSize = number("PPrintSize");
    s.YN1 = flag("YN1");
    s.PrintTax = flag("PrintTax");
    s.RollIndex = static_cast<int>(std::nearbyint(number("RollIndex")));
    s.T2 = text("T2");
    s.RollSize = number("RollSize");
    for (int i = 0; i < 4; ++i)
        s.Twips[static_cast<size_t>(i)] = st.number(QStringLiteral("Twips%1").arg(i + 1));
    s.AutoAdvance = flag("AutoAdvance");
    s.CoyCheck = flag("CoyCheck");
    s.ItemsInclTax = flag("ItemsInclTax");
    s.CoyName = text("CoyName");
    s.Address1 = text("Address1");
    s.Address2 = text("Address2");
    s.CityState = text("CityState");
    s.PhoneNo = text("PhoneNo");
    s.FaxNo = text("FaxNo");
    s.IRDNo = text("IRDNo");
    s.Merchant = text("Merchant");
    const settings::PageValues& printing1 = st.page(settings::Page::Printing1);
    settings::ColumnLayout page;
    settings::loadLayout(printing1, settings::Layout::PSales, page);
    s.PageColumns = page.ColumnX;
    settings::ColumnLayout screen;
    settings::loadLayout(printing1, settings::Layout::SSales, screen);
    s.ScreenColumns = screen.ColumnX;
    return s;
}

QString printTitle(const PrintedSale& sale) {
    QString kind = QStringLiteral("sale");
    if (sale.SaleType == kCashSale)
        kind = QStringLiteral("receipt");
    else if (sale.SaleType == kChargeSale)
        kind = QStringLiteral("invoice");
    else if (sale.SaleType == kRefund)
        kind = QStringLiteral("refund");
    else if (sale.SaleType == kJobCosting)
        kind = QStringLiteral("quotation");
    return QStringLiteral("Brevant %1 %2").arg(kind).arg(sale.CurrentRefNumber);
}

double printTaxFactor(double taxFactorThing) {
    return std::isfinite(taxFactorThing) && taxFactorThing > 0 ? taxFactorThing : 1.0;
}

int pageCopies(const QString& t4, bool printingOn) {
    if (!printingOn) return 1;
    // A count left empty or at 0 still prints the one copy: a sale that
    // was to be printed never goes without paper and without a word.
    const double n = std::floor(data::parseNumber(t4));
    return n >= 1 ? static_cast<int>(std::min(n, 99.0)) : 1;
}

} // namespace bv::checkout
