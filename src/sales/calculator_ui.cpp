#include "sales/calculator_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

Calculator::Calculator() {
    ui::standin::titled(this, QStringLiteral("Calculator"));
}

} // namespace bv::sales
