// What the "Settings" window shows: a few of the till's current selections
// as ON and OFF lines, worked out from the settings.
#pragma once

#include <QString>

#include <functional>

namespace bv::startup {

// Colours as 0xRRGGBB.
inline constexpr unsigned kSummaryOn = 0x008000;       // green
inline constexpr unsigned kSummaryOff = 0xFF0000;      // red
inline constexpr unsigned kSummaryRounding = 0x0000FF; // blue, whatever the mode

struct SummaryValue {
    QString text;
    unsigned colour = kSummaryOff;
    bool operator==(const SummaryValue&) const = default;
};

struct SettingsSummary {
    SummaryValue stockControl;     // "Stock control"
    SummaryValue autoDiscount;     // "Auto-Discount"
    SummaryValue rounding;         // "Cash Sale Rounding"
    SummaryValue hardCopy;         // "Hard copy"
    SummaryValue letterhead;       // "Default letterhead"
    SummaryValue pricesIncludeTax; // "Prices include tax?"
};

// `flag` reads a setting (StockCon1, DCYN, Round1, Round2, Round4, DefPrint,
// CoyCheck, PrintTax); `includeOnPrint` is the customer register's "Include on
// Print?" tick. While hard copy is off, the letterhead and the prices-include-
// tax lines are off too: nothing is printed for them to apply to.
SettingsSummary settingsSummary(const std::function<bool(const QString&)>& flag,
                                bool includeOnPrint);

} // namespace bv::startup
