#include "sales/standins_ui.h"

#include "platform/dialogs.h"
#include "sales/group_titles_ui.h"
#include "sales/sale_state.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv::sales {

namespace {

QLineEdit* box(QWidget* parent, const QString& text = {}) {
    auto* b = new QLineEdit(text, parent);
    parent->layout()->addWidget(b);
    return b;
}

QPushButton* button(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    parent->layout()->addWidget(b);
    return b;
}

void titled(QWidget* w, const QString& caption) {
    w->setWindowTitle(caption);
    new QVBoxLayout(w);
}

} // namespace

Form55::Form55() {
    titled(this, QStringLiteral("Price Computer"));
    Text1 = box(this, QStringLiteral("1"));
    Text1->setMaxLength(10);
    CustomerButton = button(this, QStringLiteral("Customer"));
    BackButton = button(this, QStringLiteral("<< &Back"));
}

Form56::Form56() {
    titled(this, QStringLiteral("Sales Schedule"));
    Command1 = button(this, QStringLiteral("<< &Stock [Enter]"));
    Command83 = button(this, QStringLiteral("&Done [F12]"));
    Command1->hide();
    Command83->hide();
    setEnabled(false);
}

Form19::Form19() {
    titled(this, QStringLiteral("Barcode Reader & Settings"));
    Text3 = box(this);
    Text3->setMaxLength(30);
}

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

Form18::Form18() {
    titled(this, QStringLiteral("Till Balance"));
}

Form7::Form7() {
    titled(this, QStringLiteral("Log In/Out"));
}

bool Form7::QuitProgram(const QString& strongWarning) {
    const QString title = QStringLiteral("Quit Brevant?");
    const bool yes =
        saleIsOpen() ? platform::AskYesNo(strongWarning, title, platform::MsgIcon::Critical, true)
                     : platform::AskYesNo(QStringLiteral("Are you sure you wish to quit?"), title,
                                          platform::MsgIcon::Question);
    if (yes) QCoreApplication::exit(0);
    return yes;
}

Calculator::Calculator() {
    titled(this, QStringLiteral("Calculator"));
}

Form15::Form15() {
    titled(this, QStringLiteral("Non-Inventory Items (NSE) and Refunds"));
}

Form4::Form4() {
    titled(this, QStringLiteral("Inventory Items"));
}

Form60::Form60() {
    titled(this, QStringLiteral("Inventory (Stock) Database"));
    GroupCombo = new QComboBox(this);
    GroupCombo->setEditable(true);
    layout()->addWidget(GroupCombo);
}

void Form60::Form_Load() {
    GroupCombo->addItems(app::Forms::get<Form2>().titles());
}

bool openCashDrawer() {
    return true;
}

} // namespace bv::sales
