// The settings the checkout's models read, taken from the settings store in
// one place so that each model gets a plain struct.
#pragma once

#include "checkout/charge_model.h"
#include "checkout/discount_model.h"
#include "checkout/titles_footers.h"

namespace bv::startup {
class SettingsStore;
}

namespace bv::checkout {

// `currencySymbol` and `roundingMode` are the settings snapshot's copies.
ChargeSettings readChargeSettings(startup::SettingsStore& store, const QString& currencySymbol,
                                  int roundingMode);
DiscountTiers readDiscountTiers(startup::SettingsStore& store);
TitleSettings readTitleSettings(startup::SettingsStore& store);

} // namespace bv::checkout
