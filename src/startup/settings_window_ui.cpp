#include "startup/settings_window_ui.h"

#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/customer_register_ui.h"
#include "sales/price_computer_ui.h"
#include "settings/settings_store.h"
#include "startup/settings_summary.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace bv::startup {

using ui::Forms;

namespace {

void showValue(QLabel* label, const SummaryValue& value) {
    label->setText(value.text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(QRgb(value.colour)));
    label->setPalette(p);
}

} // namespace

Form13::Form13() {
    setWindowTitle(QStringLiteral("Settings"));
    // A small fixed tool window without control box, kept out of the task
    // bar: Close is the way back to the price computer.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 0, 0, 4335, 4050);
    // The design's own font, so that the scaled texts keep their proportions.
    setFont(ui::designFont());

    auto* intro = new QLabel(QStringLiteral("This table shows some of your current selections. If "
                                            "you wish to change any, you will need to set up in "
                                            "Preferences."),
                             this);
    intro->setWordWrap(true);
    ui::setTwipsGeometry(intro, 240, 120, 3855, 675);

    const QFont bold = ui::designFont(true);
    auto line = [&](const char* name, const QString& caption, int top) {
        auto* c = new QLabel(caption, this);
        ui::setTwipsGeometry(c, 240, top, 2295, 285);
        auto* v = new QLabel(QStringLiteral("OFF"), this);
        v->setObjectName(QLatin1String(name));
        v->setFont(bold);
        ui::setTwipsGeometry(v, 2640, top, 1335, 285);
        return v;
    };
    Label2 = line("Label2", QStringLiteral("Stock control"), 960);
    Label16 = line("Label16", QStringLiteral("Auto-Discount"), 1320);
    Label18 = line("Label18", QStringLiteral("Cash Sale Rounding"), 1680);
    auto* prints = new QLabel(QStringLiteral("Prints:"), this);
    QFont italic = prints->font();
    italic.setItalic(true);
    prints->setFont(italic);
    ui::setTwipsGeometry(prints, 240, 2100, 2295, 285);
    Label10 = line("Label10", QStringLiteral("Hard copy"), 2400);
    Label20 = line("Label20", QStringLiteral("Default letterhead"), 2760);
    Label7 = line("Label7", QStringLiteral("Prices include tax?"), 3120);

    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    ui::setTwipsGeometry(CloseButton, 2880, 3480, 1215, 420);
    connect(CloseButton, &QPushButton::clicked, this, &Form13::CloseButton_Click);
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(CloseButton);
}

void Form13::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
}

void Form13::Form_Activate() {
    settings::SettingsStore& store = settings::settings();
    QString unreadable;
    auto flag = [&store, &unreadable](const QString& name) {
        try {
            return store.flag(name);
        } catch (const platform::DbError& e) {
            // Shown as off, and said: this window claims nothing it cannot see.
            unreadable = e.message();
            return false;
        }
    };
    // The register's hidden "Include on Print?" is ticked when the register
    // is made and never changed, so a register not loaded yet counts as
    // ticked without opening the customer file for it.
    const bool includeOnPrint = !Forms::exists<registers::Form11>() ||
                                Forms::get<registers::Form11>().IncludeOnPrint()->isChecked();
    const SettingsSummary s = settingsSummary(flag, includeOnPrint);
    showValue(Label2, s.stockControl);
    showValue(Label16, s.autoDiscount);
    showValue(Label18, s.rounding);
    showValue(Label10, s.hardCopy);
    showValue(Label20, s.letterhead);
    showValue(Label7, s.pricesIncludeTax);
    CloseButton->setFocus();
    if (!unreadable.isEmpty())
        platform::MsgBox(
            QStringLiteral("Some settings could not be read and are shown as OFF.\n\n") +
                unreadable,
            platform::MsgIcon::Warning, QStringLiteral("Settings"));
}

void Form13::CloseButton_Click() {
    if (Forms::exists<sales::Form55>()) Forms::get<sales::Form55>().enableAfterSettings();
    Forms::unload(*this);
}

void Form13::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form13::closeEvent(QCloseEvent* event) {
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

} // namespace bv::startup
