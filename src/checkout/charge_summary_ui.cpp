/*
 * Runs the charge summary window as a view over ChargeModel: it builds the controls, binds each
 * model box to a line edit, and after every model call sync() copies the box texts and then the
 * layout back into the controls. Typing reaches the model through the bind callbacks, and the
 * buttons and hot keys call model actions. A button that hands the screen to another window
 * disables this one; when it is enabled again, changeEvent rebuilds the payment details from what
 * the customer register left. OK runs a fixed chain: recheck amounts, floor-limit question,
 * standard-discount offer, commit question, then either the EFTPOS exchange (caption "&Next") or
 * commit(). commit() records the sale, updates the till, prints, opens the drawer and finishes;
 * Cancel asks the model's question, cancels the sale and returns to the log-in window.
 */
#include "checkout/charge_summary_ui.h"

#include "checkout/cash_drawer.h"
#include "checkout/checkout_settings.h"
#include "checkout/checkout_state.h"
#include "checkout/details_captions.h"
#include "checkout/discount_ui.h"
#include "checkout/eftpos.h"
#include "checkout/sale_commit.h"
#include "checkout/sale_print_step.h"
#include "checkout/till_balance_ui.h"
#include "checkout/titles_ui.h"
#include "checkout/trans_complete_ui.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/keyboard_ui.h"
#include "platform/printer.h"
#include "platform/seams.h"
#include "registers/customer_register_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/calculator_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/ref_number.h"
#include "sales/running_totals_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace bv::checkout {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

// The rows and columns of the window, in design twips.
constexpr int kRow = 285;
// Every label and box is this many twips high; row(r) adds 285 per row from a top margin of 45, so
// row(0) is 45 and row(4) is 1185.
constexpr int kBoxHeight = 270;
constexpr int row(int r) {
    return 45 + kRow * r;
}
// Column A holds the totals' labels and boxes, column B the means, their currency signs and
// payment boxes, and column C the detail boxes beside the payments.
constexpr int kLabelA = 60, kLabelAWidth = 1860, kBoxA = 1905, kBoxAWidth = 735;
constexpr int kLabelB = 2670, kLabelBWidth = 780, kCurrencyB = 3450, kBoxB = 3600, kBoxBWidth = 840;
constexpr int kColC = 4530, kColCWidth = 1875;

// The 16-colour palette's light red and light blue (colours 12 and 9).
const QString kLightRed = QStringLiteral("color: rgb(255, 0, 0);");
// showLayout paints the change figure and "Printing is ON" in this blue, and an owing figure and
// "Printing is OFF" in the red above.
const QString kLightBlue = QStringLiteral("color: rgb(0, 0, 255);");

// Every use of the run-time state in this file goes through this accessor.
core::AppState& st() {
    return core::state();
}

// The details box starts after the longest caption its label takes, in the
// label's font as scaled: "Charge details:" shows whole.
void placeDetailsBox(QLabel* label, QLineEdit* box) {
    // The label is widened to the widest caption, and the box's left edge moves to the caption's
    // end plus one average character while its right edge stays put. The box never moves left:
    // with a label at 100 px, a widest caption of 90 px and an average character of 6 px, a box at
    // 180 moves to 196 and loses 16 px of width, and a box at 200 stays.
    const QFontMetrics metrics(label->font());
    int caption = 0;
    for (const QString& text : detailsCaptions())
        caption = std::max(caption, metrics.horizontalAdvance(text));
    const QRect at = label->geometry();
    const QRect was = box->geometry();
    label->resize(std::max(at.width(), caption), at.height());
    const int left = std::max(was.left(), at.left() + caption + metrics.averageCharWidth());
    if (left != was.left()) box->setGeometry(left, was.top(), was.right() - left + 1, was.height());
}

} // namespace

// The model's shared values are pointed at the run-time state, so the sale type, details text and
// customer prefix it changes are the ones the other windows read. Once the type choice settles a
// type, the titles window's defaults are applied for that type.
Form17::Form17() {
    model_ = std::make_unique<ChargeModel>(ChargeSettings{}, saleLinks(st()));
    model_->onTitlesForType = [](const QString& type) { Forms::get<Form21>().applyDefaults(type); };
    setWindowTitle(QStringLiteral("Charge Summary"));
    // A fixed dialog without control box: OK, Cancel and Back are the ways
    // out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The window font is set before the controls are built, so every control created in
    // buildControls inherits it.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    buildControls();

    // Enter presses OK (Command3) and the cancel key presses Cancel (Command6). Key presses with
    // Alt or Ctrl are never previewed; any other key goes to Form_KeyDown, which returns true only
    // for the four hot keys it handles.
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command3);
    keys_->setCancelButton(Command6);
    keys_->setPreview([this](QKeyEvent& e) {
        if (e.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        return Form_KeyDown(e.key());
    });
    // The controls take the fresh model's texts and layout before Form_Load runs.
    sync();
}

Form17::~Form17() = default;

void Form17::buildControls() {
    // Centred on the design canvas.
    ui::setTwipsGeometry(this, 1560, 1500, 6465, 3900);

    // A label is placed on the window unless a parent (a frame) is given, in which case its
    // coordinates are the frame's own.
    auto label = [this](const char* name, const QString& text, int x, int y, int w,
                        QWidget* parent = nullptr) {
        auto* l = new QLabel(text, parent ? parent : this);
        l->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(l, x, y, w, kBoxHeight);
        return l;
    };
    // Money boxes are right-aligned; the detail and caption boxes (money false) keep the default
    // left alignment.
    auto box = [this](const char* name, int x, int y, int w, bool money = true,
                      QWidget* parent = nullptr) {
        auto* e = new QLineEdit(parent ? parent : this);
        e->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(e, x, y, w, kBoxHeight);
        if (money) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };
    // These boxes are never shown; the model writes them and the commit and the prints read them
    // through the model.
    auto hidden = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->hide();
        return e;
    };
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(b, x, y, w, 315);
        return b;
    };
    // The currency sign's index is its slot in currencyLabels_: 0 in the total frame, 1 to 5
    // beside the five means, 6 beside Received and 7 in the change frame. showLayout enables them
    // by these indices and Form_Load writes the symbol into all of them.
    auto currency = [&](int i, int x, int y, QWidget* parent = nullptr) {
        auto* l = label("Currency", QString(), x, y, 150, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        currencyLabels_[static_cast<size_t>(i)] = l;
        return l;
    };

    // --- the totals, left ----------------------------------------------------
    label("Label1", QStringLiteral("Gross Total"), kLabelA, row(0), kLabelAWidth);
    Text13 = box("Text13", kBoxA, row(0), kBoxAWidth);
    DiscountLabel = label("Label3", QStringLiteral("Discount"), kLabelA, row(1), kLabelAWidth);
    Text3 = box("Text3", kBoxA, row(1), kBoxAWidth);
    label("Label4", QStringLiteral("Net Total"), kLabelA, row(2), kLabelAWidth);
    Text4 = box("Text4", kBoxA, row(2), kBoxAWidth);
    FeesLabel = label("Label5", QStringLiteral("Fees/Other"), kLabelA, row(3), kLabelAWidth);
    Text5 = box("Text5", kBoxA, row(3), kBoxAWidth);
    CashOutLabel =
        label("Label2", QStringLiteral("Provide Cash? (excl tax)"), kLabelA, row(4), kLabelAWidth);
    Text2 = box("Text2", kBoxA, row(4), kBoxAWidth);

    // The answer box and its currency sign are placed in the frame's own coordinates, not the
    // window's.
    TotalFrame = new QGroupBox(QStringLiteral("Total (incl tax)"), this);
    TotalFrame->setObjectName(QStringLiteral("Frame1"));
    ui::setTwipsGeometry(TotalFrame, kLabelA, row(5) - 30, kBoxA + kBoxAWidth - kLabelA, 600);
    currency(0, 1050, 225, TotalFrame);
    answer = box("answer", 1230, 195, 1320, true, TotalFrame);
    // The answer box is given its geometry again, 345 twips high instead of kBoxHeight, to hold
    // the larger bold font set below.
    ui::setTwipsGeometry(answer, 1230, 195, 1320, 345);
    QFont big = font();
    big.setPointSizeF(12);
    big.setBold(true);
    answer->setFont(big);

    Check2 = new QCheckBox(QStringLiteral("Print Customer details?"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    ui::setTwipsGeometry(Check2, kLabelA, row(7) + 15, 2520, kBoxHeight);
    // The combo is editable only so showLayout can set its edit text to a type that is not among
    // its two items (Refund, Job Costing); the read-only line edit stops the operator typing one.
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->lineEdit()->setReadOnly(true);
    Combo1->addItems({kCashSale, kChargeSale});
    ui::setTwipsGeometry(Combo1, kLabelA, row(8), 2520, 300);
    // Label11 shows the model's tax label and Label25 the printing state; showLayout fills both.
    Label11 = label("Label11", QString(), kLabelA, row(9) + 30, 2520);
    Label25 = label("Label25", QString(), kLabelA, row(10) + 30, 2520);

    // --- the payments, right ---------------------------------------------------
    PaymentDetailsHeading =
        label("Label13", QStringLiteral("Payment details:"), kColC, row(0), kColCWidth);
    // The warning flashes while the payment details box is hidden, in that
    // box's room: clear of the heading above the payments, and of every
    // control that stays.
    Label18 = label("Label18", QStringLiteral("Credit Card Floor Limit Exceeded!"), kLabelB,
                    row(9) + 30, kColC + kColCWidth - kLabelB);
    // Label18 takes exactly the rectangle Text27 takes below, so OK hides Text27 while the warning
    // flashes there.
    ui::setTwipsGeometry(Label18, kLabelB, row(9) + 30, kColC + kColCWidth - kLabelB, 585);
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setStyleSheet(kLightRed + QStringLiteral(" font-weight: bold;"));
    Label18->hide();

    // The card's caption is the Command11 button rather than a label, so showLayout enables labels
    // 0, 1 and 3 together with that button; label 1 gets the cheque word at load.
    meansLabels_[0] = label("Label6", QStringLiteral("Cash"), kLabelB, row(1), kLabelBWidth);
    currency(1, kCurrencyB, row(1));
    Text22 = box("Text22", kBoxB, row(1), kBoxBWidth);
    meansLabels_[1] = label("Label7", QString(), kLabelB, row(2), kLabelBWidth);
    currency(2, kCurrencyB, row(2));
    Text23 = box("Text23", kBoxB, row(2), kBoxBWidth);
    Text28 = box("Text28", kColC, row(2), kColCWidth, false);
    Command11 =
        button("Command11", QStringLiteral("CreditCard"), kLabelB, row(3) - 15, kLabelBWidth);
    // The card button never takes the focus, so clicking it leaves the payment box being edited in
    // place.
    Command11->setFocusPolicy(Qt::NoFocus);
    currency(3, kCurrencyB, row(3));
    Text24 = box("Text24", kBoxB, row(3), kBoxBWidth);
    Text29 = box("Text29", kColC, row(3), kColCWidth, false);
    meansLabels_[3] = label("Label8", QStringLiteral("EFTPOS"), kLabelB, row(4), kLabelBWidth);
    currency(4, kCurrencyB, row(4));
    Text25 = box("Text25", kBoxB, row(4), kBoxBWidth);
    Text30 = box("Text30", kColC, row(4), kColCWidth, false);
    // Text44 is the editable name of the fifth means; Form_Unload writes a changed name back to
    // its setting.
    Text44 = box("Text44", kLabelB, row(5), kLabelBWidth, false);
    currency(5, kCurrencyB, row(5));
    Text26 = box("Text26", kBoxB, row(5), kBoxBWidth);
    Text31 = box("Text31", kColC, row(5), kColCWidth, false);

    // Label9 and Label10 share one place: showLayout shows Label9 when the caption is "Received"
    // and otherwise Label10 carrying the caption.
    Label9 = label("Label9", QStringLiteral("Received"), kLabelB, row(6) + 60, kLabelBWidth);
    Label10 = label("Label10", QStringLiteral("Total"), kLabelB, row(6) + 60, kLabelBWidth);
    currency(6, kCurrencyB, row(6) + 60);
    Text7 = box("Text7", kBoxB, row(6) + 60, kBoxBWidth);

    ChangeFrame = new QGroupBox(QStringLiteral("Change"), this);
    ChangeFrame->setObjectName(QStringLiteral("Frame2"));
    ui::setTwipsGeometry(ChangeFrame, kColC, row(6) - 30, kColCWidth, 600);
    ChangeLabel = label("Label12", QStringLiteral("Change"), 90, 240, 600, ChangeFrame);
    ChangeCurrency = currency(7, 690, 240, ChangeFrame);
    Text8 = box("Text8", 855, 210, 960, true, ChangeFrame);
    ui::setTwipsGeometry(Text8, 855, 210, 960, 300);

    Image2 = new ui::ToolIcon(this);
    Image10 = new ui::ToolIcon(this);
    Image3 = new ui::ToolIcon(this);
    // The drawer, calculator and help icons sit 360 twips apart from column B's left edge, each
    // 300 twips square, with their pictures scaled to fit.
    const std::array<std::pair<ui::ToolIcon*, ui::ToolPicture>, 3> icons = {
        std::pair{Image2, ui::ToolPicture::Drawer}, std::pair{Image10, ui::ToolPicture::Calculator},
        std::pair{Image3, ui::ToolPicture::Help}};
    const char* iconNames[] = {"Image2", "Image10", "Image3"};
    for (size_t i = 0; i < icons.size(); ++i) {
        icons[i].first->setObjectName(QLatin1String(iconNames[i]));
        ui::setTwipsGeometry(icons[i].first, kLabelB + 360 * static_cast<int>(i), row(7) + 45, 300,
                             300);
        icons[i].first->setPixmap(ui::toolPicture(icons[i].second, 20, true));
        icons[i].first->setScaledContents(true);
    }
    Image2->setToolTip(QStringLiteral("Open Drawer [F8]"));
    Image10->setToolTip(QStringLiteral("Calculator"));
    // Only the drawer icon is filtered: the mouse entering it takes the model's snapshots before a
    // click can open the drawer.
    Image2->installEventFilter(this);

    // Form_Load moves Text1 right by placeDetailsBox, so the longest caption this label can take
    // shows whole.
    DetailsLabel = label("Label14", QStringLiteral("Details:"), kLabelB, row(8) + 15, 1080);
    Text1 = box("Text1", kBoxB, row(8) + 15, kColC + kColCWidth - kBoxB, false);
    // The combined payment details are read-only; showLayout copies PaymentDetails into this box,
    // since it is no line edit and is not bound.
    Text27 = new QPlainTextEdit(this);
    Text27->setObjectName(QStringLiteral("Text27"));
    Text27->setReadOnly(true);
    ui::setTwipsGeometry(Text27, kLabelB, row(9) + 30, kColC + kColCWidth - kLabelB, 585);

    // The refund type frame lies over the detail column from row 1 down and is shown only when the
    // layout's refundFrameShown is set.
    Frame5 = new QGroupBox(QStringLiteral("Refund Type"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    ui::setTwipsGeometry(Frame5, kColC, row(1), kColCWidth, 840);
    Option1 = new QRadioButton(QStringLiteral("Cash Refund"), Frame5);
    Option1->setObjectName(QStringLiteral("Option1"));
    ui::setTwipsGeometry(Option1, 120, 240, 1700, kBoxHeight);
    Option2 = new QRadioButton(QStringLiteral("Invoice Refund"), Frame5);
    Option2->setObjectName(QStringLiteral("Option2"));
    ui::setTwipsGeometry(Option2, 120, 525, 1700, kBoxHeight);
    Option1->setChecked(true);

    // The card names drop down beneath the card row; Command11 shows the list and a click on a
    // name fills the card detail box.
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems({QStringLiteral("American Express"), QStringLiteral("BankCard"),
                     QStringLiteral("Diners Club"), QStringLiteral("Discover"),
                     QStringLiteral("MasterCard"), QStringLiteral("Visa")});
    ui::setTwipsGeometry(List1, kColC, row(3) + kBoxHeight, kColCWidth, 1350);
    List1->hide();

    // The hidden boxes the commit and the prints read.
    Text42 = hidden("Text42");
    Text43 = hidden("Text43");
    Text6 = hidden("Text6");
    Text32 = hidden("Text32");
    Text33 = hidden("Text33");
    Text34 = hidden("Text34");
    Text35 = hidden("Text35");
    Text36 = hidden("Text36");
    Text40 = hidden("Text40");
    Text41 = hidden("Text41");
    Text9 = hidden("Text9");
    Text10 = hidden("Text10");
    Text11 = hidden("Text11");
    Text12 = hidden("Text12");
    // The cents box holds the rounding unit RoundDoll as a plain number, written on every
    // showLayout.
    cents = hidden("cents");

    // --- buttons -------------------------------------------------------------------
    Command3 = button("Command3", QStringLiteral("&OK"), 60, 3225, 1215);
    Command6 = button("Command6", QStringLiteral("&Cancel [F5]"), 1335, 3225, 1215);
    Command1 = button("Command1", QStringLiteral("&Discount [F9]"), 2610, 3225, 1215);
    Command2 = button("Command2", QStringLiteral("<< &Back [F11]"), 3885, 3225, 1215);
    Command12 = button("Command12", QStringLiteral("C&ustomers"), 5160, 3225, 1245);
    Command5 = button("Command5", QStringLiteral("&Title and Footers"), 60, 3555, 2490);
    Command9 = button("Command9", QStringLiteral("Turn &Print ON"), 2610, 3555, 2490);

    // --- the model's boxes -------------------------------------------------------
    const std::pair<Box, QLineEdit*> bound[] = {
        {Box::GrossInclTaxIn, Text42},   {Box::GrossExclTaxIn, Text43},
        {Box::ChargeGrossTotal, Text13}, {Box::DiscountAmount, Text3},
        {Box::ChargeNetTotal, Text4},    {Box::FeesAmount, Text5},
        {Box::CashOutAmount, Text2},     {Box::UnroundedTotal, Text6},
        {Box::ChargeTotal, answer},      {Box::CashTendered, Text22},
        {Box::ChequeTendered, Text23},   {Box::CardTendered, Text24},
        {Box::EftposTendered, Text25},   {Box::OtherTendered, Text26},
        {Box::ChequeDetail, Text28},     {Box::CardDetail, Text29},
        {Box::EftposDetail, Text30},     {Box::OtherDetail, Text31},
        {Box::OtherCaption, Text44},     {Box::AmountReceived, Text7},
        {Box::ChangeAmount, Text8},      {Box::SaleDetailsEntry, Text1},
        {Box::CashPaymentText, Text32},  {Box::ChequePaymentText, Text33},
        {Box::CardPaymentText, Text34},  {Box::EftposPaymentText, Text35},
        {Box::OtherPaymentText, Text36}, {Box::PaymentDescriptions, Text40},
        {Box::CustomerPrefix, Text41},   {Box::ReceivedForPrint, Text9},
        {Box::CashOutForPrint, Text10},  {Box::FeesForPrint, Text11},
        {Box::EftposSentAmount, Text12},
    };
    for (const auto& [b, e] : bound)
        bind(b, e);
    // These boxes show computed figures only; the model writes them and the operator cannot.
    for (QLineEdit* e : {Text13, Text4, answer, Text7, Text8})
        e->setReadOnly(true);

    // Money boxes: the select-all on entering, the strict check on leaving.
    for (QLineEdit* e : {Text2, Text5, Text22, Text23, Text24, Text25, Text26}) {
        ui::attachSelectAll(e);
        ui::attachNumberCheck(e, QStringLiteral("0.00"), true);
        e->installEventFilter(this);
    }
    // Details: the combined limit on leaving.
    for (QLineEdit* e : {Text28, Text29, Text30, Text31, Text1}) {
        ui::attachSelectAll(e);
        ui::attachLeaveCheck(e, [this, e] {
            const auto b = boxes_.boxOf(e);
            const bool ok = !b || model_->leaveDetailBox(*b);
            sync();
            return ok;
        });
        e->installEventFilter(this);
    }
    // Entering the combo recomputes UnroundedTotal through eventFilter before a type can be
    // chosen.
    Combo1->installEventFilter(this);

    // The model gets the new type first, because Combo1_Click's type choice reads SaleType from
    // the model.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        model_->setText(Box::SaleType, Combo1->itemText(i));
        Combo1_Click();
    });
    // While sync() copies the model into the controls, copying() is true; the toggle is then not
    // written back, so the model's own value is not fed into itself.
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        if (!boxes_.copying()) model_->setPrintCustomerDetails(on);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (!boxes_.copying()) model_->layout().refundToInvoice = on;
    });
    connect(Command3, &QPushButton::clicked, this, &Form17::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &Form17::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Form17::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form17::Command2_Click);
    connect(Command12, &QPushButton::clicked, this, &Form17::Command12_Click);
    connect(Command5, &QPushButton::clicked, this, &Form17::Command5_Click);
    connect(Command9, &QPushButton::clicked, this, &Form17::Command9_Click);
    connect(Command11, &QPushButton::clicked, this, &Form17::Command11_Click);
    connect(List1, &QListWidget::itemClicked, this, &Form17::List1_Click);
    connect(Image2, &ui::ToolIcon::clicked, this, &Form17::Image2_Click);
    connect(Image10, &ui::ToolIcon::clicked, this, &Form17::Image10_Click);
    connect(Image3, &ui::ToolIcon::clicked, this, &Form17::Image3_Click);
}

// The box starts with the model's text; afterwards each text the operator types is passed to the
// model and everything is copied back.
void Form17::bind(Box b, QLineEdit* e) {
    e->setText(model_->text(b));
    boxes_.bind(this, b, e, [this](Box box, const QString& t) {
        model_->setText(box, t);
        sync();
    });
}

QLineEdit* Form17::edit(Box b) const {
    return boxes_.edit(b);
}

// Texts are copied first and the layout second, so showLayout sees the boxes as the model holds
// them.
void Form17::sync() {
    boxes_.copy([this](Box b) { return model_->text(b); }, [this] { showLayout(); });
}

// The EFTPOS lock (inputsLocked) overrides the per-type states: an input is enabled only when its
// own layout flag is set and the sale is not locked. The change frame, the print checkbox and the
// titles and print buttons are not tied to the lock.
void Form17::showLayout() {
    const ChargeModel& m = *model_;
    // The text is compared first so an unchanged PaymentDetails does not reset the box's contents
    // and scroll position.
    if (Text27->toPlainText() != m.text(Box::PaymentDetails))
        Text27->setPlainText(m.text(Box::PaymentDetails));
    if (Combo1->currentText() != m.saleType()) Combo1->setEditText(m.saleType());

    const ChargeLayout& l = m.layout();
    const bool open = !l.inputsLocked;
    setWindowTitle(l.caption);
    Combo1->setEnabled(l.typeBoxEnabled && open);
    const std::array<QLineEdit*, 5> pay = {Text22, Text23, Text24, Text25, Text26};
    for (size_t i = 0; i < pay.size(); ++i)
        pay[i]->setEnabled(l.paymentEnabled[i] && open);
    // The means' captions follow meansEnabled; index 2 is skipped because the card's caption is
    // the Command11 button listed here.
    for (QWidget* w : std::initializer_list<QWidget*>{meansLabels_[0], meansLabels_[1],
                                                      meansLabels_[3], Command11, Text44})
        w->setEnabled(l.meansEnabled && open);
    // Only the five means' currency signs (1 to 5) follow meansEnabled; sign 6 and sign 0 follow
    // just the lock, below.
    for (int i = 1; i <= 5; ++i)
        currencyLabels_[static_cast<size_t>(i)]->setEnabled(l.meansEnabled && open);
    for (QLineEdit* d : {Text28, Text29, Text31})
        d->setVisible(l.chequeCardOtherDetailShown);
    Text30->setVisible(l.eftposDetailShown);
    PaymentDetailsHeading->setVisible(l.paymentDetailsColumnShown);
    DetailsLabel->setVisible(l.detailsLabelShown);
    DetailsLabel->setText(l.detailsCaption);
    Text1->setVisible(l.saleDetailsShown);
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, Text5, CashOutLabel, FeesLabel})
        w->setEnabled(l.cashOutFeesEnabled && open);
    Command1->setEnabled(l.discountButtonEnabled && open);
    Command2->setEnabled(open);
    answer->setEnabled(open);
    Text27->setEnabled(open);
    Text3->setVisible(l.discountShown);
    DiscountLabel->setVisible(l.discountShown);
    Text7->setEnabled(l.receivedEnabled && open);
    // Any caption other than "Received" shows on Label10; for example a caption "Total" hides
    // Label9 and shows Label10 reading "Total".
    const bool received = l.receivedCaption == QLatin1String("Received");
    Label9->setVisible(received);
    Label10->setVisible(!received);
    Label10->setText(l.receivedCaption);
    Label9->setEnabled(l.receivedLabelEnabled && open);
    Label10->setEnabled(l.receivedLabelEnabled && open);
    currencyLabels_[6]->setEnabled(open);
    currencyLabels_[0]->setEnabled(open);
    ChangeFrame->setEnabled(l.changeEnabled);
    ChangeLabel->setText(l.changeLabel());
    for (QWidget* w : std::initializer_list<QWidget*>{Text8, ChangeLabel, ChangeCurrency})
        w->setStyleSheet(l.owing ? kLightRed : kLightBlue);
    Frame5->setVisible(l.refundFrameShown);
    // Both radio buttons are set explicitly so the pair always matches refundToInvoice, whichever
    // was checked before.
    Option2->setChecked(l.refundToInvoice);
    Option1->setChecked(!l.refundToInvoice);
    Check2->setChecked(m.printCustomerDetails());
    // "Print Customer details?" can only be changed while printing is on.
    Check2->setEnabled(l.printingOn);
    Command5->setEnabled(l.titlesButtonEnabled);
    Command9->setText(l.printingOn ? QStringLiteral("Turn &Print OFF")
                                   : QStringLiteral("Turn &Print ON"));
    // The print toggle needs both its own flag and the commit buttons to be enabled, so it stays
    // off while OK's checks run.
    Command9->setEnabled(l.printToggleEnabled && l.commitButtonsEnabled);
    Command6->setEnabled(l.commitButtonsEnabled);
    Command12->setEnabled(l.commitButtonsEnabled);
    Label25->setText(l.printingOn ? QStringLiteral("Printing is ON")
                                  : QStringLiteral("Printing is OFF"));
    Label25->setStyleSheet(l.printingOn ? kLightBlue : kLightRed);
    Command3->setText(l.okCaption);
    Label11->setText(l.taxLabel);
    Image3->setVisible(l.helpShown);
    cents->setText(data::plainNumber(m.settings().RoundDoll));
}

// On a database error the model keeps the settings it read last, so a failed read on activation
// leaves the previous values in force.
void Form17::readSettings() {
    try {
        ChargeSettings s = readChargeSettings(settings::settings(), st().settings.CurrencySymbol,
                                              st().settings.RoundingMode);
        model_->settings() = s;
    } catch (const platform::DbError&) {
        // The settings record could not be read: the window keeps what it
        // read last.
    }
}

// The window is scaled first and then fixed at that size; placeDetailsBox runs after the scaling
// so it measures the scaled font. readSettings must come before model_->load(), which sets the
// printing state from DefPrint and the EFTPOS box from the settings.
void Form17::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    placeDetailsBox(DetailsLabel, Text1);
    readSettings();
    try {
        // The fifth means' name is read from the lowest-ID row of Table2 and kept, so that unload
        // writes only a changed name; on a database error the model's own caption stays.
        auto constant = data::openLocalFile(QStringLiteral("Constant.mdb"));
        storedOtherCaption_ =
            constant->scalar(QStringLiteral("SELECT F17Other FROM Table2 ORDER BY ID LIMIT 1"))
                .toString();
        model_->setText(Box::OtherCaption, storedOtherCaption_);
    } catch (const platform::DbError&) {
    }
    model_->load();
    // The currency symbol goes into all eight currency labels, and the cheque word becomes the
    // second means' caption.
    const QString cur = model_->settings().CurrencySymbol;
    for (QLabel* l : currencyLabels_)
        l->setText(cur);
    meansLabels_[1]->setText(model_->settings().Cheque);
    sync();
}

void Form17::Form_Unload() {
    // The name of the fifth means is the F17Other setting, edited in place.
    const QString caption = model_->text(Box::OtherCaption);
    // An unchanged caption is not written; the update targets the lowest-ID row, the same row that
    // Form_Load read.
    if (caption == storedOtherCaption_) return;
    try {
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET F17Other = ? WHERE ID = "
                                  "(SELECT MIN(ID) FROM Table2)"),
                   {caption});
    } catch (const platform::DbError&) {
        // Nobody is left to tell; the caption is a convenience.
    }
}

// The settings are read again on each activation, and the visit handed to the model carries the
// sale's reference number, its gross including tax and the log-in's job-costing state.
void Form17::Form_Activate() {
    readSettings();
    ChargeVisit visit;
    visit.CurrentRefNumber = st().sale.CurrentRefNumber;
    visit.SaleGrossInclTax = st().totals.SaleGrossInclTax;
    visit.jobCostingLogin = jobCostingLogin(st());
    visit.assistMessages = st().settings.AssistMessages;
    const Activation a = model_->activate(visit);
    // Unless a cash out or fee failed as input, the schedule's two buttons are hidden and the
    // schedule is disabled; the sales screen is disabled only when this visit's initialisation
    // ran.
    if (a != Activation::InputError) {
        auto& schedule = Forms::get<sales::Form56>();
        schedule.Command1->hide();
        schedule.Command83->hide();
        schedule.setEnabled(false);
    }
    if (a == Activation::Initialised) Forms::get<sales::Form1>().setEnabled(false);
    sync();
    // A charge sale's initialisation asks for the customer register; when the register is not up
    // after its button's action, the focus goes to the sale details entry instead.
    if (model_->takeRegisterRequest()) {
        Command12_Click();
        if (!Forms::get<registers::Form11>().designVisible()) applyFocus(Focus::SaleDetailsEntry);
    }
    applyFocus(model_->takeFocusRequest());
    // The pending DCAgain is one-shot: the flag is cleared on every activation but DCAgain runs
    // only when a discount is in place and there is still a charge. For example, a discount of
    // -5.00 with a total of 45.00 runs it; the same discount with a total of 0.00 does not.
    if (dcAgainPending_) {
        dcAgainPending_ = false;
        if (a != Activation::InputError && model_->number(Box::DiscountAmount) < 0 &&
            model_->number(Box::ChargeTotal) > 0)
            DCAgain();
    }
}

// None leaves the focus where it is; cash goes through focusCashTendered so that its text is also
// selected.
void Form17::applyFocus(Focus f) {
    QWidget* target = nullptr;
    switch (f) {
    case Focus::None:
        return;
    case Focus::CashTendered:
        focusCashTendered();
        return;
    case Focus::CardTendered:
        target = Text24;
        break;
    case Focus::EftposTendered:
        target = Text25;
        break;
    case Focus::SaleDetailsEntry:
        target = Text1;
        break;
    case Focus::Cancel:
        target = Command6;
        break;
    }
    // A box that is disabled or hidden does not take the focus; that is no
    // error.
    if (target && target->isEnabled()) target->setFocus();
}

void Form17::focusCashTendered() {
    Text22->setFocus();
    Text22->selectAll();
}

// Returning true consumes the key. F11, F5 and F9 press their buttons as a keyboard click does, so
// the box being left is checked first; F8 opens the drawer directly.
bool Form17::Form_KeyDown(int key) {
    switch (key) {
    // The hot keys of the buttons press them as a click does: the box
    // being left is checked first.
    case Qt::Key_F11:
        ui::clickFromKeyboard(Command2);
        return true;
    case Qt::Key_F8:
        Image2_Click();
        return true;
    case Qt::Key_F5:
        ui::clickFromKeyboard(Command6);
        return true;
    case Qt::Key_F9:
        ui::clickFromKeyboard(Command1);
        return true;
    default:
        return false;
    }
}

// The filter never consumes an event: it acts on focus-in and mouse-enter, then hands every event
// on to the base class.
bool Form17::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == Combo1) {
            model_->netRule();
            sync();
        }
        // The box the calculator's Apply writes.
        const std::pair<QObject*, int> targets[] = {
            {Text2, 2},   {Text5, 5},  {Text22, 22}, {Text23, 23}, {Text24, 24}, {Text25, 25},
            {Text26, 26}, {Text28, 0}, {Text29, 0},  {Text30, 0},  {Text31, 0},  {Text1, 0}};
        if (!st().SkipSelectAll)
            for (const auto& [box, target] : targets)
                if (box == watched) core::flags().CalculatorTarget = target;
        // A num-lock request is served once, on the next entry into the cash box, and then
        // cleared.
        if (watched == Text22 && core::flags().NumLockRequest) {
            core::flags().NumLockRequest = false;
            platform::switchNumLockOn();
        }
    } else if (watched == Image2 && event->type() == QEvent::Enter) {
        // Hovering over the drawer icon takes the snapshots and sets SkipSelectAll, so the box
        // entered next keeps the calculator target it had.
        model_->takeSnapshots();
        st().SkipSelectAll = true;
    }
    return FormBase::eventFilter(watched, event);
}

// The rebuild runs only when the window becomes enabled again, not while sync() is copying into
// the controls.
void Form17::changeEvent(QEvent* event) {
    FormBase::changeEvent(event);
    // Enabled again by the window it handed the screen to: the customer
    // register may have left a new customer (or none) for the details.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !boxes_.copying()) {
        model_->rebuildPaymentDetails();
        sync();
    }
}

void Form17::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form17::closeEvent(QCloseEvent* event) {
    // No control box: a close from the window system is refused.
    if (ui::refuseWindowSystemClose(event, false)) return;
    FormBase::closeEvent(event);
}

// ------------------------------------------------------------------ buttons

void Form17::Combo1_Click() {
    // The type choice reads the SaleType that the combo's activation just gave the model; the
    // layout is synced before any register is opened, so the register sees the new type's
    // controls.
    const TypeChoiceResult r = model_->typeChoice();
    sync();
    if (r.openRegister) {
        Command12_Click();
        if (!Forms::get<registers::Form11>().designVisible()) applyFocus(r.focus);
    }
    // Whatever focus the type choice asked for is applied last, after the register and any focus
    // of its own.
    applyFocus(model_->takeFocusRequest());
}

// When the YN3 setting is on, discounting needs the administrator password; a refusal returns the
// focus to the cash box and leaves the model untouched. Otherwise the model clears the payments,
// snapshots, cash out and the totals below it, and the calculator (Form58) comes up with this
// window disabled until it returns.
void Form17::Command1_Click() {
    Forms::hide(Forms::get<sales::Form1>());
    settings::SettingsStore& store = settings::settings();
    if (store.flag(QStringLiteral("YN3")) &&
        !settings::adminGate(QStringLiteral("Enter Administrator Password to access Discounting."),
                             QStringLiteral("Restricted Access"),
                             settings::RefusalForm::IncorrectNoAccessAllowed,
                             store.text(QStringLiteral("AdminPW")))) {
        focusCashTendered();
        return;
    }
    model_->openDiscount();
    sync();
    auto& calc = Forms::show<Form58>();
    calc.repaint();
    setEnabled(false);
}

// Back hands the sale back to stock entry: the reader is unblocked, and the reader window's
// ComboSelect decides which window takes the keys afterwards.
void Form17::Command2_Click() {
    auto& reader = st().reader;
    reader.ReaderBlocked = false;
    auto& readerWindow = Forms::get<sales::Form19>();
    const bool combo = readerWindow.ComboSelect()->isChecked();
    auto& schedule = Forms::get<sales::Form56>();
    if (!combo) schedule.Command83->show();
    Forms::get<sales::Form55>().AutoBarCode->setChecked(readerWindow.AutoBarCode()->isChecked());
    st().SkipSelectAll = false;
    core::flags().ReturnedFromCheckout = true;
    core::flags().CheckoutBackPending = true;
    // The visit ends here: the schedule's way back to stock, which refuses
    // while the charge summary is set up, leads back to stock again, and the
    // next Done sets the charge summary up afresh as it always does.
    core::flags().ChargeSummaryReady = false;
    model_->back();
    sync();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto& pc = Forms::get<sales::Form55>();
    pc.BackButton->show();
    auto& screen = Forms::show<sales::Form1>();
    screen.setEnabled(true);
    st().RefreshSalesScreen = true;
    // With ComboSelect the schedule is enabled and the running totals take the focus; without it,
    // when a reader is wanted, the scanner-off icon is hidden and the barcode entry emptied.
    if (combo) {
        schedule.setEnabled(true);
    } else if (core::readerWanted(reader)) {
        screen.ScannerOffIcon()->hide();
        readerWindow.BarcodeEntry()->clear();
    }
    // The price computer's quantity returns to 1 for the next line entered.
    pc.LineQuantity()->setText(QStringLiteral("1"));
    Forms::hide(readerWindow);
    Forms::show(schedule);
    schedule.Command1->show();
    if (combo) {
        auto& totals = Forms::show<sales::Form22>();
        totals.Command1->setFocus();
    } else if (!reader.BarcoderOff) {
        Forms::show(readerWindow);
    } else {
        // Neither the running totals nor the reader come up, so the schedule
        // stands in front with the keys: it is enabled, on its "<< &Stock
        // [Enter]", or it would stand greyed with no window taking a key.
        schedule.setEnabled(true);
        schedule.Command1->setFocus();
    }
    // The window is hidden only after the stock windows are up, and the wait cursor is lifted
    // last.
    Forms::hide(*this);
    QApplication::restoreOverrideCursor();
}

// The snapshots are taken before the window disables itself for the register; RegisterFromCheckout
// marks the register's visit as one started from here.
void Form17::Command12_Click() {
    st().SkipNextResize = true;
    model_->takeSnapshots();
    core::flags().RegisterFromCheckout = true;
    setEnabled(false);
    Forms::show<registers::Form11>();
}

// With DefPrint off, the titles window opens only if the operator accepts printing; on Yes the
// DefPrint setting is stored as on, and the model's copy and its print toggle follow. On No
// nothing changes and the titles window does not open.
void Form17::Command5_Click() {
    model_->takeSnapshots();
    settings::SettingsStore& store = settings::settings();
    if (!store.flag(QStringLiteral("DefPrint"))) {
        const bool yes = platform::AskYesNo(
            QStringLiteral("Printing is currently disabled under Preferences. If you want "
                           "printing enabled just for this session (ie: until Brevant is closed) "
                           "press YES now. If you want to set Brevant to default to printing, "
                           "press NO and set up under Preferences."),
            QStringLiteral("Enable Temporary Printing?"));
        if (!yes) {
            MsgBox(QStringLiteral("Please enable Printing under Preferences before Invoicing or "
                                  "Job Costing."),
                   MsgIcon::Information, QStringLiteral("Cancelling Request"));
            return;
        }
        store.setFlag(QStringLiteral("DefPrint"), true);
        model_->settings().DefPrint = true;
        model_->layout().printToggleEnabled = true;
        sync();
    }
    Forms::show<Form21>();
    setEnabled(false);
}

// The model flips printing and returns the new DefPrint, which is stored in the settings so the
// next load starts from it.
void Form17::Command9_Click() {
    const bool on = model_->togglePrinting();
    settings::settings().setFlag(QStringLiteral("DefPrint"), on);
    sync();
    Combo1->update();
    focusCashTendered();
}

// The card detail is emptied before the list appears, and raise() puts the list above the boxes it
// overlaps.
void Form17::Command11_Click() {
    Text29->clear();
    List1->show();
    List1->raise();
}

// The card's name fills the detail box, and a space is added after the cursor is moved to the end,
// so the number typed next follows the name.
void Form17::List1_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    Text29->setText(item->text());
    List1->hide();
    Text29->setFocus();
    // The card number follows the name.
    Text29->end(false);
    Text29->insert(QStringLiteral(" "));
}

// The calculator target is cleared before the drawer opens, so the calculator's Apply writes no
// box. A successful drawer result returns at once; a failure hides the sales screen and shows the
// drawer's message with its title.
void Form17::Image2_Click() {
    core::flags().CalculatorTarget = 0;
    model_->takeSnapshots();
    const DrawerResult r = openCashDrawer(DrawerCaller::ChargeSummary);
    if (r) return;
    Forms::hide(Forms::get<sales::Form1>());
    MsgBox(r.message, MsgIcon::Warning, r.title);
}

// The calculator is shown with this window disabled until it returns.
void Form17::Image10_Click() {
    core::flags().CalculatorCaller = 17;
    Forms::show<sales::Calculator>();
    setEnabled(false);
}

void Form17::Image3_Click() {
    MsgBox(QStringLiteral("Click the DC? (Discount) button if you wish to discount the Net Total. "
                          "The <<Back button allows further stock purchases to be added. Note "
                          "that the Charge amount is rounded in accordance with your Preferences "
                          "settings."),
           MsgIcon::Information, QStringLiteral("Customer Charges"));
}

// ------------------------------------------------------------------ OK

namespace {

// Waits on the one event thread, through the sleep seam.
void pause(int ms) {
    // Pending events, such as the repaints of the flashing warnings, are handled before the sleep,
    // so each step shows on the screen.
    QCoreApplication::processEvents();
    platform::sleepMs(ms);
}

} // namespace

// The flag disables Cancel, the print toggle and Customers together, and sync() shows the change
// at once.
void Form17::setCommitButtonsEnabled(bool on) {
    model_->layout().commitButtonsEnabled = on;
    sync();
}

void Form17::Command3_Click() {
    // Enter presses OK from inside a box without leaving it: every typed
    // amount is checked again before anything else, and a bad one is refused
    // and gets the focus, as on leaving it.
    if (const std::optional<Box> bad = model_->recheckAmounts()) {
        st().SkipSelectAll = true;
        sync();
        if (QLineEdit* box = edit(*bad); box && box->isEnabled()) box->setFocus();
        return;
    }
    st().reader.ReaderBlocked = false;
    Forms::hide(Forms::get<sales::Form1>());
    // The snapshots are taken before any question, and Text27 is hidden so that Label18 can flash
    // in its place.
    model_->takeSnapshots();
    Text27->hide();
    model_->setZeroValueSale(false);
    settings::SettingsStore& store = settings::settings();

    // Over the floor limit, the warning flashes three times, half a second on and half a second
    // off with a beep each time. No takes the card payment back and selects the card box; Yes
    // records the card amount as confirmed, so Cancel's question names it.
    if (model_->floorLimitExceeded(store.text(QStringLiteral("FloorLimit")))) {
        for (int i = 0; i < 3; ++i) {
            Label18->show();
            Label18->repaint();
            pause(500);
            platform::beep();
            Label18->hide();
            Label18->repaint();
            pause(500);
        }
        Text27->show();
        if (!platform::AskYesNo(QStringLiteral("Credit Card floor limit exceeded! Please check "
                                               "transaction with banker before actioning this "
                                               "sale. Do you wish to continue?"),
                                QStringLiteral("Continue?"))) {
            model_->dropPayment(Means::Card);
            sync();
            Text24->setFocus();
            Text24->selectAll();
            return;
        }
        model_->cardConfirmed();
    } else {
        Text27->show();
        Label18->hide();
    }

    // From here on each early return re-enables the commit buttons; a committed sale instead
    // unloads the window in finish().
    setCommitButtonsEnabled(false);
    // The received amount is rewritten through the money formatter before the questions, so the
    // commit and the prints read its money form.
    model_->setText(Box::AmountReceived, data::formatMoney(model_->number(Box::AmountReceived)));
    sync();

    // When a standard discount is offered and accepted, OK stops here and the discount calculator
    // opens; the sale is committed on a later OK.
    if (model_->asksStandardDiscount(st().sale.CustomerStandardDiscount) &&
        platform::AskYesNo(QStringLiteral("This customer normally has a discount applied. Do you "
                                          "wish to allow a discount? Note: Please check your "
                                          "pricing after discounting as some may require "
                                          "inputting again."),
                           QStringLiteral("Discount?"))) {
        Command1_Click();
        setCommitButtonsEnabled(true);
        return;
    }

    // The "can not be rolled back" question is asked only when there is no EFTPOS amount; with
    // one, the exchange that follows is the point of no return.
    if (model_->number(Box::EftposTendered) == 0) {
        Forms::hide(Forms::get<sales::Form1>());
        if (!platform::AskYesNo(QStringLiteral("Do you wish to continue? If you press YES, this "
                                               "sale or quotation will be committed and can not "
                                               "be rolled back. Do you wish to continue?"),
                                QStringLiteral("Continue?"))) {
            setCommitButtonsEnabled(true);
            focusCashTendered();
            return;
        }
        repaint();
    }

    // The "&Next" caption means an EFTPOS payment is still to be sent: this OK runs the exchange,
    // and once it is sent the caption returns to "&OK" so the next OK commits.
    if (model_->layout().okCaption == QLatin1String("&Next")) {
        runEftpos();
        return;
    }
    commit();
}

void Form17::runEftpos() {
    // With EFTPOS off in the settings, the payment is refused without any exchange and is handled
    // as Disabled below.
    const EftposResult r =
        model_->settings().EFTPOS ? runEftposExchange(Text25->text()) : refuseEftpos();
    switch (r.outcome) {
    case EftposOutcome::Sent:
        // The amount as sent is kept, the inputs are locked and the focus goes to OK for the
        // commit.
        model_->eftposSent(r.sentAmount);
        sync();
        Command3->setFocus();
        break;
    case EftposOutcome::Cancelled:
    case EftposOutcome::Unsuccessful:
    case EftposOutcome::Disabled:
        // A failed, cancelled or disabled exchange takes the EFTPOS payment back to "0.00" and
        // returns the caption to "&OK".
        model_->dropPayment(Means::Eftpos);
        model_->layout().okCaption = QStringLiteral("&OK");
        sync();
        Text25->setFocus();
        Text25->selectAll();
        break;
    // A port error changes nothing, and a bad amount only selects the EFTPOS box; every outcome
    // re-enables the commit buttons afterwards.
    case EftposOutcome::PortError:
        break;
    case EftposOutcome::BadAmount:
        Text25->setFocus();
        Text25->selectAll();
        break;
    }
    setCommitButtonsEnabled(true);
}

// Each refusal inside commit() ends here: the buttons come back and the cash box is selected for
// another try.
void Form17::backFromCommit() {
    setCommitButtonsEnabled(true);
    focusCashTendered();
}

void Form17::commit() {
    // The details may have grown since their box was left (the register's
    // customer, a description): checked again before anything is written.
    if (model_->paymentDetailsTooLong()) {
        warnPaymentDetailsTooLong();
        backFromCommit();
        return;
    }
    // An incomplete sale flashes the change box yellow and grey three times, then lifts any EFTPOS
    // lock so the amounts can be changed.
    if (model_->incompleteSale()) {
        MsgBox(QStringLiteral("This transaction can not be completed until the amount owing "
                              "(Charge) has either been paid or invoiced!"),
               MsgIcon::Warning, QStringLiteral("Incomplete Sale"));
        for (int i = 0; i < 3; ++i) {
            Text8->setStyleSheet(QStringLiteral("background: rgb(255, 255, 0);"));
            Text8->repaint();
            pause(300);
            Text8->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192);"));
            Text8->repaint();
            pause(300);
        }
        model_->unlockInputs();
        sync();
        backFromCommit();
        return;
    }
    // The sale needs a reference number before anything is written; when one cannot be had, its
    // message is shown and nothing is recorded.
    const sales::RefNumberResult number = sales::ensureRefNumber();
    if (!number.ok) {
        MsgBox(number.message, MsgIcon::Warning, number.title);
        backFromCommit();
        return;
    }

    core::AppState& s = st();
    settings::SettingsStore& store = settings::settings();
    // The log-in's job-costing state decides how the model's figures are turned into the sale; the
    // till's figures after the sale come from the till window's figures and its addition entry
    // plus this charge total.
    const bool jobCosting = jobCostingLogin(s);
    CommitRequest rq;
    rq.figures = saleFigures(*model_, jobCosting);
    rq.refNumber = s.sale.CurrentRefNumber;
    rq.user = s.session.CurrentUser;
    rq.saleCustomerNo = s.sale.SaleCustomerNo;
    rq.customerSelected = s.sale.CustomerSelected;
    rq.customer = s.sale.Customer;
    rq.runningProfit = s.totals.RunningProfit;
    rq.runningGrossIncl = s.totals.RunningGrossIncl;
    rq.runningGrossExcl = s.totals.RunningGrossExcl;
    Form18& till = Forms::get<Form18>();
    rq.tillAfter =
        figuresAfterSale(till.model().figures(), till.model().text(TillBox::AdditionEntry),
                         model_->number(Box::ChargeTotal));
    rq.when = QDateTime::currentDateTime();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor spans only the commit; an uncommitted sale shows its message and leaves
    // every box as it was.
    CommitOutcome out = commitSale(rq, store.localPaths());
    QApplication::restoreOverrideCursor();
    if (!out.committed) {
        MsgBox(out.message, MsgIcon::Warning, out.title);
        backFromCommit();
        return;
    }

    // --- the sale is recorded: what follows it ----------------------------------
    s.sale.CustomerSelected = false;
    core::flags().SkipPriceComputerRefresh = true;
    model_->clearSnapshots();
    if (!rq.figures.isQuotation()) {
        till.model().addTurnover(model_->number(Box::ChargeTotal));
        till.sync();
    }
    if (!out.message.isEmpty()) MsgBox(out.message, MsgIcon::Information, out.title);
    auto& schedule = Forms::get<sales::Form56>();
    // The schedule is retitled to match what was recorded: a quotation or an ordinary sale.
    schedule.setWindowTitle(rq.figures.isQuotation()
                                ? QStringLiteral("Job Costing Only (Stock Control Off)")
                                : QStringLiteral("Sales Schedule"));
    std::optional<PrintedSale> printed;
    // When the print settings cannot be read, the error is shown and printed stays empty, so
    // nothing prints; the drawer and finish() still run.
    try {
        printed = printedSale(*model_, Forms::get<Form21>().titles(), s, std::move(out.lines),
                              SalePrintSettings::fromStore());
        schedule.surface().Font.bold = false;
        drawScheduleTotals(schedule.surface(), *printed);
        schedule.update();
    } catch (const platform::DbError& e) {
        MsgBox(committedPrintWords(rq.figures.isQuotation()).settingsUnread + e.message(),
               MsgIcon::Warning, QString::fromLatin1(platform::kPrinterErrorTitle));
    }
    const QString type = model_->saleType();
    // The drawer opens after a committed cash sale or refund only when the Drawer setting is on.
    if ((type == kCashSale || type == kRefund) && store.flag(QStringLiteral("Drawer")))
        openCashDrawer(DrawerCaller::ChargeSummary, true);
    if (printed) printCommitted(*printed);
    finish(out.interlock);
}

// Nothing prints with DefPrint off. The page path unloads the reader window and turns the reader
// off, showing the scanner-off icon.
void Form17::printCommitted(const PrintedSale& sale) {
    settings::SettingsStore& store = settings::settings();
    if (!store.flag(QStringLiteral("DefPrint"))) return;
    const PrintPath path = printPath(model_->saleType(), store.flag(QStringLiteral("RollDefault")),
                                     store.flag(QStringLiteral("InvToRoll")));
    if (path == PrintPath::Page) {
        Forms::unload<sales::Form19>();
        st().reader.ReaderOn = false;
        Forms::get<sales::Form1>().ScannerOffIcon()->show();
    }
    platform::Printer& printer = platform::printer();
    // What failed before (an empty document for the drawer) is not this
    // sale's to print again.
    printer.dropUnsent();
    // What the spooler says of the sale's documents (each copy, each print
    // again) is told once, when they are all sent.
    const CommittedPrintWords words = committedPrintWords(sale.SaleType == kJobCosting || jobCostingLogin(st()));
    platform::PrintNotices notices(words.noticeLead);
    PrintReport report =
        printSale(printer, sale, path,
                  pageCopies(store.text(QStringLiteral("T4")), model_->layout().printingOn),
                  store.flag(QStringLiteral("PrintAsk")));
    // The operator is told what the printer said, and may print what did not
    // go again.
    const QString title = QString::fromLatin1(platform::kPrinterErrorTitle);
    // The loop offers to resend as long as documents fail. With nothing left unsent it only warns
    // and stops; No drops what is unsent; Yes resends, and the list of failures becomes only the
    // resend's message when that also fails, so a successful resend ends the loop.
    QStringList failed = report.problems;
    while (!failed.isEmpty()) {
        const QString text = words.failed + failed.join(u' ');
        if (printer.unsentCount() == 0) {
            MsgBox(text + words.cannotPrintAgain, MsgIcon::Warning, title);
            break;
        }
        if (!platform::AskYesNo(text + words.printAgain, title, MsgIcon::Warning)) {
            printer.dropUnsent();
            break;
        }
        const platform::PrintResult again = printer.resendUnsent();
        failed.clear();
        report.note(again);
        if (!again) failed << again.message;
    }
    // The notices gathered from the first sending and every resend are handed over together.
    for (const QString& notice : std::as_const(report.notices))
        notices.add(notice);
}

// The sale's totals are reset, this window and the price computer unloaded, and the schedule made
// ready with its stock button as default and focused. The commit's locks are released before the
// completion window shows.
void Form17::finish(data::MultiUserInterlock* interlock) {
    // The sale's totals go with the price computer that showed them: the
    // next sale starts from none, so a Done before its first line hands on
    // 0.00 and its stored profit is its own.
    st().totals = core::SaleTotals{};
    Forms::unload(*this);
    Forms::unload<sales::Form55>();
    auto& schedule = Forms::get<sales::Form56>();
    schedule.setEnabled(true);
    schedule.Command1->show();
    schedule.Command83->show();
    schedule.Command1->setDefault(true);
    core::flags().RunningTotalsShown = true;
    core::flags().SaleCommitted = true;
    schedule.Command1->setFocus();
    // The locks the commit kept are free once its work is done, whatever
    // the operator types next and however the window that says so goes.
    if (interlock) {
        try {
            interlock->ReleaseHeldLocks();
        } catch (const platform::DbError&) {
            // The locks stay set until Networking Preferences defeats them;
            // the start-up warning points there.
        }
    }
    Forms::show<TransComplete>();
}

// ------------------------------------------------------------------ Cancel

void Form17::Command6_Click() {
    // Cancel unblocks the reader and ends any zero-value mark before asking; a No leaves the sale
    // and the window as they are.
    core::AppState& s = st();
    s.reader.ReaderBlocked = false;
    Forms::hide(Forms::get<sales::Form1>());
    model_->setZeroValueSale(false);
    // A payment already taken at a terminal is named, so that it is reversed
    // there before the sale it paid for goes.
    if (!platform::AskYesNo(model_->cancelQuestion(), QStringLiteral("Cancel Transaction?"),
                            MsgIcon::Critical))
        return;
    // ChargeSummaryReady is cleared before the cancel and set back when the cancel fails, so the
    // window stays usable for another Cancel.
    core::flags().ChargeSummaryReady = false;
    Forms::show<sales::Form1>().repaint();
    s.SkipSelectAll = false;
    s.sale.SaleDetailsText.clear();
    model_->clearSnapshots();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CancelOutcome out =
        cancelSale(s.sale.CurrentRefNumber, settings::settings().localPaths());
    QApplication::restoreOverrideCursor();
    if (!out.cancelled) {
        // Nothing changed: the charge summary stays, so Cancel can be
        // pressed again.
        MsgBox(out.message, MsgIcon::Warning, out.title);
        core::flags().ChargeSummaryReady = true;
        return;
    }
    // The cancelled sale's customer is no one's next sale.
    s.sale.CustomerSelected = false;
    s.sale.Customer.clear();
    s.sale.CustomerPrefix.clear();
    s.sale.PrintCustomerDetails = false;
    s.sale.SaleCustomerNo.clear();
    s.totals = core::SaleTotals{};
    // The checkout and stock windows are unloaded, the reader window hidden if it exists, the
    // log-in window shown, and the sales screen reloads its table.
    Forms::unload(*this);
    Forms::unload<sales::Form55>();
    Forms::unload<sales::Form56>();
    if (Forms::exists<sales::Form19>()) Forms::hide(Forms::get<sales::Form19>());
    auto& login = Forms::show<startup::Form7>();
    login.repaint();
    Forms::get<sales::Form1>().LoadSelectedTable();
}

} // namespace bv::checkout
