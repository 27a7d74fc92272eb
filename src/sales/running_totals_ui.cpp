#include "sales/running_totals_ui.h"

#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "sales/done_handover_ui.h"
#include "sales/reader_routing_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using ui::Forms;

Form22::Form22() {
    setWindowTitle(QStringLiteral("Running Totals"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 2880, 5160, 3840, 720);
    QFont font = ui::designFont();
    setFont(font);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(12);
    boxFont.setBold(true);

    auto pair = [&](const QString& caption, int x) {
        auto* l = new QLabel(caption, this);
        ui::setTwipsGeometry(l, x, 180, 720, 375);
        auto* b = new QLineEdit(this);
        ui::setTwipsGeometry(b, x + 720, 150, 1080, 420);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(boxFont);
        b->setAlignment(Qt::AlignRight);
        b->setStyleSheet(
            QStringLiteral("QLineEdit { color: #0000ff; background: palette(window); }"));
        return b;
    };
    Text1 = pair(QStringLiteral("Excl Tax"), 60);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = pair(QStringLiteral("Incl Tax"), 1920);
    Text2->setObjectName(QStringLiteral("Text2"));

    // Outside the visible area: reached by Enter and by their keys only.
    Command1 = new QPushButton(QStringLiteral("<< &Stock"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 120, 960, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, &Form22::Command1_Click);
    Command83 = new QPushButton(QStringLiteral("&Done?"), this);
    Command83->setObjectName(QStringLiteral("Command83"));
    ui::setTwipsGeometry(Command83, 1440, 960, 1215, 375);
    connect(Command83, &QPushButton::clicked, this, &Form22::Command83_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setHotKeys([this](int key) { return Form_KeyDown(key); });
}

void Form22::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
}

void Form22::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form22::Command1_Click() {
    if (Forms::exists<Form56>()) {
        auto& schedule = Forms::get<Form56>();
        schedule.setEnabled(false);
        schedule.Command1->hide();
        schedule.Command83->hide();
    }
    auto& screen = Forms::get<Form1>();
    Forms::show(screen);
    screen.Command83->setFocus();
    if (core::readerWanted(core::state().reader)) showReaderWindow(false);
    core::flags().RunningTotalsShown = false;
    Forms::unload(*this);
}

void Form22::Command83_Click() {
    core::state().reader.ReaderBlocked = true;
    if (core::flags().CheckoutBackPending) {
        Command1_Click();
        core::flags().CheckoutBackPending = false;
        return;
    }
    Command1->setFocus();
    Forms::hide(*this);
    runDoneHandOver(core::DoneMember::RunningTotals);
}

bool Form22::Form_KeyDown(int key) {
    switch (key) {
    case Qt::Key_F12:
        Command83->click();
        return true;
    case Qt::Key_F11:
        Command1_Click();
        return true;
    default:
        return false;
    }
}

} // namespace bv::sales
