#include "startup/prefs_pages_ui.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "platform/seams.h"
#include "sales/sales_screen_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "ui/conventions_ui.h"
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
void tell(const PageOutcome& outcome) {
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

PrefsPage::PrefsPage(Page page) : page_(page), values_(&settings().page(page)) {
    setWindowTitle(pageCaption(page));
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
    TabGeneral = tab("TabGeneral", tabCaption(Page::General));
    TabSettings = tab("TabSettings", tabCaption(Page::Pos));
    TabPrinting1 = tab("TabPrinting1", tabCaption(Page::Printing1));
    TabPrinting2 = tab("TabPrinting2", tabCaption(Page::Printing2));
    TabBlank = tab("TabBlank", QString());
    TabNetworking = tab("TabNetworking", tabCaption(Page::Networking));
    CommandOK = tab("CommandOK", QStringLiteral("&OK"));
    outer->addLayout(tabs);

    for (Page target : kAllPages)
        connect(tabButton(target), &QPushButton::clicked, this,
                [this, target] { Tab_Click(target); });
    connect(CommandOK, &QPushButton::clicked, this, &PrefsPage::CommandOK_Click);

    keys_ = new ui::WindowKeys(this);
    keys_->setDefaultButton(CommandOK);

    connect(values_.data(), &PageValues::changed, this, &PrefsPage::fieldChanged);
}

PrefsPage::~PrefsPage() = default;

QPushButton* PrefsPage::tabButton(Page p) const {
    switch (p) {
    case Page::General:
        return TabGeneral;
    case Page::Pos:
        return TabSettings;
    case Page::Printing1:
        return TabPrinting1;
    case Page::Printing2:
        return TabPrinting2;
    case Page::Networking:
        return TabNetworking;
    }
    return nullptr;
}

void PrefsPage::Form_Load() {
    ui::ScaleFormToScreen(this);
}

void PrefsPage::Form_Activate() {
    for (Page p : kAllPages)
        tabButton(p)->setEnabled(p != page_);
}

void PrefsPage::Form_Unload() {
    // From here on the window no longer speaks for the page: the values may
    // be dropped before the window is deleted.
    if (values_) disconnect(values_.data(), nullptr, this, nullptr);
    values_ = nullptr;
}

void PrefsPage::Tab_Click(Page target) {
    if (target == page_ || !values_) return;
    // A box left for another window was never checked; the store refuses
    // the text as well, but here the focus goes back to the box.
    if (!ui::recheckLengths(this, tabButton(target))) return;
    if (const PageOutcome r = settings().leaveByTab(page_, target); !r) {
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
    tell(settings().ok(page_));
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
        if (values_) settings().set(field, on);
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
        if (values_) settings().set(field, e->text());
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
        settings().set(field, c->currentText());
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
        settings().set(field, l->item(row)->text());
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

Form5::Form5() : PrefsPage(Page::General) {
    auto* security = new QButtonGroup(this);
    Option4 = radio("Option4", QStringLiteral("User Password access"), security);
    Option5 = radio("Option5", QStringLiteral("User Name access"), security);
    Option6 = radio("Option6", QStringLiteral("Free access (no security)"), security);
    newRow();
    Check7 = check("Check7", {}, QStringLiteral("Sec4"));
    Check8 = check("Check8", {}, QStringLiteral("Sec5"));
    Check9 = check("Check9", {}, QStringLiteral("Sec6"));
    for (QCheckBox* hidden : {Check7, Check8, Check9})
        hidden->setVisible(false);
    newRow();
    Check16 = check("Check16", QStringLiteral("Price Changing"), QStringLiteral("YN3"));
    Check11 =
        check("Check11", QStringLiteral("Group (Category) setup"), QStringLiteral("CatSetup"));
    Check13 = check("Check13", QStringLiteral("Stock database"), QStringLiteral("StockDB"));
    Check10 = check("Check10", QStringLiteral("User Names and Passwords setup"),
                    QStringLiteral("UserSetup"));
    Check12 = check("Check12", QStringLiteral("Trash Sales records"), QStringLiteral("DelSales"));
    Check15 = check("Check15", QStringLiteral("Trash Sales Summary"), QStringLiteral("DelTotals"));
    Check6 = check("Check6", QStringLiteral("Till access"), QStringLiteral("TillAccess"));
    Check2 = check("Check2", QStringLiteral("Force LogIn after each transaction"),
                   QStringLiteral("DelTotals"));
    Check2->setStyleSheet(QStringLiteral("color: red"));
    Command2 = new QPushButton(QStringLiteral("Set Admin &Password"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    place(Command2, {});
    Text13 = box("Text13", {}, QStringLiteral("AdminPW"), nullptr, 0, false);
    Text13->setVisible(false);
    newRow();

    const QStringList sizes = {QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("10"),
                               QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
                               QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                               QStringLiteral("24")};
    Combo1 =
        combo("Combo1", QStringLiteral("Items Font Size:"), QStringLiteral("Group01"), sizes, true);
    Combo2 = combo("Combo2", QStringLiteral("Groups Font size:"), QStringLiteral("Group02"), sizes,
                   true);
    for (QComboBox* c : {Combo1, Combo2})
        ui::attachNumberCheck(c->lineEdit(), QStringLiteral("8"));
    newRow();
    Check18 = check("Check18", QStringLiteral("Use Barcode Reader by default."),
                    QStringLiteral("Barcoder"));
    Check3 = check("Check3",
                   QStringLiteral("Use Auto-Return (to the Stock Selector or Barcode Reader) by "
                                  "default."),
                   QStringLiteral("AutoReturn"));
    Check104 = check("Check104", QStringLiteral("Restore Balances"), QStringLiteral("RestBal"));
    Check1 = check("Check1", QStringLiteral("Stock Control"), QStringLiteral("StockCon1"));
    Check4 =
        check("Check4", QStringLiteral("Stock Price Entry"), QStringLiteral("StockPriceEntry"));
    Check5 = check("Check5", QStringLiteral("Include Tax by default?"),
                   QStringLiteral("InclTaxInPrice"));
    newRow();

    const char* zero = "0.00";
    Text16 = box("Text16", QStringLiteral("Profit"), QStringLiteral("ProfitDef"), zero);
    Text4 = box("Text4", QStringLiteral("Min Stock"), QStringLiteral("MinStockDef"), zero);
    Text5 = box("Text5", QStringLiteral("Reorder Level"), QStringLiteral("ReorderDef"), zero);
    newRow();
    // The tax column headers are this page's own copy of the tax names.
    Label13 = label("Label13", values()->text(QStringLiteral("Group05")));
    Label67 = label("Label67", values()->text(QStringLiteral("Group06")));
    Label67->setEnabled(false);
    newRow();
    Text17 = box("Text17", QStringLiteral("Price A"), QStringLiteral("TaxDef"), zero);
    Text6 = box("Text6", QStringLiteral("Price B"), QStringLiteral("TaxDefB"), zero, 0, false);
    Text8 = box("Text8", QStringLiteral("Price C"), QStringLiteral("TaxDefC"), zero, 0, false);
    Text10 = box("Text10", QStringLiteral("Special"), QStringLiteral("TaxDefS"), zero, 0, false);
    newRow();
    Text19 = box("Text19", QStringLiteral("Price A"), QStringLiteral("Tax2Def"), zero, 0, false);
    Text7 = box("Text7", QStringLiteral("Price B"), QStringLiteral("Tax2DefB"), zero, 0, false);
    Text9 = box("Text9", QStringLiteral("Price C"), QStringLiteral("Tax2DefC"), zero, 0, false);
    Text11 = box("Text11", QStringLiteral("Special"), QStringLiteral("Tax2DefS"), zero, 0, false);
    for (QLineEdit* e : {Text19, Text7, Text9, Text11})
        e->setEnabled(false);
    newRow();
    const char* bNames[] = {"Text21", "Text22", "Text23", "Text24", "Text25"};
    const char* cNames[] = {"Text26", "Text27", "Text28", "Text29", "Text30"};
    const char* sNames[] = {"Text32", "Text31", "Text15", "Text14", "Text12"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        PriceB.at(i) = box(bNames[i], QStringLiteral("B % ") + n, QStringLiteral("PriceB") + n,
                           zero, 0, false);
        PriceC.at(i) = box(cNames[i], QStringLiteral("C % ") + n, QStringLiteral("PriceC") + n,
                           zero, 0, false);
        PriceS.at(i) = box(sNames[i], QStringLiteral("Special % ") + n,
                           QStringLiteral("PriceS") + n, zero, 0, false);
    }
    Check14 = check("Check14", QStringLiteral("Allow Autofill by default?"),
                    QStringLiteral("DefaultAutoFill"));
    Check105 =
        check("Check105", QStringLiteral("Launch Backup on Exit?"), QStringLiteral("AutoBackup"));

    connect(Option4, &QRadioButton::clicked, this, &Form5::Option4_Click);
    connect(Option5, &QRadioButton::clicked, this, &Form5::Option5_Click);
    connect(Option6, &QRadioButton::clicked, this, &Form5::Option6_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);

    // The radios and the forced log-in box follow the flags, whoever sets
    // them (the restores of the log-in window and of the preference entry).
    auto followSecurity = [this, security] {
        if (!values()) return;
        const bool sec4 = values()->flag(QStringLiteral("Sec4"));
        const bool sec5 = values()->flag(QStringLiteral("Sec5"));
        const bool sec6 = values()->flag(QStringLiteral("Sec6"));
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
    settings().selectSecurity(2);
}

void Form5::Option5_Click() {
    settings().selectSecurity(1);
}

void Form5::Option6_Click() {
    settings().selectSecurity(0);
}

void Form5::Command2_Click() {
    if (!values()) return;
    const QString noChange = QStringLiteral("No Change");
    const QString old = askMasked(QStringLiteral("Enter Old Admin Password"),
                                  QStringLiteral("Change Admin Password"));
    if (!platform::verifyPassword(old, values()->text(QStringLiteral("AdminPW")))) {
        if (old.isEmpty())
            platform::MsgBox(QStringLiteral("No password entered. Password unchanged!"),
                             MsgIcon::Warning, noChange);
        else
            platform::MsgBox(QStringLiteral("Wrong Password!"), MsgIcon::Warning,
                             QStringLiteral("Admin Password Incorrect"));
        return;
    }
    const QString first =
        askMasked(QStringLiteral("Enter New Password."), QStringLiteral("Change Admin Password."));
    const QString second =
        askMasked(QStringLiteral("Re-enter New Password"), QStringLiteral("Change Admin Password"));
    if (second.isEmpty()) {
        platform::MsgBox(QStringLiteral("No password entered. Password unchanged!"),
                         MsgIcon::Warning, noChange);
        return;
    }
    if (first != second) {
        platform::MsgBox(QStringLiteral("You entered different passwords. Passwords not changed!"),
                         MsgIcon::Warning, noChange);
        return;
    }
    const std::optional<QString> stored = platform::hashPassword(first);
    if (!stored) {
        platform::MsgBox(QStringLiteral("The password could not be stored. Password unchanged!"),
                         MsgIcon::Warning, noChange);
        return;
    }
    settings().setText(QStringLiteral("AdminPW"), *stored);
    platform::MsgBox(QStringLiteral("Password changed!"), MsgIcon::Information,
                     QStringLiteral("New Password Logged"));
}

// --------------------------------------------------------------------- Prefs2

Prefs2::Prefs2() : PrefsPage(Page::Pos) {
    const char* zero = "0.00";
    const char* dollNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    const char* percNames[] = {"Text6", "Text7", "Text8", "Text9", "Text10"};
    for (size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        DCDoll.at(i) =
            box(dollNames[i], QStringLiteral("$ ") + n, QStringLiteral("DCDoll") + n, zero);
        DCPerc.at(i) =
            box(percNames[i], QStringLiteral("% ") + n, QStringLiteral("DCPerc") + n, zero);
    }
    newRow();
    Check4 = check("Check4", QStringLiteral("Allow Auto-discounts?"), QStringLiteral("DCYN"));
    Label3 = label("Label3", core::state().settings.CurrencySymbol);
    List1 = list("List1", {}, QStringLiteral("RoundDoll"),
                 {QStringLiteral("0.05"), QStringLiteral("0.10")});
    newRow();
    auto* rounding = new QButtonGroup(this);
    Option1 = radio("Option1", QStringLiteral("Up"), rounding);
    Option2 = radio("Option2", QStringLiteral("Down"), rounding);
    Option7 = radio("Option7", QStringLiteral("Nearest"), rounding);
    Option3 = radio("Option3", QStringLiteral("No rounding"), rounding);
    newRow();
    Check2 = check("Check2", {}, QStringLiteral("Round1"));
    Check5 = check("Check5", {}, QStringLiteral("Round2"));
    Check14 = check("Check14", {}, QStringLiteral("Round4"));
    Check6 = check("Check6", {}, QStringLiteral("Round3"));
    for (QCheckBox* hidden : {Check2, Check5, Check14, Check6})
        hidden->setVisible(false);
    newRow();
    Label5 = label("Label5", core::state().settings.CurrencySymbol);
    Text14 = box("Text14", QStringLiteral("Floor Limit"), QStringLiteral("FloorLimit"), zero);
    newRow();
    Text12 = box("Text12", QStringLiteral("Currency prefix (eg: Fr)."), QStringLiteral("Currency"),
                 nullptr, 3);
    Text15 = box("Text15", QStringLiteral("US or UK Cheque spelling:"), QStringLiteral("Cheque"),
                 nullptr, 10);
    Text11 = box("Text11", QStringLiteral("Default Fee"), QStringLiteral("Fee"), zero);
    newRow();
    Check103 = check("Check103", QStringLiteral("Send EFTPOS?"), QStringLiteral("EFTPOS"));
    Text109 = box("Text109", QStringLiteral("Port"), QStringLiteral("CommPort"), "1");
    Text110 = box("Text110", QStringLiteral("Settings"), QStringLiteral("CommSet"), nullptr, 16);
    newRow();
    Check106 =
        check("Check106", QStringLiteral("Send Drawer-open ASCII?"), QStringLiteral("Drawer"));
    Text113 = box("Text113", QStringLiteral("Port"), QStringLiteral("DCommPort"), "2");
    Text112 = box("Text112", QStringLiteral("Settings"), QStringLiteral("DCommSet"), nullptr, 16);
    newRow();
    List101 = list("List101", {}, QStringLiteral("DrawerASCII"),
                   {QStringLiteral("Alpha"), QStringLiteral("Chr"), QStringLiteral("Chr$"),
                    QStringLiteral("Dec"), QStringLiteral("Hex"), QStringLiteral("Oct")});
    Text122 = box("Text122", {}, QStringLiteral("DOpening"), nullptr, 5);
    // The pulse count is never empty or 0 (Text13_Change, connected below).
    Text13 = box("Text13", {}, QStringLiteral("Group10"), "1.00");
    newRow();
    Combo1 =
        combo("Combo1", {}, QStringLiteral("TSSortOrder"),
              {QStringLiteral("BarcodeNo"), QStringLiteral("Category"), QStringLiteral("Cost"),
               QStringLiteral("Item"), QStringLiteral("LongDescript"), QStringLiteral("StockNo"),
               QStringLiteral("Supplier"), QStringLiteral("UserDef1"), QStringLiteral("UserDef2"),
               QStringLiteral("UserDef3"), QStringLiteral("UserDef4"), QStringLiteral("UserDef5")},
              false);
    Combo2 = combo("Combo2", {}, QStringLiteral("TSSortOrient"),
                   {QStringLiteral("ASC"), QStringLiteral("DESC")}, false);
    Combo4 = combo("Combo4", {}, QStringLiteral("StockLoad"), stockLoadChoices(), false);
    newRow();
    auto* itemCode = new QButtonGroup(this);
    Option8 = radio("Option8", QStringLiteral("Inventory No"), itemCode);
    Option9 = radio("Option9", QStringLiteral("Barcode"), itemCode);
    Check18 = check("Check18", {}, QStringLiteral("YN1"));
    Check19 = check("Check19", {}, QStringLiteral("YN2"));
    Check18->setVisible(false);
    Check19->setVisible(false);

    connect(Option1, &QRadioButton::clicked, this, [] { settings().selectRounding(1); });
    connect(Option2, &QRadioButton::clicked, this, [] { settings().selectRounding(2); });
    connect(Option3, &QRadioButton::clicked, this, [] { settings().selectRounding(0); });
    connect(Option7, &QRadioButton::clicked, this, [] { settings().selectRounding(3); });
    connect(Option8, &QRadioButton::clicked, this, [] { settings().selectItemCode(true); });
    connect(Option9, &QRadioButton::clicked, this, [] { settings().selectItemCode(false); });
    connect(Text13, &QLineEdit::textChanged, this, &Prefs2::Text13_Change);

    auto followRounding = [this, rounding] {
        if (!values()) return;
        QRadioButton* r = nullptr;
        if (values()->flag(QStringLiteral("Round1")))
            r = Option1;
        else if (values()->flag(QStringLiteral("Round2")))
            r = Option2;
        else if (values()->flag(QStringLiteral("Round4")))
            r = Option7;
        else if (values()->flag(QStringLiteral("Round3")))
            r = Option3;
        setRadioChecked(rounding, r);
    };
    for (const char* f : {"Round1", "Round2", "Round3", "Round4"})
        onField(QString::fromLatin1(f), followRounding);
    auto followItemCode = [this, itemCode] {
        if (!values()) return;
        QRadioButton* r = values()->flag(QStringLiteral("YN1"))   ? Option8
                          : values()->flag(QStringLiteral("YN2")) ? Option9
                                                                  : nullptr;
        setRadioChecked(itemCode, r);
    };
    onField(QStringLiteral("YN1"), followItemCode);
    onField(QStringLiteral("YN2"), followItemCode);
}

void Prefs2::Form_Activate() {
    PrefsPage::Form_Activate();
    Label3->setText(core::state().settings.CurrencySymbol);
    Label5->setText(core::state().settings.CurrencySymbol);
    settings().restoreItemCode();
    settings().restoreRounding();
}

void Prefs2::Text13_Change() {
    core::state().SkipSelectAll = true;
    const QString t = Text13->text();
    if (!data::isStrictNumber(t) || data::parseNumber(t) == 0) {
        platform::beep();
        Text13->setText(QStringLiteral("1"));
    }
}

// --------------------------------------------------------------------- Prefs3

Prefs3::Prefs3() : PrefsPage(Page::Printing1) {
    Text107 = box("Text107", QStringLiteral("Print Positioning (twips)"),
                  QStringLiteral("CustTwips"), "2500");
    Text207 = box("Text207", QStringLiteral("Font size"), QStringLiteral("RollSize"), "0.00");
    newRow();
    const char* twipsNames[] = {"Text203", "Text204", "Text205", "Text206"};
    const char* twipsCaptions[] = {"Item", "Qty", "@", "Total"};
    for (size_t i = 0; i < 4; ++i)
        TwipsBox.at(i) = box(twipsNames[i], QString::fromLatin1(twipsCaptions[i]),
                             QStringLiteral("Twips") + QString::number(i + 1), "0.00");
    newRow();
    Check201 = check("Check201",
                     QStringLiteral("For Cash Sale receipts and Refunds, set roll printer as "
                                    "default?"),
                     QStringLiteral("RollDefault"));
    Check203 = check("Check203",
                     QStringLiteral("For Invoices and Job Costing, set roll printer as default?"),
                     QStringLiteral("InvToRoll"));
    Check205 = check("Check205", QStringLiteral("Auto-advance roll printer after sale?"),
                     QStringLiteral("AutoAdvance"));
    Combo1 = combo("Combo1", QStringLiteral("Roll Print Font Name:"), QStringLiteral("T2"),
                   {QStringLiteral("Arial")}, true);
    newRow();
    Check204 = check("Check204",
                     QStringLiteral("Charge Summary charges to include tax? Also see *Note below."),
                     QStringLiteral("ItemsInclTax"));
    NoteItemsInclTax = label("NoteItemsInclTax",
                             QStringLiteral("*Note: Tick if you want roll prints to include tax in "
                                            "item totals (right hand column). Leave blank if tax "
                                            "amount to be shown as an additional entry."));
    NoteItemsInclTax->setWordWrap(true);
    newRow();
    Check101 = check("Check101", QStringLiteral("Allow prints?"), QStringLiteral("DefPrint"));
    Check202 =
        check("Check202", QStringLiteral("Ask before printing?"), QStringLiteral("PrintAsk"));
    Combo2 =
        combo("Combo2", QStringLiteral("Number of non-roll printer copies:"), QStringLiteral("T4"),
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
               QStringLiteral("5")},
              false);
    newRow();

    auto* layouts = new QButtonGroup(this);
    const char* layoutNames[] = {"Option201", "Option202", "Option203", "Option204",
                                 "Option205", "Option206", "Option207", "Option208"};
    const char* layoutCaptions[] = {"Sales", "Reports - Sales", "Reports - Summary", "Stock"};
    for (size_t i = 0; i < 8; ++i) {
        if (i == 0 || i == 4) {
            newRow();
            label(i == 0 ? "LabelScreen" : "LabelPrinter",
                  i == 0 ? QStringLiteral("Screen:") : QStringLiteral("Printer:"));
        }
        Option20x.at(i) =
            radio(layoutNames[i], QString::fromLatin1(layoutCaptions[i % 4]), layouts);
        connect(Option20x.at(i), &QRadioButton::clicked, this,
                [this, i] { Option20x_Click(static_cast<int>(i)); });
    }
    newRow();
    for (size_t k = 0; k < 12; ++k) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("ColumnPos%1").arg(k + 1));
        ColumnPos.at(k) = e;
        auto* caption = new QLabel(QString::number(k + 1), this);
        ColumnCaption.at(k) = caption;
        place(e, {});
        caption->setBuddy(e);
        ui::attachSelectAll(e);
        ui::attachNumberCheck(e, QStringLiteral("0.00"));
        // The editor's boxes are the loaded positions.
        connect(e, &QLineEdit::textChanged, this, [this, e, k] {
            if (values()) settings().columns().ColumnPos.at(k) = e->text();
        });
    }
    newRow();
    auto* resolution = new QButtonGroup(this);
    OptionLoRes = radio("OptionLoRes", QStringLiteral("640x480"), resolution);
    OptionMedRes = radio("OptionMedRes", QStringLiteral("800x600"), resolution);
    OptionHiRes = radio("OptionHiRes", QStringLiteral("1024x768"), resolution);
    connect(OptionLoRes, &QRadioButton::clicked, this, [this] { Resolution_Click(0); });
    connect(OptionMedRes, &QRadioButton::clicked, this, [this] { Resolution_Click(1); });
    connect(OptionHiRes, &QRadioButton::clicked, this, [this] { Resolution_Click(2); });
    newRow();
    TextSPrintSize =
        box("TextSPrintSize", QStringLiteral("Screen"), QStringLiteral("SPrintSize"), "0");
    TextPPrintSize =
        box("TextPPrintSize", QStringLiteral("Printer"), QStringLiteral("PPrintSize"), "0.00");
    CommandEdit = new QPushButton(QStringLiteral("&Edit"), this);
    CommandEdit->setObjectName(QStringLiteral("CommandEdit"));
    CommandEdit->setAutoDefault(false);
    place(CommandEdit, {});
    connect(CommandEdit, &QPushButton::clicked, this, &Prefs3::CommandEdit_Click);
    setEditMode(false);

    // The tax box follows the Printing 2 page's tax-data tick.
    PageValues& printing2 = settings().page(Page::Printing2);
    followPrintTax(printing2.flag(QStringLiteral("PrintTax")));
    connect(&printing2, &PageValues::changed, this, [this](const QString& field) {
        if (values() && field == QLatin1String("PrintTax"))
            followPrintTax(settings().flag(QStringLiteral("PrintTax")));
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
    const int res = values()->flag(QStringLiteral("LoRes"))    ? 0
                    : values()->flag(QStringLiteral("MedRes")) ? 1
                                                               : 2;
    (res == 0 ? OptionLoRes : res == 1 ? OptionMedRes : OptionHiRes)->setChecked(true);
    Resolution_Click(res);
}

void Prefs3::Option20x_Click(int index) {
    if (!values()) return;
    using Loader = void (*)();
    static const Loader loaders[] = {PreOption201click, PreOption202Click, PreOption203Click,
                                     PreOption204Click, PreOption205Click, PreOption206Click,
                                     PreOption207Click, PreOption208Click};
    loaders[index]();
    showLoaded();
}

void Prefs3::showLoaded() {
    const ColumnLayout& c = settings().columns();
    for (size_t k = 0; k < 12; ++k) {
        if (ColumnPos.at(k)->text() != c.ColumnPos.at(k))
            ColumnPos.at(k)->setText(c.ColumnPos.at(k));
        ColumnCaption.at(k)->setText(c.Caption.at(k));
    }
}

void Prefs3::Resolution_Click(int resolution) {
    if (!values()) return;
    static const char* mult[] = {"1", "1.25", "1.6"};
    settings().setFlag(QStringLiteral("LoRes"), resolution == 0);
    settings().setFlag(QStringLiteral("MedRes"), resolution == 1);
    settings().setFlag(QStringLiteral("HiRes"), resolution == 2);
    settings().setText(QStringLiteral("PrintMult"), QString::fromLatin1(mult[resolution]));
}

int Prefs3::selectedLayout() const {
    for (size_t i = 0; i < 8; ++i)
        if (Option20x.at(i)->isChecked()) return static_cast<int>(i);
    return -1;
}

void Prefs3::setEditMode(bool on) {
    editing_ = on;
    CommandEdit->setText(on ? QStringLiteral("&Update") : QStringLiteral("&Edit"));
    for (Page p : kAllPages)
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
    applyPreviewPageHeight();
    const int selected = selectedLayout();
    if (selected >= 0) {
        const QString prefix = layoutPrefix(static_cast<Layout>(selected));
        for (size_t k = 0; k < 12; ++k)
            settings().setText(prefix + QString::number(k + 1), ColumnPos.at(k)->text());
    }
    const SaveResult r = values()->write(Record::PrintSettings);
    if (!r) platform::MsgBox(r.message, MsgIcon::Warning, r.title);
}

// --------------------------------------------------------------------- Prefs4

Prefs4::Prefs4() : PrefsPage(Page::Printing2) {
    Text18 = box("Text18", QStringLiteral("First Tax Name"), QStringLiteral("Group05"), nullptr, 0,
                 false);
    Text20 = box("Text20", QStringLiteral("Second Tax Name"), QStringLiteral("Group06"), nullptr, 0,
                 false);
    Text20->setEnabled(false);
    newRow();
    Check102 = check("Check102", QStringLiteral("Include Tax data on sales prints?"),
                     QStringLiteral("PrintTax"));
    Check103 = check("Check103", QStringLiteral("Separate taxes on sales prints?"),
                     QStringLiteral("PrintTax"));
    Check103->setEnabled(false);
    newRow();
    Text121 =
        box("Text121", QStringLiteral("Cash Sale"), QStringLiteral("PrintTitle1"), nullptr, 30);
    Text102 = box("Text102", QStringLiteral("Charge"), QStringLiteral("PrintTitle2"), nullptr, 30);
    Text104 =
        box("Text104", QStringLiteral("Job Costing"), QStringLiteral("PrintTitle4"), nullptr, 30);
    Text103 = box("Text103", {}, QStringLiteral("PrintTitle3"), nullptr, 0, false);
    Text103->setVisible(false);
    newRow();
    Text101 = box("Text101", QStringLiteral("Cash Sale"), QStringLiteral("Footer1"), nullptr, 60);
    Text105 = box("Text105", QStringLiteral("Charge"), QStringLiteral("Footer2"), nullptr, 60);
    Text108 = box("Text108", QStringLiteral("Job Costing"), QStringLiteral("Footer4"), nullptr, 60);
    Text106 =
        box("Text106", QStringLiteral("All (common)"), QStringLiteral("Footer3"), nullptr, 60);
    newRow();
    Check114 =
        check("Check114", QStringLiteral("Check to enable printing"), QStringLiteral("CoyCheck"));
    Text120 = box("Text120", QStringLiteral("Tax number"), QStringLiteral("IRDNo"), nullptr, 30);
    Text111 =
        box("Text111", QStringLiteral("Merchant No"), QStringLiteral("Merchant"), nullptr, 30);
    Text114 =
        box("Text114", QStringLiteral("Company Name"), QStringLiteral("CoyName"), nullptr, 30);
    Text115 = box("Text115", QStringLiteral("Address1"), QStringLiteral("Address1"), nullptr, 30);
    Text116 = box("Text116", QStringLiteral("Address2"), QStringLiteral("Address2"), nullptr, 30);
    Text117 = box("Text117", QStringLiteral("State/ZIP"), QStringLiteral("CityState"), nullptr, 30);
    Text118 = box("Text118", QStringLiteral("Phone No"), QStringLiteral("PhoneNo"), nullptr, 20);
    Text119 = box("Text119", QStringLiteral("Fax No"), QStringLiteral("FaxNo"), nullptr, 20);
    newRow();
    Text201 =
        box("Text201", QStringLiteral("A4/Letter print Index No"), QStringLiteral("A4Index"), "0");
    Text202 =
        box("Text202", QStringLiteral("Roll print Index No"), QStringLiteral("RollIndex"), "0");
    Text1 = box("Text1", QStringLiteral("Ticket Writer print Index No"), QStringLiteral("T1"), "0");
}

// ------------------------------------------------------------------ MorePrefs

MorePrefs::MorePrefs() : PrefsPage(Page::Networking) {
    const QStringList connects = {
        QStringLiteral("Access"),      QStringLiteral("dBase III"),   QStringLiteral("dBase IV"),
        QStringLiteral("Paradox 3.x"), QStringLiteral("Paradox 4.x"), QStringLiteral("Btrieve"),
        QStringLiteral("FoxPro 2.0"),  QStringLiteral("FoxPro 2.5"),  QStringLiteral("FoxPro 2.6"),
        QStringLiteral("Excel 3.0"),   QStringLiteral("Excel 4.0"),   QStringLiteral("Excel 5.0"),
        QStringLiteral("Excel 7.0"),   QStringLiteral("Excel 8.0"),   QStringLiteral("Text"),
        QStringLiteral("ODBC")};
    T18 = box("T18", QStringLiteral("Computer Name"), QStringLiteral("CompName"));
    T19 = box("T19", QStringLiteral("Share Drive Name"), QStringLiteral("ShareName"));
    newRow();
    T04 = box("T04", QStringLiteral("Inventory"), QStringLiteral("InventoryLocation"));
    C01 = combo("C01", {}, QStringLiteral("InventoryConnect"), connects, false);
    T01 = box("T01", {}, QStringLiteral("InventoryName"));
    T13 = box("T13", {}, QStringLiteral("InventoryTable"));
    Chk18 = check("Chk18", QStringLiteral("Select"), QStringLiteral("InventoryNetwork"));
    newRow();
    T02 = box("T02", QStringLiteral("Customers and Suppliers"), QStringLiteral("CustomerLocation"));
    C02 = combo("C02", {}, QStringLiteral("CustomerConnect"), connects, false);
    T05 = box("T05", {}, QStringLiteral("CustomerName"));
    T12 = box("T12", {}, QStringLiteral("CustomerTable"));
    Chk01 = check("Chk01", QStringLiteral("Select"), QStringLiteral("CustomerNetwork"));
    newRow();
    T07 = box("T07", QStringLiteral("Sales Records"), QStringLiteral("SalesRecordsLocation"));
    Chk02 = check("Chk02", QStringLiteral("Select"), QStringLiteral("YN6"));
    newRow();
    T03 = box("T03", QStringLiteral("Network Prefs"), QStringLiteral("GlobalLocation"));
    Chk03 = check("Chk03", QStringLiteral("Select"), QStringLiteral("GlobalNetwork"));
    newRow();
    Chk04 = check("Chk04",
                  QStringLiteral("Use Selected Remote Data Paths? (Leave unticked if data is "
                                 "local)."),
                  QStringLiteral("LocalNetwork"));
    // Only one kind of database is read, so the connect boxes are locked.
    C01->setEnabled(false);
    C02->setEnabled(false);
}

void MorePrefs::resizeEvent(QResizeEvent* event) {
    PrefsPage::resizeEvent(event);
    ui::resizeHandshake();
}

// -------------------------------------------------------------- the registry

namespace {

// Runs `f` with a null pointer of the window class of page `p`, so the two
// registry calls below name each class once.
template <class F> decltype(auto) forPageClass(Page p, F&& f) {
    switch (p) {
    case Page::Pos:
        return f(static_cast<Prefs2*>(nullptr));
    case Page::Printing1:
        return f(static_cast<Prefs3*>(nullptr));
    case Page::Printing2:
        return f(static_cast<Prefs4*>(nullptr));
    case Page::Networking:
        return f(static_cast<MorePrefs*>(nullptr));
    case Page::General:
        break;
    }
    return f(static_cast<Form5*>(nullptr));
}

} // namespace

PrefsPage& pageWindow(Page p) {
    return forPageClass(p, [](auto* type) -> PrefsPage& {
        return Forms::get<std::remove_pointer_t<decltype(type)>>();
    });
}

bool pageWindowExists(Page p) {
    return forPageClass(
        p, [](auto* type) { return Forms::exists<std::remove_pointer_t<decltype(type)>>(); });
}

void unloadPageWindows(Page last) {
    for (Page p : kAllPages)
        if (p != last && pageWindowExists(p)) Forms::unload(pageWindow(p));
    if (pageWindowExists(last)) Forms::unload(pageWindow(last));
}

void installPageHooks() {
    PrefsHooks& h = settings().hooks();
    if (!h.unloadPageWindows) h.unloadPageWindows = [](Page last) { unloadPageWindows(last); };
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
    settings().restoreSecurityOnEntry();
    Form5& general = Forms::get<Form5>();
    Forms::show(general);
    general.setEnabled(true);
    if (Forms::exists<sales::Form1>()) Forms::get<sales::Form1>().setEnabled(false);
    return general;
}

} // namespace bv::startup
