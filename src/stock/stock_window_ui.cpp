#include "stock/stock_window_ui.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/seams.h"
#include "registers/supplier_names.h"
#include "sales/group_titles_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/start_up.h"
#include "stock/stock_report.h"
#include "stock/ticket_writer_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/value_list_view_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <utility>

namespace bv::stock {

using platform::DbError;
using platform::MsgIcon;
using ui::Forms;

namespace {

// Colours of the 16-colour palette, by number.
QColor colour(int n) {
    return QColor::fromRgb(static_cast<QRgb>(startup::classicPaletteRgb(n)));
}
const QColor kBlack = colour(0);
const QColor kLightBlue = colour(9);
const QColor kLightCyan = colour(11);
const QColor kLightGrey = colour(7);
const QColor kYellow = colour(14);
const QColor kWhite = colour(15);

const QString kCaption = QStringLiteral("Inventory (Stock) Database");

core::AppState& st() {
    return core::state();
}

// Positions in pixels of the 640 x 480 design, 15 twips each.
void place(QWidget* w, int x, int y, int width, int height) {
    ui::setTwipsGeometry(w, x * 15, y * 15, width * 15, height * 15);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 17) {
    auto* l = new QLabel(text, parent);
    place(l, x, y, w, h);
    return l;
}

QLineEdit* lineBox(QWidget* parent, const char* name, int x, int y, int w, int h = 17) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    place(b, x, y, w, h);
    return b;
}

QComboBox* comboBox(QWidget* parent, const char* name, int x, int y, int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    place(c, x, y, w, 20);
    return c;
}

QCheckBox* tick(QWidget* parent, const char* name, const QString& caption, int x, int y, int w) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    place(c, x, y, w, 17);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                    int h = 24) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    place(b, x, y, w, h);
    return b;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                 int h) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    place(f, x, y, w, h);
    return f;
}

ui::ToolIcon* infoIcon(QWidget* parent, const char* name, int x, int y, int size = 20) {
    auto* i = new ui::ToolIcon(parent);
    i->setObjectName(QLatin1String(name));
    i->setPixmap(ui::toolPicture(ui::ToolPicture::Help, size, true));
    place(i, x, y, size, size);
    return i;
}

// Sets the colours of `roles` in every colour group, unless the widget has
// them set so already: every keystroke of the search paints the panel
// again, and a palette set anew is resolved against the window's and
// compared role by role, only to change nothing.
void recolour(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> roles) {
    static constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive,
                                                      QPalette::Disabled};
    // What QBrush's == tells of the plain brush setColor makes, without
    // making one to compare with.
    const auto holds = [](const QPalette& p, QPalette::ColorGroup group, QPalette::ColorRole role,
                          const QColor& colour) {
        if (!p.isBrushSet(group, role)) return false;
        const QBrush& b = p.brush(group, role);
        return b.style() == Qt::SolidPattern && b.color() == colour && b.transform().isIdentity();
    };
    const QPalette& now = w->palette();
    bool set = true;
    for (auto group : groups)
        for (const auto& [role, colour] : roles)
            set = set && holds(now, group, role, colour);
    if (set) return;
    QPalette p = now;
    for (auto group : groups)
        for (const auto& [role, colour] : roles)
            p.setColor(group, role, colour);
    w->setPalette(p);
}

void paint(QWidget* w, const QColor& base, const QColor& text = kBlack) {
    recolour(w, {{QPalette::Base, base}, {QPalette::Text, text}});
}

// A locked box reads black on its own background, not greyed out.
void readableWhenLocked(QWidget* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, kBlack);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kBlack);
    box->setPalette(p);
}

// A combo's list replaced while its box keeps its text.
void replaceList(QComboBox* combo, const QStringList& entries) {
    const QString text = combo->currentText();
    const QSignalBlocker block(combo->lineEdit());
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// The leaves that count: not to another window, a popup or a message box.
bool leftInWindow(QEvent* event) {
    if (event->type() != QEvent::FocusOut) return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// ------------------------------------------------------------------ build

Form60::Form60() {
    setWindowTitle(kCaption);
    // Full screen, no button to enlarge it; the close box only beeps.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Arial, whose widths the dense panels were laid out for (the design's
    // MS Sans Serif is matched to a much wider face here).
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);
    buildEntryPanel();
    buildPricePanel();
    buildCommands();
    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(CommandQuit);
    new ui::ResizeHandler(this, [this] { Form_Resize(); });
    bindBoxes();
    attachChecks();
}

Form60::~Form60() = default;

void Form60::buildEntryPanel() {
    auto* f = frame(this, "EntryFrame", QStringLiteral("Stock Item"), 4, 2, 314, 352);
    constexpr int lx = 6, bx = 88, wide = 218;
    auto caption = [&](const QString& text, int x, int y, int w = 0) {
        QLabel* l = label(f, text, x, y + 1, w > 0 ? w : bx - lx - 2);
        entryLabels_.push_back(l);
        return l;
    };
    caption(QStringLiteral("Group"), lx, 16);
    GroupCombo = comboBox(f, "GroupCombo", bx, 14, 160);
    GroupsIcon = new ui::ToolIcon(f);
    GroupsIcon->setObjectName(QStringLiteral("GroupsIcon"));
    GroupsIcon->setPixmap(ui::toolPicture(ui::ToolPicture::InventoryList, 20, true));
    GroupsIcon->setToolTip(QStringLiteral("Groups"));
    GroupsIcon->setEnabled(false);
    place(GroupsIcon, 250, 14, 20, 20);
    GroupsIcon->installEventFilter(this);
    AddingGroupsIcon = infoIcon(f, "AddingGroupsIcon", 276, 14);

    caption(QStringLiteral("Item Name"), lx, 38);
    Text1 = lineBox(f, "Text1", bx, 38, wide);
    caption(QStringLiteral("Category"), lx, 57);
    Text28 = lineBox(f, "Text28", bx, 57, wide);
    caption(QStringLiteral("Script"), lx, 76);
    Text3 = lineBox(f, "Text3", bx, 76, wide);
    caption(QStringLiteral("Barcode No"), lx, 95);
    Text8 = lineBox(f, "Text8", bx, 95, 120);
    AutoStockNo = tick(f, "AutoStockNo", QStringLiteral("Auto Stock No"), 210, 95, 100);
    caption(QStringLiteral("Stock No"), lx, 114);
    Text2 = lineBox(f, "Text2", bx, 114, 120);
    caption(QStringLiteral("Supplier"), lx, 133);
    Combo9 = comboBox(f, "Combo9", bx, 133, wide);
    caption(QStringLiteral("Unit"), lx, 156);
    Text5 = lineBox(f, "Text5", bx, 156, 60);
    caption(QStringLiteral("Price Category"), 164, 156, 74);
    Combo2 = comboBox(f, "Combo2", 240, 154, 66);
    Combo2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                      QStringLiteral("4"), QStringLiteral("5")});
    Combo2->setCurrentIndex(-1);

    caption(QStringLiteral("Cost (excl tax)"), lx, 177, 72);
    currencyLabels_.push_back(label(f, st().settings.CurrencySymbol, 78, 178, 9));
    Text4 = lineBox(f, "Text4", bx, 177, 70);
    caption(QStringLiteral("Stock"), 164, 177, 72);
    Text12 = lineBox(f, "Text12", 240, 177, 66);
    caption(QStringLiteral("Min Stock"), lx, 196);
    Text13 = lineBox(f, "Text13", bx, 196, 70);
    caption(QStringLiteral("Reorder Level"), 164, 196, 72);
    Text37 = lineBox(f, "Text37", 240, 196, 66);
    caption(QStringLiteral("Stock Value"), lx, 215, 68);
    currencyLabels_.push_back(label(f, st().settings.CurrencySymbol, 78, 216, 9));
    Text38 = lineBox(f, "Text38", bx, 215, 70);
    Text38->setReadOnly(true);
    Text38->setFocusPolicy(Qt::NoFocus);
    caption(QStringLiteral("Notes:"), lx, 236);
    Text20 = lineBox(f, "Text20", bx, 236, wide);

    const char* userNames[] = {"Text30", "Text42", "Text43", "Text44", "Text45"};
    const char* captionNames[] = {"Text31", "Text32", "Text33", "Text34", "Text35"};
    for (std::size_t i = 0; i < 5; ++i) {
        const int y = 258 + static_cast<int>(i) * 18;
        UserCaptions[i] = lineBox(f, captionNames[i], lx, y, 96);
        UserFields[i] = lineBox(f, userNames[i], 106, y, 200);
    }
    HintsIcon = infoIcon(f, "HintsIcon", 286, 326);
}

void Form60::buildPricePanel() {
    auto* f = frame(this, "PriceFrame", QStringLiteral("Selling Prices"), 322, 2, 314, 246);
    constexpr int lx = 6, col0 = 120, colW = 47;
    auto colX = [](Level l) { return col0 + static_cast<int>(l) * colW; };
    static const std::array<const char*, kLevels> heads = {"Price A", "Price B", "Price C",
                                                           "Special"};
    for (Level l : kAllLevels) {
        QLabel* h = label(f, QString::fromLatin1(heads[static_cast<std::size_t>(l)]), colX(l), 14,
                          colW - 2);
        h->setAlignment(Qt::AlignCenter);
        if (l == Level::Special) h->setStyleSheet(QStringLiteral("color: #ff0000;"));
    }
    Image5 = infoIcon(f, "Image5", 6, 12, 18);

    // The design's names of each level's boxes, in the columns' order.
    static const std::array<std::array<const char*, kPriceColumns>, kLevels> names = {{
        {"Text6", "Text21", "Text10", "Text24", "Text11", "Text27", "Text7", "Text29"},
        {"Text106", "Text121", "Text110", "Text124", "Text111", "Text127", "Text107", "Text129"},
        {"Text206", "Text221", "Text210", "Text224", "Text211", "Text227", "Text207", "Text229"},
        {"Text22", "Text23", "Text15", "Text25", "Text16", "Text26", "Text307", "Text329"},
    }};
    // Rows: tax 1, tax 2, profit, AutoFill, Tax in Price?, price, excl, incl,
    // Special?; the hidden boxes sit under the shown ones.
    const int rowY[] = {32, 50, 68, 86, 104, 122, 140, 158, 176};
    constexpr int lw = 103, cx = 110;
    Tax1Caption = label(f, QStringLiteral("Tax 1 %"), lx, rowY[0] + 1, lw);
    Tax2Caption = label(f, QStringLiteral("Tax 2 %"), lx, rowY[1] + 1, lw);
    label(f, QStringLiteral("Profit %"), lx, rowY[2] + 1, lw);
    label(f, QStringLiteral("AutoFill"), lx, rowY[3] + 1, lw);
    label(f, QStringLiteral("Tax in Price?"), lx, rowY[4] + 1, lw);
    handCaption_ = label(f, QStringLiteral("Price"), lx, rowY[5] + 1, lw);
    handCurrency_ = label(f, st().settings.CurrencySymbol, cx, rowY[5] + 1, 9);
    currencyLabels_.push_back(handCurrency_);
    label(f, QStringLiteral("Sell Price excl Taxes"), lx, rowY[6] + 1, lw);
    currencyLabels_.push_back(label(f, st().settings.CurrencySymbol, cx, rowY[6] + 1, 9));
    label(f, QStringLiteral("Sell Price incl Taxes"), lx, rowY[7] + 1, lw);
    currencyLabels_.push_back(label(f, st().settings.CurrencySymbol, cx, rowY[7] + 1, 9));
    label(f, QStringLiteral("Special?"), lx, rowY[8] + 1, lw);

    static const std::array<const char*, kLevels> taxTicks = {"Check3", "Check103", "Check203",
                                                              "Check6"};
    static const std::array<const char*, kLevels> fillTicks = {nullptr, "Check10", "Check11",
                                                               "Check13"};
    static const std::array<const char*, kLevels> specialTicks = {"Check5", "Check105", "Check205",
                                                                  nullptr};
    for (Level l : kAllLevels) {
        const auto i = static_cast<std::size_t>(l);
        const int x = colX(l);
        auto at = [&](PriceColumn c, int y) {
            QLineEdit* b = lineBox(f, names[i][static_cast<std::size_t>(c)], x, y, colW - 2);
            price_[i][static_cast<std::size_t>(c)] = b;
            return b;
        };
        at(PriceColumn::Tax1, rowY[0]);
        at(PriceColumn::Tax2, rowY[1])->setReadOnly(true);
        at(PriceColumn::Profit, rowY[2]);
        at(PriceColumn::Hand, rowY[5]);
        at(PriceColumn::Excl, rowY[6])->hide();
        at(PriceColumn::ExclShown, rowY[6])->setReadOnly(true);
        at(PriceColumn::Incl, rowY[7])->hide();
        at(PriceColumn::InclShown, rowY[7])->setReadOnly(true);
        price_[i][static_cast<std::size_t>(PriceColumn::Tax2)]->setEnabled(false);
        taxInPrice_[i] = tick(f, taxTicks[i], QString(), x + 16, rowY[4], 20);
        if (fillTicks[i]) autoFill_[i] = tick(f, fillTicks[i], QString(), x + 16, rowY[3], 20);
        if (specialTicks[i]) special_[i] = tick(f, specialTicks[i], QString(), x + 16, rowY[8], 20);
        ExemptTicks[i] = tick(f, ("Exempt" + std::to_string(i)).c_str(), QString(), x, 0, 20);
        ExemptTicks[i]->hide();
    }
    Check4 = tick(f, "Check4", QStringLiteral("Use Special?"), 0, 0, 90);
    Check4->hide();

    auto* setBy = frame(f, "SetPriceBy", QStringLiteral("Set price by"), 6, 196, 140, 42);
    Option1 = new QRadioButton(QStringLiteral("Profit?"), setBy);
    Option1->setObjectName(QStringLiteral("Option1"));
    place(Option1, 8, 18, 60, 17);
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Price?"), setBy);
    Option2->setObjectName(QStringLiteral("Option2"));
    place(Option2, 72, 18, 60, 17);
    QuickUpdate = button(f, "QuickUpdate", QStringLiteral("Quick &Update"), 160, 206, 110);
    Image8 = infoIcon(f, "Image8", 280, 208);
    // Price mode's switch, placed off the window.
    Check2 = tick(this, "Check2", QStringLiteral("Sell Price instead?"), -400, -400, 120);
}

void Form60::buildCommands() {
    buildListFrames();

    Navigation = frame(this, "Navigation", QStringLiteral("Navigation"), 4, 356, 314, 44);
    Command7 = button(Navigation, "Command7", QStringLiteral("&First"), 8, 16, 70);
    Command8 = button(Navigation, "Command8", QStringLiteral("P&rev"), 83, 16, 70);
    Command9 = button(Navigation, "Command9", QStringLiteral("&Next"), 158, 16, 70);
    Command10 = button(Navigation, "Command10", QStringLiteral("&Last"), 233, 16, 70);

    AddNew = button(this, "AddNew", QStringLiteral("&Add Item"), 4, 404, 56);
    CancelAdd = button(this, "CancelAdd", QStringLiteral("Ed&it"), 63, 404, 56);
    CommandDelete = button(this, "CommandDelete", QStringLiteral("&Delete"), 122, 404, 56);
    Command18 = button(this, "Command18", QStringLiteral("Tic&ket Writer"), 181, 404, 78);
    CommandQuit = button(this, "CommandQuit", QStringLiteral("Cl&ose"), 262, 404, 56);
    CycleAddItem = tick(this, "CycleAddItem", QStringLiteral("Cycle Add Item"), 8, 434, 120);

    connect(AddNew, &QPushButton::clicked, this, &Form60::AddNew_Click);
    connect(CancelAdd, &QPushButton::clicked, this, &Form60::CancelAdd_Click);
    connect(CommandDelete, &QPushButton::clicked, this, &Form60::CommandDelete_Click);
    connect(QuickUpdate, &QPushButton::clicked, this, &Form60::QuickUpdate_Click);
    connect(Command7, &QPushButton::clicked, this, &Form60::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form60::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form60::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Form60::Command10_Click);
    connect(Command18, &QPushButton::clicked, this, &Form60::Command18_Click);
    connect(CommandQuit, &QPushButton::clicked, this, &Form60::CommandQuit_Click);
    connect(GroupsIcon, &ui::ToolIcon::clicked, this, &Form60::GroupsIcon_Click);
    connect(HintsIcon, &ui::ToolIcon::clicked, this, [] {
        platform::MsgBox(
            QStringLiteral("Note 1: Use the Tab key to quickly move from field to field when "
                           "adding records - tick the Cycle Add Item box for multiple records "
                           "(use Enter key for next record)."),
            MsgIcon::Information, QStringLiteral("General Hints"));
    });
    connect(AddingGroupsIcon, &ui::ToolIcon::clicked, this, [] {
        platform::MsgBox(QStringLiteral("If none of the groups listed are relevant for your stock "
                                        "type, click the Groups icon and set up your new group "
                                        "then continue."),
                         MsgIcon::Information, QStringLiteral("Adding Groups"));
    });
    connect(Image5, &ui::ToolIcon::clicked, this, [] {
        platform::MsgBox(
            QStringLiteral(
                "The item Selling Price may be calculated either by applying a Profit % to the "
                "Purchase Cost OR by direct entering of the (selling) Price. If you are using "
                "the direct Price entry method, click the respective Tax in Price? box if "
                "appropriate. Four prices per item may be assigned - 3 Normal and 1 Special. "
                "Brevant will use the corresponding price for whichever Price Category has "
                "been set up above, at the values specified in Preferences. Otherwise tick the "
                "respective Use Special? box to assign the Special price for the chosen Price "
                "Category. Note: Item prices may be altered at sale time."),
            MsgIcon::Information, QStringLiteral("Assigning Prices"));
    });
    connect(Image8, &ui::ToolIcon::clicked, this, [] {
        platform::MsgBox(
            QStringLiteral("The Quick Update button allows an optional means of updating your "
                           "prices - simply type in your pricing details and press Quick Update "
                           "when complete. This is an alternative to using the Edit and Update "
                           "buttons at the top of the screen."),
            MsgIcon::Information, QStringLiteral("Quick Update of Prices"));
    });
    connect(AutoStockNo, &QCheckBox::toggled, this, [this](bool on) { Text2->setEnabled(!on); });
    connectListFrames();
}

void Form60::buildListFrames() {
    SortsFrame = frame(this, "SortsFrame", QStringLiteral("Sorts and Queries"), 322, 250, 314, 118);
    auto* f = SortsFrame;
    label(f, QStringLiteral("Sort by"), 8, 17, 48);
    StockSortBy = comboBox(f, "StockSortBy", 58, 15, 88);
    StockSortBy->addItems(sortByChoices());
    label(f, QStringLiteral("by:"), 152, 17, 20);
    StockOrderLabel = label(f, QStringLiteral("0"), 174, 17, 132);
    StockOrderLabel->setObjectName(QStringLiteral("StockOrderLabel"));

    label(f, QStringLiteral("Query by"), 8, 40, 48);
    StockQueryField = comboBox(f, "StockQueryField", 58, 38, 88);
    StockQueryField->addItems(queryFieldChoices());
    StockQueryField->setCurrentText(QStringLiteral("Item"));
    StockQueryOperator = comboBox(f, "StockQueryOperator", 150, 38, 52);
    StockQueryOperator->addItems(queryOperatorTexts());
    StockQueryOperator->setCurrentText(QStringLiteral("Like"));
    StockQueryValue = lineBox(f, "StockQueryValue", 206, 39, 100, 19);

    CommandRunQuery = button(f, "CommandRunQuery", QStringLiteral("Run &Query"), 8, 63, 66, 22);
    CommandReset = button(f, "CommandReset", QStringLiteral("Rese&t"), 78, 63, 52, 22);
    CommandSpecials = button(f, "CommandSpecials", QStringLiteral("&Specials"), 134, 63, 56, 22);
    CommandLowStock = button(f, "CommandLowStock", QStringLiteral("Lo&w Stock"), 194, 63, 58, 22);
    CommandReorder = button(f, "CommandReorder", QStringLiteral("R&eorder"), 256, 63, 50, 22);

    CountRecords = tick(f, "CountRecords", QStringLiteral("Count Records?"), 8, 93, 100);
    label(f, QStringLiteral("Records:"), 106, 93, 48);
    StockRecordCount = label(f, QStringLiteral("0"), 156, 93, 40);
    StockRecordCount->setObjectName(QStringLiteral("StockRecordCount"));
    CommandView = button(f, "CommandView", QStringLiteral("&View"), 200, 90, 50, 22);
    CommandPrint = button(f, "CommandPrint", QStringLiteral("&Print"), 256, 90, 50, 22);

    SearchFrame = frame(this, "SearchFrame", QStringLiteral("Search"), 322, 370, 314, 108);
    auto* s = SearchFrame;
    SearchFieldList = new QListWidget(s);
    SearchFieldList->setObjectName(QStringLiteral("SearchFieldList"));
    SearchFieldList->addItems(searchFieldChoices());
    place(SearchFieldList, 8, 16, 86, 86);
    SearchHelp = label(s,
                       QStringLiteral("Select the field (below) to search then scroll the database "
                                      "list (right) or type in the yellow list box until your item "
                                      "is highlighted."),
                       100, 12, 184, 41);
    // Smaller than the window's captions: four lines fit above the box.
    QFont small = SearchHelp->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    SearchHelp->setFont(small);
    SearchHelp->setWordWrap(true);
    SearchHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SearchIcon = infoIcon(s, "SearchIcon", 286, 14);
    SearchText = lineBox(s, "SearchText", 100, 54, 206, 18);
    paint(SearchText, kYellow);
    SearchValueList = new ui::ValueListView(s);
    SearchValueList->setObjectName(QStringLiteral("SearchValueList"));
    place(SearchValueList, 100, 74, 206, 28);
}

void Form60::connectListFrames() {
    connect(SearchIcon, &ui::ToolIcon::clicked, this, [] {
        platform::MsgBox(QStringLiteral("After using this Search facility, use one of the Sorting "
                                        "buttons above to allow viewing of all records."),
                         MsgIcon::Information, QStringLiteral("Viewing Records"));
    });
    connect(StockSortBy, &QComboBox::activated, this,
            [this](int index) { StockSortBy_Click(StockSortBy->itemText(index)); });
    connect(CommandSpecials, &QPushButton::clicked, this, &Form60::CommandSpecials_Click);
    connect(CommandLowStock, &QPushButton::clicked, this, &Form60::CommandLowStock_Click);
    connect(CommandReorder, &QPushButton::clicked, this, &Form60::CommandReorder_Click);
    connect(CommandRunQuery, &QPushButton::clicked, this, &Form60::CommandRunQuery_Click);
    connect(CommandReset, &QPushButton::clicked, this, &Form60::CommandReset_Click);
    connect(CommandView, &QPushButton::clicked, this, &Form60::CommandView_Click);
    connect(CommandPrint, &QPushButton::clicked, this, &Form60::CommandPrint_Click);
    connect(CountRecords, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) CountRecords_Click(on);
    });
    // A click, or Enter on an entry: filling the list reads the whole table,
    // so moving through the fields with the arrow keys does not.
    for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated})
        connect(SearchFieldList, signal, this,
                [this](QListWidgetItem* item) { SearchFieldList_Click(item->text()); });
    connect(SearchText, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) SearchText_Change(t);
    });
    connect(SearchValueList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!syncing_) SearchValueList_Click(current.isValid() ? current.row() : -1);
            });
}

std::vector<QWidget*> Form60::itemBoxes() const {
    std::vector<QWidget*> boxes{GroupCombo, Text4, Text1,  Text28, Text3,  Text8,  Text2,
                                Combo9,     Text5, Text12, Text13, Text37, Text20, Combo2};
    for (QLineEdit* u : UserFields)
        boxes.push_back(u);
    return boxes;
}

QLineEdit* Form60::priceBox(Level l, PriceColumn c) const {
    return price_[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
}

QCheckBox* Form60::TaxInPrice(Level l) const {
    return taxInPrice_[static_cast<std::size_t>(l)];
}

QCheckBox* Form60::AutoFill(Level l) const {
    return autoFill_[static_cast<std::size_t>(l)];
}

QCheckBox* Form60::SpecialTick(Level l) const {
    return special_[static_cast<std::size_t>(l)];
}

// ------------------------------------------------------------------ binding

void Form60::bindBoxes() {
    auto itemChanged = [this](ItemBox b, const QString& t) {
        if (!entry_) return;
        entry_->setText(b, t);
    };
    const std::pair<ItemBox, QLineEdit*> items[] = {
        {ItemBox::Group, GroupCombo->lineEdit()},
        {ItemBox::Item, Text1},
        {ItemBox::Category, Text28},
        {ItemBox::Script, Text3},
        {ItemBox::Barcode, Text8},
        {ItemBox::StockNo, Text2},
        {ItemBox::Supplier, Combo9->lineEdit()},
        {ItemBox::Unit, Text5},
        {ItemBox::MinStock, Text13},
        {ItemBox::Reorder, Text37},
        {ItemBox::Notes, Text20},
        {ItemBox::User1, UserFields[0]},
        {ItemBox::User2, UserFields[1]},
        {ItemBox::User3, UserFields[2]},
        {ItemBox::User4, UserFields[3]},
        {ItemBox::User5, UserFields[4]},
    };
    for (const auto& [b, e] : items)
        items_.bind(this, b, e, itemChanged);

    auto priceChanged = [this](PriceBox b, const QString& t) { priceTextChanged(b, t); };
    for (Level l : kAllLevels)
        for (int c = 0; c < kPriceColumns; ++c) {
            const auto col = static_cast<PriceColumn>(c);
            prices_.bind(this, box(l, col), priceBox(l, col), priceChanged);
        }
    prices_.bind(this, PriceBox::Cost, Text4, priceChanged);
    prices_.bind(this, PriceBox::StockCount, Text12, priceChanged);
    prices_.bind(this, PriceBox::StockValue, Text38, priceChanged);
    prices_.bind(this, PriceBox::PriceCat, Combo2->lineEdit(), priceChanged);

    for (Level l : kAllLevels) {
        if (QCheckBox* t = TaxInPrice(l)) {
            connect(t, &QCheckBox::toggled, this, [this, l](bool on) {
                if (syncing_ || !entry_) return;
                entry_->price().setTaxInPrice(l, on);
                sync();
            });
            t->installEventFilter(this);
        }
        if (QCheckBox* t = AutoFill(l))
            connect(t, &QCheckBox::toggled, this, [this, l](bool on) {
                if (syncing_ || !entry_) return;
                entry_->price().setAutoFill(l, on);
            });
        if (QCheckBox* t = SpecialTick(l)) {
            connect(t, &QCheckBox::toggled, this, [this, l](bool on) {
                if (syncing_ || !entry_) return;
                entry_->price().setUseSpecial(l, on);
            });
            t->installEventFilter(this);
        }
    }
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        if (syncing_ || !entry_) return;
        entry_->price().setSellPrice(on);
        sync();
    });
    connect(Option1, &QRadioButton::clicked, this, [this] {
        if (!entry_) return;
        entry_->price().selectProfit();
        sync();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        if (!entry_) return;
        entry_->price().selectPrice();
        sync();
    });
}

void Form60::priceTextChanged(PriceBox b, const QString& text) {
    if (!entry_) return;
    entry_->price().setText(b, text);
    sync();
}

void Form60::attachChecks() {
    for (QWidget* b : std::initializer_list<QWidget*>{Text4, Text1, Text28, Text3, Text8, Text2,
                                                      Combo9, Text5, Text12, Text13, Text37, Text20,
                                                      SearchText, StockQueryValue})
        ui::attachSelectAll(b);
    ui::attachLengthCheck(GroupCombo, 50, true, [this] {
        if (FromGroupsEditor) {
            // Back from the group-titles editor: an empty box stays empty once.
            FromGroupsEditor = false;
            return true;
        }
        if (!GroupCombo->currentText().isEmpty()) return true;
        GroupCombo->setEditText(GroupCombo->itemText(0));
        return false;
    });
    ui::attachLengthCheck(Text1, 50);
    ui::attachLengthCheck(Text28, 50);
    ui::attachLengthCheck(Text3, 250, false);
    ui::attachLengthCheck(Text8, 30, true, [this] {
        if (AutoStockNo->isChecked()) Text2->setText(Text8->text());
        return true;
    });
    ui::attachLengthCheck(Text2, 30, false, [this] {
        if (Text2->text().isEmpty()) Text2->setText(QStringLiteral("0"));
        return true;
    });
    ui::attachLengthCheck(Combo9, 30);
    ui::attachLengthCheck(Text5, 10);
    for (QLineEdit* b : {Text12, Text13, Text37})
        ui::attachNumberCheck(b, QStringLiteral("0.00"));
    ui::attachLeaveCheck(Text20, [this] {
        if (Text20->text().isEmpty()) Text20->setText(QStringLiteral("."));
        return true;
    });

    // The price block: the cost and the taxes take the "0.00" form, a profit
    // stays as typed; the hand price has its own rule.
    ui::attachNumberCheck(Text4, QStringLiteral("0.00"), true);
    for (Level l : kAllLevels) {
        for (PriceColumn c : {PriceColumn::Tax1, PriceColumn::Tax2}) {
            ui::attachSelectAll(priceBox(l, c));
            ui::attachNumberCheck(priceBox(l, c), QStringLiteral("0.00"), true);
        }
        QLineEdit* profit = priceBox(l, PriceColumn::Profit);
        ui::attachSelectAll(profit);
        ui::attachNumberCheck(profit, QStringLiteral("0.00"));
        QLineEdit* hand = priceBox(l, PriceColumn::Hand);
        ui::attachSelectAll(hand);
        ui::attachLeaveCheck(hand, [this, l] {
            if (!entry_) return true;
            const bool ok = entry_->price().handLeft(l);
            sync();
            return ok;
        });
        // After the select-all, so that the guards turn and the text takes
        // its form before the text is selected.
        profit->installEventFilter(this);
        hand->installEventFilter(this);
    }
    for (QWidget* b : itemBoxes())
        readableWhenLocked(b);
    for (QLineEdit* c : UserCaptions)
        readableWhenLocked(c);
}

void Form60::sync() {
    if (!entry_) return;
    const PricingModel& p = entry_->price();
    syncing_ = true;
    items_.copy([this](ItemBox b) { return entry_->text(b); });
    prices_.copy([&p](PriceBox b) { return p.text(b); });
    for (Level l : kAllLevels) {
        if (QCheckBox* t = TaxInPrice(l)) t->setChecked(p.taxInPrice(l));
        if (QCheckBox* t = AutoFill(l)) t->setChecked(p.autoFill(l));
        if (QCheckBox* t = SpecialTick(l)) t->setChecked(p.useSpecial(l));
        ExemptTicks[static_cast<std::size_t>(l)]->setChecked(p.exempt(l));
    }
    Check4->setChecked(p.specialFlag());
    Check2->setChecked(p.sellPrice());
    (p.priceMode() ? Option2 : Option1)->setChecked(true);
    syncing_ = false;

    const bool priceMode = p.priceMode();
    handCaption_->setVisible(priceMode);
    handCurrency_->setVisible(priceMode);
    const auto& flagged = entry_->belowCostFlags();
    for (Level l : kAllLevels) {
        const auto i = static_cast<std::size_t>(l);
        priceBox(l, PriceColumn::Hand)->setVisible(priceMode);
        TaxInPrice(l)->setVisible(priceMode);
        QLineEdit* profit = priceBox(l, PriceColumn::Profit);
        profit->setEnabled(!priceMode);
        paint(profit, priceMode ? kLightGrey : kWhite);
        priceBox(l, PriceColumn::Tax2)->setEnabled(p.tax2Enabled());
        paint(priceBox(l, PriceColumn::ExclShown),
              i < flagged.size() && flagged[i] ? kYellow : kLightGrey);
        paint(priceBox(l, PriceColumn::InclShown), kLightGrey);
    }
    StockOrderLabel->setText(entry_->orderLabel);
    StockRecordCount->setText(entry_->recordCount);
    syncing_ = true;
    if (SearchText->text() != entry_->searchText) SearchText->setText(entry_->searchText);
    syncSearchList();
    syncing_ = false;
}

void Form60::syncSearchList() {
    const int row = entry_->searchIndex();
    const QModelIndex current = SearchValueList->currentIndex();
    if ((current.isValid() ? current.row() : -1) == row) return;
    if (row < 0) {
        // The list control has no chosen entry then.
        SearchValueList->selectionModel()->clear();
        return;
    }
    SearchValueList->setCurrentRow(row);
    SearchValueList->scrollToRow(row, QAbstractItemView::PositionAtTop);
}

void Form60::setGroupList(const QStringList& titles) {
    syncing_ = true;
    replaceList(GroupCombo, titles);
    syncing_ = false;
}

// ------------------------------------------------------------------ state

void Form60::LockEntryFields() {
    for (QLabel* l : entryLabels_)
        l->setEnabled(false);
    for (QWidget* b : itemBoxes()) {
        if (auto* e = qobject_cast<QLineEdit*>(b)) e->setReadOnly(true);
    }
    for (QLineEdit* c : UserCaptions)
        c->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{GroupCombo, Combo9, Combo2, AutoStockNo})
        w->setEnabled(false);
}

void Form60::UnlockEntryFields() {
    for (QLabel* l : entryLabels_)
        l->setEnabled(true);
    for (QWidget* b : itemBoxes()) {
        if (auto* e = qobject_cast<QLineEdit*>(b)) e->setReadOnly(false);
    }
    for (QLineEdit* c : UserCaptions)
        c->setReadOnly(false);
    for (QWidget* w : std::initializer_list<QWidget*>{GroupCombo, Combo9, Combo2, AutoStockNo})
        w->setEnabled(true);
    Text2->setEnabled(!AutoStockNo->isChecked());
}

void Form60::HighlightEntryFields() {
    for (QWidget* b : itemBoxes())
        paint(b, kLightCyan);
}

void Form60::ClearEntryHighlight() {
    for (QWidget* b : itemBoxes())
        paint(b, kWhite);
}

void Form60::setBrowseControlsEnabled(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command18, Navigation, SortsFrame, SearchFrame})
        w->setEnabled(on);
}

void Form60::DisableBrowseControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{AddNew, CommandDelete, CycleAddItem,
                                                      CommandQuit, QuickUpdate})
        w->setEnabled(false);
    setBrowseControlsEnabled(false);
}

void Form60::EnableBrowseControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{AddNew, CommandDelete, CycleAddItem,
                                                      CommandQuit, QuickUpdate})
        w->setEnabled(true);
    setBrowseControlsEnabled(true);
}

void Form60::applyState() {
    const EntryState s = entry_ ? entry_->state() : EntryState::Browse;
    switch (s) {
    case EntryState::Browse:
        AddNew->setText(QStringLiteral("&Add Item"));
        CancelAdd->setText(QStringLiteral("Ed&it"));
        CancelAdd->setEnabled(!entry_ || entry_->editAllowed());
        LockEntryFields();
        ClearEntryHighlight();
        EnableBrowseControls();
        break;
    case EntryState::Edit:
        CancelAdd->setText(QStringLiteral("&Update"));
        CancelAdd->setEnabled(true);
        UnlockEntryFields();
        DisableBrowseControls();
        HighlightEntryFields();
        break;
    case EntryState::Add:
        AddNew->setText(QStringLiteral("&Update"));
        CancelAdd->setText(QStringLiteral("&Cancel"));
        CancelAdd->setEnabled(true);
        UnlockEntryFields();
        ClearEntryHighlight();
        DisableBrowseControls();
        AddNew->setEnabled(true);
        CycleAddItem->setEnabled(true);
        GroupsIcon->setEnabled(false);
        break;
    case EntryState::AddFailed:
        AddNew->setText(QStringLiteral("&Add Item"));
        CancelAdd->setText(QStringLiteral("&Cancel"));
        CancelAdd->setEnabled(true);
        LockEntryFields();
        ClearEntryHighlight();
        DisableBrowseControls();
        AddNew->setEnabled(true);
        GroupsIcon->setEnabled(true);
        break;
    }
    // The new row's group shows in blue until it is stored or dropped.
    recolour(GroupCombo, {{QPalette::Text, s == EntryState::Add ? kLightBlue : kBlack}});
}

void Form60::afterOperation() {
    sync();
    applyState();
    if (!entry_) return;
    if (entry_->takeGroupFocus() && GroupCombo->isEnabled()) GroupCombo->setFocus();
    if (const auto refused = entry_->takeNumberRefusal()) {
        QLineEdit* box = std::holds_alternative<ItemBox>(*refused)
                             ? items_.edit(std::get<ItemBox>(*refused))
                             : prices_.edit(std::get<PriceBox>(*refused));
        if (box) box->setFocus(Qt::OtherFocusReason);
    }
}

bool Form60::entryReady() {
    if (entry_) return true;
    platform::MsgBox(QStringLiteral("The stock file could not be opened, so no stock items can be "
                                    "shown or changed.\n\n") +
                         loadError_,
                     MsgIcon::Warning, kCaption);
    return false;
}

// ------------------------------------------------------------------ events

void Form60::Form_Load() {
    ui::ScaleFormToScreen(this);
    setWindowState(Qt::WindowFullScreen);
    const data::LocalPaths paths = settings::settings().localPaths();
    data::MultiUserInterlock* interlock = nullptr;
    QString lockError;
    try {
        interlock = &core::tillInterlock(data::openDataFile(data::MovableFile::Prefs, paths));
    } catch (const DbError& e) {
        lockError = e.message();
    }
    try {
        entry_ = std::make_unique<StockEntry>(data::openDataFile(data::MovableFile::Stock, paths),
                                              interlock, lockError);
    } catch (const DbError& e) {
        loadError_ = e.message();
    }
    try {
        settingsView_ = std::make_unique<StockSettingsView>(
            data::openLocalFile(QStringLiteral("Constant.mdb")));
        for (std::size_t i = 0; i < UserCaptions.size(); ++i)
            UserCaptions[i]->setText(settingsView_->captions()[i]);
        const QSignalBlocker block(CountRecords);
        CountRecords->setChecked(settingsView_->countStock());
    } catch (const DbError&) {
        settingsView_.reset();
    }
    setGroupList(Forms::get<sales::Form2>().titles());
    for (QLabel* l : currencyLabels_)
        l->setText(st().settings.CurrencySymbol);
    if (!entry_)
        platform::MsgBox(QStringLiteral("The stock file could not be opened, so no stock items "
                                        "can be shown or changed.\n\n") +
                             loadError_,
                         MsgIcon::Warning, kCaption);
    if (entry_) entry_->countRecords = CountRecords->isChecked();
    afterOperation();
}

void Form60::Form_Activate() {
    auto& flags = core::flags();
    StockSortBy->setCurrentText(QStringLiteral("Group"));
    try {
        const QString tax1 = settings::settings().text(QStringLiteral("Group05"));
        const QString tax2 = settings::settings().text(QStringLiteral("Group06"));
        Tax1Caption->setText(tax1.isEmpty() ? QStringLiteral("Tax 1 %") : tax1);
        Tax2Caption->setText(tax2.isEmpty() ? QStringLiteral("Tax 2 %") : tax2);
    } catch (const DbError&) {
    }
    const bool assist = st().settings.AssistMessages;
    for (QWidget* i :
         std::initializer_list<QWidget*>{HintsIcon, AddingGroupsIcon, SearchIcon, Image5})
        i->setVisible(assist);
    if (entry_) {
        try {
            entry_->settings = readStockEntrySettings();
        } catch (const DbError&) {
        }
        entry_->countRecords = CountRecords->isChecked();
        entry_->activate(flags.TicketWriterOpen);
    }
    flags.TicketWriterOpen = false;
    if (!flags.StockFormPrepared) {
        LockEntryFields();
        flags.StockFormPrepared = true;
    }
    afterOperation();
}

void Form60::Form_Unload() {
    storeCaptions(true);
    entry_.reset(); // a stock lock still held goes back
}

void Form60::closeEvent(QCloseEvent* event) {
    if (ui::refuseWindowSystemClose(event)) return;
    FormBase::closeEvent(event);
}

void Form60::Form_Resize() {
    auto& flags = core::flags();
    if (flags.PagingPromptActive) {
        flags.PagingPromptActive = false;
        return;
    }
    if (ui::resizeHandshake()) return;
    if (!designVisible()) return;
    auto* hub = Forms::exists<startup::Form14>() ? &Forms::get<startup::Form14>() : nullptr;
    auto* screen = Forms::exists<sales::Form1>() ? &Forms::get<sales::Form1>() : nullptr;
    if (windowState() & Qt::WindowMinimized) {
        if (hub) hub->hide();
        if (screen) screen->hide();
        return;
    }
    if (!(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))) return;
    if (screen && !screen->isVisible()) screen->show();
    if (hub && !hub->isVisible()) hub->show();
    // The windows shown behind it must not come up over it.
    raise();
}

bool Form60::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GroupsIcon && event->type() == QEvent::Enter) st().SkipSelectAll = true;
    if (entry_ && event->type() == QEvent::FocusIn) {
        for (Level l : kAllLevels) {
            if (watched == priceBox(l, PriceColumn::Profit)) {
                entry_->price().profitFocused(l, st().SkipSelectAll);
                sync();
            } else if (watched == priceBox(l, PriceColumn::Hand)) {
                entry_->price().handFocused(l, st().SkipSelectAll);
                sync();
            } else if (watched == SpecialTick(l)) {
                entry_->price().specialTickFocused();
                sync();
            }
        }
    }
    if (entry_ && leftInWindow(event)) {
        for (Level l : kAllLevels)
            if (watched == TaxInPrice(l)) {
                entry_->price().taxInPriceLeft(l);
                sync();
            }
    }
    return FormBase::eventFilter(watched, event);
}

// ------------------------------------------------------------------ commands

void Form60::AddNew_Click() {
    if (!entryReady()) return;
    if (entry_->state() == EntryState::Add) {
        if (!ui::recheckLengths(this, AddNew)) return;
        if (!entry_->update()) {
            afterOperation();
            return;
        }
        afterOperation();
        GroupsIcon->setEnabled(true);
        if (CycleAddItem->isChecked()) {
            keys_->setDefaultButton(AddNew);
            AddNew->setFocus();
        } else {
            keys_->setDefaultButton(CommandQuit);
        }
        return;
    }
    Text4->setEnabled(true);
    const QString group1 = Forms::get<sales::Form2>().title(1);
    const bool started = entry_->add(group1, [] {
        auto customer =
            data::openDataFile(data::MovableFile::Customer, settings::settings().localPaths());
        return registers::supplierNames(*customer);
    });
    syncing_ = true;
    replaceList(Combo9, entry_->supplierList);
    syncing_ = false;
    afterOperation();
    if (started) {
        keys_->setDefaultButton(AddNew);
        Text4->setFocus();
    } else if (entry_->state() == EntryState::AddFailed) {
        keys_->setDefaultButton(CommandQuit);
    }
}

void Form60::CancelAdd_Click() {
    if (!entryReady()) return;
    switch (entry_->state()) {
    case EntryState::Browse:
        entry_->beginEdit();
        afterOperation();
        return;
    case EntryState::Edit:
        if (!ui::recheckLengths(this, CancelAdd)) return;
        if (!entry_->update()) {
            afterOperation();
            return;
        }
        afterOperation();
        return;
    case EntryState::Add:
    case EntryState::AddFailed:
        CycleAddItem->setChecked(false);
        entry_->cancel();
        GroupsIcon->setEnabled(true);
        keys_->setDefaultButton(CommandQuit);
        afterOperation();
        return;
    }
}

void Form60::CommandDelete_Click() {
    if (!entryReady()) return;
    keys_->setDefaultButton(CommandQuit);
    CycleAddItem->setChecked(false);
    entry_->deleteCurrent();
    afterOperation();
}

void Form60::QuickUpdate_Click() {
    if (!entryReady()) return;
    entry_->quickUpdate();
    afterOperation();
}

void Form60::Command7_Click() {
    if (!entryReady()) return;
    entry_->move(Move::First);
    afterOperation();
}

void Form60::Command8_Click() {
    if (!entryReady()) return;
    entry_->move(Move::Prev);
    afterOperation();
}

void Form60::Command9_Click() {
    if (!entryReady()) return;
    entry_->move(Move::Next);
    afterOperation();
}

void Form60::Command10_Click() {
    if (!entryReady()) return;
    entry_->move(Move::Last);
    afterOperation();
}

void Form60::Cmd8Click() {
    Command8_Click();
}

void Form60::Cmd9Click() {
    Command9_Click();
}

void Form60::PreCmd9Click() {
    if (!entryReady()) return;
    if (!entry_->move(Move::Next)) core::flags().EndOfStockSelection = true;
    afterOperation();
}

bool Form60::stepForLabels() {
    if (!entry_) return false;
    // A sheet's items are read a few dozen at a time, each batch in one read
    // of the file, until the sheet ends (showSteppedItem): a lone read takes
    // the file's lock and gives it back for every item.
    constexpr int kLabelRowsPerRead = 32;
    platform::Recordset& rows = entry_->selection().rows();
    if (rows.readAhead() != kLabelRowsPerRead) rows.setReadAhead(kLabelRowsPerRead);
    if (!entry_->move(Move::Next)) core::flags().EndOfStockSelection = true;
    entry_->price().untickAutoFill();
    return true;
}

void Form60::showSteppedItem() {
    // Past the sheet each row is read when it is reached, as stored then:
    // a message box or the next sheet may come much later.
    if (entry_) entry_->selection().rows().setReadAhead(0);
    afterOperation();
    PreCmd18Click();
}

void Form60::OnErrMoveLast() {
    if (!entryReady()) return;
    entry_->onErrMoveLast();
    afterOperation();
}

void Form60::Command18_Click() {
    PreCmd18Click();
}

void Form60::PreCmd18Click() {
    if (entry_) entry_->price().untickAutoFill();
    sync();
    core::flags().TicketWriterOpen = true;
    // Shown when it is not up yet; a hand-over while it is up (its stepping,
    // every label of a run) only writes its boxes.
    Form9& writer = Forms::get<Form9>();
    if (!writer.designVisible()) Forms::show(writer);
    // The barcode first: the ticket writer encodes it as it is written.
    writer.Text1->setText(Text8->text());
    writer.Text2->setText(Text1->text());
    writer.Text4->setText(Text2->text());
    writer.Text9->setText(priceBox(Level::A, PriceColumn::ExclShown)->text());
    writer.Text10->setText(priceBox(Level::A, PriceColumn::InclShown)->text());
    writer.Text11->setText(priceBox(Level::Special, PriceColumn::ExclShown)->text());
    writer.Text12->setText(priceBox(Level::Special, PriceColumn::InclShown)->text());
    if (writer.Check26->isChecked()) writer.Text5->setText(Text3->text());
    setEnabled(false);
    writer.update();
}

void Form60::GroupsIcon_Click() {
    if (entry_) entry_->price().untickAutoFill();
    sync();
    FromGroupsEditor = true;
    core::flags().GroupsFromStock = true;
    setGroupList({});
    Forms::show<sales::Form2>();
    setEnabled(false);
}

void Form60::storeCaptions(bool quiet) {
    if (!settingsView_) return;
    std::array<QString, 5> captions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = UserCaptions[i]->text();
    try {
        settingsView_->storeCaptions(captions);
    } catch (const DbError& e) {
        if (!quiet)
            platform::MsgBox(QStringLiteral("The captions of the user-defined fields could not be "
                                            "stored.\n\n") +
                                 e.message(),
                             MsgIcon::Warning, kCaption);
    }
}

void Form60::CommandQuit_Click() {
    if (entry_ && !entry_->close()) {
        afterOperation();
        return;
    }
    sync();
    storeCaptions(false);
    try {
        platform::printer().KillDoc();
    } catch (...) {
    }
    auto& hub = Forms::get<startup::Form14>();
    Forms::show(hub);
    hub.setEnabled(true);
    Forms::unload(*this);
}

// ------------------------------------------------------------------ sorts and queries

void Form60::StockSortBy_Click(const QString& choice) {
    if (!entryReady()) return;
    entry_->chooseSort(choice);
    afterOperation();
}

void Form60::runFixedQuery(StockOperation op) {
    if (!entryReady()) return;
    if (!entry_->runSort(op, StockSortBy->currentText())) StockSortBy->setFocus();
    afterOperation();
}

void Form60::CommandSpecials_Click() {
    runFixedQuery(StockOperation::Specials);
}

void Form60::CommandLowStock_Click() {
    runFixedQuery(StockOperation::LowStock);
}

void Form60::CommandReorder_Click() {
    runFixedQuery(StockOperation::Reorder);
}

void Form60::CommandRunQuery_Click() {
    if (!entryReady()) return;
    std::optional<QueryProblem> problem;
    entry_->runQuery({StockSortBy->currentText(), StockQueryField->currentText(),
                      StockQueryOperator->currentText(), StockQueryValue->text()},
                     &problem);
    afterOperation();
    if (!problem) return;
    switch (*problem) {
    case QueryProblem::EmptyValue:
    case QueryProblem::NotANumber:
        StockQueryValue->setFocus();
        break;
    case QueryProblem::Field:
        StockQueryField->setFocus();
        break;
    case QueryProblem::Operator:
        StockQueryOperator->setFocus();
        break;
    case QueryProblem::SortField:
        StockSortBy->setFocus();
        break;
    }
}

void Form60::CommandReset_Click() {
    Command8_Click();
}

void Form60::CountRecords_Click(bool ticked) {
    if (entry_) {
        entry_->countRecords = ticked;
        if (ticked) entry_->countNow();
        sync();
    }
    if (!settingsView_) return;
    try {
        settingsView_->storeCountStock(ticked);
    } catch (const DbError& e) {
        platform::MsgBox(QStringLiteral("\"Count Records?\" could not be stored.\n\n") +
                             e.message(),
                         MsgIcon::Warning, kCaption);
    }
}

// ------------------------------------------------------------------ search

void Form60::SearchFieldList_Click(const QString& field) {
    if (!entryReady()) return;
    std::optional<data::StockField> chosen;
    for (data::StockField f :
         {data::StockField::BarcodeNo, data::StockField::Category, data::StockField::Item,
          data::StockField::LongDescript, data::StockField::StockNo, data::StockField::Supplier})
        if (data::stockFieldName(f) == field) chosen = f;
    if (!chosen) return;
    {
        ui::BusyPointer busy;
        entry_->chooseSearchField(*chosen);
        syncing_ = true;
        // The whole list in one go.
        SearchValueList->setValues(entry_->searchValues());
        syncing_ = false;
        afterOperation();
    }
    SearchText->setFocus();
}

void Form60::SearchText_Change(const QString& text) {
    if (!entryReady()) return;
    entry_->searchTextChanged(text);
    afterOperation();
}

void Form60::SearchValueList_Click(int row) {
    if (!entryReady()) return;
    entry_->chooseSearchEntry(row);
    afterOperation();
}

// ------------------------------------------------------------------ the report

void Form60::CommandView_Click() {
    if (!entryReady()) return;
    entry_->price().untickAutoFill();
    // The walk leaves the row, as a move does: what is pending is stored.
    if (!entry_->storePending()) {
        afterOperation();
        return;
    }
    auto& flags = core::flags();
    flags.StockReportPreview = true;
    auto& page = Forms::get<startup::Form61>();
    page.showPage();
    auto ask = [this] {
        // The question stands over the page alone.
        hide();
        if (Forms::exists<startup::Form14>()) Forms::get<startup::Form14>().hide();
        if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().hide();
        auto& f = core::flags();
        f.PagingPromptActive = true;
        const bool yes = platform::askNextPage();
        f.PagingPromptActive = false;
        return yes;
    };
    platform::ListingPager pager = page.pager(ask);
    viewStockReport(*entry_, page.surface(), pager,
                    stockReportRequest(StockQueryField->currentText(),
                                       StockQueryOperator->currentText(), StockQueryValue->text()));
    page.update();
    afterOperation();
}

void Form60::CommandPrint_Click() {
    if (!entryReady()) return;
    platform::Printer& printer = platform::printer();
    const bool wanted = stockPrintWanted(*entry_, printer);
    if (!wanted || !entry_->storePending()) {
        afterOperation();
        return;
    }
    {
        ui::BusyPointer busy;
        printStockReport(*entry_, printer,
                         stockReportRequest(StockQueryField->currentText(),
                                            StockQueryOperator->currentText(),
                                            StockQueryValue->text()));
    }
    afterOperation();
}

void Form60::requerySelection() {
    if (!entry_) return;
    try {
        entry_->selection().requery();
    } catch (const DbError&) {
    }
    entry_->showCurrent();
    afterOperation();
}

} // namespace bv::stock
