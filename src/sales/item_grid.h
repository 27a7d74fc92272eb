// What the sales screen's item grid shows: the stock items of one group, in
// the order the owner chose, each turned into the snapshot an item button
// holds (caption, prices at the till's level, unit, code, counts, tool tip).
// No widgets here; the window writes these cells onto its buttons.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bv::platform {
class Database;
}

namespace bv::sales {

constexpr int kGridCells = 62;

// The stock columns the grid reads for the till's price level.
struct PriceColumns {
    QString PriceExclTaxColumn = QStringLiteral("PriceExclTax");
    QString PriceInclTaxColumn = QStringLiteral("SPITA");
    QString SpecialFlagColumn = QStringLiteral("UseSpecial");
};

// The till's price levels, as the maintenance hub offers them: "Price A",
// "Price B", "Price C", "Special".
QStringList priceLevelNames();

// TSSortOrder's fixed list ("UserDef1".."UserDef5" stand for the stock
// columns UserDef1A..UserDef5A) and TSSortOrient's, as the POS Settings page
// offers them.
QStringList sortOrderChoices();
QStringList sortOrientChoices();

// Rebinds the two price columns for `priceGroup` ("Price A", "Price B",
// "Price C", "Special"); any other text leaves them as they are.
void bindPriceColumns(PriceColumns& columns, const QString& priceGroup);
// Rebinds the special-flag column the same way ("Special" keeps the last).
void bindSpecialFlagColumn(PriceColumns& columns, const QString& priceGroup);

// The sales screen's title for the group shown and the price level in force:
// "Brevant 98 - Fruit. Selected Price Group: Price A.". A part whose text is
// empty (an untitled group) is left out rather than shown as " - .".
QString salesScreenTitle(const QString& group, const QString& priceLevel);

// What one item button holds once filled.
struct ItemCell {
    QString caption; // Item; empty for an empty button
    double priceExcl = 0;
    QString priceIncl; // "0.00"
    QString unit;
    QString code;
    double stockCount = 0;
    double alarm = 0;
    double cost = 0;
    QString toolTip;
    bool special = false; // the level's special flag was ticked
    // The taxes of the level the price comes from (Special's when the flag
    // is ticked), added; nothing when the row stores none.
    std::optional<double> taxRate;
};

struct GridRequest {
    QString group; // SelectedGroup, matched exactly
    PriceColumns columns;
    bool codeIsStockNo = false; // YN1
    QString sortColumn;         // the stock column from TSSortOrder
    bool descending = false;    // TSSortOrient "DESC"
    QString currencySymbol;
};

// The grid's order as the owner stored it: TSSortOrder, an entry of its fixed
// list ("UserDef1".."UserDef5" stand for the stock columns UserDef1A..
// UserDef5A), and TSSortOrient "ASC" or "DESC" (letter case and surrounding
// spaces aside). Nothing when either is outside its list: the grid then
// stays empty rather than guess an order.
struct GridSort {
    QString column; // a stock column
    bool descending = false;
};
std::optional<GridSort> gridSort(const QString& tsSortOrder, const QString& tsSortOrient);

// The ORDER BY of the grid: the sort column (one of the stock columns the
// touch-screen sort offers) in the direction, ties by name. Nothing when the
// column is not one of them.
std::optional<QString> gridOrderBy(const QString& sortColumn, bool descending);

// The parameterised query of one load (the group is its one parameter).
struct GridQuery {
    QString sql;
};
std::optional<GridQuery> gridQuery(const GridRequest& request);

struct GridLoad {
    bool ok = false; // false: the settings were refused or the query failed
    QString error;   // the engine's message when the query failed
    std::vector<ItemCell> cells;
};

// Up to 62 cells of the group, in grid order. A failure keeps the cells read
// before it.
GridLoad loadGrid(platform::Database& stock, const GridRequest& request);

} // namespace bv::sales
