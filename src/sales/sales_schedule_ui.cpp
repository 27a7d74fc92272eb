#include "sales/sales_schedule_ui.h"

#include "ui/standin_layout_ui.h"

namespace bv::sales {

using namespace ui::standin;

Form56::Form56() {
    titled(this, QStringLiteral("Sales Schedule"));
    Command1 = button(this, QStringLiteral("<< &Stock [Enter]"));
    Command83 = button(this, QStringLiteral("&Done [F12]"));
    Command1->hide();
    Command83->hide();
    setEnabled(false);
}

} // namespace bv::sales
