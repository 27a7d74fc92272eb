/*
 * Loads the settings records from local database files into per-page value sets, tracks each edit
 * against the value as read, and writes the changed fields back in one transaction per write.
 * Static tables map each Page to its captions, records and the SettingsRecord fields it edits;
 * fieldHomes builds from them a case-insensitive map from each field to the one page and record
 * that own it. SettingsStore uses that map to send reads and sets to the owning page, loading
 * pages on first use. Leaving a page by tab, by OK or by closing checks before it writes and keeps
 * any page whose write fails. Number boxes and data path parts have their own check tables. One
 * SettingsStore lives behind settings() until resetSettings.
 */
#include "settings/settings_store.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/seams.h"
#include "settings/conventions.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace bv::settings {

using data::FieldKind;
using platform::Database;
using platform::DbError;
using platform::MsgBoxRequest;
using platform::MsgIcon;

using namespace Qt::StringLiterals;

namespace {

// Where a record lives: its database file and table.
struct RecordInfo {
    Record record;
    QString file;
    QString table;
    QString name; // as messages call it
};

const std::array<RecordInfo, 3>& recordInfos() {
    static const std::array<RecordInfo, 3> records{{
        {Record::Settings, u"Constant.mdb"_s, u"Table2"_s, u"settings record"_s},
        {Record::PrintSettings, u"Constant.mdb"_s, u"PrintSettings"_s, u"print settings record"_s},
        {Record::Local, u"Prefs.mdb"_s, u"Local"_s, u"local settings record"_s},
    }};
    return records;
}

const RecordInfo& info(Record r) {
    // Indexes by the enum's numeric value, so the entries must stand in the order of Record's
    // values; at() throws std::out_of_range for any other value.
    return recordInfos().at(static_cast<size_t>(r));
}

// Both ends included: numbered("PriceB", 1, 5) gives PriceB1 to PriceB5; from greater than to
// gives an empty list.
QStringList numbered(const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i);
    return out;
}

struct PageInfo {
    Page page;
    QString caption;
    QString tab;
    std::vector<Record> records;
    // The SettingsRecord fields the page edits. Fields kept by other windows
    // (AutoBarCode, Group03, the till figures, the user-defined captions...)
    // are on no page: those windows read and write the record themselves.
    // The PrintSettingsRecord and the LocalRecord belong whole to their page.
    QStringList settingsFields;
};

const std::array<PageInfo, kPageCount>& pageInfos() {
    // Indexed by Page's numeric value in info(Page), so the entries follow the order of Page's
    // values.
    static const std::array<PageInfo, kPageCount> pages{{
        {Page::General,
         u"Preferences - General"_s,
         u"&General"_s,
         {Record::Settings},
         QStringList{u"Sec4"_s,
                     u"Sec5"_s,
                     u"Sec6"_s,
                     u"DelTotals"_s,
                     u"YN3"_s,
                     u"CatSetup"_s,
                     u"StockDB"_s,
                     u"UserSetup"_s,
                     u"DelSales"_s,
                     u"TillAccess"_s,
                     u"AdminPW"_s,
                     u"Group01"_s,
                     u"Group02"_s,
                     u"RestBal"_s,
                     u"StockCon1"_s,
                     u"StockPriceEntry"_s,
                     u"InclTaxInPrice"_s,
                     u"ProfitDef"_s,
                     u"MinStockDef"_s,
                     u"ReorderDef"_s,
                     u"TaxDef"_s,
                     u"TaxDefB"_s,
                     u"TaxDefC"_s,
                     u"TaxDefS"_s,
                     u"Tax2Def"_s,
                     u"Tax2DefB"_s,
                     u"Tax2DefC"_s,
                     u"Tax2DefS"_s} +
             numbered(u"PriceB"_s, 1, 5) + numbered(u"PriceC"_s, 1, 5) +
             numbered(u"PriceS"_s, 1, 5) +
             QStringList{u"DefaultAutoFill"_s, u"Barcoder"_s, u"AutoReturn"_s, u"AutoBackup"_s}},
        {Page::Pos,
         u"Preferences - POS Settings"_s,
         u"&Settings"_s,
         {Record::Settings},
         QStringList{u"DCYN"_s} + numbered(u"DCDoll"_s, 1, 5) + numbered(u"DCPerc"_s, 1, 5) +
             QStringList{u"RoundDoll"_s, u"Round1"_s,     u"Round2"_s,      u"Round3"_s,
                         u"Round4"_s,    u"FloorLimit"_s, u"Currency"_s,    u"Cheque"_s,
                         u"Fee"_s,       u"EFTPOS"_s,     u"CommPort"_s,    u"CommSet"_s,
                         u"Drawer"_s,    u"DCommPort"_s,  u"DCommSet"_s,    u"DrawerASCII"_s,
                         u"DOpening"_s,  u"Group10"_s,    u"TSSortOrder"_s, u"TSSortOrient"_s,
                         u"StockLoad"_s, u"YN1"_s,        u"YN2"_s}},
        {Page::Printing1,
         u"Preferences - Printing 1"_s,
         u"Printing &1"_s,
         {Record::Settings, Record::PrintSettings},
         QStringList{u"DefPrint"_s, u"PrintAsk"_s, u"T4"_s, u"CustTwips"_s, u"RollSize"_s} +
             numbered(u"Twips"_s, 1, 4) +
             QStringList{u"T2"_s, u"RollDefault"_s, u"InvToRoll"_s, u"AutoAdvance"_s,
                         u"ItemsInclTax"_s}},
        {Page::Printing2,
         u"Preferences - Printing 2"_s,
         u"Printing &2"_s,
         {Record::Settings},
         QStringList{u"Group05"_s, u"Group06"_s, u"PrintTax"_s} + numbered(u"PrintTitle"_s, 1, 4) +
             numbered(u"Footer"_s, 1, 4) +
             QStringList{u"CoyCheck"_s, u"IRDNo"_s, u"Merchant"_s, u"CoyName"_s, u"Address1"_s,
                         u"Address2"_s, u"CityState"_s, u"PhoneNo"_s, u"FaxNo"_s, u"A4Index"_s,
                         u"RollIndex"_s, u"T1"_s}},
        {Page::Networking, u"Preferences - Networking"_s, u"&Networking"_s, {Record::Local}, {}},
    }};
    return pages;
}

const PageInfo& info(Page p) {
    return pageInfos().at(static_cast<size_t>(p));
}

const data::TableDef& tableDef(Record r) {
    const data::TableDef* t = data::findTable(info(r).file, info(r).table);
    // A missing table is a program error (std::logic_error), not a data error (DbError) that the
    // pages report.
    if (!t) throw std::logic_error("settings table missing from the schema");
    return *t;
}

QString recordMissingMessage(Record r) {
    return u"The %1 (table %2 of %3) is missing: the file has no row."_s.arg(
        info(r).name, info(r).table, info(r).file);
}

// The page whose record belongs to it whole.
Page ownerOf(Record r) {
    // Only the PrintSettingsRecord and the LocalRecord are owned whole; the SettingsRecord is
    // split between the pages through settingsFields.
    return r == Record::Local ? Page::Networking : Page::Printing1;
}

struct FieldHome {
    Page page;
    Record record;
    QString name; // as the schema spells it
};

// Lower-case name -> the page that holds it. The three records share no
// name, so one table serves them all.
const std::map<QString, FieldHome>& fieldHomes() {
    // Built once, on first use. It throws std::logic_error when a page names a field the schema
    // lacks or when two entries share a lower-cased name. Keys are lower-cased so lookups ignore
    // case, while FieldHome.name keeps the schema's spelling.
    static const std::map<QString, FieldHome> homes = [] {
        std::map<QString, FieldHome> m;
        auto add = [&m](Page p, Record r, const QString& name) {
            const data::FieldDef* def = data::findField(tableDef(r), name);
            if (!def) throw std::logic_error("settings field missing from the schema");
            const bool fresh = m.emplace(name.toLower(), FieldHome{p, r, def->name}).second;
            if (!fresh) throw std::logic_error("settings field held by two pages");
        };
        for (const PageInfo& p : pageInfos())
            for (const QString& name : p.settingsFields)
                add(p.page, Record::Settings, name);
        for (Record r : {Record::PrintSettings, Record::Local})
            for (const data::FieldDef& def : tableDef(r).fields)
                if (def.kind != FieldKind::Key) add(ownerOf(r), r, def.name);
        return m;
    }();
    return homes;
}

const FieldHome* findHome(const QString& field) {
    const auto& homes = fieldHomes();
    auto it = homes.find(field.toLower());
    return it == homes.end() ? nullptr : &it->second;
}

[[noreturn]] void unknownField(const QString& field) {
    throw std::invalid_argument(("not a field of the settings store: " + field).toStdString());
}

bool isFlagKind(Record r, const QString& field) {
    const data::FieldDef* def = data::findField(tableDef(r), field);
    return def && def->kind == FieldKind::Flag;
}

// A NULL text stays a null QString: it reads as "" but is known to hold no
// value (isNull), and writes back as NULL.
QVariant normalised(bool isFlag, const QVariant& v) {
    // A flag is true when the value converts to true or to a nonzero integer, so a stored 1 or -1
    // reads true. Any other field becomes text, so a stored number 5 becomes "5".
    if (isFlag) return QVariant(v.toBool() || v.toLongLong() != 0);
    return QVariant(v.isNull() ? QString() : v.toString());
}

bool sameValue(const QVariant& a, const QVariant& b) {
    // Either side Bool compares as bools, otherwise as strings, so 5 and "5" are the same. QString
    // compares a null and an empty string equal, so setting "" on a NULL text records no change.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

std::unique_ptr<SettingsStore>& storeSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

// ------------------------------------------------------------------ PageValues

PageValues::PageValues(Page page) : page_(page) {
    // A DbError from any record leaves the constructor, so page() never stores a page with only
    // some of its records loaded.
    for (Record r : info(page).records)
        load(r);
}

PageValues::~PageValues() = default;

void PageValues::load(Record record) {
    const QString& file = info(record).file;
    const QString& table = info(record).table;
    const QString& name = info(record).name;
    std::shared_ptr<Database> db;
    try {
        // The open and the read are rewrapped so the message names the file and table.
        db = data::openLocalFile(file);
    } catch (const DbError& e) {
        throw DbError(u"The settings file %1 in the working folder cannot be opened: %2"_s.arg(
            file, e.message()));
    }
    QStringList columns;
    std::vector<platform::Row> rows;
    try {
        // Only the row with the lowest ID is read; columns receives the column names in row order.
        rows = db->query(QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT 1")
                             .arg(platform::quoteIdentifier(table)),
                         {}, &columns);
    } catch (const DbError& e) {
        throw DbError(
            u"The %1 (table %2 of %3) cannot be read: %4"_s.arg(name, table, file, e.message()));
    }
    if (rows.empty()) throw DbError(recordMissingMessage(record));
    const platform::Row& row = rows.front();
    std::map<QString, int> at;
    // Maps each lower-cased column name to its index in the row.
    for (int i = 0; i < columns.size(); ++i)
        at[columns[i].toLower()] = i;
    rowKey_[record] =
        row[static_cast<size_t>(at.count(QStringLiteral("id")) ? at["id"] : 0)].toLongLong();
    dbs_[record] = db;

    for (const data::FieldDef& def : tableDef(record).fields) {
        if (def.kind == FieldKind::Key) continue;
        const FieldHome* home = findHome(def.name);
        // bound means this page edits the field. Unbound fields of the same record are still
        // loaded, so they can be read, but set() refuses them.
        const bool bound = home && home->page == page_ && home->record == record;
        auto col = at.find(def.name.toLower());
        if (col == at.end()) {
            // The layout positions may be missing one by one (a loader skips
            // them); a setting the page edits may not.
            if (bound && record != Record::PrintSettings)
                throw DbError(
                    u"The %1 (table %2 of %3) has no field %4."_s.arg(name, table, file, def.name));
            continue;
        }
        const QVariant v =
            normalised(def.kind == FieldKind::Flag, row[static_cast<size_t>(col->second)]);
        fields_[def.name.toLower()] = Slot{record, def.name, v, v, bound};
        // order_ keeps the schema's order, which changedFields and every write follow.
        if (bound) order_ << def.name;
    }
}

const PageValues::Slot& PageValues::slot(const QString& field) const {
    auto it = fields_.find(field.toLower());
    // unknownField throws std::invalid_argument, also for a field the page did not load.
    if (it == fields_.end()) unknownField(field);
    return it->second;
}

QVariant PageValues::value(const QString& field) const {
    return slot(field).value;
}

QString PageValues::text(const QString& field) const {
    return slot(field).value.toString();
}

bool PageValues::flag(const QString& field) const {
    return slot(field).value.toBool();
}

double PageValues::number(const QString& field) const {
    return data::parseNumber(text(field));
}

bool PageValues::hasField(const QString& field) const {
    return fields_.count(field.toLower()) != 0;
}

bool PageValues::isNull(const QString& field) const {
    const QVariant& v = slot(field).value;
    // A flag is never null; a text is null only when it was read as NULL or set from a null value
    // (see normalised).
    return v.typeId() != QMetaType::Bool && v.toString().isNull();
}

QVariant PageValues::storedValue(const QString& field) const {
    return slot(field).baseline;
}

void PageValues::set(const QString& field, const QVariant& value) {
    auto it = fields_.find(field.toLower());
    // Only a field this page edits can be set; a field of another page, or one only loaded,
    // throws.
    if (it == fields_.end() || !it->second.bound) unknownField(field);
    Slot& s = it->second;
    const QVariant v = normalised(isFlagKind(s.record, s.name), value);
    // An equal value is not a change: no signal is sent and the value is left as it is.
    if (sameValue(v, s.value)) return;
    s.value = v;
    emit changed(s.name);
}

bool PageValues::isChanged(const QString& field) const {
    const Slot& s = slot(field);
    return !sameValue(s.value, s.baseline);
}

bool PageValues::hasChanges() const {
    return !changedFields().isEmpty();
}

QStringList PageValues::changedFields() const {
    QStringList out;
    for (const QString& name : order_)
        if (isChanged(name)) out << name;
    return out;
}

QStringList PageValues::boundFields() const {
    return order_;
}

SaveResult PageValues::write() {
    return writeFields(changedFields());
}

SaveResult PageValues::write(Record only) {
    QStringList names;
    // Keeps only the changed fields of the given record, in order_'s order.
    for (const QString& name : changedFields())
        if (slot(name).record == only) names << name;
    return writeFields(names);
}

SaveResult PageValues::checkLengths() const {
    return checkLengths(changedFields());
}

SaveResult PageValues::checkLengths(const QStringList& names) const {
    for (const QString& name : names) {
        const Slot& s = slot(name);
        const data::FieldDef* def = data::findField(tableDef(s.record), s.name);
        // A maxLength of 0 or a field the schema lacks has no limit. The first over-long name in
        // the list decides; for a limit of 30, a text of 31 code points is refused.
        if (def && def->maxLength > 0 && exceedsLength(s.value.toString(), def->maxLength)) {
            SaveResult r;
            r.ok = false;
            r.field = s.name;
            r.limit = def->maxLength;
            r.message = platform::tooLongMessage(def->maxLength);
            r.title = QStringLiteral("Too Many Characters");
            return r;
        }
    }
    return {};
}

SaveResult PageValues::writeFields(const QStringList& changedNames) {
    // Nothing changed: succeeds without opening a transaction.
    if (changedNames.isEmpty()) return {};

    // Refuse an over-long text before anything is stored, so the file never
    // holds a truncated or rejected half of the page.
    if (SaveResult r = checkLengths(changedNames); !r) return r;

    // The page's records all live in one file.
    const Record first = slot(changedNames.front()).record;
    Database& db = *dbs_.at(first);
    try {
        // commit runs only after every UPDATE has hit exactly one row; a DbError leaves before it.
        platform::Transaction tx(db);
        for (const QString& name : changedNames) {
            const Slot& s = slot(name);
            const QVariant stored =
                s.value.typeId() == QMetaType::Bool ? QVariant(s.value.toBool() ? 1 : 0) : s.value;
            const int n = db.exec(u"UPDATE %1 SET %2 = ? WHERE ID = ?"_s.arg(
                                      platform::quoteIdentifier(info(s.record).table),
                                      platform::quoteIdentifier(s.name)),
                                  {stored, rowKey_.at(s.record)});
            // No row updated means the row read at load time is gone, which is reported as a
            // missing record.
            if (n != 1) throw DbError(recordMissingMessage(s.record));
        }
        tx.commit();
    } catch (const DbError& e) {
        SaveResult r;
        r.ok = false;
        r.field = e.field();
        r.limit = e.limit();
        r.message = e.message();
        // The engine's length refusal keeps the "Too Many Characters" title; any other failure
        // gets "Brevant".
        r.title = e.tooLong() ? QStringLiteral("Too Many Characters") : QStringLiteral("Brevant");
        return r;
    }
    // Baselines move only after the commit, so after a failed write every field still counts as
    // changed and the next write tries them all again.
    for (const QString& name : changedNames) {
        Slot& s = fields_.at(name.toLower());
        s.baseline = s.value;
    }
    return {};
}

// --------------------------------------------------------------- SettingsStore

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

PageValues& SettingsStore::page(Page p) {
    auto& slot = pages_.at(static_cast<size_t>(p));
    if (!slot) {
        // A DbError from the load leaves the slot empty, so the next call tries again.
        slot = std::make_unique<PageValues>(p);
        // The column layout starts fresh each time the Printing 1 page is loaded.
        if (p == Page::Printing1) columns_ = freshColumns();
        // Charges cannot include a tax that the prints leave out, whichever
        // of the two pages is read first: the Printing 2 page always comes
        // with the Printing 1 page, and its PrintTax decides.
        if (p == Page::Printing1) page(Page::Printing2);
        // The slot is filled before these nested calls, so they find it and do not load again.
        // Turning ItemsInclTax off marks it changed on the Printing 1 page, to be written with
        // that page.
        if (p == Page::Printing2 && !slot->flag(QStringLiteral("PrintTax")))
            page(Page::Printing1).set(QStringLiteral("ItemsInclTax"), false);
    }
    return *slot;
}

bool SettingsStore::exists(Page p) const {
    return pages_.at(static_cast<size_t>(p)) != nullptr;
}

Page SettingsStore::pageOf(const QString& field) {
    const FieldHome* home = findHome(field);
    if (!home) unknownField(field);
    return home->page;
}

bool SettingsStore::holds(const QString& field) {
    return findHome(field) != nullptr;
}

// The owning page's record comes first; otherwise the first of the page's records whose schema has
// the field; otherwise unknownField throws.
Record SettingsStore::recordOf(Page p, const QString& field) {
    const FieldHome* home = findHome(field);
    if (home && home->page == p) return home->record;
    for (Record r : info(p).records)
        if (data::findField(tableDef(r), field)) return r;
    unknownField(field);
}

// Each read loads the owning page if it is not loaded, so a read can throw DbError.
QVariant SettingsStore::value(const QString& field) {
    return page(pageOf(field)).value(field);
}

QString SettingsStore::text(const QString& field) {
    return page(pageOf(field)).text(field);
}

bool SettingsStore::flag(const QString& field) {
    return page(pageOf(field)).flag(field);
}

double SettingsStore::number(const QString& field) {
    return page(pageOf(field)).number(field);
}

QString SettingsStore::storedText(const QString& field) {
    return page(pageOf(field)).storedValue(field).toString();
}

data::LocalPaths SettingsStore::localPaths() {
    const PageValues& v = page(Page::Networking);
    // The reader goes through PageValues::value, which throws for a field the Networking page did
    // not load.
    return data::localPathsFrom([&v](const QString& field) { return v.value(field); });
}

void SettingsStore::set(const QString& field, const QVariant& value) {
    const Page p = pageOf(field);
    page(p).set(field, value);
    // Charges cannot include a tax that the prints leave out: the Printing 1
    // page's box follows, and is written with that page.
    if (field.compare(QLatin1String("PrintTax"), Qt::CaseInsensitive) == 0 && !value.toBool())
        page(Page::Printing1).set(QStringLiteral("ItemsInclTax"), false);
}

// ------------------------------------------------------------ one-hot choices

void SettingsStore::selectSecurity(int securityMode) {
    // Exactly one flag stays on: 2 sets Sec4, 1 sets Sec5, 0 sets Sec6. The session's SecurityMode
    // follows at once, before anything is written.
    if (securityMode < 0 || securityMode > 2) throw std::invalid_argument("security mode 0..2");
    PageValues& v = page(Page::General);
    v.set(QStringLiteral("Sec4"), securityMode == 2);
    v.set(QStringLiteral("Sec5"), securityMode == 1);
    v.set(QStringLiteral("Sec6"), securityMode == 0);
    core::state().session.SecurityMode = securityMode;
}

void SettingsStore::selectRounding(int roundingMode) {
    if (roundingMode < 0 || roundingMode > 3) throw std::invalid_argument("rounding mode 0..3");
    PageValues& v = page(Page::Pos);
    // The mapping is not in order: 0 sets Round3, 1 Round1, 2 Round2, 3 Round4.
    v.set(QStringLiteral("Round1"), roundingMode == 1);
    v.set(QStringLiteral("Round2"), roundingMode == 2);
    v.set(QStringLiteral("Round3"), roundingMode == 0);
    v.set(QStringLiteral("Round4"), roundingMode == 3);
    core::state().settings.RoundingMode = roundingMode;
}

void SettingsStore::selectItemCode(bool inventoryNo) {
    PageValues& v = page(Page::Pos);
    v.set(QStringLiteral("YN1"), inventoryNo);
    v.set(QStringLiteral("YN2"), !inventoryNo);
}

int SettingsStore::restoreSecurity() {
    const PageValues& v = page(Page::General);
    // Sec4 beats Sec5, and no flag gives 0. Rewriting the choice leaves one flag on: Sec4 and Sec5
    // both on gives 2 and turns Sec5 off.
    const int mode = v.flag(QStringLiteral("Sec4")) ? 2 : v.flag(QStringLiteral("Sec5")) ? 1 : 0;
    selectSecurity(mode);
    return mode;
}

int SettingsStore::restoreSecurityOnEntry() {
    const PageValues& v = page(Page::General);
    // Unlike restoreSecurity, a record with all three flags off gives -1 and changes nothing.
    int mode = -1;
    if (v.flag(QStringLiteral("Sec4")))
        mode = 2;
    else if (v.flag(QStringLiteral("Sec5")))
        mode = 1;
    else if (v.flag(QStringLiteral("Sec6")))
        mode = 0;
    if (mode >= 0) selectSecurity(mode);
    return mode;
}

int SettingsStore::restoreRounding() {
    const PageValues& v = page(Page::Pos);
    // Round3 is never read: with none of Round1, Round2 and Round4 on, the mode is 0, which sets
    // Round3.
    int mode = 0;
    if (v.flag(QStringLiteral("Round1")))
        mode = 1;
    else if (v.flag(QStringLiteral("Round2")))
        mode = 2;
    else if (v.flag(QStringLiteral("Round4")))
        mode = 3;
    selectRounding(mode);
    return mode;
}

bool SettingsStore::restoreItemCode() {
    // YN2 is not read; it is rewritten as the opposite of YN1.
    const bool inventoryNo = page(Page::Pos).flag(QStringLiteral("YN1"));
    selectItemCode(inventoryNo);
    return inventoryNo;
}

// ------------------------------------------------------------ derived settings

double SettingsStore::roundingUnit() {
    return number(QStringLiteral("RoundDoll"));
}

const QStringList& stockLoadChoices() {
    static const QStringList list{u"BarcodeNo"_s, u"Item"_s, u"NotLoaded"_s, u"StockNo"_s,
                                  u"Supplier"_s};
    return list;
}

int lengthLimit(const QString& field) {
    const FieldHome* home = findHome(field);
    // 0 both for a field the store does not hold and for a field without a limit.
    if (!home) return 0;
    const data::FieldDef* def = data::findField(tableDef(home->record), home->name);
    return def ? def->maxLength : 0;
}

// ------------------------------------------------------- number boxes

namespace {

const std::map<QString, NumberField>& numberFields() {
    // Keys are lower-case; emplace keeps the first entry if a name is added twice.
    static const std::map<QString, NumberField> fields = [] {
        std::map<QString, NumberField> m;
        auto add = [&m](const QStringList& names, const QString& fallback,
                        NumberRule rule = NumberRule::Any) {
            for (const QString& name : names)
                m.emplace(name.toLower(), NumberField{fallback, rule});
        };
        const QString zero = u"0.00"_s;
        // General.
        add({u"Group01"_s, u"Group02"_s}, u"8"_s, NumberRule::AtLeastOne);
        add(QStringList{u"ProfitDef"_s, u"MinStockDef"_s, u"ReorderDef"_s, u"TaxDef"_s,
                        u"TaxDefB"_s, u"TaxDefC"_s, u"TaxDefS"_s, u"Tax2Def"_s, u"Tax2DefB"_s,
                        u"Tax2DefC"_s, u"Tax2DefS"_s} +
                numbered(u"PriceB"_s, 1, 5) + numbered(u"PriceC"_s, 1, 5) +
                numbered(u"PriceS"_s, 1, 5),
            zero);
        // POS Settings.
        add(numbered(u"DCDoll"_s, 1, 5) + numbered(u"DCPerc"_s, 1, 5) +
                QStringList{u"FloorLimit"_s, u"Fee"_s},
            zero);
        add({u"CommPort"_s}, u"1"_s);
        add({u"DCommPort"_s}, u"2"_s);
        add({u"Group10"_s}, u"1"_s, NumberRule::WholeFromOne);
        // Printing 1.
        add({u"CustTwips"_s}, u"2500"_s);
        add(QStringList{u"RollSize"_s} + numbered(u"Twips"_s, 1, 4), zero);
        add({u"T4"_s}, u"1"_s);
        add({u"SPrintSize"_s}, u"0"_s);
        add({u"PPrintSize"_s}, zero);
        // Printing 2.
        add({u"A4Index"_s, u"RollIndex"_s, u"T1"_s}, u"0"_s, NumberRule::PrinterIndex);
        return m;
    }();
    return fields;
}

bool followsRule(double v, NumberRule rule) {
    switch (rule) {
    case NumberRule::Any:
        return true;
    case NumberRule::AtLeastOne:
        return v >= 1;
    case NumberRule::PrinterIndex:
        // v == floor(v) demands a whole number: with WholeFromOne, "2.5" fails and "3" passes
        // while within kLargestWholeSetting.
        return v >= platform::kSystemDefaultPrinter && v <= kLargestWholeSetting &&
               v == std::floor(v);
    case NumberRule::WholeFromOne:
        return v >= 1 && v <= kLargestWholeSetting && v == std::floor(v);
    }
    // Reached only for a value outside the listed rules, which fails.
    return false;
}

} // namespace

std::optional<NumberField> numberField(const QString& field) {
    const auto& fields = numberFields();
    auto it = fields.find(field.toLower());
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

NumberCheck checkPageNumber(const QString& field, const QString& text) {
    const std::optional<NumberField> f = numberField(field);
    // A field with no number rule passes with its text as typed.
    if (!f) return {true, text};
    // Checked as a plain number, not money, so a text that passes is kept as typed.
    const NumberCheck r = checkNumber(text, f->fallback);
    if (r.tooLarge) return r;
    // A text that is no number or breaks the rule gives the fallback: Group01 set to "0" passes
    // the number check but fails AtLeastOne and shows "8".
    if (!r.ok || !followsRule(data::parseNumber(text), f->rule)) return {false, f->fallback};
    return r;
}

NumberCheck checkLayoutPosition(const QString& text) {
    return checkNumber(text, u"0.00"_s);
}

// ------------------------------------------------------------ data paths

namespace {

enum class PartKind { Name, Folder };

struct PathPart {
    QString field;
    QString caption;
    PartKind kind;
};

const std::vector<PathPart>& pathParts() {
    static const std::vector<PathPart> parts{
        {u"CompName"_s, u"Computer Name"_s, PartKind::Name},
        {u"ShareName"_s, u"Share Drive Name"_s, PartKind::Name},
        {u"InventoryLocation"_s, u"Inventory Location"_s, PartKind::Folder},
        {u"InventoryName"_s, u"Inventory Database Name"_s, PartKind::Name},
        {u"CustomerLocation"_s, u"Customers and Suppliers Location"_s, PartKind::Folder},
        {u"CustomerName"_s, u"Customers and Suppliers Database Name"_s, PartKind::Name},
        {u"SalesRecordsLocation"_s, u"Sales Records Location"_s, PartKind::Folder},
        {u"GlobalLocation"_s, u"Network Prefs Location"_s, PartKind::Folder},
    };
    return parts;
}

const PathPart* findPathPart(const QString& field) {
    for (const PathPart& p : pathParts())
        if (p.field.compare(field, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

bool isDotName(const QString& name) {
    // Trimmed first, so " .. " counts as "..".
    const QString t = name.trimmed();
    return t == u"."_s || t == u".."_s;
}

} // namespace

QString pathPartCaption(const QString& field) {
    const PathPart* p = findPathPart(field);
    return p ? p->caption : QString();
}

QString pathPartProblem(const QString& field, const QString& text) {
    const PathPart* p = findPathPart(field);
    if (!p) return {};
    // A NUL character is refused in any part before the other tests.
    if (text.contains(QChar(0))) return u"it holds a character that is not allowed"_s;
    if (p->kind == PartKind::Name) {
        // A name must be non-blank, hold no separator and not be "." or "..".
        if (text.trimmed().isEmpty()) return u"it is empty"_s;
        if (text.contains(u'\\') || text.contains(u'/'))
            return u"it must be a name only, without \\ or /"_s;
        if (isDotName(text)) return u"it cannot be \".\" or \"..\""_s;
        return {};
    }
    // A folder may be empty and is split on backslashes: "C:\Data" passes, "C:\Data\..\x" is
    // refused for its "..", and "C:/Data" for its slash.
    if (text.contains(u'/')) return u"folders are separated by \\, not /"_s;
    for (const QString& folder : text.split(u'\\'))
        if (isDotName(folder)) return u"a folder in it cannot be \".\" or \"..\""_s;
    return {};
}

// ----------------------------------------------------------------- protocol

MsgBoxRequest dataInputErrorBox(const QString& detail) {
    QString text = u"There is some problem with your values eg: Alpha and blanks are not "
                   "permitted. Please remedy and retry."_s;
    // The detail, when there is one, follows the fixed text after a blank line.
    if (!detail.isEmpty()) text += u"\n\n"_s + detail;
    return {text, u"Data Input Error"_s, MsgIcon::Warning};
}

PageOutcome PageOutcome::refused(MsgBoxRequest message, bool beep) {
    PageOutcome r;
    r.ok = false;
    r.beep = beep;
    r.message = std::move(message);
    return r;
}

namespace {

// The box of one of the POS page's checked numbers, as a refusal names it.
QString posNumberCaption(const QString& field) {
    // The ten discount boxes are captioned with their number, such as DCPerc3 as "Auto-Discounts %
    // 3"; the four others come from the map; any other field gets an empty caption.
    for (int i = 1; i <= 5; ++i) {
        if (field.compare(u"DCDoll%1"_s.arg(i), Qt::CaseInsensitive) == 0)
            return u"Auto-Discounts $ %1"_s.arg(i);
        if (field.compare(u"DCPerc%1"_s.arg(i), Qt::CaseInsensitive) == 0)
            return u"Auto-Discounts % %1"_s.arg(i);
    }
    static const std::map<QString, QString> captions{{u"floorlimit"_s, u"Floor Limit"_s},
                                                     {u"fee"_s, u"Default Fee"_s},
                                                     {u"commport"_s, u"EFTPOS Port"_s},
                                                     {u"dcommport"_s, u"Cash Drawer Port"_s}};
    const auto it = captions.find(field.toLower());
    return it == captions.end() ? QString() : it->second;
}

} // namespace

PageOutcome SettingsStore::checkPosNumbers() {
    // The order of this list decides which box a refusal names when several are wrong.
    QStringList names = numbered(u"DCDoll"_s, 1, 5) + numbered(u"DCPerc"_s, 1, 5);
    names << u"FloorLimit"_s << u"Fee"_s << u"CommPort"_s << u"DCommPort"_s;
    try {
        const PageValues& v = page(Page::Pos);
        for (const QString& name : names) {
            const QString t = v.text(name);
            // A number typed past the bound of typed amounts stays on the
            // page to be edited; nothing is stored from it.
            if (v.isChanged(name) && data::checkAmount(t) == data::AmountCheck::TooLarge) {
                PageOutcome out = PageOutcome::refused(tooLargeBox(), false);
                out.field = name;
                return out;
            }
            if (data::isStrictNumber(t)) continue;
            // A box left empty by a folder made before these boxes had a
            // number of their own: every reader takes it for 0, so it keeps
            // no one on the page. Emptied by the operator, it does.
            if (t.isEmpty() && !v.isChanged(name)) continue;
            PageOutcome out = PageOutcome::refused(
                dataInputErrorBox(
                    u"The box \"%1\" does not hold a number."_s.arg(posNumberCaption(name))),
                true);
            out.field = name;
            return out;
        }
    } catch (const DbError& e) {
        // A failure to load the POS page is told as a data input error with the engine's words.
        return PageOutcome::refused(dataInputErrorBox(e.message()), true);
    }
    return {};
}

PageOutcome SettingsStore::checkPage(Page p) {
    // A page never loaded has nothing to check, and is not loaded for it.
    if (!exists(p)) return {};
    const PageValues& v = page(p);
    // Lengths are checked on changed fields only.
    if (const SaveResult r = v.checkLengths(); !r) {
        PageOutcome out = PageOutcome::refused(tooLongBox(r.limit));
        out.field = r.field;
        return out;
    }
    if (p != Page::Networking) return {};
    // Values as they were read are left alone: a record from before this
    // check (the fresh record's own computer name, for one) must not keep
    // the operator from leaving the page.
    for (const QString& field : v.changedFields()) {
        // Fields that are not path parts give an empty problem and pass.
        const QString problem = pathPartProblem(field, v.text(field));
        if (problem.isEmpty()) continue;
        PageOutcome out = PageOutcome::refused(
            {u"The %1 \"%2\" cannot be used in a data path: %3. Please correct it; nothing "
             "has been saved."_s.arg(pathPartCaption(field), v.text(field), problem),
             u"Data Path Error"_s, MsgIcon::Warning});
        out.field = field;
        return out;
    }
    return {};
}

PageOutcome SettingsStore::writePage(Page p, bool everything) {
    if (!exists(p)) return {};
    if (PageOutcome r = checkPage(p); !r) return r;
    // The tabs and OK save the SettingsRecord (the Networking page its
    // LocalRecord); the layout editor's own Update saves the
    // PrintSettingsRecord, and the destroy saves whatever is left.
    const SaveResult r =
        everything || p == Page::Networking ? page(p).write() : page(p).write(Record::Settings);
    if (r) return {};
    // A limit is set only by a length refusal, from the pre-check or from the engine.
    if (r.limit > 0) return PageOutcome::refused(tooLongBox(r.limit));
    // The POS Settings page says any failed step of a tab or OK with its one
    // message; the engine's words (which name the file) follow it.
    if (p == Page::Pos) return PageOutcome::refused(dataInputErrorBox(r.message), true);
    return PageOutcome::refused(
        {u"The settings could not be saved.\n\n"_s + r.message, r.title, MsgIcon::Warning});
}

PageOutcome SettingsStore::leaveByTab(Page from, Page to) {
    // Leaving for the same page is refused with an empty message, and nothing is written.
    if (from == to) return PageOutcome::refused({});
    if (from == Page::Pos)
        if (PageOutcome r = checkPosNumbers(); !r) return r;
    if (PageOutcome r = writePage(from); !r) return r;
    try {
        // The destination is loaded here so a load failure keeps the operator on this page; the
        // page just left has already been written.
        page(to);
    } catch (const DbError& e) {
        return PageOutcome::refused({e.message(), u"Brevant"_s, MsgIcon::Warning});
    }
    return {};
}

PageOutcome SettingsStore::ok(Page from) {
    auto& st = core::state();
    if (from == Page::Pos)
        if (PageOutcome r = checkPosNumbers(); !r) return r;
    // Everything is checked before anything is written: an OK refused for
    // one page leaves the record of every page as it was.
    if (PageOutcome r = checkPage(from); !r) return r;
    // Every loaded page is checked, this one included again; pages never loaded pass.
    for (Page p : kAllPages)
        if (PageOutcome r = checkPage(p); !r) return r;
    try {
        // These state updates may load the POS page through text("Currency"), hence the DbError
        // catch. TaxName is taken only when OK is pressed on Printing 2.
        if (from == Page::Printing2) st.settings.TaxName = page(Page::Printing2).text(u"Group05"_s);
        st.FontsApplied = false;
        st.settings.CurrencySymbol = text(u"Currency"_s);
    } catch (const DbError& e) {
        return PageOutcome::refused({e.message(), u"Brevant"_s, MsgIcon::Warning});
    }
    // This page's record first, then everything every page holds, before
    // anything is left or dropped: a write that fails keeps all the pages
    // and their changes, and the operator can press OK again.
    if (PageOutcome r = writePage(from); !r) return r;
    // The first write saved only this page's SettingsRecord; this loop writes every record of
    // every loaded page, including this page's PrintSettingsRecord.
    for (Page p : kAllPages)
        if (PageOutcome r = writePage(p, true); !r) return r;

    // Runs only once every write has succeeded; each hook is optional.
    if (st.PrefsFromLogin) {
        st.PrefsFromLogin = false;
        if (hooks_.reopenLogin) hooks_.reopenLogin();
    } else if (hooks_.enableHub) {
        hooks_.enableHub();
    }
    if (st.settings.AssistMessages)
        platform::MsgBox(u"Please note that some changes (eg: Network paths) made to Preferences "
                         "may not update until Brevant is closed and restarted."_s,
                         MsgIcon::Information, u"Updating Of Settings"_s);
    // Returns the first failure of the final writes, if there is one.
    return destroyAll(from);
}

PageOutcome SettingsStore::destroyAll(Page last) {
    // The windows go first: they stop listening to the values they showed.
    if (hooks_.unloadPageWindows) hooks_.unloadPageWindows(last);
    // Whatever is still unwritten goes in now. A page whose write fails is
    // kept with its values, so they are not lost: the next reader finds
    // them and the next OK writes them.
    PageOutcome outcome;
    // A page that writes is dropped, and the Printing 1 page takes its column layout with it; a
    // page that fails stays loaded. outcome stays true only until the first failure, so that
    // failure is the one returned.
    auto drop = [&](Page p) {
        PageOutcome r = writePage(p, true);
        if (r) {
            pages_.at(static_cast<size_t>(p)).reset();
            if (p == Page::Printing1) columns_.reset();
        } else if (outcome) {
            outcome = std::move(r);
        }
    };
    for (Page p : kAllPages)
        if (p != last) drop(p);
    // The page being left goes last, after every other page.
    drop(last);
    return outcome;
}

std::unique_ptr<ColumnLayout> SettingsStore::freshColumns() {
    auto c = std::make_unique<ColumnLayout>();
    // Column captions "1" to "12".
    for (int k = 0; k < 12; ++k)
        c->Caption.at(static_cast<size_t>(k)) = QString::number(k + 1);
    return c;
}

ColumnLayout& SettingsStore::columns() {
    try {
        // Loading the Printing 1 page sets columns_; if the load fails, a layout from an earlier
        // load is kept, else a fresh one is made.
        page(Page::Printing1);
    } catch (const DbError&) {
        // A listing draws with what is loaded (nothing, on a set never
        // loaded) rather than fail because the settings file went away.
        if (!columns_) columns_ = freshColumns();
    }
    return *columns_;
}

SettingsStore& settings() {
    auto& slot = storeSlot();
    // Made on first call; after resetSettings the next call makes a new store with no pages
    // loaded.
    if (!slot) slot = std::make_unique<SettingsStore>();
    return *slot;
}

void resetSettings() {
    storeSlot().reset();
}

QString tabCaption(Page p) {
    return info(p).tab;
}

QString pageCaption(Page p) {
    return info(p).caption;
}

} // namespace bv::settings
