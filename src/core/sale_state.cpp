#include "core/sale_state.h"

#include "data/data_files.h"
#include "platform/db.h"

namespace bv::core {

bool saleIsOpen(platform::Database& salesTmpLocal) {
    return salesTmpLocal.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Temporary\")"))
               .toLongLong() != 0;
}

bool saleIsOpen() {
    try {
        return saleIsOpen(*data::openLocalFile(QStringLiteral("SalesTmp.mdb")));
    } catch (const platform::DbError&) {
        return true;
    }
}

} // namespace bv::core
