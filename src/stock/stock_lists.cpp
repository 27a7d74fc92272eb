#include "stock/stock_lists.h"

#include "data/number_text.h"

namespace bv::stock {

using namespace Qt::StringLiterals;
using Kind = StockFilter::Kind;

const std::vector<StockOperationInfo>& stockOperations() {
    using enum StockOperation;
    constexpr auto Col = OrderFrom::Column;
    constexpr auto Box = OrderFrom::SortBox;
    constexpr auto Tab = OrderFrom::Table;
    constexpr auto Ticked = CountRule::WhenTicked;
    constexpr auto Keep = QueryModeRule::Keep;
    static const std::vector<StockOperationInfo> table = {
        {SortByGroup, u"Group"_s, Col, u"Group"_s, Kind::None, 1, u"Group"_s, Ticked, Keep},
        {SortByItem, u"Item"_s, Col, u"Item"_s, Kind::None, 2, u"Item"_s, Ticked, Keep},
        {SortByStockNo, u"StockNo"_s, Col, u"StockNo"_s, Kind::None, 3, u"Stock No"_s, Ticked,
         Keep},
        {SortBySupplier, u"Supplier"_s, Col, u"Supplier"_s, Kind::None, 4, u"Supplier"_s, Ticked,
         Keep},
        {SortByCategory, u"Category"_s, Col, u"Category"_s, Kind::None, 7, u"Category"_s,
         CountRule::Always, Keep},
        {SortByBarcodeNo, u"BarcodeNo"_s, Col, u"BarcodeNo"_s, Kind::None, 8, u"Barcode No"_s,
         Ticked, Keep},
        {SortByPriceCat, u"PriceCat"_s, Col, u"PriceCat"_s, Kind::None, 9, u"Price Category"_s,
         Ticked, Keep},
        {SortByCost, u"Cost"_s, Col, u"Cost"_s, Kind::None, 10, u"Item Cost"_s, Ticked, Keep},
        {SortByLongDescript, u"Script"_s, Col, u"LongDescript"_s, Kind::None, 11,
         u"Long Description"_s, Ticked, Keep},
        {SortByStockCount, u"StockCount"_s, Col, u"StockCount"_s, Kind::None, 12, u"Stock Count"_s,
         Ticked, Keep},
        {SortByReorderLevel, u"Reorder"_s, Col, u"Reorder"_s, Kind::None, 13, u"Reorders"_s, Ticked,
         Keep},
        {Specials, {}, Box, {}, Kind::Specials, 6, u"Specials"_s, Ticked, QueryModeRule::Clear},
        {LowStock, {}, Box, {}, Kind::LowStock, 5, u"Low Stock"_s, Ticked, QueryModeRule::Clear},
        {Reorder, {}, Box, {}, Kind::Reorder, 13, u"Reorders"_s, Ticked, QueryModeRule::Clear},
        {RunQuery, {}, Box, {}, Kind::Compare, -1, u"Query"_s, Ticked, QueryModeRule::Set},
        {SearchFill, {}, Tab, {}, Kind::None, 1, u"Search"_s, CountRule::Never, Keep},
        {SearchFind, {}, Tab, {}, Kind::Find, -1, u"Find"_s, CountRule::Never, Keep},
    };
    return table;
}

const StockOperationInfo& operationInfo(StockOperation op) {
    return stockOperations().at(static_cast<size_t>(op));
}

const QStringList& sortByChoices() {
    static const QStringList list{u"BarcodeNo"_s,  u"Category"_s, u"Cost"_s,       u"Group"_s,
                                  u"Item"_s,       u"PriceCat"_s, u"Reorder"_s,    u"Script"_s,
                                  u"StockCount"_s, u"StockNo"_s,  u"StockValue"_s, u"Supplier"_s};
    return list;
}

const QStringList& queryFieldChoices() {
    static const QStringList list{u"BarcodeNo"_s, u"Category"_s,   u"Cost"_s,    u"Item"_s,
                                  u"PriceCat"_s,  u"Reorder"_s,    u"Script"_s,  u"StockCount"_s,
                                  u"StockNo"_s,   u"StockValue"_s, u"Supplier"_s};
    return list;
}

const QStringList& searchFieldChoices() {
    static const QStringList list{u"BarcodeNo"_s,    u"Category"_s, u"Item"_s,
                                  u"LongDescript"_s, u"StockNo"_s,  u"Supplier"_s};
    return list;
}

std::optional<StockOperation> sortForChoice(const QString& choice) {
    for (const StockOperationInfo& i : stockOperations())
        if (!i.sortChoice.isEmpty() && i.sortChoice == choice) return i.operation;
    return std::nullopt;
}

std::optional<StockOrder> operationOrder(StockOperation op, const QString& sortBy) {
    const StockOperationInfo& info = operationInfo(op);
    StockFilter filter;
    filter.kind = info.filter;
    switch (info.orderFrom) {
    case OrderFrom::Column:
        return StockOrder::by(*stockColumn(info.column), filter);
    case OrderFrom::SortBox:
        if (const auto c = stockColumn(sortBy)) return StockOrder::by(*c, filter);
        return std::nullopt;
    case OrderFrom::Table:
        break;
    }
    StockOrder order = StockOrder::table();
    order.filter = filter;
    return order;
}

std::variant<StockOrder, QueryProblem> freeQuery(const QueryBoxes& boxes) {
    if (boxes.value.isEmpty()) return QueryProblem::EmptyValue;
    const auto column = stockColumn(boxes.field);
    if (!column) return QueryProblem::Field;
    const auto op = queryOperator(boxes.op);
    if (!op) return QueryProblem::Operator;
    const auto sortColumn = stockColumn(boxes.sortBy);
    if (!sortColumn) return QueryProblem::SortField;
    StockFilter filter;
    filter.kind = Kind::Compare;
    filter.column = *column;
    filter.op = *op;
    if (column->number && *op != QueryOperator::Like) {
        // A text is no number to compare with: the engine would order it
        // after every number and find all rows or none.
        if (!data::isStrictNumber(boxes.value)) return QueryProblem::NotANumber;
        filter.value = data::parseNumber(boxes.value);
    } else {
        filter.value = boxes.value;
    }
    return StockOrder::by(*sortColumn, filter);
}

platform::MsgBoxRequest queryProblemBox(QueryProblem problem) {
    platform::MsgBoxRequest box;
    box.title = u"Incomplete Query"_s;
    box.icon = platform::MsgIcon::Warning;
    switch (problem) {
    case QueryProblem::EmptyValue:
    case QueryProblem::NotANumber:
        box.text = u"Please enter a valid text or number in the box."_s;
        break;
    case QueryProblem::Field:
        box.text = u"Please choose the field to query from the list of the Query by box."_s;
        break;
    case QueryProblem::Operator:
        box.text = u"Please choose one of the operators <, <=, <>, =, >, >= or Like."_s;
        break;
    case QueryProblem::SortField:
        box.text = u"Please choose the field to sort by from the list of the Sort by box."_s;
        break;
    }
    return box;
}

} // namespace bv::stock
