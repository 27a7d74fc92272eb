#include "checkout/till_balance_ui.h"

#include "checkout/sale_commit.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "reports/sales_trash.h"
#include "sales/barcode_reader_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::checkout {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

core::AppState& st() {
    return core::state();
}

std::shared_ptr<platform::Database> constantFile() {
    return data::openLocalFile(QStringLiteral("Constant.mdb"));
}

} // namespace

Form18::Form18() {
    setWindowTitle(QStringLiteral("Till Balance"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    ui::setTwipsGeometry(this, 1800, 1560, 6000, 4080);

    auto* intro = new QLabel(
        QStringLiteral("Enter Float at start of period (typically start of day). If money is "
                       "removed or added (other than automatically through sales), ensure the "
                       "change is entered in the second box below. Includes electronic receipts."),
        this);
    intro->setWordWrap(true);
    ui::setTwipsGeometry(intro, 120, 60, 5760, 705);

    auto entry = [this](int i, const char* name, const QString& caption, int y, int lines = 1) {
        auto* l = new QLabel(caption, this);
        l->setWordWrap(true);
        ui::setTwipsGeometry(l, 120, y - 60 * (lines - 1), 3300, 300 + 120 * (lines - 1));
        auto* cur = new QLabel(QStringLiteral("$"), this);
        cur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::setTwipsGeometry(cur, 3480, y, 240, 300);
        currencyLabels_[static_cast<size_t>(i)] = cur;
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::setTwipsGeometry(e, 3780, y, 1440, 300);
        return e;
    };
    StartBalance = entry(0, "StartBalance", QStringLiteral("Float (Start Balance)"), 840);
    Text2 =
        entry(1, "Text2", QStringLiteral("Additions/Withdrawals: prefix withdrawals with neg (-)"),
              1320, 2);
    Text1 = entry(2, "Text1", QStringLiteral("Total Additions/Withdrawals"), 1800);
    Turnover = entry(3, "Turnover", QStringLiteral("Turnover during period"), 2280);
    TillBalance = entry(4, "TillBalance", QStringLiteral("Till Balance"), 2760);
    for (QLineEdit* e : {Text1, Turnover, TillBalance})
        e->setReadOnly(true);
    QFont bold = TillBalance->font();
    bold.setBold(true);
    TillBalance->setFont(bold);

    Image1 = new ui::ToolIcon(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Drawer, 28, true));
    Image1->setScaledContents(true);
    Image1->setToolTip(QStringLiteral("Empty Till"));
    ui::setTwipsGeometry(Image1, 5340, 2700, 450, 450);
    Image1->installEventFilter(this);
    Image3 = new ui::ToolIcon(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 20, true));
    Image3->setScaledContents(true);
    ui::setTwipsGeometry(Image3, 120, 3360, 375, 375);

    Check1 = new QCheckBox(QStringLiteral("Clear previous (daily) Sales Records?"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    ui::setTwipsGeometry(Check1, 120, 3090, 4800, 255);

    Command1 = new QPushButton(QStringLiteral("&Restore Balances"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 2280, 3360, 1920, 405);
    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    ui::setTwipsGeometry(Command2, 4440, 3360, 1440, 405);

    bind(TillBox::StartBalance, StartBalance);
    bind(TillBox::AdditionEntry, Text2);
    bind(TillBox::AdditionsTotal, Text1);
    bind(TillBox::Turnover, Turnover);
    bind(TillBox::TillBalance, TillBalance);
    for (QLineEdit* e : {StartBalance, Text2}) {
        ui::attachSelectAll(e);
        ui::attachNumberCheck(e, QStringLiteral("0.00"));
    }

    connect(Command1, &QPushButton::clicked, this, &Form18::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form18::Command2_Click);
    connect(Image1, &ui::ToolIcon::clicked, this, &Form18::Image1_Click);
    connect(Image3, &ui::ToolIcon::clicked, this, &Form18::Image3_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command2);
    sync();
}

void Form18::bind(TillBox b, QLineEdit* e) {
    boxes_.bind(this, b, e, [this](TillBox box, const QString& t) {
        model_.setText(box, t);
        sync();
    });
}

void Form18::sync() {
    boxes_.copy([this](TillBox b) { return model_.text(b); });
}

void Form18::allowClearDailySales(bool allowed) {
    Check1->setEnabled(allowed);
    if (!allowed) Check1->setChecked(false);
}

void Form18::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    model_.setText(TillBox::AdditionEntry, QStringLiteral("0"));
    for (QLabel* l : currencyLabels_)
        l->setText(st().settings.CurrencySymbol);
    if (Forms::exists<sales::Form19>()) Forms::hide(Forms::get<sales::Form19>());
    sync();
}

void Form18::Form_Activate() {
    try {
        st().settings.TaxName = settings::settings().text(QStringLiteral("Group05"));
    } catch (const platform::DbError&) {
    }
    Image3->setVisible(st().settings.AssistMessages);
    Forms::get<sales::Form1>().setEnabled(false);
    bool restBal = false;
    try {
        restBal = settings::settings().flag(QStringLiteral("RestBal"));
    } catch (const platform::DbError&) {
    }
    if (restBal && st().session.RestoreBalancesPending) {
        st().session.RestoreBalancesPending = false;
        try {
            model_.restore(readTillFigures(*constantFile()), true);
        } catch (const platform::DbError&) {
            // Fields that cannot be read are skipped.
        }
        Command1->setEnabled(false);
        sync();
    }
}

void Form18::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

bool Form18::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::Enter) st().SkipSelectAll = true;
    return FormBase::eventFilter(watched, event);
}

void Form18::Command1_Click() {
    MsgBox(QStringLiteral("This action restores your previous balances and turnover. As an "
                          "alternative, you can set Auto-Restore under Preferences. If you wish "
                          "to revert to zero settings, click on Empty Till."),
           MsgIcon::Information, QStringLiteral("Restore Balances"));
    try {
        model_.restore(readTillFigures(*constantFile()), false);
    } catch (const platform::DbError&) {
    }
    sync();
}

void Form18::Image1_Click() {
    if (!platform::AskYesNo(QStringLiteral("Do you wish to empty the till (ie: reset balances "
                                           "and Turnover to zero)?"),
                            QStringLiteral("Empty Till?"), MsgIcon::Critical))
        return;
    model_.emptyTill();
    sync();
    Command1->setEnabled(true);
}

void Form18::Command2_Click() {
    // Enter presses OK from inside a box without leaving it: a bad figure
    // is refused here as on leaving, before anything is stored.
    if (const std::optional<TillBox> bad = model_.recheck()) {
        st().SkipSelectAll = true;
        sync();
        boxes_.edit(*bad)->setFocus();
        return;
    }
    // The entry of the box still being typed in goes in with the rest.
    const TillFigures figures = model_.ok();
    try {
        writeTillFigures(*constantFile(), figures);
    } catch (const platform::DbError& e) {
        // Nothing is lost: the window stays with the figures, so OK can be
        // pressed again once the file can be written.
        sync();
        MsgBox(QStringLiteral("The till figures could not be stored in Constant.mdb.\n\n") +
                   e.message(),
               MsgIcon::Warning, QStringLiteral("Till Balance"));
        return;
    }
    sync();
    Forms::hide(*this);
    clearLeftovers();
    if (st().session.TillBalanceShown) {
        auto& login = Forms::show<startup::Form7>();
        login.setEnabled(true);
    } else {
        Forms::get<startup::Form14>().setEnabled(true);
    }
    Forms::show<startup::Form7>();
    if (Check1->isEnabled() && Check1->isChecked())
        reports::ClearDailySales([](bool on) {
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
}

// The sale open in this run keeps its lines; what an earlier run left (a
// till switched off mid-sale) would join the next sale with stock still
// taken, so it goes, its stock given back, once per run.
void Form18::clearLeftovers() {
    if (leftoversCleared_) return;
    const core::SaleHeader& sale = st().sale;
    const std::optional<std::int32_t> open =
        sale.RefNumberAllocated ? std::optional<std::int32_t>(sale.CurrentRefNumber) : std::nullopt;
    QString why;
    try {
        const std::optional<int> removed =
            clearLeftoverLines(open, settings::settings().localPaths());
        if (removed) {
            leftoversCleared_ = true;
            return;
        }
        why = QStringLiteral("the stock database is being updated by another till.");
    } catch (const platform::DbError& e) {
        why = e.message();
    }
    MsgBox(QStringLiteral("The lines of an unfinished sale from an earlier session could not be "
                          "removed: %1 They stay until the next Till Balance OK.")
               .arg(why),
           MsgIcon::Warning, QStringLiteral("Till Balance"));
}

void Form18::Image3_Click() {
    MsgBox(QStringLiteral("Check the Clear ... box as a shortcut to trash the Sales Records (Sales "
                          "Reports form)."),
           MsgIcon::Information, QStringLiteral("Trashing Sales Records"));
}

} // namespace bv::checkout
