// The operations that replace the stock window's selection: the eleven
// orders of the "Sort by" box, the three fixed queries ("&Specials", "Lo&w
// Stock", "R&eorder"), the free query ("Run &Query") and the search frame's
// fill and find. One table gives each its StockSortCode, its order label,
// whether it counts the rows and what it does to StockQueryMode; the stock
// report takes its title from the code the last one left.
#pragma once

#include "stock/stock_selection.h"

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace bv::stock {

enum class StockOperation {
    SortByGroup,
    SortByItem,
    SortByStockNo,
    SortBySupplier,
    SortByCategory,
    SortByBarcodeNo,
    SortByPriceCat,
    SortByCost,
    SortByLongDescript,
    SortByStockCount,
    SortByReorderLevel,
    Specials,
    LowStock,
    Reorder,
    RunQuery,
    SearchFill,
    SearchFind,
};

// Where an operation's order comes from.
enum class OrderFrom {
    Column,  // its own column, then Item
    SortBox, // the column the "Sort by" box names, then Item
    Table,   // the table's own order
};
enum class CountRule { WhenTicked, Always, Never };
enum class QueryModeRule { Keep, Clear, Set };

struct StockOperationInfo {
    StockOperation operation;
    // The "Sort by" entry that runs it (the eleven orders only).
    QString sortChoice;
    OrderFrom orderFrom;
    QString column; // OrderFrom::Column
    StockFilter::Kind filter;
    // The StockSortCode it sets; -1 leaves the code as it is.
    int sortCode;
    QString label; // StockOrderLabel
    CountRule count;
    QueryModeRule queryMode;
};

// The table, one row per operation, in the order of the enumeration.
const std::vector<StockOperationInfo>& stockOperations();
const StockOperationInfo& operationInfo(StockOperation op);

// The lists of the frames' boxes.
const QStringList& sortByChoices();      // "Sort by"
const QStringList& queryFieldChoices();  // "Query by"
const QStringList& searchFieldChoices(); // the search frame's fields, sorted

// A choice of the "Sort by" list: the sort it runs, or nothing ("StockValue"
// and any text outside the list run none).
std::optional<StockOperation> sortForChoice(const QString& choice);

// The order of a sort or a fixed query, the fixed queries ordered by the
// "Sort by" text `sortBy`; nothing when that text names no column.
std::optional<StockOrder> operationOrder(StockOperation op, const QString& sortBy = {});

// What the "Sorts and Queries" frame's boxes hold for "Run &Query".
struct QueryBoxes {
    QString sortBy; // StockSortBy
    QString field;  // StockQueryField
    QString op;     // StockQueryOperator
    QString value;  // StockQueryValue
};

// Why a free query cannot run.
enum class QueryProblem {
    EmptyValue, // nothing in the value box
    NotANumber, // a number column compared with a text that is no number
    Field,      // the "Query by" text names no column of Table1
    Operator,   // not one of the seven operators
    SortField,  // the "Sort by" text names no column of Table1
};

// The free query the boxes describe: the rows whose column stands in the
// operator's relation to the value (numbers compared as numbers, text
// ignoring letter case, Like by the old engine's patterns), ordered by the
// "Sort by" column, then Item. Or why it cannot run.
std::variant<StockOrder, QueryProblem> freeQuery(const QueryBoxes& boxes);

// The "Incomplete Query" box for a problem; which box the focus goes back to
// is the window's.
platform::MsgBoxRequest queryProblemBox(QueryProblem problem);

} // namespace bv::stock
