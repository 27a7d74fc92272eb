#include "stock/stock_selection.h"

#include "data/stock_counts.h"

namespace bv::stock {

using platform::quoteIdentifier;

QString orderBy(StockOrder order) {
    switch (order) {
    case StockOrder::Group:
        return quoteIdentifier(QStringLiteral("Group")) + QStringLiteral(", ") +
               quoteIdentifier(QStringLiteral("Item"));
    case StockOrder::Item:
        return quoteIdentifier(QStringLiteral("Item"));
    case StockOrder::Table:
        break;
    }
    return {};
}

StockSelection::StockSelection(std::shared_ptr<platform::Database> stock, StockOrder order)
    : db_(std::move(stock)), order_(order) {}

void StockSelection::setOrder(StockOrder order) {
    order_ = order;
    rows_.reset();
}

platform::Recordset& StockSelection::rows() {
    if (!rows_)
        rows_ = std::make_unique<platform::Recordset>(db_, QStringLiteral("Table1"), QString(),
                                                      platform::Params{}, orderBy(order_),
                                                      platform::RecordsetMode::Keyset);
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
    // Every order holds the whole table: a fresh one is empty exactly when
    // the table is.
    if (!rows_) return db_->scalar(QStringLiteral("SELECT 1 FROM Table1 LIMIT 1")).isNull();
    return rows_->bof();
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
