#include "stock/pricing_model.h"

#include "data/number_text.h"
#include "settings/conventions.h"

#include <cmath>

namespace bv::stock {

namespace {

constexpr std::array<Level, 3> kFilled = {Level::B, Level::C, Level::Special};

// A box's own text in a fixed form; a text that is not a number stays as it
// is, and an empty one stays empty.
QString formatted(const QString& text, int decimals) {
    if (text.isEmpty() || !data::isStrictNumber(text)) return text;
    return data::formatFixed(data::parseNumber(text), decimals);
}

} // namespace

PricingModel::PricingModel() {
    closeGuards();
}

// ------------------------------------------------------------------ texts

void PricingModel::setText(PriceBox b, const QString& t) {
    write(b, t);
}

void PricingModel::load(PriceBox b, const QString& t) {
    boxes_.assign(b, t);
}

void PricingModel::write(PriceBox b, const QString& t) {
    if (boxes_.assign(b, t)) changed(b);
}

void PricingModel::writeNumber(PriceBox b, double v) {
    if (std::isfinite(v)) write(b, data::plainNumber(v));
}

void PricingModel::changed(PriceBox b) {
    const int i = static_cast<int>(b);
    if (i < static_cast<int>(PriceBox::Cost)) {
        levelChanged(static_cast<Level>(i / kPriceColumns),
                     static_cast<PriceColumn>(i % kPriceColumns));
        return;
    }
    switch (b) {
    case PriceBox::Cost:
        if (priceMode()) {
            // On the price without tax, as the price itself is: a hand price
            // that holds the tax would give a margin the price does not have.
            for (Level l : kAllLevels)
                writeNumber(box(l, PriceColumn::Profit),
                            (value(l, PriceColumn::Excl) / cost() - 1) * 100);
        } else {
            for (Level l : {Level::A, Level::Special, Level::B, Level::C})
                repriceFromProfit(l);
        }
        stockValue();
        break;
    case PriceBox::StockCount:
        stockValue();
        break;
    default:
        break;
    }
}

void PricingModel::levelChanged(Level l, PriceColumn c) {
    switch (c) {
    case PriceColumn::Profit:
        profitChanged(l);
        break;
    case PriceColumn::Hand:
        handChanged(l);
        break;
    case PriceColumn::Excl:
        exclChanged(l);
        break;
    case PriceColumn::ExclShown:
        if (!priceMode()) write(box(l, PriceColumn::Hand), text(l, PriceColumn::ExclShown));
        break;
    case PriceColumn::Incl:
        write(box(l, PriceColumn::InclShown), formatted(text(l, PriceColumn::Incl), 2));
        break;
    case PriceColumn::InclShown:
        break;
    case PriceColumn::Tax1:
    case PriceColumn::Tax2:
        repriceFromProfit(l);
        break;
    }
}

// Both taxes, added: what a sale charges on top of the excl price.
double PricingModel::taxFactor(Level l) const {
    return 1 + (value(l, PriceColumn::Tax1) + value(l, PriceColumn::Tax2)) / 100;
}

void PricingModel::repriceFromProfit(Level l) {
    writeNumber(box(l, PriceColumn::Excl), cost() * (1 + value(l, PriceColumn::Profit) / 100));
    writeNumber(box(l, PriceColumn::Incl), value(l, PriceColumn::Excl) * taxFactor(l));
}

void PricingModel::profitChanged(Level l) {
    if (!marginToPrice_[index(l)] && (!taxInPrice_[index(l)] || !priceMode())) repriceFromProfit(l);
    if (l == Level::A) autoFillFrom(PriceColumn::Profit);
}

void PricingModel::handChanged(Level l) {
    if (!priceMode()) return;
    const double hand = value(l, PriceColumn::Hand);
    if (taxInPrice_[index(l)] && !taxStripDone_[index(l)]) {
        writeNumber(box(l, PriceColumn::Excl), hand / taxFactor(l));
        writeNumber(box(l, PriceColumn::Incl), hand);
    } else {
        taxStripDone_[index(l)] = false;
        writeNumber(box(l, PriceColumn::Excl), hand);
        writeNumber(box(l, PriceColumn::Incl), hand * taxFactor(l));
    }
    if (l == Level::A) autoFillFrom(PriceColumn::Hand);
}

void PricingModel::exclChanged(Level l) {
    if (!priceToMargin_[index(l)] && priceMode()) {
        // The profit of a hand price that includes tax is taken on the price
        // without both taxes, as the price itself was computed.
        const double hand = value(l, PriceColumn::Hand);
        const double excl = taxInPrice_[index(l)] ? hand / taxFactor(l) : hand;
        writeNumber(box(l, PriceColumn::Profit), (excl - cost()) / cost() * 100);
    }
    write(box(l, PriceColumn::ExclShown), formatted(text(l, PriceColumn::Excl), 2));
}

void PricingModel::stockValue() {
    const double v = cost() * number(PriceBox::StockCount);
    if (std::isfinite(v)) write(PriceBox::StockValue, data::formatMoney(v));
}

// ------------------------------------------------------------------ ticks

void PricingModel::setTaxInPrice(Level l, bool on) {
    if (taxInPrice_[index(l)] == on) return;
    taxInPrice_[index(l)] = on;
    taxInPriceChanged(l);
}

void PricingModel::untickTaxInPrice() {
    for (Level l : kAllLevels)
        setTaxInPrice(l, false);
}

void PricingModel::taxInPriceChanged(Level l) {
    // Both taxes, as the price was entered with them (the hand price rule).
    const double hand = value(l, PriceColumn::Hand);
    const double factor = taxFactor(l);
    const bool ticked = taxInPrice_[index(l)];
    writeNumber(box(l, PriceColumn::Profit), ((ticked ? hand / factor : hand) / cost() - 1) * 100);
    if (ticked) {
        writeNumber(box(l, PriceColumn::Excl), hand / factor);
        writeNumber(box(l, PriceColumn::Incl), hand);
    } else {
        taxStripDone_[index(l)] = false;
        writeNumber(box(l, PriceColumn::Excl), hand);
        writeNumber(box(l, PriceColumn::Incl), hand * factor);
    }
}

void PricingModel::setAutoFill(Level l, bool on) {
    if (l != Level::A) autoFill_[index(l)] = on;
}

void PricingModel::untickAutoFill() {
    autoFill_.fill(false);
}

void PricingModel::specialTickFocused() {
    specialFlag_ = useSpecial_[0] || useSpecial_[1] || useSpecial_[2];
}

int PricingModel::category() const {
    const QString& t = text(PriceBox::PriceCat);
    if (!data::isStrictNumber(t)) return 1;
    const double v = data::parseNumber(t);
    for (int c = 1; c <= 5; ++c)
        if (v == c) return c;
    return 0;
}

void PricingModel::autoFillFrom(PriceColumn c) {
    // In Price mode a filled level follows Price A's price, and its margin
    // follows its own price (below); A's margin is not applied to it as well,
    // which would leave the two disagreeing.
    if (c == PriceColumn::Profit && priceMode()) return;
    for (Level l : kFilled) {
        if (!autoFill_[index(l)]) continue;
        const int cat = category();
        if (cat == 0) continue;
        const auto& table = l == Level::B   ? settings_.B
                            : l == Level::C ? settings_.C
                                            : settings_.Special;
        const double p = table[static_cast<std::size_t>(cat - 1)];
        const QString& source = text(Level::A, c);
        if (!data::isStrictNumber(source)) continue;
        if (c == PriceColumn::Profit) {
            // The filled margin prices its level, whatever its guard: a
            // margin stored beside a price it did not make would disagree.
            writeNumber(box(l, c), data::parseNumber(source) * (1 + p / 100));
            repriceFromProfit(l);
            continue;
        }
        // A's price without tax, raised; the level's hand price takes it in
        // the form the level's box holds, with the tax in while its "Tax in
        // Price?" is ticked, so the tax is never taken off twice.
        const double excl = value(Level::A, PriceColumn::Excl) * (1 + p / 100);
        const bool inclForm = taxInPrice_[index(l)] && !taxStripDone_[index(l)];
        writeNumber(box(l, c), inclForm ? excl * taxFactor(l) : excl);
        const double margin = (value(l, PriceColumn::Excl) / cost() - 1) * 100;
        if (std::isfinite(margin))
            boxes_.assign(box(l, PriceColumn::Profit), data::plainNumber(margin));
    }
}

// ------------------------------------------------------------------ modes

void PricingModel::selectProfit() {
    if (sellPrice_) setSellPrice(false);
}

void PricingModel::selectPrice() {
    taxStripDone_[index(Level::A)] = false;
    taxStripDone_[index(Level::Special)] = false;
    if (!sellPrice_) setSellPrice(true);
}

void PricingModel::setSellPrice(bool on) {
    if (sellPrice_ == on) return;
    sellPrice_ = on;
    if (on)
        enterPriceMode();
    else
        leavePriceMode();
}

void PricingModel::enterPriceMode() {
    sellPriceMode_ = 1;
    for (Level l : kAllLevels)
        write(box(l, PriceColumn::Hand),
              text(l, taxInPrice_[index(l)] ? PriceColumn::Incl : PriceColumn::Excl));
}

void PricingModel::leavePriceMode() {
    sellPriceMode_ = 0;
    untickTaxInPrice();
    tax2Enabled_ = true;
}

// ------------------------------------------------------------------ guards and focus

void PricingModel::closeGuards() {
    marginToPrice_.fill(true);
    priceToMargin_.fill(true);
}

void PricingModel::profitFocused(Level l, bool skipSelectAll) {
    priceToMargin_[index(l)] = true;
    marginToPrice_[index(l)] = false;
    if (!skipSelectAll)
        write(box(l, PriceColumn::Profit), formatted(text(l, PriceColumn::Profit), 6));
}

void PricingModel::handFocused(Level l, bool skipSelectAll) {
    marginToPrice_[index(l)] = true;
    priceToMargin_[index(l)] = false;
    if (!skipSelectAll) write(box(l, PriceColumn::Hand), formatted(text(l, PriceColumn::Hand), 2));
}

bool PricingModel::handLeft(Level l) {
    if (const QString typed = text(l, PriceColumn::Hand); !data::isStrictAmount(typed)) {
        write(box(l, PriceColumn::Hand), settings::refuseAmount(typed, QStringLiteral("0.00")));
        return false;
    }
    taxStripDone_[index(l)] = true;
    write(box(l, PriceColumn::Hand), text(l, PriceColumn::Excl));
    setTaxInPrice(l, false);
    return true;
}

void PricingModel::taxInPriceLeft(Level l) {
    write(box(l, PriceColumn::Hand), text(l, PriceColumn::Excl));
}

std::array<bool, 3> PricingModel::belowCost() const {
    std::array<bool, 3> flagged{};
    for (Level l : {Level::A, Level::B, Level::C}) {
        const double shown = value(l, PriceColumn::ExclShown);
        flagged[index(l)] = cost() > shown && shown != 0 && !useSpecial_[index(l)];
    }
    return flagged;
}

} // namespace bv::stock
