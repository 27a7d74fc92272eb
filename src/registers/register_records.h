// The records of a register: the customer register's rows of Table1, or
// (a second configuration of the same code) the suppliers register's rows of
// Suppliers. Both registers show one selection of their table with a current
// row; the find, the value list, the sort, the suggested number, the
// duplicate check, the delete and the trash are the same operations on it.
// RegisterConfig holds everything that differs: the table, the number
// field, the list entries and the register's own words.
#pragma once

#include "data/value_list.h"
#include "platform/recordset.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace bv::registers {

struct RegisterConfig {
    QString table;       // "Table1"
    QString numberField; // "CustNo"
    // The entries of the field list and of "Sort by", ascending.
    QStringList listFields;
    QString defaultSort; // what "Sort by" shows when the window opens
    // An entry that names another field ("Orders" stands for Balance).
    QString balanceEntry = QStringLiteral("Balance");
    // The settings fields holding the captions of the five user fields.
    QString captionPrefix; // "CustUserDef"
    // Writes to the table take the customer write lock (N2).
    bool takesLock = true;
    // The register shows the discount and price group boxes (and its report
    // the price group).
    bool showsPricing = true;
    // An Add runs the selection again before it opens the new row.
    bool requeriesBeforeAdd = true;
    // The register report's second order, after the "Sort by" field.
    QString reportTiebreak; // "Surname"

    // The register's own words.
    QString caption;        // "Customer Register"
    QString intro;          // the label across the top
    QString noun;           // "Customer": "&Add Customer", "Cycle Add Customer"
    QString numberCaption;  // "Customer No"
    QString balanceCaption; // "Balance"
    QString navigator;      // "Find Customer"
    QString findFrame;      // "Find Existing Customer"
    QString findHelp;       // the frame's help text
    QString numberPrompt;   // the Add's input box
    QString numberPromptTitle;
    QString duplicateText;
    QString trashOnlyCaption; // "Trash only this customer?"
    QString trashToolTip;
    QString trashNotice; // shown before the trash's password; empty for none
    QString trashTitle;  // the password box
    QString trashPromptOne;
    QString trashPromptAll;
    QString trashQuestionTitle;
    QString trashQuestion;
    QString trashedText; // "Database Cleared"
    QString helpTitle;
    QString helpText;
    // The register report: its titles, the option that lists only the rows
    // with a balance, the number column's heading and the totals' words.
    QString reportTitleAll;   // "Customer Register."
    QString reportTitleOwing; // "Debtors Register"
    QString owingOption;      // "Debtors"
    QString numberHeading;    // "Cust No"
    QString totalLabel;       // "TOTAL DEBT "

    // The stored field an entry of the lists names; empty for no entry.
    QString fieldFor(const QString& entry) const;
    bool isNumberField(const QString& field) const;
};

const RegisterConfig& customerRegisterConfig();
const RegisterConfig& supplierRegisterConfig();

// The text a field's box shows for a stored value: a balance in the "0.00"
// form (-12.50), the discount as its plain number (5, 12.5), text as stored.
QString boxText(const QString& field, const QVariant& value);

// The suggested number of an Add: the leading number of the last row's
// number plus 1, as a plain number ("1005" -> "1006", "17B" -> "18"); 1 when
// the text does not begin with a number ("C-17") or there is no last row.
QString suggestedNumber(const std::optional<QString>& lastNumber);

// The first entry of `sorted` (in compareFolded order) that begins with
// `text`, letter case ignored; -1 for none and for an empty text.
int typeAheadIndex(const data::ValueList& sorted, const QString& text);

// One register's table with the selection the window shows.
class RegisterRecords {
public:
    // Opens the whole table in table order, on its first row. Throws DbError.
    RegisterRecords(std::shared_ptr<platform::Database> db, const RegisterConfig& config);

    const RegisterConfig& config() const { return config_; }
    platform::Database& database() { return *db_; }
    // The selection and its current row.
    platform::Recordset& rows() {
        runWholeTable();
        return *rows_;
    }
    // A row is current and can be shown: not for an empty selection or one
    // walked to its end, nor for a row gone from the table before it was
    // read, nor for one that cannot be read now (readCurrent tells why).
    bool hasCurrent() const;
    // The same, reading the current row when it is not in hand yet; throws
    // DbError when it cannot be read now.
    bool readCurrent() const;
    QString currentNumber() const;

    // The whole table in table order, on its first row.
    void showAll();
    // Runs the selection's query again ("the selection is run again"); the
    // current row goes to the first.
    void requery();

    // The value list of a field entry: the whole table becomes the selection
    // (any find or sort dropped) and is walked to its end, so no row is
    // current; the non-empty box texts of the field, duplicates kept, in
    // compareFolded order. Throws DbError; std::invalid_argument for an entry
    // not in the list.
    data::ValueList fillValueList(const QString& entry);

    // The rows whose field equals the value: the discount and the balance as
    // numbers (the balance to the cent), text ignoring letter case for every
    // letter. The first becomes current. False (the selection as it was)
    // for an entry not in the list or a failing query.
    bool find(const QString& entry, const QString& value);

    // The whole table by the field, then by surname; text fields as text
    // ignoring case ("10" before "9"), number fields as numbers. False for
    // an entry not in the list or a failing query.
    bool sort(const QString& entry);

    // The register report's order: the whole table by the field of a list
    // entry, then by the report's second field, on its first row; with
    // `onlyOwing` only the rows whose balance may show as other than 0.00
    // (the report still decides each to the cent). Throws DbError when the
    // query fails (the selection stays as it was) and for an entry not in
    // the list.
    void reportOrder(const QString& entry, bool onlyOwing = false);
    // After the register report of reportOrder(entry, onlyOwing): the whole
    // table in the report's order, run again, on its first row; a walk
    // `stopped` at "Next page?" leaves the row it reached current (in every
    // row of the table when the walk had only the owing ones). Throws DbError
    // (the report's selection stays).
    void afterReport(const QString& entry, bool onlyOwing, bool stopped);

    // Moves to the last row and suggests the number after its own.
    QString suggestNumber();
    // Whether any row of the table (not only of the selection) holds exactly
    // this number, letter case included.
    bool numberTaken(const QString& number);
    // After a refused duplicate: the row holding the number when the
    // selection has it, else the last row.
    void goToNumberOrLast(const QString& number);
    // Whether the row with this key is no longer in the table (deleted at
    // another till, say). Throws DbError.
    bool rowGone(qint64 key);

    // Deletes the current row; afterwards the first row is current. Throws
    // DbError (the row stays).
    void deleteCurrent();
    // Deletes every row of the selection, or those whose number equals
    // `onlyNumber` exactly, in one transaction, then runs the selection
    // again. Returns the rows deleted. Throws DbError (nothing deleted).
    int trash(const std::optional<QString>& onlyNumber);

private:
    void replace(const QString& where, const platform::Params& params, const QString& orderBy);
    // By the field (as text ignoring case, or as a number), then by `then`.
    QString orderBy(const QString& field, const QString& then) const;
    // Whether an index of the engine's NOCASE folding begins with the field.
    bool hasNoCaseIndex(const QString& field);
    // The whole table left by a value list, read when it is first used: the
    // find that usually follows replaces it unread.
    void runWholeTable();

    std::shared_ptr<platform::Database> db_;
    const RegisterConfig& config_;
    std::unique_ptr<platform::Recordset> rows_;
    std::map<QString, bool> noCaseIndexed_;
    bool wholeTablePending_ = false;
};

} // namespace bv::registers
