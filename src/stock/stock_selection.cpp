#include "stock/stock_selection.h"

#include "data/schema.h"
#include "data/stock_counts.h"
#include "platform/text_compare.h"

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

namespace {

std::unique_ptr<platform::Recordset> run(const std::shared_ptr<platform::Database>& db,
                                         const StockOrder& order) {
    platform::Params params;
    const QString where = whereOf(order.filter, params);
    return std::make_unique<platform::Recordset>(db, QStringLiteral("Table1"), where,
                                                 std::move(params), orderBy(order),
                                                 platform::RecordsetMode::Keyset);
}

} // namespace

void StockSelection::setOrder(StockOrder order) {
    // Run before anything is replaced: a refused statement leaves the rows.
    auto next = run(db_, order);
    rows_ = std::move(next);
    order_ = std::move(order);
}

platform::Recordset& StockSelection::rows() {
    if (!rows_) rows_ = run(db_, order_);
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
