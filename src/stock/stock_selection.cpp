#include "stock/stock_selection.h"

#include "data/folded_index.h"
#include "data/schema.h"
#include "data/stock_counts.h"
#include "platform/text_compare.h"

#include <algorithm>
#include <mutex>

namespace bv::stock {

using platform::quoteIdentifier;

namespace {

using Kind = StockFilter::Kind;

const data::TableDef& stockTable() {
    static const data::TableDef* t =
        data::findTable(QStringLiteral("Stock.mdb"), QStringLiteral("Table1"));
    return *t;
}

bool numberKind(data::FieldKind kind) {
    switch (kind) {
    case data::FieldKind::Key:
    case data::FieldKind::Number:
    case data::FieldKind::Money:
    case data::FieldKind::Int16:
    case data::FieldKind::Int32:
    case data::FieldKind::Flag:
        return true;
    case data::FieldKind::Text:
    case data::FieldKind::NumText:
    case data::FieldKind::Date:
    case data::FieldKind::DateTime:
        break;
    }
    return false;
}

// A column as the statement names it; a text column compares by the
// program's case-folding collation.
QString compared(const StockColumn& c) {
    QString sql = quoteIdentifier(c.name);
    if (!c.number) sql += QStringLiteral(" COLLATE ") + QLatin1String(platform::kCaseFoldCollation);
    return sql;
}

const char* sqlOperator(QueryOperator op) {
    switch (op) {
    case QueryOperator::Less:
        return "<";
    case QueryOperator::LessOrEqual:
        return "<=";
    case QueryOperator::NotEqual:
        return "<>";
    case QueryOperator::Equal:
        return "=";
    case QueryOperator::Greater:
        return ">";
    case QueryOperator::GreaterOrEqual:
        return ">=";
    case QueryOperator::Like:
        break;
    }
    return "LIKE";
}

} // namespace

std::optional<StockColumn> stockColumn(const QString& text) {
    const QString name = text.trimmed();
    if (name.compare(QLatin1String("Script"), Qt::CaseInsensitive) == 0)
        return StockColumn{QStringLiteral("LongDescript"), false};
    for (const data::FieldDef& f : stockTable().fields)
        if (name.compare(f.name, Qt::CaseInsensitive) == 0)
            return StockColumn{f.name, numberKind(f.kind)};
    return std::nullopt;
}

const QStringList& queryOperatorTexts() {
    static const QStringList texts{
        QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>"),  QStringLiteral("="),
        QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("Like")};
    return texts;
}

std::optional<QueryOperator> queryOperator(const QString& text) {
    const QString t = text.trimmed();
    const QStringList& all = queryOperatorTexts();
    for (int i = 0; i < all.size(); ++i)
        if (t.compare(all[i], Qt::CaseInsensitive) == 0) return static_cast<QueryOperator>(i);
    return std::nullopt;
}

StockOrder StockOrder::group() {
    return by(*stockColumn(QStringLiteral("Group")));
}

StockOrder StockOrder::item() {
    return by(*stockColumn(QStringLiteral("Item")));
}

QString orderBy(const StockOrder& order) {
    if (!order.column) return {};
    QString sql = compared(*order.column);
    if (order.column->name != QLatin1String("Item"))
        sql += QStringLiteral(", ") + compared(*stockColumn(QStringLiteral("Item")));
    return sql;
}

QString whereOf(const StockFilter& filter, platform::Params& params) {
    switch (filter.kind) {
    case Kind::None:
        return {};
    case Kind::Specials:
        return QStringLiteral("\"UseSpecial\" <> 0");
    case Kind::LowStock:
        return QStringLiteral("\"StockCount\" <= \"LowStockAlarm\"");
    case Kind::Reorder:
        return QStringLiteral("\"StockCount\" <= \"Reorder\"");
    case Kind::Compare:
        params.push_back(filter.value);
        // The old engine's patterns match the text of any column; the other
        // operators compare as the column's kind.
        if (filter.op == QueryOperator::Like)
            return quoteIdentifier(filter.column.name) + QStringLiteral(" LIKE ?");
        return compared(filter.column) + QLatin1Char(' ') + QLatin1String(sqlOperator(filter.op)) +
               QStringLiteral(" ?");
    case Kind::Find:
        params.push_back(filter.value);
        return quoteIdentifier(filter.column.name) + QStringLiteral(" COLLATE ") +
               QLatin1String(platform::kCaseFoldCollation) + QStringLiteral(" = ?");
    }
    return {};
}

StockSelection::StockSelection(std::shared_ptr<platform::Database> stock, StockOrder order)
    : db_(std::move(stock)), order_(order) {}

bool StockSelection::noCaseIndexed(const QStringList& fields) {
    // Asked once for each connection and schema of the file, not at every
    // opening of the window: the look through the indexes takes longer than
    // the first rows of an order. (An index dropped unseen would only make
    // the statements slower, never their rows other.)
    struct Known {
        std::weak_ptr<platform::Database> db;
        qint64 schema;
        QString fields;
        bool indexed;
    };
    static std::mutex guard;
    static std::vector<Known> known;
    const qint64 schema = db_->schemaVersion();
    const QString key = fields.join(QLatin1Char('\n'));
    {
        const std::lock_guard<std::mutex> lock(guard);
        std::erase_if(known, [](const Known& k) { return k.db.expired(); });
        for (const Known& k : known)
            if (k.db.lock() == db_ && k.schema == schema && k.fields == key) return k.indexed;
    }
    const bool indexed = data::hasNoCaseIndex(*db_, QStringLiteral("Table1"), fields);
    const std::lock_guard<std::mutex> lock(guard);
    std::erase_if(known, [&](const Known& k) { return k.db.lock() == db_ && k.fields == key; });
    known.push_back({db_, schema, key, indexed});
    return indexed;
}

std::optional<std::vector<data::Condition>> StockSelection::indexedEquals(const StockFilter& f) {
    const bool equals =
        f.kind == Kind::Find || (f.kind == Kind::Compare && f.op == QueryOperator::Equal);
    if (!equals || f.column.number || f.value.typeId() != QMetaType::QString) return std::nullopt;
    const QString value = f.value.toString();
    if (!data::isAscii(value) || !noCaseIndexed({f.column.name})) return std::nullopt;
    return data::foldedEqualParts(f.column.name, value);
}

StockSelection::Source StockSelection::source(const StockOrder& order) {
    const QString table = QStringLiteral("Table1");
    platform::Params params;
    QString where;
    // A find or a query's "=" on a text column with a NOCASE index, for a
    // text in ASCII alone, reads its few rows through the index: the same
    // rows as the case-folding comparison of every row finds.
    const auto parts = indexedEquals(order.filter);
    if (parts) {
        data::Condition c = data::foldedEqualCondition(table, *parts);
        where = std::move(c.where);
        params = std::move(c.params);
    } else {
        where = whereOf(order.filter, params);
    }
    // An order whose columns a NOCASE index holds in turn (the Group order,
    // the Item order) walks that index. It is the case-folding order too
    // unless letters beyond A to Z are told apart by their case, or sort
    // apart from where their folded forms sort: the walk checks every row
    // against the one before it, and on the first out of place the sorting
    // statement runs, so the order is exactly its own.
    QStringList columns;
    if (order.column && !order.column->number) {
        columns << order.column->name;
        if (order.column->name != QLatin1String("Item")) columns << QStringLiteral("Item");
    }
    const bool whole = order.filter.kind == Kind::None;
    const bool sameColumn = parts && order.filter.column.name == columns.value(0);
    if (columns.isEmpty() || !(whole || sameColumn) || !noCaseIndexed(columns))
        return {std::move(where), std::move(params), orderBy(order), {}};
    auto db = db_;
    if (parts) {
        auto keys = [db, table, columns, parts]() -> std::optional<platform::KeysRead> {
            QString select = QStringLiteral("SELECT rowid");
            QString sort;
            for (const QString& c : columns) {
                select += QStringLiteral(", ") + quoteIdentifier(c);
                sort += quoteIdentifier(c) + QStringLiteral(" COLLATE NOCASE, ");
            }
            select += QStringLiteral(" FROM ") + quoteIdentifier(table);
            // The rows of the short ranges hold letters beyond ASCII: the
            // sorting statement places them. Without them the NOCASE
            // equality holds every row, in the index's order.
            for (size_t i = 1; i < parts->size(); ++i) {
                const data::Condition& range = (*parts)[i];
                if (!db->query(select + QStringLiteral(" WHERE ") + range.where +
                                   QStringLiteral(" LIMIT 1"),
                               range.params)
                         .empty())
                    return std::nullopt;
            }
            select += QStringLiteral(" WHERE ") + parts->front().where;
            platform::Statement& st =
                db->prepare(select + QStringLiteral(" ORDER BY ") + sort + QStringLiteral("rowid"));
            st.bind(parts->front().params);
            auto found = data::keysInFoldedOrder(st, static_cast<int>(columns.size()));
            if (!found) return std::nullopt;
            return platform::KeysRead{std::move(*found), {}, {}};
        };
        return {std::move(where), std::move(params), orderBy(order), std::move(keys)};
    }
    // The whole table: its first rows at once, the others when first needed,
    // in pieces (data::FoldedKeys).
    auto keys = [db, table, columns]() -> std::optional<platform::KeysRead> {
        auto walk = std::make_shared<data::FoldedKeys>(db, table, columns);
        bool done = false;
        auto first = walk->next(kFirstRows, platform::KeyList(), done);
        if (!first) return std::nullopt;
        platform::KeysRead out{std::move(*first), {}, {}};
        if (done) return out;
        out.more = [walk](size_t wanted, const platform::KeyList& held, bool& done) {
            auto more = walk->next(wanted, held, done);
            return more ? std::move(*more) : std::vector<qint64>();
        };
        out.count = [walk] { return walk->count(); };
        return out;
    };
    return {std::move(where), std::move(params), orderBy(order), std::move(keys)};
}

std::unique_ptr<platform::Recordset> StockSelection::run(const StockOrder& order) {
    Source s = source(order);
    if (s.keys)
        return std::make_unique<platform::Recordset>(db_, QStringLiteral("Table1"), s.where,
                                                     std::move(s.params), s.orderBy,
                                                     std::move(s.keys));
    return std::make_unique<platform::Recordset>(db_, QStringLiteral("Table1"), s.where,
                                                 std::move(s.params), s.orderBy,
                                                 platform::RecordsetMode::Keyset);
}

void StockSelection::setOrder(StockOrder order) {
    // A refused statement leaves the rows. The record set stays, with its
    // columns as read.
    if (rows_) {
        Source s = source(order);
        rows_->reselect(std::move(s.where), std::move(s.params), std::move(s.orderBy),
                        std::move(s.keys));
    } else {
        rows_ = run(order);
    }
    order_ = std::move(order);
}

platform::Recordset& StockSelection::rows() {
    if (!rows_) rows_ = run(order_);
    return *rows_;
}

void StockSelection::requery() {
    if (!rows_) {
        rows(); // reading it is running it
        return;
    }
    rows_->requery();
}

bool StockSelection::beforeFirst() {
    // A source not read yet that holds the whole table is empty exactly when
    // the table is.
    if (!rows_ && order_.filter.kind == Kind::None)
        return db_->scalar(QStringLiteral("SELECT 1 FROM Table1 LIMIT 1")).isNull();
    return rows().bof();
}

bool StockSelection::readCurrent() {
    rows().refreshCurrent();
    return rows().hasCurrent();
}

namespace {

// The fields of an edit or an addition begun, written; a failure leaves no
// edit pending.
void write(platform::Recordset& r, const std::vector<std::pair<QString, QVariant>>& fields) {
    try {
        for (const auto& [name, value] : fields)
            r.setField(name, value);
        r.update();
    } catch (...) {
        r.cancelUpdate();
        throw;
    }
}

} // namespace

void StockSelection::store(const std::vector<std::pair<QString, QVariant>>& fields) {
    if (fields.empty()) return;
    platform::Recordset& r = rows();
    r.edit();
    write(r, fields);
}

void StockSelection::add(const std::vector<std::pair<QString, QVariant>>& fields) {
    platform::Recordset& r = rows();
    const int current = r.position();
    r.addNew();
    write(r, fields);
    r.moveTo(current);
}

StockSelection::Deleted StockSelection::deleteCurrent(data::MultiUserInterlock& interlock) {
    platform::Recordset& r = rows();
    const qint64 k = r.key();
    if (k == 0) return Deleted::NoRow;
    if (!data::deleteStockItemLocked(*db_, interlock, k)) {
        // Not deleted: either the wait gave up, or there was nothing left.
        if (!db_->scalar(QStringLiteral("SELECT 1 FROM Table1 WHERE ID = ?"), {k}).isNull())
            return Deleted::Busy;
        r.forgetCurrent();
        return Deleted::Gone;
    }
    r.forgetCurrent();
    return Deleted::Yes;
}

} // namespace bv::stock
