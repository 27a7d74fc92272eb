#include "checkout/titles_footers.h"

#include "checkout/charge_model.h"

namespace bv::checkout {

std::optional<SaleTitles> defaultTitles(const QString& saleType, const TitleSettings& s) {
    if (saleType == kCashSale) return SaleTitles{s.PrintTitle1, s.Footer1, s.Footer3};
    if (saleType == kChargeSale) return SaleTitles{s.PrintTitle2, s.Footer2, s.Footer3};
    if (saleType == kJobCosting) return SaleTitles{s.PrintTitle4, s.Footer4, s.Footer3};
    if (saleType == kRefund)
        return SaleTitles{QStringLiteral("REFUND"), QStringLiteral("Refund to customer"),
                          s.Footer3};
    return std::nullopt;
}

int titleLimit(TitleBox b) {
    return b == TitleBox::SaleTitle ? 30 : 60;
}

} // namespace bv::checkout
