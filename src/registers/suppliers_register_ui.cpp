#include "registers/suppliers_register_ui.h"

#include "core/state.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/standin_layout_ui.h"
#include "ui/window_support_ui.h"

#include <QLabel>
#include <QLayout>

namespace bv::registers {

using ui::Forms;

Form99::Form99() {
    ui::standin::titled(this, QStringLiteral("Suppliers Register"));
    layout()->addWidget(
        new QLabel(QStringLiteral("The suppliers register is not available yet."), this));
    Text6 = ui::standin::box(this);
    Text6->setObjectName(QStringLiteral("Text6"));
    Command1 = ui::standin::button(this, QStringLiteral("Cl&ose"));
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form99::Command1_Click);
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command1);
}

void Form99::Command1_Click() {
    core::flags().PreviewFromSupplierRegister = false;
    auto& hub = Forms::show<startup::Form14>();
    hub.setEnabled(true);
    Forms::unload(*this);
}

} // namespace bv::registers
