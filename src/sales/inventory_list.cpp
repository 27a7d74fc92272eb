#include "sales/inventory_list.h"

#include "settings/settings_store.h"

namespace bv::sales {

std::optional<StockField> listFieldFromStockLoad(const QString& stockLoad) {
    // An entry of StockLoad's own list; those that name a field name one of
    // the list's four, and "NotLoaded" names none.
    const QString value = stockLoad.trimmed();
    for (const QString& choice : settings::stockLoadChoices())
        if (value.compare(choice, Qt::CaseInsensitive) == 0) return stockFieldNamed(choice);
    return std::nullopt;
}

} // namespace bv::sales
