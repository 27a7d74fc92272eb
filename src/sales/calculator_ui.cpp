#include "sales/calculator_ui.h"

#include "checkout/charge_summary_ui.h"
#include "checkout/discount_ui.h"
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "sales/price_computer_ui.h"
#include "sales/reader_routing_ui.h"
#include "sales/sales_screen_ui.h"
#include "ui/conventions_ui.h"
#include "ui/window_support_ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using ui::Forms;

namespace {

const char* kOperators = "/+X-=";

// The charge summary's box for one of its targets.
QLineEdit* chargeSummaryBox(int target) {
    auto& cs = Forms::get<checkout::Form17>();
    switch (target) {
    case 22:
        return cs.Text22; // CashTendered
    case 23:
        return cs.Text23; // ChequeTendered
    case 24:
        return cs.Text24; // CardTendered
    case 25:
        return cs.Text25; // EftposTendered
    case 26:
        return cs.Text26; // OtherTendered
    case 2:
        return cs.Text2; // CashOutAmount
    case 5:
        return cs.Text5; // FeesAmount
    default:
        return nullptr;
    }
}

// The discount calculator's box for one of the two targets Apply writes.
QLineEdit* discountBox(int target) {
    auto& dc = Forms::get<checkout::Form58>();
    if (target == 1) return dc.Text1; // DiscountFixed
    if (target == 4) return dc.Text4; // DiscountNet
    return nullptr;
}

void focusAndSelect(QLineEdit* box) {
    if (!box) return;
    box->setFocus();
    box->selectAll();
}

} // namespace

Calculator::Calculator() {
    setWindowTitle(QStringLiteral("Calculator"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ui::setTwipsGeometry(this, 3000, 1080, 3600, 4500);
    QFont font = ui::designFont(true);
    setFont(font);

    Readout = new QLabel(QStringLiteral("0."), this);
    Readout->setObjectName(QStringLiteral("Readout"));
    ui::setTwipsGeometry(Readout, 120, 120, 3360, 495);
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setAutoFillBackground(true);
    QPalette p = Readout->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Readout->setPalette(p);
    Readout->setFrameShape(QFrame::Panel);
    Readout->setFrameShadow(QFrame::Sunken);
    QFont readoutFont(QStringLiteral("Arial"));
    readoutFont.setPointSizeF(14);
    readoutFont.setBold(true);
    Readout->setFont(readoutFont);

    QFont keyFont(QStringLiteral("Arial"));
    keyFont.setPointSizeF(12);
    keyFont.setBold(true);
    auto key = [&](const QString& caption, int col, int row) {
        auto* b = new QPushButton(caption, this);
        ui::setTwipsGeometry(b, 120 + 840 * col, 780 + 600 * row, 780, 540);
        b->setFont(keyFont);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // 7 8 9 / | 4 5 6 X | 1 2 3 - | 0 . % + | CE C =
    const int digitPlace[10][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1},
                                   {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
    for (int d = 0; d < 10; ++d) {
        auto* b = key(QString::number(d), digitPlace[d][0], digitPlace[d][1]);
        b->setObjectName(QStringLiteral("Number%1").arg(d));
        connect(b, &QPushButton::clicked, this, [this, d] { Number_Click(d); });
        Number.at(static_cast<size_t>(d)) = b;
    }
    DecimalP = key(QString(CalculatorState::kSeparator), 1, 3);
    DecimalP->setObjectName(QStringLiteral("DecimalP"));
    connect(DecimalP, &QPushButton::clicked, this, &Calculator::DecimalP_Click);
    const int opPlace[5][2] = {{3, 0}, {3, 3}, {3, 1}, {3, 2}, {2, 4}};
    for (int i = 0; i < 5; ++i) {
        auto* b = key(QString(QLatin1Char(kOperators[i])), opPlace[i][0], opPlace[i][1]);
        b->setObjectName(QStringLiteral("Operator%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
        Operator.at(static_cast<size_t>(i)) = b;
    }
    Operator[4]->setStyleSheet(QStringLiteral("QPushButton { color: #ff0000; }"));
    Percent = key(QStringLiteral("%"), 2, 3);
    Percent->setObjectName(QStringLiteral("Percent"));
    connect(Percent, &QPushButton::clicked, this, &Calculator::Percent_Click);
    CancelEntry = key(QStringLiteral("CE"), 0, 4);
    CancelEntry->setObjectName(QStringLiteral("CancelEntry"));
    connect(CancelEntry, &QPushButton::clicked, this, &Calculator::CancelEntry_Click);
    Cancel = key(QStringLiteral("C"), 1, 4);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    connect(Cancel, &QPushButton::clicked, this, &Calculator::Cancel_Click);

    Command1 = new QPushButton(QStringLiteral("&Apply"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::setTwipsGeometry(Command1, 120, 3840, 1620, 495);
    Command1->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, &Calculator::Command1_Click);
    OK = new QPushButton(QStringLiteral("&Close"), this);
    OK->setObjectName(QStringLiteral("OK"));
    ui::setTwipsGeometry(OK, 1860, 3840, 1620, 495);
    connect(OK, &QPushButton::clicked, this, &Calculator::OK_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(OK);
}

void Calculator::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
}

void Calculator::Form_Activate() {
    const int caller = core::flags().CalculatorCaller;
    if (caller == kCallerChargeSummary || caller == kCallerDiscount ||
        caller == kCallerPriceComputer)
        Command1->setEnabled(applyEnabled(caller, core::flags().CalculatorTarget));
}

void Calculator::show() {
    Readout->setText(calc_.readout());
}

void Calculator::Number_Click(int digit) {
    calc_.digit(digit);
    show();
}

void Calculator::DecimalP_Click() {
    calc_.decimal();
    show();
}

void Calculator::Operator_Click(int index) {
    if (!calc_.op(QLatin1Char(kOperators[index])))
        platform::MsgBox(QStringLiteral("Can't divide by zero"), platform::MsgIcon::Warning,
                         QStringLiteral("Calculator"));
    show();
}

void Calculator::Percent_Click() {
    calc_.percent();
    show();
}

void Calculator::CancelEntry_Click() {
    calc_.clearEntry();
    show();
}

void Calculator::Cancel_Click() {
    calc_.clear();
    DecimalP->setText(QString(CalculatorState::kSeparator));
    show();
}

void Calculator::Command1_Click() {
    if (!Command1->isEnabled()) return;
    const int caller = core::flags().CalculatorCaller;
    const int target = core::flags().CalculatorTarget;
    if (caller == kCallerChargeSummary) {
        Forms::get<checkout::Form17>().setEnabled(true);
        if (QLineEdit* box = chargeSummaryBox(target)) {
            box->setText(calc_.moneyText());
            focusAndSelect(box);
        }
    } else if (caller == kCallerDiscount) {
        Forms::get<checkout::Form58>().setEnabled(true);
        if (QLineEdit* box = discountBox(target)) {
            box->setText(calc_.moneyText());
            focusAndSelect(box);
        }
    } else if (caller == kCallerPriceComputer) {
        auto& pc = Forms::get<Form55>();
        pc.setEnabled(true);
        pc.LineQuantity()->setText(calc_.quantityText());
        focusAndSelect(pc.LineQuantity());
    }
    handBackCaller();
}

void Calculator::handBackCaller() {
    // The caller has its box and is usable again: nothing waits on the code
    // any more. Left set, it would make the charge summary of the next visit
    // (or the next discount) take itself for one coming back from the
    // calculator and skip its set-up.
    core::flags().CalculatorCaller = 0;
    Forms::unload(*this);
}

void Calculator::OK_Click() {
    const int caller = core::flags().CalculatorCaller;
    const core::ReaderMode& r = core::state().reader;
    if (caller == kCallerSalesScreen) {
        if (Forms::exists<Form1>()) Forms::get<Form1>().setEnabled(true);
        if (r.ReaderOn && !r.BarcoderOff) showReaderWindow(true);
    } else if (caller == kCallerChargeSummary) {
        Forms::get<checkout::Form17>().setEnabled(true);
        focusAndSelect(chargeSummaryBox(core::flags().CalculatorTarget));
    } else if (caller == kCallerDiscount) {
        Forms::get<checkout::Form58>().setEnabled(true);
    } else if (caller == kCallerPriceComputer) {
        if (Forms::exists<Form55>()) Forms::get<Form55>().setEnabled(true);
    }
    handBackCaller();
}

} // namespace bv::sales
