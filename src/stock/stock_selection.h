// The stock window's selection: the stock items of Table1 in one order, with
// one current row. It holds the row keys alone (a shop's whole stock opens in
// the time of its key query) and reads the current row by its key, so a row
// shows what is stored now and a row deleted at another till reads as no row.
//
// Its source is an order from a fixed list, never SQL text: the orders'
// column names come from here, and nothing an operator types reaches the
// statement.
#pragma once

#include "data/interlock.h"
#include "platform/recordset.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace bv::stock {

enum class StockOrder {
    Table, // the table's own order, as the window loads
    Group, // by group, then item name: the Group sort
    Item,  // by item name
};

class StockSelection {
public:
    // The selection of `stock`'s Table1 in `order`. Nothing is read until the
    // selection is first used.
    explicit StockSelection(std::shared_ptr<platform::Database> stock,
                            StockOrder order = StockOrder::Table);

    platform::Database& database() { return *db_; }
    StockOrder order() const { return order_; }
    // Makes `order` the source; it is read when the selection is next used
    // (requery() reads it at once).
    void setOrder(StockOrder order);
    // Runs the source again; the first row becomes current. Throws DbError.
    void requery();

    // Whether the selection stands before its first row: it is empty, or a
    // move went back past its first row. A source not read yet answers as it
    // would once read, without reading its keys.
    bool beforeFirst();

    int recordCount() { return rows().recordCount(); }
    bool eof() { return rows().eof(); }
    bool bof() { return rows().bof(); }
    bool empty() { return recordCount() == 0; }
    int position() { return rows().position(); }

    void moveFirst() { rows().moveFirst(); }
    void moveLast() { rows().moveLast(); }
    void moveNext() { rows().moveNext(); }
    void movePrevious() { rows().movePrevious(); }
    void moveTo(int position) { rows().moveTo(position); }

    // The current row's key; 0 when there is none.
    qint64 key() { return rows().key(); }
    // A field of the current row as stored now: null when there is no current
    // row or it was deleted meanwhile.
    QVariant field(const QString& name) { return rows().field(name); }
    // Reads the current row afresh; false when there is none or it is gone.
    bool readCurrent();
    bool hasCurrent() { return rows().hasCurrent(); }

    // The fields of the current row, written in one UPDATE by its key. Throws
    // DbError (nothing written): the row is gone, a text is too long, the
    // file is held.
    void store(const std::vector<std::pair<QString, QVariant>>& fields);
    // A new row with these fields, in one INSERT. It joins the selection at
    // its end but does not become the current row. Throws DbError (nothing
    // written).
    void add(const std::vector<std::pair<QString, QVariant>>& fields);
    // Deletes the current row while holding the stock write lock, so that no
    // till writes stock counts or adds items meanwhile; the row that followed
    // becomes current. Busy: the lock wait gave up and nothing was deleted.
    // Gone: another till had deleted it already (it leaves the selection
    // too). Throws DbError.
    enum class Deleted { Yes, Busy, Gone, NoRow };
    Deleted deleteCurrent(data::MultiUserInterlock& interlock);

    platform::Recordset& rows();

private:
    std::shared_ptr<platform::Database> db_;
    StockOrder order_;
    std::unique_ptr<platform::Recordset> rows_;
};

// The column list an order sorts by (quoted names from the program's own
// list; the row key follows them).
QString orderBy(StockOrder order);

} // namespace bv::stock
