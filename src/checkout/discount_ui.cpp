#include "checkout/discount_ui.h"

#include "checkout/charge_summary_ui.h"
#include "checkout/checkout_settings.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "sales/calculator_ui.h"
#include "settings/settings_store.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bv::checkout {

using ui::Forms;

namespace {

core::AppState& st() {
    return core::state();
}

} // namespace

Form58::Form58() {
    setWindowTitle(QStringLiteral("Discount Calculator"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    ui::setTwipsGeometry(this, 2280, 1800, 5040, 3480);

    auto label = [this](const QString& text, int x, int y, int w, int h = 270) {
        auto* l = new QLabel(text, this);
        ui::setTwipsGeometry(l, x, y, w, h);
        return l;
    };
    auto box = [this](const char* name, int x, int y) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::setTwipsGeometry(e, x, y, 1215, 285);
        return e;
    };
    auto currency = [&](int i, int x, int y) {
        QLabel* l = label(QStringLiteral("$"), x, y, 180);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        currencyLabels_[static_cast<size_t>(i)] = l;
    };

    auto* help = label(QStringLiteral("Select this customer's Discount Type and then the amount. "
                                      "Or type in the amount to be charged directly into the "
                                      "Net Total box."),
                       120, 60, 4800, 450);
    help->setWordWrap(true);

    label(QStringLiteral("Sale (gross)"), 120, 600, 1500);
    currency(0, 2880, 600);
    Text2 = box("Text2", 3090, 600);
    Text2->setReadOnly(true);

    Option1 = new QRadioButton(QStringLiteral("%"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    ui::setTwipsGeometry(Option1, 120, 960, 600, 285);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems(discountPercentChoices());
    Combo1->setEditText(QStringLiteral("0.00"));
    Combo1->setEnabled(false);
    ui::setTwipsGeometry(Combo1, 780, 960, 1000, 300);

    Option2 = new QRadioButton(QStringLiteral("$"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    ui::setTwipsGeometry(Option2, 120, 1320, 600, 285);
    Text1 = box("Text1", 780, 1320);
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setTwipsGeometry(Text1, 780, 1320, 1000, 285);
    Option2->setChecked(true);

    Option3 = new QRadioButton(QStringLiteral("Auto-discount"), this);
    Option3->setObjectName(QStringLiteral("Option3"));
    ui::setTwipsGeometry(Option3, 120, 1680, 1700, 285);

    label(QStringLiteral("Discount"), 2040, 960, 840);
    currency(1, 2880, 960);
    Text3 = box("Text3", 3090, 960);
    Text3->setReadOnly(true);
    auto* netLabel = label(QStringLiteral("Net Total"), 2040, 1320, 840);
    netLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    currency(2, 2880, 1320);
    Text4 = box("Text4", 3090, 1320);
    Text4->setStyleSheet(QStringLiteral("background: rgb(255, 255, 0);"));

    label(QStringLiteral("Standard DC for this customer:"), 120, 2100, 2400);
    Label7 = label(QStringLiteral("0.00"), 2520, 2100, 600);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(QStringLiteral("%"), 3150, 2100, 240);

    Image10 = new ui::ToolIcon(this);
    Image10->setObjectName(QStringLiteral("Image10"));
    Image10->setPixmap(ui::toolPicture(ui::ToolPicture::Calculator, 20, true));
    Image10->setScaledContents(true);
    ui::setTwipsGeometry(Image10, 120, 2580, 330, 330);
    Image3 = new ui::ToolIcon(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 20, true));
    Image3->setScaledContents(true);
    ui::setTwipsGeometry(Image3, 540, 2580, 330, 330);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 2310, 2580, 1215, 375);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    ui::setTwipsGeometry(Command2, 3630, 2580, 1215, 375);

    bind(DiscountBox::DiscountSale, Text2);
    bind(DiscountBox::DiscountGiven, Text3);
    bind(DiscountBox::DiscountNet, Text4);
    bind(DiscountBox::DiscountFixed, Text1);
    bind(DiscountBox::DiscountPercent, Combo1->lineEdit());

    for (QLineEdit* e : {Text1, Text3, Text4, Combo1->lineEdit()}) {
        ui::attachSelectAll(e == Combo1->lineEdit() ? static_cast<QWidget*>(Combo1) : e);
        e->installEventFilter(this);
    }
    for (DiscountBox b :
         {DiscountBox::DiscountPercent, DiscountBox::DiscountFixed, DiscountBox::DiscountNet})
        ui::attachLeaveCheck(boxes_.edit(b), [this, b] {
            const bool ok = model_.leave(b);
            sync();
            return ok;
        });

    connect(Option1, &QRadioButton::clicked, this, [this] { selectMode(DiscountMode::Percent); });
    connect(Option2, &QRadioButton::clicked, this, [this] { selectMode(DiscountMode::Amount); });
    connect(Option3, &QRadioButton::clicked, this, [this] { selectMode(DiscountMode::Auto); });
    connect(Command1, &QPushButton::clicked, this, &Form58::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form58::Command2_Click);
    connect(Image10, &ui::ToolIcon::clicked, this, &Form58::Image10_Click);
    connect(Image3, &ui::ToolIcon::clicked, this, &Form58::Image3_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command2);
}

void Form58::bind(DiscountBox b, QLineEdit* e) {
    boxes_.bind(this, b, e, [this](DiscountBox box, const QString& t) {
        model_.setText(box, t);
        sync();
    });
}

void Form58::sync() {
    boxes_.copy([this](DiscountBox b) { return model_.text(b); },
                [this] {
                    Combo1->setEnabled(model_.percentEnabled());
                    Text1->setEnabled(model_.fixedEnabled());
                    Option1->setChecked(model_.mode() == DiscountMode::Percent);
                    Option2->setChecked(model_.mode() == DiscountMode::Amount);
                    Option3->setChecked(model_.mode() == DiscountMode::Auto);
                });
}

void Form58::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    Option3->setEnabled(settings::settings().flag(QStringLiteral("DCYN")));
    const QString cur = st().settings.CurrencySymbol;
    for (QLabel* l : currencyLabels_)
        l->setText(cur);
    Option2->setText(cur);
}

void Form58::Form_Activate() {
    const QString gross = Forms::get<Form17>().model().text(Box::ChargeGrossTotal);
    const bool fresh = model_.activate(gross, core::flags().CalculatorCaller);
    sync();
    if (!fresh) return;
    Image3->setVisible(st().settings.AssistMessages);
    Label7->setText(standardDiscountText(st().sale.CustomerStandardDiscount));
    applyFocus();
}

void Form58::selectMode(DiscountMode mode) {
    model_.selectMode(mode, readDiscountTiers(settings::settings()));
    sync();
    applyFocus();
}

void Form58::applyFocus() {
    QWidget* target = nullptr;
    switch (model_.takeFocusRequest()) {
    case DiscountFocus::None:
        return;
    case DiscountFocus::Net:
        target = Text4;
        break;
    case DiscountFocus::Percent:
        target = Combo1;
        break;
    case DiscountFocus::Fixed:
        target = Text1;
        break;
    }
    target->setFocus();
}

bool Form58::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (const auto b = boxes_.boxOf(watched))
            if (const auto target = model_.enter(*b, st().SkipSelectAll))
                core::flags().CalculatorTarget = *target;
    }
    return FormBase::eventFilter(watched, event);
}

void Form58::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form58::backToChargeSummary() {
    Form17& cs = Forms::get<Form17>();
    cs.setEnabled(true);
    cs.CashTendered()->setFocus();
    cs.CashTendered()->selectAll();
}

void Form58::Command1_Click() {
    if (const std::optional<DiscountBox> bad = model_.recheck()) {
        st().SkipSelectAll = true;
        sync();
        boxes_.edit(*bad)->setFocus();
        return;
    }
    const double given = model_.ok();
    Form17& cs = Forms::get<Form17>();
    cs.model().applyDiscount(given);
    cs.sync();
    Forms::hide(*this);
    backToChargeSummary();
}

void Form58::Command2_Click() {
    Form17& cs = Forms::get<Form17>();
    cs.model().netRule();
    cs.sync();
    backToChargeSummary();
    model_.cancel();
    Forms::hide(*this);
}

void Form58::Image10_Click() {
    core::flags().CalculatorCaller = 58;
    Forms::show<sales::Calculator>();
    setEnabled(false);
}

void Form58::Image3_Click() {
    platform::MsgBox(QStringLiteral("If you wish to use Auto-discounting, set up prior in "
                                    "Preferences. Else select or specify % or currency discount "
                                    "or type directly into the Net Total box. The Net Total may "
                                    "be further modified by Other Charges and auto-rounding "
                                    "(Charge Summary form)."),
                     platform::MsgIcon::Information, QStringLiteral("Price Discounting"));
}

} // namespace bv::checkout
