#include "sales/stock_lookup.h"

#include "data/number_text.h"
#include "platform/db.h"
#include "sales/price_entry.h"

namespace bv::sales {

using namespace Qt::StringLiterals;

namespace {

double numericValue(const QVariant& v) {
    return data::parseNumber(v.toString());
}

bool ticked(const QVariant& v) {
    return numericValue(v) != 0;
}

QString orderBy(RowOrder order) {
    switch (order) {
    case RowOrder::GroupThenItem:
        return u"\"Group\", \"Item\", \"ID\""_s;
    case RowOrder::TableOrder:
        break;
    }
    return u"\"ID\""_s;
}

} // namespace

std::optional<StockField> stockFieldNamed(const QString& text) {
    const QString name = text.trimmed();
    for (StockField f : kStockFields)
        if (name.compare(stockFieldName(f), Qt::CaseInsensitive) == 0) return f;
    return std::nullopt;
}

bool StockRow::special(SpecialFlag flag) const {
    switch (flag) {
    case SpecialFlag::UseSpecial:
        return UseSpecial;
    case SpecialFlag::UseSpecialB:
        return UseSpecialB;
    case SpecialFlag::UseSpecialC:
        return UseSpecialC;
    case SpecialFlag::Special:
        break;
    }
    return Special;
}

QString StockRow::value(StockField field) const {
    switch (field) {
    case StockField::Item:
        return Item;
    case StockField::BarcodeNo:
        return BarcodeNo;
    case StockField::StockNo:
        return StockNo;
    case StockField::Supplier:
        return Supplier;
    case StockField::Category:
    case StockField::LongDescript:
        break;
    }
    return {};
}

std::optional<StockRow> firstStockRow(platform::Database& stock, StockField field,
                                      const QString& value, RowOrder order) {
    // The compare follows the column's own collation (letter case ignored),
    // so the field's index answers it.
    const QString sql =
        u"SELECT \"ID\", \"Item\", \"BarcodeNo\", \"StockNo\", \"Supplier\", \"Unit\", \"Cost\", "
        "\"StockCount\", \"LowStockAlarm\", \"PriceExclTax\", \"PriceInclTax\", \"SpecExcl\", "
        "\"SpecIncl\", \"SPITS\", \"UseSpecial\", \"UseSpecialB\", \"UseSpecialC\", \"Special\", "
        "\"TaxRate\", \"Tax2Rate\", \"TaxRateS\", \"Tax2RateS\" "
        "FROM \"Table1\" WHERE %1 = ?1 ORDER BY %2 LIMIT 1"_s.arg(
            platform::quoteIdentifier(stockFieldName(field)), orderBy(order));
    platform::Statement& st = stock.prepare(sql);
    st.bind({value});
    std::optional<StockRow> out;
    if (st.step()) {
        StockRow r;
        r.id = st.column(0).toLongLong();
        r.Item = st.column(1).toString();
        r.BarcodeNo = st.column(2).toString();
        r.StockNo = st.column(3).toString();
        r.Supplier = st.column(4).toString();
        r.Unit = st.column(5).toString();
        r.Cost = numericValue(st.column(6));
        r.StockCount = numericValue(st.column(7));
        r.LowStockAlarm = numericValue(st.column(8));
        r.PriceExclTax = numericValue(st.column(9));
        r.PriceInclTax = numericValue(st.column(10));
        r.SpecExcl = numericValue(st.column(11));
        r.SpecIncl = numericValue(st.column(12));
        r.SPITS = numericValue(st.column(13));
        r.UseSpecial = ticked(st.column(14));
        r.UseSpecialB = ticked(st.column(15));
        r.UseSpecialC = ticked(st.column(16));
        r.Special = ticked(st.column(17));
        r.TaxRate = storedTaxRate(st.column(18), st.column(19));
        r.SpecTaxRate = storedTaxRate(st.column(20), st.column(21));
        out = std::move(r);
    }
    // The cached statement must not hold the file's read lock between scans.
    st.reset();
    return out;
}

std::optional<SpecialFlag> gridSpecialFlag(const QString& column) {
    if (column == "UseSpecial"_L1) return SpecialFlag::UseSpecial;
    if (column == "UseSpecialB"_L1) return SpecialFlag::UseSpecialB;
    if (column == "UseSpecialC"_L1) return SpecialFlag::UseSpecialC;
    return std::nullopt;
}

std::optional<SpecialFlag> listSpecialFlag(const QString& priceGroup) {
    if (priceGroup == "Price A"_L1) return SpecialFlag::UseSpecial;
    if (priceGroup == "Price B"_L1) return SpecialFlag::UseSpecialB;
    if (priceGroup == "Price C"_L1) return SpecialFlag::UseSpecialC;
    if (priceGroup == "Special"_L1) return SpecialFlag::Special;
    return std::nullopt;
}

namespace {

core::ItemSelection selection(const StockRow& row, bool special, double specialIncl,
                              bool codeIsStockNo) {
    core::ItemSelection s;
    s.CurrentItem = row.Item;
    s.CurrentPriceExcl = special ? row.SpecExcl : row.PriceExclTax;
    s.CurrentPriceIncl = special ? specialIncl : row.PriceInclTax;
    s.CurrentUnit = row.Unit;
    s.CurrentItemCode = codeIsStockNo ? row.StockNo : row.BarcodeNo;
    s.CurrentCost = row.Cost;
    s.CurrentStockCount = row.StockCount;
    s.CurrentLowStockAlarm = row.LowStockAlarm;
    s.CurrentTaxRate = special ? row.SpecTaxRate : row.TaxRate;
    return s;
}

} // namespace

core::ItemSelection scannedSelection(const StockRow& row, SpecialFlag levelFlag,
                                     bool codeIsStockNo) {
    return selection(row, row.special(levelFlag), row.SPITS, codeIsStockNo);
}

core::ItemSelection listedSelection(const StockRow& row, bool specialTicked, bool codeIsStockNo) {
    return selection(row, specialTicked, row.SpecIncl, codeIsStockNo);
}

} // namespace bv::sales
