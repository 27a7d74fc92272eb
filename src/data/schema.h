// The layouts of the six database files: every table, every field with its
// kind, its length limit and, for the single-row tables, its initial value.
// The fresh-folder maker builds files from these; the schema test checks a
// fresh folder against them.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace bv::platform {
class Database;
}

namespace bv::data {

enum class FieldKind {
    Key,      // the row key "ID", column 0 of every table
    Text,     // text; maxLength 0 means no limit
    NumText,  // a number held as text (the settings records)
    Number,   // a number (REAL), 0 when unset
    Money,    // money rounded to cents (REAL), 0 when unset
    Int16,    // a whole number from -32768 to 32767
    Int32,    // a whole number that needs more than 16 bits (the serial counter)
    Flag,     // ticked (1) or unticked (0)
    Date,     // ISO date text "yyyy-MM-dd"
    DateTime, // ISO date-time text "yyyy-MM-ddTHH:mm:ss"
};

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int maxLength = 0; // Text and NumText only; 0 = no limit
    QVariant initial;  // single-row tables: the value a new row holds
    // Free text that may hold a card number: masked on its way into the
    // file, and on every way out of it (a print, a report, an export), since
    // a row stored by an older version may hold one in full.
    bool masked = false;
};

struct TableDef {
    QString file;  // "Stock.mdb", ...
    QString table; // "Table1", ...
    bool singleRow = false;
    std::vector<FieldDef> fields; // in stored column order
};

// The six file names, in a fixed order.
const QStringList& databaseFiles();

// Every table of every file.
const std::vector<TableDef>& schema();

// The table of that name in that file; nullptr when there is none.
const TableDef* findTable(const QString& file, const QString& table);

// The field of that table; nullptr when there is none.
const FieldDef* findField(const TableDef& table, const QString& field);

// The CREATE TABLE and CREATE INDEX statements of one file.
QString createStatements(const QString& file);
// The CREATE TABLE statement of one table (IF NOT EXISTS): a table of our
// own that a file made before it gets at its first use.
QString createTableStatement(const TableDef& table);

// The type name a column of that kind is declared with, as the engine reports
// it back (PRAGMA table_info).
QString declaredType(FieldKind kind);

// The INSERT of a single-row table's fresh row; its values go into `params`.
QString initialRowInsert(const TableDef& table, std::vector<QVariant>* params);

// How the tables of an open file differ from the layouts of `file`: a missing
// or extra table, a column missing, extra, out of order or of the wrong kind.
// One line per difference; empty when the file matches.
QStringList schemaDifferences(bv::platform::Database& db, const QString& file);

} // namespace bv::data
