// The supplier companies as the suppliers table stores them: the list the
// stock window offers for an item's supplier.
#pragma once

#include "platform/db.h"

#include <QStringList>

namespace bv::registers {

// The `Company` of every row of Suppliers in `customer` (Customer.mdb), in
// stored order, empty companies included; an empty table gives an empty
// list. Throws DbError when the table cannot be read.
QStringList supplierNames(platform::Database& customer);

} // namespace bv::registers
