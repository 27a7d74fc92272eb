#include "checkout/discount_model.h"

#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "settings/conventions.h"

#include <QStringList>

#include <vector>

namespace bv::checkout {

using data::formatMoney;
using data::parseNumber;

const QStringList& discountPercentChoices() {
    static const QStringList choices = {
        QStringLiteral("2.5"),  QStringLiteral("5.0"),  QStringLiteral("7.5"),
        QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("15.0"),
        QStringLiteral("20.0"), QStringLiteral("25.0"), QStringLiteral("30.0")};
    return choices;
}

double tierDiscount(double sale, const DiscountTiers& tiers) {
    for (int i = 4; i >= 0; --i)
        if (parseNumber(tiers.DCDoll[i]) < sale) return sale * parseNumber(tiers.DCPerc[i]) / 100;
    return 0;
}

QString standardDiscountText(const QString& customerStandardDiscount) {
    return formatMoney(parseNumber(customerStandardDiscount));
}

void DiscountModel::setText(DiscountBox b, const QString& t) {
    set(b, t);
}

void DiscountModel::set(DiscountBox b, const QString& t) {
    if (boxes_.assign(b, t)) changed(b);
}

void DiscountModel::changed(DiscountBox b) {
    switch (b) {
    case DiscountBox::DiscountFixed:
        set(DiscountBox::DiscountGiven, formatMoney(number(DiscountBox::DiscountFixed)));
        break;
    case DiscountBox::DiscountPercent:
        set(DiscountBox::DiscountGiven,
            formatMoney(sale() * number(DiscountBox::DiscountPercent) / 100));
        break;
    case DiscountBox::DiscountGiven:
        // While the operator types the net total, the discount worked out
        // from it must not write the net box back under the cursor.
        if (!interlock1_) {
            // The net total that follows the discount does not work the
            // discount out again from itself: that would round a discount
            // of 1.875 to the cents of the net total before OK rounds it.
            echo_ = true;
            set(DiscountBox::DiscountNet, formatMoney(sale() - number(DiscountBox::DiscountGiven)));
            echo_ = false;
        }
        break;
    case DiscountBox::DiscountNet:
        if (!echo_)
            set(DiscountBox::DiscountGiven, formatMoney(sale() - number(DiscountBox::DiscountNet)));
        break;
    default:
        break;
    }
}

bool DiscountModel::activate(const QString& chargeGrossTotal, int& calculatorCaller) {
    set(DiscountBox::DiscountSale, chargeGrossTotal);
    if (calculatorCaller == 58) {
        calculatorCaller = 0;
        return false;
    }
    selectMode(DiscountMode::Amount, {});
    set(DiscountBox::DiscountFixed, QStringLiteral("0"));
    set(DiscountBox::DiscountGiven, QStringLiteral("0"));
    set(DiscountBox::DiscountNet, formatMoney(sale() - number(DiscountBox::DiscountGiven)));
    focus_ = DiscountFocus::Net;
    return true;
}

void DiscountModel::selectMode(DiscountMode mode, const DiscountTiers& tiers) {
    mode_ = mode;
    interlock1_ = false;
    switch (mode) {
    case DiscountMode::Percent:
        percentEnabled_ = true;
        set(DiscountBox::DiscountFixed, QStringLiteral("0"));
        fixedEnabled_ = false;
        set(DiscountBox::DiscountGiven, QStringLiteral("0"));
        focus_ = DiscountFocus::Percent;
        break;
    case DiscountMode::Amount:
        set(DiscountBox::DiscountGiven, QStringLiteral("0"));
        set(DiscountBox::DiscountPercent, QStringLiteral("0"));
        percentEnabled_ = false;
        fixedEnabled_ = true;
        focus_ = DiscountFocus::Fixed;
        break;
    case DiscountMode::Auto:
        percentEnabled_ = false;
        fixedEnabled_ = false;
        set(DiscountBox::DiscountPercent, QStringLiteral("0"));
        set(DiscountBox::DiscountFixed, QStringLiteral("0"));
        set(DiscountBox::DiscountGiven, formatMoney(tierDiscount(sale(), tiers)));
        break;
    }
}

std::optional<int> DiscountModel::enter(DiscountBox b, bool skipSelectAll) {
    switch (b) {
    case DiscountBox::DiscountNet:
        if (skipSelectAll) return std::nullopt;
        interlock1_ = true;
        return 4;
    case DiscountBox::DiscountFixed:
        interlock1_ = false;
        if (skipSelectAll) return std::nullopt;
        return 1;
    case DiscountBox::DiscountGiven:
        return 3;
    case DiscountBox::DiscountPercent:
        interlock1_ = false;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool DiscountModel::leave(DiscountBox b) {
    const QString t = text(b);
    const bool ok = data::isStrictAmount(t);
    switch (b) {
    case DiscountBox::DiscountPercent:
        if (!ok) {
            set(b, settings::refuseAmount(t, QStringLiteral("0.00")));
            return false;
        }
        // Kept unformatted, so 7.5 % of 25.00 reads 1.875 until OK rounds it.
        set(DiscountBox::DiscountGiven, data::plainNumber(sale() * parseNumber(t) / 100));
        return true;
    case DiscountBox::DiscountFixed:
        if (!ok) set(b, settings::refuseAmount(t, QStringLiteral("0.00")));
        return ok;
    case DiscountBox::DiscountNet:
        if (!ok) set(b, settings::refuseAmount(t, formatMoney(sale())));
        return ok;
    default:
        return true;
    }
}

double DiscountModel::ok() {
    if (number(DiscountBox::DiscountGiven) < 0 || number(DiscountBox::DiscountNet) < 0) {
        platform::beep();
        platform::MsgBox(QStringLiteral("You currently have a negative balance. If you have made "
                                        "a discounting error, click Discount again and remedy."),
                         platform::MsgIcon::Warning, QStringLiteral("Unusual Discount Selected"));
    }
    interlock1_ = false;
    return number(DiscountBox::DiscountGiven);
}

std::optional<DiscountBox> DiscountModel::recheck() {
    std::vector<DiscountBox> typed{DiscountBox::DiscountNet};
    if (percentEnabled_) typed.insert(typed.begin(), DiscountBox::DiscountPercent);
    if (fixedEnabled_) typed.insert(typed.begin(), DiscountBox::DiscountFixed);
    for (DiscountBox b : typed) {
        if (data::isStrictAmount(text(b))) continue;
        leave(b);
        return b;
    }
    return std::nullopt;
}

DiscountFocus DiscountModel::takeFocusRequest() {
    const DiscountFocus f = focus_;
    focus_ = DiscountFocus::None;
    return f;
}

} // namespace bv::checkout
