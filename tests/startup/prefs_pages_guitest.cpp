#include "core/state.h"
#include "data/data_path.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "settings/column_layouts.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/conventions_ui.h"
#include "ui/forms_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <map>
#include <memory>

using bv::core::state;
using bv::platform::Database;
using bv::ui::Forms;
using namespace bv::startup;
namespace settings = bv::settings;

namespace {

// Runs the queued activations, then deletes what was unloaded.
void settle() {
    QCoreApplication::processEvents();
    bv::test::flushDeferredDeletes();
}

// A check box takes a click on its box or its caption only.
void clickCheck(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Shows a page and waits until it can take the focus.
PrefsPage& showPage(settings::Page p) {
    PrefsPage& w = pageWindow(p);
    Forms::show(w);
    settle();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) qWarning("the page did not become active");
    return w;
}

// Waits until the page is the active window with the focus on one of its
// own controls (a window manager may take its time).
bool waitActive(QWidget* w) {
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w, 30000)) return false;
    return QTest::qWaitFor(
        [w] {
            QWidget* f = QApplication::focusWidget();
            return f && f->window() == w;
        },
        30000);
}

// Every stored field of the settings records, by record and name.
QMap<QString, QVariant> storedSettings(const bv::test::TillFolder& folder) {
    QMap<QString, QVariant> out;
    const struct {
        const char* file;
        const char* table;
    } records[] = {{"Constant.mdb", "Table2"}, {"Constant.mdb", "PrintSettings"},
                   {"Prefs.mdb", "Local"}};
    for (const auto& r : records) {
        QStringList names;
        const auto rows = Database::openPrivate(folder.file(QString::fromLatin1(r.file)))
                              ->query(QStringLiteral("SELECT * FROM %1").arg(r.table), {}, &names);
        if (rows.size() != 1) {
            out.insert(QString::fromLatin1(r.table), QStringLiteral("%1 rows").arg(rows.size()));
            continue;
        }
        for (int i = 0; i < names.size(); ++i)
            out.insert(QString::fromLatin1(r.table) + u'.' + names[i], rows[0][size_t(i)]);
    }
    return out;
}

// The fields whose stored values differ, with both values.
QStringList changedSettings(const QMap<QString, QVariant>& before,
                            const QMap<QString, QVariant>& after) {
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != it.value())
            out << QStringLiteral("%1: \"%2\" became \"%3\"")
                       .arg(it.key(), it.value().toString(), after.value(it.key()).toString());
    return out;
}

// The text box of a box or an editable combo.
QLineEdit* editorOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

// Replaces the box's text as an operator does: everything selected, then
// typed or pasted.
void enter(QWidget* box, const QString& text, bool paste) {
    box->setFocus(Qt::OtherFocusReason);
    QLineEdit* e = editorOf(box);
    e->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(e, QKeySequence::Paste);
    } else if (text.isEmpty()) {
        QTest::keyClick(e, Qt::Key_Delete);
    } else {
        QTest::keyClicks(e, text);
    }
}

// Where the text of a label or a check box does not fit its place.
QString clipped(QWidget* w) {
    if (!w->isVisibleTo(w->window()) || w->width() <= 0) return {};
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        const QRect need = l->fontMetrics().boundingRect(
            QRect(0, 0, l->width(), 100000),
            (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic, l->text());
        if (need.height() > l->height() || need.width() > l->width())
            return QStringLiteral("label %1 \"%2\" needs %3 x %4 px, has %5 x %6")
                .arg(l->objectName(), l->text())
                .arg(need.width())
                .arg(need.height())
                .arg(l->width())
                .arg(l->height());
        return {};
    }
    if (auto* b = qobject_cast<QCheckBox*>(w); b && !b->text().isEmpty()) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        const QRect indicator = b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b);
        const int gap = b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
        const QRect room = b->rect().adjusted(indicator.right() + 1 + gap, 0, 0, 0);
        const QRect need = b->fontMetrics().boundingRect(
            room, Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic, b->text());
        if (need.height() > b->height() || need.width() > room.width())
            return QStringLiteral("check box %1 \"%2\" needs %3 px, has %4")
                .arg(b->objectName(), b->text())
                .arg(need.height())
                .arg(b->height());
    }
    return {};
}

// Problems of a window's layout: a text that does not fit, a control outside
// its frame, two controls of one frame (or two frames) on top of each other.
QStringList layoutProblems(QWidget* parent) {
    QStringList out;
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(parent->window()) || w->width() <= 0) continue;
        // A combo's list and the like are its own parts.
        if (qobject_cast<QComboBox*>(parent)) continue;
        shown << w;
        if (const QString c = clipped(w); !c.isEmpty()) out << c;
        if (!parent->isWindow() && !parent->rect().contains(w->geometry()))
            out << QStringLiteral("%1 reaches out of %2")
                       .arg(w->objectName(), parent->objectName());
        if (qobject_cast<QGroupBox*>(w)) out << layoutProblems(w);
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                out << QStringLiteral("%1 overlaps %2")
                           .arg(shown[i]->objectName(), shown[j]->objectName());
    return out;
}

// One box of a page and the field it edits; `value` is what is typed (for a
// tick box "" turns it over, for a list the entry chosen). A hidden box that
// holds a radio group's choice is set through its radio `via`.
struct BoxRow {
    settings::Page page;
    const char* box;
    const char* field;
    const char* value;
    const char* via = nullptr;
};

// Every box of the five pages.
const std::vector<BoxRow>& boxRows() {
    using enum settings::Page;
    static const std::vector<BoxRow> rows = {
        {General, "Check7", "Sec4", "", "Option4"},
        {General, "Check8", "Sec5", "", "Option5"},
        {General, "Check9", "Sec6", "", "Option6"},
        {General, "Check16", "YN3", ""},
        {General, "Check11", "CatSetup", ""},
        {General, "Check13", "StockDB", ""},
        {General, "Check10", "UserSetup", ""},
        {General, "Check12", "DelSales", ""},
        {General, "Check15", "DelTotals", ""},
        {General, "Check6", "TillAccess", ""},
        {General, "Check2", "DelTotals", ""},
        {General, "Text13", "AdminPW", "hash"},
        {General, "Combo1", "Group01", "11"},
        {General, "Combo2", "Group02", "12"},
        {General, "Check18", "Barcoder", ""},
        {General, "Check3", "AutoReturn", ""},
        {General, "Check104", "RestBal", ""},
        {General, "Check1", "StockCon1", ""},
        {General, "Check4", "StockPriceEntry", ""},
        {General, "Check5", "InclTaxInPrice", ""},
        {General, "Text16", "ProfitDef", "12.5"},
        {General, "Text4", "MinStockDef", "4"},
        {General, "Text5", "ReorderDef", "9"},
        {General, "Text17", "TaxDef", "15"},
        {General, "Text6", "TaxDefB", "16"},
        {General, "Text8", "TaxDefC", "17"},
        {General, "Text10", "TaxDefS", "18"},
        {General, "Text19", "Tax2Def", "2"},
        {General, "Text7", "Tax2DefB", "3"},
        {General, "Text9", "Tax2DefC", "4"},
        {General, "Text11", "Tax2DefS", "5"},
        {General, "Text21", "PriceB1", "41"},
        {General, "Text22", "PriceB2", "42"},
        {General, "Text23", "PriceB3", "43"},
        {General, "Text24", "PriceB4", "44"},
        {General, "Text25", "PriceB5", "45"},
        {General, "Text26", "PriceC1", "46"},
        {General, "Text27", "PriceC2", "47"},
        {General, "Text28", "PriceC3", "48"},
        {General, "Text29", "PriceC4", "49"},
        {General, "Text30", "PriceC5", "50"},
        {General, "Text32", "PriceS1", "51"},
        {General, "Text31", "PriceS2", "52"},
        {General, "Text15", "PriceS3", "53"},
        {General, "Text14", "PriceS4", "54"},
        {General, "Text12", "PriceS5", "55"},
        {General, "Check14", "DefaultAutoFill", ""},
        {General, "Check105", "AutoBackup", ""},

        {Pos, "Text1", "DCDoll1", "10.00"},
        {Pos, "Text2", "DCDoll2", "20.00"},
        {Pos, "Text3", "DCDoll3", "30.00"},
        {Pos, "Text4", "DCDoll4", "40.00"},
        {Pos, "Text5", "DCDoll5", "50.00"},
        {Pos, "Text6", "DCPerc1", "1"},
        {Pos, "Text7", "DCPerc2", "2"},
        {Pos, "Text8", "DCPerc3", "3"},
        {Pos, "Text9", "DCPerc4", "4"},
        {Pos, "Text10", "DCPerc5", "5"},
        {Pos, "Check4", "DCYN", ""},
        {Pos, "List1", "RoundDoll", "0.10"},
        {Pos, "Check2", "Round1", "", "Option1"},
        {Pos, "Check5", "Round2", "", "Option2"},
        {Pos, "Check6", "Round3", "", "Option3"},
        {Pos, "Check14", "Round4", "", "Option7"},
        {Pos, "Text14", "FloorLimit", "150.00"},
        {Pos, "Text12", "Currency", "Fr"},
        {Pos, "Text15", "Cheque", "Check"},
        {Pos, "Text11", "Fee", "0.50"},
        {Pos, "Check103", "EFTPOS", ""},
        {Pos, "Text109", "CommPort", "3"},
        {Pos, "Text110", "CommSet", "4800,N,8,1"},
        {Pos, "Check106", "Drawer", ""},
        {Pos, "Text113", "DCommPort", "4"},
        {Pos, "Text112", "DCommSet", "2400,N,8,1"},
        {Pos, "List101", "DrawerASCII", "Hex"},
        {Pos, "Text122", "DOpening", "27"},
        {Pos, "Text13", "Group10", "3"},
        {Pos, "Combo1", "TSSortOrder", "Cost"},
        {Pos, "Combo2", "TSSortOrient", "DESC"},
        {Pos, "Combo4", "StockLoad", "Supplier"},
        {Pos, "Check18", "YN1", "", "Option8"},
        {Pos, "Check19", "YN2", "", "Option9"},

        {Printing1, "Text107", "CustTwips", "2600"},
        {Printing1, "Text207", "RollSize", "9"},
        {Printing1, "Text203", "Twips1", "100"},
        {Printing1, "Text204", "Twips2", "200"},
        {Printing1, "Text205", "Twips3", "300"},
        {Printing1, "Text206", "Twips4", "400"},
        {Printing1, "Check201", "RollDefault", ""},
        {Printing1, "Check203", "InvToRoll", ""},
        {Printing1, "Check205", "AutoAdvance", ""},
        {Printing1, "Combo1", "T2", "Courier"},
        {Printing1, "Check204", "ItemsInclTax", ""},
        {Printing1, "Check101", "DefPrint", ""},
        {Printing1, "Check202", "PrintAsk", ""},
        {Printing1, "Combo2", "T4", "3"},
        {Printing1, "TextSPrintSize", "SPrintSize", "9"},
        {Printing1, "TextPPrintSize", "PPrintSize", "11"},

        {Printing2, "Text18", "Group05", "VAT"},
        {Printing2, "Text20", "Group06", "Levy"},
        {Printing2, "Check102", "PrintTax", ""},
        {Printing2, "Check103", "PrintTax", ""},
        {Printing2, "Text121", "PrintTitle1", "SALE"},
        {Printing2, "Text102", "PrintTitle2", "CHARGE"},
        {Printing2, "Text104", "PrintTitle4", "QUOTE"},
        {Printing2, "Text103", "PrintTitle3", "RECEIPT"},
        {Printing2, "Text101", "Footer1", "Cash sale footer"},
        {Printing2, "Text105", "Footer2", "Charge footer"},
        {Printing2, "Text108", "Footer4", "Job costing footer"},
        {Printing2, "Text106", "Footer3", "Common footer"},
        {Printing2, "Check114", "CoyCheck", ""},
        {Printing2, "Text120", "IRDNo", "12-345-678"},
        {Printing2, "Text111", "Merchant", "M42"},
        {Printing2, "Text114", "CoyName", "Greenfield"},
        {Printing2, "Text115", "Address1", "4 Elm Rd"},
        {Printing2, "Text116", "Address2", "Hillcrest"},
        {Printing2, "Text117", "CityState", "WA 6000"},
        {Printing2, "Text118", "PhoneNo", "555 0101"},
        {Printing2, "Text119", "FaxNo", "555 0102"},
        {Printing2, "Text201", "A4Index", "2"},
        {Printing2, "Text202", "RollIndex", "3"},
        {Printing2, "Text1", "T1", "4"},

        {Networking, "T18", "CompName", "SHOP2"},
        {Networking, "T19", "ShareName", "DATA"},
        {Networking, "T04", "InventoryLocation", "\\Depot\\"},
        {Networking, "C01", "InventoryConnect", "dBase III"},
        {Networking, "T01", "InventoryName", "Goods.mdb"},
        {Networking, "T13", "InventoryTable", "Table9"},
        {Networking, "Chk18", "InventoryNetwork", ""},
        {Networking, "T02", "CustomerLocation", "\\Office\\"},
        {Networking, "C02", "CustomerConnect", "dBase IV"},
        {Networking, "T05", "CustomerName", "People.mdb"},
        {Networking, "T12", "CustomerTable", "Table8"},
        {Networking, "Chk01", "CustomerNetwork", ""},
        {Networking, "T07", "SalesRecordsLocation", "\\Sales\\"},
        {Networking, "Chk02", "YN6", ""},
        {Networking, "T03", "GlobalLocation", "\\Net\\"},
        {Networking, "Chk03", "GlobalNetwork", ""},
        {Networking, "Chk04", "LocalNetwork", ""},
    };
    return rows;
}

// The boxes of a page that edit no field of their own: the locked price
// category numbers, and the layout editor's twelve positions (written to
// the chosen layout by its own Update).
bool editsNoField(settings::Page p, const QString& name) {
    if (p == settings::Page::General) return name.startsWith(QLatin1String("PriceCat"));
    if (p == settings::Page::Printing1) return name.startsWith(QLatin1String("ColumnPos"));
    return false;
}

// The boxes of a window: its line, tick, drop-down and list boxes (a
// drop-down's own line box is part of it).
QList<QWidget*> boxesOf(QWidget* w) {
    QList<QWidget*> out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QCheckBox*>(c) &&
            !qobject_cast<QComboBox*>(c) && !qobject_cast<QListWidget*>(c))
            continue;
        if (qobject_cast<QComboBox*>(c->parentWidget())) continue;
        out << c;
    }
    return out;
}

// Every value of the settings record, the print settings record and the
// local settings record, by field name.
std::map<QString, QString> settingsRecords(const bv::test::TillFolder& folder) {
    std::map<QString, QString> out;
    const std::pair<const char*, const char*> tables[] = {
        {"Constant.mdb", "Table2"}, {"Constant.mdb", "PrintSettings"}, {"Prefs.mdb", "Local"}};
    for (const auto& [file, table] : tables) {
        QStringList columns;
        const auto rows = Database::openPrivate(folder.file(QLatin1String(file)))
                              ->query(QStringLiteral("SELECT * FROM %1 ORDER BY ID LIMIT 1")
                                          .arg(QLatin1String(table)),
                                      {}, &columns);
        if (rows.empty()) continue;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant& v = rows.front()[static_cast<size_t>(i)];
            out[columns[i]] = v.isNull() ? QStringLiteral("NULL") : v.toString();
        }
    }
    return out;
}
} // namespace

class PrefsPagesGuiTest : public QObject {
    Q_OBJECT
    bv::test::WindowTill till;

    QVariant stored(const QString& field) {
        return Database::openPrivate(till.folder().file("Constant.mdb"))
            ->scalar(
                QStringLiteral("SELECT %1 FROM Table2").arg(bv::platform::quoteIdentifier(field)));
    }
    void store(const QString& field, const QVariant& value) {
        Database::openPrivate(till.folder().file("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET %1 = ?")
                       .arg(bv::platform::quoteIdentifier(field)),
                   {value});
    }


private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() {
        // The folder goes before the check, so a failure leaves nothing
        // behind for the next test.
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void tabButtonWritesThisPageAndShowsTheTarget() {
        Form5& general = Forms::show<Form5>();
        settle();
        QVERIFY(!general.TabGeneral->isEnabled());
        clickCheck(general.Check16);
        QVERIFY(general.Check16->isChecked());
        QCOMPARE(stored("YN3").toInt(), 0);

        QTest::mouseClick(general.TabSettings, Qt::LeftButton);
        settle();
        QCOMPARE(stored("YN3").toInt(), 1);
        QVERIFY(!general.designVisible());
        QVERIFY(Forms::exists<Prefs2>());
        Prefs2& pos = Forms::get<Prefs2>();
        QVERIFY(pos.designVisible());
        QVERIFY(!pos.TabSettings->isEnabled());
        QVERIFY(pos.TabGeneral->isEnabled());
        // The activation restored the rounding choice of a fresh record.
        QVERIFY(pos.Option3->isChecked());

        // A fresh record's own numbers let the page go.
        QTest::mouseClick(pos.TabGeneral, Qt::LeftButton);
        settle();
        QVERIFY(!pos.designVisible());
        QVERIFY(general.designVisible());
        QVERIFY(till.dialogs().shown().empty());
    }

    // A fresh folder as its owner meets it: every page opened, every box
    // passed by Tab without a change, the pages left by their tabs' access
    // keys and OK by Alt+O. Nothing is said, nothing beeps, and nothing
    // stored changes.
    void aFreshFolderPassesEveryPageUntouched() {
        const QMap<QString, QVariant> before = storedSettings(till.folder());
        QVERIFY(before.size() > 100);
        QWidget* page = &enterPreferences();
        const struct {
            settings::Page page;
            Qt::Key leaveBy; // the access key of the next page's tab, or OK's
        } steps[] = {{settings::Page::General, Qt::Key_S},
                     {settings::Page::Pos, Qt::Key_1},
                     {settings::Page::Printing1, Qt::Key_2},
                     {settings::Page::Printing2, Qt::Key_N},
                     {settings::Page::Networking, Qt::Key_O}};
        for (const auto& step : steps) {
            const QString caption = settings::pageCaption(step.page);
            PrefsPage& w = pageWindow(step.page);
            QCOMPARE(page, static_cast<QWidget*>(&w));
            QVERIFY2(waitActive(&w), qPrintable(caption + " did not become active"));
            QWidget* first = QApplication::focusWidget();
            QWidget* at = first;
            int boxes = 0;
            for (; boxes < 300; ++boxes) {
                QTest::keyClick(at, Qt::Key_Tab);
                at = QApplication::focusWidget();
                QVERIFY2(at && at->window() == &w, qPrintable(caption + ": the focus left"));
                if (at == first) break;
            }
            QVERIFY2(boxes > 5 && boxes < 300, qPrintable(caption));
            const auto& shown = till.dialogs().shown();
            QVERIFY2(shown.empty(),
                     qPrintable(caption + ": " + (shown.empty() ? QString() : shown[0].msg.text)));
            QVERIFY2(till.seams().beeps() == 0, qPrintable(caption + " beeped"));
            QTest::keyClick(&w, step.leaveBy, Qt::AltModifier);
            if (step.leaveBy == Qt::Key_O) {
                QTRY_VERIFY_WITH_TIMEOUT(!Forms::exists<MorePrefs>(), 30000);
                break;
            }
            // The next page, shown by the tab's click a moment after the key.
            const settings::Page next = steps[&step - steps + 1].page;
            QTRY_VERIFY2_WITH_TIMEOUT(
                pageWindowExists(next) && pageWindow(next).designVisible(),
                qPrintable(caption + " could not be left"), 30000);
            QVERIFY(!w.designVisible());
            page = &pageWindow(next);
        }
        settle();
        QVERIFY(till.dialogs().shown().empty());
        QCOMPARE(till.seams().beeps(), 0);
        for (settings::Page p : settings::kAllPages)
            QVERIFY(!settings::settings().exists(p));
        const QStringList changed = changedSettings(before, storedSettings(till.folder()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join("; ")));
    }

    // An index chosen from the list, changed back to the system's default
    // printer by the keyboard: the box keeps -1 and the page stores it.
    void theSystemDefaultPrinterCanBeTypedBack() {
        store(QStringLiteral("A4Index"), QStringLiteral("2"));
        Prefs4& p2 = static_cast<Prefs4&>(showPage(settings::Page::Printing2));
        QVERIFY(waitActive(&p2));
        QCOMPARE(p2.Text201->text(), QStringLiteral("2"));
        enter(p2.Text201, QStringLiteral("-1"), false);
        QTest::keyClick(p2.Text201, Qt::Key_Tab);
        QCOMPARE(p2.Text201->text(), QStringLiteral("-1"));
        QTest::keyClick(&p2, Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(Forms::get<Form5>().designVisible(), 30000);
        QCOMPARE(till.seams().beeps(), 0);
        QCOMPARE(stored("A4Index").toString(), QStringLiteral("-1"));
    }

    void aPosNumberThatIsNotANumberIsNamed_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("box"); // empty: the page is left
        QTest::newRow("floor limit letters") << "FloorLimit" << "abc" << "Floor Limit";
        QTest::newRow("a % discount with a comma") << "DCPerc2" << "1,5" << "Auto-Discounts % 2";
        QTest::newRow("a $ discount blank") << "DCDoll4" << " " << "Auto-Discounts $ 4";
        QTest::newRow("the EFTPOS port") << "CommPort" << "COM1" << "EFTPOS Port";
        QTest::newRow("the drawer port") << "DCommPort" << "two" << "Cash Drawer Port";
        // An older folder's empty box, read as 0 everywhere, keeps no one.
        QTest::newRow("an older folder's empty discount") << "DCDoll3" << "" << "";
        QTest::newRow("an older folder's empty floor limit") << "FloorLimit" << "" << "";
    }

    // A number of the POS page that is not one, as an older or damaged file
    // holds it: the page's tab (by its access key) refuses with the page's
    // message naming the box, which takes the focus; nothing is written.
    void aPosNumberThatIsNotANumberIsNamed() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, box);
        store(field, value);
        Prefs2& pos = static_cast<Prefs2&>(showPage(settings::Page::Pos));
        QVERIFY(waitActive(&pos));
        if (!box.isEmpty()) till.dialogs().answer(bv::platform::MsgResult::Ok);
        QTest::keyClick(&pos, Qt::Key_G, Qt::AltModifier);
        if (box.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(Forms::get<Form5>().designVisible(), 30000);
            QVERIFY(till.dialogs().shown().empty());
            QCOMPARE(till.seams().beeps(), 0);
            QCOMPARE(stored(field).toString(), value);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(till.dialogs().shown().size(), size_t(1), 30000);
        const auto& msg = till.dialogs().shown()[0].msg;
        QCOMPARE(msg.title, QStringLiteral("Data Input Error"));
        QCOMPARE(msg.icon, bv::platform::MsgIcon::Warning);
        QCOMPARE(msg.text, QStringLiteral("There is some problem with your values eg: Alpha and "
                                          "blanks are not permitted. Please remedy and retry.\n\n"
                                          "The box \"%1\" does not hold a number.")
                               .arg(box));
        QCOMPARE(till.seams().beeps(), 1);
        QVERIFY(pos.designVisible());
        QTRY_VERIFY_WITH_TIMEOUT(pos.focusWidget() == pos.control(field), 30000);
        QCOMPARE(stored(field).toString(), value);
        QVERIFY(!Forms::exists<Form5>() || !Forms::get<Form5>().designVisible());
    }

    void okDestroysAllFivePagesAndWritesTheirChanges() {
        for (settings::Page p : settings::kAllPages)
            pageWindow(p);
        Prefs4& printing2 = Forms::get<Prefs4>();
        Prefs3& printing1 = Forms::get<Prefs3>();
        QVERIFY(printing1.Check204->isEnabled());
        // Unticking the tax data unticks and disables the Printing 1 box.
        settings::settings().setFlag(QStringLiteral("ItemsInclTax"), true);
        QVERIFY(printing1.Check204->isChecked());
        clickCheck(printing2.Check102);
        QVERIFY(!printing1.Check204->isChecked());
        QVERIFY(!printing1.Check204->isEnabled());

        Form5& general = Forms::show<Form5>();
        settle();
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<Form5>());
        QVERIFY(!Forms::exists<Prefs2>());
        QVERIFY(!Forms::exists<Prefs3>());
        QVERIFY(!Forms::exists<Prefs4>());
        QVERIFY(!Forms::exists<MorePrefs>());
        for (settings::Page p : settings::kAllPages)
            QVERIFY(!settings::settings().exists(p));
        QCOMPARE(stored("PrintTax").toInt(), 0);
        QCOMPARE(stored("ItemsInclTax").toInt(), 0);
    }

    void okReturnsToWhereThePreferencesWereEntered() {
        // From the hub: its Close is the only way back, so OK enables it.
        store(QStringLiteral("Sec5"), 1);
        auto& hub = Forms::get<Form14>();
        hub.setEnabled(false);
        Form5& general = enterPreferences();
        settle();
        QVERIFY(general.designVisible() && general.isEnabled());
        QVERIFY(general.Option5->isChecked());
        QCOMPARE(state().session.SecurityMode, 1);
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(hub.isEnabled());
        QVERIFY(!Forms::exists<bv::startup::Form7>());
        Forms::unload(hub);
        settle();

        // From the log-in window, which comes back made anew, whether it was
        // still loaded or not.
        for (bool loginLoaded : {false, true}) {
            QPointer<bv::startup::Form7> before;
            if (loginLoaded) before = &Forms::get<bv::startup::Form7>();
            state().PrefsFromLogin = true;
            QTest::mouseClick(enterPreferences().CommandOK, Qt::LeftButton);
            settle();
            QVERIFY(!state().PrefsFromLogin);
            QVERIFY(Forms::exists<bv::startup::Form7>());
            QVERIFY(Forms::get<bv::startup::Form7>().designVisible());
            QVERIFY(before.isNull());
            QVERIFY(!Forms::exists<Form14>());
        }
    }

    void aTooLongTextThatSkippedItsCheckKeepsThePage() {
        Prefs4& printing2 = Forms::show<Prefs4>();
        settle();
        QVERIFY(QTest::qWaitForWindowActive(&printing2));
        // Typed while another window had the focus: never checked on leaving.
        printing2.Text102->setFocus();
        printing2.Text121->setText(QString(31, u'x'));
        const QString tooLong = QStringLiteral("Your text length is too long. The maximum length "
                                               "for this field is 30 characters. Please edit "
                                               "your entry.");
        till.dialogs().answer(bv::platform::MsgResult::Ok).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(printing2.CommandOK, Qt::LeftButton);
        settle();
        QTest::mouseClick(printing2.TabGeneral, Qt::LeftButton);
        settle();
        QCOMPARE(till.dialogs().texts(), (std::vector<QString>{tooLong, tooLong}));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Too Many Characters"));
        QVERIFY(printing2.Text121->hasFocus());
        QVERIFY(Forms::exists<Prefs4>() && printing2.designVisible());
        QVERIFY(!Forms::exists<Form5>());
        QCOMPARE(stored("PrintTitle1").toString(), QStringLiteral("CASH SALE"));
    }

    void delTotalsShowsInBothBoxesAndFreeAccessOnlyDisablesIt() {
        Form5& general = Forms::show<Form5>();
        settle();
        clickCheck(general.Check15);
        QVERIFY(general.Check2->isChecked());
        QVERIFY(settings::settings().flag(QStringLiteral("DelTotals")));
        // Forced log-in goes with identified users, whichever way they are
        // identified; free access only disables it.
        const struct {
            QRadioButton* radio;
            int mode;
            bool forcedLogInEnabled;
        } modes[] = {{general.Option6, 0, false},
                     {general.Option5, 1, true},
                     {general.Option6, 0, false},
                     {general.Option4, 2, true}};
        for (const auto& m : modes) {
            QTest::mouseClick(m.radio, Qt::LeftButton, {}, QPoint(6, m.radio->height() / 2));
            QCOMPARE(state().session.SecurityMode, m.mode);
            QCOMPARE(general.Check2->isEnabled(), m.forcedLogInEnabled);
            QVERIFY(general.Check2->isChecked());
        }
        QVERIFY(settings::settings().flag(QStringLiteral("Sec4")));
        clickCheck(general.Check2);
        QVERIFY(!general.Check15->isChecked());
    }

    void theNetworkingPagesDefeatClearsTheInterlockOnlyWhenAskedYes() {
        auto global = [&] { return Database::openPrivate(till.folder().file("Prefs.mdb")); };
        global()->exec("UPDATE Global SET N1 = 1, N2 = 1, T1 = 'Milk', T2 = 'Bread'");
        MorePrefs& net = Forms::show<MorePrefs>();
        settle();
        QCOMPARE(net.Label10->text(), QStringLiteral("Defeat MultiUser Interlock"));

        till.dialogs().answer(bv::platform::MsgResult::No);
        QTest::mouseClick(net.Image7, Qt::LeftButton);
        QCOMPARE(global()->scalar("SELECT N1 + N2 FROM Global").toInt(), 2);

        till.dialogs().answer(bv::platform::MsgResult::Yes).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(net.Image7, Qt::LeftButton);
        const auto& shown = till.dialogs().shown();
        QCOMPARE(shown.size(), size_t(3));
        for (size_t i : {size_t(0), size_t(1)}) {
            QCOMPARE(shown[i].msg.title,
                     QStringLiteral("MultiUser Interlock About To Be Defeated"));
            QVERIFY(shown[i].msg.text.startsWith(
                "This operation is unlikely to be necessary unless Brevant was previously shut "
                "down incorrectly (such as through a power or system failure)."));
            QCOMPARE(shown[i].msg.buttons, bv::platform::MsgButtons::YesNo);
            QCOMPARE(shown[i].msg.defaultButton, bv::platform::MsgResult::No);
        }
        QCOMPARE(shown[2].msg.text, QStringLiteral("MultiUser interlock defeated."));
        QCOMPARE(shown[2].msg.title, QStringLiteral("MultiUser Interlock"));
        const auto rest = global()->query("SELECT N1, N2, T1, T2 FROM Global").front();
        QCOMPARE(rest[0].toInt() + rest[1].toInt(), 0);
        QCOMPARE(rest[2].toString(), QStringLiteral("0"));
        QCOMPARE(rest[3].toString(), QStringLiteral("0"));

        till.dialogs().answer(bv::platform::MsgResult::Ok).answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(net.I01, Qt::LeftButton);
        QTest::mouseClick(net.Image1, Qt::LeftButton);
        QCOMPARE(shown[3].msg.title, QStringLiteral("Settings Assistance"));
        QVERIFY(shown[3].msg.text.startsWith("Notes: Currently only Microsoft Access databases"));
        QCOMPARE(shown[4].msg.title, QStringLiteral("Defeating MultiUser Interlock"));
        QVERIFY(shown[4].msg.text.startsWith("Defeat Multiuser Interlock only needs to used"));
    }

    void pulseCountIsNeverEmptyOrZero() {
        Prefs2& pos = static_cast<Prefs2&>(showPage(settings::Page::Pos));
        pos.Text13->clear();
        QCOMPARE(pos.Text13->text(), QStringLiteral("1"));
        pos.Text13->setText(QStringLiteral("0"));
        QCOMPARE(pos.Text13->text(), QStringLiteral("1"));
        QCOMPARE(till.seams().beeps(), 2);
        QCOMPARE(settings::settings().text(QStringLiteral("Group10")), QStringLiteral("1"));
        QTest::keyClicks(pos.Text13, QStringLiteral("2"));
        QCOMPARE(settings::settings().text(QStringLiteral("Group10")), QStringLiteral("12"));
    }
    // Every page, at the screen of this run (and scaled back to the 640 x
    // 480 design): no text cut off, no control outside its frame, nothing
    // on top of anything else; and Tab reaches every control in turn, the
    // tab row last.
    void everyPageReadsAndTabsThrough() {
        for (settings::Page p : settings::kAllPages) {
            PrefsPage& w = showPage(p);
            const QString page = settings::pageCaption(p);
            const QStringList problems = layoutProblems(&w);
            QVERIFY2(problems.isEmpty(), qPrintable(page + ": " + problems.join("; ")));

            QList<QWidget*> reachable;
            for (QWidget* c : w.findChildren<QWidget*>())
                if (c->isVisibleTo(&w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) &&
                    !qobject_cast<QRadioButton*>(c) && !c->focusProxy() &&
                    !qobject_cast<QComboBox*>(c->parentWidget()))
                    reachable << c;
            const QList<QWidget*> row = {w.TabGeneral,   w.TabSettings, w.TabPrinting1,
                                         w.TabPrinting2, w.TabBlank,    w.TabNetworking,
                                         w.CommandOK};
            // The page opens on its first control.
            QWidget* first = QApplication::focusWidget();
            QVERIFY2(first && first->window() == &w && !row.contains(first), qPrintable(page));
            // Round once; a box that refuses what it holds keeps the focus
            // for one more Tab.
            QList<QWidget*> visited;
            QWidget* at = first;
            for (int i = 0; i < 300; ++i) {
                if (!visited.contains(at)) visited << at;
                QTest::keyClick(at, Qt::Key_Tab);
                at = QApplication::focusWidget();
                if (at == first) break;
            }
            for (QWidget* c : reachable)
                QVERIFY2(visited.contains(c),
                         qPrintable(page + ": Tab never reaches " + c->objectName()));
            QList<QWidget*> rowVisited;
            for (QWidget* v : visited)
                if (row.contains(v)) rowVisited << v;
            QList<QWidget*> rowEnabled;
            for (QWidget* b : row)
                if (b->isEnabled()) rowEnabled << b;
            QCOMPARE(rowVisited, rowEnabled);
            QCOMPARE(visited.mid(visited.size() - rowEnabled.size()), rowEnabled);
            Forms::hide(w);
        }
        // The design's own 640 x 480: the pages scaled back from this run's
        // screen, fonts and all.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QSizeF back(9600.0 * 9600.0 / (screen.width() * 15.0),
                          7200.0 * 7200.0 / (screen.height() * 15.0));
        for (settings::Page p : settings::kAllPages) {
            PrefsPage& w = pageWindow(p);
            if (screen != QSize(640, 480)) bv::ui::ScaleFormToScreen(&w, back);
            const QStringList problems = layoutProblems(&w);
            QVERIFY2(problems.isEmpty(), qPrintable(settings::pageCaption(p) +
                                                    " at 640 x 480: " + problems.join("; ")));
        }
    }

    // Each box of the five pages, typed into (or ticked, or chosen in) and
    // OK pressed: its own field holds the value and no other field changed.
    void everyBoxWritesItsOwnField_data() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < boxRows().size(); ++i) {
            const BoxRow& r = boxRows()[i];
            QTest::newRow(qPrintable(settings::pageCaption(r.page) + QLatin1Char(' ') +
                                     QLatin1String(r.box) + QLatin1Char(' ') +
                                     QLatin1String(r.field)))
                << int(i);
        }
    }
    void everyBoxWritesItsOwnField() {
        QFETCH(int, row);
        const BoxRow& r = boxRows()[static_cast<size_t>(row)];
        const std::map<QString, QString> before = settingsRecords(till.folder());
        PrefsPage& w = showPage(r.page);
        QWidget* target = w.findChild<QWidget*>(QLatin1String(r.box));
        QVERIFY2(target, r.box);
        const QString value = QString::fromUtf8(r.value);
        // The operator's way where there is one: a click, typing, a choice.
        // A hidden or disabled box is set as the page's own code sets it.
        const bool reachable = target->isVisible() && target->isEnabled();
        QString want = value;
        if (r.via) {
            auto* radio = w.findChild<QRadioButton*>(QLatin1String(r.via));
            QVERIFY2(radio, r.via);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            QVERIFY(radio->isChecked());
            want = QStringLiteral("1");
        } else if (auto* box = qobject_cast<QCheckBox*>(target)) {
            const bool was = box->isChecked();
            if (reachable)
                clickCheck(box);
            else
                box->setChecked(!was);
            QCOMPARE(box->isChecked(), !was);
            want = was ? QStringLiteral("0") : QStringLiteral("1");
        } else if (auto* list = qobject_cast<QListWidget*>(target)) {
            const auto found = list->findItems(value, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            QVERIFY(list->currentItem() != found.front());
            list->setCurrentItem(found.front());
        } else if (auto* combo = qobject_cast<QComboBox*>(target); combo && !combo->isEditable()) {
            const int i = combo->findText(value);
            QVERIFY(i >= 0);
            QVERIFY(combo->currentIndex() != i);
            combo->setCurrentIndex(i);
        } else if (reachable) {
            enter(target, value, false);
        } else {
            auto* e = editorOf(target);
            QVERIFY(e);
            e->setText(value);
        }
        QTest::mouseClick(w.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY2(!Forms::exists<Form5>() && !Forms::exists<MorePrefs>(), "OK kept the pages");

        std::map<QString, QString> after = settingsRecords(till.folder());
        const QString field = QString::fromLatin1(r.field);
        QVERIFY2(after.count(field), r.field);
        if (want == u"0" || want == u"1")
            QCOMPARE(QString::number(after[field].toInt() != 0), want);
        else
            QCOMPARE(after[field], want);
        // A choice of a one-hot group clears the group's other choice, which
        // on a fresh record is the one that means "none chosen".
        const auto groupOf = [](const QString& name) -> int {
            static const std::vector<QStringList> groups = {
                {QStringLiteral("Sec4"), QStringLiteral("Sec5"), QStringLiteral("Sec6")},
                {QStringLiteral("Round1"), QStringLiteral("Round2"), QStringLiteral("Round3"),
                 QStringLiteral("Round4")},
                {QStringLiteral("YN1"), QStringLiteral("YN2")}};
            for (size_t g = 0; g < groups.size(); ++g)
                if (groups[g].contains(name)) return int(g);
            return -1;
        };
        const int group = groupOf(field);
        QStringList changed;
        for (const auto& [name, was] : before)
            if (name != field && after[name] != was &&
                !(group >= 0 && groupOf(name) == group && after[name] == u"0"))
                changed << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(name, was, after[name]);
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
    }

    // The table above names every box of the five pages, each once.
    void theBoxTableNamesEveryBoxOfThePages() {
        for (settings::Page p : settings::kAllPages) {
            QStringList named;
            for (const BoxRow& r : boxRows())
                if (r.page == p) named << QLatin1String(r.box);
            QStringList boxes;
            for (QWidget* b : boxesOf(&pageWindow(p)))
                if (!editsNoField(p, b->objectName())) boxes << b->objectName();
            named.sort();
            boxes.sort();
            QCOMPARE(named, boxes);
        }
    }

    void numberBoxes_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QString>("kept");
        const int general = int(settings::Page::General), pos = int(settings::Page::Pos),
                  printing1 = int(settings::Page::Printing1),
                  printing2 = int(settings::Page::Printing2);
        auto row = [](const char* name, int page, const char* box, const char* field,
                      const QString& value, bool paste, const char* shown, int beeps, int warnings,
                      const char* stored) {
            QTest::newRow(name) << page << QString::fromLatin1(box) << QString::fromLatin1(field)
                                << value << paste << QString::fromLatin1(shown) << beeps << warnings
                                << QString::fromLatin1(stored);
        };
        row("profit good", general, "Text16", "ProfitDef", "12.5", false, "12.5", 0, 0, "12.5");
        row("profit letters", general, "Text16", "ProfitDef", "abc", false, "0.00", 1, 0, "0.00");
        row("profit empty", general, "Text16", "ProfitDef", "", false, "0.00", 1, 0, "0.00");
        row("profit negative", general, "Text16", "ProfitDef", "-4", false, "-4", 0, 0, "-4");
        row("profit pasted", general, "Text16", "ProfitDef", "1.5x", true, "0.00", 1, 0, "0.00");
        row("font good", general, "Combo1", "Group01", "11", false, "11", 0, 0, "11");
        row("font letters", general, "Combo1", "Group01", "abc", false, "8", 1, 0, "8");
        row("font below one", general, "Combo2", "Group02", "0.5", true, "8", 1, 0, "8");
        row("font negative", general, "Combo1", "Group01", "-2", false, "8", 1, 0, "8");
        row("font empty", general, "Combo2", "Group02", "", false, "8", 1, 0, "8");
        row("pulses typed", pos, "Text13", "Group10", "4", false, "4", 0, 0, "4");
        row("pulses pasted negative", pos, "Text13", "Group10", "-2", true, "1", 1, 0, "1");
        row("pulses pasted fraction", pos, "Text13", "Group10", "1.5", true, "1", 1, 0, "1");
        row("discount letters", pos, "Text1", "DCDoll1", "abc", false, "0.00", 1, 0, "0.00");
        row("discount good", pos, "Text1", "DCDoll1", "25.50", false, "25.50", 0, 0, "25.50");
        row("port letters", pos, "Text109", "CommPort", "x", false, "1", 1, 0, "1");
        row("currency pasted over-long", pos, "Text12", "Currency", "EURO", true, "EURO", 0, 2,
            "$");
        row("drawer code over-long", pos, "Text122", "DOpening", "123456", false, "123456", 0, 2,
            "8");
        row("positioning empty", printing1, "Text107", "CustTwips", "", false, "2500", 1, 0,
            "2500");
        row("index good", printing2, "Text201", "A4Index", "2", false, "2", 0, 0, "2");
        row("index fraction", printing2, "Text201", "A4Index", "1.5", false, "0", 1, 0, "0");
        // The system's default printer, a fresh folder's own index, can be
        // typed back; below it is no printer.
        row("index system default", printing2, "Text202", "RollIndex", "-1", false, "-1", 0, 0,
            "-1");
        row("index below the default", printing2, "Text202", "RollIndex", "-2", false, "0", 1, 0,
            "0");
        row("index pasted letters", printing2, "Text1", "T1", "abc", true, "0", 1, 0, "0");
        row("title over-long", printing2, "Text121", "PrintTitle1", QString(31, u'x'), false,
            "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0, 2, "CASH SALE");
    }

    // A box left with a value: what it shows, whether it beeps or warns, and
    // what leaving the page by a tab then stores (nothing, while a text is
    // too long: the page stays).
    void numberBoxes() {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, paste);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        QFETCH(int, warnings);
        QFETCH(QString, kept);
        PrefsPage& w = showPage(settings::Page(page));
        QWidget* target = w.findChild<QWidget*>(box);
        QVERIFY(target);
        for (int i = 0; i < warnings; ++i)
            till.dialogs().answer(bv::platform::MsgResult::Ok);
        enter(target, value, paste);
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(editorOf(target)->text(), shown);
        QCOMPARE(till.seams().beeps(), beeps);

        const settings::Page other = page == int(settings::Page::General)
                                         ? settings::Page::Printing2
                                         : settings::Page::General;
        QTest::mouseClick(w.tabButton(other), Qt::LeftButton);
        settle();
        QCOMPARE(int(till.dialogs().shown().size()), warnings);
        for (const auto& d : till.dialogs().shown())
            QCOMPARE(d.msg.title, QStringLiteral("Too Many Characters"));
        QCOMPARE(w.designVisible(), warnings > 0);
        QCOMPARE(stored(field).toString(), kept);
    }

    // A bad value still in the box when a tab or OK is pressed (by a click,
    // which leaves the focus in the box, or by its access key): the box's
    // check runs, the page stays, nothing is written.
    void aTabOrOkWithABadValueWritesNothing() {
        Form5& general = static_cast<Form5&>(showPage(settings::Page::General));
        enter(general.Text16, QStringLiteral("abc"), false);
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(Forms::exists<Form5>() && general.designVisible());
        QCOMPARE(general.Text16->text(), QStringLiteral("0.00"));
        QVERIFY(general.focusWidget() == general.Text16);
        QCOMPARE(till.seams().beeps(), 1);
        QCOMPARE(stored("ProfitDef").toString(), QStringLiteral("66"));

        enter(general.Text4, QStringLiteral("1.2.3"), false);
        QTest::keyClick(&general, Qt::Key_S, Qt::AltModifier);
        // An access key's click comes a moment after the key.
        QTRY_COMPARE(till.seams().beeps(), 2);
        settle();
        QVERIFY(general.designVisible());
        QVERIFY(!Forms::exists<Prefs2>() || !Forms::get<Prefs2>().designVisible());
        QCOMPARE(general.Text4->text(), QStringLiteral("0.00"));
        QCOMPARE(till.seams().beeps(), 2);
        QCOMPARE(stored("MinStockDef").toString(), QStringLiteral("66"));

        enter(general.Combo2, QStringLiteral("0"), false);
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(general.designVisible());
        QCOMPARE(general.Combo2->currentText(), QStringLiteral("8"));
        QCOMPARE(till.seams().beeps(), 3);
        QCOMPARE(stored("Group02").toString(), QStringLiteral("8"));

        // Pressed again, the page goes with the fallbacks.
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<Form5>());
        QCOMPARE(stored("ProfitDef").toString(), QStringLiteral("0.00"));
        QCOMPARE(stored("MinStockDef").toString(), QStringLiteral("0.00"));
    }

    void adminPassword_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels the prompt
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("after");
        const QString cancel = QStringLiteral("<cancel>");
        const QString changed = QStringLiteral("Password changed!");
        const QString unchanged = QStringLiteral("No password entered. Password unchanged!");
        const QString different =
            QStringLiteral("You entered different passwords. Passwords not changed!");
        const QString logged = QStringLiteral("New Password Logged");
        const QString noChange = QStringLiteral("No Change");
        // Long enough that the check for the typed text in the file cannot
        // find it among a hash's or a page's bytes by chance.
        const QString first = QStringLiteral("first-admin-pw-1");
        const QString next = QStringLiteral("next-admin-pw-2");
        QTest::newRow("none set, Cancel passes")
            << QString() << QStringList{cancel, first, first} << changed << logged << first;
        QTest::newRow("same twice")
            << "old" << QStringList{"old", next, next} << changed << logged << next;
        QTest::newRow("other letter case") << "old" << QStringList{"OLD"} << "Wrong Password!"
                                           << "Admin Password Incorrect"
                                           << "old";
        QTest::newRow("different answers")
            << "old" << QStringList{"old", "a", "b"} << different << noChange << "old";
        QTest::newRow("empty second answer")
            << "old" << QStringList{"old", "a", ""} << unchanged << noChange << "old";
        QTest::newRow("empty first, second given")
            << "old" << QStringList{"old", "", "b"} << different << noChange << "old";
        QTest::newRow("Cancel at the old password")
            << "old" << QStringList{cancel} << unchanged << noChange << "old";
        QTest::newRow("Cancel at the new password")
            << "old" << QStringList{"old", cancel, "b"} << different << noChange << "old";
        QTest::newRow("Cancel at the second")
            << "old" << QStringList{"old", "a", cancel} << unchanged << noChange << "old";
    }

    // "Set Admin &Password": three masked prompts; the new password is kept
    // as the store's hash, never as typed, and the next change asks for it.
    void adminPassword() {
        QFETCH(QString, before);
        QFETCH(QStringList, answers);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, after);
        // The cheaper operators' hash: the verification reads its cost from
        // the stored text.
        store(QStringLiteral("AdminPW"),
              *bv::platform::hashPassword(before, bv::platform::HashCost::Operator));
        Form5& general = static_cast<Form5&>(showPage(settings::Page::General));
        for (const QString& a : answers)
            if (a == QLatin1String("<cancel>"))
                till.dialogs().cancelInput();
            else
                till.dialogs().input(a);
        till.dialogs().answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(general.Command2, Qt::LeftButton);

        const auto& shown = till.dialogs().shown();
        QCOMPARE(int(shown.size()), answers.size() + 1);
        const QStringList prompts = {"Enter Old Admin Password", "Enter New Password.",
                                     "Re-enter New Password"};
        const QStringList titles = {"Change Admin Password", "Change Admin Password.",
                                    "Change Admin Password"};
        for (int i = 0; i < answers.size(); ++i) {
            QVERIFY(shown[size_t(i)].isInput && shown[size_t(i)].in.masked);
            QCOMPARE(shown[size_t(i)].in.prompt, prompts[i]);
            QCOMPARE(shown[size_t(i)].in.title, titles[i]);
        }
        QCOMPARE(shown.back().msg.text, message);
        QCOMPARE(shown.back().msg.title, title);

        const QString held = settings::settings().text(QStringLiteral("AdminPW"));
        QVERIFY(bv::platform::verifyPassword(after, held));
        QCOMPARE(general.Text13->text(), held);
        QTest::mouseClick(general.CommandOK, Qt::LeftButton);
        settle();
        QCOMPARE(stored("AdminPW").toString(), held);
        if (after == before) return;
        // The typed password is nowhere in the settings file.
        bv::platform::Database::closeAll();
        QFile file(till.folder().file("Constant.mdb"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(after.toUtf8()));
        if (before.isEmpty()) return;
        // The old password no longer opens the change.
        Form5& again = static_cast<Form5&>(showPage(settings::Page::General));
        till.dialogs().input(before);
        till.dialogs().answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(again.Command2, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.text, QStringLiteral("Wrong Password!"));
    }

    // The layout editor: Edit opens the selected layout's used columns and
    // locks everything that would leave the page; Update stores, and the
    // chosen resolution rules the next load.
    void theLayoutEditorEditsTheSelectedLayout() {
        Prefs3& p1 = static_cast<Prefs3&>(showPage(settings::Page::Printing1));
        QVERIFY(p1.Option20x[0]->isChecked()); // the screen sales layout, always
        QVERIFY(p1.OptionLoRes->isChecked());
        const struct {
            int layout;
            int columns;
        } cases[] = {{3, 8}, {1, 12}, {0, 9}};
        for (const auto& c : cases) {
            QTest::mouseClick(p1.Option20x[size_t(c.layout)], Qt::LeftButton, {},
                              QPoint(6, p1.Option20x[size_t(c.layout)]->height() / 2));
            QTest::mouseClick(p1.CommandEdit, Qt::LeftButton);
            QCOMPARE(p1.CommandEdit->text(), QStringLiteral("&Update"));
            for (size_t k = 0; k < 12; ++k)
                QCOMPARE(p1.ColumnPos[k]->isEnabled(), int(k) < c.columns);
            for (size_t i = 0; i < 8; ++i)
                QCOMPARE(p1.Option20x[i]->isEnabled(), int(i) == c.layout);
            for (QPushButton* b :
                 {p1.TabGeneral, p1.TabSettings, p1.TabPrinting2, p1.TabNetworking, p1.CommandOK})
                QVERIFY(!b->isEnabled());
            QVERIFY(p1.OptionMedRes->isEnabled() && p1.TextSPrintSize->isEnabled());
            if (c.layout == 0) break; // stays in Edit for the rest
            QTest::mouseClick(p1.CommandEdit, Qt::LeftButton);
            QCOMPARE(p1.CommandEdit->text(), QStringLiteral("&Edit"));
            QVERIFY(p1.CommandOK->isEnabled() && !p1.ColumnPos[0]->isEnabled());
        }
        // While editing, OK does nothing.
        QTest::mouseClick(p1.CommandOK, Qt::LeftButton);
        QVERIFY(Forms::exists<Prefs3>());
        QTest::mouseClick(p1.OptionMedRes, Qt::LeftButton, {},
                          QPoint(6, p1.OptionMedRes->height() / 2));
        // Update by its access key, the focus still in a box holding letters:
        // the box's check runs and the editor stays open.
        enter(p1.ColumnPos[2], QStringLiteral("abc"), false);
        QTest::keyClick(&p1, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(p1.ColumnPos[2]->text(), QStringLiteral("0.00"));
        QVERIFY(p1.editing() && p1.focusWidget() == p1.ColumnPos[2]);
        enter(p1.ColumnPos[1], QStringLiteral("2000"), false);
        state().settings.PreviewPageHeight = 420;
        QTest::mouseClick(p1.CommandEdit, Qt::LeftButton);
        QCOMPARE(state().settings.PreviewPageHeight, 550);
        auto print = [&](const char* f) {
            return Database::openPrivate(till.folder().file("Constant.mdb"))
                ->scalar(QStringLiteral("SELECT %1 FROM PrintSettings").arg(QLatin1String(f)));
        };
        QCOMPARE(print("PrintMult").toString(), QStringLiteral("1.25"));
        QCOMPARE(print("MedRes").toInt(), 1);
        QCOMPARE(print("SSales2").toString(), QStringLiteral("2000"));
        QCOMPARE(print("SSales3").toString(), QStringLiteral("0.00"));
        settings::PreOption201click();
        QCOMPARE(settings::settings().columns().x(2), 2500.0);
    }

    // The Printing 1 box of charges including tax follows the Printing 2
    // tick: unticked and disabled with it, enabled (not ticked) again.
    void theTaxDataTickRulesThePrinting1Box() {
        store(QStringLiteral("PrintTax"), 0);
        store(QStringLiteral("ItemsInclTax"), 1);
        Prefs3& p1 = Forms::get<Prefs3>();
        QVERIFY(!p1.Check204->isChecked() && !p1.Check204->isEnabled());
        QVERIFY(!p1.NoteItemsInclTax->isEnabled());
        Prefs4& p2 = static_cast<Prefs4&>(showPage(settings::Page::Printing2));
        clickCheck(p2.Check102);
        QVERIFY(p2.Check103->isChecked() && !p2.Check103->isEnabled());
        QVERIFY(p1.Check204->isEnabled() && !p1.Check204->isChecked());
        clickCheck(p1.Check204);
        clickCheck(p2.Check102);
        QVERIFY(!p1.Check204->isChecked() && !p1.Check204->isEnabled());
        QTest::mouseClick(p2.CommandOK, Qt::LeftButton);
        settle();
        QCOMPARE(stored("PrintTax").toInt(), 0);
        QCOMPARE(stored("ItemsInclTax").toInt(), 0);
    }

    // The Networking page: a file's Select tick without the master switch
    // moves nothing; a location with ".." is refused at OK, naming its box.
    void theNetworkingPageStoresOnlyPathsTheRuleOpens() {
        MorePrefs& net = static_cast<MorePrefs&>(showPage(settings::Page::Networking));
        QVERIFY(!net.C01->isEnabled() && !net.C02->isEnabled());
        QCOMPARE(net.C01->currentText(), QStringLiteral("Access"));
        clickCheck(net.Chk18);
        enter(net.T04, QStringLiteral("\\Shop\\..\\Office\\"), false);
        till.dialogs().answer(bv::platform::MsgResult::Ok);
        QTest::mouseClick(net.CommandOK, Qt::LeftButton);
        settle();
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Data Path Error"));
        QVERIFY(till.dialogs().shown()[0].msg.text.startsWith(
            "The Inventory Location \"\\Shop\\..\\Office\\\" cannot be used in a data path"));
        QVERIFY(net.designVisible() && net.focusWidget() == net.T04);
        auto local = [&](const char* f) {
            return Database::openPrivate(till.folder().file("Prefs.mdb"))
                ->scalar(QStringLiteral("SELECT %1 FROM Local").arg(QLatin1String(f)));
        };
        QCOMPARE(local("InventoryLocation").toString(), QStringLiteral("\\Brevant\\"));
        QCOMPARE(local("InventoryNetwork").toInt(), 0);

        enter(net.T04, QStringLiteral("\\Office\\"), false);
        QTest::mouseClick(net.CommandOK, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<MorePrefs>());
        QCOMPARE(local("InventoryNetwork").toInt(), 1);
        QCOMPARE(bv::data::RemoteDataPath(bv::data::MovableFile::Stock,
                                          settings::settings().localPaths()),
                 QStringLiteral("Stock.mdb"));
    }

    // The "$" labels show the currency symbol of the last OK.
    void theCurrencyLabelsFollowTheSymbolAfterAnOk() {
        Prefs2& pos = static_cast<Prefs2&>(showPage(settings::Page::Pos));
        enter(pos.Text12, QStringLiteral("Fr"), false);
        QCOMPARE(pos.CurrencyFee->text(), QStringLiteral("$"));
        QTest::mouseClick(pos.CommandOK, Qt::LeftButton);
        settle();
        Prefs2& again = static_cast<Prefs2&>(showPage(settings::Page::Pos));
        for (QLabel* l : {again.CurrencyDiscount, again.CurrencyRounding, again.CurrencyFloorLimit,
                          again.CurrencyFee})
            QCOMPARE(l->text(), QStringLiteral("Fr"));
    }

    void helpIconsTellTheirStory() {
        Prefs2& pos = Forms::get<Prefs2>();
        Prefs3& p1 = Forms::get<Prefs3>();
        const struct {
            bv::ui::ToolIcon* icon;
            const char* title;
            const char* start;
        } icons[] = {{pos.HelpItemCode, "Stock Numbers", "Note that the title Stock Number"},
                     {pos.HelpDrawer, "Cash Drawers", "Set pulse number on 1 typically"},
                     {pos.HelpLoad, "Inventory List Loading", "If you intend to use the Inventory"},
                     {p1.HelpRoll, "Roll Prints", "For Receipt, Invoice, Refunds and Job"},
                     {p1.HelpResolution, "Setting Screen Resolution", "It is recommended that"}};
        for (const auto& i : icons) {
            till.dialogs().answer(bv::platform::MsgResult::Ok);
            QTest::mouseClick(i.icon, Qt::LeftButton);
            const auto& box = till.dialogs().shown().back().msg;
            QCOMPARE(box.title, QString::fromLatin1(i.title));
            QVERIFY(box.text.startsWith(QString::fromLatin1(i.start)));
            QCOMPARE(box.icon, bv::platform::MsgIcon::Information);
        }
    }

    // Fill Fonts lists the installed families and keeps the name typed.
    void fillFontsKeepsTheTypedName() {
        Prefs3& p1 = static_cast<Prefs3&>(showPage(settings::Page::Printing1));
        enter(p1.Combo1, QStringLiteral("No Such Font"), false);
        QTest::mouseClick(p1.CommandFillFonts, Qt::LeftButton);
        QCOMPARE(p1.Combo1->count(), int(QFontDatabase::families().size()));
        QCOMPARE(p1.Combo1->currentText(), QStringLiteral("No Such Font"));
        QCOMPARE(settings::settings().text(QStringLiteral("T2")), QStringLiteral("No Such Font"));
    }
};

BV_GUI_TEST_MAIN(PrefsPagesGuiTest)
#include "prefs_pages_guitest.moc"
