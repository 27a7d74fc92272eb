#include "sales/price_entry.h"

#include "data/number_text.h"

#include <cmath>

namespace bv::sales {

using data::formatMoney;
using data::parseNumber;

DerivedPrices derivePrices(const QString& sellingPrice, const QString& taxPercent,
                           bool includesTax) {
    DerivedPrices d;
    const double p = parseNumber(sellingPrice);
    const double factor = 1 + parseNumber(taxPercent) / 100;
    if (includesTax) {
        d.incl = formatMoney(p);
        if (const double excl = p / factor; std::isfinite(excl)) d.excl = formatMoney(excl);
        return d;
    }
    d.excl = formatMoney(p);
    if (const double incl = parseNumber(*d.excl) * factor; std::isfinite(incl))
        d.incl = formatMoney(incl);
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

std::optional<double> storedTaxRate(const QVariant& tax1, const QVariant& tax2) {
    auto stored = [](const QVariant& v) {
        return !v.isNull() && !v.toString().trimmed().isEmpty();
    };
    if (!stored(tax1) && !stored(tax2)) return std::nullopt;
    const double rate = parseNumber(tax1.toString()) + parseNumber(tax2.toString());
    if (!std::isfinite(rate)) return std::nullopt;
    return rate;
}

std::optional<double> rateOfPrices(std::optional<double> stored, double excl, double incl) {
    if (!stored) return std::nullopt;
    const double worked = excl * (1 + *stored / 100);
    if (!std::isfinite(worked) || std::fabs(worked - incl) >= 0.01) return std::nullopt;
    return stored;
}

} // namespace bv::sales
