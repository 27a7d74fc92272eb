/*
 * Turns the item an item source has just published into one line of the sale: it shows the item's
 * prices and stock, takes a quantity from the keyboard or the keypad, and on "+" or "-" posts the
 * line through a LinePoster. After posting it updates the running totals, draws the line on the
 * schedule window and hands control back to the reader, the inventory list or the sales screen.
 * Form_Load opens the posting store and the shared preferences database once per window, keeping
 * any error text for accept to report later. Form_Activate runs setUpLine only while
 * PriceComputerReady is clear. setUpLine claims the item's interlock slot; BackButton_Click frees
 * it, and a posted line hands it on through ItemLockRelease. The busy_ flag pairs each wait-cursor
 * override with exactly one restore.
 */
#include "sales/price_computer_ui.h"

#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "registers/customer_register_ui.h"
#include "sales/barcode_reader.h"
#include "sales/barcode_reader_ui.h"
#include "sales/calculator.h"
#include "sales/calculator_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/pending_lines.h"
#include "sales/price_entry.h"
#include "sales/reader_routing_ui.h"
#include "sales/ref_number.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/schedule_drawing.h"
#include "sales/screen_settings.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/settings_window_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace bv::sales {

using data::formatMoney;
using data::parseNumber;
using data::plainNumber;
using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;
using ui::ToolIcon;

namespace {

// Shorthands for the process-wide state and flag structures that nearly every handler here reads
// or writes.
core::AppState& st() {
    return core::state();
}

core::ProgramFlags& fl() {
    return core::flags();
}

// The 16-colour palette's colours that the window uses.
const QColor kLightBlue(0, 0, 255);     // 9
const QColor kLightRed(255, 0, 0);      // 12
const QColor kLightYellow(255, 255, 0); // 14

// Only the WindowText role of a copy of the palette changes, so a background set earlier by
// setBackground is kept.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The immediate repaint draws each colour as soon as it is set, not at the next event-loop paint;
// flashAlarm changes colours between sleeps.
void setBackground(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    label->repaint();
}

// Stock is counted only when the StockCon1 screen flag is set and the session is not in job
// costing mode; accept still shows the schedule in job costing.
bool stockControl() {
    return screenFlag(QStringLiteral("StockCon1")) && !st().session.JobCostingMode;
}

// Null when the sales screen does not exist yet, so every caller here checks the pointer before
// touching it.
Form1* salesScreen() {
    return Forms::exists<Form1>() ? &Forms::get<Form1>() : nullptr;
}

// The sales screen's Messages tool shows its on face.
bool messagesOn() {
    // With no sales screen this is false, so the help pop-ups stay silent.
    const Form1* screen = salesScreen();
    return screen && !ui::designVisible(screen->AssistMessagesOffIcon());
}

// The text HelpIcon_Click shows.
const char* kSelectingQuantities =
    "Item quantities are entered in the colored box, then press ENTER key or '+' (or '-' for "
    "credited items). Press Done on the Stock Selector when purchase complete.";

} // namespace

// The controls are built before WindowKeys is attached, because the Enter and cancel keys are
// mapped to AcceptButton and BackButton, which must already exist.
Form55::Form55() {
    setWindowTitle(QStringLiteral("Price Computer"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(AcceptButton);
    keys_->setCancelButton(BackButton);
}

// Restores the override cursor if an accept left it set, so unloading the window mid-accept does
// not leave the wait cursor on.
Form55::~Form55() {
    restorePointer();
}

// Every position and size is given in twips through setTwipsGeometry; Form_Load then scales the
// whole window to the screen.
void Form55::buildControls() {
    // Over the lower part of the sales screen, the full width of it.
    ui::setTwipsGeometry(this, 0, 4260, 9600, 2460);
    // The base font for labels and buttons; the line's boxes use the larger bold boxFont.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPointSizeF(9.75);
    boxFont.setBold(true);

    // The default height is 240 twips; the returned label is parented to the window, which owns
    // it.
    auto label = [this](const QString& text, int x, int y, int w, int h = 240) {
        auto* l = new QLabel(text, this);
        ui::setTwipsGeometry(l, x, y, w, h);
        return l;
    };
    // A read-only box also refuses the focus, so the quantity box is the only one of these that
    // can hold the keyboard.
    auto box = [&](const char* name, int x, int y, int w, bool editable = false) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(b, x, y, w, 375);
        b->setFont(boxFont);
        b->setReadOnly(!editable);
        if (!editable) b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    struct Column {
        const char* name;
        const char* caption;
        int x;
        int w;
    };
    // Index 2 (Text1, "Qty") is the only editable box. Text20 has no caption here because
    // CodeCaption is made separately and setUpLine switches its text.
    const Column columns[] = {
        {"Text20", nullptr, 120, 1080},
        {"Text3", "Description", 1260, 2100},
        {"Text1", "Qty", 3420, 780},
        {"Text4", "@ excl tax", 4260, 900},
        {"Text6", "@ incl tax", 5220, 900},
        {"Text5", "unit", 6180, 720},
        {"Text19", "Total excl tax", 6960, 1200},
        {"Text2", "Total incl tax", 8220, 1260},
    };
    // Boxes are stored in table order, and the assignments below read them by index, so reordering
    // the columns table means changing those indices too.
    std::array<QLineEdit*, 8> made{};
    for (size_t i = 0; i < std::size(columns); ++i) {
        const Column& c = columns[i];
        if (c.caption) label(QLatin1String(c.caption), c.x, 120, c.w);
        made[i] = box(c.name, c.x, 360, c.w, i == 2);
    }
    // Sits over Text20's column; setUpLine replaces this text according to the YN1 flag.
    CodeCaption = label(QStringLiteral("Barcode No"), 120, 120, 1080);
    Text20 = made[0];
    Text3 = made[1];
    Text1 = made[2];
    Text4 = made[3];
    Text6 = made[4];
    Text5 = made[5];
    Text19 = made[6];
    Text2 = made[7];
    // The quantity box is yellow and starts at "1". It selects all on focus, refuses more than
    // kQuantityLimit characters, and every edit recomputes the two line totals.
    Text1->setStyleSheet(QStringLiteral("QLineEdit { background: #ffff00; }"));
    Text1->setText(QStringLiteral("1"));
    ui::attachSelectAll(Text1);
    ui::attachLengthCheck(Text1, kQuantityLimit);
    connect(Text1, &QLineEdit::textChanged, this, &Form55::Text1_Change);

    // The stock row holds the stock level, the red alarm Label3, the WAIT/Auto status Label15 and
    // the running totals.
    label(QStringLiteral("Stock level:"), 120, 870, 1080);
    Text21 = box("Text21", 1260, 840, 840);
    Label3 = label(QString(), 2160, 870, 1320);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Auto-fill is what lets the Window colour set by setBackground actually paint behind the text
    // during flashAlarm.
    Label3->setAutoFillBackground(true);
    setTextColour(Label3, kLightRed);
    QFont alarmFont = Label3->font();
    alarmFont.setBold(true);
    Label3->setFont(alarmFont);
    Label3->hide();
    Label15 = label(QString(), 3540, 870, 840);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setFont(alarmFont);
    Label15->hide();
    auto* totals = label(QStringLiteral("Running Totals: "), 4500, 870, 1440);
    totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CurrencyLabel = label(QStringLiteral("$"), 5970, 870, 330);
    Text16 = box("Text16", 6360, 840, 1200);
    Text13 = box("Text13", 7620, 840, 1200);
    Text16->setToolTip(QStringLiteral("excl tax"));
    Text13->setToolTip(QStringLiteral("incl tax"));

    // Hidden parts of the line.
    for (QLineEdit** hidden : {&Text7, &Text8, &Text22, &Text23, &Text9}) {
        *hidden = new QLineEdit(this);
        (*hidden)->hide();
    }
    // Hidden boxes carry the line's cost (Text7), profit (Text8), alarm level (Text22), stock
    // count after the line (Text23) and the running profit (Text9) as text; setUpLine and accept
    // read them back with parseNumber.
    Text7->setObjectName(QStringLiteral("Text7"));
    Text8->setObjectName(QStringLiteral("Text8"));
    Text22->setObjectName(QStringLiteral("Text22"));
    Text23->setObjectName(QStringLiteral("Text23"));
    Text9->setObjectName(QStringLiteral("Text9"));

    // Button order follows this string, so index 9 is "0" and index 10 is "."; Keypad_Click types
    // the button's own text.
    const QString keys = QStringLiteral("1234567890.");
    QFont keyFont(QStringLiteral("Arial"));
    keyFont.setPointSizeF(12);
    keyFont.setBold(true);
    for (int i = 0; i < 11; ++i) {
        auto* b = new QPushButton(keys.mid(i, 1), this);
        b->setObjectName(QStringLiteral("Keypad%1").arg(i));
        // Keys sit 540 twips apart, each 495 twips square, along one row.
        ui::setTwipsGeometry(b, 120 + 540 * i, 1260, 495, 495);
        b->setFont(keyFont);
        // The quantity box keeps the focus while the keys are pressed.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] { Keypad_Click(i); });
        Keypad.at(static_cast<size_t>(i)) = b;
    }

    // Frames for "+" and "-" are laid out side by side at the keypad's height.
    auto frame = [this](int x) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::Box);
        ui::setTwipsGeometry(f, x, 1200, 735, 615);
        return f;
    };
    // This lambda captures nothing, so the window and the member to call are passed in; each sign
    // forwards its click to that handler.
    auto sign = [](QFrame* f, const QString& text, void (Form55::*handler)(), Form55* self) {
        auto* i = new ToolIcon(f);
        i->setText(text);
        QFont signFont(QStringLiteral("Arial"));
        signFont.setPointSizeF(20);
        signFont.setBold(true);
        i->setFont(signFont);
        i->setFrameShape(QFrame::Panel);
        i->setFrameShadow(QFrame::Raised);
        ui::setTwipsGeometry(i, 75, 60, 585, 495);
        connect(i, &ToolIcon::clicked, self, handler);
        return i;
    };
    AcceptFrame = frame(6180);
    // Only the accept frame is filtered, so a click on its border accepts (see eventFilter), while
    // the credit frame reacts only through its "-" image.
    AcceptFrame->installEventFilter(this);
    CreditFrame = frame(7020);
    AcceptImage = sign(AcceptFrame, QStringLiteral("+"), &Form55::Accept_Click, this);
    CreditImage = sign(CreditFrame, QStringLiteral("-"), &Form55::Credit_Click, this);
    AcceptImage->setToolTip(QStringLiteral("Enter"));
    CreditImage->setToolTip(QStringLiteral("Credit"));

    // The pictures are drawn 4 pixels smaller than the 495-twip square the icons occupy.
    const int picture = settings::twipsToPixels(495) - 4;
    auto icon = [&](ui::ToolPicture pic, bool on, int x, const char* tip,
                    void (Form55::*handler)()) {
        auto* i = new ToolIcon(this);
        ui::setTwipsGeometry(i, x, 1260, 495, 495);
        i->setPixmap(ui::toolPicture(pic, picture, on));
        i->setToolTip(QLatin1String(tip));
        connect(i, &ToolIcon::clicked, this, handler);
        return i;
    };
    CalculatorIcon =
        icon(ui::ToolPicture::Calculator, true, 7860, "Calculator", &Form55::CalculatorIcon_Click);
    HelpIcon = icon(ui::ToolPicture::Help, true, 8400, "Help", &Form55::HelpIcon_Click);
    AlarmOnImage =
        icon(ui::ToolPicture::Alarm, true, 8940, "Low Stock Alarm", &Form55::AlarmOnImage_Click);
    // Both alarm icons share one position. The "off" icon is shown and raised over the "on" icon
    // while the sound is off, and hidden otherwise.
    AlarmOffImage =
        icon(ui::ToolPicture::Alarm, false, 8940, "Low Stock Alarm", &Form55::AlarmOffImage_Click);
    // Hover events are turned on so eventFilter can see the pointer entering or moving over either
    // alarm icon.
    for (ToolIcon* alarm : {AlarmOnImage, AlarmOffImage}) {
        alarm->setAttribute(Qt::WA_Hover);
        alarm->installEventFilter(this);
    }

    // All four action buttons share one row at y 1860, 420 twips high.
    auto button = [this](const QString& caption, int x, int w, void (Form55::*handler)()) {
        auto* b = new QPushButton(caption, this);
        ui::setTwipsGeometry(b, x, 1860, w, 420);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    ClearButton = button(QStringLiteral("C&lear Quantity"), 120, 1440, &Form55::ClearButton_Click);
    // Like the keys, it works on the quantity box without taking the focus
    // from it: leaving the box would check the length of the text this
    // button is there to throw away.
    ClearButton->setFocusPolicy(Qt::NoFocus);
    BackButton = button(QStringLiteral("<< &Back"), 1680, 1200, &Form55::BackButton_Click);
    ChangePriceButton =
        button(QStringLiteral("&Change Price"), 3000, 1320, &Form55::ChangePriceButton_Click);
    SettingsButton = button(QStringLiteral("&Settings"), 4440, 1200, &Form55::SettingsButton_Click);
    // Below the visible area, as the design places it.
    CustomerButton = new QPushButton(QStringLiteral("Customer"), this);
    ui::setTwipsGeometry(CustomerButton, 5760, 2580, 1200, 420);
    connect(CustomerButton, &QPushButton::clicked, this, &Form55::CustomerButton_Click);
    // The default button takes no room and no focus: Enter anywhere accepts.
    AcceptButton = new QPushButton(this);
    AcceptButton->setGeometry(0, 0, 0, 0);
    AcceptButton->setFocusPolicy(Qt::NoFocus);
    connect(AcceptButton, &QPushButton::clicked, this, &Form55::Accept_Click);

    // When ticked, setUpLine accepts the line on its own after the display delay instead of
    // waiting for a quantity.
    AutoBarCode = new QCheckBox(this);
    AutoBarCode->setObjectName(QStringLiteral("AutoBarCode"));
    AutoBarCode->hide();
}

// ------------------------------------------------------------- load

void Form55::Form_Load() {
    // The window is scaled first and then frozen at that size, so it cannot be resized.
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    // The inner catches keep the two opens independent, so a failure of one still lets the other
    // succeed. The outer catch covers reading the local paths, after which neither can open and
    // both errors hold the same text.
    try {
        const data::LocalPaths local = settings::settings().localPaths();
        try {
            poster_ =
                std::make_unique<LinePoster>(data::localFilePath(QStringLiteral("SalesTmp.mdb")),
                                             data::dataFilePath(data::MovableFile::Stock, local));
        } catch (const platform::DbError& e) {
            posterError_ = e.message();
        }
        try {
            global_ = data::openDataFile(data::MovableFile::Prefs, local);
        } catch (const platform::DbError& e) {
            globalError_ = e.message();
        }
    } catch (const platform::DbError& e) {
        posterError_ = globalError_ = e.message();
    }
    // Only one error is shown at load, and the stock database error takes precedence; both texts
    // stay kept so accept can name the right one.
    if (!posterError_.isEmpty())
        MsgBox(posterError_, MsgIcon::Critical, QStringLiteral("Stock Database Error"));
    else if (!globalError_.isEmpty())
        MsgBox(globalError_, MsgIcon::Critical, QStringLiteral("MultiUser Interlock"));
    try {
        AutoBarCode->setChecked(readReaderTick(*data::openLocalFile(QStringLiteral("Constant.mdb")),
                                               ReaderTick::AutoBarCode));
    } catch (const platform::DbError&) {
        // Left unticked: every line waits for its quantity.
    }
    CurrencyLabel->setText(st().settings.CurrencySymbol);
    // Each new window starts with the alarm sound on and the "off" picture hidden.
    AlarmOffImage->hide();
    fl().LowStockAlarmOn = true;
    Text1->setText(QStringLiteral("1"));
    // Zero means the first keypad press replaces the "1" rather than appending to it.
    FirstTouch = 0;
    // The sale's totals as they stand: "0.00" for a new sale, since the
    // commit and the cancel clear them with the window.
    Text9->setText(data::plainNumber(st().totals.RunningProfit));
    Text13->setText(st().totals.SaleGrossInclTax);
    Text16->setText(st().totals.SaleGrossExclTax);
}

// ------------------------------------------------------------- set-up

void Form55::Form_Activate() {
    // PriceComputerReady is set at the end of setUpLine. While it stays set, a later activation,
    // such as after the calculator or settings window closes, does not set the line up again over
    // the user's entries.
    fl().ChargeSummaryReady = false;
    if (fl().PriceComputerReady) return;
    setUpLine();
}

// The steps run in order: take the reader's tick, claim the interlock slot, fill the boxes, lock
// the sales screen, wait out any Auto delay, check stock, warn on a zero price, accept
// automatically if ticked, and finally mark the line ready.
void Form55::setUpLine() {
    // A scan hands its "Auto" tick over with the item (the reader closes
    // below).
    if (Forms::exists<Form19>())
        AutoBarCode->setChecked(Forms::get<Form19>().AutoBarCode()->isChecked());
    // "WAIT" is shown in blue and painted at once, so it is visible during the slot claim below.
    Label15->setText(QStringLiteral("WAIT"));
    setTextColour(Label15, kLightBlue);
    Label15->show();
    Label15->repaint();

    const QString item = st().item.CurrentItem;
    // Reset for each item so Back frees the slot, unless the claim below is refused.
    MUItemInUseByOthers = 0;
    if (global_) {
        try {
            // On a refusal the flag tells BackButton_Click not to free a slot this till never
            // held, and the early return leaves PriceComputerReady clear for the next item.
            if (core::tillInterlock(global_).ClaimItemSlot(item) == data::SlotClaim::Refused) {
                MUItemInUseByOthers = 1;
                platform::beep();
                BackButton_Click();
                return;
            }
        } catch (const platform::DbError& e) {
            // The slot only marks the item as open; the sale goes on.
            MsgBox(e.message(), MsgIcon::Warning, QStringLiteral("MultiUser Interlock"));
        }
    }
    // Label15 returns to red for the "Auto" and accept messages that use it later.
    setTextColour(Label15, kLightRed);
    Label15->hide();

    CodeCaption->setText(screenFlag(QStringLiteral("YN1")) ? QStringLiteral("Inventory No")
                                                           : QStringLiteral("Barcode No"));
    // The reader window is closed and marked off while the line is open; accept and Back reopen it
    // when the reader is wanted.
    closeReaderWindow();
    st().reader.ReaderOn = false;
    if (Form1* screen = salesScreen()) screen->ScannerOffIcon()->show();
    Label3->hide();
    HelpIcon->setVisible(st().settings.AssistMessages);

    const core::ItemSelection& sel = st().item;
    const int mode = fl().PriceEntryMode;
    nonInventory_ = mode == kPriceEntryNonInventory;
    Text7->setText(plainNumber(sel.CurrentCost));
    Text3->setText(sel.CurrentItem);
    // In change mode the price boxes and lineTaxRate_ are left as they stand instead of being
    // reloaded from the item.
    if (mode != kPriceEntryChange) {
        Text4->setText(formatMoney(sel.CurrentPriceExcl));
        Text6->setText(formatMoney(sel.CurrentPriceIncl));
        lineTaxRate_ = rateOfPrices(sel.CurrentTaxRate, sel.CurrentPriceExcl, sel.CurrentPriceIncl);
    }
    Text5->setText(sel.CurrentUnit);
    // This must follow the price boxes, since the line totals are computed from the quantity and
    // those prices.
    Text1_Change();
    Text21->setText(plainNumber(sel.CurrentStockCount));
    Text20->setText(sel.CurrentItemCode);
    Text22->setText(plainNumber(sel.CurrentLowStockAlarm));

    // The sales screen stays disabled while the line is open; a posted accept and Back both enable
    // it again.
    if (Form1* screen = salesScreen()) screen->setEnabled(false);

    const bool autoMode = AutoBarCode->isChecked();
    // In auto mode the window is disabled for the configured display delay, so clicks during the
    // "Auto" pause do nothing, and the line is accepted further down.
    if (autoMode) {
        Label15->setText(QStringLiteral("Auto"));
        Label15->show();
        setEnabled(false);
        repaint();
        platform::sleepMs(displayWaitMs(st().settings.PriceDisplayDelay));
        Label15->hide();
        setEnabled(true);
    }

    if (!stockControl()) {
        Label3->setText(QStringLiteral("Disabled"));
        Label3->show();
    } else if (parseNumber(Text22->text()) > parseNumber(Text21->text())) {
        showLowStock(!fl().LowStockWarned);
        if (fl().LowStockAlarmOn && !fl().LowStockWarned) fl().LowStockWarned = true;
        // The flash blocks for about one second: two cycles of two 250 ms sleeps.
        flashAlarm();
    } else {
        Label3->hide();
    }

    // A zero or non-numeric price including tax is only reported; the line continues at that
    // price.
    if (!data::isStrictNumber(Text6->text()) || parseNumber(Text6->text()) == 0)
        MsgBox(QStringLiteral("Zero-priced item. Either the Inventory database Cost has not been "
                              "completed or, if a manual item addition, the price has not been "
                              "stated. Continuing with zero price."),
               MsgIcon::Information, QStringLiteral("Item Not Priced"));

    if (autoMode) {
        // A successful accept hides the window, so the return leaves PriceComputerReady clear for
        // the next item. A refused accept keeps the window visible and falls through to ready the
        // quantity box.
        Accept_Click();
        // A line accepted here has already gone back to the reader or the
        // schedule: the next item must be set up afresh, not taken for this
        // one.
        if (!designVisible()) return;
    }

    fl().PriceComputerReady = true;
    restorePointer();
    Text1->setFocus();
    Text1->selectAll();
}

void Form55::showLowStock(bool beepAllowed) {
    Label3->setText(QStringLiteral("Check Stock!"));
    Label3->show();
    if (beepAllowed && fl().LowStockAlarmOn) platform::beep();
}

void Form55::flashAlarm() {
    // Between yellow flashes the label takes the menu bar's background colour, not its own earlier
    // one.
    const QColor menuBar = QApplication::palette("QMenuBar").color(QPalette::Window);
    for (int i = 0; i < 2; ++i) {
        setBackground(Label3, kLightYellow);
        platform::sleepMs(250);
        setBackground(Label3, menuBar);
        platform::sleepMs(250);
    }
}

// ------------------------------------------------------------- keys

void Form55::Keypad_Click(int key) {
    // For example, after a line is set up with "1", pressing 3 then 5 gives "35". FirstTouch is
    // reset to 0 by Form_Load, accept and Back.
    const QString c = Keypad.at(static_cast<size_t>(key))->text();
    if (FirstTouch == 0) {
        FirstTouch = 1;
        Text1->setText(c);
    } else {
        Text1->setText(Text1->text() + c);
    }
}

void Form55::Text1_Change() {
    const LineTotalsText t =
        lineTotalsText(Text1->text(), parseNumber(Text4->text()), parseNumber(Text6->text()));
    // Text that lineTotalsText rejects leaves the previous totals showing.
    if (!t.valid) return;
    Text19->setText(t.totalExcl);
    Text2->setText(t.totalIncl);
}

void Form55::ClearButton_Click() {
    // An empty box is later caught by accept as no quantity.
    Text1->clear();
    Text1->setFocus();
}

// ------------------------------------------------------------- accept

void Form55::Accept_Click() {
    accept(false);
}

void Form55::Credit_Click() {
    accept(true);
}

void Form55::restorePointer() {
    // busy_ pairs every override with one restore; Qt stacks override cursors, so an extra restore
    // would pop a cursor set elsewhere.
    if (!busy_) return;
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

void Form55::accept(bool credit) {
    // A barcode scanned into the box must never post a 13-digit quantity:
    // the length check runs here too, not only on leaving the box.
    const QuantityInput typed = readQuantity(Text1->text());
    // Too-long and too-large quantities are refused before anything changes, and the text stays in
    // the box to be edited.
    if (typed.check == QuantityCheck::TooLong) {
        st().SkipSelectAll = true;
        MsgBox(settings::tooLongBox(kQuantityLimit));
        Text1->setFocus();
        return;
    }
    // A quantity past the bound stays in the box to be edited, and nothing
    // of it is posted.
    if (typed.check == QuantityCheck::TooLarge) {
        st().SkipSelectAll = true;
        settings::warnTooLarge(Text1->text());
        Text1->setFocus();
        return;
    }
    // A credit with no quantity is refused before the wait cursor and Label15 are touched; a plain
    // accept with no quantity is caught further down.
    if (credit && typed.check == QuantityCheck::NoQuantity) {
        MsgBox(QStringLiteral("No Quantity entered! Complete entry or Cancel"), MsgIcon::Warning,
               QStringLiteral("Not Finished Yet"));
        Text1->setText(QStringLiteral("1"));
        Text1->setFocus();
        return;
    }
    // The box is rewritten with the credited quantity, so the schedule line drawn below shows what
    // was posted.
    const double quantity = credit ? creditQuantity(typed.value) : typed.value;
    if (credit) Text1->setText(plainNumber(quantity));

    FirstTouch = 0;
    fl().PickedFromList = false;
    // Label15 shows whatever text it last held while the post runs.
    Label15->show();
    if (!busy_) {
        busy_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (typed.check == QuantityCheck::NoQuantity) {
        MsgBox(QStringLiteral("No Quantity entered! Complete entry or Cancel."), MsgIcon::Warning,
               QStringLiteral("Not Finished Yet"));
        Text1->setText(QStringLiteral("1"));
        Text1->setFocus();
        Text1->selectAll();
        restorePointer();
        return;
    }

    const LineFigures f = lineFigures(quantity, parseNumber(Text4->text()),
                                      parseNumber(Text6->text()), parseNumber(Text7->text()));
    // Posting needs both stores. The message names the stock error when the poster is missing, and
    // otherwise the interlock error.
    if (!poster_ || !global_) {
        MsgBox(QStringLiteral("This line cannot be added to the sale: %1")
                   .arg(poster_ ? globalError_ : posterError_),
               MsgIcon::Critical, QStringLiteral("Sale Line Not Stored"));
        restorePointer();
        return;
    }
    // The first accepted line takes the sale's number, if nothing took it
    // yet; a failure is said, and the checkout tries again.
    takeRefNumber();

    core::AppState& s = st();
    const PendingSaleLine line =
        pendingSaleLine(f, Text20->text(), Text3->text(), Text5->text(), s.session.CurrentUser,
                        s.sale.SaleCustomerNo, s.sale.CurrentRefNumber, QDate::currentDate());
    // Stock is taken only under stock control and only for an item that is not non-inventory.
    const bool stock = stockControl();
    const bool takeStock = stock && !nonInventory_;
    PostResult posted;
    try {
        // acceptLine writes the line and updates s.totals; a database exception fills the message
        // and title reported below.
        posted = acceptLine(*poster_, line, f, takeStock, core::tillInterlock(global_), s.totals);
    } catch (const platform::DbError& e) {
        posted.message = e.message();
        posted.title = QStringLiteral("Sale Line Not Stored");
    }
    if (!posted.ok) {
        // Nothing was written: the totals, the schedule and the stock are as
        // they were, and the line stays here to be tried again.
        MsgBox(posted.message, MsgIcon::Warning, posted.title);
        restorePointer();
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    // A posted line can still carry a warning, which is shown without undoing the post.
    if (!posted.message.isEmpty()) MsgBox(posted.message, MsgIcon::Warning, posted.title);
    // The slot is freed by the next item source only once the line stands.
    fl().ItemLockRelease = true;

    // The boxes are rewritten from the posted figures and from the totals that acceptLine updated.
    Text19->setText(formatMoney(f.totalExcl));
    Text2->setText(formatMoney(f.totalIncl));
    Text8->setText(plainNumber(f.profit));
    Text9->setText(plainNumber(s.totals.RunningProfit));
    Text13->setText(s.totals.SaleGrossInclTax);
    Text16->setText(s.totals.SaleGrossExclTax);

    // A new count exists only when stock was taken. The alarm is checked again with the beep
    // allowed: for alarm 5, a count falling from 6 to 4 shows "Check Stock!".
    if (posted.newCount) {
        Text21->setText(plainNumber(*posted.newCount));
        Text23->setText(Text21->text());
        if (parseNumber(Text22->text()) > *posted.newCount) showLowStock(true);
    }

    // The combo tick is read once, before the reader state changes below, and both later reader
    // checks use it.
    const bool comboTicked = readerComboTicked();
    // The schedule is shown only for stock control or job costing; the sales screen's table is
    // reloaded unless control goes back to the reader.
    if (stock || s.session.JobCostingMode) {
        Forms::show<Form56>();
        if (!(s.reader.ReaderOn || (s.reader.ReaderResume && !comboTicked)))
            if (Form1* screen = salesScreen()) screen->LoadSelectedTable();
    }

    // The schedule is fetched even when it was not shown above, so the line is always drawn on it.
    Form56& schedule = Forms::get<Form56>();
    drawScheduleLine(schedule.surface(), currentScheduleStyle(), Text20->text(), Text3->text(),
                     Text1->text(), Text5->text(), f);
    schedule.repaint();
    // SkipPriceComputerRefresh suppresses one repaint and is then cleared.
    if (!fl().SkipPriceComputerRefresh)
        repaint();
    else
        fl().SkipPriceComputerRefresh = false;

    if (Form1* screen = salesScreen()) screen->setEnabled(true);
    s.RefreshSalesScreen = true;
    // After a line has been accepted, the customer's printing details can no longer be changed
    // from here.
    CustomerButton->setEnabled(false);
    const bool wanted = core::readerWanted(s.reader);
    if (wanted) {
        if (Form1* screen = salesScreen()) screen->ScannerOffIcon()->hide();
        Forms::get<Form19>().BarcodeEntry()->clear();
    }

    // The quantity, warning flag and entry mode are reset before hiding, so the next item starts
    // clean.
    Text1->setText(QStringLiteral("1"));
    fl().LowStockWarned = false;
    fl().PriceEntryMode = kPriceEntryNone;
    // The window is hidden before the schedule takes the focus, so Command1 can receive it.
    Forms::hide(*this);

    schedule.Command1->show();
    schedule.Command83->show();
    schedule.setEnabled(true);
    schedule.Command1->setFocus();
    // Control returns to the reader window when the reader is on, or when it should resume and the
    // combo is not ticked.
    if (s.reader.ReaderOn || (s.reader.ReaderResume && !comboTicked)) {
        s.reader.ReturnedToReader = true;
        if (!s.reader.BarcoderOff) showReaderWindow(false);
    }
    restorePointer();
}

// ------------------------------------------------------------- back

void Form55::BackButton_Click() {
    // The slot is freed only when this till's claim was not refused.
    FirstTouch = 0;
    if (MUItemInUseByOthers != 1 && global_) {
        try {
            core::tillInterlock(global_).FreeItemSlot(st().item.CurrentItem);
        } catch (const platform::DbError& e) {
            MsgBox(e.message(), MsgIcon::Warning, QStringLiteral("MultiUser Interlock"));
        }
    }
    Form1* screen = salesScreen();
    if (messagesOn())
        MsgBox(QStringLiteral("Item selection cancelled. Choose a different item or click Done."),
               MsgIcon::Information, QStringLiteral("Cancel Selection"));
    Text1->setText(QStringLiteral("1"));
    if (screen) screen->setEnabled(true);
    const core::ReaderMode& r = st().reader;
    // The reader is reopened when it is on or due to resume (but not for a list pick), unless the
    // barcoder is off.
    if ((r.ReaderOn || (r.ReaderResume && !fl().PickedFromList)) && !r.BarcoderOff) {
        if (screen) screen->ScannerOffIcon()->hide();
        showReaderWindow(true);
    }
    // An item picked from the inventory list sends the user back to that list.
    if (fl().PickedFromList) {
        Forms::show<Form4>();
        fl().PickedFromList = false;
    }
    fl().PriceEntryMode = kPriceEntryNone;
    fl().LowStockWarned = false;
    restorePointer();
    // With neither the reader nor the list to go back to, the sales screen
    // behind gets the keyboard, and its activation ends the line given up
    // here.
    Forms::hide(*this);
}

// ------------------------------------------------------------- other tools

void Form55::ChangePriceButton_Click() {
    // With YN3 set, a price change needs the administrator password; a refusal returns with
    // nothing changed.
    if (screenFlag(QStringLiteral("YN3")) &&
        !settings::adminGate(QStringLiteral("Enter Administrator Password to allow price changes."),
                             QStringLiteral("Restricted Access"),
                             settings::RefusalForm::IncorrectNoAccessAllowed,
                             screenText(QStringLiteral("AdminPW"))))
        return;
    // Change mode keeps the price boxes untouched on the next set-up, and the window stays
    // disabled while Form15 is open.
    fl().PriceEntryMode = kPriceEntryChange;
    Forms::show<Form15>();
    setEnabled(false);
}

// Both the window and the five controls are disabled; enableAfterSettings undoes both.
void Form55::SettingsButton_Click() {
    setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ChangePriceButton, SettingsButton, BackButton,
                                                      AcceptImage, CreditImage})
        w->setEnabled(false);
    Forms::show<startup::Form13>();
}

void Form55::enableAfterSettings() {
    setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ChangePriceButton, SettingsButton, BackButton,
                                                      AcceptImage, CreditImage})
        w->setEnabled(true);
}

void Form55::CalculatorIcon_Click() {
    // The caller marker is set before the calculator is shown, so the calculator can tell which
    // window opened it.
    fl().CalculatorCaller = kCallerPriceComputer;
    Forms::show<Calculator>();
    setEnabled(false);
}

void Form55::HelpIcon_Click() {
    MsgBox(QLatin1String(kSelectingQuantities), MsgIcon::Information,
           QStringLiteral("Selecting Quantities"));
}

// Turns the sound off by covering the "on" picture with the "off" one; the visual alarm still
// shows.
void Form55::AlarmOnImage_Click() {
    fl().LowStockAlarmOn = false;
    AlarmOffImage->show();
    AlarmOffImage->raise();
    if (messagesOn())
        MsgBox(QStringLiteral("Low Stock audible alarm OFF. Toggle on if you want beep or bell to "
                              "sound. NOTE: Your computer must be equipped with a sound card; "
                              "speakers etc for bell to ring."),
               MsgIcon::Information, QStringLiteral("Alarm Toggle"));
}

// Hiding the "off" picture reveals the "on" picture underneath it.
void Form55::AlarmOffImage_Click() {
    fl().LowStockAlarmOn = true;
    AlarmOffImage->hide();
    if (messagesOn())
        MsgBox(QStringLiteral("Low Stock audible alarm ON. Toggle off if you do not want beep or "
                              "bell to sound. NOTE: Your computer must be equipped with a sound "
                              "card; speakers etc for bell to ring."),
               MsgIcon::Information, QStringLiteral("Alarm Toggle"));
}

void Form55::CustomerButton_Click() {
    // Without DefPrint the register is not opened and only the explanation is shown.
    if (screenFlag(QStringLiteral("DefPrint"))) {
        // The register's OK and Cancel enable the sales screen or the charge
        // summary; this window watches the register close to be usable again.
        setEnabled(false);
        // The filter installed here lets eventFilter see the register's Hide and enable this
        // window again.
        auto& reg = Forms::get<registers::Form11>();
        reg.installEventFilter(this);
        Forms::show(reg);
        return;
    }
    MsgBox(QStringLiteral("Printing options (Customer Details) can not be altered after items "
                          "have been selected. To allow printing, the Administrator must first "
                          "check the Print box in Preferences."),
           MsgIcon::Information, QStringLiteral("Print Options Not Available"));
}

// Only the accept-frame click is consumed here; every other event, including the register's Hide,
// is still passed on to FormBase.
bool Form55::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AcceptFrame && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A click on the frame around the "+" image accepts as well.
        Accept_Click();
        return true;
    }
    if (event->type() == QEvent::Hide && Forms::exists<registers::Form11>() &&
        watched == &Forms::get<registers::Form11>()) {
        // The register's OK or Cancel: the line is still here to be
        // finished.
        setEnabled(true);
        Text1->setFocus();
    }
    // Hovering over either alarm picture sets the same SkipSelectAll flag that accept sets before
    // it refocuses the quantity box.
    if ((watched == AlarmOnImage || watched == AlarmOffImage) &&
        (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove))
        st().SkipSelectAll = true;
    return FormBase::eventFilter(watched, event);
}

} // namespace bv::sales
