#include "checkout/charge_model.h"

#include "checkout/details_captions.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"

#include <cmath>

namespace bv::checkout {

using data::formatMoney;
using data::isStrictNumber;
using data::parseNumber;

namespace {

const QString kZero = QStringLiteral("0.00");

// Two amounts that show the same in "0.00".
bool sameMoney(double a, double b) {
    return formatMoney(a) == formatMoney(b);
}

} // namespace

double roundCash(double total, RoundingMode mode, double unit) {
    const double magnitude = std::fabs(data::roundMoney(total));
    const long long cents = std::llround(magnitude * 100.0);
    const int d = static_cast<int>(cents % 10);
    const bool fiveCents = std::fabs(unit - 0.05) < 1e-9;
    int r = 0;
    switch (mode) {
    case RoundingMode::None:
        break;
    case RoundingMode::Up:
        if (d != 0) r = fiveCents && d <= 5 ? 5 - d : 10 - d;
        break;
    case RoundingMode::Down:
        r = fiveCents && d >= 5 ? -(d - 5) : -d;
        break;
    case RoundingMode::Nearest:
        if (fiveCents)
            r = d <= 2 ? -d : d <= 7 ? 5 - d : 10 - d;
        else if (unit != 0)
            r = d <= 4 ? -d : 10 - d;
        break;
    }
    const double result = static_cast<double>(cents + r) / 100.0;
    return total > 0 ? result : -result;
}

Box tenderedBox(Means m) {
    static constexpr Box boxes[] = {Box::CashTendered, Box::ChequeTendered, Box::CardTendered,
                                    Box::EftposTendered, Box::OtherTendered};
    return boxes[static_cast<int>(m)];
}

std::optional<Box> detailBox(Means m) {
    switch (m) {
    case Means::Cash:
        return std::nullopt;
    case Means::Cheque:
        return Box::ChequeDetail;
    case Means::Card:
        return Box::CardDetail;
    case Means::Eftpos:
        return Box::EftposDetail;
    case Means::Other:
        return Box::OtherDetail;
    }
    return std::nullopt;
}

Box descriptionBox(Means m) {
    static constexpr Box boxes[] = {Box::CashPaymentText, Box::ChequePaymentText,
                                    Box::CardPaymentText, Box::EftposPaymentText,
                                    Box::OtherPaymentText};
    return boxes[static_cast<int>(m)];
}

ChargeModel::ChargeModel(ChargeSettings settings, SaleLinks links)
    : settings_(std::move(settings)), links_(links) {
    if (!links_.SaleTypeCode) links_.SaleTypeCode = &own_.SaleTypeCode;
    if (!links_.SaleDetailsText) links_.SaleDetailsText = &own_.SaleDetailsText;
    if (!links_.TitlesEdited) links_.TitlesEdited = &own_.TitlesEdited;
    if (!links_.CustomerSelectCancelled)
        links_.CustomerSelectCancelled = &own_.CustomerSelectCancelled;
    if (!links_.ChargeSummaryReady) links_.ChargeSummaryReady = &own_.ChargeSummaryReady;
    if (!links_.CalculatorCaller) links_.CalculatorCaller = &own_.CalculatorCaller;
    if (!links_.CustomerPrefix) links_.CustomerPrefix = &own_.CustomerPrefix;
    if (!links_.PrintCustomerDetails) links_.PrintCustomerDetails = &own_.PrintCustomerDetails;

    // The design state: every money box "0.00", the details empty.
    for (Box b :
         {Box::GrossInclTaxIn, Box::GrossExclTaxIn, Box::ChargeGrossTotal, Box::DiscountAmount,
          Box::ChargeNetTotal, Box::FeesAmount, Box::CashOutAmount, Box::UnroundedTotal,
          Box::ChargeTotal, Box::CashTendered, Box::ChequeTendered, Box::CardTendered,
          Box::EftposTendered, Box::OtherTendered, Box::AmountReceived, Box::ChangeAmount,
          Box::ReceivedForPrint, Box::CashOutForPrint, Box::FeesForPrint})
        boxes_.assign(b, kZero);
    boxes_.assign(Box::SaleType, kCashSale);
    boxes_.assign(Box::OtherCaption, QStringLiteral("Other"));
}

double ChargeModel::itemsGross() const {
    return settings_.ItemsInclTax ? number(Box::GrossInclTaxIn) : number(Box::GrossExclTaxIn);
}

void ChargeModel::setText(Box b, const QString& t) {
    set(b, t);
}

void ChargeModel::set(Box b, const QString& t) {
    if (boxes_.assign(b, t)) changed(b);
}

void ChargeModel::set(Box b, double money) {
    set(b, formatMoney(money));
}

// The handlers, each in the order its steps run.
void ChargeModel::changed(Box b) {
    switch (b) {
    case Box::ChargeGrossTotal:
    case Box::DiscountAmount:
        set(Box::ChargeNetTotal, number(Box::ChargeGrossTotal) + number(Box::DiscountAmount));
        break;
    case Box::ChargeNetTotal:
        netRule();
        break;
    case Box::FeesAmount:
        set(Box::ChargeGrossTotal, itemsGross() + number(Box::FeesAmount));
        sumReceived();
        set(Box::FeesForPrint, number(Box::FeesAmount));
        netRule();
        break;
    case Box::CashOutAmount:
        sumReceived();
        set(Box::CashOutForPrint, number(Box::CashOutAmount));
        netRule();
        break;
    case Box::UnroundedTotal:
        roundingStep();
        break;
    case Box::CashTendered:
    case Box::ChequeTendered:
    case Box::CardTendered:
    case Box::EftposTendered:
    case Box::OtherTendered: {
        sumReceived();
        roundingStep();
        const Means m = b == Box::CashTendered     ? Means::Cash
                        : b == Box::ChequeTendered ? Means::Cheque
                        : b == Box::CardTendered   ? Means::Card
                        : b == Box::EftposTendered ? Means::Eftpos
                                                   : Means::Other;
        if (m == Means::Cheque) chequeFee();
        describe(m, false);
        if (m == Means::Eftpos)
            layout_.okCaption =
                number(Box::EftposTendered) > 0 ? QStringLiteral("&Next") : QStringLiteral("&OK");
        break;
    }
    case Box::ChequeDetail:
        describe(Means::Cheque, true);
        break;
    case Box::CardDetail:
        describe(Means::Card, true);
        break;
    case Box::EftposDetail:
        describe(Means::Eftpos, true);
        break;
    case Box::OtherDetail:
        describe(Means::Other, true);
        break;
    case Box::ChargeTotal: {
        set(Box::ChangeAmount, number(Box::AmountReceived) - number(Box::ChargeTotal));
        typeRule();
        if (receivedIsCharge()) set(Box::AmountReceived, text(Box::ChargeTotal));
        break;
    }
    case Box::AmountReceived:
        rebuildDetails(*links_.SaleDetailsText);
        set(Box::ReceivedForPrint, number(Box::AmountReceived));
        if (!text(Box::AmountReceived).isEmpty())
            set(Box::ChangeAmount, number(Box::AmountReceived) - number(Box::ChargeTotal));
        break;
    case Box::ChangeAmount:
        layout_.owing = number(Box::ChangeAmount) < 0;
        break;
    case Box::CashPaymentText:
    case Box::ChequePaymentText:
    case Box::CardPaymentText:
    case Box::EftposPaymentText:
    case Box::OtherPaymentText:
        rebuildDetails(*links_.SaleDetailsText);
        break;
    case Box::SaleDetailsEntry:
        rebuildDetails(text(Box::SaleDetailsEntry));
        break;
    default:
        break;
    }
}

// Only a cash sale is paid by the five boxes. For the other types the type
// rule sets what is received (the whole charge, or nothing); their payment
// boxes are disabled and hold 0.00, so their sum would wipe that out.
void ChargeModel::sumReceived() {
    if (saleType() != kCashSale) return;
    double sum = 0;
    for (Means m : kAllMeans)
        sum += number(tenderedBox(m));
    set(Box::AmountReceived, sum);
}

void ChargeModel::netRule() {
    const double net = number(Box::ChargeNetTotal);
    const double cashOut = number(Box::CashOutAmount);
    set(Box::UnroundedTotal, settings_.ItemsInclTax ? cashOut + net : cashOut + net * taxFactor());
}

// A cash sale paid wholly in cash is rounded to the cash unit; until cash is
// typed, or when part is paid by other means, the total stands unrounded.
void ChargeModel::roundingStep() {
    const double received = number(Box::AmountReceived);
    if (received != 0 && saleType() == kCashSale &&
        sameMoney(number(Box::CashTendered), received) &&
        settings_.Rounding != RoundingMode::None) {
        set(Box::ChargeTotal,
            roundCash(number(Box::UnroundedTotal), settings_.Rounding, settings_.RoundDoll));
        return;
    }
    set(Box::ChargeTotal, text(Box::UnroundedTotal));
}

void ChargeModel::chequeFee() {
    if (!isStrictNumber(settings_.Fee)) return;
    const double fee = parseNumber(settings_.Fee);
    if (fee == 0) return;
    set(Box::FeesAmount, number(Box::ChequeTendered) > 0 ? formatMoney(fee) : kZero);
}

void ChargeModel::describe(Means m, bool fromDetail) {
    const QString amountText = text(tenderedBox(m));
    QString d;
    if (data::isStrictAmount(amountText) && parseNumber(amountText) > 0) {
        const QString money =
            settings_.CurrencySymbol + QLatin1Char(' ') + formatMoney(parseNumber(amountText));
        const auto detail = detailBox(m);
        const QString detailText = detail ? text(*detail) : QString();
        switch (m) {
        case Means::Cash:
            d = QStringLiteral("Cash: ") + money + QStringLiteral(", ");
            break;
        case Means::Cheque:
            d = settings_.Cheque + QLatin1Char(' ') + detailText + QStringLiteral(": ") + money +
                QStringLiteral(", ");
            break;
        case Means::Card:
            d = detailText + QStringLiteral(": ") + money + QStringLiteral(", ");
            break;
        case Means::Eftpos:
            d = QStringLiteral("EFTPOS ") + detailText + QStringLiteral(": ") + money +
                QStringLiteral(", ");
            break;
        case Means::Other:
            d = text(Box::OtherCaption) + QLatin1Char(' ') + detailText + QStringLiteral(": ") +
                money;
            if (fromDetail) d += QStringLiteral(", ");
            break;
        }
    }
    set(descriptionBox(m), d);
}

void ChargeModel::rebuildDetails(const QString& details) {
    set(Box::CustomerPrefix, *links_.CustomerPrefix);
    QString descriptions;
    for (Means m : kAllMeans)
        descriptions += text(descriptionBox(m));
    set(Box::PaymentDetails, text(Box::CustomerPrefix) + descriptions + QLatin1Char(' ') + details);
    set(Box::PaymentDescriptions, descriptions);
}

void ChargeModel::rebuildPaymentDetails() {
    rebuildDetails(*links_.SaleDetailsText);
}

void warnPaymentDetailsTooLong() {
    platform::MsgBox(QStringLiteral("Your text length is too long. The maximum combined Details "
                                    "field length is ") +
                         QString::number(kPaymentDetailsLimit) +
                         QStringLiteral(" characters. Please edit your entry."),
                     platform::MsgIcon::Warning, QStringLiteral("Too Many Characters"));
}

bool ChargeModel::paymentDetailsTooLong() const {
    return settings::exceedsLength(text(Box::PaymentDetails), kPaymentDetailsLimit);
}

bool ChargeModel::receivedIsCharge() const {
    const QString type = saleType();
    return type == kChargeSale || type == kRefund || type == kJobCosting;
}

// A negative total makes the sale a refund, and a total of 0 or more returns
// it to the type the operator chose. A Job Costing log-in holds its type for
// the whole sale, whatever the sign: a quotation must never be committed as
// a refund that writes records and moves the till.
void ChargeModel::typeRule() {
    if (jobCosting_) {
        set(Box::SaleType, kJobCosting);
        layout_.typeBoxEnabled = false;
        return;
    }
    if (number(Box::ChargeTotal) < 0) {
        set(Box::SaleType, kRefund);
        layout_.typeBoxEnabled = false;
        return;
    }
    layout_.typeBoxEnabled = true;
    switch (*links_.SaleTypeCode) {
    case kCashSaleCode:
        set(Box::SaleType, kCashSale);
        break;
    case kChargeSaleCode:
        set(Box::SaleType, kChargeSale);
        break;
    default:
        set(Box::SaleType, kJobCosting);
        layout_.typeBoxEnabled = false;
        break;
    }
}

void ChargeModel::computeTaxFactor() {
    const double excl = number(Box::GrossExclTaxIn);
    if (excl != 0) taxFactor_ = number(Box::GrossInclTaxIn) / excl;
}

void ChargeModel::load() {
    boxes_.assign(Box::SaleDetailsEntry, QString());
    layout_.printingOn = settings_.DefPrint;
    layout_.titlesButtonEnabled = settings_.DefPrint;
    layout_.paymentEnabled[static_cast<int>(Means::Eftpos)] = settings_.EFTPOS;
    layout_.eftposDetailShown = settings_.EFTPOS;
}

Activation ChargeModel::activate(const ChargeVisit& visit) {
    jobCosting_ = visit.jobCostingLogin;
    layout_.printToggleEnabled = settings_.DefPrint || saleType() == kChargeSale;
    layout_.typeBoxEnabled = !visit.jobCostingLogin && saleType() != kRefund;
    const data::AmountCheck cashOut = data::checkAmount(text(Box::CashOutAmount));
    const data::AmountCheck fees = data::checkAmount(text(Box::FeesAmount));
    if (cashOut != data::AmountCheck::Amount || fees != data::AmountCheck::Amount) {
        if (cashOut == data::AmountCheck::TooLarge) {
            settings::warnTooLarge(text(Box::CashOutAmount));
        } else if (fees == data::AmountCheck::TooLarge) {
            settings::warnTooLarge(text(Box::FeesAmount));
        } else {
            platform::beep();
            platform::MsgBox(settings::dataInputErrorBox());
        }
        return Activation::InputError;
    }
    layout_.taxLabel = settings_.ItemsInclTax ? QStringLiteral("Charges Include Tax")
                                              : QStringLiteral("Charges Exclude Tax");
    computeTaxFactor();
    set(Box::ChargeGrossTotal, itemsGross() + number(Box::FeesAmount));
    netRule();
    // A return from the customer register: its OK and Cancel set the
    // details to the customer alone; the payments belong in them too.
    rebuildPaymentDetails();
    if (*links_.ChargeSummaryReady) return Activation::Returned;
    *links_.ChargeSummaryReady = true;
    initialise(visit);
    return Activation::Initialised;
}

void ChargeModel::initialise(const ChargeVisit& visit) {
    if (zeroValueSale_ || *links_.CalculatorCaller == 17) {
        *links_.CalculatorCaller = 0;
        return;
    }
    const QString serial = QString::number(visit.CurrentRefNumber);
    layout_.caption = QStringLiteral("Charge Summary - Serial No: ") + serial;
    if (parseNumber(visit.SaleGrossInclTax) == 0) {
        platform::MsgBox(
            QStringLiteral("Your transaction Total is zero, or no items have been selected."),
            platform::MsgIcon::Information, QStringLiteral("Zero Value Transaction"));
        zeroValueSale_ = true;
    }
    layout_.helpShown = visit.assistMessages;
    set(Box::ChargeNetTotal, number(Box::ChargeGrossTotal) + number(Box::DiscountAmount));
    if (visit.jobCostingLogin) {
        layout_.caption = QStringLiteral("Job Costing Summary - Serial No: ") + serial;
        set(Box::SaleType, kJobCosting);
        layout_.saleDetailsShown = true;
        *links_.PrintCustomerDetails = !*links_.CustomerSelectCancelled;
        layout_.typeBoxEnabled = false;
    }
    netRule();
    const TypeChoiceResult choice = typeChoice();
    for (Means m : kAllMeans)
        set(tenderedBox(m), kZero);
    for (Means m : kAllMeans) {
        const QString& snap = snapshots_[static_cast<int>(m)];
        if (parseNumber(snap) > 0) set(tenderedBox(m), snap);
    }
    if (zeroValueSale_) requestFocus(Focus::Cancel);
    // The register the type choice asked for is the window's to open.
    registerRequested_ = choice.openRegister;
}

TypeChoiceResult ChargeModel::typeChoice() {
    TypeChoiceResult result;
    const QString type = saleType();
    layout_.refundFrameShown = false;
    const bool cash = type == kCashSale;
    const bool charge = type == kChargeSale;
    const bool refund = type == kRefund;
    const bool job = type == kJobCosting;
    if (!cash && !charge && !refund && !job) return result;

    if (cash) *links_.SaleTypeCode = kCashSaleCode;
    if (charge) *links_.SaleTypeCode = kChargeSaleCode;
    if (job) *links_.SaleTypeCode = kJobCostingCode;

    if (cash) {
        for (Means m : kAllMeans)
            layout_.paymentEnabled[static_cast<int>(m)] = m != Means::Eftpos || settings_.EFTPOS;
    } else {
        for (Means m : kAllMeans) {
            set(tenderedBox(m), kZero);
            layout_.paymentEnabled[static_cast<int>(m)] = false;
        }
    }
    layout_.chequeCardOtherDetailShown = cash;
    layout_.eftposDetailShown = cash && settings_.EFTPOS;
    layout_.meansEnabled = cash;
    layout_.paymentDetailsColumnShown = cash;
    layout_.detailsLabelShown = !cash;
    const QStringList& captions = detailsCaptions();
    layout_.detailsCaption = charge ? captions[1] : refund ? captions[2] : job ? captions[3] : captions[0];
    layout_.cashOutFeesEnabled = !refund;
    layout_.discountButtonEnabled = !refund;
    layout_.receivedEnabled = !job;
    layout_.receivedLabelEnabled = !job;
    layout_.receivedCaption = charge   ? QStringLiteral("Total")
                              : refund ? QStringLiteral("Refund")
                                       : QStringLiteral("Received");
    set(Box::AmountReceived, charge ? text(Box::ChargeTotal) : kZero);
    layout_.changeEnabled = !job;

    if (cash) {
        requestFocus(Focus::CashTendered);
    } else if (charge) {
        layout_.saleDetailsShown = true;
        if (*links_.CustomerSelectCancelled) {
            *links_.PrintCustomerDetails = false;
            *links_.CustomerSelectCancelled = false;
            requestFocus(Focus::SaleDetailsEntry);
        } else {
            result.openRegister = true;
            result.focus = Focus::SaleDetailsEntry;
        }
    } else if (refund) {
        layout_.refundFrameShown = true;
        requestFocus(Focus::SaleDetailsEntry);
    } else {
        layout_.typeBoxEnabled = false;
        requestFocus(Focus::SaleDetailsEntry);
    }

    if (!*links_.TitlesEdited) {
        if (onTitlesForType) onTitlesForType(type);
        rebuildPaymentDetails();
    }
    return result;
}

bool ChargeModel::leaveDetailBox(Box b) {
    if (paymentDetailsTooLong()) {
        warnPaymentDetailsTooLong();
        set(b, QString());
        return false;
    }
    if (b == Box::SaleDetailsEntry) *links_.SaleDetailsText = text(Box::SaleDetailsEntry);
    return true;
}

void ChargeModel::back() {
    // A "Zero Value Transaction" belongs to the visit that showed it: the
    // next Done of the sale, with items added meanwhile, is set up afresh.
    zeroValueSale_ = false;
    links_.SaleDetailsText->clear();
    set(Box::SaleDetailsEntry, QString());
    clearSnapshots();
    for (Box b : {Box::CashOutAmount, Box::UnroundedTotal, Box::AmountReceived, Box::ChangeAmount})
        set(b, kZero);
}

void ChargeModel::openDiscount() {
    for (Means m : kAllMeans)
        set(tenderedBox(m), kZero);
    clearSnapshots();
    layout_.discountShown = true;
    for (Box b : {Box::CashOutAmount, Box::UnroundedTotal, Box::AmountReceived, Box::ChangeAmount})
        set(b, kZero);
}

void ChargeModel::applyDiscount(double given) {
    set(Box::DiscountAmount, -given);
    netRule();
}

bool ChargeModel::togglePrinting() {
    layout_.printingOn = !layout_.printingOn;
    layout_.titlesButtonEnabled = layout_.printingOn;
    settings_.DefPrint = layout_.printingOn;
    return layout_.printingOn;
}

bool ChargeModel::floorLimitExceeded(const QString& floorLimit) const {
    return number(Box::CardTendered) > parseNumber(floorLimit);
}

bool ChargeModel::asksStandardDiscount(const QString& customerStandardDiscount) const {
    return !layout_.discountShown && parseNumber(customerStandardDiscount) > 0 &&
           layout_.discountButtonEnabled && !layout_.inputsLocked;
}

bool ChargeModel::incompleteSale() const {
    const QString type = saleType();
    const double total = number(Box::ChargeTotal);
    return (type == kCashSale || type == kChargeSale) && total > 0 &&
           number(Box::AmountReceived) < total;
}

std::optional<Box> ChargeModel::recheckAmounts() {
    for (Box b : {Box::CashOutAmount, Box::FeesAmount, Box::CashTendered, Box::ChequeTendered,
                  Box::CardTendered, Box::EftposTendered, Box::OtherTendered}) {
        if (data::isStrictAmount(text(b))) continue;
        set(b, settings::refuseAmount(text(b), kZero));
        return b;
    }
    return std::nullopt;
}

void ChargeModel::takeSnapshots() {
    for (Means m : kAllMeans)
        snapshots_[static_cast<int>(m)] = text(tenderedBox(m));
}

void ChargeModel::dropPayment(Means m) {
    set(tenderedBox(m), kZero);
    snapshots_[static_cast<int>(m)] = QStringLiteral("0");
}

void ChargeModel::eftposSent(const QString& sentAmount) {
    confirmed_.push_back({Means::Eftpos, data::formatMoney(data::parseNumber(sentAmount))});
    set(Box::EftposSentAmount, sentAmount);
    if (receivedIsCharge()) set(Box::AmountReceived, text(Box::ChargeTotal));
    lockInputs();
    layout_.okCaption = QStringLiteral("&OK");
}

void ChargeModel::cardConfirmed() {
    std::erase_if(confirmed_, [](const ConfirmedPayment& p) { return p.means == Means::Card; });
    confirmed_.push_back({Means::Card, data::formatMoney(number(Box::CardTendered))});
}

QString ChargeModel::cancelQuestion() const {
    QString warnings;
    for (const ConfirmedPayment& p : confirmed_) {
        const bool card = p.means == Means::Card;
        warnings += (card ? QStringLiteral("A credit card payment of ")
                          : QStringLiteral("An EFTPOS payment of ")) +
                    settings_.CurrencySymbol + p.amount +
                    (card ? QStringLiteral(" was confirmed for this sale. Reverse it on the card "
                                           "terminal before you cancel the sale: cancelling does "
                                           "not refund the customer.")
                          : QStringLiteral(" was confirmed as successful for this sale. Reverse "
                                           "it on the EFTPOS terminal before you cancel the sale: "
                                           "cancelling does not refund the customer.")) +
                    QStringLiteral("\n\n");
    }
    return warnings + QStringLiteral("This command cancels ALL items selected in this transaction "
                                     "and resets Brevant. Are you sure you wish to cancel? Press "
                                     "NO to resume processing.");
}

void ChargeModel::clearSnapshots() {
    for (QString& s : snapshots_)
        s = QStringLiteral("0");
}

bool ChargeModel::takeRegisterRequest() {
    const bool r = registerRequested_;
    registerRequested_ = false;
    return r;
}

Focus ChargeModel::takeFocusRequest() {
    const Focus f = focus_;
    focus_ = Focus::None;
    return f;
}

} // namespace bv::checkout
