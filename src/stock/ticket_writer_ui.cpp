#include "stock/ticket_writer_ui.h"

#include "core/state.h"
#include "data/data_files.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/surface_font_ui.h"
#include "startup/listing_page_ui.h"
#include "stock/stock_window_ui.h"
#include "ui/conventions_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv::stock {

using platform::DbError;
using platform::MsgIcon;
using ui::Forms;

namespace {

const QString kCaption = QStringLiteral("Brevant Ticket Writer");

// Text colours and backgrounds by the palette's numbers: yellow item boxes
// with red text, red text wherever a text reaches the ticket, the result
// box grey.
QColor palette16(int n) {
    return QColor::fromRgb(static_cast<QRgb>(platform::qbColor(n)));
}
const QColor kRed = palette16(12);
const QColor kYellow = palette16(14);
const QColor kWhite = palette16(15);
const QColor kGrey = palette16(7);

// Positions in pixels of the 640 x 480 design, 15 twips each.
void at(QWidget* w, int x, int y, int width, int height) {
    ui::setTwipsGeometry(w, x * 15, y * 15, width * 15, height * 15);
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* caption(QWidget* parent, const QString& text, int x, int y, int width, int height = 17) {
    auto* l = new QLabel(text, parent);
    at(l, x, y, width, height);
    l->setWordWrap(height > 20);
    return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, int x, int y, int width) {
    auto* b = named(new QLineEdit(parent), name);
    at(b, x, y, width, 18);
    return b;
}

// An editable drop-down: typed text is kept as typed, and nothing is
// completed from the list behind the operator's back (a type name being
// typed must stay partial until it is whole).
QComboBox* dropDown(QWidget* parent, const char* name, int x, int y, int width,
                    const QStringList& entries = {}) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->addItems(entries);
    c->setCurrentIndex(-1);
    at(c, x, y, width, 20);
    return c;
}

QCheckBox* tickBox(QWidget* parent, const char* name, const QString& text, int x, int y,
                   int width) {
    auto* c = named(new QCheckBox(text, parent), name);
    at(c, x, y, width, 17);
    return c;
}

QPushButton* command(QWidget* parent, const char* name, const QString& text, int x, int y,
                     int width, int height = 26) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    at(b, x, y, width, height);
    return b;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& title, int x, int y, int width,
                 int height) {
    auto* g = named(new QGroupBox(title, parent), name);
    at(g, x, y, width, height);
    return g;
}

ui::ToolIcon* information(QWidget* parent, const char* name, int x, int y, int size = 18) {
    auto* i = named(new ui::ToolIcon(parent), name);
    i->setPixmap(ui::toolPicture(ui::ToolPicture::Help, size, true));
    at(i, x, y, size, size);
    return i;
}

void colours(QWidget* w, const QColor& base, const QColor& text, bool bold = false) {
    QPalette p = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::Text, text);
    }
    w->setPalette(p);
    if (bold) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
}

QStringList numbers(int from, int to, int step = 1) {
    QStringList out;
    for (int n = from; n <= to; n += step)
        out.append(QString::number(n));
    return out;
}

QVariant boxValue(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (const auto* t = qobject_cast<const QCheckBox*>(w)) return t->isChecked();
    if (const auto* l = qobject_cast<const QListWidget*>(w))
        return l->currentItem() ? l->currentItem()->text() : l->property("bvText").toString();
    return {};
}

void setBoxValue(QWidget* w, const QVariant& v) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(v.toString());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentText(v.toString());
    } else if (auto* t = qobject_cast<QCheckBox*>(w)) {
        t->setChecked(v.toBool());
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        // A stored text that is none of the entries selects none and stays
        // what the box reads.
        l->setProperty("bvText", v.toString());
        const auto found = l->findItems(v.toString(), Qt::MatchExactly);
        l->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
}

void inform(const QString& title, const QString& text) {
    platform::MsgBox(text, MsgIcon::Information, title);
}

const QString kRoll = QStringLiteral("Roll");

} // namespace

// ------------------------------------------------------------------ cursor

TicketItem StockWindowCursor::current() {
    return stepped_ ? item_ : writer_.ticketItem();
}

void StockWindowCursor::next() {
    if (!Forms::exists<Form60>()) {
        // No selection to step through: the item handed over is the last.
        core::flags().EndOfStockSelection = true;
        return;
    }
    Form60& stock = Forms::get<Form60>();
    if (!stock.stepForLabels()) {
        stock.PreCmd9Click();
        stock.PreCmd18Click();
        return;
    }
    if (!stepped_) {
        // From the item the windows show, as the operator may have left it.
        item_ = writer_.ticketItem();
        code_ = writer_.Text1->text();
        stepped_ = true;
    }
    // What the hand-over writes, from the row the stock window's boxes would
    // show; the script only with "Auto-fill?" ticked.
    const StockEntry& entry = *stock.entry();
    const PricingModel& price = entry.price();
    const QString& code = entry.text(ItemBox::Barcode);
    if (code != code_) {
        code_ = code;
        // A type name not (yet) whole leaves the last encoding, as in the box.
        if (const auto result =
                makeBarcode(writer_.ctype->currentText(), code, writer_.CheckDigit->isChecked()))
            item_.Barcode = *result;
    }
    item_.ItemName = entry.text(ItemBox::Item);
    item_.StockNo = entry.text(ItemBox::StockNo);
    item_.NormalExcl = price.text(box(Level::A, PriceColumn::ExclShown));
    item_.NormalIncl = price.text(box(Level::A, PriceColumn::InclShown));
    item_.SpecialExcl = price.text(box(Level::Special, PriceColumn::ExclShown));
    item_.SpecialIncl = price.text(box(Level::Special, PriceColumn::InclShown));
    if (writer_.Check26->isChecked()) item_.Script = entry.text(ItemBox::Script);
}

void StockWindowCursor::sheetEnded() {
    if (!stepped_) return;
    stepped_ = false;
    if (Forms::exists<Form60>()) Forms::get<Form60>().showSteppedItem();
}

bool StockWindowCursor::endOfSelection() const {
    return core::flags().EndOfStockSelection;
}

void StockWindowCursor::clearEndOfSelection() {
    core::flags().EndOfStockSelection = false;
}

// ------------------------------------------------------------------ build

Form9::Form9() {
    setWindowTitle(kCaption);
    // Full screen with a fixed border and no control box: "&Close" is the
    // way back to the stock window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);

    caption(this,
            QStringLiteral("Brevant prints many standard barcodes and/or other product labels "
                           "selected. Press the Information icons for more information."),
            8, 2, 596, 28);
    InfoIcon = information(this, "InfoIcon", 612, 6, 20);
    buildPrintSettings();
    buildPrintOptions();
    buildLabelInformation();
    buildCommands();
    connectControls();
}

Form9::~Form9() = default;

void Form9::buildPrintSettings() {
    auto* f = group(this, "PrintSettings", QStringLiteral("Print Settings"), 4, 30, 214, 244);
    constexpr int lx = 6, lw = 136, bx = 146, bw = 60;
    caption(f, QStringLiteral("Left Start Margin (twips)"), lx, 17, lw);
    Text6 = textBox(f, "Text6", bx, 16, bw);
    caption(f, QStringLiteral("Top Start Margin (twips)"), lx, 36, lw);
    Text8 = textBox(f, "Text8", bx, 35, bw);
    caption(f, QStringLiteral("Column Gap (twips)"), lx, 55, lw);
    Text3 = textBox(f, "Text3", bx, 54, bw);
    caption(f, QStringLiteral("Row gap (twips)"), lx, 74, lw);
    Text7 = textBox(f, "Text7", bx, 73, bw);
    caption(f, QStringLiteral("# Impressions across"), lx, 95, lw);
    Combo2 = dropDown(f, "Combo2", bx, 93, bw, numbers(1, 24));
    caption(f, QStringLiteral("# Impressions down"), lx, 117, lw);
    Combo4 = dropDown(f, "Combo4", bx, 115, bw, numbers(1, 24));
    caption(f, QStringLiteral("Number of pages"), lx, 139, lw);
    Combo6 = dropDown(f, "Combo6", bx, 137, bw, numbers(1, 6));
    caption(f, QStringLiteral("Inventory item count before auto-change"), lx, 158, 116, 30);
    Combo27 = dropDown(f, "Combo27", 124, 162, 82,
                       QStringList{QStringLiteral("No change")} + numbers(1, 6));
    caption(f, QStringLiteral("Orientation"), lx, 193, 80);
    List1 = named(new QListWidget(f), "List1");
    List1->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape"), kRoll});
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    at(List1, 124, 190, 82, 50);
}

void Form9::buildPrintOptions() {
    auto* f = group(this, "PrintOptions", QStringLiteral("Print Options"), 4, 276, 214, 128);
    Check25 = tickBox(f, "Check25", QStringLiteral("Company"), 4, 16, 74);
    Check3 = tickBox(f, "Check3", QStringLiteral("Item Name"), 4, 34, 74);
    Check4 = tickBox(f, "Check4", QStringLiteral("Stock No"), 4, 52, 74);
    Check11 = tickBox(f, "Check11", QStringLiteral("Script"), 4, 70, 74);
    Check5 = tickBox(f, "Check5", QStringLiteral("Barcode"), 4, 88, 74);
    Check6 = tickBox(f, "Check6", QStringLiteral("Normal Price Excl Tax"), 79, 16, 133);
    Check7 = tickBox(f, "Check7", QStringLiteral("Normal Price Incl Tax"), 79, 34, 133);
    Check8 = tickBox(f, "Check8", QStringLiteral("Special Price Excl Tax"), 79, 52, 133);
    Check9 = tickBox(f, "Check9", QStringLiteral("Special Price Incl Tax"), 79, 70, 133);
    Check16 = tickBox(f, "Check16", QStringLiteral("Strike-thru Normal Price?"), 4, 106, 200);
}

void Form9::buildLabelInformation() {
    auto* f = group(this, "LabelInformation", QStringLiteral("Label Information"), 222, 30, 414,
                    374);
    Command5 = command(f, "Command5", QStringLiteral("<"), 6, 14, 28, 22);
    Command6 = command(f, "Command6", QStringLiteral(">"), 36, 14, 28, 22);

    // The texts of the label and the item boxes.
    constexpr int cw = 58, bx = 64, bw = 98;
    caption(f, QStringLiteral("Company"), 4, 41, cw);
    Text16 = textBox(f, "Text16", bx, 40, bw);
    caption(f, QStringLiteral("Item  Name"), 4, 63, cw);
    Text2 = textBox(f, "Text2", bx, 62, bw);
    Text13 = textBox(f, "Text13", 4, 84, cw);
    Text4 = textBox(f, "Text4", bx, 84, bw);
    caption(f, QStringLiteral("Script"), 4, 107, cw);
    Text5 = textBox(f, "Text5", bx, 106, 156);
    Check26 = tickBox(f, "Check26", QStringLiteral("Auto-fill?"), 228, 107, 72);
    AutoFillIcon = information(f, "AutoFillIcon", 302, 106, 16);

    // The price block: the prefixes, then the prices under the words that
    // follow them on the label.
    caption(f, QStringLiteral("Price Prefix"), 228, 22, 96);
    Text14 = textBox(f, "Text14", 328, 18, 40);
    Text15 = textBox(f, "Text15", 370, 18, 40);
    caption(f, QStringLiteral("Normal Price"), 162, 41, 64);
    Combo23 = dropDown(f, "Combo23", 228, 39, 98,
                       {QStringLiteral("Retail Price"), QStringLiteral("Trade Price"),
                        QStringLiteral("Standard Price"), QStringLiteral("Normal Price")});
    Text9 = textBox(f, "Text9", 328, 40, 40);
    Text10 = textBox(f, "Text10", 370, 40, 40);
    caption(f, QStringLiteral("Special Price"), 162, 63, 64);
    Combo10 = dropDown(
        f, "Combo10", 228, 61, 98,
        {QStringLiteral("Reduced Price"), QStringLiteral("Special Price"),
         QStringLiteral("Limited Price")});
    Text11 = textBox(f, "Text11", 328, 62, 40);
    Text12 = textBox(f, "Text12", 370, 62, 40);

    for (QWidget* b : std::initializer_list<QWidget*>{Text2, Text4, Text9, Text10, Text11, Text12,
                                                      Text5})
        colours(b, kYellow, kRed);
    for (QWidget* b :
         std::initializer_list<QWidget*>{Text16, Text13, Text14, Text15, Combo23, Combo10})
        colours(b, kWhite, kRed);

    // The font table, a row per line in the window's order.
    // Two-line headings over the narrow columns.
    constexpr int headY = 132, rowY = 162, rowH = 20;
    caption(f, QStringLiteral("Font Size"), 78, headY, 40, 28);
    caption(f, QStringLiteral("Font Color"), 122, headY, 40, 28);
    ColourIcon = information(f, "ColourIcon", 150, headY + 10, 16);
    caption(f, QStringLiteral("Font Name"), 172, headY + 12, 100);
    caption(f, QStringLiteral("Bold?"), 336, headY + 12, 32);
    caption(f, QStringLiteral("Italic?"), 372, headY + 12, 36);
    struct Row {
        TicketLine line;
        const char* caption;
        const char *name, *size, *colour, *bold, *italic;
    };
    static const Row rows[] = {
        {TicketLine::Company, "Company", "Combo24", "Combo26", "Combo25", "Check24", "Check23"},
        {TicketLine::ItemName, "Item Name", "Combo9", "Combo14", "Combo17", "Check2", "Check22"},
        {TicketLine::StockNo, "Inventory No", "Combo7", "Combo8", "Combo18", "Check14", "Check18"},
        {TicketLine::Script, "Script", "Combo16", "Combo13", "Combo19", "Check12", "Check20"},
        {TicketLine::NormalPrice, "Normal Price", "Combo22", "Combo21", "Combo20", "Check15",
         "Check17"},
        {TicketLine::SpecialPrice, "Special Price", "Combo15", "Combo12", "Combo11", "Check13",
         "Check19"},
        {TicketLine::Barcode, "Barcode", "Combo1", "Combo5", "Combo3", "Check1", "Check21"},
    };
    int y = rowY;
    for (const Row& r : rows) {
        FontRow& row = Fonts[static_cast<size_t>(r.line)];
        caption(f, QLatin1String(r.caption), 4, y + 2, 70);
        row.size = dropDown(f, r.size, 76, y, 42, numbers(8, 48, 2));
        row.colour = dropDown(f, r.colour, 120, y, 42, numbers(0, 15));
        row.name = dropDown(f, r.name, 168, y, 164);
        row.bold = tickBox(f, r.bold, QString(), 342, y + 1, 20);
        row.italic = tickBox(f, r.italic, QString(), 380, y + 1, 20);
        y += rowH;
    }
    buildBarcodePanel(f, y + 8);
}

void Form9::buildBarcodePanel(QWidget* f, int y) {
    caption(f, QStringLiteral("Barcode Text"), 4, y + 1, 70);
    Text1 = textBox(f, "Text1", 76, y, 128);
    colours(Text1, kYellow, kRed, true);
    BarcodeIcon = information(f, "BarcodeIcon", 208, y, 16);
    caption(f, QStringLiteral("Barcode Type"), 226, y + 1, 70);
    ctype = dropDown(f, "ctype", 298, y - 1, 112);
    CheckDigit = tickBox(f, "CheckDigit", QStringLiteral("Include check-digits"), 76, y + 26, 130);
    Command8 = command(f, "Command8", QStringLiteral("Cop&y"), 226, y + 22, 64, 24);
    Command7 = command(f, "Command7", QStringLiteral("Fill &Fonts"), 298, y + 22, 80, 24);
}

void Form9::buildCommands() {
    Command3 = command(this, "Command3", QStringLiteral("&Save Settings"), 8, 432, 92);
    Command4 = command(this, "Command4", QStringLiteral("Pre&view"), 106, 432, 80);
    caption(this, QStringLiteral("Modified Barcode text"), 196, 408, 160);
    required = named(new QLineEdit(this), "required");
    at(required, 196, 424, 240, 42);
    required->setReadOnly(true);
    required->setFocusPolicy(Qt::NoFocus);
    colours(required, kGrey, palette16(0));
    RequiredBars = named(new ui::ScreenSurface(required), "RequiredBars");
    RequiredBars->setAutoFillBackground(true);
    QPalette grey = RequiredBars->palette();
    grey.setColor(QPalette::Window, kGrey);
    RequiredBars->setPalette(grey);
    RequiredBars->hide();
    Check27 = tickBox(this, "Check27", QStringLiteral("Barcode font?"), 442, 436, 92);
    Command1 = command(this, "Command1", QStringLiteral("&Print"), 536, 432, 48);
    Command2 = command(this, "Command2", QStringLiteral("&Close"), 588, 432, 48);
}

void Form9::connectControls() {
    connect(Command1, &QPushButton::clicked, this, &Form9::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form9::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form9::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form9::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form9::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form9::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form9::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Form9::Command8_Click);
    connect(Check27, &QCheckBox::clicked, this, &Form9::Check27_Click);

    // Every change of the barcode text encodes it: a keystroke, a scan, the
    // stock window's hand-over.
    connect(Text1, &QLineEdit::textChanged, this, &Form9::MakeBarcode);
    connect(ctype, &QComboBox::editTextChanged, this, &Form9::MakeBarcode);
    connect(ctype, &QComboBox::activated, this, [this] {
        MakeBarcode();
        update();
    });
    connect(CheckDigit, &QCheckBox::clicked, this, &Form9::MakeBarcode);

    // The special price ticks decide whether the normal price is struck.
    const auto strike = [this] { Check16->setChecked(Check8->isChecked() || Check9->isChecked()); };
    connect(Check8, &QCheckBox::clicked, this, strike);
    connect(Check9, &QCheckBox::clicked, this, strike);
    connect(List1, &QListWidget::currentTextChanged, this, [this] { applyRollRule(); });

    connect(InfoIcon, &ui::ToolIcon::clicked, this, [] {
        inform(QStringLiteral("Ticket Writer Information"),
               QStringLiteral("Brevant prints Barcodes and/or other product labels you select "
                              "below. Make your selection (some boxes are populated with typical "
                              "values - overwrite if required) then press Preview or Print. Data "
                              "in boxes with Yellow background auto-duplicate the current "
                              "Inventory Database item, but can be overwritten if desired. Any "
                              "Red text appears on your ticket (if selected under Print Options) "
                              "- alter to suit."));
    });
    connect(ColourIcon, &ui::ToolIcon::clicked, this, [] {
        inform(QStringLiteral("Select QB Color"),
               QStringLiteral("Brevant uses standard QB colors as follows: 0=Black, 1=Blue, "
                              "2=Green, 3=Cyan, 4=Red, 5=Magenta, 6=Yellow, 7=White, 8=Gray, "
                              "9=LightBlue, 10=LightGreen, 11=LightCyan, 12=LightRed, "
                              "13=LightMagenta, 14=LightYellow, 15=BrightWhite."));
    });
    connect(AutoFillIcon, &ui::ToolIcon::clicked, this, [] {
        inform(QStringLiteral("Auto-Fill"),
               QStringLiteral("Tick this box to auto-duplicate the contents of the Script box in "
                              "your Inventory Database."));
    });
    connect(BarcodeIcon, &ui::ToolIcon::clicked, this, [] {
        inform(QStringLiteral("Barcodes"),
               QStringLiteral("Note 1: To print Barcodes, you must have a suitable barcode font "
                              "installed in Windows (a large range of font styles are available "
                              "for purchase or can be downloaded from the Web). Note 2: Click "
                              "Copy to copy your barcode to the clipboard (if you wish to use in "
                              "other applications). Hint: Barcodes may be scanned into this text "
                              "box if desired."));
    });
}

void Form9::bindSettings() {
    bound_ = {
        {QStringLiteral("LSM"), Text6},
        {QStringLiteral("TSM"), Text8},
        {QStringLiteral("GBC"), Text3},
        {QStringLiteral("GBR"), Text7},
        {QStringLiteral("Across"), Combo2},
        {QStringLiteral("Down"), Combo4},
        {QStringLiteral("NoOfPages"), Combo6},
        {QStringLiteral("AutoCount"), Combo27},
        {QStringLiteral("LorP"), List1},
        {QStringLiteral("Coy"), Check25},
        {QStringLiteral("ItemName"), Check3},
        {QStringLiteral("StockNo"), Check4},
        {QStringLiteral("ScriptOn"), Check11},
        {QStringLiteral("NPET"), Check6},
        {QStringLiteral("NPIT"), Check7},
        {QStringLiteral("SPET"), Check8},
        {QStringLiteral("SPIT"), Check9},
        {QStringLiteral("BC"), Check5},
        {QStringLiteral("Strikeout"), Check16},
        {QStringLiteral("Company"), Text16},
        {QStringLiteral("Invent"), Text13},
        {QStringLiteral("ExclTax"), Text14},
        {QStringLiteral("InclTax"), Text15},
        {QStringLiteral("NormalPP"), Combo23},
        {QStringLiteral("SpecialPP"), Combo10},
        {QStringLiteral("Script"), Text5},
        {QStringLiteral("ScriptAuto"), Check26},
        {QStringLiteral("YN1"), CheckDigit},
    };
    for (int i = 0; i < kTicketLines; ++i) {
        const FontRow& r = Fonts[static_cast<size_t>(i)];
        bound_.push_back({QStringLiteral("FN%1").arg(i), r.name});
        bound_.push_back({QStringLiteral("FS%1").arg(i), r.size});
        bound_.push_back({QStringLiteral("FC%1").arg(i), r.colour});
        bound_.push_back({QStringLiteral("BF%1").arg(i), r.bold});
        bound_.push_back({QStringLiteral("IF%1").arg(i), r.italic});
    }
}

void Form9::showSettings(const TicketSettings& s) {
    for (const auto& [column, box] : bound_)
        setBoxValue(box, s.value(column));
}

TicketSettings Form9::boxSettings() const {
    TicketSettings s = row_ ? row_->stored() : TicketSettings::fresh();
    for (const auto& [column, box] : bound_)
        s.setValue(column, boxValue(box));
    return s;
}

TicketItem Form9::ticketItem() const {
    TicketItem item;
    item.Barcode = barcode_;
    item.ItemName = Text2->text();
    item.StockNo = Text4->text();
    item.NormalExcl = Text9->text();
    item.NormalIncl = Text10->text();
    item.SpecialExcl = Text11->text();
    item.SpecialIncl = Text12->text();
    item.Script = Text5->text();
    return item;
}

// ------------------------------------------------------------------ events

void Form9::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::ScaleFormToScreen(this);
    setWindowState(Qt::WindowFullScreen);
    RequiredBars->setGeometry(required->rect().adjusted(2, 2, -2, -2));
    // The box's text was scaled with the window, as the design's boxes are.
    resultScale_ = required->font().pointSizeF() / 8.25;
    ctype->addItems(barcodeTypeNames());
    ctype->setCurrentIndex(0);
    bindSettings();
    QString error;
    try {
        row_ = std::make_unique<TicketSettingsRow>(
            data::openLocalFile(QStringLiteral("Prefs.mdb")));
    } catch (const DbError& e) {
        error = e.message();
    }
    showSettings(row_ ? row_->stored() : TicketSettings::fresh());
    required->clear();
    Text1->clear();
    barcode_ = {};
    bars_ = {};
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        platform::MsgBox(QStringLiteral("The ticket settings could not be read, so changes to "
                                        "them cannot be saved.\n\n") +
                             error,
                         MsgIcon::Warning, kCaption);
}

void Form9::Form_Activate() {
    if (Check27->isChecked()) {
        Check27->setChecked(false);
        setResultFont();
    }
    applyRollRule();
    if (NoMoreCtype) return;
    ctype->setFocus();
    const QString saved = row_ ? row_->stored().BarcodeType : QString();
    if (!saved.isEmpty()) {
        ctype->insertItem(0, saved);
        ctype->setCurrentIndex(0);
        MakeBarcode();
    }
    NoMoreCtype = true;
}

void Form9::closeEvent(QCloseEvent* event) {
    if (!ui::refuseWindowSystemClose(event)) FormBase::closeEvent(event);
}

void Form9::applyRollRule() {
    const bool roll = boxValue(List1).toString() == kRoll;
    if (roll) Combo6->setCurrentText(QStringLiteral("1"));
    Combo6->setEnabled(!roll);
}

// ------------------------------------------------------------------ barcode

void Form9::MakeBarcode() {
    const auto result = makeBarcode(ctype->currentText(), Text1->text(), CheckDigit->isChecked());
    if (!result) return;
    barcode_ = *result;
    bars_ = barPattern(barcode_.symbol);
    // The result box repaints what changed in it; the rest of the window is
    // as it was, so a keystroke costs no repaint of the whole window.
    showResult();
}

void Form9::showResult() {
    required->setText(barcodeFontText(barcode_));
    if (RequiredBars->isHidden()) return;
    // Our bars in the result box, as a label would print them.
    RequiredBars->Cls();
    RequiredBars->Font = platform::SurfaceFont{fontRow(TicketLine::Barcode).name->currentText(),
                                               16 * resultScale_};
    RequiredBars->CurrentX = 2 * RequiredBars->twipsPerPixel();
    RequiredBars->CurrentY = RequiredBars->twipsPerPixel();
    drawBarcodeLine(*RequiredBars, barcode_, bars_, true);
}

void Form9::setResultFont() {
    const double scale = resultScale_;
    const QString barcodeFont = fontRow(TicketLine::Barcode).name->currentText();
    const bool ticked = Check27->isChecked();
    QFont f(ticked ? barcodeFont : QStringLiteral("Arial"));
    f.setPointSizeF((ticked ? 16 : 10) * scale);
    required->setFont(f);
    RequiredBars->setVisible(ticked && drawsOwnBars(barcodeFont, platform::fontFamilyInstalled));
    showResult();
}

void Form9::Check27_Click() {
    setResultFont();
}

void Form9::Command8_Click() {
    MakeBarcode();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(barcodeFontText(barcode_));
}

void Form9::Command7_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList families = QFontDatabase::families();
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    for (int i = 0; i < kTicketLines; ++i) {
        QComboBox* box = Fonts[static_cast<size_t>(i)].name;
        const QString text = box->currentText();
        const QSignalBlocker block(box);
        box->clear();
        // The barcode line's list keeps the system's order, after our own
        // bars; the others are sorted.
        if (static_cast<TicketLine>(i) == TicketLine::Barcode)
            box->addItems(QStringList{QString::fromLatin1(kBuiltInBars)} + families);
        else
            box->addItems(sorted);
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    QApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------ settings

bool Form9::saveSettings(bool withType) {
    QString reason;
    if (row_) {
        TicketSettings now = boxSettings();
        if (withType) now.BarcodeType = ctype->currentText();
        try {
            QString column;
            if (row_->save(now, withType, &column) == TicketSettingsRow::Saved::Written)
                return true;
            for (const auto& [name, box] : bound_)
                if (name == column) box->setFocus();
        } catch (const DbError& e) {
            reason = e.message();
        }
    } else {
        reason = QStringLiteral("The ticket settings could not be read.");
    }
    platform::MsgBoxRequest box = settingsErrorBox();
    if (!reason.isEmpty()) box.text += QStringLiteral("\n\n") + reason;
    platform::MsgBox(box);
    return false;
}

void Form9::Command3_Click() {
    saveSettings(true);
}

// ------------------------------------------------------------------ labels

void Form9::Command4_Click() {
    auto& page = Forms::get<startup::Form61>();
    page.setWindowTitle(QString::fromLatin1(kTicketPreviewCaption));
    StockWindowCursor cursor(*this);
    LabelContext context = LabelContext::fromState(platform::fontFamilyInstalled);
    // The bars are judged on the dots of the printer the labels go to, not
    // on the screen's.
    context.printerDotTwips = platform::printer().dotTwipsOf(ticketPrinterIndex());
    const TicketRun run = previewTickets(page.surface(), boxSettings(), cursor, context);
    if (!run.showPage) return;
    page.showPage();
    setEnabled(false);
}

void Form9::Command1_Click() {
    StockWindowCursor cursor(*this);
    try {
        printTickets(platform::printer(), ticketPrinterIndex(), boxSettings(), cursor,
                     LabelContext::fromState(platform::fontFamilyInstalled));
    } catch (const DbError& e) {
        platform::printer().KillDoc();
        platform::MsgBoxRequest box = settingsErrorBox();
        box.text += QStringLiteral("\n\n") + e.message();
        platform::MsgBox(box);
    }
}

void Form9::backFromPreview() {
    setEnabled(true);
    Forms::show(*this);
    // After the activation that showing queues, which leaves the focus alone
    // once the type has been restored.
    QMetaObject::invokeMethod(
        Text1,
        [box = Text1] {
            box->setFocus();
            box->selectAll();
        },
        Qt::QueuedConnection);
}

// ------------------------------------------------------------------ stepping

void Form9::Command5_Click() {
    if (!Forms::exists<Form60>()) return;
    Form60& stock = Forms::get<Form60>();
    stock.Cmd8Click();
    stock.PreCmd18Click();
    update();
}

void Form9::Command6_Click() {
    if (!Forms::exists<Form60>()) return;
    Form60& stock = Forms::get<Form60>();
    stock.Cmd9Click();
    stock.PreCmd18Click();
    update();
}

void Form9::Command2_Click() {
    // The boxes changed since the last save go to the settings row first: a
    // save that fails keeps the window, and what was typed, on the screen.
    if (row_ && !saveSettings(false)) return;
    NoMoreCtype = false;
    if (Forms::exists<Form60>()) {
        Form60& stock = Forms::get<Form60>();
        stock.setEnabled(true);
        // Shown again, the stock window's activation ends the ticket
        // writer's hand-over (TicketWriterOpen) and keeps its order.
        Forms::show(stock);
        stock.update();
        stock.Text8->setFocus();
    }
    Forms::unload(*this);
}

} // namespace bv::stock
