#include "registers/customer_register_ui.h"

#include "checkout/charge_summary_ui.h"
#include "core/state.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "platform/seams.h"
#include "registers/accounts.h"
#include "registers/customer_choice.h"
#include "registers/receipting.h"
#include "registers/register_layout_ui.h"
#include "sales/item_grid.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bv::registers {

using layout::button;
using layout::label;
using layout::place;
using platform::DbError;
using platform::MsgIcon;
using ui::Forms;

namespace {

// The windows OK and Cancel return to, as far as they are loaded.
class RegisterReturns : public ChoiceReturns {
public:
    explicit RegisterReturns(Form11& reg) : reg_(reg) {}

    void showAndEnableHub() override {
        auto& hub = Forms::show<startup::Form14>();
        hub.setEnabled(true);
    }
    void enableSalesScreen() override {
        if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(true);
    }
    void enableCheckout() override {
        if (Forms::exists<checkout::Form17>()) Forms::get<checkout::Form17>().setEnabled(true);
    }
    void enablePriceComputer() override {
        if (Forms::exists<sales::Form55>()) Forms::get<sales::Form55>().setEnabled(true);
    }
    void setPriceLevel(const QString& priceGroup) override {
        if (Forms::exists<sales::Form1>())
            sales::bindPriceColumns(Forms::get<sales::Form1>().Columns, priceGroup);
        // The hub keeps the till's level in its box (and with the first stock
        // row when it unloads); touching it loads it hidden, as it is meant to.
        Forms::get<startup::Form14>().CurrentPriceGroup()->setCurrentText(priceGroup);
    }
    void checkoutCustomerChanged() override {
        if (Forms::exists<checkout::Form17>()) Forms::get<checkout::Form17>().sync();
    }
    void clearLogIn() override {
        if (Forms::exists<startup::Form7>()) Forms::get<startup::Form7>().clearInputs();
    }
    bool jobCostingChosenAtLogIn() override {
        return Forms::exists<startup::Form7>() &&
               Forms::get<startup::Form7>().JobCostingOption()->isChecked();
    }
    void hideRegister() override { Forms::hide(reg_); }

private:
    Form11& reg_;
};

} // namespace

Form11::Form11() : PartyRegister(customerRegisterConfig()) {
    Command16 = button(this, "Command16", QStringLiteral("&Receipting"));
    Command1 = button(this, "Command1", QStringLiteral("&OK"));
    Command7 = button(this, "Command7", QStringLiteral("&Cancel"));
    placeBottomButtons({Command16, Command1, Command7});
    connect(Command1, &QPushButton::clicked, this, &Form11::Command1_Click);
    connect(Command7, &QPushButton::clicked, this, &Form11::Command7_Click);
    connect(Command16, &QPushButton::clicked, this, &Form11::Command16_Click);
    keys()->setDefaultButton(Command1);
    keys()->setCancelButton(Command7);
    buildReceipting();
}

void Form11::buildReceipting() {
    Frame6 = new QGroupBox(QStringLiteral("Receipts and Payments"), this);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    Frame6->setAutoFillBackground(true);
    place(Frame6, 96, 96, 440, 244);
    auto* intro = label(Frame6,
                        QStringLiteral("Enter details of Receipts from (or Payment to - use minus "
                                       "prefix) this customer. Click Apply or OK to enter new "
                                       "data."),
                        8, 16, 424, 28);
    intro->setWordWrap(true);

    auto box = [this](const char* name, int x, int y, int w) {
        auto* b = new QLineEdit(Frame6);
        b->setObjectName(QLatin1String(name));
        place(b, x, y, w, 19);
        return b;
    };
    label(Frame6, QStringLiteral("Date"), 8, 50, 86);
    Text25 = box("Text25", 100, 48, 170);
    label(Frame6, QStringLiteral("Details"), 8, 72, 86);
    Text26 = new QPlainTextEdit(Frame6);
    Text26->setObjectName(QStringLiteral("Text26"));
    Text26->setTabChangesFocus(true);
    place(Text26, 100, 70, 332, 40);

    const QString symbol = core::state().settings.CurrencySymbol;
    int y = 116;
    for (const char* caption : {"Received", "Balance to date", "New Balance"}) {
        label(Frame6, QString::fromLatin1(caption), 8, y + 2, 84);
        auto* cur = label(Frame6, symbol, 86, y + 2, 12);
        cur->setObjectName(QStringLiteral("Currency"));
        cur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        y += 22;
    }
    Text27 = box("Text27", 100, 116, 100);
    Text28 = box("Text28", 100, 138, 100);
    Text29 = box("Text29", 100, 160, 100);
    for (QLineEdit* locked : {Text28, Text29}) {
        locked->setReadOnly(true);
        locked->setFocusPolicy(Qt::NoFocus);
    }
    Check5 = new QCheckBox(QStringLiteral("Layby?"), Frame6);
    Check5->setObjectName(QStringLiteral("Check5"));
    place(Check5, 210, 117, 90, 18);
    Label24 = new QLabel(Frame6);
    Label24->setObjectName(QStringLiteral("Label24"));
    QFont big = Label24->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    big.setUnderline(true);
    Label24->setFont(big);
    place(Label24, 210, 138, 120, 40);

    Check3 = new QCheckBox(QStringLiteral("Trash records only for this customer?"), Frame6);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setChecked(true);
    Check3->hide();
    place(Check3, 196, 188, 232, 18);
    Image3 = new ui::ToolIcon(Frame6);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(layout::trashPicture(28));
    Image3->setToolTip(QStringLiteral("Trash Transactions"));
    place(Image3, 400, 206, 32, 32);
    Image3->installEventFilter(this);

    Command18 = button(Frame6, "Command18", QStringLiteral("Appl&y"));
    Command11 = button(Frame6, "Command11", QStringLiteral("O&K"));
    Command12 = button(Frame6, "Command12", QStringLiteral("C&lose"));
    place(Command18, 8, 210, 84, 25);
    place(Command11, 96, 210, 84, 25);
    place(Command12, 184, 210, 84, 25);
    Command14 = button(Frame6, "Command14", QStringLiteral("Vie&w History"));
    Command17 = button(Frame6, "Command17", QStringLiteral("Print &History"));
    place(Command14, 340, 116, 92, 25);
    place(Command17, 340, 145, 92, 25);
    connect(Command14, &QPushButton::clicked, this, &Form11::ViewAccountHistory);
    connect(Command17, &QPushButton::clicked, this, &Form11::PrintAccountHistory);

    connect(Command18, &QPushButton::clicked, this, &Form11::Command18_Click);
    connect(Command11, &QPushButton::clicked, this, &Form11::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &Form11::Command12_Click);
    connect(Image3, &ui::ToolIcon::clicked, this, &Form11::Image3_Click);
    connect(Text27, &QLineEdit::textChanged, this, &Form11::Text27_Change);
    for (QLineEdit* b : {Text28, Text29})
        connect(b, &QLineEdit::textChanged, this,
                [this, b](const QString& t) { colourBySign(b, data::parseNumber(t)); });
    ui::attachSelectAll(Text25);
    ui::attachSelectAll(Text27);
    Text26->installEventFilter(this);
    Text27->installEventFilter(this);
    Frame6->hide();
}

void Form11::Form_Activate() {
    PartyRegister::Form_Activate();
    if (recordState() == RecordState::Browsing && !Frame6->isVisible() && Command1->isEnabled())
        Command1->setFocus();
    for (QLabel* cur : Frame6->findChildren<QLabel*>(QStringLiteral("Currency")))
        cur->setText(core::state().settings.CurrencySymbol);
}

void Form11::setBrowsingButtonsEnabled(bool on) {
    for (QPushButton* b : {Command1, Command7, Command16})
        if (b) b->setEnabled(on);
}

void Form11::setPreviewFlag() {
    core::flags().PreviewFromCustomerRegister = true;
}

void Form11::showWindowsBehind() {
    const core::ProgramFlags& flags = core::flags();
    auto* screen = ifLoaded<sales::Form1>();
    if (!flags.RegisterFromCheckout) showIfHidden(screen);
    if (flags.RegisterFromMaintenance) {
        showIfHidden(ifLoaded<startup::Form14>());
    } else if (flags.RegisterFromCheckout) {
        showIfHidden(screen);
        showIfHidden(ifLoaded<sales::Form56>());
        showIfHidden(ifLoaded<checkout::Form17>());
    }
}

bool Form11::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image3 && event->type() == QEvent::Enter) Check3->show();
    if (watched == Text27 && event->type() == QEvent::FocusIn) Check3->hide();
    if (watched == Text26 && event->type() == QEvent::FocusIn && !core::state().SkipSelectAll)
        QMetaObject::invokeMethod(Text26, &QPlainTextEdit::selectAll, Qt::QueuedConnection);
    return PartyRegister::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the choice

void Form11::Command1_Click() {
    RegisterRecords* rec = records();
    if (!rec || !rec->hasCurrent()) {
        // Nobody shown, nobody chosen.
        platform::beep();
        return;
    }
    core::CustomerChoice shown;
    shown.Key = rec->rows().key();
    shown.CustNo = Text6->text();
    shown.MrMrs = Text12->text();
    shown.Surname = Text1->text();
    shown.Company = Text13->text();
    shown.Address1 = Text2->text();
    shown.Address2 = Text3->text();
    shown.City = Text4->text();
    shown.State = Text5->text();
    shown.PriceGroup = Combo1->currentText();
    shown.NormalDC = data::parseNumber(Text11->text());
    shown.Balance = rec->rows().field(QStringLiteral("Balance")).toDouble();
    RegisterReturns returns(*this);
    chooseCustomer(core::state(), shown, Text11->text(), returns);
}

void Form11::Command7_Click() {
    RegisterReturns returns(*this);
    dropCustomer(core::state(), returns);
}

// ------------------------------------------------------------------ receipting

void Form11::colourBySign(QWidget* w, double value) {
    QPalette p = w->palette();
    const QColor c = layout::signColour(value);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, c);
        p.setColor(group, QPalette::WindowText, c);
    }
    w->setPalette(p);
}

void Form11::showBalanceToDate(double balance) {
    Text28->setText(data::formatMoney(balance));
}

void Form11::Command16_Click() {
    RegisterRecords* rec = records();
    if (!rec || !rec->hasCurrent()) {
        // No customer to take money from.
        platform::beep();
        return;
    }
    try {
        rec->rows().refreshCurrent();
    } catch (const DbError& e) {
        showFailure(QStringLiteral("This customer is no longer in the register."), e.message());
        rec->requery();
        showCurrent();
        return;
    }
    showCurrent();
    // While the frame is open only the frame can be used.
    lockedForFrame_.clear();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == Frame6 || w->isWindow()) continue;
        lockedForFrame_.emplace_back(w, w->isEnabled());
        w->setEnabled(false);
    }
    Frame6->show();
    Frame6->raise();
    Text25->setText(receiptDateText(QDateTime::currentDateTime()));
    Text26->clear();
    Text27->clear();
    Text29->setText(QStringLiteral("0.00"));
    const double balance = rec->rows().field(QStringLiteral("Balance")).toDouble();
    showBalanceToDate(balance);
    Label24->setText(signLabel(balanceSign(balance)));
    colourBySign(Label24, balance);
    colourBySign(Text29, 0);
    Text25->setFocus(Qt::TabFocusReason);
}

void Form11::Text27_Change() {
    showBalanceToDate(data::parseNumber(Text28->text()));
    const double after = newBalancePreview(Text28->text(), Text27->text());
    Text29->setText(data::formatMoney(after));
    Label24->setText(signLabel(balanceSign(after)));
    colourBySign(Label24, after);
}

bool Form11::post() {
    const QString details = Text26->toPlainText();
    const QString receivedText = Text27->text();
    if (details.isEmpty() && receivedText.trimmed().isEmpty()) return true;
    const std::optional<double> amount = receivedAmount(receivedText);
    if (!amount) {
        // A mistyped amount posts nothing, rather than a receipt of its
        // leading digits; one past the bound says so, and stays to be edited.
        if (data::checkAmount(receivedText) == data::AmountCheck::TooLarge)
            settings::warnTooLarge(receivedText);
        else
            platform::beep();
        core::state().SkipSelectAll = true;
        Text27->setFocus(Qt::OtherFocusReason);
        Text27->selectAll();
        return false;
    }
    const std::optional<QDateTime> when = parseReceiptDate(Text25->text());
    if (!when) {
        platform::MsgBox(
            QStringLiteral("The date is not one Brevant can read. Please enter it as ") +
                receiptDateText(QDateTime::currentDateTime()) +
                QStringLiteral(", or as a date alone."),
            MsgIcon::Warning, QStringLiteral("Invalid Date"));
        Text25->setFocus(Qt::OtherFocusReason);
        Text25->selectAll();
        return false;
    }
    RegisterRecords* rec = records();
    RegisterLockScope held(lock());
    if (!held.taken()) {
        showLockFailure();
        return false;
    }
    AccountPostingResult r;
    try {
        r = postReceipt(rec->database(), rec->rows().key(), rec->currentNumber(), *when, *amount,
                        details, Check5->isChecked());
    } catch (const DbError& e) {
        showFailure(QStringLiteral("The entry could not be stored; nothing was posted."),
                    e.message());
        return false;
    }
    if (!r.posted) {
        showFailure(r.message, QString());
        return false;
    }
    try {
        rec->rows().refreshCurrent();
    } catch (const DbError&) {
    }
    showBalanceToDate(r.newBalance);
    return true;
}

void Form11::Command18_Click() {
    if (!post()) return;
    Text26->clear();
    Text27->clear();
    Text29->setText(QStringLiteral("0.00"));
    Text25->setText(receiptDateText(QDateTime::currentDateTime()));
}

void Form11::Command11_Click() {
    Check3->hide();
    if (!post()) return;
    closeFrame();
}

void Form11::Command12_Click() {
    Check3->hide();
    closeFrame();
}

void Form11::closeFrame() {
    Frame6->hide();
    for (const auto& [w, enabled] : lockedForFrame_)
        w->setEnabled(enabled);
    lockedForFrame_.clear();
    showCurrent();
    Command16->setFocus();
}

void Form11::Image3_Click() {
    RegisterRecords* rec = records();
    if (!rec) return;
    const bool onlyThis = Check3->isChecked();
    const QString prompt =
        onlyThis ? QStringLiteral("WARNING! This action will remove SELECTED CUSTOMER transaction "
                                  "records from your Customer Database. Use with utmost caution! "
                                  "If you wish to proceed, enter your Administrator Password to "
                                  "begin record destruction.")
                 : QStringLiteral("WARNING! This action will remove ALL transaction records from "
                                  "your Customer Database. Use with utmost caution! If you wish "
                                  "to proceed, enter your Administrator Password to begin record "
                                  "destruction.");
    TransactionsToBeRemoved = rec->currentNumber();
    if (!settings::adminGate(prompt, QStringLiteral("Trash Transactions?"),
                             settings::RefusalForm::Standard,
                             settings::settings().text(QStringLiteral("AdminPW"))))
        return;
    if (!platform::AskYesNo(QStringLiteral("Are you sure you wish to DESTROY selected transaction "
                                           "records? Please note that you can NOT recover trashed "
                                           "records, so it may be prudent to back up your "
                                           "database (customer.mdb) prior."),
                            QStringLiteral("Trash Selected Transactions?"), MsgIcon::Critical)) {
        platform::MsgBox(QStringLiteral("Request cancelled - all records remain."),
                         MsgIcon::Information, QStringLiteral("Request Cancelled"));
        return;
    }
    if (onlyThis && !rec->hasCurrent()) {
        platform::beep();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        RegisterLockScope held(lock());
        if (!held.taken()) {
            QApplication::restoreOverrideCursor();
            showLockFailure();
            return;
        }
        try {
            trashAccountEntries(rec->database(),
                                onlyThis ? std::optional<QString>(TransactionsToBeRemoved)
                                         : std::nullopt);
        } catch (const DbError& e) {
            QApplication::restoreOverrideCursor();
            showFailure(QStringLiteral("The transaction records could not be trashed; none were "
                                       "removed and no balance was changed."),
                        e.message());
            return;
        }
    }
    Text28->setText(QStringLiteral("0.00"));
    Text29->setText(QStringLiteral("0.00"));
    Label24->clear();
    QApplication::restoreOverrideCursor();
    platform::MsgBox(
        QStringLiteral("All selected records cleared from database, ready for new transactions."),
        MsgIcon::Information, QStringLiteral("Database Cleared"));
    requeryQuietly();
    showCurrent();
    if (rec->hasCurrent())
        showBalanceToDate(rec->rows().field(QStringLiteral("Balance")).toDouble());
}

// ------------------------------------------------------------------ history

std::optional<PartyRegister::ReportDraw> Form11::historyReport() {
    RegisterRecords* rec = records();
    if (!rec || !rec->hasCurrent()) {
        // No customer, no account to report.
        platform::beep();
        return std::nullopt;
    }
    platform::Recordset& row = rec->rows();
    HistoryCustomer c;
    c.custNo = row.text(QStringLiteral("CustNo"));
    c.mrMrs = row.text(QStringLiteral("MrMrs"));
    c.surname = row.text(QStringLiteral("Surname"));
    c.company = row.text(QStringLiteral("Company"));
    const bool layby = Check5->isChecked();
    std::shared_ptr<platform::Database> file = rec->database().shared_from_this();
    return
        [c, layby, file](platform::TwipsSurface& s, const ReportStyle& style, const RowGate& gate) {
            std::unique_ptr<platform::Recordset> entries;
            std::unique_ptr<RecordsetRows> walk;
            const OpenRows open = [&]() -> ReportRows& {
                entries = historyEntries(file, c.custNo, layby);
                walk = std::make_unique<RecordsetRows>(*entries);
                return *walk;
            };
            return drawHistoryReport(s, style, c, layby, open, gate);
        };
}

void Form11::ViewAccountHistory() {
    if (const auto draw = historyReport()) viewReport(*draw);
}

void Form11::PrintAccountHistory() {
    if (const auto draw = historyReport()) printReport(platform::Orientation::Portrait, *draw);
}

// ------------------------------------------------------------------ openers

Form11& openCustomerRegister(RegisterOpener opener) {
    auto& f = core::flags();
    Form11& reg = Forms::get<Form11>();
    switch (opener) {
    case RegisterOpener::Maintenance:
        Forms::show(reg);
        f.CustomersFromMaintenance = true;
        f.RegisterFromMaintenance = true;
        break;
    case RegisterOpener::Checkout:
        core::state().SkipNextResize = true;
        f.RegisterFromCheckout = true;
        Forms::show(reg);
        break;
    case RegisterOpener::JobCostingLogIn:
        core::state().session.JobCostingMode = true;
        Forms::show(reg);
        break;
    case RegisterOpener::PriceComputer:
        Forms::show(reg);
        break;
    }
    return reg;
}

} // namespace bv::registers
