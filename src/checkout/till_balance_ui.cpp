#include "checkout/till_balance_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::checkout {

Form18::Form18() {
    ui::standin::titled(this, QStringLiteral("Till Balance"));
}

} // namespace bv::checkout
