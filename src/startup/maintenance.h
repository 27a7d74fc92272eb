// The maintenance hub's rules, without its window: which items are behind
// the administrator password, the start number of the serial reset, and the
// price level a typed text puts in force.
#pragma once

#include "data/interlock.h"
#include "settings/conventions.h"

#include <QString>

#include <functional>
#include <optional>

namespace bv::startup {

// The hub's ten items, in the order of its icons.
enum class HubItem {
    TillBalance,
    UserSetup,
    ResetSerial,
    Reports,
    Customers,
    StockDatabase,
    GroupTitles,
    Suppliers,
    TrashStock,
    Preferences,
};
inline constexpr HubItem kHubItems[] = {
    HubItem::TillBalance, HubItem::UserSetup,     HubItem::ResetSerial, HubItem::Reports,
    HubItem::Customers,   HubItem::StockDatabase, HubItem::GroupTitles, HubItem::Suppliers,
    HubItem::TrashStock,  HubItem::Preferences};

// An item's administrator gate.
struct HubGate {
    // The setting whose tick puts the item behind the password; empty for an
    // item that always asks.
    QString setting;
    QString prompt;
    QString title;
    settings::RefusalForm refusal = settings::RefusalForm::Standard;
};

// The gate of an item; nullopt for the two registers, which never ask.
std::optional<HubGate> hubGate(HubItem item);

// Whether the item asks for the password now, `flag` reading a setting.
bool hubItemAsks(HubItem item, const std::function<bool(const QString&)>& flag);

// --- Serial number reset ----------------------------------------------------

// The start number an answer gives: the answer trimmed, an optional sign,
// digits and an optional fraction, rounded to a whole number (a half to the
// even neighbour). nullopt for anything else, and for a number below 1 or
// above the highest serial number the counter holds.
std::optional<qint64> parseStartNumber(const QString& answer);

// The reset's box for the start number (default "1001"), and its refusals.
platform::InputBoxRequest startNumberBox();
platform::MsgBoxRequest integerRequiredBox();
platform::MsgBoxRequest resetFailedBox(const QString& engineMessage);

// Sets the counter to `startNumber` - 1 in one LockedGlobalEdit, so the next
// sale is numbered `startNumber`, and then CurrentRefNumber to `startNumber`.
// A failed write changes neither, and throws DbError.
void resetSerialCounter(data::MultiUserInterlock& interlock, qint64 startNumber);

// --- Price level --------------------------------------------------------------

struct PriceLevelEntry {
    QString level;        // the level in force afterwards
    bool refused = false; // the text was not a level: beep, the box shows `level`
};
// What a text typed into the level box puts in force: one of the four levels
// (letter case and surrounding spaces aside), "Price A" for an empty text;
// any other text is refused and `inForce` stays.
PriceLevelEntry enterPriceLevel(const QString& typed, const QString& inForce);

// The level a stored text stands for: itself when it is one of the four,
// else "Price A" (the price columns of the grid are Price A's then).
QString priceLevelInForce(const QString& stored);

} // namespace bv::startup
