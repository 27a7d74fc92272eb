#include "sales/sale_state.h"

#include "data/data_files.h"
#include "platform/db.h"

namespace bv::sales {

bool saleIsOpen(db::Database& salesTmpLocal) {
    return salesTmpLocal.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Temporary\")"))
               .toLongLong() != 0;
}

bool saleIsOpen() {
    try {
        return saleIsOpen(*data::openLocalFile(QStringLiteral("SalesTmp.mdb")));
    } catch (const db::DbError&) {
        return true;
    }
}

} // namespace bv::sales
