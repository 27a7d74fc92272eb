#include "registers/suppliers_register_ui.h"

#include "core/state.h"
#include "platform/dialogs.h"
#include "registers/register_layout_ui.h"
#include "sales/sales_screen_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/window_support_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::registers {

using ui::Forms;

Form99::Form99() : PartyRegister(supplierRegisterConfig()) {
    Command16 = layout::button(this, "Command16", QStringLiteral("O&rders"));
    Command1 = layout::button(this, "Command1", QStringLiteral("Cl&ose"));
    placeBottomButtons({Command16, Command1});
    connect(Command1, &QPushButton::clicked, this, &Form99::Command1_Click);
    connect(Command16, &QPushButton::clicked, this, &Form99::Command16_Click);
    keys()->setDefaultButton(Command1);

    // The hidden price group box still gives every new supplier "Price A".
    Combo1->clear();
    Combo1->addItems(
        {QStringLiteral("Price A"), QStringLiteral("Price B"), QStringLiteral("Price C")});
    // "Orders" shows the balance and nothing here changes it.
    Text30->setEnabled(false);
    BalanceCurrency->setEnabled(false);
    if (auto* caption = findChild<QLabel*>(QStringLiteral("BalanceLabel")))
        caption->setEnabled(false);
}

void Form99::setBrowsingButtonsEnabled(bool on) {
    for (QPushButton* b : {Command1, Command16})
        if (b) b->setEnabled(on);
}

void Form99::setPreviewFlag() {
    core::flags().PreviewFromSupplierRegister = true;
}

void Form99::showWindowsBehind() {
    showIfHidden(ifLoaded<sales::Form1>());
    showIfHidden(ifLoaded<startup::Form14>());
}

void Form99::Command1_Click() {
    core::flags().PreviewFromSupplierRegister = false;
    auto& hub = Forms::show<startup::Form14>();
    hub.setEnabled(true);
    Forms::unload(*this);
}

void Form99::Command16_Click() {
    platform::MsgBox(QStringLiteral("Orders module to be released in later version."),
                     platform::MsgIcon::Information, QStringLiteral("Not Yet Available"));
}

} // namespace bv::registers
