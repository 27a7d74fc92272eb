// The discount calculator's model: the discount of the sale open on the
// charge summary, given as a percentage, an amount, by the shop's automatic
// tiers, or by typing the net total wanted. Its OK writes the discount into
// the charge summary as a negative amount (ChargeModel::applyDiscount).
#pragma once

#include "settings/box_texts.h"

#include <QString>

#include <array>
#include <optional>

namespace bv::checkout {

enum class DiscountBox {
    DiscountSale,    // Text2 "Sale (gross)", the charge summary's gross
    DiscountGiven,   // Text3 "Discount", a positive reduction
    DiscountNet,     // Text4 "Net Total"
    DiscountPercent, // Combo1
    DiscountFixed,   // Text1
    Count
};

enum class DiscountMode { Percent, Amount, Auto };

// The choices of the percentage list.
const QStringList& discountPercentChoices();

// The automatic tiers: DCDoll1..5 (sales total thresholds) with DCPerc1..5,
// as stored; both are read leniently, so an empty one counts as 0.
struct DiscountTiers {
    bool DCYN = false; // "Allow Auto-discounts?"
    std::array<QString, 5> DCDoll;
    std::array<QString, 5> DCPerc;
};

// The tier discount of a sale: tiers 5 down to 1, the first threshold
// strictly below the sale gives the sale times its percentage. 0 when none.
double tierDiscount(double sale, const DiscountTiers& tiers);

enum class DiscountFocus { None, Net, Percent, Fixed };

class DiscountModel {
public:
    const QString& text(DiscountBox b) const { return boxes_.text(b); }
    double number(DiscountBox b) const { return boxes_.number(b); }
    // A box's new text (the operator's typing or a pick from the list).
    void setText(DiscountBox b, const QString& t);

    DiscountMode mode() const { return mode_; }
    bool percentEnabled() const { return percentEnabled_; }
    bool fixedEnabled() const { return fixedEnabled_; }
    bool interlock() const { return interlock1_; }

    // Every activation: the sale from the charge summary's gross; after the
    // calculator (calculatorCaller 58) the entries stay. Otherwise back to
    // the amount mode with no discount. Returns false when it stopped early.
    bool activate(const QString& chargeGrossTotal, int& calculatorCaller);
    // An option becoming selected.
    void selectMode(DiscountMode mode, const DiscountTiers& tiers);
    // Entering a box; returns the calculator target it sets (1 fixed, 3
    // given, 4 net), nothing when the target stays as it is.
    std::optional<int> enter(DiscountBox b, bool skipSelectAll);
    // Leaving a box: false on a number that does not convert strictly or is
    // past the bound, refused as the number check refuses it
    // (settings::refuseAmount); the focus goes back.
    bool leave(DiscountBox b);
    // OK's first step: the typed boxes (the percentage and the amount while
    // usable, the net total) checked again as on leaving, since Enter
    // presses OK without leaving the box. The first that fails has been
    // refused as on leaving and is returned for the focus.
    std::optional<DiscountBox> recheck();
    // OK: warns of a negative discount or net total and returns the discount
    // given, for the charge summary.
    double ok();
    void cancel() { interlock1_ = false; }

    DiscountFocus takeFocusRequest();

private:
    void set(DiscountBox b, const QString& t);
    void changed(DiscountBox b);
    double sale() const { return number(DiscountBox::DiscountSale); }

    settings::BoxTexts<DiscountBox, static_cast<std::size_t>(DiscountBox::Count)> boxes_;
    DiscountMode mode_ = DiscountMode::Amount;
    bool percentEnabled_ = false;
    bool fixedEnabled_ = true;
    bool interlock1_ = false;
    bool echo_ = false;
    DiscountFocus focus_ = DiscountFocus::None;
};

// The customer's standard discount as the calculator shows it ("0.00").
QString standardDiscountText(const QString& customerStandardDiscount);

} // namespace bv::checkout
