#include "settings/settings_store.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "settings/conventions.h"

#include <array>
#include <stdexcept>

namespace bv::settings {

using data::FieldKind;
using platform::Database;
using platform::DbError;
using platform::MsgBoxRequest;
using platform::MsgIcon;

using namespace Qt::StringLiterals;

namespace {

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
    return recordInfos().at(static_cast<size_t>(r));
}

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
    if (!t) throw std::logic_error("settings table missing from the schema");
    return *t;
}

QString recordMissingMessage(Record r) {
    return u"The %1 (table %2 of %3) is missing: the file has no row."_s.arg(
        info(r).name, info(r).table, info(r).file);
}

// The page whose record belongs to it whole.
Page ownerOf(Record r) {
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
    if (isFlag) return QVariant(v.toBool() || v.toLongLong() != 0);
    return QVariant(v.isNull() ? QString() : v.toString());
}

bool sameValue(const QVariant& a, const QVariant& b) {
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
        db = data::openLocalFile(file);
    } catch (const DbError& e) {
        throw DbError(u"The settings file %1 in the working folder cannot be opened: %2"_s.arg(
            file, e.message()));
    }
    QStringList columns;
    std::vector<platform::Row> rows;
    try {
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
    for (int i = 0; i < columns.size(); ++i)
        at[columns[i].toLower()] = i;
    rowKey_[record] =
        row[static_cast<size_t>(at.count(QStringLiteral("id")) ? at["id"] : 0)].toLongLong();
    dbs_[record] = db;

    for (const data::FieldDef& def : tableDef(record).fields) {
        if (def.kind == FieldKind::Key) continue;
        const FieldHome* home = findHome(def.name);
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
        if (bound) order_ << def.name;
    }
}

const PageValues::Slot& PageValues::slot(const QString& field) const {
    auto it = fields_.find(field.toLower());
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
    return v.typeId() != QMetaType::Bool && v.toString().isNull();
}

QVariant PageValues::storedValue(const QString& field) const {
    return slot(field).baseline;
}

void PageValues::set(const QString& field, const QVariant& value) {
    auto it = fields_.find(field.toLower());
    if (it == fields_.end() || !it->second.bound) unknownField(field);
    Slot& s = it->second;
    const QVariant v = normalised(isFlagKind(s.record, s.name), value);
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
    for (const QString& name : changedFields())
        if (slot(name).record == only) names << name;
    return writeFields(names);
}

SaveResult PageValues::writeFields(const QStringList& changedNames) {
    if (changedNames.isEmpty()) return {};

    // Refuse an over-long text before anything is stored, so the file never
    // holds a truncated or rejected half of the page.
    for (const QString& name : changedNames) {
        const Slot& s = slot(name);
        const data::FieldDef* def = data::findField(tableDef(s.record), s.name);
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

    // The page's records all live in one file.
    const Record first = slot(changedNames.front()).record;
    Database& db = *dbs_.at(first);
    try {
        platform::Transaction tx(db);
        for (const QString& name : changedNames) {
            const Slot& s = slot(name);
            const QVariant stored =
                s.value.typeId() == QMetaType::Bool ? QVariant(s.value.toBool() ? 1 : 0) : s.value;
            const int n = db.exec(u"UPDATE %1 SET %2 = ? WHERE ID = ?"_s.arg(
                                      platform::quoteIdentifier(info(s.record).table),
                                      platform::quoteIdentifier(s.name)),
                                  {stored, rowKey_.at(s.record)});
            if (n != 1) throw DbError(recordMissingMessage(s.record));
        }
        tx.commit();
    } catch (const DbError& e) {
        SaveResult r;
        r.ok = false;
        r.field = e.field();
        r.limit = e.limit();
        r.message = e.message();
        r.title = e.tooLong() ? QStringLiteral("Too Many Characters") : QStringLiteral("Brevant");
        return r;
    }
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
        slot = std::make_unique<PageValues>(p);
        if (p == Page::Printing1) columns_ = freshColumns();
        // Charges cannot include a tax that the prints leave out, whichever
        // of the two pages is read first: the Printing 2 page always comes
        // with the Printing 1 page, and its PrintTax decides.
        if (p == Page::Printing1) page(Page::Printing2);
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

Record SettingsStore::recordOf(Page p, const QString& field) {
    const FieldHome* home = findHome(field);
    if (home && home->page == p) return home->record;
    for (Record r : info(p).records)
        if (data::findField(tableDef(r), field)) return r;
    unknownField(field);
}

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
    const int mode = v.flag(QStringLiteral("Sec4")) ? 2 : v.flag(QStringLiteral("Sec5")) ? 1 : 0;
    selectSecurity(mode);
    return mode;
}

int SettingsStore::restoreSecurityOnEntry() {
    const PageValues& v = page(Page::General);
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

// ----------------------------------------------------------------- protocol

MsgBoxRequest dataInputErrorBox(const QString& detail) {
    QString text = u"There is some problem with your values eg: Alpha and blanks are not "
                   "permitted. Please remedy and retry."_s;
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

PageOutcome SettingsStore::checkPosNumbers() {
    QStringList names = numbered(u"DCDoll"_s, 1, 5) + numbered(u"DCPerc"_s, 1, 5);
    names << u"FloorLimit"_s << u"Fee"_s << u"CommPort"_s << u"DCommPort"_s;
    try {
        const PageValues& v = page(Page::Pos);
        for (const QString& name : names)
            if (!data::isStrictNumber(v.text(name)))
                return PageOutcome::refused(dataInputErrorBox(), true);
    } catch (const DbError& e) {
        return PageOutcome::refused(dataInputErrorBox(e.message()), true);
    }
    return {};
}

PageOutcome SettingsStore::writePage(Page p, bool everything) {
    if (!exists(p)) return {};
    // The tabs and OK save the SettingsRecord (the Networking page its
    // LocalRecord); the layout editor's own Update saves the
    // PrintSettingsRecord, and the destroy saves whatever is left.
    const SaveResult r =
        everything || p == Page::Networking ? page(p).write() : page(p).write(Record::Settings);
    if (r) return {};
    if (r.limit > 0) return PageOutcome::refused(tooLongBox(r.limit));
    // The POS Settings page says any failed step of a tab or OK with its one
    // message; the engine's words (which name the file) follow it.
    if (p == Page::Pos) return PageOutcome::refused(dataInputErrorBox(r.message), true);
    return PageOutcome::refused(
        {u"The settings could not be saved.\n\n"_s + r.message, r.title, MsgIcon::Warning});
}

PageOutcome SettingsStore::leaveByTab(Page from, Page to) {
    if (from == to) return PageOutcome::refused({});
    if (from == Page::Pos)
        if (PageOutcome r = checkPosNumbers(); !r) return r;
    if (PageOutcome r = writePage(from); !r) return r;
    try {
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
    try {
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
    for (Page p : kAllPages)
        if (PageOutcome r = writePage(p, true); !r) return r;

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
    return destroyAll(from);
}

PageOutcome SettingsStore::destroyAll(Page last) {
    // The windows go first: they stop listening to the values they showed.
    if (hooks_.unloadPageWindows) hooks_.unloadPageWindows(last);
    // Whatever is still unwritten goes in now. A page whose write fails is
    // kept with its values, so they are not lost: the next reader finds
    // them and the next OK writes them.
    PageOutcome outcome;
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
    drop(last);
    return outcome;
}

std::unique_ptr<ColumnLayout> SettingsStore::freshColumns() {
    auto c = std::make_unique<ColumnLayout>();
    for (int k = 0; k < 12; ++k)
        c->Caption.at(static_cast<size_t>(k)) = QString::number(k + 1);
    return c;
}

ColumnLayout& SettingsStore::columns() {
    try {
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
