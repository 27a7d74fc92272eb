#include "checkout/trans_complete_ui.h"

#include "core/state.h"
#include "platform/sound.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace bv::checkout {

using ui::Forms;

TransComplete::TransComplete() {
    setWindowTitle(QStringLiteral("Done"));
    // A small fixed tool window with no control box and no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 1688, 3015, 6225, 1170);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    ui::setTwipsGeometry(frame, 60, 0, 6105, 1110);
    Label1 = new QLabel(QStringLiteral("Transaction Complete"), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(27.75);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    ui::setTwipsGeometry(Label1, 60, 120, 5985, 900);
    // Enter acknowledges: the default button lies outside the visible area.
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 7000, 0, 600, 300);
    connect(Command1, &QPushButton::clicked, this, &TransComplete::Command1_Click);
    auto* keys = new ui::WindowKeys(this);
    keys->setDefaultButton(Command1);
}

void TransComplete::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    Forms::get<sales::Form56>().setEnabled(false);
    core::flags().TransactionDone = true;
    repaint();
    platform::playSound(QString::fromLatin1(platform::kSoundChimes));
}

void TransComplete::Form_Activate() {
    auto& schedule = Forms::get<sales::Form56>();
    schedule.Command1->hide();
    schedule.Command83->hide();
    setWindowTitle(
        QStringLiteral("Serial No %1 Completed").arg(core::state().sale.CurrentRefNumber));
}

void TransComplete::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void TransComplete::closeEvent(QCloseEvent* event) {
    if (ui::refuseWindowSystemClose(event, false)) return;
    FormBase::closeEvent(event);
}

void TransComplete::Command1_Click() {
    core::flags().ChargeSummaryReady = false;
    Forms::hide(*this);
    core::state().sale.SaleDetailsText.clear();
    Forms::unload(*this);
    auto& schedule = Forms::get<sales::Form56>();
    schedule.Command1->show();
    schedule.Command83->show();
    schedule.PreCommand1();
    Forms::get<sales::Form1>().LoadSelectedTable();
}

} // namespace bv::checkout
