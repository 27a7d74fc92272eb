#include "sales/item_grid.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "sales/price_entry.h"

#include <array>

namespace bv::sales {

namespace {

using namespace Qt::StringLiterals;

// The price levels and the stock columns each reads: the one list the
// binding, the query's check and the hub's choices come from.
struct LevelColumns {
    const char* level;
    const char* excl;
    const char* incl;
    const char* special; // nullptr: the flag column stays as it was
    const char* tax1;
    const char* tax2;
};

constexpr std::array<LevelColumns, 4> kLevels{{
    {"Price A", "PriceExclTax", "SPITA", "UseSpecial", "TaxRate", "Tax2Rate"},
    {"Price B", "PriceExclTaxB", "SPITB", "UseSpecialB", "TaxRateB", "Tax2RateB"},
    {"Price C", "PriceExclTaxC", "SPITC", "UseSpecialC", "TaxRateC", "Tax2RateC"},
    {"Special", "SpecExcl", "SPITS", nullptr, "TaxRateS", "Tax2RateS"},
}};
constexpr const LevelColumns& kSpecialLevel = kLevels[3];

const LevelColumns* findLevel(const QString& priceGroup) {
    for (const auto& l : kLevels)
        if (priceGroup == QLatin1String(l.level)) return &l;
    return nullptr;
}

// The level whose excl price the grid reads: its taxes are the ones the
// button's price was made with.
const LevelColumns* levelOfExclColumn(const QString& column) {
    for (const auto& l : kLevels)
        if (column == QLatin1String(l.excl)) return &l;
    return nullptr;
}

QString taxColumn(const LevelColumns* l, const char* LevelColumns::*tax) {
    return l ? platform::quoteIdentifier(QLatin1String(l->*tax)) : QStringLiteral("NULL");
}

// TSSortOrder's list, each choice with the stock column it orders by.
struct SortChoice {
    const char* choice;
    const char* column;
};

constexpr std::array<SortChoice, 12> kSortChoices{{
    {"BarcodeNo", "BarcodeNo"},
    {"Category", "Category"},
    {"Cost", "Cost"},
    {"Item", "Item"},
    {"LongDescript", "LongDescript"},
    {"StockNo", "StockNo"},
    {"Supplier", "Supplier"},
    {"UserDef1", "UserDef1A"},
    {"UserDef2", "UserDef2A"},
    {"UserDef3", "UserDef3A"},
    {"UserDef4", "UserDef4A"},
    {"UserDef5", "UserDef5A"},
}};

constexpr std::array<const char*, 2> kSortOrients{"ASC", "DESC"};

// The price columns are only ever set from kLevels, but a caller may have
// filled the struct by hand: nothing outside the level table reaches SQL.
bool isPriceColumn(const QString& name) {
    for (const auto& l : kLevels)
        for (const char* column : {l.excl, l.incl, l.special})
            if (column && name == QLatin1String(column)) return true;
    return false;
}

double numericValue(const QVariant& v) {
    return data::parseNumber(v.toString());
}

bool ticked(const QVariant& v) {
    return numericValue(v) != 0;
}

} // namespace

QStringList priceLevelNames() {
    QStringList names;
    for (const auto& l : kLevels)
        names << QLatin1String(l.level);
    return names;
}

QString salesScreenTitle(const QString& group, const QString& priceLevel) {
    QString title = QStringLiteral("Brevant 98");
    if (!group.isEmpty()) title += QStringLiteral(" - ") + group;
    if (!priceLevel.isEmpty()) title += QStringLiteral(". Selected Price Group: ") + priceLevel;
    return title + QLatin1Char('.');
}

QStringList sortOrderChoices() {
    QStringList choices;
    for (const auto& c : kSortChoices)
        choices << QLatin1String(c.choice);
    return choices;
}

QStringList sortOrientChoices() {
    QStringList choices;
    for (const char* o : kSortOrients)
        choices << QLatin1String(o);
    return choices;
}

void bindPriceColumns(PriceColumns& columns, const QString& priceGroup) {
    if (const LevelColumns* l = findLevel(priceGroup)) {
        columns.PriceExclTaxColumn = QLatin1String(l->excl);
        columns.PriceInclTaxColumn = QLatin1String(l->incl);
    }
}

void bindSpecialFlagColumn(PriceColumns& columns, const QString& priceGroup) {
    if (const LevelColumns* l = findLevel(priceGroup); l && l->special)
        columns.SpecialFlagColumn = QLatin1String(l->special);
}

std::optional<GridSort> gridSort(const QString& tsSortOrder, const QString& tsSortOrient) {
    const QString order = tsSortOrder.trimmed();
    const QString orient = tsSortOrient.trimmed();
    GridSort sort;
    if (orient.compare(QLatin1String(kSortOrients[1]), Qt::CaseInsensitive) == 0)
        sort.descending = true;
    else if (orient.compare(QLatin1String(kSortOrients[0]), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const auto& c : kSortChoices) {
        if (order.compare(QLatin1String(c.choice), Qt::CaseInsensitive) != 0) continue;
        sort.column = QLatin1String(c.column);
        return sort;
    }
    return std::nullopt;
}

std::optional<QString> gridOrderBy(const QString& sortColumn, bool descending) {
    for (const auto& c : kSortChoices) {
        if (sortColumn != QLatin1String(c.column)) continue;
        QString order =
            platform::quoteIdentifier(sortColumn) + (descending ? u" DESC"_s : u" ASC"_s);
        // By name already: a second name term would only cost the engine a
        // sort that the group's index gives for free.
        if (sortColumn != QLatin1String("Item")) order += u", \"Item\""_s;
        return order;
    }
    return std::nullopt;
}

std::optional<GridQuery> gridQuery(const GridRequest& request) {
    const auto orderBy = gridOrderBy(request.sortColumn, request.descending);
    if (!orderBy) return std::nullopt;
    const PriceColumns& c = request.columns;
    if (!isPriceColumn(c.PriceExclTaxColumn) || !isPriceColumn(c.PriceInclTaxColumn) ||
        !isPriceColumn(c.SpecialFlagColumn))
        return std::nullopt;
    const QString code =
        request.codeIsStockNo ? QStringLiteral("\"StockNo\"") : QStringLiteral("\"BarcodeNo\"");
    // "Group" compares ignoring case in the file, as titles are typed; the
    // first term finds the group through its index, the second keeps only
    // the rows whose title matches letter for letter.
    const LevelColumns* level = levelOfExclColumn(c.PriceExclTaxColumn);
    GridQuery q;
    const QString taxes =
        QStringList{taxColumn(level, &LevelColumns::tax1), taxColumn(level, &LevelColumns::tax2),
                    taxColumn(&kSpecialLevel, &LevelColumns::tax1),
                    taxColumn(&kSpecialLevel, &LevelColumns::tax2)}
            .join(u", "_s);
    q.sql = QStringLiteral("SELECT \"Item\", \"Unit\", \"Cost\", \"StockCount\", "
                           "\"LowStockAlarm\", %1, %2, %3, %4, \"SpecExcl\", \"SPITS\", %5 "
                           "FROM \"Table1\" WHERE \"Group\" = ?1 AND \"Group\" = ?1 COLLATE BINARY "
                           "ORDER BY %6 LIMIT %7")
                .arg(code, platform::quoteIdentifier(c.PriceExclTaxColumn),
                     platform::quoteIdentifier(c.PriceInclTaxColumn),
                     platform::quoteIdentifier(c.SpecialFlagColumn), taxes, *orderBy)
                .arg(kGridCells);
    return q;
}

GridLoad loadGrid(platform::Database& stock, const GridRequest& request) {
    GridLoad out;
    const auto q = gridQuery(request);
    if (!q) return out;
    try {
        platform::Statement& st = stock.prepare(q->sql);
        // An untitled group lists the items whose Group is the empty text; a
        // null title would bind as NULL and match nothing.
        st.bind({request.group.isNull() ? QStringLiteral("") : request.group});
        while (st.step()) {
            ItemCell cell;
            cell.caption = st.column(0).toString();
            cell.unit = st.column(1).toString();
            cell.cost = numericValue(st.column(2));
            cell.stockCount = numericValue(st.column(3));
            cell.alarm = numericValue(st.column(4));
            cell.code = st.column(5).toString();
            cell.special = ticked(st.column(8));
            const double incl =
                cell.special ? numericValue(st.column(10)) : numericValue(st.column(7));
            cell.priceExcl = cell.special ? numericValue(st.column(9)) : numericValue(st.column(6));
            cell.priceIncl = data::formatMoney(incl);
            cell.taxRate = cell.special ? storedTaxRate(st.column(13), st.column(14))
                                        : storedTaxRate(st.column(11), st.column(12));
            cell.toolTip = request.currencySymbol + QLatin1Char(' ') + cell.priceIncl +
                           QLatin1Char(' ') + cell.unit + QStringLiteral(" - Stock: ") +
                           data::plainNumber(cell.stockCount);
            out.cells.push_back(std::move(cell));
        }
        st.reset();
        out.ok = true;
    } catch (const platform::DbError& e) {
        // The cells read so far stay, as the grid keeps the buttons it filled.
        out.error = e.message();
    }
    return out;
}

} // namespace bv::sales
