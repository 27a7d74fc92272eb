#include "startup/prefs_pages_ui.h"

#include "core/state.h"
#include "core/till_interlock.h"
#include "data/interlock.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/seams.h"
#include "sales/group_titles.h"
#include "sales/item_grid.h"
#include "sales/sales_screen_ui.h"
#include "startup/installed_printers_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <initializer_list>
#include <type_traits>

namespace bv::startup {

using namespace Qt::StringLiterals;
using platform::MsgIcon;
using ui::Forms;

namespace {

// The pages' texts are long and the pages must read at 640 x 480: they ask
// for Arial, which is narrower than the fallback the design's MS Sans Serif
// gets here.
QFont pageFont() {
    QFont font(u"Arial"_s);
    font.setPointSizeF(8.25);
    return font;
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// A check box whose caption wraps onto further lines when it does not fit,
// and that takes a press anywhere on it: several captions of the pages are a
// sentence long.
class WrapCheck : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        QStyleOptionButton indicator = opt;
        indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
        const QRect textRect = rect().adjusted(indicator.rect.right() + 1 + gap, 0, 0, 0);
        style()->drawItemText(&p, textRect,
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap |
                                  Qt::TextShowMnemonic,
                              palette(), isEnabled(), caption, QPalette::WindowText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect;
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A drop-down whose text is checked on leaving it, as a number box is: the
// editable font-size boxes and the copies list.
class ComboLeaveCheck : public QObject {
public:
    ComboLeaveCheck(QComboBox* combo, std::function<bool()> check)
        : QObject(combo), combo_(combo), check_(std::move(check)) {
        combo->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != combo_ || event->type() != QEvent::FocusOut || checking_) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window or the combo's own list took the focus: not a leave.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (!combo_->isVisible() || !combo_->window()->isVisible()) return false;
        core::state().SkipSelectAll = false;
        checking_ = true;
        if (!check_()) {
            core::state().SkipSelectAll = true;
            combo_->setFocus(Qt::OtherFocusReason);
        }
        checking_ = false;
        return false;
    }

private:
    QComboBox* combo_;
    std::function<bool()> check_;
    bool checking_ = false;
};

void setRadioChecked(QButtonGroup* group, QRadioButton* radio) {
    if (radio) {
        radio->setChecked(true);
        return;
    }
    // No choice stored: no radio selected, as the design shows it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

QString askMasked(const QString& prompt, const QString& title) {
    platform::InputBoxRequest req;
    req.prompt = prompt;
    req.title = title;
    req.masked = true;
    const platform::InputBoxResult r = platform::InputBox(req);
    return r.accepted ? r.text : QString();
}

// Best effort: a typed password is not left lying in memory.
void wipe(QString& s) {
    s.fill(QChar(u'\0'));
    s.clear();
}

} // namespace

// ------------------------------------------------------------------ PrefsPage

PrefsPage::PrefsPage(settings::Page page) : page_(page), values_(&settings::settings().page(page)) {
    setWindowTitle(settings::pageCaption(page));
    setObjectName(QString::fromLatin1(metaObject()->className()));
    // Full screen, a fixed border and no control box: the tabs and OK are
    // the ways off the page.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(pageFont());
    installPageHooks();
    // Full screen on the design canvas; Form_Load scales it.
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);

    // A press on a tab or OK leaves the focus where it is: the box being
    // edited is then checked by the tab or OK itself, which refuses to go
    // on with a bad value.
    auto tab = [this](const char* name, const QString& caption, int k) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        ui::setTwipsGeometry(b, 60 + 1365 * k, 6780, 1290, 360);
        return b;
    };
    TabGeneral = tab("TabGeneral", settings::tabCaption(settings::Page::General), 0);
    TabSettings = tab("TabSettings", settings::tabCaption(settings::Page::Pos), 1);
    TabPrinting1 = tab("TabPrinting1", settings::tabCaption(settings::Page::Printing1), 2);
    TabPrinting2 = tab("TabPrinting2", settings::tabCaption(settings::Page::Printing2), 3);
    TabBlank = tab("TabBlank", QString(), 4);
    TabNetworking = tab("TabNetworking", settings::tabCaption(settings::Page::Networking), 5);
    CommandOK = tab("CommandOK", u"&OK"_s, 6);
    for (settings::Page target : settings::kAllPages)
        connect(tabButton(target), &QPushButton::clicked, this,
                [this, target] { Tab_Click(target); });
    connect(CommandOK, &QPushButton::clicked, this, &PrefsPage::CommandOK_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(CommandOK);

    connect(values_.data(), &settings::PageValues::changed, this, &PrefsPage::fieldChanged);
}

PrefsPage::~PrefsPage() = default;

QPushButton* PrefsPage::tabButton(settings::Page p) const {
    switch (p) {
    case settings::Page::General:
        return TabGeneral;
    case settings::Page::Pos:
        return TabSettings;
    case settings::Page::Printing1:
        return TabPrinting1;
    case settings::Page::Printing2:
        return TabPrinting2;
    case settings::Page::Networking:
        return TabNetworking;
    }
    return nullptr;
}

QWidget* PrefsPage::control(const QString& field) const {
    auto it = controls_.find(field.toLower());
    return it == controls_.end() ? nullptr : it->second;
}

void PrefsPage::Form_Load() {
    ui::ScaleFormToScreen(this);
    setWindowState(Qt::WindowFullScreen);
}

void PrefsPage::Form_Activate() {
    for (settings::Page p : settings::kAllPages)
        tabButton(p)->setEnabled(p != page_);
    // The tab row was made first, so Tab comes to it after the page's own
    // controls; the page opens on its first control.
    const std::initializer_list<QWidget*> row = {
        TabGeneral, TabSettings, TabPrinting1, TabPrinting2, TabBlank, TabNetworking, CommandOK};
    QWidget* focus = focusWidget();
    if (focus && std::find(row.begin(), row.end(), focus) == row.end()) return;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
            std::find(row.begin(), row.end(), w) == row.end()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void PrefsPage::Form_Unload() {
    // From here on the window no longer speaks for the page: the values may
    // be dropped before the window is deleted.
    if (values_) disconnect(values_.data(), nullptr, this, nullptr);
    values_ = nullptr;
}

void PrefsPage::tell(const settings::PageOutcome& outcome) {
    if (outcome) return;
    if (outcome.beep) platform::beep();
    QPointer<QWidget> box = outcome.field.isEmpty() ? nullptr : control(outcome.field);
    if (outcome.message) platform::MsgBox(*outcome.message);
    if (box && box->isEnabled() && ui::designVisible(box)) {
        core::state().SkipSelectAll = true;
        box->setFocus(Qt::OtherFocusReason);
    }
}

void PrefsPage::Tab_Click(settings::Page target) {
    if (target == page_ || !values_) return;
    if (!recheckBoxes(tabButton(target))) return;
    if (const settings::PageOutcome r = settings::settings().leaveByTab(page_, target); !r) {
        tell(r);
        return;
    }
    PrefsPage& next = pageWindow(target);
    Forms::show(next);
    next.setEnabled(true);
    Forms::hide(*this);
}

void PrefsPage::CommandOK_Click() {
    if (!values_ || !recheckBoxes(CommandOK)) return;
    // This window may be unloaded by the OK: only the outcome is used after.
    const settings::PageOutcome r = settings::settings().ok(page_);
    if (!r) tell(r);
}

bool PrefsPage::checkNumberBox(QLineEdit* box, const QString& field) {
    const settings::NumberCheck r = settings::checkPageNumber(field, box->text());
    if (r.ok) return true;
    ui::refuseNumber(box, r);
    return false;
}

bool PrefsPage::recheckBoxes(const QWidget* trigger) {
    if (!ui::recheckLengths(this, trigger)) return false;
    for (const NumberBox& n : numberBoxes_) {
        if (!n.box->isEnabled() || !values_ || !values_->isChanged(n.field)) continue;
        if (n.check()) continue;
        core::state().SkipSelectAll = true;
        n.box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void PrefsPage::onField(const QString& field, std::function<void()> refresh) {
    refresh();
    refreshers_[field.toLower()].push_back(std::move(refresh));
}

void PrefsPage::fieldChanged(const QString& field) {
    auto it = refreshers_.find(field.toLower());
    if (it == refreshers_.end()) return;
    for (const auto& refresh : it->second)
        refresh();
}

QGroupBox* PrefsPage::frame(const char* name, const QString& caption, At at, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent ? parent : this);
    f->setObjectName(QString::fromLatin1(name));
    ui::setTwipsGeometry(f, at.left, at.top, at.width, at.height);
    return f;
}

QLabel* PrefsPage::text(QWidget* parent, const char* name, const QString& caption, At at) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::setTwipsGeometry(l, at.left, at.top, at.width, at.height);
    return l;
}

QCheckBox* PrefsPage::check(QWidget* parent, const char* name, const QString& caption,
                            const QString& field, At at) {
    auto* cb = new WrapCheck(caption, parent);
    cb->setObjectName(QString::fromLatin1(name));
    ui::setTwipsGeometry(cb, at.left, at.top, at.width, at.height);
    controls_.emplace(field.toLower(), cb);
    onField(field, [this, cb, field] {
        if (values_) cb->setChecked(values_->flag(field));
    });
    connect(cb, &QCheckBox::toggled, this, [this, field](bool on) {
        if (values_) settings::settings().set(field, on);
    });
    return cb;
}

QLineEdit* PrefsPage::box(QWidget* parent, const char* name, const QString& field, At at,
                          bool selectAll) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ui::setTwipsGeometry(e, at.left, at.top, at.width, at.height);
    controls_.emplace(field.toLower(), e);
    onField(field, [this, e, field] {
        if (!values_ || e->text() == values_->text(field)) return;
        // Filled from the record (or by a rule): the start of the text shows.
        e->setText(values_->text(field));
        e->setCursorPosition(0);
    });
    // The box's text as it is now, not the signal's: a change rule may have
    // replaced it while this change was on its way.
    connect(e, &QLineEdit::textChanged, this, [this, e, field] {
        if (values_) settings::settings().set(field, e->text());
    });
    if (selectAll) ui::attachSelectAll(e);
    if (settings::numberField(field)) {
        ui::attachLeaveCheck(e, [this, e, field] {
            const bool ok = checkNumberBox(e, field);
            if (keepSkip_.count(e)) core::state().SkipSelectAll = true;
            return ok;
        });
        numberBoxes_.push_back({e, field, [this, e, field] { return checkNumberBox(e, field); }});
    }
    if (const int limit = settings::lengthLimit(field); limit > 0) ui::attachLengthCheck(e, limit);
    return e;
}

QComboBox* PrefsPage::combo(QWidget* parent, const char* name, const QString& field,
                            const QStringList& entries, bool editable, At at) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(entries);
    ui::setTwipsGeometry(c, at.left, at.top, at.width, at.height);
    controls_.emplace(field.toLower(), c);
    onField(field, [this, c, field, editable] {
        if (!values_) return;
        const QString v = values_->text(field);
        if (editable) {
            if (c->currentText() != v) c->setEditText(v);
            return;
        }
        const int i = c->findText(v);
        if (c->currentIndex() != i) c->setCurrentIndex(i);
    });
    connect(c, &QComboBox::currentTextChanged, this, [this, c, field, editable] {
        // A list without a choice says nothing about the field.
        if (!values_ || (!editable && c->currentIndex() < 0)) return;
        settings::settings().set(field, c->currentText());
    });
    if (settings::numberField(field)) {
        auto check = [c, field] {
            // A list with nothing chosen holds nothing to check.
            if (!c->isEditable() && c->currentIndex() < 0) return true;
            const settings::NumberCheck r = settings::checkPageNumber(field, c->currentText());
            if (r.ok) return true;
            platform::beep();
            if (c->isEditable())
                c->setEditText(r.text);
            else
                c->setCurrentIndex(c->findText(r.text));
            return false;
        };
        new ComboLeaveCheck(c, check);
        numberBoxes_.push_back({c, field, check});
    }
    return c;
}

QListWidget* PrefsPage::list(QWidget* parent, const char* name, const QString& field,
                             const QStringList& entries, At at) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->addItems(entries);
    ui::setTwipsGeometry(l, at.left, at.top, at.width, at.height);
    controls_.emplace(field.toLower(), l);
    onField(field, [this, l, field] {
        if (!values_) return;
        const auto found = l->findItems(values_->text(field), Qt::MatchExactly);
        const int row = found.isEmpty() ? -1 : l->row(found.front());
        if (l->currentRow() != row) l->setCurrentRow(row);
    });
    // Only an entry chosen (selected) is a value. Tab coming into a list
    // with none chosen makes its first entry current without choosing it:
    // that stays no choice. A click makes the entry current before it
    // selects it, so both signals are followed.
    auto choose = [this, l, field] {
        const int row = l->currentRow();
        if (!values_ || row < 0 || !l->item(row)->isSelected()) return;
        settings::settings().set(field, l->item(row)->text());
    };
    connect(l, &QListWidget::currentRowChanged, this, choose);
    connect(l, &QListWidget::itemSelectionChanged, this, choose);
    return l;
}

QRadioButton* PrefsPage::radio(QWidget* parent, const char* name, const QString& caption,
                               QButtonGroup* group, At at) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    group->addButton(r);
    ui::setTwipsGeometry(r, at.left, at.top, at.width, at.height);
    return r;
}

QPushButton* PrefsPage::button(QWidget* parent, const char* name, const QString& caption, At at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    ui::setTwipsGeometry(b, at.left, at.top, at.width, at.height);
    return b;
}

ui::ToolIcon* PrefsPage::helpIcon(QWidget* parent, const char* name, At at) {
    auto* i = new ui::ToolIcon(parent);
    i->setObjectName(QString::fromLatin1(name));
    i->setPixmap(ui::toolPicture(ui::ToolPicture::Help, settings::twipsToPixels(at.width), true));
    i->setScaledContents(true);
    ui::setTwipsGeometry(i, at.left, at.top, at.width, at.height);
    return i;
}

// ---------------------------------------------------------------------- Form5

Form5::Form5() : PrefsPage(settings::Page::General) {
    // Security, then the touchscreen fonts, down the left; the sales screen's
    // defaults and stock control in the middle; the stock database's
    // defaults on the right, the price categories along the foot.
    FrameSecurity = frame("FrameSecurity", u"Security"_s, {60, 30, 3240, 5610});
    text(FrameSecurity, "LabelSecurity",
         u"Select which access level you require users to have. User Names and Passwords are "
         "set up using the Security icon under Maintenance."_s,
         {120, 270, 3000, 815});
    auto* security = new QButtonGroup(this);
    Option4 = radio(FrameSecurity, "Option4", u"User Password access"_s, security,
                    {120, 1095, 3000, 255});
    Option5 =
        radio(FrameSecurity, "Option5", u"User Name access"_s, security, {120, 1350, 3000, 255});
    Option6 = radio(FrameSecurity, "Option6", u"Free access (no security)"_s, security,
                    {120, 1605, 3000, 255});
    Check7 = check(FrameSecurity, "Check7", {}, u"Sec4"_s, {0, 0, 0, 0});
    Check8 = check(FrameSecurity, "Check8", {}, u"Sec5"_s, {0, 0, 0, 0});
    Check9 = check(FrameSecurity, "Check9", {}, u"Sec6"_s, {0, 0, 0, 0});
    for (QCheckBox* hidden : {Check7, Check8, Check9})
        hidden->setVisible(false);
    Command2 = button(FrameSecurity, "Command2", u"Set Admin &Password"_s, {120, 1890, 1950, 360});
    Text13 = box(FrameSecurity, "Text13", u"AdminPW"_s, {0, 0, 0, 0}, false);
    Text13->setVisible(false);
    text(FrameSecurity, "LabelLocks",
         u"Tick boxes to stop user access to the areas shown (Admin Password required):"_s,
         {120, 2280, 3000, 615});
    const struct {
        QCheckBox** box;
        const char* name;
        const char* caption;
        const char* field;
    } locks[] = {{&Check16, "Check16", "Price Changing", "YN3"},
                 {&Check11, "Check11", "Group (Category) setup", "CatSetup"},
                 {&Check13, "Check13", "Stock database", "StockDB"},
                 {&Check10, "Check10", "User Names and Passwords setup", "UserSetup"},
                 {&Check12, "Check12", "Trash Sales records", "DelSales"},
                 {&Check15, "Check15", "Trash Sales Summary", "DelTotals"},
                 {&Check6, "Check6", "Till access", "TillAccess"}};
    int y = 2910;
    for (const auto& l : locks) {
        *l.box = check(FrameSecurity, l.name, QString::fromLatin1(l.caption),
                       QString::fromLatin1(l.field), {120, y, 3000, 255});
        y += 270;
    }
    Check2 = check(FrameSecurity, "Check2", u"Force LogIn after each transaction"_s, u"DelTotals"_s,
                   {120, 4800, 3000, 255});
    setTextColour(Check2, Qt::red);
    // One field stands behind the two boxes; the owner is told so here.
    DelTotalsNote = text(FrameSecurity, "DelTotalsNote",
                         u"Trash Sales Summary and Force LogIn are one setting: ticking one "
                         "ticks both."_s,
                         {120, 5070, 3000, 420});

    FrameFonts = frame("FrameFonts", u"Touchscreen Fonts"_s, {60, 5700, 3240, 1020});
    text(FrameFonts, "LabelFonts", u"Set your optimum font sizes:"_s, {120, 270, 3000, 195});
    const QStringList sizes = {u"6"_s,  u"8"_s,  u"10"_s, u"12"_s, u"14"_s,
                               u"16"_s, u"18"_s, u"20"_s, u"22"_s, u"24"_s};
    auto* itemsLabel =
        text(FrameFonts, "LabelItemsFont", u"Items Font Size:"_s, {120, 480, 1440, 195});
    Combo1 = combo(FrameFonts, "Combo1", u"Group01"_s, sizes, true, {120, 675, 900, 300});
    auto* groupsLabel =
        text(FrameFonts, "LabelGroupsFont", u"Groups Font size:"_s, {1620, 480, 1440, 195});
    Combo2 = combo(FrameFonts, "Combo2", u"Group02"_s, sizes, true, {1620, 675, 900, 300});
    itemsLabel->setBuddy(Combo1);
    groupsLabel->setBuddy(Combo2);

    FrameBarcode =
        frame("FrameBarcode", u"Barcode Reader and Auto-Return"_s, {3360, 30, 3120, 1215});
    Check18 = check(FrameBarcode, "Check18", u"Use Barcode Reader by default."_s, u"Barcoder"_s,
                    {120, 270, 2880, 255});
    Check3 = check(FrameBarcode, "Check3",
                   u"Use Auto-Return (to the Stock Selector or Barcode Reader) by default."_s,
                   u"AutoReturn"_s, {120, 570, 2880, 585});

    // A tick and its explanation: the frame's caption names the setting.
    auto explained = [this](const char* frameName, const QString& caption, int top, int height,
                            const char* boxName, const QString& field, const QString& help,
                            int lines, QGroupBox** frameOut) {
        *frameOut = frame(frameName, caption, {3360, top, 3120, height});
        QCheckBox* tick = check(*frameOut, boxName, {}, field, {120, 300, 270, 270});
        text(*frameOut, (QByteArray(boxName) + "Text").constData(), help,
             {420, 270, 2580, 200 * lines + 15});
        return tick;
    };
    Check104 =
        explained("FrameRestore", u"Restore Balances"_s, 1290, 1110, "Check104", u"RestBal"_s,
                  u"Check to have Till balance and Turnover to be restored "
                  "automatically upon booting Brevant (recommended)."_s,
                  4, &FrameRestore);
    Check1 = explained("FrameStock", u"Stock Control"_s, 2445, 915, "Check1", u"StockCon1"_s,
                       u"Tick this box to maintain accurate stock level records and to "
                       "activate the low stock alarm feature."_s,
                       3, &FrameStock);
    Check4 = explained("FramePriceEntry", u"Stock Price Entry"_s, 3405, 1215, "Check4",
                       u"StockPriceEntry"_s,
                       u"Ticking this box provides Selling Price entry by Price, rather than "
                       "the normal Profit default."_s,
                       3, &FramePriceEntry);
    Check5 = check(FramePriceEntry, "Check5", u"Include Tax by default?"_s, u"InclTaxInPrice"_s,
                   {120, 900, 2880, 255});

    FrameDefaults = frame("FrameDefaults", u"Inventory Defaults"_s, {6540, 30, 3000, 3915});
    text(FrameDefaults, "LabelDefaults",
         u"New Stock Database items will include the following. Overtype for other values on "
         "database form."_s,
         {120, 270, 2760, 615});
    text(FrameDefaults, "LabelTaxNames", u"Note: Tax field names defined in Prefs - Printing 2."_s,
         {120, 900, 2760, 405});
    auto defaultRow = [this](const char* name, const QString& caption, const QString& field,
                             int top) {
        QLabel* l = text(FrameDefaults, (QByteArray(name) + "Label").constData(), caption,
                         {120, top + 30, 1080, 270});
        QLineEdit* b = box(FrameDefaults, name, field, {1230, top, 750, 300});
        l->setBuddy(b);
        return b;
    };
    Text16 = defaultRow("Text16", u"Profit"_s, u"ProfitDef"_s, 1320);
    text(FrameDefaults, "LabelProfitPercent", u"%"_s, {2010, 1350, 240, 270});
    Text4 = defaultRow("Text4", u"Min Stock"_s, u"MinStockDef"_s, 1650);
    Text5 = defaultRow("Text5", u"Reorder Level"_s, u"ReorderDef"_s, 1980);
    // The tax column headers are this page's own copy of the tax names, the
    // design's captions while no name is set.
    const QString tax1 = values()->text(u"Group05"_s);
    const QString tax2 = values()->text(u"Group06"_s);
    Label13 =
        text(FrameDefaults, "Label13", tax1.isEmpty() ? u"Tax 1"_s : tax1, {990, 2340, 840, 195});
    Label67 =
        text(FrameDefaults, "Label67", tax2.isEmpty() ? u"Tax 2"_s : tax2, {1890, 2340, 840, 195});
    Label67->setEnabled(false);
    const struct {
        const char* level;
        QLineEdit** first;
        const char* firstName;
        const char* firstField;
        QLineEdit** second;
        const char* secondName;
        const char* secondField;
    } taxes[] = {{"Price A", &Text17, "Text17", "TaxDef", &Text19, "Text19", "Tax2Def"},
                 {"Price B", &Text6, "Text6", "TaxDefB", &Text7, "Text7", "Tax2DefB"},
                 {"Price C", &Text8, "Text8", "TaxDefC", &Text9, "Text9", "Tax2DefC"},
                 {"Special", &Text10, "Text10", "TaxDefS", &Text11, "Text11", "Tax2DefS"}};
    y = 2565;
    for (const auto& t : taxes) {
        text(FrameDefaults, (QByteArray(t.firstName) + "Level").constData(),
             QString::fromLatin1(t.level), {120, y + 30, 840, 270});
        // Only the first tax's Price A box selects its text on entry.
        *t.first = box(FrameDefaults, t.firstName, QString::fromLatin1(t.firstField),
                       {990, y, 840, 300}, t.first == &Text17);
        *t.second = box(FrameDefaults, t.secondName, QString::fromLatin1(t.secondField),
                        {1890, y, 840, 300}, false);
        (*t.second)->setEnabled(false);
        y += 330;
    }

    FrameCategories =
        frame("FrameCategories", u"Inventory Price Categories"_s, {3360, 4680, 6180, 2040});
    text(FrameCategories, "LabelCategories",
         u"Each inventory item may be assigned to any of these 5 categories. By checking the "
         "AutoFill boxes on the Inventory form, basic prices of B, C and Special will adjust "
         "according to these settings."_s,
         {120, 270, 2880, 1230});
    Check14 = check(FrameCategories, "Check14", u"Allow Autofill by default?"_s,
                    u"DefaultAutoFill"_s, {120, 1620, 2880, 270});
    const struct {
        const char* name;
        const char* caption;
        int left;
        int width;
    } columns[] = {{"LabelPriceCat", "Price Cat", 3060, 780},
                   {"LabelPriceB", "B %", 3870, 690},
                   {"LabelPriceC", "C %", 4620, 690},
                   {"LabelPriceS", "Special %", 5370, 780}};
    for (const auto& c : columns)
        text(FrameCategories, c.name, QString::fromLatin1(c.caption), {c.left, 270, c.width, 195});
    const char* bNames[] = {"Text21", "Text22", "Text23", "Text24", "Text25"};
    const char* cNames[] = {"Text26", "Text27", "Text28", "Text29", "Text30"};
    const char* sNames[] = {"Text32", "Text31", "Text15", "Text14", "Text12"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        const int top = 495 + 300 * static_cast<int>(i);
        auto* cat = new QLineEdit(n, FrameCategories);
        cat->setObjectName(u"PriceCat"_s + n);
        cat->setReadOnly(true);
        cat->setFocusPolicy(Qt::NoFocus);
        ui::setTwipsGeometry(cat, columns[0].left, top, 480, 285);
        PriceCat.at(i) = cat;
        PriceB.at(i) = box(FrameCategories, bNames[i], u"PriceB"_s + n,
                           {columns[1].left, top, columns[1].width, 285}, false);
        PriceC.at(i) = box(FrameCategories, cNames[i], u"PriceC"_s + n,
                           {columns[2].left, top, columns[2].width, 285}, false);
        PriceS.at(i) = box(FrameCategories, sNames[i], u"PriceS"_s + n,
                           {columns[3].left, top, 690, 285}, false);
    }

    Check105 = check(this, "Check105", u"Launch Backup on Exit?"_s, u"AutoBackup"_s,
                     {6600, 4050, 2880, 300});
    QFont bold = Check105->font();
    bold.setBold(true);
    Check105->setFont(bold);
    setTextColour(Check105, Qt::red);

    connect(Option4, &QRadioButton::clicked, this, &Form5::Option4_Click);
    connect(Option5, &QRadioButton::clicked, this, &Form5::Option5_Click);
    connect(Option6, &QRadioButton::clicked, this, &Form5::Option6_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);

    // The radios and the forced log-in box follow the flags, whoever sets
    // them (the restores of the log-in window and of the preference entry).
    auto followSecurity = [this, security] {
        if (!values()) return;
        const bool sec4 = values()->flag(u"Sec4"_s);
        const bool sec5 = values()->flag(u"Sec5"_s);
        const bool sec6 = values()->flag(u"Sec6"_s);
        setRadioChecked(security, sec4 ? Option4 : sec5 ? Option5 : sec6 ? Option6 : nullptr);
        if (sec4 || sec5 || sec6) Check2->setEnabled(!sec6);
    };
    for (const char* f : {"Sec4", "Sec5", "Sec6"})
        onField(QString::fromLatin1(f), followSecurity);
}

void Form5::resizeEvent(QResizeEvent* event) {
    PrefsPage::resizeEvent(event);
    ui::resizeHandshake();
}

void Form5::Option4_Click() {
    settings::settings().selectSecurity(2);
}

void Form5::Option5_Click() {
    settings::settings().selectSecurity(1);
}

void Form5::Option6_Click() {
    settings::settings().selectSecurity(0);
}

void Form5::Command2_Click() {
    if (!values()) return;
    const QString noChange = u"No Change"_s;
    QString old = askMasked(u"Enter Old Admin Password"_s, u"Change Admin Password"_s);
    const bool known = platform::verifyPassword(old, values()->text(u"AdminPW"_s));
    const bool oldEmpty = old.isEmpty();
    wipe(old);
    if (!known) {
        if (oldEmpty)
            platform::MsgBox(u"No password entered. Password unchanged!"_s, MsgIcon::Warning,
                             noChange);
        else
            platform::MsgBox(u"Wrong Password!"_s, MsgIcon::Warning, u"Admin Password Incorrect"_s);
        return;
    }
    QString first = askMasked(u"Enter New Password."_s, u"Change Admin Password."_s);
    QString second = askMasked(u"Re-enter New Password"_s, u"Change Admin Password"_s);
    const bool secondEmpty = second.isEmpty();
    const bool same = first == second;
    const std::optional<QString> stored =
        !secondEmpty && same ? platform::hashPassword(first) : std::nullopt;
    wipe(first);
    wipe(second);
    if (secondEmpty) {
        platform::MsgBox(u"No password entered. Password unchanged!"_s, MsgIcon::Warning, noChange);
        return;
    }
    if (!same) {
        platform::MsgBox(u"You entered different passwords. Passwords not changed!"_s,
                         MsgIcon::Warning, noChange);
        return;
    }
    if (!stored) {
        platform::MsgBox(u"The password could not be stored. Password unchanged!"_s,
                         MsgIcon::Warning, noChange);
        return;
    }
    settings::settings().setText(u"AdminPW"_s, *stored);
    platform::MsgBox(u"Password changed!"_s, MsgIcon::Information, u"New Password Logged"_s);
}

// --------------------------------------------------------------------- Prefs2

Prefs2::Prefs2() : PrefsPage(settings::Page::Pos) {
    const QString currency = core::state().settings.CurrencySymbol;
    auto currencyLabel = [this, &currency](QWidget* parent, const char* name, At at) {
        QLabel* l = text(parent, name, currency, at);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    FrameDiscounts = frame("FrameDiscounts", u"Auto-Discounts"_s, {60, 30, 3120, 3780});
    text(FrameDiscounts, "LabelDiscounts",
         u"All sales totals can have automatic discounts applied according to the settings you "
         "make here (the % DC is applied when the corresponding sales price is reached)."_s,
         {120, 270, 2880, 1230});
    CurrencyDiscount = text(FrameDiscounts, "CurrencyDiscount", currency, {120, 1530, 1320, 195});
    QLabel* percent = text(FrameDiscounts, "LabelPercent", u"%"_s, {1560, 1530, 1320, 195});
    CurrencyDiscount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    percent->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const char* dollNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    const char* percNames[] = {"Text6", "Text7", "Text8", "Text9", "Text10"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        const int top = 1755 + 330 * static_cast<int>(i);
        DCDoll.at(i) = box(FrameDiscounts, dollNames[i], u"DCDoll"_s + n, {120, top, 1320, 300});
        DCPerc.at(i) = box(FrameDiscounts, percNames[i], u"DCPerc"_s + n, {1560, top, 1320, 300});
    }
    Check4 = check(FrameDiscounts, "Check4", u"Allow Auto-discounts?"_s, u"DCYN"_s,
                   {120, 3420, 2880, 270});

    FrameRounding = frame("FrameRounding", u"Price Rounding"_s, {60, 3870, 3120, 2850});
    text(FrameRounding, "LabelRounding",
         u"If you want the purchase total rounded (eg: a setting of 0.05 will round $ totals to "
         "5 cents), select the unit and choose No rounding, or rounding Nearest, Up or Down. "
         "Applies to CASH purchases only."_s,
         {120, 270, 2880, 1425});
    CurrencyRounding = currencyLabel(FrameRounding, "CurrencyRounding", {120, 1710, 270, 270});
    List1 =
        list(FrameRounding, "List1", u"RoundDoll"_s, {u"0.05"_s, u"0.10"_s}, {420, 1710, 900, 570});
    auto* rounding = new QButtonGroup(this);
    Option1 = radio(FrameRounding, "Option1", u"Up"_s, rounding, {1440, 1710, 1560, 255});
    Option2 = radio(FrameRounding, "Option2", u"Down"_s, rounding, {1440, 1980, 1560, 255});
    Option7 = radio(FrameRounding, "Option7", u"Nearest"_s, rounding, {1440, 2250, 1560, 255});
    Option3 = radio(FrameRounding, "Option3", u"No rounding"_s, rounding, {1440, 2520, 1560, 255});
    Check2 = check(FrameRounding, "Check2", {}, u"Round1"_s, {0, 0, 0, 0});
    Check5 = check(FrameRounding, "Check5", {}, u"Round2"_s, {0, 0, 0, 0});
    Check14 = check(FrameRounding, "Check14", {}, u"Round4"_s, {0, 0, 0, 0});
    Check6 = check(FrameRounding, "Check6", {}, u"Round3"_s, {0, 0, 0, 0});
    for (QCheckBox* hidden : {Check2, Check5, Check14, Check6})
        hidden->setVisible(false);

    FrameFloorLimit = frame("FrameFloorLimit", u"Floor Limit"_s, {3240, 30, 3120, 1740});
    text(FrameFloorLimit, "LabelFloorLimit",
         u"Some Credit Cards have a maximum sales limit placed upon the merchant. If you wish to "
         "use, place your limit in the following box. Credit Card sales above this limit will "
         "alarm."_s,
         {120, 270, 2880, 1080});
    CurrencyFloorLimit =
        currencyLabel(FrameFloorLimit, "CurrencyFloorLimit", {120, 1365, 270, 270});
    Text14 = box(FrameFloorLimit, "Text14", u"FloorLimit"_s, {420, 1350, 1200, 300});

    FrameCurrency = frame("FrameCurrency", u"Currency"_s, {3240, 1830, 3120, 1020});
    QLabel* prefix =
        text(FrameCurrency, "LabelCurrency", u"Currency prefix (eg: Fr)."_s, {120, 300, 2040, 270});
    Text12 = box(FrameCurrency, "Text12", u"Currency"_s, {2220, 270, 780, 300});
    QLabel* cheque =
        text(FrameCurrency, "LabelCheque", u"US or UK Cheque spelling:"_s, {120, 645, 2040, 270});
    Text15 = box(FrameCurrency, "Text15", u"Cheque"_s, {2220, 615, 780, 300});
    prefix->setBuddy(Text12);
    cheque->setBuddy(Text15);

    FrameFee = frame("FrameFee", u"Default Fee"_s, {3240, 2910, 3120, 1260});
    text(FrameFee, "LabelFee",
         u"Used if a default fee is to be added to cheque sales. Fee can be altered at sales "
         "time."_s,
         {120, 270, 2880, 615});
    CurrencyFee = currencyLabel(FrameFee, "CurrencyFee", {120, 915, 270, 270});
    Text11 = box(FrameFee, "Text11", u"Fee"_s, {420, 900, 1200, 300});

    FrameSortOrder = frame("FrameSortOrder", u"Touchscreen SortOrder"_s, {3240, 4230, 3120, 690});
    // The grid's own lists: what the page offers is what the grid can sort by.
    Combo1 = combo(FrameSortOrder, "Combo1", u"TSSortOrder"_s, sales::sortOrderChoices(), false,
                   {120, 270, 1680, 330});
    Combo2 = combo(FrameSortOrder, "Combo2", u"TSSortOrient"_s, sales::sortOrientChoices(), false,
                   {1920, 270, 1080, 330});

    FrameLoad = frame("FrameLoad", u"Inventory Load"_s, {3240, 4980, 3120, 690});
    Combo4 = combo(FrameLoad, "Combo4", u"StockLoad"_s, settings::stockLoadChoices(), false,
                   {120, 270, 1680, 330});
    HelpLoad = helpIcon(FrameLoad, "HelpLoad", {1920, 255, 360, 360});

    FrameSerial = frame("FrameSerial", u"EFTPOS and Cash Drawer"_s, {6420, 30, 3120, 4380});
    text(FrameSerial, "LabelSerial",
         u"Brevant allows 1-way data to your EFTPOS and/or Cash Drawer. Check your manuals and "
         "adjust if needed."_s,
         {120, 270, 2880, 615});
    auto portRow = [this](const char* portName, const QString& portField, const char* settingsName,
                          const QString& settingsField, int top, QLineEdit** port,
                          QLineEdit** serial) {
        QLabel* p = text(FrameSerial, (QByteArray(portName) + "Label").constData(), u"Port"_s,
                         {120, top + 30, 450, 270});
        *port = box(FrameSerial, portName, portField, {570, top, 450, 300});
        QLabel* s = text(FrameSerial, (QByteArray(settingsName) + "Label").constData(),
                         u"Settings"_s, {1140, top + 30, 660, 270});
        *serial = box(FrameSerial, settingsName, settingsField, {1830, top, 1170, 300});
        p->setBuddy(*port);
        s->setBuddy(*serial);
    };
    Check103 =
        check(FrameSerial, "Check103", u"Send EFTPOS?"_s, u"EFTPOS"_s, {120, 900, 2880, 255});
    portRow("Text109", u"CommPort"_s, "Text110", u"CommSet"_s, 1200, &Text109, &Text110);
    Check106 = check(FrameSerial, "Check106", u"Send Drawer-open ASCII?"_s, u"Drawer"_s,
                     {120, 1560, 2880, 255});
    portRow("Text113", u"DCommPort"_s, "Text112", u"DCommSet"_s, 1860, &Text113, &Text112);
    text(FrameSerial, "LabelDrawerOutput",
         u"Select character type, characters and pulse repeats to output to the drawer port:"_s,
         {120, 2220, 2880, 615});
    List101 = list(FrameSerial, "List101", u"DrawerASCII"_s,
                   {u"Alpha"_s, u"Chr"_s, u"Chr$"_s, u"Dec"_s, u"Hex"_s, u"Oct"_s},
                   {120, 2850, 1080, 1440});
    Text122 = box(FrameSerial, "Text122", u"DOpening"_s, {1320, 2850, 780, 300});
    // The pulse count is never empty, 0 or a fraction (Text13_Change).
    Text13 = box(FrameSerial, "Text13", u"Group10"_s, {2220, 2850, 780, 300});
    HelpDrawer = helpIcon(FrameSerial, "HelpDrawer", {1320, 3270, 360, 360});

    FrameItemCode = frame("FrameItemCode", u"Barcode or Inventory No"_s, {6420, 4470, 3120, 1530});
    text(FrameItemCode, "LabelItemCode",
         u"Select whether you want the item Inventory No or Barcode No to be printed on "
         "Receipts; Reports etc."_s,
         {120, 270, 2880, 815});
    auto* itemCode = new QButtonGroup(this);
    Option8 = radio(FrameItemCode, "Option8", u"Inventory No"_s, itemCode, {120, 1155, 1320, 255});
    Option9 = radio(FrameItemCode, "Option9", u"Barcode"_s, itemCode, {1500, 1155, 1080, 255});
    HelpItemCode = helpIcon(FrameItemCode, "HelpItemCode", {2640, 1110, 360, 360});
    Check18 = check(FrameItemCode, "Check18", {}, u"YN1"_s, {0, 0, 0, 0});
    Check19 = check(FrameItemCode, "Check19", {}, u"YN2"_s, {0, 0, 0, 0});
    Check18->setVisible(false);
    Check19->setVisible(false);

    connect(Option1, &QRadioButton::clicked, this, [] { settings::settings().selectRounding(1); });
    connect(Option2, &QRadioButton::clicked, this, [] { settings::settings().selectRounding(2); });
    connect(Option3, &QRadioButton::clicked, this, [] { settings::settings().selectRounding(0); });
    connect(Option7, &QRadioButton::clicked, this, [] { settings::settings().selectRounding(3); });
    connect(Option8, &QRadioButton::clicked, this,
            [] { settings::settings().selectItemCode(true); });
    connect(Option9, &QRadioButton::clicked, this,
            [] { settings::settings().selectItemCode(false); });
    connect(Text13, &QLineEdit::textChanged, this, &Prefs2::Text13_Change);
    connect(HelpItemCode, &ui::ToolIcon::clicked, this, &Prefs2::HelpItemCode_Click);
    connect(HelpDrawer, &ui::ToolIcon::clicked, this, &Prefs2::HelpDrawer_Click);
    connect(HelpLoad, &ui::ToolIcon::clicked, this, &Prefs2::HelpLoad_Click);
    // Leaving the fee or the pulse box keeps the next box from selecting its
    // text, whatever the number was.
    keepSkipSelectAllOnLeave(Text11);
    keepSkipSelectAllOnLeave(Text13);

    auto followRounding = [this, rounding] {
        if (!values()) return;
        QRadioButton* r = nullptr;
        if (values()->flag(u"Round1"_s))
            r = Option1;
        else if (values()->flag(u"Round2"_s))
            r = Option2;
        else if (values()->flag(u"Round4"_s))
            r = Option7;
        else if (values()->flag(u"Round3"_s))
            r = Option3;
        setRadioChecked(rounding, r);
    };
    for (const char* f : {"Round1", "Round2", "Round3", "Round4"})
        onField(QString::fromLatin1(f), followRounding);
    auto followItemCode = [this, itemCode] {
        if (!values()) return;
        QRadioButton* r = values()->flag(u"YN1"_s)   ? Option8
                          : values()->flag(u"YN2"_s) ? Option9
                                                     : nullptr;
        setRadioChecked(itemCode, r);
    };
    onField(u"YN1"_s, followItemCode);
    onField(u"YN2"_s, followItemCode);
}

void Prefs2::Form_Activate() {
    PrefsPage::Form_Activate();
    CurrencyFee->setText(core::state().settings.CurrencySymbol);
    CurrencyFloorLimit->setText(core::state().settings.CurrencySymbol);
    settings::settings().restoreItemCode();
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(false);
    settings::settings().restoreRounding();
}

void Prefs2::Text13_Change() {
    core::state().SkipSelectAll = true;
    if (!settings::checkPageNumber(u"Group10"_s, Text13->text()).ok) {
        platform::beep();
        Text13->setText(u"1"_s);
    }
}

void Prefs2::HelpItemCode_Click() {
    platform::MsgBox(u"Note that the title Stock Number is used for your Reports title, "
                     "irrespective of whether you select Barcode or Inventory numbers."_s,
                     MsgIcon::Information, u"Stock Numbers"_s);
}

void Prefs2::HelpDrawer_Click() {
    platform::MsgBox(u"Set pulse number on 1 typically, but if your drawer is too insensitive to "
                     "open (after the correct settings have been made), increase the number of "
                     "pulses."_s,
                     MsgIcon::Information, u"Cash Drawers"_s);
}

void Prefs2::HelpLoad_Click() {
    platform::MsgBox(u"If you intend to use the Inventory List means of selecting stock, the list "
                     "can be auto-loaded by selection here."_s,
                     MsgIcon::Information, u"Inventory List Loading"_s);
}

// --------------------------------------------------------------------- Prefs3

Prefs3::Prefs3() : PrefsPage(settings::Page::Printing1) {
    const QString yellow = u"QLineEdit { background: #ffff00; }"_s;

    FramePositioning = frame("FramePositioning", u"Print Positioning"_s, {60, 30, 3120, 3900});
    text(FramePositioning, "LabelPositioning",
         u"Select how far from the page top to start print details; allowing sufficient space "
         "for your letterhead. A setting of 2500 is typical. The setting will automatically "
         "adjust if you choose to have Brevant print your company details."_s,
         {120, 270, 2880, 1950});
    Text107 = box(FramePositioning, "Text107", u"CustTwips"_s, {120, 2340, 900, 300});
    text(FramePositioning, "LabelTwips", u"twips"_s, {1080, 2370, 600, 270});
    text(FramePositioning, "LabelInch", u"1440 twips = 1 inch = 25.4 mm"_s, {120, 2730, 2880, 270});

    FrameSalesPrinting = frame("FrameSalesPrinting", u"Sales Printing"_s, {3240, 2970, 6300, 960});
    Check101 = check(FrameSalesPrinting, "Check101", u"Allow prints?"_s, u"DefPrint"_s,
                     {120, 270, 2100, 270});
    Check202 = check(FrameSalesPrinting, "Check202", u"Ask before printing?"_s, u"PrintAsk"_s,
                     {2340, 270, 2400, 270});
    QLabel* copies = text(FrameSalesPrinting, "LabelCopies",
                          u"Number of non-roll printer copies:"_s, {120, 615, 3000, 270});
    Combo2 = combo(FrameSalesPrinting, "Combo2", u"T4"_s, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s},
                   false, {3180, 570, 840, 330});
    copies->setBuddy(Combo2);

    FrameRoll = frame("FrameRoll", u"Roll Prints"_s, {3240, 30, 6300, 2130});
    QLabel* rollSize = text(FrameRoll, "LabelRollSize", u"Font size"_s, {120, 300, 810, 270});
    Text207 = box(FrameRoll, "Text207", u"RollSize"_s, {960, 270, 600, 300});
    Text207->setStyleSheet(yellow);
    rollSize->setBuddy(Text207);
    QLabel* rollFont =
        text(FrameRoll, "LabelRollFont", u"Roll Print Font Name:"_s, {1740, 300, 1740, 270});
    // "Arial" until a value is loaded: the record's own initial value.
    Combo1 = combo(FrameRoll, "Combo1", u"T2"_s, {u"Arial"_s}, true, {3510, 270, 1500, 330});
    rollFont->setBuddy(Combo1);
    CommandFillFonts =
        button(FrameRoll, "CommandFillFonts", u"Fill &Fonts"_s, {5070, 255, 1080, 360});
    text(FrameRoll, "LabelRollPositions", u"Print positioning (integer twips):"_s,
         {120, 900, 2400, 270});
    const char* twipsNames[] = {"Text203", "Text204", "Text205", "Text206"};
    const char* twipsCaptions[] = {"Item", "Qty", "@", "Total"};
    for (size_t i = 0; i < 4; ++i) {
        const int left = 2520 + 780 * static_cast<int>(i);
        QLabel* heading = text(FrameRoll, (QByteArray(twipsNames[i]) + "Label").constData(),
                               QString::fromLatin1(twipsCaptions[i]), {left, 660, 720, 195});
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        TwipsBox.at(i) = box(FrameRoll, twipsNames[i], u"Twips"_s + QString::number(i + 1),
                             {left, 870, 720, 300});
    }
    HelpRoll = helpIcon(FrameRoll, "HelpRoll", {5700, 810, 360, 360});
    Check201 = check(FrameRoll, "Check201",
                     u"For Cash Sale receipts and Refunds, set roll printer as default?"_s,
                     u"RollDefault"_s, {120, 1230, 6060, 255});
    Check203 = check(FrameRoll, "Check203",
                     u"For Invoices and Job Costing, set roll printer as default?"_s,
                     u"InvToRoll"_s, {120, 1500, 6060, 255});
    Check205 = check(FrameRoll, "Check205", u"Auto-advance roll printer after sale?"_s,
                     u"AutoAdvance"_s, {120, 1770, 6060, 255});

    Check204 =
        check(this, "Check204", u"Charge Summary charges to include tax? Also see *Note below."_s,
              u"ItemsInclTax"_s, {3300, 2220, 6240, 270});
    NoteItemsInclTax =
        text(this, "NoteItemsInclTax",
             u"*Note: Tick if you want roll prints to include tax in item totals (right hand "
             "column). Leave blank if tax amount to be shown as an additional entry."_s,
             {3300, 2520, 6240, 420});

    FrameLayouts = frame("FrameLayouts", u"Screen and A4/Letter Prints"_s, {60, 3990, 9480, 2730});
    text(FrameLayouts, "LabelLayouts",
         u"Set your print positioning (integer twips). Typical settings are 500, 1500, 2500 etc, "
         "but these will vary depending on your screen resolution and font sizes selected. "_s,
         {120, 270, 9240, 415});
    auto* layouts = new QButtonGroup(this);
    const char* layoutNames[] = {"Option201", "Option202", "Option203", "Option204",
                                 "Option205", "Option206", "Option207", "Option208"};
    const char* layoutCaptions[] = {"Sales", "Reports - Sales", "Reports - Summary", "Stock"};
    const int layoutLefts[] = {1020, 2280, 4140, 6240};
    const int layoutWidths[] = {1200, 1800, 2040, 1200};
    for (size_t i = 0; i < 8; ++i) {
        const int top = i < 4 ? 690 : 960;
        if (i % 4 == 0)
            text(FrameLayouts, i == 0 ? "LabelScreen" : "LabelPrinter",
                 i == 0 ? u"Screen:"_s : u"Printer:"_s, {120, top, 900, 255});
        Option20x.at(i) =
            radio(FrameLayouts, layoutNames[i], QString::fromLatin1(layoutCaptions[i % 4]), layouts,
                  {layoutLefts[i % 4], top, layoutWidths[i % 4], 255});
        connect(Option20x.at(i), &QRadioButton::clicked, this,
                [this, i] { Option20x_Click(static_cast<int>(i)); });
    }
    for (size_t k = 0; k < 12; ++k) {
        const int left = 120 + 765 * static_cast<int>(k);
        auto* caption = text(FrameLayouts, "", QString::number(k + 1), {left, 1230, 735, 405});
        caption->setObjectName(u"ColumnCaption%1"_s.arg(k + 1));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        ColumnCaption.at(k) = caption;
        auto* e = new QLineEdit(FrameLayouts);
        e->setObjectName(u"ColumnPos%1"_s.arg(k + 1));
        ui::setTwipsGeometry(e, left, 1650, 735, 300);
        ColumnPos.at(k) = e;
        caption->setBuddy(e);
        ui::attachSelectAll(e);
        ui::attachLeaveCheck(e, [this, e] { return checkPositionBox(e); });
        // The editor's boxes are the loaded positions.
        connect(e, &QLineEdit::textChanged, this, [this, e, k] {
            if (values()) settings::settings().columns().ColumnPos.at(k) = e->text();
        });
    }
    FrameResolution =
        frame("FrameResolution", u"Screen Resolution"_s, {120, 2010, 3960, 660}, FrameLayouts);
    auto* resolution = new QButtonGroup(this);
    OptionLoRes =
        radio(FrameResolution, "OptionLoRes", u"640x480"_s, resolution, {120, 300, 1080, 270});
    OptionMedRes =
        radio(FrameResolution, "OptionMedRes", u"800x600"_s, resolution, {1260, 300, 1080, 270});
    OptionHiRes =
        radio(FrameResolution, "OptionHiRes", u"1024x768"_s, resolution, {2400, 300, 1080, 270});
    HelpResolution = helpIcon(FrameResolution, "HelpResolution", {3480, 240, 360, 360});
    connect(OptionLoRes, &QRadioButton::clicked, this, [this] { Resolution_Click(0); });
    connect(OptionMedRes, &QRadioButton::clicked, this, [this] { Resolution_Click(1); });
    connect(OptionHiRes, &QRadioButton::clicked, this, [this] { Resolution_Click(2); });
    text(FrameLayouts, "LabelFontSizes", u"Select Font sizes:"_s, {4260, 2040, 1500, 270});
    QLabel* screenSize = text(FrameLayouts, "LabelScreenSize", u"Screen"_s, {4260, 2370, 660, 270});
    TextSPrintSize = box(FrameLayouts, "TextSPrintSize", u"SPrintSize"_s, {4920, 2340, 600, 300});
    QLabel* printerSize =
        text(FrameLayouts, "LabelPrinterSize", u"Printer"_s, {5640, 2370, 660, 270});
    TextPPrintSize = box(FrameLayouts, "TextPPrintSize", u"PPrintSize"_s, {6300, 2340, 600, 300});
    TextPPrintSize->setStyleSheet(yellow);
    screenSize->setBuddy(TextSPrintSize);
    printerSize->setBuddy(TextPPrintSize);
    CommandEdit = button(FrameLayouts, "CommandEdit", u"&Edit"_s, {7920, 2160, 1320, 420});

    connect(CommandEdit, &QPushButton::clicked, this, &Prefs3::CommandEdit_Click);
    connect(CommandFillFonts, &QPushButton::clicked, this, &Prefs3::CommandFillFonts_Click);
    connect(HelpRoll, &ui::ToolIcon::clicked, this, &Prefs3::HelpRoll_Click);
    connect(HelpResolution, &ui::ToolIcon::clicked, this, &Prefs3::HelpResolution_Click);
    setEditMode(false);

    // The tax box follows the Printing 2 page's tax-data tick.
    settings::PageValues& printing2 = settings::settings().page(settings::Page::Printing2);
    followPrintTax(printing2.flag(u"PrintTax"_s));
    connect(&printing2, &settings::PageValues::changed, this, [this](const QString& field) {
        if (values() && field == QLatin1String("PrintTax"))
            followPrintTax(settings::settings().flag(u"PrintTax"_s));
    });
}

void Prefs3::followPrintTax(bool printTax) {
    Check204->setEnabled(printTax);
    NoteItemsInclTax->setEnabled(printTax);
}

void Prefs3::Form_Activate() {
    PrefsPage::Form_Activate();
    if (!values()) return;
    Option20x.at(0)->setChecked(true);
    Option20x_Click(0);
    const int res = values()->flag(u"LoRes"_s) ? 0 : values()->flag(u"MedRes"_s) ? 1 : 2;
    (res == 0 ? OptionLoRes : res == 1 ? OptionMedRes : OptionHiRes)->setChecked(true);
    Resolution_Click(res);
}

void Prefs3::Option20x_Click(int index) {
    if (!values()) return;
    using Loader = void (*)();
    static const Loader loaders[] = {settings::PreOption201click, settings::PreOption202Click,
                                     settings::PreOption203Click, settings::PreOption204Click,
                                     settings::PreOption205Click, settings::PreOption206Click,
                                     settings::PreOption207Click, settings::PreOption208Click};
    loaders[index]();
    showLoaded();
}

void Prefs3::showLoaded() {
    const settings::ColumnLayout& c = settings::settings().columns();
    for (size_t k = 0; k < 12; ++k) {
        if (ColumnPos.at(k)->text() != c.ColumnPos.at(k))
            ColumnPos.at(k)->setText(c.ColumnPos.at(k));
        ColumnCaption.at(k)->setText(c.Caption.at(k));
    }
}

void Prefs3::Resolution_Click(int resolution) {
    if (!values()) return;
    static const char* mult[] = {"1", "1.25", "1.6"};
    settings::settings().setFlag(u"LoRes"_s, resolution == 0);
    settings::settings().setFlag(u"MedRes"_s, resolution == 1);
    settings::settings().setFlag(u"HiRes"_s, resolution == 2);
    settings::settings().setText(u"PrintMult"_s, QString::fromLatin1(mult[resolution]));
}

bool Prefs3::checkPositionBox(QLineEdit* box) {
    const settings::NumberCheck r = settings::checkLayoutPosition(box->text());
    if (r.ok) return true;
    ui::refuseNumber(box, r);
    return false;
}

int Prefs3::selectedLayout() const {
    for (size_t i = 0; i < 8; ++i)
        if (Option20x.at(i)->isChecked()) return static_cast<int>(i);
    return -1;
}

void Prefs3::setEditMode(bool on) {
    editing_ = on;
    CommandEdit->setText(on ? u"&Update"_s : u"&Edit"_s);
    for (settings::Page p : settings::kAllPages)
        if (p != page()) tabButton(p)->setEnabled(!on);
    CommandOK->setEnabled(!on);
    for (QRadioButton* r : {OptionLoRes, OptionMedRes, OptionHiRes})
        r->setEnabled(on);
    // Columns the selected layout does not use cannot be edited.
    for (size_t k = 0; k < 12; ++k)
        ColumnPos.at(k)->setEnabled(on && (k < 6 || !ColumnCaption.at(k)->text().isEmpty()));
    TextSPrintSize->setEnabled(on);
    TextPPrintSize->setEnabled(on);
    const int selected = selectedLayout();
    for (size_t i = 0; i < 8; ++i)
        Option20x.at(i)->setEnabled(!on || selected < 0 || static_cast<int>(i) == selected);
}

void Prefs3::CommandEdit_Click() {
    if (!values()) return;
    if (!editing_) {
        setEditMode(true);
        return;
    }
    // An access key leaves the focus in the box being edited: its check
    // runs here, and the editor stays open on a refusal.
    if (!recheckBoxes(CommandEdit)) return;
    for (QLineEdit* e : ColumnPos) {
        if (!e->isEnabled() || checkPositionBox(e)) continue;
        core::state().SkipSelectAll = true;
        e->setFocus(Qt::OtherFocusReason);
        return;
    }
    setEditMode(false);
    settings::applyPreviewPageHeight();
    const int selected = selectedLayout();
    if (selected >= 0) {
        const QString prefix = settings::layoutPrefix(static_cast<settings::Layout>(selected));
        for (size_t k = 0; k < 12; ++k)
            settings::settings().setText(prefix + QString::number(k + 1), ColumnPos.at(k)->text());
    }
    const settings::SaveResult r = values()->write(settings::Record::PrintSettings);
    if (!r) platform::MsgBox(r.message, MsgIcon::Warning, r.title);
}

void Prefs3::CommandFillFonts_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(QFontDatabase::families());
    // The name in the box stays; the stored name changes only when another
    // is picked.
    Combo1->setEditText(name);
    QApplication::restoreOverrideCursor();
}

void Prefs3::HelpRoll_Click() {
    platform::MsgBox(
        u"For Receipt, Invoice, Refunds and Job Costing prints, Brevant allows the use of "
        "Roll-type printers to be selected as the default printer. Type the appropriate Index "
        "number for your printers (configure in your Windows control panel) into the boxes and "
        "adjust the x-axis print positioning in the boxes below for your roll size. Roll prints "
        "provide a restricted quantity of information. *Typical settings for Star SP300-series "
        "are: 100; 2000; 3200; 4600 - printer paper width set to 900."_s,
        MsgIcon::Information, u"Roll Prints"_s);
}

void Prefs3::HelpResolution_Click() {
    platform::MsgBox(u"It is recommended that you set your screen resolution to display maximum "
                     "output data on your screen. At higher resolutions, the screen may not be "
                     "utilised fully unless your resolution is set correctly."_s,
                     MsgIcon::Information, u"Setting Screen Resolution"_s);
}

// --------------------------------------------------------------------- Prefs4

Prefs4::Prefs4() : PrefsPage(settings::Page::Printing2) {
    auto row = [this](QWidget* parent, const char* name, const QString& caption,
                      const QString& field, int top, int labelWidth, int boxWidth) {
        QLabel* l = text(parent, (QByteArray(name) + "Label").constData(), caption,
                         {120, top + 30, labelWidth, 270});
        QLineEdit* b = box(parent, name, field, {120 + labelWidth, top, boxWidth, 300});
        l->setBuddy(b);
        return b;
    };

    FrameTax = frame("FrameTax", u"Tax"_s, {60, 30, 4680, 2160});
    text(FrameTax, "LabelTax",
         u"Brevant has provision for value-added taxes such as VAT and GST to be applied to all "
         "items individually. Note: Always leave ticked if selling taxable items."_s,
         {120, 270, 4440, 615});
    QLabel* firstTax = text(FrameTax, "LabelFirstTax", u"First Tax Name"_s, {120, 930, 1500, 270});
    // The tax names have no length check and do not select their text.
    Text18 = box(FrameTax, "Text18", u"Group05"_s, {1680, 900, 1800, 300}, false);
    firstTax->setBuddy(Text18);
    LabelSecondTax = text(FrameTax, "LabelSecondTax", u"Second Tax Name"_s, {120, 1260, 1500, 270});
    Text20 = box(FrameTax, "Text20", u"Group06"_s, {1680, 1230, 1800, 300}, false);
    LabelSecondTax->setEnabled(false);
    Text20->setEnabled(false);
    Check102 = check(FrameTax, "Check102", u"Include Tax data on sales prints?"_s, u"PrintTax"_s,
                     {120, 1560, 4440, 255});
    Check103 = check(FrameTax, "Check103", u"Separate taxes on sales prints?"_s, u"PrintTax"_s,
                     {120, 1830, 4440, 255});
    Check103->setEnabled(false);

    FrameTitles = frame("FrameTitles", u"Sales Print Titles"_s, {60, 2250, 4680, 1740});
    text(FrameTitles, "LabelTitles",
         u"Enter the print titles you would like to appear on your customer prints. Leave blank "
         "for no title."_s,
         {120, 270, 4440, 415});
    Text121 = row(FrameTitles, "Text121", u"Cash Sale"_s, u"PrintTitle1"_s, 705, 1560, 2760);
    Text102 = row(FrameTitles, "Text102", u"Charge"_s, u"PrintTitle2"_s, 1035, 1560, 2760);
    Text104 = row(FrameTitles, "Text104", u"Job Costing"_s, u"PrintTitle4"_s, 1365, 1560, 2760);
    Text103 = box(FrameTitles, "Text103", u"PrintTitle3"_s, {0, 0, 0, 0}, false);
    Text103->setVisible(false);

    FrameFooters = frame("FrameFooters", u"Sales Print Footers"_s, {60, 4050, 4680, 2070});
    text(FrameFooters, "LabelFooters",
         u"Enter the print footer you would like to appear on your customer prints. Leave blank "
         "for no footer."_s,
         {120, 270, 4440, 415});
    Text101 = row(FrameFooters, "Text101", u"Cash Sale"_s, u"Footer1"_s, 705, 1320, 3120);
    Text105 = row(FrameFooters, "Text105", u"Charge"_s, u"Footer2"_s, 1035, 1320, 3120);
    Text108 = row(FrameFooters, "Text108", u"Job Costing"_s, u"Footer4"_s, 1365, 1320, 3120);
    Text106 = row(FrameFooters, "Text106", u"All (common)"_s, u"Footer3"_s, 1695, 1320, 3120);

    FrameCompany = frame("FrameCompany", u"Company"_s, {4800, 30, 4740, 4140});
    text(FrameCompany, "LabelCompany",
         u"Invoices; Receipts etc might normally be printed on your own letterheaded paper. But "
         "if you'd like Brevant to print your company details at the top of the page, complete "
         "the following."_s,
         {120, 270, 4500, 815});
    Check114 = check(FrameCompany, "Check114", u"Check to enable printing"_s, u"CoyCheck"_s,
                     {120, 1095, 4500, 255});
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* field;
        int width;
    } company[] = {{&Text120, "Text120", "Tax number", "IRDNo", 3180},
                   {&Text111, "Text111", "Merchant No", "Merchant", 3180},
                   {&Text114, "Text114", "Company Name", "CoyName", 3180},
                   {&Text115, "Text115", "Address1", "Address1", 3180},
                   {&Text116, "Text116", "Address2", "Address2", 3180},
                   {&Text117, "Text117", "State/ZIP", "CityState", 3180},
                   {&Text118, "Text118", "Phone No", "PhoneNo", 2160},
                   {&Text119, "Text119", "Fax No", "FaxNo", 2160}};
    int top = 1410;
    for (const auto& c : company) {
        *c.box = row(FrameCompany, c.name, QString::fromLatin1(c.caption),
                     QString::fromLatin1(c.field), top, 1320, c.width);
        top += 330;
    }

    FrameIndex = frame("FrameIndex", u"Index Numbers"_s, {4800, 4230, 4740, 2400});
    text(FrameIndex, "LabelIndex",
         u"To set up your printers to the appropriate paper size, click List Printers and assign "
         "a valid Index Number from the list shown."_s,
         {120, 270, 4500, 615});
    Text201 =
        row(FrameIndex, "Text201", u"A4/Letter print Index No"_s, u"A4Index"_s, 900, 2400, 750);
    Text202 = row(FrameIndex, "Text202", u"Roll print Index No"_s, u"RollIndex"_s, 1230, 2400, 750);
    Text1 = row(FrameIndex, "Text1", u"Ticket Writer print Index No"_s, u"T1"_s, 1560, 2400, 750);
    Command204 = button(FrameIndex, "Command204", u"&List Printers"_s, {120, 1980, 1800, 390});
    connect(Command204, &QPushButton::clicked, this, &Prefs4::Command204_Click);
}

void Prefs4::Command204_Click() {
    Form12& printers = Forms::get<Form12>();
    Forms::show(printers);
    printers.drawPrinterList();
    setEnabled(false);
}

// ------------------------------------------------------------------ MorePrefs

MorePrefs::MorePrefs() : PrefsPage(settings::Page::Networking) {
    FrameRemote = frame("FrameRemote", u"Remote Data Sources"_s, {60, 30, 9480, 3900});
    text(FrameRemote, "Label21",
         u"If you wish to network computers or use Brevant in a multi-user environment, you need "
         "to specify the path to your data server (unless held locally). Note that this form may "
         "also be useful in a single-computer environment where data files are located in "
         "folders other than that in which brevant.exe resides."_s,
         {120, 270, 9240, 615});
    QLabel* comp = text(FrameRemote, "Label22", u"Computer Name"_s, {120, 945, 1500, 270});
    T18 = box(FrameRemote, "T18", u"CompName"_s, {1620, 915, 2400, 300});
    QLabel* share = text(FrameRemote, "Label23", u"Share Drive Name"_s, {4200, 945, 1500, 270});
    T19 = box(FrameRemote, "T19", u"ShareName"_s, {5700, 915, 2400, 300});
    comp->setBuddy(T18);
    share->setBuddy(T19);
    I01 = helpIcon(FrameRemote, "I01", {8400, 900, 360, 360});
    text(FrameRemote, "Label1",
         u"Also specify your database file Locations, Formats, Names and Tables if required."_s,
         {120, 1305, 9240, 270});

    const struct {
        const char* name;
        const char* caption;
        int left;
        int width;
    } headings[] = {{"LabelLocation", "Location", 2280, 2040},
                    {"LabelConnect", "Connect to", 4380, 1500},
                    {"LabelDatabase", "Database Name", 5940, 1560},
                    {"LabelTable", "Table Name", 7560, 1080},
                    {"LabelSelect", "Select", 8700, 660}};
    for (const auto& h : headings)
        text(FrameRemote, h.name, QString::fromLatin1(h.caption), {h.left, 1620, h.width, 210});
    const QStringList connects = {
        u"Access"_s,      u"dBase III"_s, u"dBase IV"_s,   u"Paradox 3.x"_s,
        u"Paradox 4.x"_s, u"Btrieve"_s,   u"FoxPro 2.0"_s, u"FoxPro 2.5"_s,
        u"FoxPro 2.6"_s,  u"Excel 3.0"_s, u"Excel 4.0"_s,  u"Excel 5.0"_s,
        u"Excel 7.0"_s,   u"Excel 8.0"_s, u"Text"_s,       u"ODBC"_s};
    auto rowTop = [](int r) { return 1860 + 390 * r; };
    auto rowLabel = [this, &rowTop](const char* name, const QString& caption, int r) {
        text(FrameRemote, name, caption, {120, rowTop(r) + 30, 2100, 270});
    };
    auto location = [&](const char* name, const QString& field, int r) {
        return box(FrameRemote, name, field, {headings[0].left, rowTop(r), 2040, 300});
    };
    auto connectBox = [&](const char* name, const QString& field, int r) {
        QComboBox* c = combo(FrameRemote, name, field, connects, false,
                             {headings[1].left, rowTop(r), 1500, 330});
        // Only one kind of database is read, so the connect boxes are locked.
        c->setEnabled(false);
        return c;
    };
    auto database = [&](const char* name, const QString& field, int r) {
        return box(FrameRemote, name, field, {headings[2].left, rowTop(r), 1560, 300});
    };
    auto table = [&](const char* name, const QString& field, int r) {
        QLineEdit* b = box(FrameRemote, name, field, {headings[3].left, rowTop(r), 1080, 300});
        // Shown greyed, as nothing reads them, but open to typing.
        QPalette grey = b->palette();
        grey.setColor(QPalette::Base, QColor(192, 192, 192));
        b->setPalette(grey);
        return b;
    };
    auto selectBox = [&](const char* name, const QString& field, int r) {
        return check(FrameRemote, name, {}, field,
                     {headings[4].left + 150, rowTop(r) + 15, 270, 270});
    };
    rowLabel("LabelInventory", u"Inventory"_s, 0);
    T04 = location("T04", u"InventoryLocation"_s, 0);
    C01 = connectBox("C01", u"InventoryConnect"_s, 0);
    T01 = database("T01", u"InventoryName"_s, 0);
    T13 = table("T13", u"InventoryTable"_s, 0);
    Chk18 = selectBox("Chk18", u"InventoryNetwork"_s, 0);
    rowLabel("LabelCustomers", u"Customers and Suppliers"_s, 1);
    T02 = location("T02", u"CustomerLocation"_s, 1);
    C02 = connectBox("C02", u"CustomerConnect"_s, 1);
    T05 = database("T05", u"CustomerName"_s, 1);
    T12 = table("T12", u"CustomerTable"_s, 1);
    Chk01 = selectBox("Chk01", u"CustomerNetwork"_s, 1);
    rowLabel("LabelSales", u"Sales Records"_s, 2);
    T07 = location("T07", u"SalesRecordsLocation"_s, 2);
    Chk02 = selectBox("Chk02", u"YN6"_s, 2);
    rowLabel("LabelGlobal", u"Network Prefs"_s, 3);
    T03 = location("T03", u"GlobalLocation"_s, 3);
    Chk03 = selectBox("Chk03", u"GlobalNetwork"_s, 3);
    Chk04 = check(FrameRemote, "Chk04",
                  u"Use Selected Remote Data Paths? (Leave unticked if data is local)."_s,
                  u"LocalNetwork"_s, {120, 3510, 9240, 270});

    Image1 = helpIcon(this, "Image1", {120, 4080, 390, 390});
    Image7 = new ui::ToolIcon(this);
    Image7->setObjectName(u"Image7"_s);
    Image7->setPixmap(ui::toolPicture(ui::ToolPicture::Unlock, settings::twipsToPixels(495), true));
    Image7->setScaledContents(true);
    ui::setTwipsGeometry(Image7, 660, 4020, 495, 495);
    Label10 = text(this, "Label10", u"Defeat MultiUser Interlock"_s, {1260, 4140, 3000, 270});
    setTextColour(Label10, Qt::red);
    connect(I01, &ui::ToolIcon::clicked, this, &MorePrefs::I01_Click);
    connect(Image1, &ui::ToolIcon::clicked, this, &MorePrefs::Image1_Click);
    connect(Image7, &ui::ToolIcon::clicked, this, &MorePrefs::Image7_Click);
}

void MorePrefs::I01_Click() {
    platform::MsgBox(
        u"Notes: Currently only Microsoft Access databases are supported - changing Connect To "
        "and Table Name fields has no effect. Enter the full description of your database files "
        "(eg: Stock.mdb). Tick the corresponding Select box. Also tick the Use Selected Remote "
        "Data Paths? box to activate the settings you make. Press F1 (Help) for further "
        "information."_s,
        MsgIcon::Information, u"Settings Assistance"_s);
}

void MorePrefs::Image1_Click() {
    platform::MsgBox(
        u"Defeat Multiuser Interlock only needs to used in exceptional circumstances such as "
        "after your computer power supply fails when selecting an item (where the multiuser "
        "pessimistic interlock may be engaged) - the interlock automatically re-engages when "
        "inventory items are selected. To ensure multiuser conflicts do not occur, it is "
        "recommended that other computers running Brevant complete their sales and cease "
        "operations before proceeding."_s,
        MsgIcon::Information, u"Defeating MultiUser Interlock"_s);
}

void MorePrefs::Image7_Click() {
    if (!platform::AskYesNo(data::defeatQuestion(), data::defeatQuestionTitle(), MsgIcon::Question,
                            true))
        return;
    try {
        // The record this run's windows use, and this till's memory of the
        // locks it took, which the defeat clears as well.
        core::tillInterlock(sales::openGlobalPrefs()).DefeatInterlock();
    } catch (const platform::DbError& e) {
        platform::MsgBox(e.message(), MsgIcon::Critical, data::defeatDoneTitle());
        return;
    }
    platform::MsgBox(data::defeatDoneMessage(), MsgIcon::Information, data::defeatDoneTitle());
}

void MorePrefs::resizeEvent(QResizeEvent* event) {
    PrefsPage::resizeEvent(event);
    ui::resizeHandshake();
}

// -------------------------------------------------------------- the registry

namespace {

// Runs `f` with a null pointer of the window class of page `p`, so the two
// registry calls below name each class once.
template <class F> decltype(auto) forPageClass(settings::Page p, F&& f) {
    switch (p) {
    case settings::Page::Pos:
        return f(static_cast<Prefs2*>(nullptr));
    case settings::Page::Printing1:
        return f(static_cast<Prefs3*>(nullptr));
    case settings::Page::Printing2:
        return f(static_cast<Prefs4*>(nullptr));
    case settings::Page::Networking:
        return f(static_cast<MorePrefs*>(nullptr));
    case settings::Page::General:
        break;
    }
    return f(static_cast<Form5*>(nullptr));
}

} // namespace

PrefsPage& pageWindow(settings::Page p) {
    return forPageClass(p, [](auto* type) -> PrefsPage& {
        return Forms::get<std::remove_pointer_t<decltype(type)>>();
    });
}

bool pageWindowExists(settings::Page p) {
    return forPageClass(
        p, [](auto* type) { return Forms::exists<std::remove_pointer_t<decltype(type)>>(); });
}

void unloadPageWindows(settings::Page last) {
    for (settings::Page p : settings::kAllPages)
        if (p != last && pageWindowExists(p)) Forms::unload(pageWindow(p));
    if (pageWindowExists(last)) Forms::unload(pageWindow(last));
}

void installPageHooks() {
    settings::PrefsHooks& h = settings::settings().hooks();
    if (!h.unloadPageWindows)
        h.unloadPageWindows = [](settings::Page last) { unloadPageWindows(last); };
    if (!h.reopenLogin)
        h.reopenLogin = [] {
            // Afresh: the log-in window reads the new settings at its load.
            Forms::unload<startup::Form7>();
            Forms::show<startup::Form7>();
        };
    if (!h.enableHub)
        h.enableHub = [] {
            // Only a hub that is there: loading one now would open its files
            // for nothing.
            if (Forms::exists<Form14>()) Forms::get<Form14>().setEnabled(true);
        };
}

Form5& enterPreferences() {
    settings::settings().restoreSecurityOnEntry();
    Form5& general = Forms::get<Form5>();
    Forms::show(general);
    general.setEnabled(true);
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(false);
    return general;
}

} // namespace bv::startup
