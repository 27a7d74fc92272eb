#include "sales/non_inventory_ui.h"

#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "sales/price_computer_ui.h"
#include "sales/price_entry.h"
#include "sales/reader_routing_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_settings.h"
#include "settings/conventions.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using data::formatMoney;
using data::parseNumber;
using ui::Forms;

namespace {

constexpr int kNameLimit = 20;
constexpr int kCodeLimit = 30;
constexpr int kUnitLimit = 10;

void lock(QLineEdit* box) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // Colour 7 of the palette: light grey.
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
}

Form1* salesScreen() {
    return Forms::exists<Form1>() ? &Forms::get<Form1>() : nullptr;
}

} // namespace

Form15::Form15() {
    setWindowTitle(QStringLiteral("Non-Inventory Items (NSE) and Refunds"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 1200, 360, 7200, 6480);
    QFont font = ui::designFont();
    setFont(font);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::setTwipsGeometry(Frame1, 120, 60, 6960, 6300);

    auto text = [this](const QString& t, int y, int h) {
        auto* l = new QLabel(t, Frame1);
        l->setWordWrap(true);
        ui::setTwipsGeometry(l, 120, y, 6720, h);
        return l;
    };
    NonInventoryText = text(
        QStringLiteral("Sales of No Stock Entry (NSE) items may be made using this form. Type in "
                       "a brief item description, Purchase Cost, Selling Price (be sure to tick "
                       "box if necessary) and Tax % (if any). The Selling Prices, with and "
                       "without tax, are calculated. Note: Profit calculations will be incorrect "
                       "if cost of item is omitted."),
        180, 900);
    PriceChangeText = text(
        QStringLiteral("Use this form to alter the selling price of inventory items. Complete "
                       "the new Selling Price and tick the tax box where appropriate. The revised "
                       "prices will transfer to the Price Computer. Click Cancel to revert to the "
                       "original price."),
        180, 900);
    StockControlText =
        text(QStringLiteral("Stock control is disabled for manual sales."), 1110, 255);
    QFont red = StockControlText->font();
    red.setItalic(true);
    StockControlText->setFont(red);
    StockControlText->setStyleSheet(QStringLiteral("QLabel { color: #ff0000; }"));

    const QString currency = core::state().settings.CurrencySymbol;
    auto row = [&](const QString& caption, int y, bool money, QLabel** captionOut = nullptr,
                   QLabel** currencyOut = nullptr) {
        auto* l = new QLabel(caption, Frame1);
        ui::setTwipsGeometry(l, 120, y + 30, 2640, 255);
        if (captionOut) *captionOut = l;
        if (money) {
            auto* c = new QLabel(currency, Frame1);
            ui::setTwipsGeometry(c, 2760, y + 30, 360, 255);
            c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (currencyOut) *currencyOut = c;
        }
        auto* b = new QLineEdit(Frame1);
        ui::setTwipsGeometry(b, 3180, y, 2040, 315);
        return b;
    };
    Text1 = row(QStringLiteral("Item Name"), 1500, false);
    Text2 = row(QStringLiteral("Inventory or Barcode No"), 1890, false);
    Text3 = row(QStringLiteral("Purchase Cost (excl tax)"), 2280, true, &CostLabel, &costCurrency_);
    Text7 = row(QStringLiteral("Tax %"), 2670, false);
    Text5 = row(QStringLiteral("unit"), 3060, false);
    Text4 = row(QStringLiteral("Selling Price"), 3450, true);
    Check1 = new QCheckBox(QStringLiteral("Tick if this price includes tax."), Frame1);
    ui::setTwipsGeometry(Check1, 3180, 3810, 3600, 285);
    Text10 = row(QStringLiteral("Selling Price excl Tax"), 4170, true);
    Text11 = row(QStringLiteral("Selling Price incl Tax"), 4560, true);
    Text6 = row(QStringLiteral("Profit"), 4950, true, &ProfitLabel, &profitCurrency_);
    Check2 = new QCheckBox(QStringLiteral("Show Cost and Profit?"), Frame1);
    ui::setTwipsGeometry(Check2, 5280, 4965, 1620, 285);
    RefundText = text(QStringLiteral("This form may also be used to refund monies by using "
                                     "negative amounts - normally used only when not associated "
                                     "with a specific stock item."),
                      5340, 420);
    RefundText->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; }"));
    const struct {
        QLineEdit* box;
        const char* name;
    } names[] = {{Text1, "Text1"},   {Text2, "Text2"},   {Text3, "Text3"},
                 {Text7, "Text7"},   {Text5, "Text5"},   {Text4, "Text4"},
                 {Text10, "Text10"}, {Text11, "Text11"}, {Text6, "Text6"}};
    for (const auto& n : names)
        n.box->setObjectName(QLatin1String(n.name));
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setObjectName(QStringLiteral("Check2"));

    Command1 = new QPushButton(QStringLiteral("&OK"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 4200, 5820, 1200, 375);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    ui::setTwipsGeometry(Command2, 5520, 5820, 1200, 375);
    connect(Command1, &QPushButton::clicked, this, &Form15::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form15::Command2_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form15::Check1_Click);
    connect(Check2, &QCheckBox::clicked, this, &Form15::Check2_Click);

    for (QLineEdit* b : {Text10, Text11, Text6}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* b : {Text1, Text2, Text3, Text7, Text5, Text4})
        ui::attachSelectAll(b);
    ui::attachLengthCheck(Text1, kNameLimit);
    ui::attachLengthCheck(Text2, kCodeLimit);
    ui::attachLengthCheck(Text5, kUnitLimit);
    for (QLineEdit* b : {Text3, Text7, Text4})
        ui::attachNumberCheck(b, QStringLiteral("0.00"), true);
    for (QLineEdit* b : {Text4, Text3, Text7})
        connect(b, &QLineEdit::textChanged, this, &Form15::derive);

    Text1->setText(QStringLiteral("Sundry"));

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command2);
}

void Form15::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
}

void Form15::derive() {
    // A stock line's new price is taxed at the item's own rate; the rate
    // box shows it to the cent only.
    const QString tax = lineTaxRate_ ? data::plainNumber(*lineTaxRate_) : Text7->text();
    const DerivedPrices d = derivePrices(Text4->text(), tax, Check1->isChecked());
    if (d.excl) Text10->setText(*d.excl);
    if (d.incl) Text11->setText(*d.incl);
    // The profit is on the price without tax, whatever changed it: the tick
    // and the rate move that price as the selling price does.
    Text6->setText(profitText(Text10->text(), Text3->text()));
}

void Form15::Check1_Click() {
    derive();
}

void Form15::showCostAndProfit(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{Text3, CostLabel, costCurrency_, Text6,
                                                      ProfitLabel, profitCurrency_})
        w->setVisible(shown);
}

void Form15::Form_Activate() {
    mode_ = core::flags().PriceEntryMode;
    if (mode_ == kPriceEntryChange) {
        NonInventoryText->hide();
        StockControlText->hide();
        PriceChangeText->show();
        setWindowTitle(QStringLiteral("Change Item Price"));
        Check2->show();
        auto& pc = Forms::get<Form55>();
        lineTaxRate_ = pc.lineTaxRate();
        Text1->setText(pc.Text3->text());
        Text2->setText(pc.Text20->text());
        Text5->setText(pc.Text5->text());
        Check1->setChecked(false);
        Text4->setText(pc.Text4->text());
        Text7->setText(lineTaxRate_ ? formatMoney(*lineTaxRate_)
                                    : taxPercentOf(parseNumber(pc.Text4->text()),
                                                   parseNumber(pc.Text6->text())));
        Text3->setText(formatMoney(parseNumber(pc.Text7->text())));
        // Until a new price is typed the window shows the line's own two
        // prices: OK on them changes nothing, where prices worked out again
        // at the item's rate could move the charged price by a cent.
        Text10->setText(pc.Text4->text());
        Text11->setText(pc.Text6->text());
        Text6->setText(profitText(Text10->text(), Text3->text()));
        for (QLineEdit* b : {Text1, Text2, Text5, Text3, Text7})
            lock(b);
        showCostAndProfit(false);
        Text4->setFocus();
        return;
    }
    lineTaxRate_.reset();
    NonInventoryText->show();
    StockControlText->show();
    PriceChangeText->hide();
    Check2->hide();
    Text4->setText(QStringLiteral("0.00"));
    Text2->clear();
    Text3->setText(QStringLiteral("0.00"));
    Text6->setText(QStringLiteral("0.00"));
    Text7->setText(formatMoney(parseNumber(screenText(QStringLiteral("TaxDef")))));
    Text10->setText(QStringLiteral("0.00"));
    Text5->clear();
    showCostAndProfit(true);
    Text1->setFocus();
}

void Form15::Check2_Click() {
    showCostAndProfit(Check2->isChecked());
    Text4->setFocus();
}

void Form15::Command1_Click() {
    // Enter presses OK from inside a box without leaving it: a price, cost
    // or rate the line cannot take goes no further.
    if (!ui::recheckNumbers(this)) return;
    if (mode_ == kPriceEntryChange) {
        auto& pc = Forms::get<Form55>();
        const double excl = parseNumber(Text10->text());
        const double incl = parseNumber(Text11->text());
        pc.Text4->setText(formatMoney(excl));
        pc.Text6->setText(formatMoney(incl));
        const double q = parseNumber(pc.LineQuantity()->text());
        pc.Text19->setText(formatMoney(q * data::roundMoney(excl)));
        pc.Text2->setText(formatMoney(q * data::roundMoney(incl)));
        pc.setEnabled(true);
        Forms::unload(*this);
        return;
    }
    // Texts past their fields' limits are the design's "Entry Error": the
    // window stays open with what was typed.
    if (settings::exceedsLength(Text1->text(), kNameLimit) ||
        settings::exceedsLength(Text2->text(), kCodeLimit) ||
        settings::exceedsLength(Text5->text(), kUnitLimit)) {
        platform::MsgBox(
            QStringLiteral("Your entry text(s) appears to be too long (refer User Guide). Please "
                           "retry."),
            platform::MsgIcon::Information, QStringLiteral("Entry Error"));
        return;
    }
    Forms::show<Form55>();
    core::ItemSelection& sel = core::state().item;
    sel.CurrentItem = Text1->text();
    sel.CurrentItemCode = Text2->text();
    sel.CurrentPriceExcl = parseNumber(Text10->text());
    sel.CurrentPriceIncl = parseNumber(Text11->text());
    sel.CurrentUnit = Text5->text();
    sel.CurrentCost = parseNumber(Text3->text());
    sel.CurrentStockCount = 0;
    sel.CurrentLowStockAlarm = kNoStockAlarm;
    // Typed with its own "Tax %": a price change of it works the rate out
    // from its prices.
    sel.CurrentTaxRate.reset();
    if (Form1* screen = salesScreen()) screen->setEnabled(true);
    core::state().RefreshSalesScreen = true;
    Forms::unload(*this);
}

void Form15::Command2_Click() {
    if (mode_ == kPriceEntryChange) {
        if (Forms::exists<Form55>()) Forms::get<Form55>().setEnabled(true);
    } else {
        if (Form1* screen = salesScreen()) screen->setEnabled(true);
        if (core::readerWanted(core::state().reader)) showReaderWindow(true);
    }
    core::flags().PriceEntryMode = kPriceEntryNone;
    Forms::unload(*this);
}

} // namespace bv::sales
