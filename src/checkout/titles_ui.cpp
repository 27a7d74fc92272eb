#include "checkout/titles_ui.h"

#include "checkout/charge_summary_ui.h"
#include "checkout/checkout_settings.h"
#include "core/state.h"
#include "platform/db.h"
#include "settings/settings_store.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::checkout {

using ui::Forms;

Form21::Form21() {
    setWindowTitle(QStringLiteral("Title and Footers"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    ui::setTwipsGeometry(this, 1440, 1920, 6720, 3360);

    auto* intro = new QLabel(QStringLiteral("The following texts are set up under Preferences but "
                                            "may be altered temporarily here if required. Click "
                                            "Reset to revert to respective default titles."),
                             this);
    intro->setWordWrap(true);
    ui::setTwipsGeometry(intro, 120, 60, 6480, 450);

    auto entry = [this](const char* name, const QString& caption, int y, TitleBox b) {
        auto* l = new QLabel(caption, this);
        ui::setTwipsGeometry(l, 120, y, 6480, 255);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(e, 120, y + 270, 6480, 300);
        ui::attachSelectAll(e);
        ui::attachLengthCheck(e, titleLimit(b));
        return e;
    };
    Text8 = entry("Text8",
                  QStringLiteral("Alter your default print TITLE if required. Leave blank for no "
                                 "detail:"),
                  600, TitleBox::SaleTitle);
    Text7 = entry("Text7",
                  QStringLiteral("Alter your default print FOOTER if required. Leave blank for no "
                                 "detail:"),
                  1260, TitleBox::SaleFooter1);
    Text1 = entry("Text1",
                  QStringLiteral("Alter your second default print FOOTER if required. Leave blank "
                                 "for no detail:"),
                  1920, TitleBox::SaleFooter2);

    Command2 = new QPushButton(QStringLiteral("&Reset"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    ui::setTwipsGeometry(Command2, 3960, 2640, 1215, 375);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 5385, 2640, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, &Form21::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form21::Command2_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command2);
}

void Form21::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
}

SaleTitles Form21::titles() const {
    return {Text8->text(), Text7->text(), Text1->text()};
}

bool Form21::applyDefaults(const QString& saleType) {
    std::optional<SaleTitles> t;
    try {
        t = defaultTitles(saleType, readTitleSettings(settings::settings()));
    } catch (const platform::DbError&) {
        t = defaultTitles(saleType, TitleSettings{});
    }
    if (!t) return false;
    Text8->setText(t->SaleTitle);
    Text7->setText(t->SaleFooter1);
    Text1->setText(t->SaleFooter2);
    return true;
}

void Form21::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form21::Command1_Click() {
    // Enter presses OK from inside a box, before its own check has run.
    if (!ui::recheckLengths(this, Command1)) return;
    Form17& cs = Forms::get<Form17>();
    cs.setEnabled(true);
    core::state().sale.TitlesEdited = true;
    cs.CashTendered()->setFocus();
    cs.CashTendered()->selectAll();
    Forms::hide(*this);
}

void Form21::Command2_Click() {
    applyDefaults(Forms::get<Form17>().model().saleType());
    Forms::get<Form17>().setEnabled(true);
    core::state().sale.TitlesEdited = false;
}

} // namespace bv::checkout
