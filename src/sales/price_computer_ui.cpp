#include "sales/price_computer_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

using namespace ui::standin;

Form55::Form55() {
    titled(this, QStringLiteral("Price Computer"));
    Text1 = box(this, QStringLiteral("1"));
    Text1->setMaxLength(10);
    CustomerButton = button(this, QStringLiteral("Customer"));
    BackButton = button(this, QStringLiteral("<< &Back"));
}

} // namespace bv::sales
