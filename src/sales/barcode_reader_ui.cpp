#include "sales/barcode_reader_ui.h"

#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "sales/barcode_reader.h"
#include "sales/done_handover_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/item_slot_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/scan_keys_ui.h"
#include "sales/screen_settings.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace bv::sales {

using namespace Qt::StringLiterals;
using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

constexpr int kBarcodeLimit = 30;

core::AppState& st() {
    return core::state();
}

const QString kScanFailed =
    u"Scan unsuccessful! Please check that this item is set up in your Stock Database. Note: If "
    "you wish to activate the Stock Selector, ensure you have ticked Combo on the Barcode Reader "
    "form."_s;

} // namespace

Form19::Form19() {
    setWindowTitle(u"Barcode Reader & Settings"_s);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setHotKeys([this](int key) { return Form_KeyDown(key); });
}

Form19::~Form19() = default;

void Form19::buildControls() {
    // A strip over the lower half of the sales screen.
    ui::setTwipsGeometry(this, 360, 4560, 8400, 1140);
    QFont font = ui::designFont();
    setFont(font);

    const auto place = ui::placeControl;

    Label1 = new QLabel(u"Scan or type in barcode:"_s, this);
    place(Label1, "Label1", 120, 180, 2280, 255);
    Text3 = new QLineEdit(this);
    place(Text3, "Text3", 2400, 120, 2760, 375);
    ui::attachSelectAll(Text3);
    ui::attachLengthCheck(Text3, kBarcodeLimit);

    Command1 = new QPushButton(u"&OK"_s, this);
    place(Command1, "Command1", 5280, 90, 975, 435);
    connect(Command1, &QPushButton::clicked, this, &Form19::Command1_Click);

    Command83 = new QPushButton(u"&Done [F12]"_s, this);
    place(Command83, "Command83", 6360, 90, 1920, 435);
    QFont bold = font;
    bold.setBold(true);
    Command83->setFont(bold);
    Command83->setStyleSheet(u"QPushButton { background-color: #FF0000; color: #FFFFFF; }"_s);
    connect(Command83, &QPushButton::clicked, this, &Form19::Command83_Click);

    Check1 = new QCheckBox(u"Combo"_s, this);
    place(Check1, "Check1", 120, 660, 900, 315);
    connect(Check1, &QCheckBox::toggled, this, &Form19::Check1_Change);
    Check5 = new QCheckBox(u"Auto"_s, this);
    place(Check5, "Check5", 1020, 660, 780, 315);
    connect(Check5, &QCheckBox::toggled, this, &Form19::Check5_Click);

    Command5 = new QPushButton(u"D&elay"_s, this);
    place(Command5, "Command5", 1800, 630, 855, 375);
    connect(Command5, &QPushButton::clicked, this, &Form19::Command5_Click);

    QPalette blue = palette();
    blue.setColor(QPalette::Text, QColor(0x00, 0x00, 0xFF));
    auto total = [&](QLineEdit*& box, const char* name, const char* labelName,
                     const QString& caption, int x) {
        auto* label = new QLabel(caption, this);
        place(label, labelName, x, 690, 1095, 255);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box = new QLineEdit(this);
        place(box, name, x + 1140, 630, 1035, 375);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(bold);
        box->setPalette(blue);
        box->setAlignment(Qt::AlignRight);
    };
    total(Text1, "Text1", "Label2", u"Total Excl Tax"_s, 2760);
    total(Text2, "Text2", "Label3", u"Total Incl Tax"_s, 5040);

    Image1 = new ui::ToolIcon(this);
    place(Image1, "Image1", 7860, 630, 375, 375);
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 23, true));
    connect(Image1, &ui::ToolIcon::clicked, this, &Form19::Image1_Click);
}

// ------------------------------------------------------------------ load

void Form19::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    // The ticks are bound to this till's settings record through the window's
    // own connection; they are set here without running their handlers.
    bool combo = false;
    bool autoScan = false;
    try {
        constant_ = data::openLocalFile(u"Constant.mdb"_s);
        combo = readReaderTick(*constant_, ReaderTick::ComboSelect);
        autoScan = readReaderTick(*constant_, ReaderTick::AutoBarCode);
    } catch (const platform::DbError& e) {
        MsgBox(e.message(), MsgIcon::Critical, u"Brevant"_s);
    }
    const QSignalBlocker b1(Check1);
    const QSignalBlocker b5(Check5);
    Check1->setChecked(combo);
    Check5->setChecked(autoScan);
}

void Form19::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

void Form19::Form_Activate() {
    releaseAcceptedItemSlot();
    if (core::flags().InventoryListOpen) Forms::show<Form4>();
    if (st().reader.ReaderBlocked) {
        // The charge summary or the list is in front.
        platform::beep();
        ScanKeyBuffer::instance().release();
        return;
    }
    core::flags().PriceComputerReady = false;
    repaint();
    Text1->setText(data::formatMoney(st().totals.RunningGrossExcl));
    Text2->setText(data::formatMoney(st().totals.RunningGrossIncl));
    Image1->setVisible(st().settings.AssistMessages);
    Text3->setFocus();
    // A scan typed while the last Auto line was on its way.
    if (ScanKeyBuffer::instance().armed()) ScanKeyBuffer::instance().replayInto(Text3);
}

void Form19::focusEntry() {
    Text3->setFocus();
    Text3->selectAll();
}

// ------------------------------------------------------------------ scan

void Form19::Command1_Click() {
    ui::BusyPointer busy;
    if (Forms::exists<Form1>()) Forms::get<Form1>().repaint();
    core::flags().ReturnedFromCheckout = false;

    std::optional<StockRow> row;
    Form1& screen = Forms::get<Form1>();
    try {
        if (platform::Database* stock = screen.StockSelectorData())
            row = lookUpScan(*stock, Text3->text());
    } catch (const platform::DbError&) {
        // A failed look-up is an unsuccessful scan: the operator scans again.
        row.reset();
    }
    if (row) {
        // The special flag of the level the grid was last loaded at.
        const SpecialFlag flag =
            gridSpecialFlag(screen.Columns.SpecialFlagColumn).value_or(SpecialFlag::UseSpecial);
        st().item = scannedSelection(*row, flag, screenFlag(u"YN1"_s));
        Text3->clear();
        if (Check5->isChecked()) {
            // The price computer's set-up closes this window; the next scan's
            // keys wait for it to come back.
            Forms::show<Form55>();
            ScanKeyBuffer::instance().arm();
        } else {
            Forms::hide(*this);
            Forms::show<Form55>();
        }
        platform::beep();
        return;
    }
    busy.restore();
    MsgBox(kScanFailed, MsgIcon::Warning, u"Scan Unsuccessful"_s);
    // Whatever the scanner left there is not pasted into the next box.
    QApplication::clipboard()->clear();
    focusEntry();
}

// ------------------------------------------------------------------ ticks

void Form19::storeTick(bool combo, bool on) {
    if (!constant_) return;
    try {
        storeReaderTick(*constant_, combo ? ReaderTick::ComboSelect : ReaderTick::AutoBarCode, on);
    } catch (const platform::DbError& e) {
        MsgBox(e.message(), MsgIcon::Critical, u"Brevant"_s);
    }
}

void Form19::Check1_Change() {
    storeTick(true, Check1->isChecked());
    if (Check1->isChecked()) {
        // Reader plus touch screen.
        Form1& screen = Forms::get<Form1>();
        screen.Command83->setFocus();
        screen.LoadSelectedTable();
        Forms::show(*this);
    } else {
        // Reader plus schedule.
        Forms::show<Form56>();
        Forms::show(*this);
        st().reader.ReturnedToReader = false;
    }
    focusEntry();
}

void Form19::Check5_Click() {
    storeTick(false, Check5->isChecked());
    focusEntry();
}

// ------------------------------------------------------------------ delay

void Form19::Command5_Click() {
    double& delay = st().settings.PriceDisplayDelay;
    const auto change = delayFromAnswer(platform::InputBox(delayQuestion(delay)));
    if (change) {
        delay = change->value;
        try {
            if (!constant_) throw platform::DbError(u"The settings file is not open."_s);
            storeDisplayDelay(*constant_, change->stored);
        } catch (const platform::DbError& e) {
            MsgBox(e.message() + u" The delay holds until the program ends."_s, MsgIcon::Warning,
                   u"Set Time Delay"_s);
        }
    }
    Text3->setFocus();
}

// ------------------------------------------------------------------ others

void Form19::Command83_Click() {
    runDoneHandOver(core::DoneMember::Reader);
}

void Form19::Image1_Click() {
    MsgBox(u"Scanned barcodes are automatically entered (do not press OK). Use F12 or click Done "
           "to access Sales Summary. Tick Combo to use any of Barcode, Stock Selector and Stock "
           "List modes; leave unticked for Barcode only. Tick Auto for fast entering of single "
           "item quantities (also valid for Touch Screen and Stock List); leave unticked for "
           "varying quantities."_s,
           MsgIcon::Information, u"Scanner"_s);
}

bool Form19::Form_KeyDown(int key) {
    // The sales screen's tools, with Combo ticked first so that the grid is
    // there when the tool's window closes.
    void (Form1::*tool)() = nullptr;
    switch (key) {
    case Qt::Key_F4:
        tool = &Form1::Image6_Click;
        break;
    case Qt::Key_F5:
        tool = &Form1::Image15_Click;
        break;
    case Qt::Key_F8:
        tool = &Form1::Image2_Click;
        break;
    case Qt::Key_F9:
        tool = &Form1::Image5_Click;
        break;
    case Qt::Key_F10:
        tool = &Form1::Image13_Click;
        break;
    case Qt::Key_F11:
        Check1->toggle();
        return true;
    case Qt::Key_F12:
        // Done's access key, as the design sends Alt+D.
        if (Command83->isEnabled()) Command83->click();
        return true;
    default:
        return false;
    }
    Check1->setChecked(true);
    (Forms::get<Form1>().*tool)();
    return true;
}

} // namespace bv::sales
