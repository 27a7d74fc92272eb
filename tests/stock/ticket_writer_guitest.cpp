// The ticket writer as the owner works it, opened from the stock window with
// its current item: the ticks and lists that follow each other, the barcode
// type kept from one opening to the next, the settings row written with what
// changed, the labels printed on the ticket printer and through a barcode
// font, and the road from the hub through a preview and back.
//
// With BREVANT_SHOTS set to a folder, the ticket writer, a preview with bars
// and a printed sheet (as a PDF and as a PNG of it) are saved there, to be
// looked at.
#include "core/flags.h"
#include "core/state.h"
#include "data/data_files.h"
#include "platform/cp1252.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/surface_font_ui.h"
#include "sales/screen_fixture.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using platform::Orientation;
using platform::RecordingPrinter;
using stock::Form60;
using stock::Form9;
using stock::TicketLine;
using ui::Forms;

namespace {

using test::settle;

// A tick is clicked on its box, which a wide tick's middle may not be.
void click(QWidget* w) {
    if (qobject_cast<QCheckBox*>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(7, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

QString shotsFolder() {
    return qEnvironmentVariable("BREVANT_SHOTS");
}

// The screen the shots are taken at, in their names: "1024x768".
QString screenName() {
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

void shoot(QWidget* w, const char* name) {
    const QString dir = shotsFolder();
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('-') + screenName() +
                   QStringLiteral(".png"));
}

void select(QListWidget* list, const char* text) {
    const auto found = list->findItems(QLatin1String(text), Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

// A run stepped by the stock window's own Next and hand-over at every
// step, each item shown in both windows before its labels are drawn.
class ButtonSteps final : public stock::StockCursor {
public:
    explicit ButtonSteps(Form9& writer) : writer_(writer) {}
    stock::TicketItem current() override { return writer_.ticketItem(); }
    void next() override {
        Form60& stock = Forms::get<Form60>();
        stock.PreCmd9Click();
        stock.PreCmd18Click();
    }
    bool endOfSelection() const override { return core::flags().EndOfStockSelection; }
    void clearEndOfSelection() override { core::flags().EndOfStockSelection = false; }

private:
    Form9& writer_;
};

// Everything a recorded print put on its pages, a line a text or a bar.
QStringList printed(const std::vector<platform::PrintJob>& jobs) {
    QStringList out;
    for (const platform::PrintJob& job : jobs) {
        out << QStringLiteral("job %1 %2").arg(job.title).arg(int(job.orientation));
        for (size_t page = 0; page < job.pages.size(); ++page) {
            out << QStringLiteral("page %1").arg(page);
            for (const platform::DrawnText& t : job.pages[page])
                out << QStringLiteral("%1,%2 %3 [%4 %5 %6 %7] %8")
                           .arg(t.x)
                           .arg(t.y)
                           .arg(t.text, t.font.name)
                           .arg(t.font.size)
                           .arg(t.font.bold)
                           .arg(t.font.strikethrough)
                           .arg(t.color);
            for (const platform::DrawnRect& r : job.rects[page])
                out << QStringLiteral("bar %1,%2 %3x%4 %5")
                           .arg(r.x)
                           .arg(r.y)
                           .arg(r.width)
                           .arg(r.height)
                           .arg(r.color);
        }
    }
    return out;
}

// The boxes, ticks and lists of a window as they stand, with whether each
// is enabled.
QStringList boxes(QWidget* window) {
    QStringList out{QStringLiteral("window %1").arg(window->isEnabled())};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString value;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            value = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            value = c->currentText();
        else if (auto* t = qobject_cast<QCheckBox*>(w))
            value = t->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
        else if (auto* l = qobject_cast<QListWidget*>(w))
            value = QString::number(l->currentRow());
        else
            continue;
        out << QStringLiteral("%1 %2 %3").arg(w->objectName()).arg(w->isEnabled()).arg(value);
    }
    return out;
}

} // namespace

class TicketWriterTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> stockDb;
    std::shared_ptr<platform::Database> prefs;

    void addItem(const QString& item, const QString& barcode, double price) {
        stockDb->exec(
            QStringLiteral("INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, "
                           "Cost, TaxRate, PriceExclTax, SPITA) "
                           "VALUES (?, 'Fruit', ?, ?, ?, 12.5, ?, ?)"),
            {item, barcode, QStringLiteral("S-") + item.left(3), price, price, price * 1.125});
    }
    void storeTicket(const char* column, const QVariant& value) {
        prefs->exec(QStringLiteral("UPDATE TicketSettings SET %1 = ?")
                        .arg(platform::quoteIdentifier(QLatin1String(column))),
                    {value});
    }
    QVariant storedTicket(const char* column) {
        return prefs->scalar(QStringLiteral("SELECT %1 FROM TicketSettings")
                                 .arg(platform::quoteIdentifier(QLatin1String(column))));
    }

    Form60& stockWindow() {
        core::flags().StockFormPrepared = false;
        Form60& f = Forms::show<Form60>();
        settle();
        return f;
    }
    // The ticket writer as the stock window's "Tic&ket Writer" opens it.
    Form9& openWriter() {
        Form60& f = Forms::exists<Form60>() ? Forms::get<Form60>() : stockWindow();
        click(f.Command18);
        return Forms::get<Form9>();
    }
    void closeWriter(Form9& w) { click(w.Command2); }

    // "Pre&view" by its access key, the ticket writer made the active window
    // first (a window manager may take its time); true once the listing page
    // shows.
    bool previewByKey(Form9& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w, 20000)) qWarning("the ticket writer is not active");
        QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
        // An access key's click comes a moment after the key.
        const bool shown = QTest::qWaitFor(
            [] {
                return Forms::exists<startup::Form61>() &&
                       Forms::get<startup::Form61>().designVisible();
            },
            20000);
        settle();
        return shown;
    }

    // Labels of the item name alone, three across and one down.
    void smallSheet() {
        for (const char* off : {"NPIT", "NPET", "Coy", "StockNo", "SPET", "SPIT", "ScriptOn", "BC"})
            storeTicket(off, 0);
        storeTicket("ItemName", 1);
        storeTicket("Across", QStringLiteral("3"));
        storeTicket("Down", QStringLiteral("1"));
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        stockDb = data::openLocalFile(QStringLiteral("Stock.mdb"));
        prefs = data::openLocalFile(QStringLiteral("Prefs.mdb"));
        test::storeGroupTitle(1, QStringLiteral("Fruit"));
        addItem(QStringLiteral("Apple"), QStringLiteral("590123412345"), 2);
        addItem(QStringLiteral("Banana"), QStringLiteral("400638133393"), 3);
        addItem(QStringLiteral("Cherry"), QStringLiteral("963850700001"), 4);
        // Check digits on: the items' numbers are twelve digits long.
        storeTicket("YN1", 1);
    }
    void cleanup() {
        stockDb.reset();
        prefs.reset();
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void theSpecialTicksDecideTheStrikeAndRollPrintsOnePage() {
        Form9& w = openWriter();
        QVERIFY(!w.Check16->isChecked());
        click(w.Check8);
        QVERIFY(w.Check16->isChecked());
        click(w.Check9);
        click(w.Check8);
        QVERIFY(w.Check16->isChecked()); // the incl tick still on
        click(w.Check9);
        QVERIFY(!w.Check16->isChecked());
        // The operator may still strike the normal price by hand.
        click(w.Check16);
        QVERIFY(w.Check16->isChecked());

        w.Combo6->setCurrentText(QStringLiteral("3"));
        select(w.List1, "Roll");
        QCOMPARE(w.Combo6->currentText(), QStringLiteral("1"));
        QVERIFY(!w.Combo6->isEnabled());
        select(w.List1, "Landscape");
        QVERIFY(w.Combo6->isEnabled());
        select(w.List1, "Roll");
        closeWriter(w);
        QCOMPARE(storedTicket("LorP").toString(), QStringLiteral("Roll"));
        QCOMPARE(storedTicket("NoOfPages").toString(), QStringLiteral("1"));
        QCOMPARE(storedTicket("Strikeout").toInt(), 1);

        // Opened on a roll the pages box is locked again; a print is one page
        // and leaves the printer's orientation alone.
        storeTicket("NoOfPages", QStringLiteral("4"));
        platform::ScopedPrinter scoped(std::make_unique<RecordingPrinter>());
        auto& printer = static_cast<RecordingPrinter&>(platform::printer());
        printer.PageOrientation = Orientation::Landscape;
        Form9& again = openWriter();
        QCOMPARE(again.Combo6->currentText(), QStringLiteral("1"));
        QVERIFY(!again.Combo6->isEnabled());
        click(again.Command1);
        QCOMPARE(printer.sent.size(), size_t(1));
        QCOMPARE(printer.last().orientation, Orientation::Landscape);
    }

    // Each page of a print is a job of its own, oriented by the list, on
    // the ticket printer; an index off the printer list keeps the printer in
    // use, without a word.
    void eachPageIsAJobOnTheTicketPrinterOrientedByTheList_data() {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("printer");
        QTest::newRow("landscape, labels printer") << "Landscape" << 1 << "Labels";
        QTest::newRow("portrait, index off the list") << "Portrait" << 7 << "Office";
    }
    void eachPageIsAJobOnTheTicketPrinterOrientedByTheList() {
        QFETCH(QString, orientation);
        QFETCH(int, index);
        QFETCH(QString, printer);
        smallSheet();
        storeTicket("LorP", orientation);
        storeTicket("NoOfPages", QStringLiteral("2"));
        test::storeSetting(QStringLiteral("T1"), QString::number(index));
        platform::ScopedPrinter scoped(std::make_unique<RecordingPrinter>(
            QStringList{QStringLiteral("Office"), QStringLiteral("Labels")}, 0));
        auto& p = static_cast<RecordingPrinter&>(platform::printer());
        // The other way round beforehand, so that each job must set it.
        p.PageOrientation = orientation == QLatin1String("Portrait") ? Orientation::Landscape
                                                                     : Orientation::Portrait;
        Form9& w = openWriter();
        const int beeps = till.seams().beeps();
        click(w.Command1);
        QCOMPARE(p.sent.size(), size_t(2));
        for (const platform::PrintJob& job : p.sent) {
            QCOMPARE(job.printerName, printer);
            QCOMPARE(job.orientation, orientation == QLatin1String("Portrait")
                                          ? Orientation::Portrait
                                          : Orientation::Landscape);
            QCOMPARE(job.lines(), (QStringList{QStringLiteral("Apple Apple Apple")}));
        }
        QCOMPARE(till.dialogs().shown().size(), size_t(0));
        QCOMPARE(till.seams().beeps() - beeps, 1); // the print's end
    }

    // A preview judges the bars on the ticket printer's dots, not on the
    // screen's or the printer in use: the fresh barcode line passes on a
    // 203-dpi label printer; a smaller size is told once in a "Barcode Size"
    // box, and the preview shows all the same; on the 1200-dpi office
    // printer that size passes.
    void thePreviewTellsBarsTooThinForTheTicketPrinter() {
        storeTicket("BC", 1);
        storeTicket("T1", QStringLiteral("EAN-13"));
        storeTicket("Down", QStringLiteral("1"));
        test::storeSetting(QStringLiteral("T1"), QStringLiteral("1"));
        platform::ScopedPrinter scoped(std::make_unique<RecordingPrinter>(
            QStringList{QStringLiteral("Office"), QStringLiteral("Labels")}, 0));
        static_cast<RecordingPrinter&>(platform::printer()).dotTwips = {1.2, 1440.0 / 203};
        Form9& w = openWriter();
        const Form9::FontRow& bars = w.fontRow(TicketLine::Barcode);
        QCOMPARE(bars.name->currentText(), QStringLiteral("(built-in bars)"));
        QCOMPARE(bars.size->currentText(), QStringLiteral("22"));

        QVERIFY(previewByKey(w));
        QVERIFY(Forms::get<startup::Form61>().Surface->drawnRects().size() > 60);
        QCOMPARE(till.dialogs().shown().size(), size_t(0));
        click(Forms::get<startup::Form61>().Command1);
        QTRY_VERIFY_WITH_TIMEOUT(w.isEnabled(), 20000);

        bars.size->setCurrentText(QStringLiteral("20"));
        till.dialogs().answer(MsgResult::Ok);
        QVERIFY(previewByKey(w));
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        const platform::MsgBoxRequest& box = till.dialogs().shown()[0].msg;
        QCOMPARE(box.title, QStringLiteral("Barcode Size"));
        QVERIFY2(box.text.startsWith(QStringLiteral("At size 20 the bars of the barcode print "
                                                    "0.250 mm wide")),
                 qPrintable(box.text));
        QVERIFY(Forms::get<startup::Form61>().Surface->drawnRects().size() > 60);
        click(Forms::get<startup::Form61>().Command1);
        QTRY_VERIFY_WITH_TIMEOUT(w.isEnabled(), 20000);

        test::storeSetting(QStringLiteral("T1"), QStringLiteral("0"));
        QVERIFY(previewByKey(w));
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        click(Forms::get<startup::Form61>().Command1);
        QTRY_VERIFY_WITH_TIMEOUT(w.isEnabled(), 20000);
        closeWriter(w);
    }

    void theSavedTypeComesBackFirstAtEachOpening() {
        Form9& w = openWriter();
        // A fresh row keeps "Code 39": the list has it twice, first the saved.
        QCOMPARE(w.ctype->count(), 29);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.ctype));
        w.ctype->setCurrentText(QStringLiteral("EAN-13"));
        QCOMPARE(w.barcode().BarcodeText.size(), 18); // 590123412345 with its check digit
        click(w.Command3);
        QCOMPARE(storedTicket("T1").toString(), QStringLiteral("EAN-13"));
        closeWriter(w);
        for (int opening = 0; opening < 2; ++opening) {
            Form9& again = openWriter();
            QCOMPARE(again.ctype->count(), 29);
            QCOMPARE(again.ctype->itemText(0), QStringLiteral("EAN-13"));
            QCOMPARE(again.ctype->currentIndex(), 0);
            QCOMPARE(again.required->text(), platform::fromCp1252(again.barcode().BarcodeText));
            QVERIFY(!again.barcode().isError());
            closeWriter(again);
        }
    }

    void aPartlyTypedTypeNameChangesNothingUntilItIsWhole() {
        Form9& w = openWriter();
        w.ctype->setCurrentText(QStringLiteral("Code 39"));
        click(w.CheckDigit);
        w.Text1->setText(QStringLiteral("ABC"));
        const QString before = w.required->text();
        QCOMPARE(before.front(), QLatin1Char('('));
        w.ctype->setFocus();
        w.ctype->lineEdit()->selectAll();
        QTest::keyClicks(w.ctype, QStringLiteral("Code 128 - type "));
        QCOMPARE(w.ctype->currentText(), QStringLiteral("Code 128 - type "));
        QCOMPARE(w.required->text(), before);
        QTest::keyClicks(w.ctype, QStringLiteral("B"));
        // Code 128 B of ABC: 169, 65, 66, 67, 33, 172.
        QCOMPARE(w.barcode().BarcodeText, QByteArray("\xA9"
                                                     "ABC!\xAC"));
        QCOMPARE(w.required->text(), platform::fromCp1252(w.barcode().BarcodeText));
        // A keystroke in the barcode box encodes at once.
        w.Text1->setFocus();
        QTest::keyClick(w.Text1, Qt::Key_End);
        QTest::keyClicks(w.Text1, QStringLiteral("D"));
        QCOMPARE(w.barcode().BarcodeText.mid(1, 4), QByteArray("ABCD"));
    }

    void saveWritesWhatChangedAndTheTypeCloseWhatChangedOnly() {
        Form9& w = openWriter();
        w.Text6->setText(QStringLiteral("450"));
        click(w.Check25);
        w.ctype->setCurrentText(QStringLiteral("UPC-A"));
        // Another till's change of a column this window did not touch.
        storeTicket("Company", QStringLiteral("Corner Shop"));
        click(w.Command3);
        QCOMPARE(storedTicket("LSM").toDouble(), 450.0);
        QCOMPARE(storedTicket("Coy").toInt(), 1);
        QCOMPARE(storedTicket("T1").toString(), QStringLiteral("UPC-A"));
        QCOMPARE(storedTicket("Company").toString(), QStringLiteral("Corner Shop"));

        // Close: the boxes changed since, not the type.
        w.Fonts[static_cast<size_t>(TicketLine::Barcode)].size->setCurrentText(
            QStringLiteral("28"));
        w.Text14->setText(QStringLiteral("ex GST"));
        w.ctype->setCurrentText(QStringLiteral("EAN-8"));
        storeTicket("Invent", QStringLiteral("Code"));
        closeWriter(w);
        QVERIFY(!Forms::exists<Form9>());
        QCOMPARE(storedTicket("FS5").toString(), QStringLiteral("28"));
        QCOMPARE(storedTicket("ExclTax").toString(), QStringLiteral("ex GST"));
        QCOMPARE(storedTicket("T1").toString(), QStringLiteral("UPC-A"));
        QCOMPARE(storedTicket("Invent").toString(), QStringLiteral("Code"));
        QCOMPARE(storedTicket("Company").toString(), QStringLiteral("Corner Shop"));
        QCOMPARE(storedTicket("LSM").toDouble(), 450.0);
    }

    // A margin that is not a number cannot go into its number column: Save
    // says so, and Close says so and stays, with what was typed kept.
    void aFailedSaveIsReportedAtSaveAndAtClose() {
        Form9& w = openWriter();
        w.Text8->setText(QStringLiteral("abc"));
        w.Text16->setText(QStringLiteral("Corner Shop"));
        till.dialogs().answer(MsgResult::Ok);
        click(w.Command3);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Settings Error"));
        QCOMPARE(storedTicket("TSM").toDouble(), 500.0);
        QVERIFY(storedTicket("Company").toString().isEmpty());

        till.dialogs().answer(MsgResult::Ok);
        click(w.Command2);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Settings Error"));
        QVERIFY(Forms::exists<Form9>() && w.designVisible());
        QVERIFY(!Forms::get<Form60>().isEnabled());
        QCOMPARE(w.Text8->text(), QStringLiteral("abc"));

        w.Text8->setText(QStringLiteral("520"));
        closeWriter(w);
        QVERIFY(!Forms::exists<Form9>());
        QCOMPARE(storedTicket("TSM").toDouble(), 520.0);
        QCOMPARE(storedTicket("Company").toString(), QStringLiteral("Corner Shop"));
    }

    // With a barcode font installed the label carries the font text,
    // decoded from its code page; Copy puts the same text on the clipboard.
    void theBarcodeFontGetsTheFontTextAndCopyTheSame() {
        smallSheet();
        storeTicket("ItemName", 0);
        storeTicket("BC", 1);
        storeTicket("Across", QStringLiteral("1"));
        storeTicket("FN5", QStringLiteral("DejaVu Sans"));
        storeTicket("T1", QStringLiteral("EAN 128 - type C"));
        platform::ScopedPrinter scoped(std::make_unique<RecordingPrinter>());
        auto& p = static_cast<RecordingPrinter&>(platform::printer());
        Form9& w = openWriter();
        w.Text1->setText(QStringLiteral("750"));
        // 170, 167, the pair 75, CODE B (132), "0", the check 0 as a space
        // (159), 172.
        QCOMPARE(w.barcode().BarcodeText, QByteArray("\xAA\xA7k\x84"
                                                     "0\x9F\xAC"));
        click(w.Command1);
        QCOMPARE(p.sent.size(), size_t(1));
        const auto& texts = p.last().pages.at(0);
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0].font.name, QStringLiteral("DejaVu Sans"));
        const QString drawn = texts[0].text;
        QCOMPARE(drawn, QStringLiteral("ª§k„0Ÿ¬"));
        click(w.Command8);
        QCOMPARE(QApplication::clipboard()->text(), drawn);
    }

    // "Barcode font?" shows the result box in the barcode line's font, or
    // our bars when that font is not installed; every activation unticks it.
    void theResultBoxShowsTheBarcodeFontOrOurBars() {
        storeTicket("FN5", QStringLiteral("(built-in bars)"));
        storeTicket("T1", QStringLiteral("EAN-13"));
        Form9& w = openWriter();
        QVERIFY(w.RequiredBars->isHidden());
        click(w.Check27);
        QVERIFY(!w.RequiredBars->isHidden());
        QVERIFY(!w.RequiredBars->drawnRects().empty());
        shoot(&w, "ticket-writer");
        click(w.Check27);
        QVERIFY(w.RequiredBars->isHidden());
        QCOMPARE(w.required->font().family(), QStringLiteral("Arial"));

        w.Fonts[static_cast<size_t>(TicketLine::Barcode)].name->setCurrentText(
            QStringLiteral("DejaVu Sans"));
        click(w.Check27);
        QVERIFY(w.RequiredBars->isHidden());
        QCOMPARE(w.required->font().family(), QStringLiteral("DejaVu Sans"));
        Forms::show(w);
        settle();
        QVERIFY(!w.Check27->isChecked());

        // Fill Fonts: the installed families, our bars first for the
        // barcode line, the boxes keeping their texts.
        click(w.Command7);
        QComboBox* bars = w.Fonts[static_cast<size_t>(TicketLine::Barcode)].name;
        QCOMPARE(bars->itemText(0), QStringLiteral("(built-in bars)"));
        QVERIFY(bars->findText(QStringLiteral("DejaVu Sans")) > 0);
        QCOMPARE(bars->currentText(), QStringLiteral("DejaVu Sans"));
        QComboBox* company = w.Fonts[static_cast<size_t>(TicketLine::Company)].name;
        QCOMPARE(company->currentText(), QStringLiteral("Arial"));
        QCOMPARE(company->findText(QStringLiteral("(built-in bars)")), -1);
        QVERIFY(company->count() > 1);
        for (int i = 1; i < company->count(); ++i)
            QVERIFY(company->itemText(i - 1).compare(company->itemText(i), Qt::CaseInsensitive) <=
                    0);
    }

    // Hub, Inventory, the stock window's "Tic&ket Writer", a scan, a
    // preview and the listing page's Close; ">" and Close back to the stock
    // window; its Close back to the hub.
    void theRoadFromTheHubThroughAPreviewAndBack() {
        storeTicket("BC", 1);
        storeTicket("FN5", QStringLiteral("(built-in bars)"));
        storeTicket("FS5", QStringLiteral("24"));
        storeTicket("T1", QStringLiteral("EAN-13"));
        storeTicket("Across", QStringLiteral("3"));
        storeTicket("Down", QStringLiteral("2"));
        storeTicket("AutoCount", QStringLiteral("2"));
        auto& hub = Forms::show<startup::Form14>();
        settle();
        click(hub.Image5);
        Form60& stock = Forms::get<Form60>();
        QVERIFY(stock.designVisible());
        QCOMPARE(stock.Text1->text(), QStringLiteral("Apple"));

        click(stock.Command18);
        Form9& w = Forms::get<Form9>();
        QVERIFY(w.designVisible() && w.isEnabled());
        QVERIFY(!stock.isEnabled());
        QCOMPARE(w.Text1->text(), QStringLiteral("590123412345"));
        QCOMPARE(w.Text2->text(), QStringLiteral("Apple"));
        QCOMPARE(w.ctype->currentText(), QStringLiteral("EAN-13"));
        shoot(&w, "ticket-writer-opened");

        // A scan types over the barcode text.
        w.Text1->setFocus();
        w.Text1->selectAll();
        QTest::keyClicks(w.Text1, QStringLiteral("400638133393"));
        QTest::keyClick(w.Text1, Qt::Key_Return);
        settle();
        QVERIFY(w.designVisible());
        QCOMPARE(w.barcode().BarcodeText.left(3), QByteArray("%[A"));

        click(w.Command4);
        auto& page = Forms::get<startup::Form61>();
        QVERIFY(page.designVisible());
        QCOMPARE(page.windowTitle(), QStringLiteral("Ticket Preview"));
        QVERIFY(!w.isEnabled());
        // Two labels of the scanned text, then two of each next item: the
        // bars of three items, the stock window on the third.
        QVERIFY(page.Surface->drawnRects().size() > 100);
        QCOMPARE(stock.Text1->text(), QStringLiteral("Cherry"));
        QCOMPARE(w.Text2->text(), QStringLiteral("Cherry"));
        QCOMPARE(till.dialogs().shown().size(), size_t(0));
        shoot(&page, "ticket-preview");

        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(w.isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.Text1),
                                  30000);
        QCOMPARE(w.Text1->selectedText(), w.Text1->text());

        // ">" on the last item stays there.
        click(w.Command6);
        QCOMPARE(w.Text2->text(), QStringLiteral("Cherry"));
        click(w.Command5);
        QCOMPARE(w.Text2->text(), QStringLiteral("Banana"));
        QCOMPARE(w.Text1->text(), QStringLiteral("400638133393"));
        click(w.Command6);
        QCOMPARE(w.Text2->text(), QStringLiteral("Cherry"));

        closeWriter(w);
        QVERIFY(!Forms::exists<Form9>());
        QVERIFY(stock.isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(stock.Text8),
                                  30000);
        // The stock window's activation ended the hand-over and kept its row.
        QVERIFY(!core::flags().TicketWriterOpen);
        QCOMPARE(stock.Text1->text(), QStringLiteral("Cherry"));

        click(stock.CommandQuit);
        QVERIFY(hub.designVisible() && hub.isEnabled());
        QCOMPARE(till.dialogs().pending(), size_t(0));
    }

    // A run reads its items a batch at a time; once its sheet has ended the
    // stock window reads each row when it comes to it, as stored then.
    void afterARunTheStockWindowReadsEachRowAsStoredThen() {
        addItem(QStringLiteral("Damson"), QStringLiteral("501234567890"), 5);
        smallSheet();
        storeTicket("AutoCount", QStringLiteral("1"));
        storeTicket("NoOfPages", QStringLiteral("1"));
        Form9& w = openWriter();
        Form60& stockWindow = Forms::get<Form60>();
        stockWindow.Command7_Click();
        stockWindow.PreCmd18Click();
        settle();
        RecordingPrinter printer;
        stock::StockWindowCursor cursor(w);
        const stock::TicketRun r =
            stock::printTickets(printer, 0, w.boxSettings(), cursor,
                                stock::LabelContext::fromState(platform::fontFamilyInstalled));
        settle();
        QCOMPARE(r.jobs, 1);
        QCOMPARE(printed(printer.sent).filter(QStringLiteral("Damson")).size(), 0);
        QCOMPARE(stockWindow.Text1->text(), QStringLiteral("Cherry"));
        // Another till renames the item after the one the run stopped on.
        platform::Database::openPrivate(stockDb->path())
            ->exec(QStringLiteral("UPDATE Table1 SET Item = 'Damson Ripe' WHERE Item = 'Damson'"));
        stockWindow.Command9_Click();
        QCOMPARE(stockWindow.Text1->text(), QStringLiteral("Damson Ripe"));
    }

    // A run steps through the stock window's selection without showing each
    // item in the two windows, and shows the one it stopped on as each sheet
    // ends: what it prints, the messages, both windows' boxes and the
    // barcode left are those of a run stepped by the stock window's own
    // Next and hand-over. One item's barcode does not encode, and the next
    // one has the same text.
    void aRunEndsAsTheStockWindowsOwnStepsWould_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("autoCount");
        QTest::addColumn<bool>("autoFill");
        QTest::addColumn<bool>("runsOut");
        QTest::addColumn<QString>("lastItem");
        QTest::newRow("one page") << "1" << "1" << true << false << "Damson";
        QTest::newRow("pages to the end") << "3" << "1" << true << true << "Fig";
        QTest::newRow("two labels an item, script as typed")
            << "6" << "2" << false << true << "Fig";
    }
    void aRunEndsAsTheStockWindowsOwnStepsWould() {
        QFETCH(QString, pages);
        QFETCH(QString, autoCount);
        QFETCH(bool, autoFill);
        QFETCH(bool, runsOut);
        QFETCH(QString, lastItem);
        addItem(QStringLiteral("Damson"), QStringLiteral("12AB"), 5);
        addItem(QStringLiteral("Elder"), QStringLiteral("12AB"), 6);
        addItem(QStringLiteral("Fig"), QStringLiteral("501234567890"), 7.25);
        stockDb->exec(QStringLiteral("UPDATE Table1 SET LongDescript = 'Fresh ' || Item"));
        for (const char* on : {"ItemName", "StockNo", "NPIT", "SPET", "ScriptOn", "BC"})
            storeTicket(on, 1);
        storeTicket("ScriptAuto", autoFill ? 1 : 0);
        storeTicket("T1", QStringLiteral("EAN-13"));
        storeTicket("FN5", QStringLiteral("(built-in bars)"));
        storeTicket("FS5", QStringLiteral("24"));
        storeTicket("Across", QStringLiteral("2"));
        storeTicket("Down", QStringLiteral("2"));
        storeTicket("GBC", QStringLiteral("5000"));
        storeTicket("GBR", QStringLiteral("2000"));
        storeTicket("LorP", QStringLiteral("Portrait"));
        storeTicket("NoOfPages", pages);
        storeTicket("AutoCount", autoCount);
        Form9& w = openWriter();
        Form60& stockWindow = Forms::get<Form60>();
        // Typed over by the operator: the first item's labels print it.
        w.Text5->setText(QStringLiteral("As typed"));

        struct Outcome {
            QStringList printed, messages, stockBoxes, writerBoxes;
            QByteArray barcode;
            int jobs = 0;
        };
        auto run = [&](stock::StockCursor& cursor) {
            stockWindow.Command7_Click();
            stockWindow.PreCmd18Click();
            w.Text5->setText(QStringLiteral("As typed"));
            settle();
            const size_t before = till.dialogs().shown().size();
            if (runsOut) till.dialogs().answer(MsgResult::Ok); // "No More Items"
            RecordingPrinter printer;
            const stock::TicketRun r = stock::printTickets(
                printer, 0, w.boxSettings(), cursor,
                stock::LabelContext::fromState(platform::fontFamilyInstalled));
            settle();
            Outcome o;
            o.jobs = r.jobs;
            o.printed = printed(printer.sent);
            for (size_t i = before; i < till.dialogs().shown().size(); ++i)
                o.messages << till.dialogs().shown()[i].msg.title;
            o.stockBoxes = boxes(&stockWindow);
            o.writerBoxes = boxes(&w);
            o.barcode = w.barcode().BarcodeText + ' ' + QByteArray::number(int(w.barcode().error));
            return o;
        };
        ButtonSteps buttons(w);
        const Outcome old = run(buttons);
        stock::StockWindowCursor cursor(w);
        const Outcome now = run(cursor);

        QCOMPARE(w.Text2->text(), lastItem);
        QCOMPARE(old.messages.contains(QStringLiteral("No More Items")), runsOut);
        QVERIFY(old.printed.filter(QStringLiteral("bar ")).size() > 0);
        QCOMPARE(now.jobs, old.jobs);
        QCOMPARE(now.printed, old.printed);
        QCOMPARE(now.messages, old.messages);
        QCOMPARE(now.stockBoxes, old.stockBoxes);
        QCOMPARE(now.writerBoxes, old.writerBoxes);
        QCOMPARE(now.barcode, old.barcode);
    }

    // A print to PDF, rendered to a PNG, for a person to look at.
    void aPrintedSheetForTheEye() {
        const QString dir = shotsFolder();
        if (dir.isEmpty()) QSKIP("BREVANT_SHOTS not set");
        storeTicket("BC", 1);
        storeTicket("Coy", 1);
        storeTicket("StockNo", 1);
        storeTicket("NPET", 1);
        storeTicket("SPIT", 1);
        storeTicket("Strikeout", 1);
        storeTicket("Company", QStringLiteral("Corner Shop"));
        storeTicket("Invent", QStringLiteral("Inv No"));
        storeTicket("ExclTax", QStringLiteral("excl tax"));
        storeTicket("InclTax", QStringLiteral("incl tax"));
        storeTicket("FC3", QStringLiteral("12"));
        storeTicket("FS1", QStringLiteral("12"));
        storeTicket("BF1", 1);
        storeTicket("FN5", QStringLiteral("(built-in bars)"));
        storeTicket("FS5", QStringLiteral("24"));
        storeTicket("T1", QStringLiteral("EAN-13"));
        storeTicket("AutoCount", QStringLiteral("3"));
        const QString pdf = dir + QStringLiteral("/labels.pdf");
        platform::ScopedPrinter scoped(std::make_unique<platform::PdfPrinter>(pdf));
        Form9& w = openWriter();
        till.dialogs().answer(MsgResult::Ok); // "No More Items"
        click(w.Command1);
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf,
                      dir + QStringLiteral("/labels")});
        QVERIFY(render.waitForFinished(60000) && render.exitCode() == 0);
    }
};

BV_GUI_TEST_MAIN(TicketWriterTest)
#include "ticket_writer_guitest.moc"
