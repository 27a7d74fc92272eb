#include "sales/sales_schedule_ui.h"

#include "checkout/charge_summary_ui.h"
#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "data/number_text.h"
#include "platform/seams.h"
#include "sales/done_handover_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/reader_routing_ui.h"
#include "sales/ref_number.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/schedule_drawing.h"
#include "sales/screen_settings.h"
#include "startup/log_in_ui.h"
#include "ui/conventions_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace bv::sales {

using ui::Forms;

namespace {

core::AppState& st() {
    return core::state();
}

core::ProgramFlags& fl() {
    return core::flags();
}

bool autoReturnOff() {
    if (Forms::exists<Form1>()) return ui::designVisible(Forms::get<Form1>().AutoReturnOffIcon());
    return !screenFlag(QStringLiteral("AutoReturn"));
}

bool scannerOffShown() {
    return !Forms::exists<Form1>() || ui::designVisible(Forms::get<Form1>().ScannerOffIcon());
}

} // namespace

Form56::Form56() {
    setWindowTitle(QStringLiteral("Sales Schedule"));
    // Full screen, no control box: the buttons are the ways out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setAutoFillBackground(true);

    Surface = new ui::ScreenSurface(this);
    Surface->setObjectName(QStringLiteral("Surface"));
    ui::setTwipsGeometry(Surface, 0, 0, 9600, 7200);

    QFont font = ui::designFont(true);
    Command1 = new QPushButton(QStringLiteral("<< &Stock [Enter]"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 120, 6600, 1815, 495);
    Command1->setFont(font);
    connect(Command1, &QPushButton::clicked, this, &Form56::Command1_Click);
    Command83 = new QPushButton(QStringLiteral("&Done [F12]"), this);
    Command83->setObjectName(QStringLiteral("Command83"));
    ui::setTwipsGeometry(Command83, 7665, 6600, 1815, 495);
    Command83->setFont(font);
    Command83->setStyleSheet(QStringLiteral("QPushButton { color: #ff0000; }"));
    connect(Command83, &QPushButton::clicked, this, &Form56::Command83_Click);
    Command1->hide();
    Command83->hide();

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setPreview([this](QKeyEvent& e) { return Form_KeyDown(e); });
    setEnabled(false);
}

Form56::~Form56() = default;

platform::TwipsSurface& Form56::surface() {
    return *Surface;
}

void Form56::Form_Load() {
    ui::ScaleFormToScreen(this);
    setWindowState(Qt::WindowFullScreen);
    Surface->setGeometry(rect());
    Surface->Cls();
    Forms::show(*this);
    // The serial number is taken when the sale's schedule comes into being,
    // whether or not the window manager ever activates it.
    refNumberRefusedAtLoad_ = !takeRefNumber();

    const ScheduleStyle style = currentScheduleStyle();
    st().sale.PrintTimestamp =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("hh:mm, dd MMM yy"));
    drawScheduleHeader(*Surface, style, st().sale.PrintTimestamp, st().session.CurrentUser);
}

void Form56::Form_Activate() {
    if (refNumberRefusedAtLoad_)
        refNumberRefusedAtLoad_ = false;
    else
        takeRefNumber();

    // The Done hand-over shows this window and then the charge summary in one
    // handler, and this activation follows both: what it does for the item
    // sources belongs before the charge summary came up, not over it.
    if (Forms::exists<checkout::Form17>() && Forms::get<checkout::Form17>().designVisible()) return;
    const bool combo = readerComboTicked();
    if (!combo && st().reader.ReturnedToReader) return;
    if (fl().TransactionDone) {
        fl().TransactionDone = false;
        platform::beep();
        return;
    }
    const core::SaleTotals& t = st().totals;
    if (autoReturnOff()) {
        if ((combo || scannerOffShown()) && !fl().RunningTotalsShown) {
            auto& totals = Forms::get<Form22>();
            totals.Text1->setText(data::formatMoney(t.RunningGrossExcl));
            totals.Text2->setText(data::formatMoney(t.RunningGrossIncl));
            Forms::show(totals);
            totals.Command1->setFocus();
            fl().RunningTotalsShown = true;
        }
        return;
    }
    auto& totals = Forms::get<Form22>();
    totals.Text1->setText(data::formatMoney(t.RunningGrossExcl));
    totals.Text2->setText(data::formatMoney(t.RunningGrossIncl));
    if (!fl().ReturnedFromCheckout) {
        fl().ChargeSummaryReady = false;
        Command1_Click();
    }
    fl().ReturnedFromCheckout = false;
}

void Form56::Command1_Click() {
    st().reader.ReturnedToReader = false;
    if (fl().ChargeSummaryReady) {
        // Once the charge summary is set up, its own Back is the way back.
        platform::beep();
        return;
    }
    fl().ReturnedFromCheckout = false;
    fl().RunningTotalsShown = false;
    Forms::unload<Form22>();
    setEnabled(false);

    if (!fl().SaleCommitted && fl().InventoryListOpen) {
        Forms::show<Form4>();
        return;
    }
    Command1->hide();
    Command83->hide();
    Forms::hide(*this);
    auto& screen = Forms::get<Form1>();
    Forms::show(screen);
    screen.Command83->setFocus();
    // The reader stands in front of the screen with the keyboard, so the
    // next scan reaches it: shown after the screen, which would otherwise
    // come up over it.
    if (core::readerWanted(st().reader)) showReaderWindow(false);
    if (fl().SaleCommitted) {
        fl().RunningTotalsShown = false;
        fl().SaleCommitted = false;
        closeReaderWindow();
        // The next sale starts with a new schedule and a new header.
        Forms::unload(*this);
        Forms::show<startup::Form7>();
    }
}

void Form56::Command83_Click() {
    Command1->setFocus();
    runDoneHandOver(core::DoneMember::Schedule);
}

bool Form56::Form_KeyDown(QKeyEvent& key) {
    fl().NumLockRequest = true;
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    switch (key.key()) {
    case Qt::Key_F12:
        // Done's access key, as the design sends Alt+D.
        if (Command83->isEnabled() && Command83->isVisible()) Command83->click();
        return true;
    case Qt::Key_F11:
        Command1_Click();
        return true;
    default:
        return false;
    }
}

} // namespace bv::sales
