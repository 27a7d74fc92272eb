// The database layer: SQLite files standing in for the shop's .mdb files.
//
// A file is opened read-write and never created: a wrong path (a network
// share that is not mounted, a typo in a folder) fails to open instead of
// leaving an empty database behind. Values always travel as bound
// parameters; no caller ever splices a value into SQL text.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_mutex;

namespace bv::platform {

// Every failure of the layer. `message` is already in words an operator can
// read and names the file it is about (except the length refusal, which is
// the entry boxes' own text).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString field = {}, int limit = 0)
        : std::runtime_error(message.toStdString()), message_(message), field_(std::move(field)),
          limit_(limit) {}
    // A failure the engine reported: its result code and its own text.
    static DbError engine(const QString& message, int code, const QString& engineText) {
        DbError e(message);
        e.code_ = code;
        e.engineText_ = engineText;
        return e;
    }
    const QString& message() const { return message_; }
    // Set when a text was refused for being longer than its field's limit.
    bool tooLong() const { return limit_ > 0; }
    const QString& field() const { return field_; }
    int limit() const { return limit_; }
    // The engine's primary result code (0 for the layer's own refusals).
    int code() const { return code_; }
    // The file was held by another connection for longer than the wait.
    bool busy() const;
    // The engine's text as it gave it ("no such table: Table1").
    const QString& engineText() const { return engineText_; }

private:
    QString message_;
    QString field_;
    int limit_;
    int code_ = 0;
    QString engineText_;
};

// The operator's message for a text longer than its field allows; the same
// words the entry boxes use.
QString tooLongMessage(int limit);
// The operator's message for a file that another till or program holds.
QString fileInUseMessage(const QString& file);

// Throws the write-protected refusal (a DbError naming the file) when the
// file (if it is there) or its folder cannot be written to at this moment:
// a connection opened while they could be keeps writing otherwise, so work
// that must be refused on a write-protected file asks at each start.
void requireWritable(const QString& path);

// A row of values by column name. A null QVariant, or a null QString in one,
// is SQL NULL; an empty QString is empty text, kept apart from NULL. A text
// holding a NUL character is refused: the engine's length() stops at it, so
// it would slip past a field's limit.
using Row = std::vector<QVariant>;
using Params = std::vector<QVariant>;

class Database;

// The texts of one column read row after row: a text the same as the one
// read through it before is given the string made for that one, shared, not
// made again. The rows of a report repeat much (the date of a day's lines,
// the unit, the operator of a sale), and making each string is most of what
// reading a row costs.
class RepeatedText {
public:
    QString make(QByteArrayView utf8);

private:
    QByteArray bytes_;
    QString text_;
    bool held_ = false;
};

// A prepared statement with bound values. Reused through the statement cache
// of its Database.
class Statement {
public:
    Statement(Database& db, sqlite3_stmt* stmt);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    // The statement's one parameter: a whole number (a row key), without
    // the checks and the variants of bind(), for statements run once for
    // each of many rows.
    void bindInteger(qint64 value);
    // The same for a text given as UTF-8 (copied).
    void bindUtf8(QByteArrayView text);
    // Parameter `position` (from 1) as a text given as UTF-8, the others as
    // they were bound. The text is not copied: it stays in place until the
    // statement is reset by clearBindings().
    void bindUtf8Kept(int position, QByteArrayView text);
    // Every parameter NULL, the statement reset.
    void clearBindings();
    // Steps once; true while a row is available.
    bool step();
    QVariant column(int i) const;
    // The same, a text through `repeated` (that column's own).
    QVariant column(int i, RepeatedText& repeated) const;
    // column(i).toString() without the variant: for long reads of text.
    QString text(int i) const;
    // The engine's own text of column i as UTF-8 bytes, valid until the next
    // step or reset; empty for NULL. For reads of many rows of a text
    // column: no string and no variant is made.
    QByteArrayView utf8(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    // The engine's type of column i in this row (SQLITE_INTEGER, ...).
    int type(int i) const;
    int columnCount() const;
    QString columnName(int i) const;
    void reset();
    Database& database() const { return db_; }

private:
    Database& db_;
    sqlite3_stmt* stmt_;
};

class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The shared connection to `path` for this process (one per resolved
    // path). A name without an extension gets ".mdb". Throws DbError when the
    // file does not exist or is not a database.
    static std::shared_ptr<Database> open(const QString& path);
    // A connection of its own, not shared: what a second till would have.
    static std::shared_ptr<Database> openPrivate(const QString& path);
    // Creates a new, empty database file. Only the fresh-folder maker calls it.
    static std::shared_ptr<Database> create(const QString& path);
    // Drops the shared connections (tests, and a folder being replaced).
    static void closeAll();

    // How long a connection waits for a file another connection holds before
    // it gives up with the "in use" message. Every connection opened from now
    // on starts with `ms` (tests give a slow shared machine room to spare, or
    // make a held file fail at once); returns the value it replaces.
    static int setDefaultBusyTimeout(int ms);
    // The same for this connection alone.
    void setBusyTimeout(int ms);

    // Adds ".mdb" to a file name without an extension.
    static QString withDefaultExtension(const QString& path);
    // The path a file is known by: canonical when it exists, else absolute.
    static QString resolvedPath(const QString& path);

    // True when another connection (another till, a database browser)
    // holds the file, so that it could not be written now: asked of each
    // file of a failed write that reported a busy file, to name the file
    // that really is busy. Waits for nothing.
    static bool heldElsewhere(const QString& path);

    // Attaches another existing database file under `schema` (a name from
    // the program's own code), configured as every file is. Never creates
    // the file; a file that is missing, not a database or write-protected is
    // refused with a DbError naming it.
    void attach(const QString& path, const QString& schema);

    const QString& path() const { return path_; }

    // Runs one statement; returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs a query and returns all its rows.
    std::vector<Row> query(const QString& sql, const Params& params = {},
                           QStringList* columnNames = nullptr);
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Several statements of trusted text (schema).
    void execScript(const QString& sql);

    // Cached prepared statement; the reference stays valid for the life of
    // the Database. Not re-entrant for the same text.
    Statement& prepare(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    bool inTransaction() const;

    // Where the main file stands: the engine's count of what other
    // connections (other tills) committed to it, and of the rows this
    // connection changed. Two equal moments of one connection: the file holds
    // what it held, row for row. Throws DbError.
    struct Moment {
        qint64 othersCommits = 0;
        qint64 ownChanges = 0;
        bool operator==(const Moment&) const = default;
    };
    Moment moment();

    // The column names of a table, in their stored order; none when there is
    // no such table.
    QStringList columns(const QString& table) { return tableColumns(table).names; }
    // The same with the look-ups of a column by its name, kept until the
    // file's schema changes: a window's records are opened many times over.
    // Valid until the next call.
    struct TableColumns {
        QStringList names;
        QHash<QString, int> byName;      // as the table spells it
        QHash<QString, int> byLowerName; // in lower case
    };
    const TableColumns& tableColumns(const QString& table);
    // The engine's count of the changes made to the file's schema, by any
    // connection. Throws DbError.
    qint64 schemaVersion();

    sqlite3* handle() const { return db_; }
    // Turns the engine's last error into a DbError naming this file, with our
    // wording for a file in use and for the refusals the schema makes (text
    // longer than its field's limit).
    [[noreturn]] void fail(int rc);

private:
    Database(sqlite3* db, QString path);
    static std::shared_ptr<Database> openConnection(const QString& path, int flags);
    void configure();
    // The probe and the settings of one file of the connection (the main
    // file or an attached one); `file` names it in the refusals.
    void configureFile(const QString& schema, const QString& file);
    // Refuses a file the engine opened read-only, or whose folder cannot take
    // the rollback journal (write-protected, or on a read-only mount).
    void refuseWriteProtected(const QString& schema, const QString& file);

    sqlite3* db_;
    QString path_;
    // The file the connection was opened on (device and inode): a shared
    // connection is opened anew when its path names another file since (a
    // file restored from a backup over the one in use).
    std::pair<quint64, quint64> fileId_{0, 0};
    std::map<QString, std::unique_ptr<Statement>> cache_;
    // tableColumns() as read, with the schema version they were read at.
    std::map<QString, std::pair<qint64, TableColumns>> columns_;
};

// Holds a connection's own mutex for as long as it lives, for a run of many
// calls on it (the columns of many rows): the engine takes the mutex at
// every call, and a thread that holds it already takes it again at little
// cost. Never held across a wait: another thread on the same connection
// waits for it.
class ConnectionLock {
public:
    explicit ConnectionLock(Database& db);
    ~ConnectionLock();
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* mutex_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when it goes out of scope
// uncommitted. IMMEDIATE takes the write lock at the start, so two tills doing
// read-modify-write on the same row serialise instead of deadlocking.
//
// A connection with files attached takes the write lock of every one of them
// that way. Work that changes only some of them names the tables it writes
// instead: the transaction then write-locks their files alone, at the start
// as IMMEDIATE would, and leaves the others free to other tills; a change
// to one file commits as that file's own, without a super-journal.
class Transaction {
public:
    explicit Transaction(Database& db);
    // `tables` are qualified names from the program's own code
    // (FileSet::table).
    Transaction(Database& db, const QStringList& tables);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& db_;
    bool open_ = false;
};

// One read of the file for many statements: BEGIN (deferred) when it starts,
// COMMIT when it ends. Each statement run on its own takes the file's shared
// lock and gives it back, with a round of lock calls and a look at the
// file's change counter; a walk that reads many rows one statement at a time
// reads them under one lock this way, and sees them as of one moment. Other
// tills cannot commit while it is held, so it is never held across a wait
// for the operator or a turn of the event loop. Inside a transaction already
// open it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool open_ = false;
};

// Quotes an identifier. Only for names from the program's own fixed lists.
QString quoteIdentifier(const QString& name);

// Puts the program's SQL functions on a connection: the old engine's Like
// patterns in place of the engine's own LIKE, and the CASEFOLD collation.
// Every Database has them; a bare connection (a benchmark's) takes the same.
void registerSqlFunctions(sqlite3* db);

} // namespace bv::platform
