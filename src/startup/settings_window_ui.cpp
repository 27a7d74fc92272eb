#include "startup/settings_window_ui.h"

#include "sales/price_computer_ui.h"
#include "ui/standin_layout_ui.h"
#include "ui/window_support_ui.h"

#include <QLabel>
#include <QLayout>

namespace bv::startup {

Form13::Form13() {
    ui::standin::titled(this, QStringLiteral("Settings"));
    layout()->addWidget(
        new QLabel(QStringLiteral("The settings summary is not available yet."), this));
    CloseButton = ui::standin::button(this, QStringLiteral("&Close"));
    connect(CloseButton, &QPushButton::clicked, this, &Form13::CloseButton_Click);
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(CloseButton);
    keys_->setCancelButton(CloseButton);
}

void Form13::CloseButton_Click() {
    if (ui::Forms::exists<sales::Form55>()) ui::Forms::get<sales::Form55>().enableAfterSettings();
    ui::Forms::unload(*this);
}

} // namespace bv::startup
