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
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
#include "ui/tool_pictures_ui.h"
#include "ui/window_support_ui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <type_traits>

namespace bv::startup {

using namespace Qt::StringLiterals;
using platform::MsgIcon;
using ui::Forms;

namespace {

constexpr int kPairsPerRow = 3;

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

// A refusal of the page protocol, told as the store decided it.
void tell(const settings::PageOutcome& outcome) {
    if (outcome) return;
    if (outcome.beep) platform::beep();
    if (outcome.message) platform::MsgBox(*outcome.message);
}

QString askMasked(const QString& prompt, const QString& title) {
    platform::InputBoxRequest req;
    req.prompt = prompt;
    req.title = title;
    req.masked = true;
    const platform::InputBoxResult r = platform::InputBox(req);
    return r.accepted ? r.text : QString();
}

} // namespace

// ------------------------------------------------------------------ PrefsPage

PrefsPage::PrefsPage(settings::Page page) : page_(page), values_(&settings::settings().page(page)) {
    setWindowTitle(settings::pageCaption(page));
    setObjectName(QString::fromLatin1(metaObject()->className()));
    installPageHooks();
    // Full screen on the design canvas; Form_Load scales it.
    ui::setTwipsGeometry(this, 0, 0, 9600, 7200);

    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    outer->addLayout(grid_);
    outer->addStretch(1);

    auto* tabs = new QHBoxLayout;
    auto tab = [this, tabs](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        tabs->addWidget(b);
        return b;
    };
    TabGeneral = tab("TabGeneral", settings::tabCaption(settings::Page::General));
    TabSettings = tab("TabSettings", settings::tabCaption(settings::Page::Pos));
    TabPrinting1 = tab("TabPrinting1", settings::tabCaption(settings::Page::Printing1));
    TabPrinting2 = tab("TabPrinting2", settings::tabCaption(settings::Page::Printing2));
    TabBlank = tab("TabBlank", QString());
    TabNetworking = tab("TabNetworking", settings::tabCaption(settings::Page::Networking));
    CommandOK = tab("CommandOK", u"&OK"_s);
    outer->addLayout(tabs);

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

void PrefsPage::Form_Load() {
    ui::ScaleFormToScreen(this);
}

void PrefsPage::Form_Activate() {
    for (settings::Page p : settings::kAllPages)
        tabButton(p)->setEnabled(p != page_);
}

void PrefsPage::Form_Unload() {
    // From here on the window no longer speaks for the page: the values may
    // be dropped before the window is deleted.
    if (values_) disconnect(values_.data(), nullptr, this, nullptr);
    values_ = nullptr;
}

void PrefsPage::Tab_Click(settings::Page target) {
    if (target == page_ || !values_) return;
    // A box left for another window was never checked; the store refuses
    // the text as well, but here the focus goes back to the box.
    if (!ui::recheckLengths(this, tabButton(target))) return;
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
    if (!values_) return;
    if (!ui::recheckLengths(this, CommandOK)) return;
    // This window may be unloaded by the OK: only the outcome is used after.
    tell(settings::settings().ok(page_));
}

void PrefsPage::place(QWidget* w, const QString& caption) {
    if (!caption.isEmpty()) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        grid_->addWidget(l, row_, column_ * 2);
    }
    grid_->addWidget(w, row_, column_ * 2 + 1);
    if (++column_ == kPairsPerRow) newRow();
}

void PrefsPage::newRow() {
    if (column_ == 0) return;
    ++row_;
    column_ = 0;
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

QCheckBox* PrefsPage::check(const char* name, const QString& caption, const QString& field) {
    auto* cb = new QCheckBox(caption, this);
    cb->setObjectName(QString::fromLatin1(name));
    place(cb, {});
    onField(field, [this, cb, field] {
        if (values_) cb->setChecked(values_->flag(field));
    });
    connect(cb, &QCheckBox::toggled, this, [this, field](bool on) {
        if (values_) settings::settings().set(field, on);
    });
    return cb;
}

QLineEdit* PrefsPage::box(const char* name, const QString& caption, const QString& field,
                          const char* fallback, int limit, bool selectAll) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    place(e, caption);
    onField(field, [this, e, field] {
        if (values_ && e->text() != values_->text(field)) e->setText(values_->text(field));
    });
    // The box's text as it is now, not the signal's: a change rule may have
    // replaced it while this change was on its way.
    connect(e, &QLineEdit::textChanged, this, [this, e, field] {
        if (values_) settings::settings().set(field, e->text());
    });
    if (selectAll) ui::attachSelectAll(e);
    if (fallback) ui::attachNumberCheck(e, QString::fromLatin1(fallback));
    if (limit > 0) ui::attachLengthCheck(e, limit);
    return e;
}

QComboBox* PrefsPage::combo(const char* name, const QString& caption, const QString& field,
                            const QStringList& entries, bool editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(entries);
    place(c, caption);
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
    return c;
}

QListWidget* PrefsPage::list(const char* name, const QString& caption, const QString& field,
                             const QStringList& entries) {
    auto* l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(name));
    l->addItems(entries);
    l->setMaximumHeight(80);
    place(l, caption);
    onField(field, [this, l, field] {
        if (!values_) return;
        const auto found = l->findItems(values_->text(field), Qt::MatchExactly);
        const int row = found.isEmpty() ? -1 : l->row(found.front());
        if (l->currentRow() != row) l->setCurrentRow(row);
    });
    connect(l, &QListWidget::currentRowChanged, this, [this, l, field](int row) {
        if (!values_ || row < 0) return;
        settings::settings().set(field, l->item(row)->text());
    });
    return l;
}

QRadioButton* PrefsPage::radio(const char* name, const QString& caption, QButtonGroup* group) {
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(QString::fromLatin1(name));
    group->addButton(r);
    place(r, {});
    return r;
}

QLabel* PrefsPage::label(const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QString::fromLatin1(name));
    place(l, {});
    return l;
}

// ---------------------------------------------------------------------- Form5

Form5::Form5() : PrefsPage(settings::Page::General) {
    auto* security = new QButtonGroup(this);
    Option4 = radio("Option4", u"User Password access"_s, security);
    Option5 = radio("Option5", u"User Name access"_s, security);
    Option6 = radio("Option6", u"Free access (no security)"_s, security);
    newRow();
    Check7 = check("Check7", {}, u"Sec4"_s);
    Check8 = check("Check8", {}, u"Sec5"_s);
    Check9 = check("Check9", {}, u"Sec6"_s);
    for (QCheckBox* hidden : {Check7, Check8, Check9})
        hidden->setVisible(false);
    newRow();
    Check16 = check("Check16", u"Price Changing"_s, u"YN3"_s);
    Check11 = check("Check11", u"Group (Category) setup"_s, u"CatSetup"_s);
    Check13 = check("Check13", u"Stock database"_s, u"StockDB"_s);
    Check10 = check("Check10", u"User Names and Passwords setup"_s, u"UserSetup"_s);
    Check12 = check("Check12", u"Trash Sales records"_s, u"DelSales"_s);
    Check15 = check("Check15", u"Trash Sales Summary"_s, u"DelTotals"_s);
    Check6 = check("Check6", u"Till access"_s, u"TillAccess"_s);
    Check2 = check("Check2", u"Force LogIn after each transaction"_s, u"DelTotals"_s);
    Check2->setStyleSheet(u"color: red"_s);
    Command2 = new QPushButton(u"Set Admin &Password"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command2->setAutoDefault(false);
    place(Command2, {});
    Text13 = box("Text13", {}, u"AdminPW"_s, nullptr, 0, false);
    Text13->setVisible(false);
    newRow();

    const QStringList sizes = {u"6"_s,  u"8"_s,  u"10"_s, u"12"_s, u"14"_s,
                               u"16"_s, u"18"_s, u"20"_s, u"22"_s, u"24"_s};
    Combo1 = combo("Combo1", u"Items Font Size:"_s, u"Group01"_s, sizes, true);
    Combo2 = combo("Combo2", u"Groups Font size:"_s, u"Group02"_s, sizes, true);
    for (QComboBox* c : {Combo1, Combo2})
        ui::attachNumberCheck(c->lineEdit(), u"8"_s);
    newRow();
    Check18 = check("Check18", u"Use Barcode Reader by default."_s, u"Barcoder"_s);
    Check3 = check("Check3",
                   u"Use Auto-Return (to the Stock Selector or Barcode Reader) by "
                   "default."_s,
                   u"AutoReturn"_s);
    Check104 = check("Check104", u"Restore Balances"_s, u"RestBal"_s);
    Check1 = check("Check1", u"Stock Control"_s, u"StockCon1"_s);
    Check4 = check("Check4", u"Stock Price Entry"_s, u"StockPriceEntry"_s);
    Check5 = check("Check5", u"Include Tax by default?"_s, u"InclTaxInPrice"_s);
    newRow();

    const char* zero = "0.00";
    Text16 = box("Text16", u"Profit"_s, u"ProfitDef"_s, zero);
    Text4 = box("Text4", u"Min Stock"_s, u"MinStockDef"_s, zero);
    Text5 = box("Text5", u"Reorder Level"_s, u"ReorderDef"_s, zero);
    newRow();
    // The tax column headers are this page's own copy of the tax names.
    Label13 = label("Label13", values()->text(u"Group05"_s));
    Label67 = label("Label67", values()->text(u"Group06"_s));
    Label67->setEnabled(false);
    newRow();
    Text17 = box("Text17", u"Price A"_s, u"TaxDef"_s, zero);
    Text6 = box("Text6", u"Price B"_s, u"TaxDefB"_s, zero, 0, false);
    Text8 = box("Text8", u"Price C"_s, u"TaxDefC"_s, zero, 0, false);
    Text10 = box("Text10", u"Special"_s, u"TaxDefS"_s, zero, 0, false);
    newRow();
    Text19 = box("Text19", u"Price A"_s, u"Tax2Def"_s, zero, 0, false);
    Text7 = box("Text7", u"Price B"_s, u"Tax2DefB"_s, zero, 0, false);
    Text9 = box("Text9", u"Price C"_s, u"Tax2DefC"_s, zero, 0, false);
    Text11 = box("Text11", u"Special"_s, u"Tax2DefS"_s, zero, 0, false);
    for (QLineEdit* e : {Text19, Text7, Text9, Text11})
        e->setEnabled(false);
    newRow();
    const char* bNames[] = {"Text21", "Text22", "Text23", "Text24", "Text25"};
    const char* cNames[] = {"Text26", "Text27", "Text28", "Text29", "Text30"};
    const char* sNames[] = {"Text32", "Text31", "Text15", "Text14", "Text12"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        PriceB.at(i) = box(bNames[i], u"B % "_s + n, u"PriceB"_s + n, zero, 0, false);
        PriceC.at(i) = box(cNames[i], u"C % "_s + n, u"PriceC"_s + n, zero, 0, false);
        PriceS.at(i) = box(sNames[i], u"Special % "_s + n, u"PriceS"_s + n, zero, 0, false);
    }
    Check14 = check("Check14", u"Allow Autofill by default?"_s, u"DefaultAutoFill"_s);
    Check105 = check("Check105", u"Launch Backup on Exit?"_s, u"AutoBackup"_s);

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

void Form5::Form_Activate() {
    PrefsPage::Form_Activate();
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
    const QString old = askMasked(u"Enter Old Admin Password"_s, u"Change Admin Password"_s);
    if (!platform::verifyPassword(old, values()->text(u"AdminPW"_s))) {
        if (old.isEmpty())
            platform::MsgBox(u"No password entered. Password unchanged!"_s, MsgIcon::Warning,
                             noChange);
        else
            platform::MsgBox(u"Wrong Password!"_s, MsgIcon::Warning, u"Admin Password Incorrect"_s);
        return;
    }
    const QString first = askMasked(u"Enter New Password."_s, u"Change Admin Password."_s);
    const QString second = askMasked(u"Re-enter New Password"_s, u"Change Admin Password"_s);
    if (second.isEmpty()) {
        platform::MsgBox(u"No password entered. Password unchanged!"_s, MsgIcon::Warning, noChange);
        return;
    }
    if (first != second) {
        platform::MsgBox(u"You entered different passwords. Passwords not changed!"_s,
                         MsgIcon::Warning, noChange);
        return;
    }
    const std::optional<QString> stored = platform::hashPassword(first);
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
    const char* zero = "0.00";
    const char* dollNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    const char* percNames[] = {"Text6", "Text7", "Text8", "Text9", "Text10"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        DCDoll.at(i) = box(dollNames[i], u"$ "_s + n, u"DCDoll"_s + n, zero);
        DCPerc.at(i) = box(percNames[i], u"% "_s + n, u"DCPerc"_s + n, zero);
    }
    newRow();
    Check4 = check("Check4", u"Allow Auto-discounts?"_s, u"DCYN"_s);
    Label3 = label("Label3", core::state().settings.CurrencySymbol);
    List1 = list("List1", {}, u"RoundDoll"_s, {u"0.05"_s, u"0.10"_s});
    newRow();
    auto* rounding = new QButtonGroup(this);
    Option1 = radio("Option1", u"Up"_s, rounding);
    Option2 = radio("Option2", u"Down"_s, rounding);
    Option7 = radio("Option7", u"Nearest"_s, rounding);
    Option3 = radio("Option3", u"No rounding"_s, rounding);
    newRow();
    Check2 = check("Check2", {}, u"Round1"_s);
    Check5 = check("Check5", {}, u"Round2"_s);
    Check14 = check("Check14", {}, u"Round4"_s);
    Check6 = check("Check6", {}, u"Round3"_s);
    for (QCheckBox* hidden : {Check2, Check5, Check14, Check6})
        hidden->setVisible(false);
    newRow();
    Label5 = label("Label5", core::state().settings.CurrencySymbol);
    Text14 = box("Text14", u"Floor Limit"_s, u"FloorLimit"_s, zero);
    newRow();
    Text12 = box("Text12", u"Currency prefix (eg: Fr)."_s, u"Currency"_s, nullptr, 3);
    Text15 = box("Text15", u"US or UK Cheque spelling:"_s, u"Cheque"_s, nullptr, 10);
    Text11 = box("Text11", u"Default Fee"_s, u"Fee"_s, zero);
    newRow();
    Check103 = check("Check103", u"Send EFTPOS?"_s, u"EFTPOS"_s);
    Text109 = box("Text109", u"Port"_s, u"CommPort"_s, "1");
    Text110 = box("Text110", u"Settings"_s, u"CommSet"_s, nullptr, 16);
    newRow();
    Check106 = check("Check106", u"Send Drawer-open ASCII?"_s, u"Drawer"_s);
    Text113 = box("Text113", u"Port"_s, u"DCommPort"_s, "2");
    Text112 = box("Text112", u"Settings"_s, u"DCommSet"_s, nullptr, 16);
    newRow();
    List101 = list("List101", {}, u"DrawerASCII"_s,
                   {u"Alpha"_s, u"Chr"_s, u"Chr$"_s, u"Dec"_s, u"Hex"_s, u"Oct"_s});
    Text122 = box("Text122", {}, u"DOpening"_s, nullptr, 5);
    // The pulse count is never empty or 0 (Text13_Change, connected below).
    Text13 = box("Text13", {}, u"Group10"_s, "1.00");
    newRow();
    // The grid's own lists: what the page offers is what the grid can sort by.
    Combo1 = combo("Combo1", {}, u"TSSortOrder"_s, sales::sortOrderChoices(), false);
    Combo2 = combo("Combo2", {}, u"TSSortOrient"_s, sales::sortOrientChoices(), false);
    Combo4 = combo("Combo4", {}, u"StockLoad"_s, settings::stockLoadChoices(), false);
    newRow();
    auto* itemCode = new QButtonGroup(this);
    Option8 = radio("Option8", u"Inventory No"_s, itemCode);
    Option9 = radio("Option9", u"Barcode"_s, itemCode);
    Check18 = check("Check18", {}, u"YN1"_s);
    Check19 = check("Check19", {}, u"YN2"_s);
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
    Label3->setText(core::state().settings.CurrencySymbol);
    Label5->setText(core::state().settings.CurrencySymbol);
    settings::settings().restoreItemCode();
    settings::settings().restoreRounding();
}

void Prefs2::Text13_Change() {
    core::state().SkipSelectAll = true;
    const QString t = Text13->text();
    if (!data::isStrictNumber(t) || data::parseNumber(t) == 0) {
        platform::beep();
        Text13->setText(u"1"_s);
    }
}

// --------------------------------------------------------------------- Prefs3

Prefs3::Prefs3() : PrefsPage(settings::Page::Printing1) {
    Text107 = box("Text107", u"Print Positioning (twips)"_s, u"CustTwips"_s, "2500");
    Text207 = box("Text207", u"Font size"_s, u"RollSize"_s, "0.00");
    newRow();
    const char* twipsNames[] = {"Text203", "Text204", "Text205", "Text206"};
    const char* twipsCaptions[] = {"Item", "Qty", "@", "Total"};
    for (size_t i = 0; i < 4; ++i)
        TwipsBox.at(i) = box(twipsNames[i], QString::fromLatin1(twipsCaptions[i]),
                             u"Twips"_s + QString::number(i + 1), "0.00");
    newRow();
    Check201 = check("Check201",
                     u"For Cash Sale receipts and Refunds, set roll printer as "
                     "default?"_s,
                     u"RollDefault"_s);
    Check203 = check("Check203", u"For Invoices and Job Costing, set roll printer as default?"_s,
                     u"InvToRoll"_s);
    Check205 = check("Check205", u"Auto-advance roll printer after sale?"_s, u"AutoAdvance"_s);
    Combo1 = combo("Combo1", u"Roll Print Font Name:"_s, u"T2"_s, {u"Arial"_s}, true);
    newRow();
    Check204 = check("Check204", u"Charge Summary charges to include tax? Also see *Note below."_s,
                     u"ItemsInclTax"_s);
    NoteItemsInclTax =
        label("NoteItemsInclTax", u"*Note: Tick if you want roll prints to include tax in "
                                  "item totals (right hand column). Leave blank if tax "
                                  "amount to be shown as an additional entry."_s);
    NoteItemsInclTax->setWordWrap(true);
    newRow();
    Check101 = check("Check101", u"Allow prints?"_s, u"DefPrint"_s);
    Check202 = check("Check202", u"Ask before printing?"_s, u"PrintAsk"_s);
    Combo2 = combo("Combo2", u"Number of non-roll printer copies:"_s, u"T4"_s,
                   {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}, false);
    newRow();

    auto* layouts = new QButtonGroup(this);
    const char* layoutNames[] = {"Option201", "Option202", "Option203", "Option204",
                                 "Option205", "Option206", "Option207", "Option208"};
    const char* layoutCaptions[] = {"Sales", "Reports - Sales", "Reports - Summary", "Stock"};
    for (size_t i = 0; i < 8; ++i) {
        if (i == 0 || i == 4) {
            newRow();
            label(i == 0 ? "LabelScreen" : "LabelPrinter", i == 0 ? u"Screen:"_s : u"Printer:"_s);
        }
        Option20x.at(i) =
            radio(layoutNames[i], QString::fromLatin1(layoutCaptions[i % 4]), layouts);
        connect(Option20x.at(i), &QRadioButton::clicked, this,
                [this, i] { Option20x_Click(static_cast<int>(i)); });
    }
    newRow();
    for (size_t k = 0; k < 12; ++k) {
        auto* e = new QLineEdit(this);
        e->setObjectName(u"ColumnPos%1"_s.arg(k + 1));
        ColumnPos.at(k) = e;
        auto* caption = new QLabel(QString::number(k + 1), this);
        ColumnCaption.at(k) = caption;
        place(e, {});
        caption->setBuddy(e);
        ui::attachSelectAll(e);
        ui::attachNumberCheck(e, u"0.00"_s);
        // The editor's boxes are the loaded positions.
        connect(e, &QLineEdit::textChanged, this, [this, e, k] {
            if (values()) settings::settings().columns().ColumnPos.at(k) = e->text();
        });
    }
    newRow();
    auto* resolution = new QButtonGroup(this);
    OptionLoRes = radio("OptionLoRes", u"640x480"_s, resolution);
    OptionMedRes = radio("OptionMedRes", u"800x600"_s, resolution);
    OptionHiRes = radio("OptionHiRes", u"1024x768"_s, resolution);
    connect(OptionLoRes, &QRadioButton::clicked, this, [this] { Resolution_Click(0); });
    connect(OptionMedRes, &QRadioButton::clicked, this, [this] { Resolution_Click(1); });
    connect(OptionHiRes, &QRadioButton::clicked, this, [this] { Resolution_Click(2); });
    newRow();
    TextSPrintSize = box("TextSPrintSize", u"Screen"_s, u"SPrintSize"_s, "0");
    TextPPrintSize = box("TextPPrintSize", u"Printer"_s, u"PPrintSize"_s, "0.00");
    CommandEdit = new QPushButton(u"&Edit"_s, this);
    CommandEdit->setObjectName(u"CommandEdit"_s);
    CommandEdit->setAutoDefault(false);
    place(CommandEdit, {});
    connect(CommandEdit, &QPushButton::clicked, this, &Prefs3::CommandEdit_Click);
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

// --------------------------------------------------------------------- Prefs4

Prefs4::Prefs4() : PrefsPage(settings::Page::Printing2) {
    Text18 = box("Text18", u"First Tax Name"_s, u"Group05"_s, nullptr, 0, false);
    Text20 = box("Text20", u"Second Tax Name"_s, u"Group06"_s, nullptr, 0, false);
    Text20->setEnabled(false);
    newRow();
    Check102 = check("Check102", u"Include Tax data on sales prints?"_s, u"PrintTax"_s);
    Check103 = check("Check103", u"Separate taxes on sales prints?"_s, u"PrintTax"_s);
    Check103->setEnabled(false);
    newRow();
    Text121 = box("Text121", u"Cash Sale"_s, u"PrintTitle1"_s, nullptr, 30);
    Text102 = box("Text102", u"Charge"_s, u"PrintTitle2"_s, nullptr, 30);
    Text104 = box("Text104", u"Job Costing"_s, u"PrintTitle4"_s, nullptr, 30);
    Text103 = box("Text103", {}, u"PrintTitle3"_s, nullptr, 0, false);
    Text103->setVisible(false);
    newRow();
    Text101 = box("Text101", u"Cash Sale"_s, u"Footer1"_s, nullptr, 60);
    Text105 = box("Text105", u"Charge"_s, u"Footer2"_s, nullptr, 60);
    Text108 = box("Text108", u"Job Costing"_s, u"Footer4"_s, nullptr, 60);
    Text106 = box("Text106", u"All (common)"_s, u"Footer3"_s, nullptr, 60);
    newRow();
    Check114 = check("Check114", u"Check to enable printing"_s, u"CoyCheck"_s);
    Text120 = box("Text120", u"Tax number"_s, u"IRDNo"_s, nullptr, 30);
    Text111 = box("Text111", u"Merchant No"_s, u"Merchant"_s, nullptr, 30);
    Text114 = box("Text114", u"Company Name"_s, u"CoyName"_s, nullptr, 30);
    Text115 = box("Text115", u"Address1"_s, u"Address1"_s, nullptr, 30);
    Text116 = box("Text116", u"Address2"_s, u"Address2"_s, nullptr, 30);
    Text117 = box("Text117", u"State/ZIP"_s, u"CityState"_s, nullptr, 30);
    Text118 = box("Text118", u"Phone No"_s, u"PhoneNo"_s, nullptr, 20);
    Text119 = box("Text119", u"Fax No"_s, u"FaxNo"_s, nullptr, 20);
    newRow();
    Text201 = box("Text201", u"A4/Letter print Index No"_s, u"A4Index"_s, "0");
    Text202 = box("Text202", u"Roll print Index No"_s, u"RollIndex"_s, "0");
    Text1 = box("Text1", u"Ticket Writer print Index No"_s, u"T1"_s, "0");
}

// ------------------------------------------------------------------ MorePrefs

MorePrefs::MorePrefs() : PrefsPage(settings::Page::Networking) {
    const QStringList connects = {
        u"Access"_s,      u"dBase III"_s, u"dBase IV"_s,   u"Paradox 3.x"_s,
        u"Paradox 4.x"_s, u"Btrieve"_s,   u"FoxPro 2.0"_s, u"FoxPro 2.5"_s,
        u"FoxPro 2.6"_s,  u"Excel 3.0"_s, u"Excel 4.0"_s,  u"Excel 5.0"_s,
        u"Excel 7.0"_s,   u"Excel 8.0"_s, u"Text"_s,       u"ODBC"_s};
    T18 = box("T18", u"Computer Name"_s, u"CompName"_s);
    T19 = box("T19", u"Share Drive Name"_s, u"ShareName"_s);
    newRow();
    T04 = box("T04", u"Inventory"_s, u"InventoryLocation"_s);
    C01 = combo("C01", {}, u"InventoryConnect"_s, connects, false);
    T01 = box("T01", {}, u"InventoryName"_s);
    T13 = box("T13", {}, u"InventoryTable"_s);
    Chk18 = check("Chk18", u"Select"_s, u"InventoryNetwork"_s);
    newRow();
    T02 = box("T02", u"Customers and Suppliers"_s, u"CustomerLocation"_s);
    C02 = combo("C02", {}, u"CustomerConnect"_s, connects, false);
    T05 = box("T05", {}, u"CustomerName"_s);
    T12 = box("T12", {}, u"CustomerTable"_s);
    Chk01 = check("Chk01", u"Select"_s, u"CustomerNetwork"_s);
    newRow();
    T07 = box("T07", u"Sales Records"_s, u"SalesRecordsLocation"_s);
    Chk02 = check("Chk02", u"Select"_s, u"YN6"_s);
    newRow();
    T03 = box("T03", u"Network Prefs"_s, u"GlobalLocation"_s);
    Chk03 = check("Chk03", u"Select"_s, u"GlobalNetwork"_s);
    newRow();
    Chk04 = check("Chk04",
                  u"Use Selected Remote Data Paths? (Leave unticked if data is "
                  "local)."_s,
                  u"LocalNetwork"_s);
    // Only one kind of database is read, so the connect boxes are locked.
    C01->setEnabled(false);
    C02->setEnabled(false);
    newRow();

    auto icon = [this](const char* name, ui::ToolPicture picture) {
        auto* i = new ui::ToolIcon(this);
        i->setObjectName(QLatin1String(name));
        i->setPixmap(ui::toolPicture(picture, settings::twipsToPixels(495) - 4, true));
        place(i, {});
        return i;
    };
    I01 = icon("I01", ui::ToolPicture::Help);
    Image1 = icon("Image1", ui::ToolPicture::Help);
    Image7 = icon("Image7", ui::ToolPicture::Unlock);
    Label10 = label("Label10", u"Defeat MultiUser Interlock"_s);
    Label10->setStyleSheet(u"color: red"_s);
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
