// The stock window's selection: the stock items of Table1 in one order, with
// one current row. It holds the row keys alone (a shop's whole stock opens in
// the time of its key query) and reads the current row by its key, so a row
// shows what is stored now and a row deleted at another till reads as no row.
//
// Its source is an order descriptor, never SQL text: the column names come
// from the schema's own list, the operators from a fixed one, and a value
// the operator typed is bound to the statement.
#pragma once

#include "data/folded_index.h"
#include "data/interlock.h"
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bv::stock {

// A field of Table1 that an order or a query may name: one of the table's
// own columns as the schema lists them, or "Script", the window's label of
// LongDescript.
struct StockColumn {
    QString name;        // the column, as the schema spells it
    bool number = false; // compared and sorted as a number
    bool operator==(const StockColumn&) const = default;
};

// The column that `text` names (letter case aside), or nothing: a text that
// names no column never reaches a statement.
std::optional<StockColumn> stockColumn(const QString& text);

// The seven operators of a free query, in the order of their list.
enum class QueryOperator { Less, LessOrEqual, NotEqual, Equal, Greater, GreaterOrEqual, Like };
const QStringList& queryOperatorTexts();
// The operator that `text` is ("like" in any case), or nothing.
std::optional<QueryOperator> queryOperator(const QString& text);

// Which rows an order holds: all of them, or those of a fixed query, a free
// query or the search's find.
struct StockFilter {
    enum class Kind {
        None,
        Specials, // UseSpecial ticked
        LowStock, // StockCount <= LowStockAlarm
        Reorder,  // StockCount <= Reorder
        Compare,  // column operator value
        Find,     // column = value, as text
    };
    Kind kind = Kind::None;
    StockColumn column;                      // Compare, Find
    QueryOperator op = QueryOperator::Equal; // Compare
    // Compare, Find: bound to the statement, never part of its text. A
    // number column's value is a number (except for Like, whose pattern is
    // text).
    QVariant value;
    bool operator==(const StockFilter&) const = default;
};

// The source of the selection: the rows of a filter in the order of one
// column, then of Item (the row key breaks the last ties), or the table's
// own order.
struct StockOrder {
    std::optional<StockColumn> column; // none: the table's order
    StockFilter filter;
    bool operator==(const StockOrder&) const = default;

    static StockOrder table() { return {}; }
    static StockOrder by(StockColumn c, StockFilter f = {}) { return {std::move(c), std::move(f)}; }
    // The Group sort's order and the Item sort's.
    static StockOrder group();
    static StockOrder item();
};

// The statement's ORDER BY columns (quoted; text ignoring letter case as
// platform/text_compare.h compares it), empty for the table's order.
QString orderBy(const StockOrder& order);
// Its WHERE condition, empty for all rows; the values go into `params`.
QString whereOf(const StockFilter& filter, platform::Params& params);

class StockSelection {
public:
    // An order of the whole table that a NOCASE index holds reads this many
    // keys (a few more where the index cannot tell that no later row comes
    // before them) before its first row shows; the others when a move, a
    // count, a find or an addition first needs them.
    static constexpr size_t kFirstRows = 8;

    // The selection of `stock`'s Table1 in `order`. Nothing is read until the
    // selection is first used.
    explicit StockSelection(std::shared_ptr<platform::Database> stock,
                            StockOrder order = StockOrder::table());

    platform::Database& database() { return *db_; }
    const StockOrder& order() const { return order_; }
    // Whether the source has been read (it is read when first used).
    bool isRead() const { return rows_ != nullptr; }
    // Runs `order` and makes it the source, its first row current. Throws
    // DbError when the file refuses it: the selection, its source and its
    // current row are then as they were.
    void setOrder(StockOrder order);
    // Runs the source again; the first row becomes current. Throws DbError.
    void requery();

    // Whether the selection stands before its first row: it is empty, or a
    // move went back past its first row. A source not read yet answers as it
    // would once read, without reading its keys.
    bool beforeFirst();

    int recordCount() { return rows().recordCount(); }
    // The same without reading the keys not read yet where the file tells
    // their number. Throws DbError.
    int count() { return rows().countRows(); }
    bool eof() { return rows().eof(); }
    bool bof() { return rows().bof(); }
    bool empty() { return rows().empty(); }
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
    // The statement of `order` and, where the NOCASE indexes serve it, the
    // quicker way to its keys.
    struct Source {
        QString where;
        platform::Params params;
        QString orderBy;
        platform::KeyReader keys;
    };
    Source source(const StockOrder& order);
    std::unique_ptr<platform::Recordset> run(const StockOrder& order);
    // The filter's rows as conditions a NOCASE index serves, or nothing when
    // none does.
    std::optional<std::vector<data::Condition>> indexedEquals(const StockFilter& filter);
    bool noCaseIndexed(const QStringList& fields);

    std::shared_ptr<platform::Database> db_;
    StockOrder order_;
    std::unique_ptr<platform::Recordset> rows_;
};

} // namespace bv::stock
