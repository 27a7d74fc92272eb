#include "sales/non_inventory_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

Form15::Form15() {
    ui::standin::titled(this, QStringLiteral("Non-Inventory Items (NSE) and Refunds"));
}

} // namespace bv::sales
