// The pricing engine of the stock window: the "Selling Prices" panel's boxes
// and the rules between them, without a widget. Every stock item has four
// price levels (Price A, Price B, Price C and Special), each with a profit
// percentage on the cost, a hand price, two taxes that are added, and the
// sell price excluding and including tax that every sale charges.
//
// A box's rule runs whenever its text changes, whoever wrote it, and a
// rule's write runs the rules of the box it writes; setting a box to the
// text it already holds runs nothing, which ends each chain. The direction
// guards keep a profit entry from being rewritten by the price it sets, and
// the reverse. Loading a row is not a change: load() puts the stored texts
// in place and runs nothing, so browsing never reprices an item.
//
// The window (stock_window_ui.h) is a thin layer over this: it passes what
// the operator types and clicks, and copies the texts, ticks and the
// panel's state back into its controls after each call.
#pragma once

#include "settings/box_texts.h"

#include <QString>

#include <array>
#include <cstddef>

namespace bv::stock {

enum class Level { A, B, C, Special };
inline constexpr int kLevels = 4;
inline constexpr std::array<Level, kLevels> kAllLevels = {Level::A, Level::B, Level::C,
                                                          Level::Special};

// The value boxes of a level, in the panel's rows.
enum class PriceColumn {
    Profit,    // "Profit %"                   Text6    Margin
    Hand,      // "Price", the hand price       Text21   HandPrice
    Excl,      // hidden excl price            Text10   PriceExclTax
    ExclShown, // "Sell Price excl Taxes"      Text24   (not stored)
    Incl,      // hidden incl price            Text11   PriceInclTax
    InclShown, // "Sell Price incl Taxes"      Text27   SPITA
    Tax1,      // "Tax 1 %"                    Text7    TaxRate
    Tax2,      // "Tax 2 %"                    Text29   Tax2Rate
};
inline constexpr int kPriceColumns = 8;

// Every box the rules read or write: the columns of the four levels, then
// the item's cost, stock count, stock value and price category.
enum class PriceBox : int {
    Cost = kLevels * kPriceColumns, // Text4   Cost
    StockCount,                     // Text12  StockCount
    StockValue,                     // Text38  StockValue, read-only
    PriceCat,                       // Combo2  PriceCat, "1" to "5"
    Count
};
inline constexpr std::size_t kPriceBoxes = static_cast<std::size_t>(PriceBox::Count);

constexpr PriceBox box(Level l, PriceColumn c) {
    return static_cast<PriceBox>(static_cast<int>(l) * kPriceColumns + static_cast<int>(c));
}

// The percentages of "Inventory Price Categories": by how much AutoFill
// raises Price A for level B, C or Special, per price category 1 to 5.
struct PricingSettings {
    std::array<double, 5> B{};
    std::array<double, 5> C{};
    std::array<double, 5> Special{};
};

class PricingModel {
public:
    PricingModel();

    void setSettings(const PricingSettings& s) { settings_ = s; }
    const PricingSettings& settings() const { return settings_; }

    // --- texts ---------------------------------------------------------------
    const QString& text(PriceBox b) const { return boxes_.text(b); }
    const QString& text(Level l, PriceColumn c) const { return text(box(l, c)); }
    // The lenient number in the box.
    double number(PriceBox b) const { return boxes_.number(b); }
    // A change of a box, the operator's or the program's: its rules run when
    // the text differs from what the box holds.
    void setText(PriceBox b, const QString& t);
    void setText(Level l, PriceColumn c, const QString& t) { setText(box(l, c), t); }
    // Loading a row: the text is put in place and nothing runs.
    void load(PriceBox b, const QString& t);

    // --- ticks -----------------------------------------------------------------
    // "Tax in Price?" of a level; a change runs its rule whoever makes it.
    bool taxInPrice(Level l) const { return taxInPrice_[index(l)]; }
    void setTaxInPrice(Level l, bool on);
    // Unticks the four, each that was ticked running its rule.
    void untickTaxInPrice();
    // "AutoFill" of levels B, C and Special (Price A is the source).
    bool autoFill(Level l) const { return autoFill_[index(l)]; }
    void setAutoFill(Level l, bool on);
    void untickAutoFill();
    // "Special?" of levels A, B and C (UseSpecial, UseSpecialB, UseSpecialC),
    // the hidden "Use Special?" (Special) and the four "Exempt" ticks
    // (TaxExempt ..): stored ticks that no rule runs on.
    bool useSpecial(Level l) const { return useSpecial_[index(l)]; }
    void setUseSpecial(Level l, bool on) { useSpecial_[index(l)] = on && l != Level::Special; }
    bool specialFlag() const { return specialFlag_; }
    void setSpecialFlag(bool on) { specialFlag_ = on; }
    bool exempt(Level l) const { return exempt_[index(l)]; }
    void setExempt(Level l, bool on) { exempt_[index(l)] = on; }
    // A "Special?" tick takes the focus: "Use Special?" follows the three as
    // they stand at that moment.
    void specialTickFocused();

    // --- entry modes --------------------------------------------------------------
    // "Profit?" (Option1) and "Price?" (Option2) clicked.
    void selectProfit();
    void selectPrice();
    // "Sell Price instead?" (Check2), Price mode's switch; ticking it enters
    // Price mode, unticking leaves it.
    bool sellPrice() const { return sellPrice_; }
    void setSellPrice(bool on);
    bool priceMode() const { return sellPrice_; }
    // SellPriceMode: 1 from entering Price mode to leaving it.
    int sellPriceMode() const { return sellPriceMode_; }
    // The tax 2 boxes are disabled until Price mode has been left once.
    bool tax2Enabled() const { return tax2Enabled_; }

    // --- guards and focus -------------------------------------------------------
    // All eight closed: at every activation of the window.
    void closeGuards();
    bool marginToPriceClosed(Level l) const { return marginToPrice_[index(l)]; }
    bool priceToMarginClosed(Level l) const { return priceToMargin_[index(l)]; }
    // A profit % or hand price box takes the focus: the guards of its level
    // turn, and unless `skipSelectAll` its text takes the six-decimal or the
    // two-decimal form (a change, so its rule runs).
    void profitFocused(Level l, bool skipSelectAll);
    void handFocused(Level l, bool skipSelectAll);
    // The operator leaves a hand price box. A number: the box takes the
    // level's excl price (no tax is taken off it again) and "Tax in Price?"
    // is unticked. Anything else is refused as the number check refuses it
    // (settings::refuseAmount: "0.00" after a beep, or, past the bound, the
    // text kept after the "Number Too Large" warning) and false returned
    // (the caller gives the focus back).
    bool handLeft(Level l);
    // The operator leaves a "Tax in Price?" tick: the hand price takes the
    // excl price, without a test.
    void taxInPriceLeft(Level l);
    bool taxStripDone(Level l) const { return taxStripDone_[index(l)]; }

    // --- below cost ---------------------------------------------------------------
    // Levels A, B and C whose shown excl price is not 0, is below the cost,
    // and that do not sell at the special price; Special is never flagged.
    std::array<bool, 3> belowCost() const;

private:
    static std::size_t index(Level l) { return static_cast<std::size_t>(l); }
    void write(PriceBox b, const QString& t);
    // A computed value, as plain text; a value that is not finite (a division
    // by 0, an overflow) leaves the box as it was.
    void writeNumber(PriceBox b, double v);
    void changed(PriceBox b);
    void levelChanged(Level l, PriceColumn c);
    double value(Level l, PriceColumn c) const { return number(box(l, c)); }
    double cost() const { return number(PriceBox::Cost); }
    double taxFactor(Level l) const;
    void profitChanged(Level l);
    void handChanged(Level l);
    void exclChanged(Level l);
    void taxInPriceChanged(Level l);
    void repriceFromProfit(Level l);
    void stockValue();
    void enterPriceMode();
    void leavePriceMode();
    // The AutoFill of profits (from Price A's profit) or of hand prices.
    void autoFillFrom(PriceColumn c);
    // The category of the price category box: 1 to 5, or 0 when the box
    // names another number (nothing is filled then).
    int category() const;

    settings::BoxTexts<PriceBox, kPriceBoxes> boxes_;
    PricingSettings settings_;
    std::array<bool, kLevels> taxInPrice_{};
    std::array<bool, kLevels> autoFill_{};
    std::array<bool, kLevels> useSpecial_{};
    std::array<bool, kLevels> exempt_{};
    bool specialFlag_ = false;
    bool sellPrice_ = false;
    int sellPriceMode_ = 0;
    bool tax2Enabled_ = false;
    // true = closed.
    std::array<bool, kLevels> marginToPrice_{};
    std::array<bool, kLevels> priceToMargin_{};
    std::array<bool, kLevels> taxStripDone_{};
};

} // namespace bv::stock
