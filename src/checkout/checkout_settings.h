// The settings the checkout's models read, taken from the settings store in
// one place so that each model gets a plain struct.
#pragma once

#include "checkout/charge_model.h"
#include "checkout/discount_model.h"
#include "checkout/titles_footers.h"

namespace bv::settings {
class SettingsStore;
}

namespace bv::checkout {

// `currencySymbol` and `roundingMode` are the settings snapshot's copies.
ChargeSettings readChargeSettings(settings::SettingsStore& store, const QString& currencySymbol,
                                  int roundingMode);
DiscountTiers readDiscountTiers(settings::SettingsStore& store);
TitleSettings readTitleSettings(settings::SettingsStore& store);

} // namespace bv::checkout
