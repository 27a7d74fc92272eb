#include "reports/sales_reports_ui.h"

#include "startup/maintenance_hub_ui.h"
#include "ui/standin_layout_ui.h"
#include "ui/window_support_ui.h"

#include <QLabel>
#include <QLayout>

namespace bv::reports {

using ui::Forms;

Form16::Form16() {
    ui::standin::titled(this, QStringLiteral("Sales Reports"));
    layout()->addWidget(
        new QLabel(QStringLiteral("The sales reports are not available yet."), this));
    Command1 = ui::standin::button(this, QStringLiteral("&Close"));
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form16::Command1_Click);
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command1);
}

void Form16::Command1_Click() {
    if (Forms::exists<startup::Form14>()) Forms::get<startup::Form14>().setEnabled(true);
    Forms::unload(*this);
}

} // namespace bv::reports
