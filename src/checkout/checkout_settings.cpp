#include "checkout/checkout_settings.h"

#include "settings/settings_store.h"

namespace bv::checkout {

ChargeSettings readChargeSettings(settings::SettingsStore& store, const QString& currencySymbol,
                                  int roundingMode) {
    ChargeSettings s;
    s.ItemsInclTax = store.flag(QStringLiteral("ItemsInclTax"));
    s.DefPrint = store.flag(QStringLiteral("DefPrint"));
    s.EFTPOS = store.flag(QStringLiteral("EFTPOS"));
    s.Cheque = store.text(QStringLiteral("Cheque"));
    s.Fee = store.text(QStringLiteral("Fee"));
    s.RoundDoll = store.roundingUnit();
    s.Rounding = roundingMode >= 1 && roundingMode <= 3 ? static_cast<RoundingMode>(roundingMode)
                                                        : RoundingMode::None;
    s.CurrencySymbol = currencySymbol;
    return s;
}

DiscountTiers readDiscountTiers(settings::SettingsStore& store) {
    DiscountTiers t;
    t.DCYN = store.flag(QStringLiteral("DCYN"));
    for (int i = 0; i < 5; ++i) {
        t.DCDoll[i] = store.text(QStringLiteral("DCDoll") + QString::number(i + 1));
        t.DCPerc[i] = store.text(QStringLiteral("DCPerc") + QString::number(i + 1));
    }
    return t;
}

TitleSettings readTitleSettings(settings::SettingsStore& store) {
    TitleSettings t;
    t.PrintTitle1 = store.text(QStringLiteral("PrintTitle1"));
    t.PrintTitle2 = store.text(QStringLiteral("PrintTitle2"));
    t.PrintTitle4 = store.text(QStringLiteral("PrintTitle4"));
    t.Footer1 = store.text(QStringLiteral("Footer1"));
    t.Footer2 = store.text(QStringLiteral("Footer2"));
    t.Footer3 = store.text(QStringLiteral("Footer3"));
    t.Footer4 = store.text(QStringLiteral("Footer4"));
    return t;
}

} // namespace bv::checkout
