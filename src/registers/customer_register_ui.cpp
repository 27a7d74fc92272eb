#include "registers/customer_register_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::registers {

Form11::Form11() {
    ui::standin::titled(this, QStringLiteral("Customer Register"));
}

} // namespace bv::registers
