#include "checkout/charge_summary_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::checkout {

using namespace ui::standin;

Form17::Form17() {
    titled(this, QStringLiteral("Charge Summary"));
    Text42 = box(this);
    Text43 = box(this);
    Text42->hide();
    Text43->hide();
    Text3 = box(this, QStringLiteral("0.00"));
    answer = box(this, QStringLiteral("0.00"));
    answer->setReadOnly(true);
    Text22 = box(this, QStringLiteral("0.00"));
}

} // namespace bv::checkout
