/*
 * Builds the customer and supplier configurations once each and implements RegisterRecords, which
 * keeps one Recordset as the window's selection. Finds, sorts and the report order all go through
 * replace(), which reselects the existing recordset or creates it the first time. fillValueList
 * reads its field straight from the table and only marks the whole table as pending. runWholeTable
 * then runs that selection when rows(), suggestNumber, goToNumberOrLast or trash next needs it,
 * and any replace clears the mark. Text comparisons and orders use the platform's case-folding
 * collation, and the answer to whether a field has a NOCASE index is cached per field.
 */
#include "registers/register_records.h"

#include "data/folded_index.h"
#include "data/number_text.h"
#include "data/value_list.h"
#include "platform/text_compare.h"
#include "registers/accounts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bv::registers {

using platform::DbError;
using platform::quoteIdentifier;

namespace {

// Stored field names that choose special handling: Balance is shown and found as money, NormalDC
// as a plain number, and Surname is the customer tiebreak in sorts and reports.
const QString kBalance = QStringLiteral("Balance");
const QString kNormalDC = QStringLiteral("NormalDC");
const QString kSurname = QStringLiteral("Surname");

// The customer register keeps the defaults: it takes the lock, shows pricing, runs the selection
// again before an Add, and its "Balance" entry names Balance itself.
RegisterConfig makeCustomerConfig() {
    RegisterConfig c;
    c.table = QStringLiteral("Table1");
    c.numberField = QStringLiteral("CustNo");
    c.listFields = {
        QStringLiteral("Address1"),   QStringLiteral("Address2"), QStringLiteral("Balance"),
        QStringLiteral("City"),       QStringLiteral("Company"),  QStringLiteral("CustNo"),
        QStringLiteral("Fax"),        QStringLiteral("NormalDC"), QStringLiteral("Phone"),
        QStringLiteral("PriceGroup"), QStringLiteral("State"),    QStringLiteral("Surname")};
    c.defaultSort = QStringLiteral("CustNo");
    c.captionPrefix = QStringLiteral("CustUserDef");
    c.caption = QStringLiteral("Customer Register");
    c.intro = QStringLiteral(
        "The Customer Register is a record of all customers, together with their Cash and "
        "Credit transactions. It includes Debtors, Receipts and Payments, and Layby facilities. "
        "Note that Customer Details may be defined either before or after items are selected "
        "for purchase.");
    c.noun = QStringLiteral("Customer");
    c.numberCaption = QStringLiteral("Customer No");
    c.balanceCaption = QStringLiteral("Balance");
    c.navigator = QStringLiteral("Find Customer");
    c.findFrame = QStringLiteral("Find Existing Customer");
    c.findHelp = QStringLiteral(
        "Use this list to search all your database for your customer. Select the field (below) "
        "to search then scroll the database list (right) or type in the yellow list box until "
        "your item is highlighted.");
    c.numberPromptTitle = QStringLiteral("New Customer Number");
    c.numberPrompt = QStringLiteral(
        "Please enter your new Customer Number. Note: The next sequential number following the "
        "that of the last database entry is suggested. Overwrite if necessary.");
    c.duplicateText = QStringLiteral("This Customer Number exists! Please use a different number.");
    c.trashOnlyCaption = QStringLiteral("Trash only this customer?");
    c.trashToolTip = QStringLiteral("Trash Customer Database");
    c.trashNotice = QStringLiteral(
        "To avoid redundant transaction records being retained, be sure to trash your "
        "respective customer TRANSACTION records prior to removing customers from the register "
        "- after this message, cancel then press Receipting and trash records.");
    c.trashTitle = QStringLiteral("Trash Customer Database");
    c.trashPromptOne = QStringLiteral(
        "WARNING! This button will remove the SELECTED CUSTOMER from your database. Use with "
        "utmost caution! If you wish to proceed, enter your Administrator Password to begin "
        "record destruction.");
    c.trashPromptAll = QStringLiteral(
        "WARNING! This button will remove ALL customers from your database. Use with utmost "
        "caution! If you wish to proceed, enter your Administrator Password to begin record "
        "destruction.");
    c.trashQuestionTitle = QStringLiteral("Trash Customer Database?");
    c.trashQuestion = QStringLiteral(
        "Are you sure you wish to DESTROY the selected customer records? Please note that you "
        "can NOT recover trashed records, so it may be prudent to back up your database "
        "(customer.mdb) prior.");
    c.trashedText =
        QStringLiteral("All selected records cleared from database, ready for new customers.");
    c.reportTiebreak = kSurname;
    c.reportTitleAll = QStringLiteral("Customer Register.");
    c.reportTitleOwing = QStringLiteral("Debtors Register");
    c.owingOption = QStringLiteral("Debtors");
    c.numberHeading = QStringLiteral("Cust No");
    c.totalLabel = QStringLiteral("TOTAL DEBT ");
    c.helpTitle = QStringLiteral("Customer Details");
    c.helpText = QStringLiteral(
        "Select from existing customer list (Find Customer) by scrolling through the database "
        "by using the Data Control. For new customers, press Add Customer and complete details "
        "- use Enter or Tab to move to next field. If you wish to add new customer to the "
        "database, press Update.");
    return c;
}

// "Orders" is the supplier register's balance entry, so fieldFor("Orders") gives the stored
// Balance. Because no "Balance" entry is listed, fieldFor("Balance") gives nothing here. The trash
// notice is left empty.
RegisterConfig makeSupplierConfig() {
    RegisterConfig c;
    c.table = QStringLiteral("Suppliers");
    c.numberField = QStringLiteral("SupplierNo");
    c.listFields = {QStringLiteral("Address1"),   QStringLiteral("Address2"),
                    QStringLiteral("City"),       QStringLiteral("Company"),
                    QStringLiteral("Fax"),        QStringLiteral("Orders"),
                    QStringLiteral("Phone"),      QStringLiteral("State"),
                    QStringLiteral("SupplierNo"), QStringLiteral("Surname")};
    c.defaultSort = QStringLiteral("SupplierNo");
    c.balanceEntry = QStringLiteral("Orders");
    c.captionPrefix = QStringLiteral("SuppUserDef");
    // Two tills may change suppliers at once: nothing of a sale hangs on them.
    c.takesLock = false;
    c.showsPricing = false;
    c.requeriesBeforeAdd = false;
    c.reportTiebreak = QStringLiteral("Company");
    c.caption = QStringLiteral("Suppliers Register");
    c.intro = QStringLiteral(
        "The Suppliers Register is a record of all inventory suppliers, together with orders "
        "made.");
    c.noun = QStringLiteral("Supplier");
    c.numberCaption = QStringLiteral("Supplier No");
    c.balanceCaption = QStringLiteral("Orders");
    c.navigator = QStringLiteral("Find Supplier");
    c.findFrame = QStringLiteral("Find Existing Supplier");
    c.findHelp = QStringLiteral(
        "Use this list to search all your database for suppliers. Select the field (below) to "
        "search then scroll the database list (right) or type in the yellow list box until "
        "your item is highlighted.");
    c.numberPromptTitle = QStringLiteral("New Supplier Number");
    c.numberPrompt = QStringLiteral(
        "Please enter your new Supplier Number. Note: The next sequential number following the "
        "that of the last database entry is suggested. Overwrite if necessary.");
    c.duplicateText = QStringLiteral("This Supplier Number exists! Please use a different number.");
    c.trashOnlyCaption = QStringLiteral("Trash only this supplier?");
    c.trashToolTip = QStringLiteral("Trash Supplier Database");
    c.trashTitle = QStringLiteral("Trash Supplier Database");
    c.trashPromptOne = QStringLiteral(
        "WARNING! This button will remove the SELECTED SUPPLIER from your database. Use with "
        "utmost caution! If you wish to proceed, enter your Administrator Password to begin "
        "record destruction.");
    c.trashPromptAll = QStringLiteral(
        "WARNING! This button will remove ALL suppliers from your database. Use with utmost "
        "caution! If you wish to proceed, enter your Administrator Password to begin record "
        "destruction.");
    c.trashQuestionTitle = QStringLiteral("Trash Supplier Database?");
    c.trashQuestion = QStringLiteral(
        "Are you sure you wish to DESTROY the selected supplier records? Please note that you "
        "can NOT recover trashed records, so it may be prudent to back up your database "
        "(customer.mdb) prior.");
    c.trashedText =
        QStringLiteral("All selected records cleared from database, ready for new suppliers.");
    c.reportTitleAll = QStringLiteral("Supplier Register.");
    c.reportTitleOwing = QStringLiteral("Orders Register");
    c.owingOption = QStringLiteral("Orders");
    c.numberHeading = QStringLiteral("Supp No");
    c.totalLabel = QStringLiteral("TOTAL ORDERS ");
    c.helpTitle = QStringLiteral("Supplier Details");
    c.helpText = QStringLiteral(
        "Select from existing supplier list (Find Supplier) by scrolling through the database "
        "by using the Data Control. For new suppliers, press Add Supplier and complete details "
        "- use Enter or Tab to move to next field. If you wish to add new supplier to the "
        "database, press Update.");
    return c;
}

// The field quoted and given the case-folding collation, for use both in a comparison and in an
// ORDER BY term.
QString folded(const QString& field) {
    return quoteIdentifier(field) + QStringLiteral(" COLLATE ") +
           QLatin1String(platform::kCaseFoldCollation);
}

} // namespace

// Any entry outside listFields yields an empty string, and every caller reads that as "not in the
// list". For example, the supplier entry "Orders" gives "Balance", a customer "City" gives "City",
// and an unlisted "Notes" gives "".
QString RegisterConfig::fieldFor(const QString& entry) const {
    if (!listFields.contains(entry)) return {};
    return entry == balanceEntry ? kBalance : entry;
}

// Decided by the stored name alone, so it answers the same for both configurations.
bool RegisterConfig::isNumberField(const QString& field) const {
    return field == kBalance || field == kNormalDC;
}

// Each configuration is built on the first call and then shared by reference, which is why
// RegisterRecords can keep only a reference to it.
const RegisterConfig& customerRegisterConfig() {
    static const RegisterConfig config = makeCustomerConfig();
    return config;
}

const RegisterConfig& supplierRegisterConfig() {
    static const RegisterConfig config = makeSupplierConfig();
    return config;
}

QString boxText(const QString& field, const QVariant& value) {
    if (field == kBalance) return data::formatMoney(value.toDouble());
    if (field == kNormalDC) return value.isNull() ? QString() : data::plainNumber(value.toDouble());
    return value.toString();
}

// An empty last number is treated like no last row, so it is never handed to parseNumber.
QString suggestedNumber(const std::optional<QString>& lastNumber) {
    if (!lastNumber || lastNumber->isEmpty()) return QStringLiteral("1");
    return data::plainNumber(data::parseNumber(*lastNumber) + 1);
}

int typeAheadIndex(const data::ValueList& sorted, const QString& text) {
    return sorted.findPrefix(text);
}

// showAll creates rows_ because it is still null here. After a constructor that returns, rows_ is
// therefore never null, and the other methods dereference it unchecked.
RegisterRecords::RegisterRecords(std::shared_ptr<platform::Database> db,
                                 const RegisterConfig& config)
    : db_(std::move(db)), config_(config) {
    showAll();
}

// A pending whole table has not been read, so no row counts as current. eof and bof are checked
// before the row itself is asked for.
bool RegisterRecords::readCurrent() const {
    if (wholeTablePending_ || rows_->eof() || rows_->bof()) return false;
    return rows_->hasCurrent();
}

bool RegisterRecords::hasCurrent() const {
    try {
        return readCurrent();
    } catch (const DbError&) {
        // The window says so when it shows the row.
        return false;
    }
}

QString RegisterRecords::currentNumber() const {
    return hasCurrent() ? rows_->text(config_.numberField) : QString();
}

// rows_ is reused after the first selection, so the window's reference to rows() stays valid
// across finds and sorts. If reselect throws, the line that clears the pending mark is never
// reached, and the mark stays as it was.
void RegisterRecords::replace(const QString& where, const platform::Params& params,
                              const QString& orderBy) {
    // A failing query leaves the selection as it was. The rows are read as
    // they are reached: a register of many thousand customers is put in
    // another order, or found in, in the time of its key query.
    if (rows_)
        rows_->reselect(where, params, orderBy);
    else
        rows_ = std::make_unique<platform::Recordset>(db_, config_.table, where, params, orderBy,
                                                      platform::RecordsetMode::RowsAsReached);
    wholeTablePending_ = false;
}

// The row moved to is recordCount, one past the last row, so the state after the run matches the
// "walked to its end, no row current" that fillValueList promised.
void RegisterRecords::runWholeTable() {
    if (!wholeTablePending_) return;
    try {
        showAll();
        // Walked to its end, as the value list left it.
        rows_->moveTo(rows_->recordCount());
    } catch (const DbError&) {
        // Tried again at the next use; meanwhile no row is current.
        rows_->moveTo(rows_->recordCount());
    }
}

// While the table is pending, the selection in hand is an older one, so running the whole table is
// what "again" means here.
void RegisterRecords::requery() {
    if (wholeTablePending_)
        showAll();
    else
        rows_->requery();
}

void RegisterRecords::showAll() {
    replace({}, {}, {});
}

// Number fields are read in rowid order and turned into their box texts; other fields come from
// readSortedValues. rows_ itself is not touched; only the pending mark is set, so a following find
// replaces the selection without ever running the whole-table query.
data::ValueList RegisterRecords::fillValueList(const QString& entry) {
    const QString field = config_.fieldFor(entry);
    if (field.isEmpty()) throw std::invalid_argument("not an entry of the field list");
    const QString table = quoteIdentifier(config_.table);
    data::ValueList values;
    if (config_.isNumberField(field)) {
        // Listed as their box texts show them, and sorted as those texts.
        QStringList texts;
        // The texts are gathered in table order and handed to fromTableOrder.
        for (const platform::Row& r : db_->query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                     .arg(quoteIdentifier(field), table))) {
            const QString text = boxText(field, r[0]);
            if (!text.isEmpty()) texts << text;
        }
        values = data::ValueList::fromTableOrder(texts);
    } else {
        data::readSortedValues(*db_, table, quoteIdentifier(field), values);
    }
    // The mark is set only after every value was read, so a throw above leaves the selection and
    // the mark unchanged.
    wholeTablePending_ = true;
    return values;
}

bool RegisterRecords::find(const QString& entry, const QString& value) {
    const QString field = config_.fieldFor(entry);
    if (field.isEmpty()) return false;
    try {
        // The stored balance is rounded to whole cents in SQL and compared as an integer, so a
        // stored 12.499 matches a typed 12.50.
        if (field == kBalance)
            // To the cent: the list shows balances as "0.00".
            replace(QStringLiteral("CAST(round(Balance * 100) AS INTEGER) = ?"),
                    {toCents(data::parseNumber(value))}, {});
        else if (field == kNormalDC)
            // As shown: a stored 12.5000000001 is the 12.5 the list offered.
            replace(QStringLiteral("abs(NormalDC - ?) < 0.000000001"), {data::parseNumber(value)},
                    {});
        else if (data::isAscii(value) && hasNoCaseIndex(field)) {
            // Through the field's NOCASE index, as data/folded_index.h tells.
            const data::Condition s = data::foldedEqualCondition(config_.table, field, value);
            replace(s.where, s.params, {});
        } else {
            replace(folded(field) + QStringLiteral(" = ?"), {value}, {});
        }
    } catch (const DbError&) {
        return false;
    }
    return true;
}

// For example, sorting by City gives both City and Surname with the folding collation, while
// Balance stays a bare quoted column so it orders as a number.
QString RegisterRecords::orderBy(const QString& field, const QString& then) const {
    const QString first = config_.isNumberField(field) ? quoteIdentifier(field) : folded(field);
    return first + QStringLiteral(", ") + folded(then);
}

// Each field's answer is asked of the database once and then kept. If the check throws, nothing is
// cached and the next call asks again.
bool RegisterRecords::hasNoCaseIndex(const QString& field) {
    const auto known = noCaseIndexed_.find(field);
    if (known != noCaseIndexed_.end()) return known->second;
    const bool indexed = data::hasNoCaseIndex(*db_, config_.table, {field});
    noCaseIndexed_.emplace(field, indexed);
    return indexed;
}

bool RegisterRecords::sort(const QString& entry) {
    const QString field = config_.fieldFor(entry);
    if (field.isEmpty()) return false;
    try {
        // An empty condition keeps every row, so a sort also drops any find.
        replace({}, {}, orderBy(field, kSurname));
    } catch (const DbError&) {
        return false;
    }
    return true;
}

void RegisterRecords::reportOrder(const QString& entry, bool onlyOwing) {
    const QString field = config_.fieldFor(entry);
    // Thrown as DbError so the report's callers catch it together with query failures.
    if (field.isEmpty()) throw DbError(QStringLiteral("The report has no order to list by."));
    // Every balance of a cent or more either way, and a little below it:
    // the report's cents rule drops the few that round to 0.00.
    replace(onlyOwing ? QStringLiteral("abs(%1) >= 0.0049").arg(quoteIdentifier(kBalance))
                      : QString(),
            {}, orderBy(field, config_.reportTiebreak));
}

// Without onlyOwing, the report walked the whole table in this order already. A stopped walk keeps
// its row, and a finished one is run again so the first row is current.
void RegisterRecords::afterReport(const QString& entry, bool onlyOwing, bool stopped) {
    if (!onlyOwing) {
        if (!stopped) requery();
        return;
    }
    // The walk had the owing rows alone.
    const qint64 at = stopped ? rows_->key() : 0;
    reportOrder(entry);
    // The whole table is reopened in the same order, and the row the walk reached is found again
    // by its rowid.
    if (at != 0) rows_->findFirst(QStringLiteral("rowid = ?"), {at});
}

// The pending table is run first so that moveLast acts on real rows. "Last" is the last row in the
// selection's present order, which after a sort or a find may differ from table order.
QString RegisterRecords::suggestNumber() {
    runWholeTable();
    rows_->moveLast();
    // A last row that cannot be read now suggests 1; the number typed is
    // checked against the file all the same.
    if (!hasCurrent()) return suggestedNumber(std::nullopt);
    return suggestedNumber(rows_->text(config_.numberField));
}

bool RegisterRecords::numberTaken(const QString& number) {
    // The plain comparison finds the candidates through the number's index;
    // the binary one keeps "17b" apart from "17B".
    const QString n = quoteIdentifier(config_.numberField);
    // Both placeholders are bound to the same number. Any single row found makes the number taken.
    return !db_->query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %2 = ? COLLATE BINARY "
                                      "LIMIT 1")
                           .arg(quoteIdentifier(config_.table), n),
                       {number, number})
                .empty();
}

// The selection is walked row by row and compared as exact text. When no row matches or a read
// fails, the last row is made current.
void RegisterRecords::goToNumberOrLast(const QString& number) {
    runWholeTable();
    try {
        for (int i = 0; i < rows_->recordCount(); ++i) {
            rows_->moveTo(i);
            if (rows_->text(config_.numberField) == number) return;
        }
    } catch (const DbError&) {
        // The rows cannot be read now; the window says so when it shows the
        // last one.
    }
    rows_->moveLast();
}

// Looked up by the ID column in the table itself, not in the selection, so a row deleted at
// another till is seen as gone.
bool RegisterRecords::rowGone(qint64 key) {
    const QString sql =
        QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(quoteIdentifier(config_.table));
    return db_->query(sql, {key}).empty();
}

void RegisterRecords::deleteCurrent() {
    // Without a current row nothing is deleted and the selection does not move.
    if (!hasCurrent()) return;
    rows_->deleteCurrent();
    rows_->moveFirst();
}

// Every key is collected before any delete, so the walk over the selection is never disturbed by
// rows that vanish. Rows are then deleted by ID, and the result sums exec's counts. For example,
// three keys with one row already deleted elsewhere return 2.
int RegisterRecords::trash(const std::optional<QString>& onlyNumber) {
    runWholeTable();
    std::vector<qint64> keys;
    for (int i = 0; i < rows_->recordCount(); ++i) {
        rows_->moveTo(i);
        if (!onlyNumber || rows_->text(config_.numberField) == *onlyNumber)
            keys.push_back(rows_->key());
    }
    int deleted = 0;
    {
        platform::Transaction tx(*db_);
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(quoteIdentifier(config_.table));
        for (qint64 k : keys)
            deleted += db_->exec(sql, {k});
        // Reached only after every delete has run. A throw leaves this scope with the transaction
        // uncommitted.
        tx.commit();
    }
    // The selection is run again without the deleted rows, and its first row becomes current.
    requery();
    return deleted;
}

} // namespace bv::registers
