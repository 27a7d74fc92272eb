#include "registers/supplier_names.h"

namespace bv::registers {

QStringList supplierNames(platform::Database& customer) {
    QStringList names;
    for (const platform::Row& r :
         customer.query(QStringLiteral("SELECT Company FROM Suppliers ORDER BY ID")))
        names << r[0].toString();
    return names;
}

} // namespace bv::registers
