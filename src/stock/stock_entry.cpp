/*
 * Binds every box of the stock entry window to a column of the stock table, shows the selection's
 * current row in those boxes and writes back only the columns whose shown value changed. The
 * static binding table fixes each box's index, and shown_ holds the text each box had when last
 * loaded or stored at that same index, so fieldsToWrite compares the two. Moves, sorts, searches
 * and queries all pass through storePending before the selection changes, and runOperation
 * replaces the selection under one read transaction. Adding takes a multi-user write lock that
 * update, cancel or addFailed gives back, while state_ (Browse, Edit, Add, AddFailed) decides what
 * storing means.
 */
#include "stock/stock_entry.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"

#include <cmath>

namespace bv::stock {

using platform::DbError;
using platform::MsgIcon;

namespace {

// ------------------------------------------------------------------ the bound boxes

enum class Kind { Text, Number, Flag };
// How a box shows a stored number: its plain text, or "0.00".
enum class Form { Plain, Money };
// Each value names one tick held by PricingModel; tickOf and setTick map them one to one, so a new
// value needs a case in both.
enum class Tick {
    UseSpecialA,
    UseSpecialB,
    UseSpecialC,
    Special,
    ExemptA,
    ExemptB,
    ExemptC,
    ExemptS
};

// One row of the binding table. The helpers in bindings() set exactly one of item, price or tick;
// kind decides how the text is parsed and compared, and form decides how load formats a stored
// number.
struct Bound {
    QString field;
    Kind kind;
    Form form;
    // Where the box's value lives: an item box, a price box or a tick.
    std::optional<ItemBox> item;
    std::optional<PriceBox> price;
    std::optional<Tick> tick;
};

// One table from box to field: every bound box of the window.
const std::vector<Bound>& bindings() {
    // Built once on first use. The position of each entry is the index shared by shown_, boundText
    // and boundValue, and stockValueBinding also relies on it, so entries must not be reordered
    // while shown_ holds values.
    static const std::vector<Bound> table = [] {
        std::vector<Bound> t;
        // Item boxes are always Plain; only MinStock and Reorder are bound as numbers.
        auto item = [&t](const char* field, ItemBox b, Kind kind = Kind::Text) {
            t.push_back({QString::fromLatin1(field), kind, Form::Plain, b, {}, {}});
        };
        auto price = [&t](const QString& field, PriceBox b, Kind kind, Form form) {
            t.push_back({field, kind, form, {}, b, {}});
        };
        auto tick = [&t](const char* field, Tick k) {
            t.push_back({QString::fromLatin1(field), Kind::Flag, Form::Plain, {}, {}, k});
        };
        item("Group", ItemBox::Group);
        item("Item", ItemBox::Item);
        item("Category", ItemBox::Category);
        item("LongDescript", ItemBox::Script);
        item("BarcodeNo", ItemBox::Barcode);
        item("StockNo", ItemBox::StockNo);
        item("Supplier", ItemBox::Supplier);
        item("Unit", ItemBox::Unit);
        item("Notes", ItemBox::Notes);
        item("UserDef1A", ItemBox::User1);
        item("UserDef2A", ItemBox::User2);
        item("UserDef3A", ItemBox::User3);
        item("UserDef4A", ItemBox::User4);
        item("UserDef5A", ItemBox::User5);
        item("LowStockAlarm", ItemBox::MinStock, Kind::Number);
        item("Reorder", ItemBox::Reorder, Kind::Number);
        price(QStringLiteral("PriceCat"), PriceBox::PriceCat, Kind::Text, Form::Plain);
        price(QStringLiteral("Cost"), PriceBox::Cost, Kind::Number, Form::Money);
        price(QStringLiteral("StockCount"), PriceBox::StockCount, Kind::Number, Form::Plain);
        price(QStringLiteral("StockValue"), PriceBox::StockValue, Kind::Number, Form::Money);
        struct LevelFields {
            const char* margin;
            const char* hand;
            const char* excl;
            const char* incl;
            const char* spit;
            const char* tax1;
            const char* tax2;
        };
        // Indexed by the Level cast to size_t, so the rows must follow the order of Level's
        // values: A, B, C, then Special.
        static const std::array<LevelFields, kLevels> levels = {{
            {"Margin", "HandPrice", "PriceExclTax", "PriceInclTax", "SPITA", "TaxRate", "Tax2Rate"},
            {"MarginB", "HandPriceB", "PriceExclTaxB", "PriceInclTaxB", "SPITB", "TaxRateB",
             "Tax2RateB"},
            {"MarginC", "HandPriceC", "PriceExclTaxC", "PriceInclTaxC", "SPITC", "TaxRateC",
             "Tax2RateC"},
            {"SpecMargin", "SpecHandPrice", "SpecExcl", "SpecIncl", "SPITS", "TaxRateS",
             "Tax2RateS"},
        }};
        // Each level adds seven number bindings. ExclShown is bound to no field; load fills it
        // from Excl.
        for (Level l : kAllLevels) {
            const LevelFields& f = levels[static_cast<std::size_t>(l)];
            auto num = [&](const char* field, PriceColumn c, Form form) {
                price(QString::fromLatin1(field), box(l, c), Kind::Number, form);
            };
            num(f.margin, PriceColumn::Profit, Form::Plain);
            num(f.hand, PriceColumn::Hand, Form::Plain);
            num(f.excl, PriceColumn::Excl, Form::Plain);
            num(f.incl, PriceColumn::Incl, Form::Plain);
            // The shown incl price and both taxes are formatted as money on load; margin, hand,
            // excl and incl keep their plain number text.
            num(f.spit, PriceColumn::InclShown, Form::Money);
            num(f.tax1, PriceColumn::Tax1, Form::Money);
            num(f.tax2, PriceColumn::Tax2, Form::Money);
        }
        tick("UseSpecial", Tick::UseSpecialA);
        tick("UseSpecialB", Tick::UseSpecialB);
        tick("UseSpecialC", Tick::UseSpecialC);
        tick("Special", Tick::Special);
        tick("TaxExempt", Tick::ExemptA);
        tick("TaxExemptB", Tick::ExemptB);
        tick("TaxExemptC", Tick::ExemptC);
        tick("TaxExemptSpec", Tick::ExemptS);
        return t;
    }();
    return table;
}

bool tickOf(const PricingModel& p, Tick k) {
    switch (k) {
    case Tick::UseSpecialA:
        return p.useSpecial(Level::A);
    case Tick::UseSpecialB:
        return p.useSpecial(Level::B);
    case Tick::UseSpecialC:
        return p.useSpecial(Level::C);
    case Tick::Special:
        return p.specialFlag();
    case Tick::ExemptA:
        return p.exempt(Level::A);
    case Tick::ExemptB:
        return p.exempt(Level::B);
    case Tick::ExemptC:
        return p.exempt(Level::C);
    case Tick::ExemptS:
        return p.exempt(Level::Special);
    }
    // Reached only for a value outside the enum.
    return false;
}

void setTick(PricingModel& p, Tick k, bool on) {
    switch (k) {
    case Tick::UseSpecialA:
        return p.setUseSpecial(Level::A, on);
    case Tick::UseSpecialB:
        return p.setUseSpecial(Level::B, on);
    case Tick::UseSpecialC:
        return p.setUseSpecial(Level::C, on);
    case Tick::Special:
        return p.setSpecialFlag(on);
    case Tick::ExemptA:
        return p.setExempt(Level::A, on);
    case Tick::ExemptB:
        return p.setExempt(Level::B, on);
    case Tick::ExemptC:
        return p.setExempt(Level::C, on);
    case Tick::ExemptS:
        return p.setExempt(Level::Special, on);
    }
}

// The number boxes the operator types into; the others hold what the rules
// computed.
bool typedNumber(const Bound& b) {
    // Every item box passed in counts as typed; numbersReady passes only Number items, which are
    // MinStock and Reorder.
    if (b.item) return true;
    if (!b.price) return false;
    if (*b.price == PriceBox::Cost || *b.price == PriceBox::StockCount) return true;
    // Any other price box at or past Cost in the enum, such as StockValue, is computed and never
    // checked.
    if (static_cast<int>(*b.price) >= static_cast<int>(PriceBox::Cost)) return false;
    // Treats the PriceBox values below Cost as level blocks of kPriceColumns entries each, so the
    // remainder is the column. Profit, Hand and the two taxes are typed; Excl, Incl and InclShown
    // are results of the pricing rules.
    const auto c = static_cast<PriceColumn>(static_cast<int>(*b.price) % kPriceColumns);
    return c == PriceColumn::Profit || c == PriceColumn::Hand || c == PriceColumn::Tax1 ||
           c == PriceColumn::Tax2;
}

// The binding of StockValue: the window shows Cost x Stock, which is written
// with the row whenever anything of the row is.
std::size_t stockValueBinding() {
    // Looked up once. If no entry matched, table.size() would be returned, an index that
    // fieldsToWrite never reaches.
    static const std::size_t at = [] {
        const auto& table = bindings();
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].price == PriceBox::StockValue) return i;
        return table.size();
    }();
    return at;
}

// A box of a level's price block (its margin, prices or taxes).
bool levelPrice(const Bound& b) {
    // True for the boxes that sit in the level blocks of PriceBox, the same range typedNumber
    // takes apart by column.
    return b.price && static_cast<int>(*b.price) < static_cast<int>(PriceBox::Cost);
}

// "Price B", "Price C and Special", "Price B, Price C and Special".
QString levelNames(const QStringList& names) {
    // With one name it returns that name, and with none an empty string. For example, {"Price B",
    // "Price C", "Special"} becomes "Price B, Price C" + " and " + "Special".
    if (names.size() < 2) return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

bool sameValue(Kind kind, const QString& a, const QString& b) {
    // The same text is the same number: a row left as shown, which every
    // move and find asks about, parses nothing.
    if (a == b) return true;
    // Numbers are compared by parsed value, so two different texts of the same number do not count
    // as a change; text fields must match exactly.
    return kind == Kind::Number && data::parseNumber(a) == data::parseNumber(b);
}

// Title of the warnings about listing or locking the stock table.
const QString kTitle = QStringLiteral("Inventory (Stock) Database");

} // namespace

// The argument completes the sentence "did not become free, so %1", for example "no item was
// added".
QString stockBusyMessage(const QString& what) {
    return QStringLiteral("The stock database is being updated by another till and did not "
                          "become free, so %1. Please try again; if this persists, check the "
                          "other tills (Networking Preferences can defeat a lock left by a till "
                          "that was shut down incorrectly).")
        .arg(what);
}

// Reads the entry defaults from the settings store each time it is called. Tax defaults are read
// per level from keys with the suffix "", "B", "C" or "S" (TaxDef, TaxDefB and so on), in the same
// order as Level. The pricing tables take five numbers per level from keys numbered 1 to 5, such
// as PriceB1 to PriceB5.
StockEntrySettings readStockEntrySettings() {
    settings::SettingsStore& s = settings::settings();
    StockEntrySettings out;
    out.ProfitDef = s.text(QStringLiteral("ProfitDef"));
    out.MinStockDef = s.text(QStringLiteral("MinStockDef"));
    out.ReorderDef = s.text(QStringLiteral("ReorderDef"));
    static const std::array<const char*, kLevels> suffix = {"", "B", "C", "S"};
    for (std::size_t i = 0; i < kLevels; ++i) {
        out.TaxDef[i] = s.text(QStringLiteral("TaxDef") + QLatin1String(suffix[i]));
        out.Tax2Def[i] = s.text(QStringLiteral("Tax2Def") + QLatin1String(suffix[i]));
    }
    out.InclTaxInPrice = s.flag(QStringLiteral("InclTaxInPrice"));
    out.DefaultAutoFill = s.flag(QStringLiteral("DefaultAutoFill"));
    out.StockPriceEntry = s.flag(QStringLiteral("StockPriceEntry"));
    for (int c = 0; c < 5; ++c) {
        const auto i = static_cast<std::size_t>(c);
        out.pricing.B[i] = s.number(QStringLiteral("PriceB%1").arg(c + 1));
        out.pricing.C[i] = s.number(QStringLiteral("PriceC%1").arg(c + 1));
        out.pricing.Special[i] = s.number(QStringLiteral("PriceS%1").arg(c + 1));
    }
    return out;
}

// interlock may be null; lockError_ then becomes the message shown when an add or delete needs the
// lock.
StockEntry::StockEntry(std::shared_ptr<platform::Database> stock,
                       data::MultiUserInterlock* interlock, QString lockError)
    : selection_(std::move(stock)), interlock_(interlock), lockError_(std::move(lockError)) {
    // Empty boxes, remembered as shown: nothing is pending before a row is.
    shown_.resize(bindings().size());
    load({}, true);
}

StockEntry::~StockEntry() = default; // a lock still held goes back with its guard

// A one-shot flag: showGroupOrder sets it, and the first call after that returns true and clears
// it.
bool StockEntry::takeGroupFocus() {
    const bool f = groupFocus_;
    groupFocus_ = false;
    return f;
}

// Hands out, once, the box that numbersReady last refused, and clears it.
std::optional<std::variant<ItemBox, PriceBox>> StockEntry::takeNumberRefusal() {
    auto r = numberRefusal_;
    numberRefusal_.reset();
    return r;
}

// Checks the number boxes the operator types into, stopping at the first one that fails. A strict
// amount passes. With all false, a box still equal to its shown value passes too, so a malformed
// value stored earlier blocks nothing until it is edited. A failing box gets refuseAmount's
// replacement text and is recorded for takeNumberRefusal, and the call returns false.
bool StockEntry::numbersReady(bool all) {
    const auto& table = bindings();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Bound& b = table[i];
        if (b.kind != Kind::Number || !typedNumber(b)) continue;
        const QString t = boundText(i);
        if (data::isStrictAmount(t)) continue;
        if (!all && sameValue(b.kind, t, shown_[i])) continue;
        // As the box's own check on leaving would have: the fallback, which
        // runs the box's rules (or, past the bound, the text kept), and the
        // focus back on it.
        const QString shown = settings::refuseAmount(t, QStringLiteral("0.00"));
        // Set before the box's text changes.
        core::state().SkipSelectAll = true;
        if (b.item) {
            items_.assign(*b.item, shown);
            numberRefusal_ = *b.item;
        } else {
            price_.setText(*b.price, shown);
            numberRefusal_ = *b.price;
        }
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ binding

QString StockEntry::boundText(std::size_t i) const {
    // Ticks read as "1" or "0", which is also the form that shown_ stores for them.
    const Bound& b = bindings()[i];
    if (b.item) return items_.text(*b.item);
    if (b.price) return price_.text(*b.price);
    return tickOf(price_, *b.tick) ? QStringLiteral("1") : QStringLiteral("0");
}

// The value written to the table: numbers parsed, ticks as the int 1 or 0, and text as it stands.
QVariant StockEntry::boundValue(std::size_t i) const {
    const Bound& b = bindings()[i];
    const QString t = boundText(i);
    switch (b.kind) {
    case Kind::Number:
        return data::parseNumber(t);
    case Kind::Flag:
        return t == QLatin1String("1") ? 1 : 0;
    case Kind::Text:
        break;
    }
    return t;
}

void StockEntry::load(const std::function<QVariant(const QString&)>& value, bool blank) {
    const auto& table = bindings();
    for (const Bound& b : table) {
        const QVariant v = blank ? QVariant() : value(b.field);
        if (b.tick) {
            // A null or zero value clears the tick; any other int sets it.
            setTick(price_, *b.tick, v.toInt() != 0);
            continue;
        }
        QString t;
        if (!blank) {
            if (b.kind == Kind::Text)
                t = v.toString();
            else
                t = b.form == Form::Money ? data::formatMoney(v.toDouble())
                                          : data::plainNumber(v.toDouble());
        }
        if (b.item)
            items_.assign(*b.item, t);
        else
            price_.load(*b.price, t);
    }
    // The boxes bound to nothing show what the stored ones hold.
    for (Level l : kAllLevels) {
        // An empty Excl gives an empty shown box rather than a formatted 0.
        const QString& excl = price_.text(l, PriceColumn::Excl);
        price_.load(box(l, PriceColumn::ExclShown),
                    excl.isEmpty() ? QString() : data::formatMoney(data::parseNumber(excl)));
    }
    if (!blank) {
        // The shown stock value is always recomputed from the row's Cost and stock count; a
        // product that is not finite, such as one that overflows, shows as 0.
        const double v = price_.number(PriceBox::Cost) * price_.number(PriceBox::StockCount);
        price_.load(PriceBox::StockValue, data::formatMoney(std::isfinite(v) ? v : 0));
    }
    // Must come before shown_'s stock value entry is overwritten below, since remember sets every
    // entry.
    remember();
    // What the row holds, which may be stale beside the Cost x Stock shown:
    // the shown value is written with the row's next store.
    if (!blank)
        shown_[stockValueBinding()] =
            data::formatMoney(value(QStringLiteral("StockValue")).toDouble());
}

// Takes the current text of every box as the new baseline, so fieldsToWrite finds nothing to write
// until a box changes.
void StockEntry::remember() {
    for (std::size_t i = 0; i < shown_.size(); ++i)
        shown_[i] = boundText(i);
}

// A database error counts as no row, so loadCurrent then empties the boxes.
bool StockEntry::readCurrentRow() {
    try {
        return selection_.readCurrent();
    } catch (const DbError&) {
        return false;
    }
}

void StockEntry::loadCurrent(bool there) {
    if (!there) {
        load({}, true);
        return;
    }
    load([this](const QString& f) { return selection_.field(f); }, false);
}

void StockEntry::showCurrent() {
    loadCurrent(readCurrentRow());
}

// Uses the same rule as storePending without withValue, so a stale stock value alone is never
// listed.
QStringList StockEntry::pendingFields() const {
    QStringList out;
    for (const auto& f : fieldsToWrite(false))
        out << f.first;
    return out;
}

// With all set, every binding is written, ticks included, as add needs. Otherwise only changed
// ones are written. For example, if the stored StockValue is 10.00 and the window shows 2 x 6 =
// 12.00, browsing writes nothing; editing Notes writes Notes and StockValue; withValue (Quick
// Update) writes StockValue even on its own.
std::vector<std::pair<QString, QVariant>> StockEntry::fieldsToWrite(bool all,
                                                                    bool withValue) const {
    std::vector<std::pair<QString, QVariant>> out;
    const auto& table = bindings();
    const std::size_t valueAt = stockValueBinding();
    auto differs = [&](std::size_t i) {
        return !sameValue(table[i].kind, boundText(i), shown_[i]);
    };
    // The stock value goes with any other change of the row (and with Quick
    // Update), never alone: browsing a row whose stored value is stale
    // writes nothing.
    bool other = false;
    // Stops at the first changed binding other than the stock value, and does not run at all when
    // all is set.
    for (std::size_t i = 0; i < table.size() && !all && !other; ++i)
        other = i != valueAt && differs(i);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const bool write = all || (i == valueAt ? (other || withValue) && differs(i) : differs(i));
        if (write) out.emplace_back(table[i].field, boundValue(i));
    }
    return out;
}

// Returns true when Price A's excl formats as 0.00, or when no other level does. Otherwise it asks
// once for the zero levels among B, C and Special and returns the answer. For example, with B and
// Special at zero the question reads "Price B and Special are 0.00 ... at those price levels."
bool StockEntry::zeroLevelsAccepted(const std::vector<std::pair<QString, QVariant>>& fields,
                                    bool all) {
    if (!all) {
        // A stored row is asked about only when its prices are written: a
        // row stored so before is not asked about at every move.
        const auto& table = bindings();
        // Field names are matched against the table to find whether any written field is a level
        // price.
        bool prices = false;
        for (const auto& f : fields)
            for (const Bound& b : table)
                if (b.field == f.first && levelPrice(b)) prices = true;
        if (!prices) return true;
    }
    auto nothing = [this](Level l) {
        // A level counts as priced at nothing whenever its excl price formats as "0.00".
        return data::formatMoney(price_.number(box(l, PriceColumn::Excl))) == QLatin1String("0.00");
    };
    if (nothing(Level::A)) return true;
    QStringList zero;
    if (nothing(Level::B)) zero << QStringLiteral("Price B");
    if (nothing(Level::C)) zero << QStringLiteral("Price C");
    if (nothing(Level::Special)) zero << QStringLiteral("Special");
    if (zero.isEmpty()) return true;
    const bool one = zero.size() == 1;
    return platform::AskYesNo(
        QStringLiteral("%1 %2 0.00 while Price A is not, so this item would sell for nothing at "
                       "%3. Do you wish to store it as it is?")
            .arg(levelNames(zero), one ? QStringLiteral("is") : QStringLiteral("are"),
                 one ? QStringLiteral("that price level") : QStringLiteral("those price levels")),
        QStringLiteral("Price of 0.00"), MsgIcon::Question, true);
}

// A value too long for its column gets its own box built from the limit; every other failure shows
// the database's message under a warning.
void StockEntry::reportStoreFailure(const DbError& e) {
    if (e.tooLong()) {
        platform::MsgBox(settings::tooLongBox(e.limit()));
        return;
    }
    platform::MsgBox(QStringLiteral("This item could not be stored, so nothing of it was changed. "
                                    "What you typed is still here: correct it, or try again in a "
                                    "moment.\n\n") +
                         e.message(),
                     MsgIcon::Warning, QStringLiteral("Stock Item Not Stored"));
}

// During an Add nothing is stored here, since the new row waits for update. When the selection's
// key is 0, nothing is written and the typed text becomes the baseline. Otherwise the changed
// numbers and zero prices are checked before the store. A refusal returns false with the typed
// text still in the boxes, so the caller does not move.
bool StockEntry::storePending(bool withValue) {
    if (state_ == EntryState::Add) return true;
    const auto fields = fieldsToWrite(false, withValue);
    if (fields.empty()) return true;
    if (selection_.key() == 0) {
        remember();
        return true;
    }
    if (!numbersReady(false)) return false;
    if (!zeroLevelsAccepted(fields, false)) return false;
    try {
        selection_.store(fields);
    } catch (const DbError& e) {
        // If this re-read throws, gone stays false and the store failure is reported instead.
        bool gone = false;
        try {
            gone = !selection_.readCurrent();
        } catch (const DbError&) {
        }
        if (!gone) {
            reportStoreFailure(e);
            return false;
        }
        // Once the row is known to be deleted, the lost changes are dropped and the caller carries
        // on as if the store had succeeded.
        platform::MsgBox(QStringLiteral("This item was deleted at another till, so the changes "
                                        "made to it could not be stored."),
                         MsgIcon::Warning, QStringLiteral("No Such Item"));
    }
    remember();
    return true;
}

// A row with an empty Group counts as no row; step uses this to notice it ran past either end.
bool StockEntry::rowShown() {
    return selection_.hasCurrent() &&
           !selection_.field(QStringLiteral("Group")).toString().isEmpty();
}

// The order is set only after the pending changes are stored. setOrder may throw DbError, which
// add catches.
bool StockEntry::reread(const StockOrder& order) {
    if (!storePending()) return false;
    selection_.setOrder(order);
    return true;
}

// Begins a read transaction only when the caller passed none; it stays open in read after the
// return, so the caller's later reads of the selection fall inside it.
bool StockEntry::replaceSelection(const StockOrder& order,
                                  std::optional<platform::ReadTransaction>& read) {
    try {
        if (!storePending()) return false;
        if (!read) read.emplace(selection_.database());
        selection_.setOrder(order);
        return true;
    } catch (const DbError& e) {
        // Other tills may not commit while the read is held.
        read.reset();
        platform::MsgBox(QStringLiteral("The stock items could not be listed this way, so the "
                                        "list is as it was.\n\n") +
                             e.message(),
                         MsgIcon::Warning, kTitle);
        return false;
    }
}

// ------------------------------------------------------------------ moves

void StockEntry::checkBelowCost() {
    // One beep for each flagged entry.
    belowCost_ = price_.belowCost();
    for (bool flagged : belowCost_)
        if (flagged) platform::beep();
}

// Both ticks are cleared before the pending store, so their rules never run against the row that
// is about to be left.
bool StockEntry::move(Move m) {
    price_.untickAutoFill();
    price_.untickTaxInPrice();
    if (!storePending()) return false;
    return step(m, true);
}

// With advance false, the row at the current position is read and shown again without moving, as
// after a delete. Any DbError, including the ones thrown here for an empty selection or a move
// past an end, goes to recover. Returns whether the position changed.
bool StockEntry::step(Move m, bool advance) {
    try {
        if (selection_.empty()) throw DbError(QStringLiteral("No current record."));
        const int before = selection_.position();
        if (advance) {
            switch (m) {
            case Move::First:
                selection_.moveFirst();
                break;
            case Move::Prev:
                if (selection_.bof()) throw DbError(QStringLiteral("No current record."));
                selection_.movePrevious();
                break;
            case Move::Next:
                if (selection_.eof()) throw DbError(QStringLiteral("No current record."));
                selection_.moveNext();
                break;
            case Move::Last:
                selection_.moveLast();
                break;
            }
        }
        // The row moved to is read once, afresh, and shown as read. A row
        // without a group (past either end, or deleted at another till) has
        // left the selection.
        bool there = true;
        // Prev and Next read the row directly, so a read error reaches recover; a row with no
        // group snaps back to the first or last row.
        if (m == Move::Prev || m == Move::Next) {
            selection_.readCurrent();
            if (!rowShown()) {
                if (m == Move::Prev)
                    selection_.moveFirst();
                else
                    selection_.moveLast();
                there = readCurrentRow();
            }
        } else {
            there = readCurrentRow();
        }
        loadCurrent(there);
        if (price_.sellPriceMode() == 1) price_.setSellPrice(true);
        checkBelowCost();
        return selection_.position() != before;
    } catch (const DbError&) {
        recover(m);
        return false;
    }
}

// Runs after a failed step. First, Last and Prev reorder by group, and BypassEOF lets sortByGroup
// go ahead even with the selection before its first row. Next marks the end of the selection and
// shows the group order on its last row.
void StockEntry::recover(Move m) {
    switch (m) {
    case Move::First:
    case Move::Last:
        sortByGroup();
        break;
    case Move::Prev:
        BypassEOF = true;
        sortByGroup();
        break;
    case Move::Next:
        core::flags().EndOfStockSelection = true;
        onErrMoveLast();
        break;
    }
}

// The steps run in a fixed order: store pending changes and replace the selection, set the label
// and flags from the operation's info, then count and show the row. Returns false, with the flags
// untouched, when the store is refused or the listing fails.
bool StockEntry::runOperation(StockOperation op, const StockOrder& order, bool onLastRow,
                              std::optional<platform::ReadTransaction>* begun) {
    const StockOperationInfo& info = operationInfo(op);
    price_.untickAutoFill();
    // The rows and the row shown of them, in one read of the file: a find
    // at every keystroke takes the file's lock once, not once for each.
    std::optional<platform::ReadTransaction> own;
    // own, when used, ends with this call, so the transaction covers every read made here.
    std::optional<platform::ReadTransaction>& read = begun ? *begun : own;
    if (!replaceSelection(order, read)) return false;
    auto& flags = core::flags();
    orderLabel = info.label;
    // A negative sort code leaves the current one.
    if (info.sortCode >= 0) flags.StockSortCode = info.sortCode;
    if (info.queryMode != QueryModeRule::Keep)
        flags.StockQueryMode = info.queryMode == QueryModeRule::Set;
    if (op == StockOperation::SortByGroup) {
        // Emptied without a search: the label stays the order's.
        searchText.clear();
    } else {
        // Every operation other than the group sort turns editing off.
        editAllowed_ = false;
    }
    // The keys past the first ones are read here only for the last row or a
    // count the file cannot give; a failure there is passed over.
    try {
        // On a count failure recordCount keeps its old text, and the row is still shown.
        if (onLastRow) selection_.moveLast();
        if (onLastRow || info.count == CountRule::Always ||
            (info.count == CountRule::WhenTicked && countRecords))
            recordCount = QString::number(selection_.count());
    } catch (const DbError&) {
    }
    showCurrent();
    return true;
}

// The result of runOperation is not checked: focus goes to Group and the beep sounds even when the
// order was refused.
void StockEntry::showGroupOrder(bool onLastRow, std::optional<platform::ReadTransaction>* begun) {
    runOperation(StockOperation::SortByGroup, StockOrder::group(), onLastRow, begun);
    groupFocus_ = true;
    platform::beep();
}

void StockEntry::onErrMoveLast() {
    showGroupOrder(true);
}

// Does nothing when the selection is before its first row and BypassEOF is clear, or when checking
// that throws. Otherwise BypassEOF is cleared and the group order is shown.
void StockEntry::sortByGroup() {
    price_.untickAutoFill();
    // Before the first order nothing is pending and the selection holds the
    // table unread: the look at whether it is empty and the order are one
    // read of the file, as the order's first row alone is.
    std::optional<platform::ReadTransaction> read;
    try {
        if (!selection_.isRead() && state_ == EntryState::Browse && fieldsToWrite(false).empty())
            read.emplace(selection_.database());
        if (selection_.beforeFirst() && !BypassEOF) return;
    } catch (const DbError&) {
        return;
    }
    BypassEOF = false;
    showGroupOrder(false, &read);
}

void StockEntry::sortByItem() {
    runSort(StockOperation::SortByItem);
}

// The group sort goes through sortByGroup and always reports true.
bool StockEntry::runSort(StockOperation op, const QString& sortBy) {
    if (op == StockOperation::SortByGroup) {
        sortByGroup();
        return true;
    }
    const auto order = operationOrder(op, sortBy);
    if (!order) {
        platform::MsgBox(queryProblemBox(QueryProblem::SortField));
        return false;
    }
    return runOperation(op, *order);
}

// Query mode is cleared only after a sort that ran.
void StockEntry::chooseSort(const QString& choice) {
    const auto op = sortForChoice(choice);
    if (!op) {
        // "StockValue" sorts nothing; the fixed queries may still order by it.
        if (sortByChoices().contains(choice)) core::flags().StockQueryMode = false;
        return;
    }
    if (runSort(*op)) core::flags().StockQueryMode = false;
}

// When problem is given, it receives the query's problem or is cleared on success.
bool StockEntry::runQuery(const QueryBoxes& boxes, std::optional<QueryProblem>* problem) {
    const auto query = freeQuery(boxes);
    if (const auto* p = std::get_if<QueryProblem>(&query)) {
        platform::MsgBox(queryProblemBox(*p));
        if (problem) *problem = *p;
        return false;
    }
    if (problem) problem->reset();
    return runOperation(StockOperation::RunQuery, std::get<StockOrder>(query));
}

// On failure the previous count stays.
void StockEntry::countNow() {
    try {
        recordCount = QString::number(selection_.count());
    } catch (const DbError&) {
    }
}

// ------------------------------------------------------------------ search

void StockEntry::chooseSearchField(data::StockField field) {
    if (!runOperation(StockOperation::SearchFill, *operationOrder(StockOperation::SearchFill)))
        return;
    searchField_ = field;
    // With the index at -1, any found entry, even entry 0, counts as a new choice in
    // searchTextChanged.
    searchIndex_ = -1;
    QString error;
    // A non-empty error means the list was read only in part; it is still used.
    searchValues_ = data::ValueList::read(selection_.database(), field, &error);
    if (!error.isEmpty())
        platform::MsgBox(QStringLiteral("The list of values could not be read whole, so it may "
                                        "lack some.\n\n") +
                             error,
                         MsgIcon::Warning, kTitle);
    // Its first entry goes into SearchText, which chooses it and finds its
    // rows (even when the box held that text already); an empty list leaves
    // both empty.
    searchTextChanged(searchValues_.value(0));
}

// A search is run only when the entry found differs from the one chosen, so typing more letters of
// the same entry reruns no query.
void StockEntry::searchTextChanged(const QString& text) {
    searchText = text;
    orderLabel = QStringLiteral("Search");
    const int found = searchValues_.findPrefix(text);
    if (found == searchIndex_) return;
    searchIndex_ = found;
    // A text that no entry begins with chooses none, and the rows stay.
    if (found >= 0) find(found);
}

// Index -1, meaning no entry, is accepted even before a field is chosen. An unchanged or
// out-of-range index is ignored.
void StockEntry::chooseSearchEntry(int index) {
    if (!searchField_ && index >= 0) {
        // Nothing to find in before a field is chosen.
        platform::MsgBox(QStringLiteral("Please select the field you wish to search (eg: Item)"),
                         MsgIcon::Warning, QStringLiteral("Select Field"));
        return;
    }
    if (index == searchIndex_ || index < -1 || index >= searchValues_.size()) return;
    searchIndex_ = index;
    if (index >= 0) find(index);
}

// Filters the chosen field's column to equal the chosen entry. It assumes a search field has been
// chosen and the index is in range.
void StockEntry::find(int index) {
    StockOrder order = *operationOrder(StockOperation::SearchFind);
    order.filter.column = *stockColumn(data::stockFieldName(*searchField_));
    order.filter.value = searchValues_.at(index);
    runOperation(StockOperation::SearchFind, order);
}

// Unless returning from the ticket writer, the selection is rebuilt in group order; after the
// ticket writer it keeps its order and row.
void StockEntry::activate(bool backFromTicketWriter) {
    RestartCounter = 0;
    price_.setSettings(settings.pricing);
    price_.closeGuards();
    if (!backFromTicketWriter) sortByGroup();
    if (settings.StockPriceEntry) price_.selectPrice();
}

// ------------------------------------------------------------------ add

bool StockEntry::takeLock() {
    auto cannotLock = [](const QString& why) {
        platform::MsgBox(QStringLiteral("The stock database cannot be locked for a new item, so "
                                        "no item was added.\n\n") +
                             why,
                         MsgIcon::Warning, kTitle);
        return false;
    };
    if (!interlock_) return cannotLock(lockError_);
    try {
        lock_.emplace(*interlock_, data::WriteLock::N1, data::kStockLockPollMs);
    } catch (const DbError& e) {
        lock_.reset();
        return cannotLock(e.message());
    }
    if (!*lock_) {
        lock_.reset();
        platform::MsgBox(stockBusyMessage(QStringLiteral("no item was added")), MsgIcon::Warning,
                         QStringLiteral("Stock Database Busy"));
        return false;
    }
    return true;
}

// Does nothing without a lock. lock_ is emptied even when release throws.
void StockEntry::releaseLock() {
    if (!lock_) return;
    try {
        lock_->release();
    } catch (const DbError& e) {
        platform::MsgBox(QStringLiteral("The stock lock could not be released. Other tills may "
                                        "wait for it until the MultiUser interlock is "
                                        "defeated.\n\n") +
                             e.message(),
                         MsgIcon::Warning, QStringLiteral("Stock Database Busy"));
    }
    lock_.reset();
}

// Refused while already adding. Each pass takes the lock, stores what is pending and re-reads the
// selection in its order, then seeds the new row. A DbError goes to addFailed, whose true result
// starts the loop again.
bool StockEntry::add(const QString& groupTitle1, const SupplierReader& suppliers) {
    if (state_ == EntryState::Add) return false;
    editAllowed_ = true;
    price_.setSettings(settings.pricing);
    while (true) {
        if (!takeLock()) return false;
        try {
            if (!reread(selection_.order())) {
                // What was typed on the current row could not be stored: it
                // stays, and no Add starts over it.
                releaseLock();
                return false;
            }
            startAdd(groupTitle1, suppliers);
            return true;
        } catch (const DbError& e) {
            if (!addFailed(e.message())) return false;
        }
    }
}

// The boxes are first loaded with null for every field: text empty, numbers formatted from 0 and
// ticks off. The defaults from settings are then typed in. The supplier is the one from the last
// stored Add, or else the first in the list.
void StockEntry::startAdd(const QString& groupTitle1, const SupplierReader& suppliers) {
    for (Level l : kAllLevels)
        price_.setTaxInPrice(l, settings.InclTaxInPrice);
    if (settings.DefaultAutoFill)
        for (Level l : {Level::B, Level::C, Level::Special})
            price_.setAutoFill(l, true);
    // The new row starts with the table's defaults; nothing of it is stored
    // until its Update, and nothing is stored on the row shown before.
    state_ = EntryState::Add;
    load([](const QString&) { return QVariant(); }, false);
    setText(ItemBox::Group, groupTitle1);
    // The seeds run the pricing rules, so the row starts priced.
    price_.setText(Level::A, PriceColumn::Profit, settings.ProfitDef);
    for (Level l : kAllLevels)
        price_.setText(l, PriceColumn::Tax1, settings.TaxDef[static_cast<std::size_t>(l)]);
    for (Level l : kAllLevels)
        price_.setText(l, PriceColumn::Tax2, settings.Tax2Def[static_cast<std::size_t>(l)]);
    setText(ItemBox::MinStock, settings.MinStockDef);
    setText(ItemBox::Reorder, settings.ReorderDef);
    setText(ItemBox::Unit, QStringLiteral("each"));
    supplierList = suppliers ? suppliers() : QStringList();
    setText(ItemBox::Supplier, TempSupplier.isEmpty() ? supplierList.value(0) : TempSupplier);
    price_.setText(PriceBox::PriceCat, QStringLiteral("1"));
    price_.setText(PriceBox::Cost, QStringLiteral("1.00"));
}

// Called after a DbError during add, with the lock held. It ends the Add, reorders by item and
// gives the lock back. It asks for a retry only when the selection is empty, or checking that
// throws, and fewer than five attempts have failed: the first four failures retry, and the fifth
// shows the message. A non-empty selection shows its message without a retry.
bool StockEntry::addFailed(const QString& why) {
    // The half-entered row goes with the selection it was added to, and so
    // do the ticks the Add set.
    price_.untickTaxInPrice();
    sortByItem();
    platform::beep();
    releaseLock();
    price_.untickAutoFill();
    ++RestartCounter;
    state_ = EntryState::AddFailed;
    bool empty = false;
    try {
        empty = selection_.empty();
    } catch (const DbError&) {
        empty = true;
    }
    QString text;
    if (empty) {
        if (RestartCounter < 5) return true; // the caller starts again
        text = QStringLiteral("There is a record entry problem. Please close this form and retry.");
    } else {
        text = QStringLiteral(
            "There is a record entry problem. This may be because the stock database is empty "
            "(simply try again now), or because you have attempted to add new records "
            "incorrectly - if you wish to add records, be sure to click the Add Item button "
            "first.");
    }
    platform::MsgBox(text + QStringLiteral("\n\n") + why, MsgIcon::Information,
                     QStringLiteral("Record Entry Error"));
    return false;
}

// In Edit, the pending changes are stored and the row is shown again. In Add, every typed number
// and the zero prices are checked, because all is set. The supplier is kept for the next Add,
// StockValue and Cost are set as money, and every binding is stored. A failed store leaves the
// Add, the typed row and the lock in place. In any other state it returns false.
bool StockEntry::update() {
    if (state_ == EntryState::Edit) {
        if (!storePending()) return false;
        state_ = EntryState::Browse;
        // As stored now, with what other tills changed in the meantime.
        showCurrent();
        return true;
    }
    if (state_ != EntryState::Add) return false;
    if (!numbersReady(true)) return false;
    if (!zeroLevelsAccepted({}, true)) return false;
    RestartCounter = 0;
    TempSupplier = text(ItemBox::Supplier);
    const double value = price_.number(PriceBox::Cost) * price_.number(PriceBox::StockCount);
    if (std::isfinite(value)) price_.setText(PriceBox::StockValue, data::formatMoney(value));
    price_.setText(PriceBox::Cost, data::formatMoney(price_.number(PriceBox::Cost)));
    try {
        selection_.add(fieldsToWrite(true));
    } catch (const DbError& e) {
        reportStoreFailure(e);
        return false;
    }
    price_.untickAutoFill();
    state_ = EntryState::Browse;
    // The boxes held the new row, which is stored: the Next that follows
    // leaves the row current before the Add with nothing to store on it.
    remember();
    price_.untickTaxInPrice();
    step(Move::Next, true);
    releaseLock();
    return true;
}

// Ends an Add, or an Edit, without storing: the lock goes back and the current row is read again
// over what was typed.
void StockEntry::cancel() {
    RestartCounter = 0;
    price_.untickAutoFill();
    // The ticks the Add set go with its row: left on, the next move would
    // run their rule on the row shown again and store what it wrote.
    price_.untickTaxInPrice();
    releaseLock();
    state_ = EntryState::Browse;
    showCurrent();
}

// Only Browse moves to Edit; Add and AddFailed are left as they are.
void StockEntry::beginEdit() {
    if (state_ == EntryState::Browse) state_ = EntryState::Edit;
}

// ------------------------------------------------------------------ delete, quick update, close

void StockEntry::deleteCurrent() {
    price_.untickAutoFill();
    if (!platform::AskYesNo(QStringLiteral("Are you sure you wish to Delete this item?"),
                            QStringLiteral("Delete Item?")))
        return;
    try {
        if (!interlock_) throw DbError(lockError_);
        switch (selection_.deleteCurrent(*interlock_)) {
        case StockSelection::Deleted::Busy:
            platform::MsgBox(stockBusyMessage(QStringLiteral("the item was not deleted")),
                             MsgIcon::Warning, QStringLiteral("Stock Database Busy"));
            return;
        case StockSelection::Deleted::NoRow:
            throw DbError(QStringLiteral("No current record."));
        case StockSelection::Deleted::Yes:
        case StockSelection::Deleted::Gone:
            break;
        }
    } catch (const DbError&) {
        platform::MsgBox(
            QStringLiteral("There is a problem with your records. There is either no item to "
                           "delete, or there may be a Group name incompatibility - please "
                           "compare your Group Titles with those used in the stock database "
                           "before continuing."),
            MsgIcon::Warning, QStringLiteral("Record Delete Error"));
        remember();
        sortByGroup();
        return;
    }
    // What was typed on the deleted row went with it; the row that followed
    // it is current, or past the end the last one.
    remember();
    // advance is false, so the row now at the current position is read and shown.
    step(Move::Next, false);
}

// Recomputes the stock value, then stores it with any other change, even when it is the only
// change. An empty Group box or an unreadable row counts as a missing item: what was typed is
// dropped and the list is reordered by group.
void StockEntry::quickUpdate() {
    const double value = price_.number(PriceBox::Cost) * price_.number(PriceBox::StockCount);
    if (std::isfinite(value)) price_.setText(PriceBox::StockValue, data::formatMoney(value));
    price_.untickAutoFill();
    bool there = false;
    try {
        there = !text(ItemBox::Group).isEmpty() && selection_.readCurrent();
    } catch (const DbError&) {
    }
    if (!there) {
        platform::MsgBox(QStringLiteral("Item no longer exists. Resorting by Group."),
                         MsgIcon::Warning, QStringLiteral("No Such Item"));
        remember();
        sortByGroup();
        return;
    }
    price_.untickTaxInPrice();
    if (!storePending(true)) return;
    showCurrent();
    if (price_.sellPriceMode() == 1) price_.setSellPrice(true);
    checkBelowCost();
}

// A refused store keeps the window open; a database error from the store or the re-read is passed
// over and the window still closes.
bool StockEntry::close() {
    try {
        if (!reread(selection_.order())) return false;
    } catch (const DbError&) {
    }
    price_.untickAutoFill();
    price_.setSellPrice(false);
    return true;
}

} // namespace bv::stock
