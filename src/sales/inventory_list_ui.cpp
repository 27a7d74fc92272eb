#include "sales/inventory_list_ui.h"

#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "sales/barcode_reader_ui.h"
#include "sales/item_slot_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/reader_routing_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_settings.h"
#include "settings/settings_store.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/value_list_view_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace bv::sales {

using namespace Qt::StringLiterals;
using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;

namespace {

core::AppState& st() {
    return core::state();
}

void stockError(const QString& message) {
    MsgBox(message, MsgIcon::Critical, u"Stock Database Error"_s);
}

} // namespace

Form4::Form4() {
    setWindowTitle(u"Inventory Items"_s);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(Command1);
    keys_->setCancelButton(Command2);
    keys_->setHotKeys([this](int key) { return Form_KeyDown(key); });
}

Form4::~Form4() = default;

void Form4::buildControls() {
    ui::setTwipsGeometry(this, 1680, 600, 6240, 5520);
    QFont font = ui::designFont();
    setFont(font);

    const auto place = ui::placeControl;

    Label1 = new QLabel(u"Use this list to search all your inventory database for any item. "
                        "Select the Field to search then scroll the database list or type in the "
                        "yellow text box until your item is highlighted. The field may be "
                        "auto-loaded as set under Preferences."_s,
                        this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label1, "Label1", 120, 120, 6000, 840);

    // The lists keep their design font when the window is scaled; worked by
    // touch, they start from the grid buttons' size rather than the labels'.
    QFont listFont = font;
    listFont.setPointSizeF(9.75);

    auto* fieldLabel = new QLabel(u"Field:"_s, this);
    place(fieldLabel, "Label2", 120, 1080, 1680, 255);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 1320, 1680, 1140);
    List1->setFont(listFont);
    for (StockField f : kStockFields)
        List1->addItem(stockFieldName(f));
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    // A click on the field already chosen reads its values again.
    List1->viewport()->installEventFilter(this);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (List1->row(item) == fieldRowAtPress_) List1_Click();
    });

    Check1 = new QCheckBox(u"Special Price"_s, this);
    place(Check1, "Check1", 120, 2640, 1680, 315);
    // It shows the item's flag; the operator cannot change it.
    Check1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Check1->setFocusPolicy(Qt::NoFocus);

    Text14 = new QLineEdit(this);
    place(Text14, "Text14", 1920, 1080, 4200, 375);
    QPalette yellow = Text14->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x00));
    Text14->setPalette(yellow);
    ui::attachSelectAll(Text14);
    connect(Text14, &QLineEdit::textChanged, this, &Form4::Text14_Change);

    List2 = new ui::ValueListView(this);
    place(List2, "List2", 1920, 1560, 4200, 3240);
    List2->setFont(listFont);
    connect(List2, &ui::ValueListView::currentRowChanged, this, [this] { List2_Click(); });

    Image1 = new ui::ToolIcon(this);
    place(Image1, "Image1", 120, 4320, 495, 495);
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 31, true));
    connect(Image1, &ui::ToolIcon::clicked, this, &Form4::Image1_Click);

    Command1 = new QPushButton(u"&Select"_s, this);
    place(Command1, "Command1", 120, 3120, 1680, 435);
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    Command5 = new QPushButton(u"&Close"_s, this);
    place(Command5, "Command5", 120, 3660, 1680, 435);
    connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
    Command2 = new QPushButton(u"&Done [F12]"_s, this);
    place(Command2, "Command2", 1920, 4920, 4200, 435);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress)
        fieldRowAtPress_ = List1->currentRow();
    return FormBase::eventFilter(watched, event);
}

void Form4::resizeEvent(QResizeEvent* event) {
    FormBase::resizeEvent(event);
    ui::resizeHandshake();
}

// ------------------------------------------------------------------ load

void Form4::Form_Load() {
    ui::ScaleFormToScreen(this);
    setFixedSize(size());
    try {
        stock_ = data::openDataFile(data::MovableFile::Stock, settings::settings().localPaths());
    } catch (const platform::DbError& e) {
        stock_.reset();
        stockError(e.message());
        return;
    }
    if (const auto f = listFieldFromStockLoad(screenText(u"StockLoad"_s))) {
        // Shown as chosen without running the click; the fill follows here.
        const QSignalBlocker block(List1);
        for (size_t i = 0; i < kStockFields.size(); ++i)
            if (kStockFields[i] == *f) List1->setCurrentRow(static_cast<int>(i));
        chooseField(*f);
    }
}

void Form4::Form_Activate() {
    hideReaderWindow();
    specialFlag_ = listSpecialFlag(st().CurrentPriceGroup).value_or(specialFlag_);
    showCurrentRow();
    releaseAcceptedItemSlot();
    core::flags().PriceComputerReady = false;
    Forms::get<Form1>().setEnabled(false);
    Image1->setVisible(st().settings.AssistMessages);
}

// ------------------------------------------------------------------ field and values

void Form4::List1_Click() {
    const int row = List1->currentRow();
    if (row < 0 || row >= static_cast<int>(kStockFields.size())) return;
    chooseField(kStockFields[static_cast<size_t>(row)]);
}

void Form4::chooseField(StockField field) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    field_ = field;
    core::flags().StockSortCode = 1;
    {
        // Emptying the list is no highlight change the operator made.
        const QSignalBlocker block(List2);
        List2->clear();
    }
    current_.reset();
    showCurrentRow();
    QString error;
    if (stock_) values_ = data::ValueList::read(*stock_, field, &error);
    List2->setValues(values_);
    Text14->clear();
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) stockError(error);
}

void Form4::Text14_Change() {
    const int found = values_.findPrefix(Text14->text());
    if (found < 0) {
        List2->setCurrentRow(-1);
        List2->clearSelection();
        return;
    }
    List2->setCurrentRow(found);
    List2->scrollToRow(found, QAbstractItemView::PositionAtTop);
}

void Form4::List2_Click() {
    // Whatever goes wrong below, the item shown before is no longer current:
    // a Select after a failed narrowing never sells the last item.
    current_.reset();
    const int row = List2->currentRow();
    if (row >= 0) {
        if (!field_ || !stock_) {
            MsgBox(u"Please select the field you wish to search (eg: Item)"_s, MsgIcon::Warning,
                   u"Select Field"_s);
        } else {
            try {
                current_ = firstStockRow(*stock_, *field_, List2->text(row), RowOrder::TableOrder);
            } catch (const platform::DbError& e) {
                stockError(e.message());
            }
        }
    }
    showCurrentRow();
}

void Form4::showCurrentRow() {
    Check1->setChecked(current_ && current_->special(specialFlag_));
}

// ------------------------------------------------------------------ buttons

void Form4::noItemSelected() {
    MsgBox(u"No item selected! Please try again or Cancel."_s, MsgIcon::Warning,
           u"No Item Selected"_s);
    Command5->setFocus();
}

void Form4::Command1_Click() {
    core::flags().PickedFromList = true;
    if (List2->currentRow() < 0) {
        noItemSelected();
        return;
    }
    // The item is read again now: it may have been repriced, renamed or
    // deleted on another till since it was highlighted.
    std::optional<StockRow> row;
    if (current_ && field_ && stock_) {
        try {
            row = firstStockRow(*stock_, *field_, current_->value(*field_), RowOrder::TableOrder);
        } catch (const platform::DbError& e) {
            stockError(e.message());
            return;
        }
    }
    if (!row) {
        // The values shown are out of date: nothing is sold, and the list is
        // read again so that it shows what there is now.
        noItemSelected();
        if (field_) chooseField(*field_);
        return;
    }
    current_ = row;
    showCurrentRow();
    st().item = listedSelection(*row, Check1->isChecked(), screenFlag(u"YN1"_s));
    Forms::hide(*this);
    Forms::get<Form1>().setEnabled(true);
    st().RefreshSalesScreen = true;
    Forms::show<Form55>();
}

void Form4::Command5_Click() {
    // Unticking runs the tick's own handling: the schedule and the reader
    // come back.
    Forms::get<Form19>().ComboSelect()->setChecked(false);
    st().reader.ReaderBlocked = false;
    core::flags().PickedFromList = false;
    Forms::get<Form1>().setEnabled(true);
    if (core::readerWanted(st().reader)) {
        auto& reader = Forms::get<Form19>();
        reader.BarcodeEntry()->clear();
        Forms::show(reader);
    }
    core::flags().InventoryListOpen = false;
    Forms::unload(*this);
}

void Form4::Command2_Click() {
    // Close, then the Done of the window in front once the list has gone:
    // the reader's when it came back, else the sales screen's.
    Command5_Click();
    QPushButton* done = nullptr;
    if (Forms::exists<Form19>() && Forms::get<Form19>().designVisible())
        done = Forms::get<Form19>().Command83;
    else
        done = Forms::get<Form1>().Command83;
    if (done->isEnabled()) done->click();
}

void Form4::Image1_Click() {
    MsgBox(u"The Stock Selector (touch screen) can accept a maximum of 62 items for each of the 20 "
           "groups, which allows for 1240 items. However, the database caters for thousands of "
           "items - it is suggested that the items be sorted to take maximum advantage of the "
           "touchscreen form. All database items (including those on the main form) can be "
           "accessed using this list."_s,
           MsgIcon::Information, u"Accessing All Database Items"_s);
}

bool Form4::Form_KeyDown(int key) {
    if (key != Qt::Key_F12) return false;
    Command2_Click();
    return true;
}

} // namespace bv::sales
