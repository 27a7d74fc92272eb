#include "platform/db.h"

#include "platform/like.h"
#include "platform/text_compare.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace bv::platform {

using namespace Qt::StringLiterals;

namespace {

std::atomic<int>& defaultBusyTimeoutMs() {
    static std::atomic<int> ms{15000};
    return ms;
}

// The messages of the layer, each written once. `file` is the path the
// connection was opened with.
QString engineErrorMessage(const QString& file, const QString& engineText) {
    return u"The database file '%1' reported an error: %2"_s.arg(file, engineText);
}

QString notDatabaseMessage(const QString& file, const QString& detail) {
    return u"'%1' is not a Brevant database file (%2)."_s.arg(file, detail);
}

QString writeProtectedMessage(const QString& file, bool atOpen = true) {
    return u"The database file '%1' is write-protected: the file or its folder cannot be "
           "written to, so nothing could be saved in it. Give this till write access to the file "
           "and its folder%2."_s.arg(file, atOpen ? u", then start Brevant again"_s : QString());
}

QString movedMessage(const QString& file) {
    return u"The database file '%1' was replaced or moved while Brevant had it open, so "
           "nothing was written to it. Please try again."_s.arg(file);
}

// The file at a path as the system knows it: device and inode; {0, 0} when
// there is none.
std::pair<quint64, quint64> fileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

QString nulMessage(const QString& file) {
    return u"A text for the database file '%1' holds a NUL character, which cannot be stored. "
           "Please edit your entry."_s.arg(file);
}

QString cannotOpenMessage(const QString& file, const QString& detail) {
    return u"Could not find or open the file '%1' (%2)."_s.arg(file, detail);
}

bool isBusyCode(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The engine's failure `code` on `file`, in the operator's words.
[[noreturn]] void throwEngineError(const QString& file, int code, const QString& engineText,
                                   int extendedCode = 0) {
    if (isBusyCode(code)) throw DbError::engine(fileInUseMessage(file), code, engineText);
    if (extendedCode == SQLITE_READONLY_DBMOVED)
        throw DbError::engine(movedMessage(file), code, engineText);
    throw DbError::engine(engineErrorMessage(file, engineText), code, engineText);
}

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::map<QString, std::weak_ptr<Database>>& registry() {
    static std::map<QString, std::weak_ptr<Database>> r;
    return r;
}

QString resolved(const QString& path) {
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // SQL's "X LIKE Y" calls like(Y, X): the pattern comes first.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both texts by their full length: a NUL inside one is a character like
    // any other, not its end.
    const auto text = [&](int i) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        return QString::fromUtf8(bytes, sqlite3_value_bytes(argv[i]));
    };
    const QString pattern = text(0);
    sqlite3_result_int(ctx, bv::platform::likeMatch(pattern, text(1)) ? 1 : 0);
}

int caseFoldCollation(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return bv::platform::compareFoldedUtf8(static_cast<const char*>(a), aBytes,
                                           static_cast<const char*>(b), bBytes);
}

} // namespace

bool DbError::busy() const {
    return isBusyCode(code_);
}

QString fileInUseMessage(const QString& file) {
    return u"The database file '%1' is in use by another till or program and did not become "
           "free in time. Wait until the other till has finished its work (or close the other "
           "program), then try again."_s.arg(file);
}

void requireWritable(const QString& path) {
    const QString file = Database::withDefaultExtension(path);
    const QFileInfo info(file);
    // A file that is not there is the opening's to report, in its words.
    if (!info.exists()) return;
    // access() answers for the mount as well, as the check at opening does.
    if (::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0 ||
        ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) != 0)
        throw DbError::engine(writeProtectedMessage(file, false), SQLITE_READONLY, {});
}

QString tooLongMessage(int limit) {
    return QStringLiteral("Your text length is too long. The maximum length for this field is "
                          "%1 characters. Please edit your entry.")
        .arg(limit);
}

void registerSqlFunctions(sqlite3* db) {
    // Jet patterns for LIKE, in place of SQLite's own.
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            likeFunction, nullptr, nullptr);
    sqlite3_create_collation_v2(db, kCaseFoldCollation, SQLITE_UTF8, nullptr, caseFoldCollation,
                                nullptr);
}

QString quoteIdentifier(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bind(const Params& params) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != static_cast<int>(params.size()))
        throw DbError(QStringLiteral("Internal error: %1 values given for %2 parameters.")
                          .arg(params.size())
                          .arg(expected));
    for (int i = 0; i < expected; ++i) {
        const QVariant& v = params[static_cast<size_t>(i)];
        int rc = SQLITE_OK;
        const int idx = i + 1;
        // A null QString is NULL, as an invalid QVariant is; only "" is empty
        // text.
        if (!v.isValid() || v.isNull() ||
            (v.typeId() == QMetaType::QString && v.toString().isNull())) {
            rc = sqlite3_bind_null(stmt_, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, idx, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt_, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, idx, v.toDouble());
                break;
            default: {
                const QString text = v.toString();
                if (text.contains(QChar(0))) throw DbError(nulMessage(db_.path()));
                const QByteArray utf8 = text.toUtf8();
                rc = sqlite3_bind_text(stmt_, idx, utf8.constData(), static_cast<int>(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) db_.fail(rc);
    }
}

void Statement::bindInteger(qint64 value) {
    sqlite3_reset(stmt_);
    const int rc = sqlite3_bind_int64(stmt_, 1, value);
    if (rc != SQLITE_OK) db_.fail(rc);
}

void Statement::bindUtf8(QByteArrayView text) {
    sqlite3_reset(stmt_);
    const int rc = sqlite3_bind_text(stmt_, 1, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_.fail(rc);
}

void Statement::bindUtf8Kept(int position, QByteArrayView text) {
    const int rc = sqlite3_bind_text(stmt_, position, text.data(), static_cast<int>(text.size()),
                                     SQLITE_STATIC);
    if (rc != SQLITE_OK) db_.fail(rc);
}

void Statement::clearBindings() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(stmt_);
    db_.fail(rc);
}

// A column's value taken once, then its type and content from the value:
// each sqlite3_column_ call takes the connection's mutex, a value's own
// calls do not, and a walk reads many columns. A text is made through
// `repeated` when there is one.
static QVariant variantOf(sqlite3_value* v, RepeatedText* repeated) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const QByteArrayView bytes(text, sqlite3_value_bytes(v));
        return repeated ? repeated->make(bytes) : QString::fromUtf8(bytes);
    }
    }
}

QVariant Statement::column(int i) const {
    return variantOf(sqlite3_column_value(stmt_, i), nullptr);
}

QString RepeatedText::make(QByteArrayView utf8) {
    if (held_ && QByteArrayView(bytes_) == utf8) return text_;
    bytes_.resize(utf8.size());
    if (!utf8.isEmpty()) std::memcpy(bytes_.data(), utf8.data(), static_cast<size_t>(utf8.size()));
    text_ = QString::fromUtf8(utf8);
    held_ = true;
    return text_;
}

QVariant Statement::column(int i, RepeatedText& repeated) const {
    return variantOf(sqlite3_column_value(stmt_, i), &repeated);
}

QString Statement::text(int i) const {
    if (sqlite3_column_type(stmt_, i) != SQLITE_TEXT) return column(i).toString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
}

QByteArrayView Statement::utf8(int i) const {
    // The text first, then its length, as the engine asks; both from the
    // column's value, taken once (as in column()).
    sqlite3_value* v = sqlite3_column_value(stmt_, i);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QByteArrayView(text, sqlite3_value_bytes(v)) : QByteArrayView();
}

qint64 Statement::integer(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

double Statement::real(int i) const {
    return sqlite3_column_double(stmt_, i);
}

int Statement::type(int i) const {
    return sqlite3_column_type(stmt_, i);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

// ----------------------------------------------------------------- Database

Database::Database(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    cache_.clear();
    sqlite3_close_v2(db_);
}

QString Database::withDefaultExtension(const QString& path) {
    const QFileInfo info(path);
    if (info.suffix().isEmpty() && !info.fileName().isEmpty() &&
        !info.fileName().endsWith(QLatin1Char('.')))
        return path + QStringLiteral(".mdb");
    return path;
}

std::shared_ptr<Database> Database::openConnection(const QString& path, int flags) {
    const QString file = withDefaultExtension(path);
    if (file.contains(QChar(0)))
        throw DbError(QStringLiteral("'%1' is not a valid path.").arg(file));
    sqlite3* handle = nullptr;
    // Always an absolute path: the connection takes URIs (for ATTACH), and a
    // name that happened to begin with "file:" must stay a file name.
    const QByteArray utf8 = QFileInfo(file).absoluteFilePath().toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &handle,
                                   flags | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                             : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw DbError::engine(cannotOpenMessage(file, msg), rc & 0xff, msg);
    }
    std::shared_ptr<Database> db(new Database(handle, file));
    db->fileId_ = fileIdentity(file);
    db->configure();
    return db;
}

void Database::configure() {
    sqlite3_busy_timeout(db_, defaultBusyTimeoutMs().load());
    sqlite3_extended_result_codes(db_, 1);
    registerSqlFunctions(db_);
    configureFile(u"main"_s, path_);
    exec(u"PRAGMA foreign_keys=ON"_s);
}

void Database::configureFile(const QString& schema, const QString& file) {
    const QString name = quoteIdentifier(schema);
    try {
        // The probe: a file that is not a database fails here, not later.
        scalar(u"SELECT count(*) FROM %1.sqlite_master"_s.arg(name));
    } catch (const DbError& e) {
        // A file another till holds is not a wrong file.
        if (e.busy()) throw DbError::engine(fileInUseMessage(file), e.code(), e.engineText());
        throw DbError(
            notDatabaseMessage(file, e.engineText().isEmpty() ? e.message() : e.engineText()));
    }
    refuseWriteProtected(schema, file);
    // A rollback journal works on a network share, where WAL does not.
    const QVariant mode = scalar(u"PRAGMA %1.journal_mode=DELETE"_s.arg(name));
    if (mode.toString().compare(u"delete"_s, Qt::CaseInsensitive) != 0)
        throw DbError(notDatabaseMessage(
            file, u"the file is in use in journal mode '%1'"_s.arg(mode.toString())));
    exec(u"PRAGMA %1.synchronous=FULL"_s.arg(name));
}

void Database::refuseWriteProtected(const QString& schema, const QString& file) {
    const QByteArray schemaUtf8 = schema.toUtf8();
    const QByteArray folder =
        QFile::encodeName(QFileInfo(QFileInfo(file).absoluteFilePath()).absolutePath());
    // access() answers for the mount as well: a read-only mount refuses even
    // the superuser, where the permission bits would not.
    if (sqlite3_db_readonly(db_, schemaUtf8.constData()) == 1 ||
        ::access(folder.constData(), W_OK | X_OK) != 0)
        throw DbError::engine(writeProtectedMessage(file), SQLITE_READONLY, {});
}

int Database::setDefaultBusyTimeout(int ms) {
    return defaultBusyTimeoutMs().exchange(ms);
}

void Database::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

QString Database::resolvedPath(const QString& path) {
    return resolved(withDefaultExtension(path));
}

void Database::attach(const QString& path, const QString& schema) {
    const QString file = withDefaultExtension(path);
    if (file.contains(QChar(0))) throw DbError(u"'%1' is not a valid path."_s.arg(file));
    if (!QFileInfo(file).isFile())
        throw DbError(cannotOpenMessage(file, u"there is no such file"_s));
    // As a URI with mode=rw, so that ATTACH never makes an empty file.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    uri.setQuery(u"mode=rw"_s);
    const QString name = quoteIdentifier(schema);
    exec(u"ATTACH DATABASE ? AS "_s + name, {uri.toString(QUrl::FullyEncoded)});
    try {
        configureFile(schema, file);
    } catch (const DbError&) {
        try {
            exec(u"DETACH DATABASE "_s + name);
        } catch (const DbError&) {
        }
        throw;
    }
}

std::shared_ptr<Database> Database::open(const QString& path) {
    const QString key = resolved(withDefaultExtension(path));
    std::lock_guard<std::mutex> guard(registryMutex());
    auto& slot = registry()[key];
    // A file replaced under the path since (a restore from a backup) is
    // another file: the connection to the old one would write where no
    // other till looks, or fail, until the program is started again.
    if (auto existing = slot.lock(); existing && existing->fileId_ == fileIdentity(key))
        return existing;
    auto db = openConnection(path, SQLITE_OPEN_READWRITE);
    slot = db;
    return db;
}

std::shared_ptr<Database> Database::openPrivate(const QString& path) {
    return openConnection(path, SQLITE_OPEN_READWRITE);
}

std::shared_ptr<Database> Database::create(const QString& path) {
    return openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Database::closeAll() {
    std::lock_guard<std::mutex> guard(registryMutex());
    registry().clear();
}

bool Database::heldElsewhere(const QString& path) {
    try {
        auto probe = openConnection(path, SQLITE_OPEN_READWRITE);
        probe->setBusyTimeout(0);
        // Taking the file for writing at once fails while any other
        // connection reads or writes it.
        probe->exec(u"BEGIN EXCLUSIVE"_s);
        probe->exec(u"ROLLBACK"_s);
        return false;
    } catch (const DbError& e) {
        return e.busy();
    }
}

void Database::fail(int rc) {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    const int code = rc & 0xff;
    if (code == SQLITE_CONSTRAINT) {
        // Length limits are CHECK constraints named "maxlen:Field:limit".
        static const QRegularExpression re(u"maxlen:([^:]+):(\\d+)"_s);
        const auto m = re.match(msg);
        if (m.hasMatch()) {
            const int limit = m.captured(2).toInt();
            throw DbError(tooLongMessage(limit), m.captured(1), limit);
        }
    }
    throwEngineError(path_, code, msg, rc);
}

Statement& Database::prepare(const QString& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) return *it->second;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    auto owned = std::make_unique<Statement>(*this, stmt);
    Statement& ref = *owned;
    cache_.emplace(sql, std::move(owned));
    return ref;
}

int Database::exec(const QString& sql, const Params& params) {
    Statement& st = prepare(sql);
    st.bind(params);
    while (st.step()) {
    }
    st.reset();
    return changes();
}

std::vector<Row> Database::query(const QString& sql, const Params& params,
                                 QStringList* columnNames) {
    Statement& st = prepare(sql);
    st.bind(params);
    std::vector<Row> rows;
    const int n = st.columnCount();
    if (columnNames) {
        columnNames->clear();
        for (int i = 0; i < n; ++i)
            columnNames->append(st.columnName(i));
    }
    while (st.step()) {
        Row row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(st.column(i));
        rows.push_back(std::move(row));
    }
    st.reset();
    return rows;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Statement& st = prepare(sql);
    st.bind(params);
    QVariant v;
    if (st.step()) v = st.column(0);
    st.reset();
    return v;
}

void Database::execScript(const QString& sql) {
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throwEngineError(path_, rc & 0xff, msg);
    }
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

bool Database::inTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

Database::Moment Database::moment() {
    return {scalar(QStringLiteral("PRAGMA data_version")).toLongLong(),
            static_cast<qint64>(sqlite3_total_changes64(db_))};
}

const Database::TableColumns& Database::tableColumns(const QString& table) {
    const qint64 version = schemaVersion();
    const auto known = columns_.find(table);
    if (known != columns_.end() && known->second.first == version) return known->second.second;
    TableColumns t;
    for (const Row& r :
         query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        t.names.append(r[0].toString());
    for (int i = 0; i < t.names.size(); ++i) {
        t.byName.insert(t.names[i], i);
        t.byLowerName.insert(t.names[i].toLower(), i);
    }
    auto& entry = columns_[table];
    entry = {version, std::move(t)};
    return entry.second;
}

qint64 Database::schemaVersion() {
    return scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    open_ = true;
}

Transaction::Transaction(Database& db, const QStringList& tables) : db_(db) {
    db_.exec(QStringLiteral("BEGIN"));
    open_ = true;
    try {
        // A delete of no row takes its file's write lock and changes nothing.
        for (const QString& table : tables)
            db_.exec(QStringLiteral("DELETE FROM %1 WHERE 0").arg(table));
    } catch (...) {
        // The destructor of an object not yet made does not run.
        try {
            rollback();
        } catch (...) {
        }
        throw;
    }
}

Transaction::~Transaction() {
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // A rollback that fails leaves SQLite to roll back on close.
        }
    }
}

void Transaction::commit() {
    db_.exec(QStringLiteral("COMMIT"));
    open_ = false;
}

void Transaction::rollback() {
    open_ = false;
    if (db_.inTransaction()) db_.exec(QStringLiteral("ROLLBACK"));
}

// ---------------------------------------------------------- ReadTransaction

ConnectionLock::ConnectionLock(Database& db) : mutex_(sqlite3_db_mutex(db.handle())) {
    sqlite3_mutex_enter(mutex_);
}

ConnectionLock::~ConnectionLock() {
    sqlite3_mutex_leave(mutex_);
}

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
    if (db_.inTransaction()) return;
    db_.exec(QStringLiteral("BEGIN"));
    open_ = true;
}

ReadTransaction::~ReadTransaction() {
    if (!open_ || !db_.inTransaction()) return;
    try {
        // Only reads ran: the commit gives the shared lock back.
        db_.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            db_.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
    }
}

} // namespace bv::platform
