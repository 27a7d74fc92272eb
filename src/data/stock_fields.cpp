#include "data/stock_fields.h"

namespace bv::data {

using namespace Qt::StringLiterals;

QString stockFieldName(StockField field) {
    switch (field) {
    case StockField::Item:
        return u"Item"_s;
    case StockField::BarcodeNo:
        return u"BarcodeNo"_s;
    case StockField::StockNo:
        return u"StockNo"_s;
    case StockField::Supplier:
        return u"Supplier"_s;
    case StockField::Category:
        return u"Category"_s;
    case StockField::LongDescript:
        break;
    }
    return u"LongDescript"_s;
}

} // namespace bv::data
