#include "startup/settings_store.h"

#include "core/state.h"
#include "data/data_files.h"
#include "data/number_text.h"
#include "data/schema.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "startup/conventions.h"

#include <stdexcept>

namespace bv::startup {

using data::FieldKind;
using platform::Database;
using platform::DbError;
using platform::MsgIcon;

namespace {

const QString kConstantFile = QStringLiteral("Constant.mdb");
const QString kPrefsFile = QStringLiteral("Prefs.mdb");

QString fileOf(Record r) {
    return r == Record::Local ? kPrefsFile : kConstantFile;
}

QString tableOf(Record r) {
    switch (r) {
    case Record::Settings:
        return QStringLiteral("Table2");
    case Record::PrintSettings:
        return QStringLiteral("PrintSettings");
    case Record::Local:
        return QStringLiteral("Local");
    }
    return {};
}

QString recordName(Record r) {
    switch (r) {
    case Record::Settings:
        return QStringLiteral("settings record");
    case Record::PrintSettings:
        return QStringLiteral("print settings record");
    case Record::Local:
        return QStringLiteral("local settings record");
    }
    return {};
}

const data::TableDef& tableDef(Record r) {
    const data::TableDef* t = data::findTable(fileOf(r), tableOf(r));
    if (!t) throw std::logic_error("settings table missing from the schema");
    return *t;
}

std::vector<Record> recordsOf(Page p) {
    switch (p) {
    case Page::Printing1:
        return {Record::Settings, Record::PrintSettings};
    case Page::Networking:
        return {Record::Local};
    default:
        return {Record::Settings};
    }
}

void addNumbered(QStringList& out, const char* prefix, int from, int to) {
    for (int i = from; i <= to; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
}

// The SettingsRecord fields each page edits. Fields kept by other windows
// (AutoBarCode, Group03, the till figures, the user-defined captions...) are
// on no page: those windows read and write the record themselves.
QStringList settingsFieldsOf(Page p) {
    QStringList f;
    switch (p) {
    case Page::General:
        f << QStringLiteral("Sec4") << QStringLiteral("Sec5") << QStringLiteral("Sec6")
          << QStringLiteral("DelTotals") << QStringLiteral("YN3") << QStringLiteral("CatSetup")
          << QStringLiteral("StockDB") << QStringLiteral("UserSetup") << QStringLiteral("DelSales")
          << QStringLiteral("TillAccess") << QStringLiteral("AdminPW") << QStringLiteral("Group01")
          << QStringLiteral("Group02") << QStringLiteral("RestBal") << QStringLiteral("StockCon1")
          << QStringLiteral("StockPriceEntry") << QStringLiteral("InclTaxInPrice")
          << QStringLiteral("ProfitDef") << QStringLiteral("MinStockDef")
          << QStringLiteral("ReorderDef") << QStringLiteral("TaxDef") << QStringLiteral("TaxDefB")
          << QStringLiteral("TaxDefC") << QStringLiteral("TaxDefS") << QStringLiteral("Tax2Def")
          << QStringLiteral("Tax2DefB") << QStringLiteral("Tax2DefC") << QStringLiteral("Tax2DefS");
        addNumbered(f, "PriceB", 1, 5);
        addNumbered(f, "PriceC", 1, 5);
        addNumbered(f, "PriceS", 1, 5);
        f << QStringLiteral("DefaultAutoFill") << QStringLiteral("Barcoder")
          << QStringLiteral("AutoReturn") << QStringLiteral("AutoBackup");
        break;
    case Page::Pos:
        f << QStringLiteral("DCYN");
        addNumbered(f, "DCDoll", 1, 5);
        addNumbered(f, "DCPerc", 1, 5);
        f << QStringLiteral("RoundDoll") << QStringLiteral("Round1") << QStringLiteral("Round2")
          << QStringLiteral("Round3") << QStringLiteral("Round4") << QStringLiteral("FloorLimit")
          << QStringLiteral("Currency") << QStringLiteral("Cheque") << QStringLiteral("Fee")
          << QStringLiteral("EFTPOS") << QStringLiteral("CommPort") << QStringLiteral("CommSet")
          << QStringLiteral("Drawer") << QStringLiteral("DCommPort") << QStringLiteral("DCommSet")
          << QStringLiteral("DrawerASCII") << QStringLiteral("DOpening")
          << QStringLiteral("Group10") << QStringLiteral("TSSortOrder")
          << QStringLiteral("TSSortOrient") << QStringLiteral("StockLoad") << QStringLiteral("YN1")
          << QStringLiteral("YN2");
        break;
    case Page::Printing1:
        f << QStringLiteral("DefPrint") << QStringLiteral("PrintAsk") << QStringLiteral("T4")
          << QStringLiteral("CustTwips") << QStringLiteral("RollSize");
        addNumbered(f, "Twips", 1, 4);
        f << QStringLiteral("T2") << QStringLiteral("RollDefault") << QStringLiteral("InvToRoll")
          << QStringLiteral("AutoAdvance") << QStringLiteral("ItemsInclTax");
        break;
    case Page::Printing2:
        f << QStringLiteral("Group05") << QStringLiteral("Group06") << QStringLiteral("PrintTax");
        addNumbered(f, "PrintTitle", 1, 4);
        addNumbered(f, "Footer", 1, 4);
        f << QStringLiteral("CoyCheck") << QStringLiteral("IRDNo") << QStringLiteral("Merchant")
          << QStringLiteral("CoyName") << QStringLiteral("Address1") << QStringLiteral("Address2")
          << QStringLiteral("CityState") << QStringLiteral("PhoneNo") << QStringLiteral("FaxNo")
          << QStringLiteral("A4Index") << QStringLiteral("RollIndex") << QStringLiteral("T1");
        break;
    case Page::Networking:
        break;
    }
    return f;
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
        for (Page p : kAllPages)
            for (const QString& name : settingsFieldsOf(p))
                add(p, Record::Settings, name);
        for (Record r : {Record::PrintSettings, Record::Local})
            for (const data::FieldDef& def : tableDef(r).fields)
                if (def.kind != FieldKind::Key)
                    add(r == Record::Local ? Page::Networking : Page::Printing1, r, def.name);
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

QVariant normalised(bool isFlag, const QVariant& v) {
    if (isFlag) return QVariant(v.toBool() || v.toLongLong() != 0);
    return QVariant(v.isNull() ? QString() : v.toString());
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

// The entry of a fixed list that the stored text names (any letter case),
// else the list's first entry: a stored value never reaches SQL unchecked.
QString listEntry(const QString& stored, const QStringList& list) {
    for (const QString& entry : list)
        if (entry.compare(stored.trimmed(), Qt::CaseInsensitive) == 0) return entry;
    return list.front();
}

std::unique_ptr<SettingsStore>& storeSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

// ------------------------------------------------------------------ PageValues

PageValues::PageValues(Page page) : page_(page) {
    for (Record r : recordsOf(page))
        load(r);
}

PageValues::~PageValues() = default;

void PageValues::load(Record record) {
    const QString file = fileOf(record);
    const QString table = tableOf(record);
    std::shared_ptr<Database> db;
    try {
        db = data::openLocalFile(file);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The settings file %1 in the working folder cannot be "
                                     "opened: %2")
                          .arg(file, e.message()));
    }
    QStringList columns;
    std::vector<platform::Row> rows;
    try {
        rows = db->query(QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT 1")
                             .arg(platform::quoteIdentifier(table)),
                         {}, &columns);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The %1 (table %2 of %3) cannot be read: %4")
                          .arg(recordName(record), table, file, e.message()));
    }
    if (rows.empty())
        throw DbError(QStringLiteral("The %1 (table %2 of %3) is missing: the file has no row.")
                          .arg(recordName(record), table, file));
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
                throw DbError(QStringLiteral("The %1 (table %2 of %3) has no field %4.")
                                  .arg(recordName(record), table, file, def.name));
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
            const int n = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                                      .arg(platform::quoteIdentifier(tableOf(s.record)),
                                           platform::quoteIdentifier(s.name)),
                                  {stored, rowKey_.at(s.record)});
            if (n != 1)
                throw DbError(QStringLiteral("The %1 (table %2 of %3) is missing: the file has "
                                             "no row.")
                                  .arg(recordName(s.record), tableOf(s.record), fileOf(s.record)));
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
    for (Record r : recordsOf(p))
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
    PageValues& v = page(Page::Networking);
    data::LocalPaths p;
    p.LocalNetwork = v.flag(QStringLiteral("LocalNetwork"));
    p.CompName = v.text(QStringLiteral("CompName"));
    p.ShareName = v.text(QStringLiteral("ShareName"));
    p.InventoryNetwork = v.flag(QStringLiteral("InventoryNetwork"));
    p.InventoryLocation = v.text(QStringLiteral("InventoryLocation"));
    p.InventoryName = v.text(QStringLiteral("InventoryName"));
    p.CustomerNetwork = v.flag(QStringLiteral("CustomerNetwork"));
    p.CustomerLocation = v.text(QStringLiteral("CustomerLocation"));
    p.CustomerName = v.text(QStringLiteral("CustomerName"));
    p.GlobalNetwork = v.flag(QStringLiteral("GlobalNetwork"));
    p.GlobalLocation = v.text(QStringLiteral("GlobalLocation"));
    p.YN6 = v.flag(QStringLiteral("YN6"));
    p.SalesRecordsLocation = v.text(QStringLiteral("SalesRecordsLocation"));
    return p;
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

QString SettingsStore::stockLoadField() {
    static const QStringList list = {QStringLiteral("BarcodeNo"), QStringLiteral("Item"),
                                     QStringLiteral("NotLoaded"), QStringLiteral("StockNo"),
                                     QStringLiteral("Supplier")};
    return listEntry(text(QStringLiteral("StockLoad")), list);
}

// ----------------------------------------------------------------- protocol

bool SettingsStore::checkPosNumbers() {
    QStringList names;
    addNumbered(names, "DCDoll", 1, 5);
    addNumbered(names, "DCPerc", 1, 5);
    names << QStringLiteral("FloorLimit") << QStringLiteral("Fee") << QStringLiteral("CommPort")
          << QStringLiteral("DCommPort");
    const PageValues& v = page(Page::Pos);
    for (const QString& name : names) {
        if (!data::isStrictNumber(v.text(name))) {
            platform::beep();
            platform::MsgBox(QStringLiteral("There is some problem with your values eg: Alpha and "
                                            "blanks are not permitted. Please remedy and retry."),
                             MsgIcon::Warning, QStringLiteral("Data Input Error"));
            return false;
        }
    }
    return true;
}

bool SettingsStore::writeOrReport(Page p, bool everything) {
    if (!exists(p)) return true;
    // The tabs and OK save the SettingsRecord (the Networking page its
    // LocalRecord); the layout editor's own Update saves the
    // PrintSettingsRecord, and the destroy saves whatever is left.
    const SaveResult r =
        everything || p == Page::Networking ? page(p).write() : page(p).write(Record::Settings);
    if (r) return true;
    if (r.limit > 0) {
        platform::MsgBox(tooLongBox(r.limit));
    } else if (p == Page::Pos && r.message.isEmpty()) {
        platform::beep();
        platform::MsgBox(QStringLiteral("There is some problem with your values eg: Alpha and "
                                        "blanks are not permitted. Please remedy and retry."),
                         MsgIcon::Warning, QStringLiteral("Data Input Error"));
    } else {
        platform::MsgBox(QStringLiteral("The settings could not be saved.\n\n") + r.message,
                         MsgIcon::Warning, r.title);
    }
    return false;
}

bool SettingsStore::leaveByTab(Page from, Page to) {
    if (from == to) return false;
    if (from == Page::Pos && !checkPosNumbers()) return false;
    if (!writeOrReport(from)) return false;
    try {
        page(to);
    } catch (const DbError& e) {
        platform::MsgBox(e.message(), MsgIcon::Warning, QStringLiteral("Brevant"));
        return false;
    }
    return true;
}

bool SettingsStore::ok(Page from) {
    auto& st = core::state();
    if (from == Page::Pos && !checkPosNumbers()) return false;
    if (from == Page::Printing2) st.settings.TaxName = page(Page::Printing2).text("Group05");
    st.FontsApplied = false;
    st.settings.CurrencySymbol = text(QStringLiteral("Currency"));
    if (!writeOrReport(from)) return false;

    if (st.PrefsFromLogin) {
        st.PrefsFromLogin = false;
        if (hooks_.reopenLogin) hooks_.reopenLogin();
    } else if (hooks_.enableHub) {
        hooks_.enableHub();
    }
    if (st.settings.AssistMessages)
        platform::MsgBox(QStringLiteral("Please note that some changes (eg: Network paths) made to "
                                        "Preferences may not update until Brevant is closed and "
                                        "restarted."),
                         MsgIcon::Information, QStringLiteral("Updating Of Settings"));
    destroyAll(from);
    return true;
}

void SettingsStore::destroyAll(Page last) {
    // The windows go first: they hand their last edits to the values and stop
    // listening to them.
    if (hooks_.unloadPageWindows) hooks_.unloadPageWindows(last);
    for (Page p : kAllPages)
        if (p != last) writeOrReport(p, true);
    writeOrReport(last, true);
    for (auto& slot : pages_)
        slot.reset();
    columns_.reset();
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
    switch (p) {
    case Page::General:
        return QStringLiteral("&General");
    case Page::Pos:
        return QStringLiteral("&Settings");
    case Page::Printing1:
        return QStringLiteral("Printing &1");
    case Page::Printing2:
        return QStringLiteral("Printing &2");
    case Page::Networking:
        return QStringLiteral("&Networking");
    }
    return {};
}

QString pageCaption(Page p) {
    switch (p) {
    case Page::General:
        return QStringLiteral("Preferences - General");
    case Page::Pos:
        return QStringLiteral("Preferences - POS Settings");
    case Page::Printing1:
        return QStringLiteral("Preferences - Printing 1");
    case Page::Printing2:
        return QStringLiteral("Preferences - Printing 2");
    case Page::Networking:
        return QStringLiteral("Preferences - Networking");
    }
    return {};
}

} // namespace bv::startup
