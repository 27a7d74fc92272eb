#include "startup/log_in_ui.h"

#include "checkout/till_balance_ui.h"
#include "checkout/titles_ui.h"
#include "core/sale_flow.h"
#include "core/sale_state.h"
#include "core/state.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/customer_register_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/log_in.h"
#include "startup/prefs_pages_ui.h"
#include "startup/quit.h"
#include "startup/users_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>

namespace bv::startup {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

const char* const Form7::kQuitWarning =
    "Are you sure you wish to quit? You have not completed your transactions - you should check "
    "the POS Summary and cancel or complete the sale to ensure the integrity of the database sale "
    "records. If you quit now, your records may be erroneous!";

namespace {

core::AppState& st() {
    return core::state();
}

bool settingFlag(const QString& field, bool fallback) {
    try {
        return settings::settings().flag(field);
    } catch (const platform::DbError&) {
        return fallback;
    }
}

} // namespace

Form7::Form7() {
    setWindowTitle(QStringLiteral("Log In/Out"));
    // A fixed-border window that can be minimised but not enlarged. Its
    // close box is there and refused (closeEvent).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Centred on the design canvas, so that it stays centred once scaled.
    ui::setTwipsGeometry(this, 2340, 2310, 4920, 2565);
    QFont font = ui::designFont();
    setFont(font);

    auto label = [this](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(l, x, y, w, h);
        return l;
    };
    Label3 = label("Label3", QStringLiteral("Welcome"), 120, 60, 2520, 405);
    QFont banner = font;
    banner.setPointSizeF(12);
    banner.setBold(true);
    Label3->setFont(banner);
    Label4 = label("Label4", QStringLiteral("Data source:"), 2760, 135, 1080, 255);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5 = label("Label5", QStringLiteral("LOCAL"), 3900, 135, 900, 255);
    QFont bold = font;
    bold.setBold(true);
    Label5->setFont(bold);

    Label1 = label("Label1", QStringLiteral("Select user Name"), 120, 540, 2280, 255);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    ui::setTwipsGeometry(List1, 120, 795, 2280, 1185);

    Label2 = label("Label2", QStringLiteral("User Password"), 2520, 540, 2280, 255);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    ui::setTwipsGeometry(Text1, 2520, 795, 2280, 315);
    ui::maskAsPassword(Text1);
    ui::attachSelectAll(Text1);
    ui::attachLengthCheck(Text1, kUserTextLimit);

    Option1 = new QRadioButton(QStringLiteral("Sales"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    ui::setTwipsGeometry(Option1, 2520, 1230, 960, 285);
    Option1->setChecked(true);
    connect(Option1, &QRadioButton::clicked, this, &Form7::Option1_Click);
    Option4 = new QRadioButton(QStringLiteral("Job Costing"), this);
    Option4->setObjectName(QStringLiteral("Option4"));
    ui::setTwipsGeometry(Option4, 3480, 1230, 1320, 285);

    Image3 = new ui::ToolIcon(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    ui::setTwipsGeometry(Image3, 2520, 1620, 375, 375);
    Image3->setScaledContents(true);
    Image3->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 48, true));
    connect(Image3, &ui::ToolIcon::clicked, this, &Form7::Image3_Click);

    Image1 = new ui::ToolIcon(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ui::setTwipsGeometry(Image1, 4320, 1560, 480, 480);
    Image1->setScaledContents(true);
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Quit, 48, true));
    connect(Image1, &ui::ToolIcon::clicked, this, &Form7::Image1_Click);

    auto button = [this](const char* name, const QString& caption, int x, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(b, x, 2085, w, 390);
        return b;
    };
    Command2 = button("Command2", QStringLiteral("&Preferences"), 120, 1335);
    Command3 = button("Command3", QStringLiteral("&Log Out"), 1575, 1095);
    Command1 = button("Command1", QStringLiteral("&OK"), 2790, 1095);
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);

    new ui::ResizeHandler(this, [this] { Form_Resize(); });
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setPreview([this](QKeyEvent& e) {
        if (e.modifiers() & ~Qt::KeypadModifier) return false;
        return Form_KeyDown(e.key());
    });

    // The clock ticks from the window's creation, also while it is hidden.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &Form7::Timer1_Timer);
    Timer1->start();
}

Form7::~Form7() = default;

bool Form7::QuitProgram(const QString& strongWarning) {
    return startup::QuitProgram(strongWarning);
}

void Form7::clearInputs() {
    List1->clearSelection();
    List1->setCurrentRow(-1);
    Text1->clear();
}

// ------------------------------------------------------------------ load

void Form7::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    Label5->setText(st().session.RemoteData ? QStringLiteral("REMOTE") : QStringLiteral("LOCAL"));
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(false);

    // The list is built here only: names changed in the user setup reach it
    // at the window's next load.
    Form6& users = Forms::get<Form6>();
    List1->clear();
    List1->addItems(users.names());
    if (!users.loadError().isEmpty())
        MsgBox(QStringLiteral("The user names and passwords could not be read, so no user can "
                              "log in by name or password.\n\n") +
                   users.loadError(),
               MsgIcon::Warning, QStringLiteral("Log In"));

    if (!settingFlag(QStringLiteral("StockCon1"), true) && !st().session.StockControlWarned) {
        MsgBox(QStringLiteral("WARNING! Stock Control is currently disabled. If you require "
                              "inventory control, go to Preferences and enable."),
               MsgIcon::Warning, QStringLiteral("Stock Control Off"));
        st().session.StockControlWarned = true;
    }
    Form_Activate();
}

void Form7::Form_Activate() {
    settings::SettingsStore& s = settings::settings();
    Command3->setEnabled(!s.flag(QStringLiteral("DelTotals")));
    if (Forms::exists<sales::Form19>()) Forms::hide(Forms::get<sales::Form19>());
    clearInputs();
    s.restoreSecurity();
    s.restoreRounding();
    arrangeInputs(st().session.SecurityMode);
    Image3->setVisible(st().settings.AssistMessages);
    if (Forms::exists<checkout::Form18>()) Forms::hide(Forms::get<checkout::Form18>());
    Command1->setFocus();
    // Each sale after a log-in starts from the titles of its type.
    Forms::unload<checkout::Form21>();
    st().sale.CustomerStandardDiscount = QStringLiteral("0");
    st().sale.TitlesEdited = false;
}

void Form7::arrangeInputs(int securityMode) {
    const bool byName = securityMode == 1;
    const bool byPassword = securityMode == 2;
    Label1->setEnabled(byName);
    List1->setEnabled(byName);
    Label2->setEnabled(byPassword);
    Text1->setEnabled(byPassword);
    if (byPassword) Text1->clear();
}

// ------------------------------------------------------------------ OK

void Form7::Command1_Click() {
    // Enter presses OK from inside the password box without leaving it, so
    // its own check has not run yet; a refusal here changes nothing.
    if (!ui::recheckLength(Text1, Command1)) return;

    core::AppState& s = st();
    settings::SettingsStore& store = settings::settings();
    // The charge summary takes its print tick's state from DefPrint, and the
    // Job Costing layout and type from SaleTypeCode, when it sets itself up.
    startLogInOk(s, store, core::saleIsOpen());

    if (store.flag(QStringLiteral("DelTotals")) || s.session.LoginPending) {
        std::optional<QString> chosen;
        if (QListWidgetItem* item = List1->currentItem(); item && item->isSelected())
            chosen = item->text();
        const Identification id =
            identifyOperator(s.session.SecurityMode, chosen, Text1->text(),
                             [](const QString& typed) -> std::optional<QString> {
                                 Form6& users = Forms::get<Form6>();
                                 const int row = users.matchPassword(typed);
                                 if (row < 1) return std::nullopt;
                                 return users.names().value(row - 1);
                             });
        if (id.refusal != LoginRefusal::None) {
            MsgBox(refusalMessage(id.refusal));
            if (id.refusal == LoginRefusal::WrongPassword) {
                Text1->clear();
                Text1->setFocus();
            }
            return;
        }
        if (id.identified) s.session.CurrentUser = id.user;
        // The typed password is not kept once it has done its work.
        Text1->clear();
    }
    s.session.LoginPending = false;

    const bool jobCosting = Option4->isChecked();
    if (jobCosting) {
        s.session.JobCostingMode = true;
        s.sale.SaleTypeCode = 4;
        if (!store.flag(QStringLiteral("DefPrint"))) {
            if (!platform::AskYesNo(
                    QStringLiteral("Job Costing requires printing to be enabled. If you want "
                                   "printing enabled just for this session, press YES now. If "
                                   "you want to set Brevant to default to printing, press NO and "
                                   "set up under Preferences."),
                    QStringLiteral("Enable Temporary Printing?"), MsgIcon::Question)) {
                MsgBox(QStringLiteral("Please enable Printing under Preferences before Invoicing "
                                      "or Job Costing."),
                       MsgIcon::Information, QStringLiteral("Cancelling Request"));
                return;
            }
            s.session.TemporaryPrinting = true;
            store.setFlag(QStringLiteral("DefPrint"), true);
        }
        Forms::show<registers::Form11>();
        store.setFlag(QStringLiteral("StockCon1"), false);
        MsgBox(QStringLiteral("Stock Control has been switched off for Job Costing."),
               MsgIcon::Information, QStringLiteral("Stock Control Off"));
    }

    const bool reader = core::readerWanted(s.reader);
    if (reader) {
        Forms::get<sales::Form1>().ScannerOffIcon()->hide();
        Forms::get<sales::Form19>().BarcodeEntry()->clear();
    }
    s.sale.SaleCustomerNo.clear();
    Forms::hide(*this);
    if (s.sale.SaleTypeCode == 1) {
        auto& screen = Forms::get<sales::Form1>();
        s.RefreshSalesScreen = true;
        Forms::show(screen);
        screen.update();
        screen.setEnabled(true);
    }
    // The reader stands in front of the sales screen with the keyboard, so
    // the first scan after the log-in reaches it: it is shown after the
    // screen, which would otherwise come up over it.
    if (reader) Forms::show(Forms::get<sales::Form19>());
    if (jobCosting) {
        // The sales screen stays disabled: the customer register's OK or
        // Cancel enables it.
        Forms::get<sales::Form1>().ScannerOffIcon()->show();
        s.reader.ReaderOn = false;
        if (Forms::exists<sales::Form19>()) Forms::hide(Forms::get<sales::Form19>());
        s.reader.ReaderResume = false;
    }
}

// ------------------------------------------------------------------ actions

void Form7::Command3_Click() {
    st().session.LoginPending = true;
    setWindowTitle(QStringLiteral("Log In"));
    MsgBox(QStringLiteral("You have logged out. Awaiting new user log in."), MsgIcon::Information,
           QStringLiteral("Log In"));
    Command3->setEnabled(false);
}

void Form7::Command2_Click() {
    if (!settings::adminGate(
            QStringLiteral("Enter Administrator Password to access Preferences and other "
                           "Maintenance settings."),
            QStringLiteral("Preferences"), settings::RefusalForm::IncorrectOrNoPassword,
            settings::settings().text(QStringLiteral("AdminPW"))))
        return;
    enterPreferences();
    st().PrefsFromLogin = true;
    Forms::hide(*this);
}

void Form7::Option1_Click() {
    settings::SettingsStore& store = settings::settings();
    if (store.flag(QStringLiteral("StockCon1"))) return;
    if (platform::AskYesNo(QStringLiteral("Stock Control currently OFF! Do you want to enable the "
                                          "Stock Control facility?"),
                           QStringLiteral("Turn Stock Control ON?"), MsgIcon::Question)) {
        store.setFlag(QStringLiteral("StockCon1"), true);
        MsgBox(QStringLiteral("Stock Control now enabled."), MsgIcon::Information,
               QStringLiteral("Stock Control On"));
        st().session.JobCostingMode = false;
    } else {
        MsgBox(QStringLiteral("Stock Control still disabled. Be sure to enable under Preferences "
                              "if needed."),
               MsgIcon::Information, QStringLiteral("Stock Control Off"));
    }
}

void Form7::Image1_Click() {
    // On No the log-in window stays as it is.
    QuitProgram(QLatin1String(kQuitWarning));
}

void Form7::Image3_Click() {
    MsgBox(QStringLiteral("Click Preferences button to alter LogIn means. Select whether Cash "
                          "Sale (includes Invoicing) or Job Costing (Quoting)."),
           MsgIcon::Information, QStringLiteral("Log In Options"));
}

void Form7::Timer1_Timer() {
    const QString now = clockText(QTime::currentTime());
    if (Label3->text() != now) Label3->setText(now);
}

bool Form7::Form_KeyDown(int key) {
    if (key != Qt::Key_F4) return false;
    Command1_Click();
    // A refused OK leaves the window up, and the hub does not open.
    if (!designVisible()) Forms::get<sales::Form1>().Image6_Click();
    return true;
}

// ------------------------------------------------------------------ window

void Form7::Form_Resize() {
    if (ui::resizeHandshake()) return;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) {
        minimised_ = true;
        if (Forms::exists<sales::Form1>()) Forms::hide(Forms::get<sales::Form1>());
        if (Forms::exists<sales::Form19>()) Forms::hide(Forms::get<sales::Form19>());
    } else if (minimised_) {
        // Restored: the sales screen comes back full screen behind this
        // window. The reader window is not shown again.
        minimised_ = false;
        if (Forms::exists<sales::Form1>()) {
            auto& screen = Forms::get<sales::Form1>();
            screen.setVisible(true);
            screen.setWindowState(Qt::WindowFullScreen);
            // In front of it again, with the keyboard: a window manager gives
            // both to the window it maps last.
            Forms::raise(*this);
        }
    }
}

void Form7::closeEvent(QCloseEvent* event) {
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

} // namespace bv::startup
