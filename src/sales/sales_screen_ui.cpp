/*
 * Runs the till's full-screen sales window. It builds a 62-button item grid, a 20-button group
 * bar, a Done button and a strip of tool icons, all placed in twips. Form_Load opens the stock
 * file and sets each tool's face from the screen flags. The first activation flagged by
 * RefreshSalesScreen applies fonts, fills the grid, reads the currency symbol and shows the till
 * balance once per session. A group click reloads the grid, and an item click copies that button's
 * cached cell into the shared item selection before showing the price computer. The tool icons and
 * hot keys switch modes that live in the shared reader and settings state.
 */
#include "sales/sales_screen_ui.h"

#include "checkout/cash_drawer.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/till_balance_ui.h"
#include "core/flags.h"
#include "core/sale_flow.h"
#include "core/sale_state.h"
#include "core/state.h"
#include "data/data_files.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/help_ui.h"
#include "platform/seams.h"
#include "sales/barcode_reader_ui.h"
#include "sales/calculator_ui.h"
#include "sales/done_handover_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/inventory_list_ui.h"
#include "sales/item_slot_ui.h"
#include "sales/non_inventory_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/price_entry.h"
#include "sales/reader_routing_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/screen_settings.h"
#include "settings/column_layouts.h"
#include "settings/settings_store.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/caption_button_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace bv::sales {

using platform::MsgBox;
using platform::MsgIcon;
using ui::Forms;
using ui::ToolIcon;

namespace {

// Shorthand for the shared application state that nearly every handler here reads or writes.
core::AppState& st() {
    return core::state();
}

core::ReaderMode& reader() {
    return core::state().reader;
}

// A default-built cell returned by itemCache for an index outside 1..62, so callers get a
// reference instead of an out-of-range read.
const ItemCell& emptyCell() {
    static const ItemCell cell;
    return cell;
}

constexpr const char* kQuitWarning =
    "Are you sure you wish to quit? You have not completed your transactions - you should check "
    "the Sales Summary and Cancel or complete the sale to ensure the integrity of the database "
    "sale records. If you quit now, your records may be erroneous!";

} // namespace

// Controls are built before the resize handler and hot keys are attached, because Form_Resize and
// Form_KeyDown use Image11, Command83 and the tool icons.
Form1::Form1() {
    setWindowTitle(QStringLiteral("Brevant 98"));
    // A fixed full-screen window that cannot be moved or enlarged.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildControls();
    new ui::ResizeHandler(this, [this] { Form_Resize(); });
    keys_ = new ui::WindowKeys(this);
    // The hook returns Form_KeyDown's answer: true consumes the key, false lets it reach the
    // focused control.
    keys_->setHotKeys([this](int key) { return Form_KeyDown(key); });
}

Form1::~Form1() = default;

void Form1::buildControls() {
    // Window size and every geometry below are in twips, converted by setTwipsGeometry.
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    ui::setTwipsGeometry(Frame3, 120, 0, 8655, 5775);
    QFont itemFont(QStringLiteral("Arial"));
    itemFont.setPointSizeF(9.75);
    itemFont.setBold(true);
    // Seven columns per row: k=1 is row 0, column 0, and k=62 is row 8, column 4, at (4920, 5040)
    // inside Frame3. The grid has 63 cells, and its last one is left for Done.
    for (int k = 1; k <= kItemButtons; ++k) {
        // Item names wrap onto several lines, as the design's buttons did.
        auto* b = new ui::CaptionButton(Frame3);
        // The names follow the design numbering, so k=60..62 become Command80..Command82, not
        // Command60..Command62.
        b->setObjectName(QStringLiteral("Command%1").arg(itemButtonNumber(k)));
        const int r = (k - 1) / 7;
        const int c = (k - 1) % 7;
        ui::setTwipsGeometry(b, 120 + 1200 * c, 240 + 600 * r, 1215, 615);
        b->setFont(itemFont);
        b->setFocusPolicy(Qt::NoFocus);
        // k is captured by value, so each button reports its own index rather than the loop's last
        // value.
        connect(b, &QPushButton::clicked, this, [this, k] { ItemButton_Click(k); });
        items_[static_cast<size_t>(k - 1)] = b;
    }

    // Cell 63 of the grid, on the window itself.
    Command83 = new QPushButton(QStringLiteral("&Done [F12]"), this);
    Command83->setObjectName(QStringLiteral("Command83"));
    // 7440 is Frame3's x of 120 plus the grid x of 120+1200*6, and 5040 is row 8. Done therefore
    // lines up with grid cell 63 even though the window is its parent.
    ui::setTwipsGeometry(Command83, 7440, 5040, 1215, 615);
    QFont doneFont = ui::designFont(true);
    Command83->setFont(doneFont);
    connect(Command83, &QPushButton::clicked, this, &Form1::Command83_Click);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::setTwipsGeometry(Frame1, 120, 5760, 9375, 1095);
    QFont groupFont(QStringLiteral("Arial"));
    groupFont.setPointSizeF(8.25);
    // Buttons come in pairs per column, j=(n-1)/2. Odd n sits on the top row at 240 and even n on
    // the bottom row at 600. For example, n=19 and n=20 share x = 120+840*9 = 7680. They are named
    // Command60..Command79.
    for (int n = 1; n <= kGroupButtons; ++n) {
        auto* b = new QPushButton(Frame1);
        b->setObjectName(QStringLiteral("Command%1").arg(59 + n));
        const int j = (n - 1) / 2;
        ui::setTwipsGeometry(b, 120 + 840 * j, n % 2 == 1 ? 240 : 600, 855, 375);
        b->setFont(groupFont);
        connect(b, &QPushButton::clicked, this, [this, n] { GroupButton_Click(n); });
        groups_[static_cast<size_t>(n - 1)] = b;
    }

    Frame2 = new QGroupBox(QStringLiteral("Tools"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::setTwipsGeometry(Frame2, 8880, 0, 615, 5775);

    const int picture = settings::twipsToPixels(495) - 4;
    auto icon = [&](const char* name, QWidget* parent, int x, int y, int size, ui::ToolPicture pic,
                    bool onFace, bool bordered, const char* tip, void (Form1::*handler)()) {
        auto* i = new ToolIcon(parent);
        i->setObjectName(QLatin1String(name));
        ui::setTwipsGeometry(i, x, y, size, size);
        i->setPixmap(ui::toolPicture(pic, picture, onFace));
        // The comma operator runs both frame setters under the single if, so only bordered icons
        // get the raised panel.
        if (bordered) i->setFrameShape(QFrame::Panel), i->setFrameShadow(QFrame::Raised);
        if (tip) i->setToolTip(QLatin1String(tip));
        // handler is a Form1 member pointer, so each icon's clicked signal goes to its own slot.
        connect(i, &ToolIcon::clicked, this, handler);
        return i;
    };
    using P = ui::ToolPicture;
    Image15 = icon("Image15", Frame2, 60, 840, 495, P::LogIn, true, true, "Log In/Out [F5]",
                   &Form1::Image15_Click);
    Image6 = icon("Image6", Frame2, 60, 1320, 495, P::Maintenance, true, true, "Maintenance [F4]",
                  &Form1::Image6_Click);
    Image10 = icon("Image10", Frame2, 60, 1800, 495, P::Calculator, true, true, "Calculator",
                   &Form1::Image10_Click);
    Image8 = icon("Image8", Frame2, 60, 2280, 495, P::Help, true, true, "Help [F1]",
                  &Form1::Image8_Click);
    // Two-face tools: the on face first, the borderless off face over it.
    Image7 = icon("Image7", Frame2, 60, 2760, 495, P::Messages, true, true, "Messages",
                  &Form1::Image7_Click);
    // Made after Image7 at the same spot, so as the later sibling it paints above. Hiding it
    // uncovers the on face.
    Image1 = icon("Image1", Frame2, 60, 2760, 495, P::Messages, false, false, "Messages",
                  &Form1::Image1_Click);
    Image12 = icon("Image12", Frame2, 60, 3240, 495, P::AutoReturn, true, true, "AutoReturn",
                   &Form1::Image12_Click);
    Image14 = icon("Image14", Frame2, 60, 3240, 495, P::AutoReturn, false, false, "AutoReturn",
                   &Form1::Image14_Click);
    Image9 = icon("Image9", Frame2, 60, 3720, 495, P::Scanner, true, true, "Scanner",
                  &Form1::Image9_Click);
    Image11 = icon("Image11", Frame2, 60, 3720, 495, P::Scanner, false, false, "Scanner",
                   &Form1::Image11_Click);
    Image2 = icon("Image2", Frame2, 60, 4200, 495, P::Drawer, true, true, "Open Drawer [F8]",
                  &Form1::Image2_Click);
    Image5 = icon("Image5", Frame2, 60, 4680, 495, P::NotOnStock, true, true, "NotOnStock [F9]",
                  &Form1::Image5_Click);
    Image13 = icon("Image13", Frame2, 60, 5160, 495, P::InventoryList, true, true,
                   "Inventory List [F10]", &Form1::Image13_Click);
    // The quit icon sits in the group bar at x 8640, right of the last group column, which ends at
    // 7680+855 = 8535.
    Image4 =
        icon("Image4", Frame1, 8640, 360, 615, P::Quit, true, false, nullptr, &Form1::Image4_Click);
    Image4->setPixmap(ui::toolPicture(P::Quit, settings::twipsToPixels(615) - 6, true));

    // Keeps Done above Frame3, whose area it overlaps, whatever order the siblings are stacked in.
    Command83->raise();
}

QPushButton* Form1::itemButton(int k) const {
    // at() throws for k outside 1..62. For k of 0 or less, the cast wraps to a huge index, which
    // also throws.
    return items_.at(static_cast<size_t>(k - 1));
}

QPushButton* Form1::groupButton(int n) const {
    return groups_.at(static_cast<size_t>(n - 1));
}

// Maps a design number to its widget. For example, 80 becomes itemButton(60), which
// itemButtonNumber(60) names Command80, and 65 becomes groupButton(6). Any other number yields
// null.
QPushButton* Form1::Command(int number) const {
    if (number >= 1 && number <= 59) return itemButton(number);
    if (number >= 60 && number <= 79) return groupButton(number - 59);
    if (number >= 80 && number <= 82) return itemButton(number - 20);
    if (number == 83) return Command83;
    return nullptr;
}

const ItemCell& Form1::itemCache(int k) const {
    // Unlike itemButton, an out-of-range k does not throw but gets the shared empty cell.
    if (k < 1 || k > kItemButtons) return emptyCell();
    return cache_[static_cast<size_t>(k - 1)];
}

// ------------------------------------------------------------------ load

void Form1::Form_Load() {
    ui::ScaleFormToScreen(this);
    // Marks that the first refreshing activation must still fill the grid and set the group
    // captions.
    Form1Load = 1;
    setWindowState(Qt::WindowFullScreen);
    try {
        // On failure stock_ is set to null, so LoadSelectedTable skips the query and
        // StockSelectorData returns null.
        stock_ = data::openDataFile(data::MovableFile::Stock, settings::settings().localPaths());
    } catch (const platform::DbError& e) {
        // The grid stays empty; the operator is told why once, here.
        stock_.reset();
        platform::MsgBox(e.message(), platform::MsgIcon::Critical,
                         QStringLiteral("Stock Database Error"));
    }
    // Messages start on, and the Messages tool shows its on face to match.
    st().settings.AssistMessages = true;
    // Hiding the off face uncovers Image7's on face, matching AssistMessages = true.
    Image1->hide();
    // The AutoReturn off face shows only when the AutoReturn flag is clear.
    Image14->setVisible(!screenFlag(QStringLiteral("AutoReturn")));
    settings::applyPreviewPageHeight();
    // The Barcoder flag decides the starting reader mode: set hides the scanner off face, clear
    // shows it and sets BarcoderOff.
    if (screenFlag(QStringLiteral("Barcoder"))) {
        Image11->hide();
        reader().BarcoderOff = false;
    } else {
        Image11->show();
        reader().BarcoderOff = true;
    }
}

void Form1::Form_Activate() {
    core::flags().PriceComputerReady = false;
    releaseAcceptedItemSlot();
    if (!st().RefreshSalesScreen) return;
    if (!st().FontsApplied) {
        applyButtonFonts();
        st().FontsApplied = true;
    }
    // Only the first refreshing activation after load fills the grid and asks Form2 for its
    // captions. Later grid loads come from group clicks.
    if (Form1Load == 1) {
        LoadSelectedTable();
        Forms::get<Form2>().MenuCaptions();
        Form1Load = 0;
    }
    update();
    try {
        // A failed read leaves CurrencySymbol unchanged and warns, naming the symbol still in use.
        st().settings.CurrencySymbol = settings::settings().text(QStringLiteral("Currency"));
    } catch (const platform::DbError& e) {
        // Prices keep the symbol in force rather than lose it without a word.
        MsgBox(QStringLiteral("The currency symbol cannot be read from the settings; prices keep "
                              "the symbol \"%1\".\n\n")
                       .arg(st().settings.CurrencySymbol) +
                   e.message(),
               MsgIcon::Warning, QStringLiteral("Settings Error"));
    }
    // Shown once per session. The reader flags are set first so the reader resumes afterwards, and
    // the scanner off face is hidden unless barcoder mode is off.
    if (!st().session.TillBalanceShown) {
        st().session.TillBalanceShown = true;
        st().session.RestoreBalancesPending = true;
        reader().ReaderResume = true;
        reader().ReaderOn = true;
        if (!reader().BarcoderOff) Image11->hide();
        auto& balance = Forms::show<checkout::Form18>();
        balance.update();
    }
    st().RefreshSalesScreen = false;
}

void Form1::applyButtonFonts() {
    // Item and group point sizes come from the screen texts Group01 and Group02. A value of zero
    // or less leaves that set of buttons unchanged.
    const double items = data::parseNumber(screenText(QStringLiteral("Group01")));
    const double groups = data::parseNumber(screenText(QStringLiteral("Group02")));
    // A size the font refuses leaves the button as it was.
    if (items > 0)
        for (auto* b : items_) {
            // Copying the button's own font keeps its family and boldness, so only the size
            // changes.
            QFont f = b->font();
            f.setPointSizeF(items);
            b->setFont(f);
        }
    if (groups > 0)
        for (auto* b : groups_) {
            QFont f = b->font();
            f.setPointSizeF(groups);
            b->setFont(f);
        }
}

// ------------------------------------------------------------------ grid

void Form1::LoadSelectedTable() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GridRequest req;
    // The YN1 screen flag decides whether the grid's code is the stock number.
    req.codeIsStockNo = screenFlag(QStringLiteral("YN1"));
    bindPriceColumns(Columns, st().CurrentPriceGroup);
    // While this is 1, ItemButton_Click ignores presses.
    LoadingGrid = 1;
    // The title is set from the group and price group before the query runs.
    setWindowTitle(salesScreenTitle(st().SelectedGroup, st().CurrentPriceGroup));
    bindSpecialFlagColumn(Columns, st().CurrentPriceGroup);
    req.group = st().SelectedGroup;
    req.columns = Columns;
    req.currencySymbol = st().settings.CurrencySymbol;
    // A stored order outside its lists ends the load as a failed query does.
    const auto sort = gridSort(screenText(QStringLiteral("TSSortOrder")),
                               screenText(QStringLiteral("TSSortOrient")));
    GridLoad load;
    // With no stock connection or no valid sort, load stays empty, so the loop below blanks all 62
    // buttons.
    if (stock_ && sort) {
        req.sortColumn = sort->column;
        req.descending = sort->descending;
        load = loadGrid(*stock_, req);
        // A file that failed under the grid (a server gone, a lock held too
        // long) is said, not shown as a group without items.
        if (!load.error.isEmpty())
            MsgBox(load.error, MsgIcon::Critical, QStringLiteral("Stock Database Error"));
    }
    // Cells past the query's results get an empty ItemCell. A group of 10 items fills buttons
    // 1..10 and clears 11..62, so no caption or cache entry from the previous group survives.
    for (int k = 1; k <= kItemButtons; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        fillButton(k, i < load.cells.size() ? load.cells[i] : ItemCell{});
    }
    LoadingGrid = 0;
    QApplication::restoreOverrideCursor();
}

void Form1::fillButton(int k, const ItemCell& cell) {
    const auto i = static_cast<size_t>(k - 1);
    // The cache keeps the whole cell for the click handler, while the button shows only caption
    // and tooltip.
    cache_[i] = cell;
    // Ampersands are escaped so an item name's '&' shows as text rather than becoming an
    // access-key marker.
    items_[i]->setText(ui::escapeAmpersands(cell.caption));
    items_[i]->setToolTip(cell.toolTip);
}

void Form1::ItemButton_Click(int k) {
    // A press cannot reach here during a load (one thread); the flag is the
    // load's own guard.
    if (LoadingGrid == 1) return;
    const ItemCell& cell = itemCache(k);
    // A blank button does nothing. Button 4 alone also beeps.
    if (cell.caption.isEmpty()) {
        if (k == 4) platform::beep();
        return;
    }
    core::ItemSelection& sel = st().item;
    // All selection fields are written before the price computer is shown. Price incl. is stored
    // as text in the cell and parsed here.
    sel.CurrentItem = cell.caption;
    sel.CurrentPriceExcl = cell.priceExcl;
    sel.CurrentPriceIncl = data::parseNumber(cell.priceIncl);
    sel.CurrentUnit = cell.unit;
    sel.CurrentItemCode = cell.code;
    sel.CurrentStockCount = cell.stockCount;
    sel.CurrentLowStockAlarm = cell.alarm;
    sel.CurrentCost = cell.cost;
    sel.CurrentTaxRate = cell.taxRate;
    auto& pc = Forms::show<Form55>();
    if (k == 4) pc.repaint();
}

void Form1::GroupButton_Click(int n) {
    // When the reader is wanted, its window comes back and the scanner off face is hidden before
    // the reload.
    if (readerWanted()) {
        Image11->hide();
        showReaderWindow(true);
    }
    // Captions are blanked at once so the old group never shows during the load. The cache is
    // replaced as LoadSelectedTable refills every button.
    for (auto* b : items_)
        b->setText(QString());
    // Group n's title from Form2 becomes the selected group that LoadSelectedTable queries.
    st().SelectedGroup = Forms::get<Form2>().title(n);
    LoadSelectedTable();
}

// ------------------------------------------------------------------ reader

bool Form1::readerWanted() const {
    return core::readerWanted(reader());
}

bool Form1::readerShowing() const {
    // Also takes into account whether the scanner off face is on screen.
    return core::readerShowing(reader(), ui::designVisible(Image11));
}

// Clears all three reader flags, shows the off face and hides the reader window. Maintenance, Help
// and the Scanner on face all use it.
void Form1::ScannerOff() {
    reader().BarcoderOff = true;
    reader().ReaderOn = false;
    reader().ReaderResume = false;
    Image11->show();
    hideReaderWindow();
}

// ------------------------------------------------------------------ Done

void Form1::Command83_Click() {
    // Done goes through the shared hand-over, which is told that the sales screen is the caller.
    runDoneHandOver(core::DoneMember::SalesScreen);
}

// ------------------------------------------------------------------ tools

void Form1::Image15_Click() {
    // Log In/Out is refused while a sale is open. Otherwise the login window opens and this window
    // stays disabled.
    if (!core::saleIsOpen()) {
        auto& login = Forms::show<startup::Form7>();
        login.repaint();
        setEnabled(false);
        return;
    }
    MsgBox(QStringLiteral("You have not completed your transactions - you must first complete the "
                          "POS sale or cancel the sale before new Log In!"),
           MsgIcon::Warning, QStringLiteral("Incomplete Transaction"));
    if (readerShowing()) showReaderWindow(false);
}

void Form1::Image6_Click() {
    // Maintenance is only warned about during an open sale, not refused. The hub is enabled, this
    // window disabled, and reader mode turned off.
    if (core::saleIsOpen())
        MsgBox(QStringLiteral("Use with caution! You have not completed your transactions - it is "
                              "recommended that the process be completed before changing any "
                              "settings!"),
               MsgIcon::Warning, QStringLiteral("Transaction Requires Completion"));
    auto& hub = Forms::get<startup::Form14>();
    Forms::show(hub);
    hub.setEnabled(true);
    setEnabled(false);
    ScannerOff();
}

void Form1::Image10_Click() {
    // Records the sales screen as the calculator's caller before showing it. This window is
    // disabled meanwhile.
    core::flags().CalculatorCaller = kCallerSalesScreen;
    Forms::show<Calculator>();
    setEnabled(false);
}

void Form1::Image8_Click() {
    // Reader mode goes off before Help opens. The hint box appears only while assist messages are
    // on.
    ScannerOff();
    if (st().settings.AssistMessages)
        MsgBox(QStringLiteral("Brevant Help can be called at any time by pressing your Function 1 "
                              "[F1] key. Use [F11] to toggle between Touchscreen and Sales "
                              "Schedule. Other HotKeys are available as shown on forms or "
                              "ToolTips."),
               MsgIcon::Information, QStringLiteral("Accessing Help"));
    // The design sends F1 and waits for it; the help key opens the file.
    platform::openHelp();
}

void Form1::Image1_Click() {
    // Both message toggles set the flag, flip the off face, confirm, and bring back the reader if
    // reader mode is on and the barcoder is not off.
    st().settings.AssistMessages = true;
    Image1->hide();
    MsgBox(QStringLiteral("Assist messages ON. Toggle off if you do not want helpful messages to "
                          "appear."),
           MsgIcon::Information, QStringLiteral("Message Toggle"));
    if (reader().ReaderOn && !reader().BarcoderOff) showReaderWindow(true);
}

void Form1::Image7_Click() {
    st().settings.AssistMessages = false;
    Image1->show();
    MsgBox(QStringLiteral("Assist messages OFF. Toggle on if you want helpful messages to appear."),
           MsgIcon::Information, QStringLiteral("Message Toggle"));
    if (reader().ReaderOn && !reader().BarcoderOff) showReaderWindow(true);
}

void Form1::Image14_Click() {
    Image14->hide();
    // A visible Image1 means assist messages are off, so the confirmation shows only when they are
    // on.
    if (!ui::designVisible(Image1))
        MsgBox(QStringLiteral("Auto-Return ON. Toggle off if you want to view Schedule after each "
                              "purchase. NOTE: Only used when Combo box ticked."),
               MsgIcon::Information, QStringLiteral("Auto-Return Toggle"));
    if (readerShowing()) showReaderWindow(true);
}

void Form1::Image12_Click() {
    // The F11 hot key also lands here, so F11 always turns AutoReturn off and shows the schedule
    // with its buttons enabled.
    Image14->show();
    if (!ui::designVisible(Image1))
        MsgBox(QStringLiteral("Auto-Return OFF. Toggle on if you want fast purchasing (no view of "
                              "Schedule). NOTE: Only used when Combo box ticked."),
               MsgIcon::Information, QStringLiteral("Auto-Return Toggle"));
    auto& schedule = Forms::show<Form56>();
    schedule.Command1->show();
    schedule.Command83->show();
    schedule.setEnabled(true);
}

void Form1::Image11_Click() {
    // Scanner on: the reverse of ScannerOff, ending with the reader window shown.
    reader().ReaderOn = true;
    reader().BarcoderOff = false;
    reader().ReaderResume = true;
    Image11->hide();
    showReaderWindow(false);
}

void Form1::Image9_Click() {
    ScannerOff();
}

void Form1::Image2_Click() {
    const checkout::DrawerResult r = checkout::openCashDrawer(checkout::DrawerCaller::SalesScreen);
    // The drawer result converts to false on failure and carries its own message and title.
    if (!r) MsgBox(r.message, MsgIcon::Warning, r.title);
    if (readerShowing()) showReaderWindow(false);
}

void Form1::Image5_Click() {
    // This window is disabled and the reader hidden before the non-inventory price entry opens.
    setEnabled(false);
    hideReaderWindow();
    core::flags().PriceEntryMode = kPriceEntryNonInventory;
    Forms::show<Form15>();
}

void Form1::Image13_Click() {
    setEnabled(false);
    // The reader is blocked while the inventory list is open. InventoryListOpen is set only after
    // Form4 is shown.
    reader().ReaderBlocked = true;
    hideReaderWindow();
    Forms::show<Form4>();
    core::flags().InventoryListOpen = true;
}

void Form1::Image4_Click() {
    // A true result means the program is quitting. If the operator declines during an open sale,
    // the quit falls through to the Done hand-over.
    if (startup::Form7::QuitProgram(QLatin1String(kQuitWarning))) return;
    // The operator chose not to quit.
    if (!core::saleIsOpen()) {
        if (readerShowing()) showReaderWindow(false);
    } else {
        Command83_Click();
    }
}

// ------------------------------------------------------------------ keys

bool Form1::Form_KeyDown(int key) {
    // The function keys map to the tool handlers, and any other key returns false so it reaches
    // the focused control.
    switch (key) {
    case Qt::Key_F4:
        Image6_Click();
        return true;
    case Qt::Key_F5:
        Image15_Click();
        return true;
    case Qt::Key_F8:
        Image2_Click();
        return true;
    case Qt::Key_F9:
        Image5_Click();
        return true;
    case Qt::Key_F10:
        Image13_Click();
        return true;
    case Qt::Key_F11:
        Image12_Click();
        return true;
    case Qt::Key_F12:
        // Done's access key, as the design sends Alt+D.
        if (Command83->isEnabled()) Command83->click();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------ window

void Form1::Form_Resize() {
    // Every other resize hides the reader window first.
    if (ui::resizeHandshake()) return;
    hideReaderWindow();
    const Qt::WindowStates s = windowState();
    // Fullscreen or maximized counts only when the window is not minimized, so minimizing leaves
    // the reader hidden.
    const bool fullScreen =
        !(s & Qt::WindowMinimized) && (s & (Qt::WindowFullScreen | Qt::WindowMaximized));
    // The reader returns only when the scanner off face is hidden, the window fills the screen,
    // and the barcoder is on.
    if (ui::designVisible(Image11) || !fullScreen || reader().BarcoderOff) return;
    // Disabled, the screen has a window over it for the operator's next step
    // (the log-in window restored brings it back): the reader stays away.
    if (!isEnabled()) return;
    auto& r = Forms::get<Form19>();
    Forms::show(r);
    r.showNormal();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A close from the window system goes to the base handler only when refuseWindowSystemClose
    // does not refuse it.
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

} // namespace bv::sales
