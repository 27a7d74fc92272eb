#include "sales/inventory_list_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

Form4::Form4() {
    ui::standin::titled(this, QStringLiteral("Inventory Items"));
}

} // namespace bv::sales
