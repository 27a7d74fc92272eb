#include "sales/price_entry.h"

#include "data/number_text.h"

#include <cmath>

namespace bv::sales {

using data::formatMoney;
using data::parseNumber;

DerivedPrices derivePrices(const QString& sellingPrice, const QString& taxPercent, bool includesTax,
                           const QString& currentExcl) {
    DerivedPrices d;
    const double p = parseNumber(sellingPrice);
    const double factor = 1 + parseNumber(taxPercent) / 100;
    const double excl = includesTax ? p / factor : p;
    if (std::isfinite(excl)) d.excl = formatMoney(excl);
    const double incl = parseNumber(d.excl.value_or(currentExcl)) * factor;
    if (std::isfinite(incl)) d.incl = formatMoney(incl);
    return d;
}

QString profitText(const QString& priceExcl, const QString& cost) {
    return formatMoney(parseNumber(priceExcl) - parseNumber(cost));
}

QString taxPercentOf(double excl, double incl) {
    if (excl == 0) return QStringLiteral("0.00");
    const double t = 100 * (incl / excl - 1);
    return formatMoney(std::isfinite(t) ? t : 0);
}

} // namespace bv::sales
