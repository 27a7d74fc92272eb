#include "registers/party_register_ui.h"

#include "checkout/charge_summary_ui.h"
#include "core/state.h"
#include "core/till_interlock.h"
#include "data/data_files.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/seams.h"
#include "registers/accounts.h"
#include "registers/register_layout_ui.h"
#include "sales/sales_schedule_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/conventions.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/value_list_view_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <utility>

namespace bv::registers {

using platform::DbError;
using platform::MsgIcon;
using ui::Forms;

using layout::button;
using layout::label;
using layout::place;

namespace {

// Colours of the 16-colour palette.
const QColor kBlack(0, 0, 0);
const QColor kLightBlue(0, 0, 255);
const QColor kLightRed(255, 0, 0);
const QColor kLightCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);

core::AppState& st() {
    return core::state();
}

QLineEdit* lineBox(QWidget* parent, const char* name, int x, int y, int w, int h = 18) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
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

// A box locked while Browsing still reads black on white, as the design's
// locked boxes do, rather than greyed out.
void readableWhenLocked(QWidget* box) {
    QPalette p = box->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, kBlack);
    p.setColor(QPalette::Disabled, QPalette::Base, kWhite);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kBlack);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kBlack);
    box->setPalette(p);
}

} // namespace

// ------------------------------------------------------------------ build

PartyRegister::PartyRegister(const RegisterConfig& config) : config_(config) {
    setWindowTitle(config_.caption);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    place(this, 0, 0, 632, 450);
    buildControls();
    keys_ = new ui::WindowKeys(this);
    keys_->setPreview([this](QKeyEvent& k) { return previewKey(k); });
    new ui::ResizeHandler(this, [this] { Form_Resize(); });
}

PartyRegister::~PartyRegister() = default;

void PartyRegister::buildControls() {
    Label1 = label(this, config_.intro, 8, 2, 616, 40);
    Label1->setWordWrap(true);

    // The record's details.
    Frame1 = frame(this, "Frame1", config_.noun + QStringLiteral(" Details"), 8, 44, 304, 262);
    constexpr int lx = 8, bx = 116, bw = 180;
    int y = 16;
    auto row = [&](const QString& caption, const char* name, int width = 0) {
        label(Frame1, caption, lx, y + 2, bx - lx - 2);
        QLineEdit* b = lineBox(Frame1, name, bx, y, width > 0 ? width : bw);
        y += 18;
        return b;
    };
    Text6 = row(config_.numberCaption, "Text6", 110);
    Text12 = row(QStringLiteral("Title and Initials"), "Text12");
    Text1 = row(QStringLiteral("Surname"), "Text1");
    Text13 = row(QStringLiteral("Company"), "Text13");
    Text2 = row(QStringLiteral("Address 1"), "Text2");
    Text3 = row(QStringLiteral("Address 2"), "Text3");
    Text4 = row(QStringLiteral("City"), "Text4");
    Text5 = row(QStringLiteral("State/Zip"), "Text5");
    Text9 = row(QStringLiteral("Phone"), "Text9");
    Text10 = row(QStringLiteral("Fax"), "Text10");

    auto* dcLabel = label(Frame1, QStringLiteral("Normal Discount"), lx, y + 2, bx - lx - 2);
    Text11 = lineBox(Frame1, "Text11", bx, y, 60);
    auto* percent = label(Frame1, QStringLiteral("%"), bx + 64, y + 1, 16);
    y += 18;
    auto* groupLabel = label(Frame1, QStringLiteral("Selling Price Group"), lx, y + 2, bx - lx - 2);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->addItems(startup::Form14::priceGroups());
    place(Combo1, bx, y, 110, 21);
    y += 21;
    if (!config_.showsPricing) {
        // Hidden, and their rows given to the balance.
        for (QWidget* w :
             std::initializer_list<QWidget*>{dcLabel, Text11, percent, groupLabel, Combo1})
            w->hide();
        y -= 18 + 21;
    }
    auto* balanceLabel = label(Frame1, config_.balanceCaption, lx, y + 2, 80);
    balanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
    BalanceCurrency = label(Frame1, st().settings.CurrencySymbol, bx - 14, y + 2, 12);
    BalanceCurrency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text30 = lineBox(Frame1, "Text30", bx, y, 90);
    Text30->setReadOnly(true);
    Text30->setFocusPolicy(Qt::NoFocus);

    // The find.
    Frame2 = frame(this, "Frame2", config_.findFrame, 318, 44, 306, 166);
    auto* help = label(Frame2, config_.findHelp, 8, 14, 290, 52);
    help->setWordWrap(true);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(config_.listFields);
    place(List1, 8, 68, 96, 92);
    Text14 = lineBox(Frame2, "Text14", 110, 68, 188);
    QPalette yellow = Text14->palette();
    yellow.setColor(QPalette::Base, kYellow);
    Text14->setPalette(yellow);
    List2 = new ui::ValueListView(Frame2);
    List2->setObjectName(QStringLiteral("List2"));
    place(List2, 110, 89, 188, 71);

    label(this, QStringLiteral("Sort by"), 320, 217, 40);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // It takes typed text, as the design's box did, but only an entry of its
    // list sorts: what is typed never becomes part of a query.
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems(config_.listFields);
    place(Combo2, 362, 214, 112, 21);
    Check7 = new QCheckBox(QStringLiteral("Cycle Add ") + config_.noun, this);
    Check7->setObjectName(QStringLiteral("Check7"));
    place(Check7, 482, 216, 142, 18);

    // The row navigator.
    Frame3 = frame(this, "Frame3", QStringLiteral("Navigation"), 318, 238, 306, 40);
    auto nav = [this](const char* name, const QString& caption, int x) {
        QPushButton* b = button(Frame3, name, caption);
        b->setFocusPolicy(Qt::NoFocus);
        place(b, x, 14, 30, 22);
        return b;
    };
    NavFirst = nav("NavFirst", QStringLiteral("|<"), 8);
    NavPrevious = nav("NavPrevious", QStringLiteral("<"), 40);
    NavCaption = label(Frame3, config_.navigator, 74, 14, 158, 22);
    NavCaption->setAlignment(Qt::AlignCenter);
    NavCaption->setFrameShape(QFrame::Panel);
    NavCaption->setFrameShadow(QFrame::Sunken);
    NavNext = nav("NavNext", QStringLiteral(">"), 236);
    NavLast = nav("NavLast", QStringLiteral(">|"), 268);
    connect(NavFirst, &QPushButton::clicked, this, [this] { move(0); });
    connect(NavPrevious, &QPushButton::clicked, this, [this] { move(1); });
    connect(NavNext, &QPushButton::clicked, this, [this] { move(2); });
    connect(NavLast, &QPushButton::clicked, this, [this] { move(3); });

    Frame5 = frame(this, "Frame5", QStringLiteral("Notes"), 318, 281, 306, 46);
    Text24 = new QPlainTextEdit(Frame5);
    Text24->setObjectName(QStringLiteral("Text24"));
    Text24->setTabChangesFocus(true);
    place(Text24, 8, 14, 290, 28);

    // The register report.
    Frame7 = frame(this, "Frame7", QStringLiteral("Report Options"), 318, 330, 306, 58);
    Option1 = new QRadioButton(QStringLiteral("All"), Frame7);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setChecked(true);
    place(Option1, 8, 14, 44, 17);
    Option2 = new QRadioButton(config_.owingOption, Frame7);
    Option2->setObjectName(QStringLiteral("Option2"));
    place(Option2, 54, 14, 66, 17);
    Check6 = new QCheckBox(QStringLiteral("Print Landscape (full details)"), Frame7);
    Check6->setObjectName(QStringLiteral("Check6"));
    place(Check6, 122, 14, 180, 17);
    Command3 = button(Frame7, "Command3", QStringLiteral("&View"));
    Command4 = button(Frame7, "Command4", QStringLiteral("&Print"));
    place(Command3, 8, 33, 84, 21);
    place(Command4, 96, 33, 84, 21);
    connect(Command3, &QPushButton::clicked, this, &PartyRegister::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &PartyRegister::Command4_Click);

    // The user-defined fields: the caption (a setting) and the value.
    Frame4 = frame(this, "Frame4", QStringLiteral("User-defined"), 8, 310, 304, 106);
    const char* userNames[] = {"Text7", "Text8", "Text15", "Text16", "Text18"};
    for (int i = 0; i < 5; ++i) {
        const int ry = 16 + i * 17;
        UserCaptions[static_cast<size_t>(i)] =
            lineBox(Frame4, ("UserCaption" + std::to_string(i + 1)).c_str(), 8, ry, 110);
        UserFields[static_cast<size_t>(i)] = lineBox(Frame4, userNames[i], 122, ry, 174);
        place(UserCaptions[static_cast<size_t>(i)], 8, ry, 110, 17);
        place(UserFields[static_cast<size_t>(i)], 122, ry, 174, 17);
        QLineEdit* caption = UserCaptions[static_cast<size_t>(i)];
        connect(caption, &QLineEdit::editingFinished, this, [this, i] { storeCaption(i); });
    }

    // The trash and help icons, and the ticks that belong to them.
    Image4 = new ui::ToolIcon(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPixmap(layout::trashPicture(28));
    Image4->setToolTip(config_.trashToolTip);
    place(Image4, 322, 391, 28, 28);
    Image4->installEventFilter(this);
    connect(Image4, &ui::ToolIcon::clicked, this, &PartyRegister::Image4_Click);
    Check4 = new QCheckBox(config_.trashOnlyCaption, this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setChecked(true);
    Check4->hide();
    place(Check4, 354, 396, 180, 18);
    Image1 = new ui::ToolIcon(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ui::toolPicture(ui::ToolPicture::Help, 28, true));
    place(Image1, 594, 391, 28, 28);
    connect(Image1, &ui::ToolIcon::clicked, this, &PartyRegister::Image1_Click);
    Check2 = new QCheckBox(QStringLiteral("Include on Print?"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Check2->hide();
    place(Check2, 358, 396, 140, 18);

    Command2 = button(this, "Command2", QStringLiteral("&Add ") + config_.noun);
    Command19 = button(this, "Command19", QStringLiteral("&Edit ") + config_.noun);
    Command6 = button(this, "Command6", QStringLiteral("Cancel (&no update)"));
    Command6->setEnabled(false);
    Command5 = button(this, "Command5", QStringLiteral("&Delete ") + config_.noun);
    connect(Command2, &QPushButton::clicked, this, &PartyRegister::Command2_Click);
    connect(Command19, &QPushButton::clicked, this, &PartyRegister::Command19_Click);
    connect(Command6, &QPushButton::clicked, this, &PartyRegister::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &PartyRegister::Command5_Click);
    Command2->installEventFilter(this);

    for (const Bound& b : boundBoxes())
        readableWhenLocked(b.box);
    readableWhenLocked(Text30);
    Text11->installEventFilter(this);
    for (QLineEdit* b : {Text12, Text1, Text13, Text2, Text3, Text4, Text5, Text9, Text10, Text11})
        ui::attachSelectAll(b);
    const std::pair<QLineEdit*, int> limits[] = {
        {Text6, 20}, {Text12, 50}, {Text1, 50}, {Text13, 60}, {Text2, 50},
        {Text3, 50}, {Text4, 50},  {Text5, 50}, {Text9, 20},  {Text10, 20}};
    for (const auto& [box, limit] : limits)
        ui::attachLengthCheck(box, limit);

    // Picking an entry, by the mouse, the keys or the type-ahead, selects
    // it; the focus alone only makes an entry current.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fillingList_ && !List1->selectedItems().isEmpty()) Command13_Click();
    });
    connect(List2, &ui::ValueListView::selectedChanged, this, [this] {
        if (!fillingList_ && List2->hasSelection()) Command10_Click();
    });
    connect(Text14, &QLineEdit::textChanged, this, &PartyRegister::Text14_Change);
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Text30, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Whatever writes the box, it shows the "0.00" form in its sign's colour.
        const double v = data::parseNumber(text);
        QPalette p = Text30->palette();
        const QColor c = layout::signColour(v);
        p.setColor(QPalette::Active, QPalette::Text, c);
        p.setColor(QPalette::Inactive, QPalette::Text, c);
        p.setColor(QPalette::Disabled, QPalette::Text, c);
        Text30->setPalette(p);
        const QString formatted = data::formatMoney(v);
        if (formatted != text) Text30->setText(formatted);
    });
}

void PartyRegister::placeBottomButtons(const std::vector<QPushButton*>& extra) {
    std::vector<QPushButton*> all{Command2, Command19, Command6, Command5};
    all.insert(all.end(), extra.begin(), extra.end());
    const int gap = 4;
    const int width =
        (616 - gap * (static_cast<int>(all.size()) - 1)) / static_cast<int>(all.size());
    int x = 8;
    for (QPushButton* b : all) {
        place(b, x, 422, width, 24);
        x += width + gap;
    }
}

std::vector<PartyRegister::Bound> PartyRegister::boundBoxes() const {
    std::vector<Bound> b = {
        {Text6, config_.numberField},         {Text12, QStringLiteral("MrMrs")},
        {Text1, QStringLiteral("Surname")},   {Text13, QStringLiteral("Company")},
        {Text2, QStringLiteral("Address1")},  {Text3, QStringLiteral("Address2")},
        {Text4, QStringLiteral("City")},      {Text5, QStringLiteral("State")},
        {Text9, QStringLiteral("Phone")},     {Text10, QStringLiteral("Fax")},
        {Text11, QStringLiteral("NormalDC")}, {Combo1, QStringLiteral("PriceGroup")},
        {Text24, QStringLiteral("Notes")},
    };
    for (int i = 0; i < 5; ++i)
        b.push_back({UserFields[static_cast<size_t>(i)], QStringLiteral("UserDef%1A").arg(i + 1)});
    return b;
}

std::vector<QLineEdit*> PartyRegister::steppingOrder() const {
    std::vector<QLineEdit*> order{Text12, Text1, Text13, Text2, Text3, Text4, Text5, Text9, Text10};
    if (config_.showsPricing) order.push_back(Text11);
    return order;
}

std::vector<QWidget*> PartyRegister::markedBoxes() const {
    std::vector<QWidget*> boxes{Text12, Text1, Text13, Text2,  Text3, Text4,
                                Text5,  Text9, Text10, Text11, Text24};
    for (QLineEdit* u : UserFields)
        boxes.push_back(u);
    return boxes;
}

// ------------------------------------------------------------------ boxes

void PartyRegister::setBoxText(QWidget* box, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box))
        c->setCurrentText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setPlainText(text);
}

QString PartyRegister::boxValue(QWidget* box) const {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    return {};
}

void PartyRegister::showCurrent() {
    bool any = false;
    if (records_) {
        // The register reads its rows as they are reached: one that cannot
        // be read now is not shown, and no row is current until the next
        // move, find or sort reads again.
        try {
            any = records_->readCurrent();
        } catch (const DbError& e) {
            platform::Recordset& rows = records_->rows();
            rows.moveTo(rows.recordCount());
            showFailure(QStringLiteral("The record could not be read."), e.message());
        }
    }
    for (const Bound& b : boundBoxes())
        setBoxText(b.box, any ? boxText(b.field, records_->rows().field(b.field)) : QString());
    showBalance(any ? records_->rows().field(QStringLiteral("Balance")).toDouble() : 0.0);
    if (!any) Text30->clear();
}

void PartyRegister::showBalance(double balance) {
    Text30->setText(data::formatMoney(balance));
}

void PartyRegister::paintBoxes(const std::vector<QWidget*>& boxes, const QColor& text,
                               const QColor& base) {
    for (QWidget* w : boxes) {
        QPalette p = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Text, text);
            p.setColor(group, QPalette::Base, base);
        }
        w->setPalette(p);
    }
}

void PartyRegister::whiteBoxes() {
    std::vector<QWidget*> boxes = markedBoxes();
    boxes.push_back(Combo1);
    paintBoxes(boxes, kBlack, kWhite);
    stepMarks_.clear();
}

void PartyRegister::markStep(QLineEdit* box, bool marked) {
    const auto order = steppingOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == box && i < stepMarks_.size()) stepMarks_[i] = marked;
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::Text, marked ? kLightBlue : kBlack);
    box->setPalette(p);
}

// ------------------------------------------------------------------ events

void PartyRegister::Form_Load() {
    ui::ScaleFormToScreen(this);
    openRecords();
    data::MultiUserInterlock* interlock = nullptr;
    QString lockError;
    try {
        auto prefs =
            data::openDataFile(data::MovableFile::Prefs, settings::settings().localPaths());
        interlock = &core::tillInterlock(prefs);
    } catch (const DbError& e) {
        lockError = e.message();
    }
    lock_ = std::make_unique<RegisterLock>(interlock, lockError, config_.takesLock);
    loadCaptions();
    Combo2->setCurrentText(config_.defaultSort);
    sortEntry_ = config_.defaultSort;
    DisableStuff1();
    EnableStuff2();
    showCurrent();
    if (const QScreen* s = screen()) {
        const QRect area = s->geometry();
        QWidget::move(area.x() + (area.width() - width()) / 2,
                      area.y() + (area.height() - height()) / 2);
    }
}

bool PartyRegister::openRecords() {
    if (records_) return true;
    try {
        records_ = std::make_unique<RegisterRecords>(
            data::openDataFile(data::MovableFile::Customer, settings::settings().localPaths()),
            config_);
        loadError_.clear();
        return true;
    } catch (const DbError& e) {
        loadError_ = e.message();
        return false;
    }
}

bool PartyRegister::recordsReady() {
    if (records_ || openRecords()) return true;
    showFailure(QStringLiteral("The customer file could not be opened, so no records can be "
                               "shown or changed."),
                loadError_);
    return false;
}

void PartyRegister::Form_Activate() {
    // The balance box attached again: a sale posted since shows its balance.
    if (records_ && state_ == RecordState::Browsing && records_->hasCurrent()) {
        try {
            records_->rows().refreshCurrent();
        } catch (const DbError&) {
            // Deleted at another till meanwhile: the selection without it.
            records_->requery();
        }
        showCurrent();
    }
    if (Forms::exists<startup::Form14>()) Forms::get<startup::Form14>().setEnabled(false);
    Image1->setVisible(st().settings.AssistMessages);
    BalanceCurrency->setText(st().settings.CurrencySymbol);
    if (!records_) recordsReady();
}

void PartyRegister::Form_Unload() {
    if (records_ && records_->rows().editing()) records_->rows().cancelUpdate();
    if (lock_) lock_->release();
}

void PartyRegister::closeEvent(QCloseEvent* event) {
    // The control menu cannot close a register; the program's own unload can.
    if (ui::refuseWindowSystemClose(event)) return;
    FormBase::closeEvent(event);
}

void PartyRegister::Form_Resize() {
    auto& flags = core::flags();
    if (flags.PagingPromptActive) {
        flags.PagingPromptActive = false;
        return;
    }
    if (ui::resizeHandshake()) return;
    if (!designVisible()) return;
    if (windowState() & Qt::WindowMinimized) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ifLoaded<checkout::Form17>(), ifLoaded<sales::Form56>(),
                 ifLoaded<startup::Form14>(), ifLoaded<sales::Form1>(), ifLoaded<startup::Form7>()})
            if (w) w->hide();
        return;
    }
    showWindowsBehind();
    // The windows shown behind it must not come up over the register.
    raise();
}

void PartyRegister::showIfHidden(QWidget* w) {
    if (w && !w->isVisible()) w->show();
}

bool PartyRegister::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image4 && event->type() == QEvent::Enter && Image4->isEnabled()) Check4->show();
    if (watched == Command2 && event->type() == QEvent::FocusIn) TurnOffT11LF = false;
    if (watched == Text11 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            Text11->isVisible()) {
            const settings::LeavingByMouse leaving(reason == Qt::MouseFocusReason);
            discountLeft();
        }
    }
    return FormBase::eventFilter(watched, event);
}

bool PartyRegister::previewKey(QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter && !(key.modifiers() & ~Qt::KeypadModifier) && state_ == RecordState::Adding) {
        // While a new row is typed the hidden stepping button is the
        // default: Enter in any box steps on.
        Command8_Click();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ groups

void PartyRegister::EnableStuff1() {
    for (const Bound& b : boundBoxes())
        b.box->setEnabled(true);
}

void PartyRegister::DisableStuff1() {
    for (const Bound& b : boundBoxes())
        b.box->setEnabled(false);
    Command19->setEnabled(true);
    Command5->setEnabled(true);
}

void PartyRegister::EnableStuff2() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame5, Frame3, Frame7, Command5,
                                                      Image4, Check4, Combo2})
        w->setEnabled(true);
    setBrowsingButtonsEnabled(true);
}

void PartyRegister::DisableStuff2() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Frame7, Command5, Image4,
                                                      Check4, Command19, Combo2})
        w->setEnabled(false);
    setBrowsingButtonsEnabled(false);
}

void PartyRegister::showFailure(const QString& what, const QString& detail) {
    platform::MsgBox(detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail,
                     MsgIcon::Warning, config_.caption);
}

void PartyRegister::showLockFailure() {
    platform::MsgBox(lock_->failureMessage(), MsgIcon::Warning, RegisterLock::failureTitle());
}

void PartyRegister::requeryQuietly() {
    if (!records_) return;
    try {
        records_->requery();
    } catch (const DbError&) {
    }
}

// ------------------------------------------------------------------ find

void PartyRegister::Command13_Click() {
    if (!recordsReady()) return;
    QListWidgetItem* picked = List1->currentItem();
    if (!picked) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        values_ = records_->fillValueList(picked->text());
    } catch (const std::exception& e) {
        values_ = {};
        QApplication::restoreOverrideCursor();
        showFailure(QStringLiteral("The list of values could not be read."),
                    QString::fromUtf8(e.what()));
        return;
    }
    fillingList_ = true;
    List2->setValues(values_);
    fillingList_ = false;
    QApplication::restoreOverrideCursor();
    showCurrent();
    Text14->clear();
    Text14->setFocus();
}

void PartyRegister::Text14_Change() {
    const int i = typeAheadIndex(values_, Text14->text());
    if (i < 0) {
        // No entry begins with the text: nothing selected, nothing found.
        fillingList_ = true;
        List2->clearSelection();
        List2->setCurrentRow(-1);
        fillingList_ = false;
        return;
    }
    List2->setCurrentRow(i);
}

void PartyRegister::Command10_Click() {
    if (!recordsReady()) return;
    QListWidgetItem* field = List1->currentItem();
    const QString value = List2->currentText();
    if (!field || value.isNull() || !records_->find(field->text(), value)) {
        platform::MsgBox(QStringLiteral("Please select the field you wish to search (eg: Item)"),
                         MsgIcon::Warning, QStringLiteral("Select Field"));
        return;
    }
    showCurrent();
}

void PartyRegister::Combo2_Click() {
    const QString entry = Combo2->currentText();
    // Typed text that names no entry sorts nothing.
    if (config_.fieldFor(entry).isEmpty()) return;
    if (!recordsReady()) return;
    if (!records_->sort(entry)) {
        showFailure(QStringLiteral("The records could not be sorted."), QString());
        return;
    }
    sortEntry_ = entry;
    showCurrent();
}

void PartyRegister::move(int how) {
    if (!recordsReady()) return;
    platform::Recordset& rows = records_->rows();
    if (rows.recordCount() == 0) return;
    switch (how) {
    case 0:
        rows.moveFirst();
        break;
    case 1:
        if (rows.eof())
            rows.moveLast();
        else if (rows.position() > 0)
            rows.movePrevious();
        break;
    case 2:
        if (rows.position() < rows.recordCount() - 1)
            rows.moveNext();
        else
            rows.moveLast();
        break;
    default:
        rows.moveLast();
    }
    showCurrent();
}

// ------------------------------------------------------------------ add, edit, update

void PartyRegister::Command2_Click() {
    if (state_ != RecordState::Browsing) {
        update();
        return;
    }
    if (!recordsReady()) return;
    if (!lock_->take()) {
        showLockFailure();
        return;
    }
    setBrowsingButtonsEnabled(false);
    Command6->setEnabled(true);
    const QString suggestion = records_->suggestNumber();
    showCurrent();
    platform::InputBoxRequest ask;
    ask.title = config_.numberPromptTitle;
    ask.prompt = config_.numberPrompt;
    ask.defaultText = suggestion;
    const platform::InputBoxResult answer = platform::InputBox(ask);
    if (!answer.accepted || answer.text.isEmpty()) {
        platform::MsgBox(QStringLiteral("No number entered or cancelled. Cancelling request."),
                         MsgIcon::Warning, QStringLiteral("Invalid Number"));
        refuseNumber();
        return;
    }
    if (settings::exceedsLength(answer.text, 20)) {
        platform::MsgBox(settings::tooLongBox(20));
        refuseNumber();
        return;
    }
    bool taken = false;
    try {
        taken = records_->numberTaken(answer.text);
    } catch (const DbError& e) {
        showFailure(QStringLiteral("The number could not be checked, so no record was added."),
                    e.message());
        refuseNumber();
        return;
    }
    if (taken) {
        platform::MsgBox(config_.duplicateText, MsgIcon::Warning,
                         QStringLiteral("Duplicate Number"));
        refuseNumber();
        keys_->setDefaultButton(browsingDefault());
        records_->goToNumberOrLast(answer.text);
        showCurrent();
        return;
    }

    state_ = RecordState::Adding;
    EnableStuff1();
    DisableStuff2();
    Command2->setText(QStringLiteral("&Update"));
    Command5->setEnabled(false);
    Frame3->setEnabled(false);
    Text6->setEnabled(false);
    // A failing query is passed over: the new row is added all the same.
    if (config_.requeriesBeforeAdd) requeryQuietly();
    records_->rows().addNew();
    for (const Bound& b : boundBoxes())
        setBoxText(b.box, QString());
    Text30->clear();
    Combo1->setCurrentText(QStringLiteral("Price A"));
    Text6->setText(answer.text);
    Text12->setFocus();
    paintBoxes(markedBoxes(), kLightBlue, kWhite);
    stepMarks_.assign(steppingOrder().size(), true);
}

void PartyRegister::refuseNumber() {
    Command6->setEnabled(false);
    setBrowsingButtonsEnabled(true);
    lock_->release();
}

void PartyRegister::Command8_Click() {
    if (state_ != RecordState::Adding) return;
    const auto order = steppingOrder();
    size_t first = 0;
    while (first < stepMarks_.size() && !stepMarks_[first])
        ++first;
    if (first >= order.size()) return;
    QLineEdit* box = order[first];
    if (box != Text11 && first + 1 < order.size()) {
        markStep(box, false);
        QLineEdit* next = order[first + 1];
        next->setFocus(Qt::TabFocusReason);
        markStep(next, true);
        return;
    }
    if (box == Text11) {
        if (!checkDiscount()) {
            Text11->setFocus(Qt::OtherFocusReason);
            Text11->selectAll();
            return;
        }
        TurnOffT11LF = true;
    }
    markStep(box, false);
    update();
}

bool PartyRegister::checkDiscount() {
    st().SkipSelectAll = false;
    const settings::NumberCheck r =
        settings::checkNumber(Text11->text(), QStringLiteral("0.00"), true);
    if (r.ok) {
        if (r.text != Text11->text()) Text11->setText(r.text);
        return true;
    }
    st().SkipSelectAll = true;
    ui::refuseNumber(Text11, r);
    return false;
}

void PartyRegister::discountLeft() {
    if (TurnOffT11LF || state_ == RecordState::Browsing) return;
    if (checkDiscount()) return;
    // After the focus change in progress has landed.
    QMetaObject::invokeMethod(
        this, [this] { Text11->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void PartyRegister::Command19_Click() {
    if (!recordsReady()) return;
    if (Text6->text().isEmpty()) {
        platform::beep();
        requeryQuietly();
        showCurrent();
        return;
    }
    if (!lock_->take()) {
        showLockFailure();
        return;
    }
    try {
        records_->rows().edit();
    } catch (const DbError& e) {
        lock_->release();
        showFailure(QStringLiteral("This record cannot be edited."), e.message());
        requeryQuietly();
        showCurrent();
        return;
    }
    // The stored row, which another till may have changed since it was shown.
    showCurrent();
    std::vector<QWidget*> boxes = markedBoxes();
    boxes.push_back(Combo1);
    paintBoxes(boxes, kBlack, kLightCyan);
    state_ = RecordState::Editing;
    EnableStuff1();
    DisableStuff2();
    Command19->setEnabled(false);
    Text6->setEnabled(false);
    Command2->setText(QStringLiteral("&Update"));
}

bool PartyRegister::writeBoxes() {
    platform::Recordset& rows = records_->rows();
    if (!rows.editing()) {
        // A failed store closed the row: open it again for the next try.
        if (state_ == RecordState::Adding)
            rows.addNew();
        else
            rows.edit();
    }
    for (const Bound& b : boundBoxes()) {
        if (b.box == Text6 && state_ == RecordState::Editing) continue; // the number never changes
        const QString text = boxValue(b.box);
        if (b.field == QLatin1String("NormalDC"))
            // The suppliers' hidden box stays empty: the field keeps the 0
            // that the file holds for a number nobody gave.
            rows.setField(b.field, data::parseNumber(text));
        else
            rows.setField(b.field, text);
    }
    return true;
}

void PartyRegister::update() {
    if (Text6->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please complete boxes prior to updating database!"),
                         MsgIcon::Warning, QStringLiteral("Missing Data"));
        Text6->setFocus();
        keys_->setDefaultButton(browsingDefault());
        return;
    }
    if (!ui::recheckLengths(this, Command2)) return;
    // A discount past the bound is never stored as some other number: it
    // stays in its box to be edited.
    if (Text11->isVisible() && data::checkAmount(Text11->text()) == data::AmountCheck::TooLarge) {
        settings::warnTooLarge(Text11->text());
        st().SkipSelectAll = true;
        Text11->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        writeBoxes();
        records_->rows().update();
    } catch (const DbError& e) {
        // Nothing is lost: the window stays as it is, with what was typed,
        // and the operator can try again or abandon the change.
        bool gone = false;
        if (state_ == RecordState::Editing) {
            const qint64 key = records_->rows().key();
            try {
                gone = records_->rowGone(key);
            } catch (const DbError&) {
            }
        }
        if (gone) {
            showFailure(QStringLiteral("This record was deleted at another till, so the changes "
                                       "could not be stored."),
                        QString());
            endRecordChange();
            requeryQuietly();
            showCurrent();
            return;
        }
        if (e.tooLong()) {
            platform::MsgBox(settings::tooLongBox(e.limit()));
        } else {
            showFailure(QStringLiteral("The record could not be stored. What you typed is still "
                                       "here: try Update again, or Cancel (no update) to leave "
                                       "it."),
                        e.message());
        }
        Command6->setEnabled(true);
        return;
    }
    endRecordChange();
    records_->rows().moveLast();
    showCurrent();
    Text6->setFocus();
    if (Check7->isChecked()) {
        keys_->setDefaultButton(Command2);
        // The next Add, once this one has returned; it waits at its prompt.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (state_ == RecordState::Browsing && Check7->isChecked()) Command2_Click();
            },
            Qt::QueuedConnection);
    }
}

void PartyRegister::endRecordChange() {
    state_ = RecordState::Browsing;
    Text6->setEnabled(true);
    Command2->setText(QStringLiteral("&Add ") + config_.noun);
    Command5->setEnabled(true);
    Frame3->setEnabled(true);
    Command6->setEnabled(false);
    keys_->setDefaultButton(browsingDefault());
    whiteBoxes();
    if (!lock_->release()) showLockFailure();
    DisableStuff1();
    EnableStuff2();
}

void PartyRegister::Command6_Click() {
    if (state_ == RecordState::Browsing) return;
    Check7->setChecked(false);
    TurnOffT11LF = false;
    // The new row was never stored: it is dropped, and nothing stored is
    // deleted in its place.
    if (records_) records_->rows().cancelUpdate();
    endRecordChange();
    requeryQuietly();
    showCurrent();
}

// ------------------------------------------------------------------ delete, trash

void PartyRegister::Command5_Click() {
    TurnOffT11LF = false;
    if (!platform::AskYesNo(QStringLiteral("Are you sure you wish to Delete this item?"),
                            QStringLiteral("Delete Item?")))
        return;
    if (!recordsReady()) return;
    RegisterLockScope held(*lock_);
    if (!held.taken()) {
        showLockFailure();
        return;
    }
    if (!records_->hasCurrent()) return;
    try {
        records_->deleteCurrent();
    } catch (const DbError& e) {
        showFailure(QStringLiteral("This record could not be deleted."), e.message());
    }
    showCurrent();
}

void PartyRegister::Image4_Click() {
    if (!recordsReady()) return;
    if (!config_.trashNotice.isEmpty())
        platform::MsgBox(config_.trashNotice, MsgIcon::Information,
                         QStringLiteral("Record Trashing"));
    const bool onlyThis = Check4->isChecked();
    const QString number = Text6->text();
    if (!settings::adminGate(onlyThis ? config_.trashPromptOne : config_.trashPromptAll,
                             config_.trashTitle, settings::RefusalForm::Standard,
                             settings::settings().text(QStringLiteral("AdminPW"))))
        return;
    if (!platform::AskYesNo(config_.trashQuestion, config_.trashQuestionTitle, MsgIcon::Critical)) {
        platform::MsgBox(QStringLiteral("Request cancelled - all records remain."),
                         MsgIcon::Information, QStringLiteral("Request Cancelled"));
        return;
    }
    RegisterLockScope held(*lock_);
    if (!held.taken()) {
        showLockFailure();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        records_->trash(onlyThis ? std::optional<QString>(number) : std::nullopt);
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        showFailure(QStringLiteral("The records could not be trashed; none were removed."),
                    e.message());
        return;
    }
    QApplication::restoreOverrideCursor();
    showCurrent();
    platform::MsgBox(config_.trashedText, MsgIcon::Information, QStringLiteral("Database Cleared"));
}

void PartyRegister::Image1_Click() {
    platform::MsgBox(config_.helpText, MsgIcon::Information, config_.helpTitle);
}

// ------------------------------------------------------------------ reports

ReportOutcome PartyRegister::viewReport(const ReportDraw& draw) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    setPreviewFlag();
    const ReportStyle style = startReport(QDateTime::currentDateTime());
    auto& page = Forms::get<startup::Form61>();
    page.showPage();
    platform::ListingPager pager = page.pager([this, &page] {
        // The page alone stays up while the operator decides.
        Forms::hide(*this);
        if (auto* screen = ifLoaded<sales::Form1>()) Forms::hide(*screen);
        page.showPage();
        QApplication::restoreOverrideCursor();
        const bool yes = platform::askNextPage();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    });
    pager.begin();
    const ReportOutcome r = draw(page.surface(), style, [&pager] { return pager.lineDone(); });
    QApplication::restoreOverrideCursor();
    reportFailed(r);
    return r;
}

ReportOutcome PartyRegister::printReport(platform::Orientation orientation,
                                         const ReportDraw& draw) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::Printer& p = platform::printer();
    p.PageOrientation = orientation;
    setPreviewFlag();
    const ReportStyle style = startReport(QDateTime::currentDateTime());
    const ReportOutcome r = draw(p, style, {});
    const platform::PrintResult sent = p.EndDoc();
    QApplication::restoreOverrideCursor();
    reportFailed(r);
    if (!sent)
        platform::MsgBox(sent.message, MsgIcon::Warning,
                         QLatin1String(platform::kPrinterErrorTitle));
    return r;
}

void PartyRegister::reportFailed(const ReportOutcome& r) {
    if (r.end != ReportEnd::Failed) return;
    showFailure(QStringLiteral("The report could not read all its records, so it stops where the "
                               "reading failed, shows no totals and is marked \"Report "
                               "incomplete\"."),
                r.error);
}

PartyRegister::ReportDraw PartyRegister::registerReport() {
    const bool onlyOwing = Option2->isChecked();
    return [this, onlyOwing](platform::TwipsSurface& s, const ReportStyle& style,
                             const RowGate& gate) {
        const OpenRows open = [this, onlyOwing]() -> ReportRows& {
            records_->reportOrder(sortEntry_, onlyOwing);
            reportOwing_ = onlyOwing;
            reportRows_ = std::make_unique<RecordsetRows>(records_->rows());
            return *reportRows_;
        };
        return drawRegisterReport(s, style, config_, onlyOwing, open, gate);
    };
}

void PartyRegister::afterRegisterReport(const ReportOutcome& r) {
    reportRows_.reset();
    const bool owing = std::exchange(reportOwing_, false);
    try {
        records_->afterReport(sortEntry_, owing, r.end == ReportEnd::Stopped);
    } catch (const DbError&) {
        // The register keeps the report's rows; the next find or sort
        // replaces them.
    }
    showCurrent();
}

void PartyRegister::Command3_Click() {
    if (state_ != RecordState::Browsing || !recordsReady()) return;
    afterRegisterReport(viewReport(registerReport()));
}

void PartyRegister::Command4_Click() {
    if (state_ != RecordState::Browsing || !recordsReady()) return;
    afterRegisterReport(printReport(Check6->isChecked() ? platform::Orientation::Landscape
                                                        : platform::Orientation::Portrait,
                                    registerReport()));
}

// ------------------------------------------------------------------ captions

void PartyRegister::loadCaptions() {
    try {
        constant_ = data::openLocalFile(QStringLiteral("Constant.mdb"));
        QStringList fields;
        for (int i = 1; i <= 5; ++i)
            fields << platform::quoteIdentifier(config_.captionPrefix + QString::number(i));
        const auto rows = constant_->query(QStringLiteral("SELECT ID, %1 FROM Table2 ORDER BY ID "
                                                          "LIMIT 1")
                                               .arg(fields.join(QStringLiteral(", "))));
        if (rows.empty()) return;
        captionRow_ = rows.front()[0].toLongLong();
        for (size_t i = 0; i < 5; ++i) {
            storedCaptions_[i] = rows.front()[i + 1].toString();
            UserCaptions[i]->setText(storedCaptions_[i]);
        }
    } catch (const DbError&) {
        constant_.reset();
    }
}

void PartyRegister::storeCaption(int index) {
    const auto i = static_cast<size_t>(index);
    const QString text = UserCaptions[i]->text();
    if (!constant_ || captionRow_ == 0 || text == storedCaptions_[i]) return;
    try {
        constant_->exec(
            QStringLiteral("UPDATE Table2 SET %1 = ? WHERE ID = ?")
                .arg(platform::quoteIdentifier(config_.captionPrefix + QString::number(index + 1))),
            {text, captionRow_});
        storedCaptions_[i] = text;
    } catch (const DbError& e) {
        showFailure(QStringLiteral("The caption could not be stored."), e.message());
    }
}

} // namespace bv::registers

namespace bv::registers::layout {

QPixmap trashPicture(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = size / 16.0;
    p.setPen(QPen(QColor(64, 64, 64), u));
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(3 * u, 4 * u, 10 * u, 1.5 * u));
    p.drawRect(QRectF(6.5 * u, 2.5 * u, 3 * u, 1.5 * u));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4 * u, 5.5 * u, 8 * u, 9 * u));
    for (double x : {6.0, 8.0, 10.0})
        p.drawLine(QPointF(x * u, 7 * u), QPointF(x * u, 13 * u));
    return pm;
}

QColor signColour(double value) {
    switch (balanceColour(value)) {
    case 9:
        return {0, 0, 255};
    case 12:
        return {255, 0, 0};
    default:
        return {0, 0, 0};
    }
}

} // namespace bv::registers::layout
