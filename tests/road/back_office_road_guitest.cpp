// The back office end to end through the real windows, as the owner sets up
// a shop on a fresh till folder: the start, F4 from the log-in window to the
// hub, the group titles, three items added in the stock window (one with a
// barcode, one on special, one near its stock alarm), one edited, a sort, a
// query, the labels printed to a PDF whose bars zbar reads back, and the
// stock report on the listing page; a price level and the cash rounding in
// the preferences; a customer and a supplier added in the
// registers, the supplier offered in the stock window; then the items sold at
// the till, by scan and from the grid, and one charged to the customer; the
// till balance from the hub; the day's sales lines and summaries generated,
// viewed, printed to a PDF and exported to a workbook and to text; the
// customer register's Debtors report, and its full report paged on the real
// "Next page?" box; the files backed up to a drive
// mounted as a memory stick is; and the quit. Each step is checked in the
// files as well as on the screen (a PDF by pdftotext, a workbook by
// openpyxl, the backup's copies by opening them).
//
// With BREVANT_SHOTS set to a folder, every window of the road is saved there
// as a picture when it comes up.
//
// The program runs as a till's own user (the superuser's rights are dropped
// at the start), as the sale's road does.
#include "app/start_ui.h"
#include "backup/backup_window_ui.h"
#include "backup/drives.h"
#include "checkout/charge_summary_ui.h"
#include "checkout/till_balance_ui.h"
#include "checkout/trans_complete_ui.h"
#include "data/interlock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/keyboard_ui.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "platform/recording_surface.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "road/road_steps_ui.h"
#include "sales/barcode_reader_ui.h"
#include "sales/group_titles_ui.h"
#include "sales/price_computer_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "startup/log_in_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "startup/prefs_pages_ui.h"
#include "startup/quit.h"
#include "startup/start_screen_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "support/box_keys_ui.h"
#include "support/gui_main_ui.h"
#include "support/program_main_ui.h"
#include "support/loop_image.h"
#include "support/printed_text.h"
#include "support/spreadsheet_read.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace bv;
using namespace bv::test::road;
using bv::test::shoot;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using stock::Form60;
using stock::Level;
using stock::PriceColumn;
using ui::Forms;

class BackOfficeRoadTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::unique_ptr<platform::ScopedPrinter> printer;
    startup::Form3::ExitFn oldExit;
    // The drive the files are backed up to: an image mounted through a loop
    // device where the machine allows it, else a folder standing for one.
    std::unique_ptr<test::LoopImage> stick;
    std::unique_ptr<QTemporaryDir> stickFolder;

    std::shared_ptr<platform::Database> file(const char* name) {
        return platform::Database::openPrivate(till.folder().file(QString::fromLatin1(name)));
    }
    QVariant scalar(const char* name, const QString& sql, const platform::Params& p = {}) {
        return file(name)->scalar(sql, p);
    }
    QVariant item(const QString& name, const char* field) {
        return scalar("Stock.mdb",
                      u"SELECT %1 FROM Table1 WHERE Item = ?"_s.arg(
                          platform::quoteIdentifier(QLatin1String(field))),
                      {name});
    }
    int rows(const char* name, const char* table) {
        return scalar(name, u"SELECT COUNT(*) FROM %1"_s.arg(QLatin1String(table))).toInt();
    }
    QStringList titles() {
        QStringList t;
        for (const auto& s : till.dialogs().shown())
            t << s.msg.title;
        return t;
    }
    // The hub's gates ask for the administrator password; none is set, so an
    // empty entry lets the owner in.
    void passTheGate() { till.dialogs().input(QString()); }

    // --- the steps ----------------------------------------------------------------

    // The program's start on the fresh folder: OK, Local, a float of 100 in
    // the till balance and its OK; the log-in window is up.
    void start() {
        QVERIFY(app::startBrevant());
        // The program's start installed the real boxes, beep and printer; the
        // test's take their places again.
        platform::setDialogBackend(&till.dialogs());
        platform::setBeep([] {});
        printer.reset();
        printer = std::make_unique<platform::ScopedPrinter>(
            std::make_unique<platform::RecordingPrinter>(QStringList{u"Page"_s, u"Roll"_s}));
        settle();
        auto& screen = window<startup::Form3>();
        shoot(screen, "start-screen");
        click(screen.Command1);
        click(screen.Command4);
        auto& balance = window<checkout::Form18>();
        QVERIFY(balance.designVisible());
        QTest::keyClicks(balance.StartBalance, u"100"_s);
        shoot(balance, "till-balance-float");
        click(balance.Command2);
        QVERIFY(up<startup::Form7>());
        shoot(window<startup::Form7>(), "log-in");
    }
    // What an outside program printed, or a failure when it did not run.
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return u"(%1 did not run)"_s.arg(program);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The labels of the three items from the first, printed to a PDF, their
    // bars read back by zbar from the rendered page.
    void labels(Form60& f) {
        // In the order of groups, the loaf is first.
        click(f.Command7);
        QCOMPARE(f.Text1->text(), u"Bread"_s);
        for (const auto& [column, value] :
             std::initializer_list<std::pair<const char*, QVariant>>{{"BC", 1},
                                                                     {"FN5", u"(built-in bars)"_s},
                                                                     {"FS5", u"24"_s},
                                                                     {"T1", u"Code 128 - type B"_s},
                                                                     {"AutoCount", u"3"_s}})
            file("Prefs.mdb")
                ->exec(u"UPDATE TicketSettings SET %1 = ?"_s.arg(
                           platform::quoteIdentifier(QLatin1String(column))),
                       {value});
        QTemporaryDir dir;
        const QString pdf = dir.path() + u"/labels.pdf"_s;
        platform::ScopedPrinter scoped(std::make_unique<platform::PdfPrinter>(pdf));
        click(f.Command18);
        auto& w = window<stock::Form9>();
        QVERIFY(w.designVisible() && w.isEnabled());
        QCOMPARE(w.Text2->text(), u"Bread"_s);
        shoot(w, "ticket-writer");
        till.dialogs().answer(MsgResult::Ok); // "No More Items": the pear was the last
        click(w.Command1);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"No More Items"_s);
        QVERIFY(QFile::exists(pdf));
        run(u"pdftoppm"_s, {u"-r"_s, u"200"_s, u"-png"_s, pdf, dir.path() + u"/labels"_s});
        const QStringList pages = QDir(dir.path()).entryList({u"labels*.png"_s});
        QVERIFY(!pages.isEmpty());
        QStringList args{u"--raw"_s, u"-q"_s};
        for (const QString& page : pages)
            args << dir.path() + u'/' + page;
        const QString read = run(u"zbarimg"_s, args);
        QVERIFY2(read.split(u'\n').contains(u"9300001"_s), qPrintable(read));
        const QString shots = qEnvironmentVariable("BREVANT_SHOTS");
        if (!shots.isEmpty())
            QFile::copy(dir.path() + u'/' + pages.first(), shots + u"/labels-printed.png"_s);
        click(w.Command2);
        QVERIFY(!Forms::exists<stock::Form9>());
        QVERIFY(f.isEnabled());
    }
    // F4 logs the chosen operator in and opens the hub.
    startup::Form14& hub() {
        chooseUser(0);
        key(window<startup::Form7>().Command1, Qt::Key_F4);
        auto& h = window<startup::Form14>();
        if (!up<startup::Form14>() || !h.isEnabled())
            QTest::qFail("F4 did not bring up the hub", __FILE__, __LINE__);
        shoot(h, "hub");
        return h;
    }
    void groupTitles(startup::Form14& h) {
        click(h.Image12);
        auto& f = window<sales::Form2>();
        QVERIFY(f.designVisible());
        f.Text(1)->setText(u"Fruit"_s);
        f.Text(2)->setText(u"Bakery"_s);
        shoot(f, "group-titles");
        till.dialogs().answer(MsgResult::Ok); // the reminder to match the stock's groups
        click(f.Command1);
        QVERIFY(!Forms::exists<sales::Form2>());
        QVERIFY(up<startup::Form14>());
        QCOMPARE(scalar("Prefs.mdb", u"SELECT Group01 FROM Global"_s).toString(), u"Fruit"_s);
        QCOMPARE(scalar("Prefs.mdb", u"SELECT Group02 FROM Global"_s).toString(), u"Bakery"_s);
        QCOMPARE(window<sales::Form1>().groupButton(2)->text(), u"Bakery"_s);
    }
    Form60& stockWindow(startup::Form14& h) {
        click(h.Image5);
        Form60& f = window<Form60>();
        if (!f.designVisible()) QTest::qFail("the stock window is not up", __FILE__, __LINE__);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.isActiveWindow(), 30000); }();
        return f;
    }
    // One item by the keyboard: Add Item, the cost, the name, the other
    // boxes `more` fills, Update.
    void addItem(Form60& f, const QString& group, const QString& name, const char* cost,
                 const std::function<void()>& more = {}) {
        click(f.AddNew);
        QCOMPARE(f.AddNew->text(), u"&Update"_s);
        choose(f.GroupCombo, group);
        typeInto(f.Text4, QString::fromLatin1(cost));
        QTest::keyClick(f.Text4, Qt::Key_Tab);
        typeInto(f.Text1, name);
        if (more) more();
        const int before = rows("Stock.mdb", "Table1");
        click(f.AddNew);
        QCOMPARE(rows("Stock.mdb", "Table1"), before + 1);
    }
    void chooseUser(int row) {
        QListWidget* list = window<startup::Form7>().UserList();
        QListWidgetItem* entry = list->item(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(entry).center());
        QVERIFY(entry->isSelected());
    }
    void logIn(int row) {
        chooseUser(row);
        click(window<startup::Form7>().Command1);
        QVERIFY(!up<startup::Form7>());
        QVERIFY(window<sales::Form1>().isEnabled());
    }
    void scan(const QString& code) {
        QLineEdit* box = window<sales::Form19>().BarcodeEntry();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box, 30000);
        QTest::keyClicks(box, code);
        key(box, Qt::Key_Return);
        QVERIFY(up<sales::Form55>());
    }
    void acceptLine() {
        key(window<sales::Form55>().LineQuantity(), Qt::Key_Return);
        QVERIFY(!up<sales::Form55>());
    }
    checkout::Form17& done() {
        key(window<sales::Form19>().BarcodeEntry(), Qt::Key_F12);
        auto& cs = window<checkout::Form17>();
        if (!cs.designVisible())
            QTest::qFail("Done did not bring up the charge summary", __FILE__, __LINE__);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cs.CashTendered(), 30000); }();
        return cs;
    }
    void commit(checkout::Form17& cs, int serial) {
        till.dialogs().answer(MsgResult::Yes);
        click(cs.Command3);
        auto& complete = window<checkout::TransComplete>();
        QCOMPARE(complete.windowTitle(), u"Serial No %1 Completed"_s.arg(serial));
        shoot(complete, serial == 1001 ? "transaction-complete" : "transaction-complete-charge");
        key(&complete, Qt::Key_Return);
        QVERIFY(up<startup::Form7>());
    }

    // --- the back office's end of the day -----------------------------------------

    static QStringList pageTexts() {
        return platform::textLines(window<startup::Form61>().Surface->drawn());
    }
    void generate(reports::Form16& w, reports::Frame frame) {
        click(w.controls(frame).generate);
        for (QPushButton* b : {w.controls(frame).view, w.controls(frame).toText})
            QVERIFY2(b->isEnabled(), "the Generate did not go through");
    }
    // The names of column `column` of every row of a workbook's first sheet
    // but the heading, read back by openpyxl.
    static QStringList workbookColumn(const QString& path, int column, QString* why) {
        const QJsonArray sheet = test::readWorkbook(path, why);
        QStringList out;
        for (qsizetype r = 1; r < sheet.size(); ++r)
            out << sheet[r].toArray()[column].toArray()[1].toVariant().toString();
        return out;
    }
    static QStringList fileLines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {u"(%1 missing)"_s.arg(path)};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u"\r\n"_s);
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // The day's sales from the hub's Reports: the lines generated for the
    // day of the sales and viewed; the summaries printed to a PDF; both
    // exported to a workbook and to text.
    void salesReports(startup::Form14& h, const QStringList& items, double linesGross,
                      double turnover) {
        passTheGate();
        click(h.Image9);
        auto& w = window<reports::Form16>();
        QVERIFY(w.designVisible());
        shoot(w, "reports");
        const QString day = scalar("Sales.mdb", u"SELECT MIN(SaleDate) FROM Sales"_s).toString();
        QCOMPARE(scalar("Sales.mdb", u"SELECT MAX(SaleDate) FROM Sales"_s).toString(), day);
        for (QLineEdit* box : {w.ReportStartBox, w.ReportEndBox}) {
            box->clear();
            typeInto(box, day);
        }
        // The operator's own sales, the window's first choice.
        QCOMPARE(w.UserQueryName->currentText(), u"Ann"_s);
        using reports::Frame;

        generate(w, Frame::SalesLines);
        click(w.Command16);
        auto& page = window<startup::Form61>();
        QVERIFY(page.designVisible());
        QCOMPARE(page.windowTitle(), u"Sales for Day"_s);
        shoot(page, "reports-sales-view");
        const QStringList viewed = pageTexts();
        for (const QString& name : items)
            QVERIFY2(viewed.filter(name).size() == 1, qPrintable(viewed.join(u'|')));
        QVERIFY2(viewed.contains(u"TOTAL $ %1"_s.arg(linesGross, 0, 'f', 2)),
                 qPrintable(viewed.join(u'|')));
        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(w.designVisible());

        // The day's summaries viewed: the day's total is what the till
        // balance counted.
        generate(w, Frame::Summaries);
        click(w.Command21);
        auto& summaries = window<startup::Form61>();
        QVERIFY(summaries.designVisible());
        QCOMPARE(summaries.windowTitle(), u"Sales Summary"_s);
        shoot(summaries, "reports-summary-view");
        const QStringList summed = pageTexts().filter(u"TOTAL $"_s);
        QVERIFY2(summed.size() == 1 && summed[0].contains(QString::number(turnover, 'f', 2)),
                 qPrintable(pageTexts().join(u'|')));
        click(summaries.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(w.designVisible());

        // The summaries of every sale of the day, full, on paper.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"summary.pdf"_s);
        {
            platform::ScopedPrinter scoped(std::make_unique<platform::PdfPrinter>(pdf));
            tick(w.AllSummaryItems);
            tick(w.SummaryFullReport);
            generate(w, Frame::Summaries);
            till.dialogs().answer(MsgResult::Yes); // the printer question
            click(w.controls(Frame::Summaries).print);
        }
        const QStringList printed = test::pdfLines(pdf);
        QVERIFY2(printed.filter(u"1001"_s).size() == 1 && printed.filter(u"1002"_s).size() == 1,
                 qPrintable(printed.join(u'|')));
        // The day's total: what the till balance counted.
        const QStringList total = printed.filter(u"TOTAL$"_s);
        QVERIFY2(total.size() == 1 && total[0].contains(QString::number(turnover, 'f', 2)),
                 qPrintable(printed.join(u'|')));
        const QString shots = qEnvironmentVariable("BREVANT_SHOTS");
        if (!shots.isEmpty())
            run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"80"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf,
                                shots + u"/reports-summary-print"_s});

        // The workbooks, read back by openpyxl.
        QString why;
        generate(w, Frame::SalesLines);
        const QString lineBook = dir.filePath(u"XLSales"_s);
        till.dialogs().answer(MsgResult::Yes).input(lineBook).answer(MsgResult::Ok);
        click(w.controls(Frame::SalesLines).toSpreadsheet);
        QCOMPARE(till.dialogs().shown().back().msg.title, u"Excel Complete"_s);
        QCOMPARE(workbookColumn(lineBook + u".xlsx"_s, 2, &why), items);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        generate(w, Frame::Summaries);
        const QString summaryBook = dir.filePath(u"XLSummary"_s);
        till.dialogs().answer(MsgResult::Yes).input(summaryBook).answer(MsgResult::Ok);
        click(w.controls(Frame::Summaries).toSpreadsheet);
        QCOMPARE(workbookColumn(summaryBook + u".xlsx"_s, 10, &why),
                 (QStringList{u"1001"_s, u"1002"_s}));
        QCOMPARE(workbookColumn(summaryBook + u".xlsx"_s, 13, &why),
                 (QStringList{u"Cash Sale"_s, u"Charge (Invoice)"_s}));
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // The text files, in the working folder.
        generate(w, Frame::SalesLines);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::SalesLines).toText);
        const QStringList lineText = fileLines(till.folder().file(u"Brevsale.txt"_s));
        QCOMPARE(lineText.size(), items.size() + 1);
        QVERIFY(lineText[0].startsWith(u"\"Date\",\"Stock No\",\"Item Name\""_s));
        for (qsizetype i = 0; i < items.size(); ++i)
            QVERIFY2(lineText[i + 1].contains(u",\"%1\","_s.arg(items[i])),
                     qPrintable(lineText[i + 1]));
        generate(w, Frame::Summaries);
        till.dialogs().answer(MsgResult::Yes);
        click(w.controls(Frame::Summaries).toText);
        const QStringList summaryText = fileLines(till.folder().file(u"Brevsumm.txt"_s));
        QCOMPARE(summaryText.size(), 3);
        QVERIFY(summaryText[1].contains(u"\"1001\""_s) && summaryText[2].contains(u"\"1002\""_s));

        click(w.Command1);
        QVERIFY(!Forms::exists<reports::Form16>());
        QVERIFY(up<startup::Form14>() && h.isEnabled());
    }
    // The customer register's Debtors report on the listing page.
    void debtors(startup::Form14& h, double owed) {
        click(h.Image4);
        auto& reg = window<registers::Form11>();
        QVERIFY(reg.designVisible());
        tick(reg.Option2);
        QVERIFY(reg.Option2->isChecked());
        click(reg.Command3);
        auto& page = window<startup::Form61>();
        QVERIFY(page.designVisible());
        shoot(page, "debtors-view");
        const QStringList viewed = pageTexts();
        QCOMPARE(viewed.filter(u"Debtors Register"_s).size(), 1);
        QVERIFY2(viewed.filter(u"Smith"_s).size() == 1, qPrintable(viewed.join(u'|')));
        QVERIFY2(viewed.contains(u"TOTAL DEBT $ %1"_s.arg(-owed, 0, 'f', 2)),
                 qPrintable(viewed.join(u'|')));
        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(reg.isVisible() && reg.isEnabled());
        click(reg.Command7);
        QVERIFY(up<startup::Form14>());
    }
    // A register report long enough to page, on the real "Next page?" box
    // answered by keys (Yes, then No), with the register and the sales
    // screen hidden as the program hides them: the program runs on, the
    // page stays up, and Close gives the register back.
    void pagedListing(startup::Form14& h) {
        {
            auto cust = file("Customer.mdb");
            platform::Transaction tx(*cust);
            for (int i = 0; i < 80; ++i)
                cust->exec(u"INSERT INTO Table1 (CustNo, Surname, Company, Balance) "
                           u"VALUES (?, 'Jones', 'Acme', 0)"_s,
                           {QString::number(2000 + i)});
            tx.commit();
        }
        click(h.Image4);
        auto& reg = window<registers::Form11>();
        QVERIFY(reg.designVisible());
        // Every customer, after the Debtors report.
        tick(reg.Option1);
        QVERIFY(reg.Option1->isChecked());
        app::installProgramDialogs();
        test::BoxKeys boxes;
        boxes.answer(Qt::Key_Return).answer(Qt::Key_N);
        click(reg.Command3);
        platform::setDialogBackend(&till.dialogs());
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.titles(), (QStringList{u"Next?"_s, u"Next?"_s}));
        for (const auto& s : boxes.seen()) {
            QVERIFY2(s.windowsUp.contains(u"bv::startup::Form61"_s), qPrintable(s.windowsUp.join(u',')));
            QVERIFY(!s.windowsUp.contains(u"bv::registers::Form11"_s));
            QVERIFY(!s.windowsUp.contains(u"bv::sales::Form1"_s));
        }
        QVERIFY2(test::programRuns(), "the program ended");
        auto& page = window<startup::Form61>();
        QVERIFY(page.designVisible() && page.isVisible());
        shoot(page, "customer-register-paged");
        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(reg.isVisible() && reg.isEnabled());
        click(reg.Command7);
        QVERIFY(up<startup::Form14>());
        file("Customer.mdb")->exec(u"DELETE FROM Table1 WHERE Surname = 'Jones'"_s);
    }
    // Backup, the program beside the till, copies the six files to the
    // drive: each copy opens and holds what the till's file holds.
    void backUp() {
        std::vector<backup::Drive> drives;
        QString root;
        if (stick) {
            drives = backup::SystemDrives().drives();
            root = stick->mountPoint();
        } else {
            root = QFileInfo(stickFolder->path()).canonicalFilePath();
            drives = {{root, u"STICK"_s, true, false}};
        }
        backup::BackupWindow w(std::make_unique<backup::FixedDrives>(drives));
        w.show();
        settle();
        int chosen = -1;
        for (int i = 0; i < w.Drive1->count(); ++i)
            if (w.Drive1->itemText(i).contains(root)) chosen = i;
        QVERIFY2(chosen >= 0, qPrintable(root));
        choose(w.Drive1, w.Drive1->itemText(chosen));
        QCOMPARE(w.BackupTargetDrive, root);
        // The preferences go too.
        tick(w.Check[4]);
        tick(w.Check[5]);
        shoot(w, "backup");
        till.dialogs().answer(MsgResult::Ok);
        click(w.Command1);
        QCOMPARE(till.dialogs().shown().back().msg.text, u"Backup successfully completed."_s);
        QVERIFY(!w.isVisible());
        const auto copy = [&](const char* name) {
            return platform::Database::openPrivate(QDir(root).filePath(QLatin1String(name)));
        };
        for (const char* name : {"Stock.mdb", "Customer.mdb", "Sales.mdb", "SalesTmp.mdb",
                                 "Prefs.mdb", "Constant.mdb"})
            QVERIFY2(QFile::exists(QDir(root).filePath(QLatin1String(name))), name);
        for (const auto& [name, sql] : std::initializer_list<std::pair<const char*, QString>>{
                 {"Stock.mdb", u"SELECT group_concat(Item || ':' || StockCount, ',') FROM "
                               u"(SELECT Item, StockCount FROM Table1 ORDER BY Item)"_s},
                 {"Sales.mdb",
                  u"SELECT group_concat(RefNumber || ':' || Charge, ',') FROM Sales"_s},
                 {"SalesTmp.mdb", u"SELECT COUNT(*) FROM Sales"_s},
                 {"Customer.mdb", u"SELECT CustNo || ':' || Balance FROM Table1"_s},
                 {"Constant.mdb", u"SELECT TillBalance FROM Table2"_s},
                 {"Prefs.mdb", u"SELECT Group02 FROM Global"_s}})
            QCOMPARE(copy(name)->scalar(sql).toString(), scalar(name, sql).toString());
    }

private slots:
    void initTestCase() {
        // The drive is mounted while the superuser's rights are still held.
        stick = std::make_unique<test::LoopImage>(
            u"ext4"_s, u"mkfs.ext4"_s, QStringList{u"-q"_s, u"-F"_s, u"-L"_s, u"STICK"_s});
        if (!stick->mounted() || !stick->keepForUser(test::kTillUserId)) {
            qInfo("Backup goes to a folder standing for a drive: %s", qPrintable(stick->why()));
            stick.reset();
        }
        QString error;
        QVERIFY2(test::dropSuperuserRights(&error), qPrintable(error));
        if (!stick) stickFolder = std::make_unique<QTemporaryDir>();
    }
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        platform::setSoundPlayer([](const QString&, const QString&) {});
        platform::setNumLockSwitch([] {});
        oldExit = startup::Form3::setExitProgram([](int) { QFAIL("the program ended"); });
        // The shop's one operator, chosen by name, with stock control and the
        // barcode reader.
        file("Constant.mdb")->exec(u"UPDATE Users SET Name1 = 'Ann'"_s);
        file("Constant.mdb")
            ->exec(u"UPDATE Table2 SET Sec5 = 1, StockCon1 = 1, Barcoder = 1, AutoReturn = 1"_s);
        settings::resetSettings();
    }
    void cleanupTestCase() {
        stick.reset();
        stickFolder.reset();
    }
    void cleanup() {
        const int unexpected = till.finish();
        printer.reset();
        platform::setSoundPlayer({});
        platform::setNumLockSwitch({});
        startup::Form3::setExitProgram(oldExit);
        QCOMPARE(unexpected, 0);
    }

    void theBackOfficeRoad() {
        start();
        startup::Form14* h = &hub();
        QVERIFY(!window<startup::Form7>().designVisible());
        groupTitles(*h);

        // --- the stock window: three items, one edited ---------------------------
        Form60& f = stockWindow(*h);
        QCOMPARE(f.windowTitle(), u"Inventory (Stock) Database"_s);
        addItem(f, u"Fruit"_s, u"Apple"_s, "1", [&] { typeInto(f.Text8, u"9300001"_s); });
        addItem(f, u"Bakery"_s, u"Bread"_s, "2", [&] {
            QCheckBox* special = f.SpecialTick(Level::A);
            tick(special);
            QVERIFY(special->isChecked());
        });
        addItem(f, u"Fruit"_s, u"Pear"_s, "0.50", [&] {
            f.Text12->clear();
            typeInto(f.Text12, u"4"_s);
            f.Text13->clear();
            typeInto(f.Text13, u"3"_s);
        });
        QCOMPARE(item(u"Apple"_s, "BarcodeNo").toString(), u"9300001"_s);
        QCOMPARE(item(u"Bread"_s, "UseSpecial").toInt(), 1);
        QCOMPARE(item(u"Pear"_s, "StockCount").toDouble(), 4.0);
        QCOMPARE(item(u"Pear"_s, "LowStockAlarm").toDouble(), 3.0);
        QCOMPARE(item(u"Apple"_s, "Group").toString(), u"Fruit"_s);
        QCOMPARE(item(u"Bread"_s, "Group").toString(), u"Bakery"_s);

        // The apple edited: ten in stock.
        click(f.Command7);
        while (f.Text1->text() != u"Apple"_s && f.Command9->isEnabled())
            click(f.Command9);
        QCOMPARE(f.Text1->text(), u"Apple"_s);
        click(f.CancelAdd);
        QCOMPARE(f.CancelAdd->text(), u"&Update"_s);
        f.Text12->clear();
        typeInto(f.Text12, u"10"_s);
        click(f.CancelAdd);
        QCOMPARE(f.CancelAdd->text(), u"Ed&it"_s);
        QCOMPARE(item(u"Apple"_s, "StockCount").toDouble(), 10.0);
        QCOMPARE(rows("Stock.mdb", "Table1"), 3);
        shoot(f, "stock-window");

        // The apple's price typed with the tax in it, 12.50 %, and stored by
        // Quick Update's key while the price box still has the focus.
        tick(f.Option2);
        QVERIFY(f.Check2->isChecked());
        tick(f.TaxInPrice(Level::A));
        QVERIFY(f.TaxInPrice(Level::A)->isChecked());
        QLineEdit* applePriceBox = f.priceBox(Level::A, PriceColumn::Hand);
        click(applePriceBox);
        QTRY_VERIFY_WITH_TIMEOUT(applePriceBox->hasFocus(), 20000);
        QTest::keyClicks(applePriceBox, u"2.25"_s);
        QCOMPARE(f.priceBox(Level::A, PriceColumn::ExclShown)->text(), u"2.00"_s);
        QTest::keyClick(applePriceBox, Qt::Key_U, Qt::AltModifier);
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(item(u"Apple"_s, "SPITA").toDouble(), 2.25, 20000);
        QCOMPARE(item(u"Apple"_s, "PriceExclTax").toDouble(), 2.0);
        QCOMPARE(item(u"Apple"_s, "PriceInclTax").toDouble(), 2.25);
        tick(f.Option1);
        QVERIFY(!f.Check2->isChecked());

        // A sort by cost, and a query.
        choose(f.StockSortBy, u"Cost"_s);
        QCOMPARE(f.StockOrderLabel->text(), u"Item Cost"_s);
        QCOMPARE(f.Text1->text(), u"Pear"_s);
        typeInto(f.StockQueryValue, u"b*"_s);
        click(f.CommandRunQuery);
        QCOMPARE(f.StockOrderLabel->text(), u"Query"_s);
        QCOMPARE(f.Text1->text(), u"Bread"_s);
        shoot(f, "stock-window-query");
        choose(f.StockSortBy, u"Group"_s);

        labels(f);
        // The stock report on the listing page.
        click(f.CommandView);
        auto& page = window<startup::Form61>();
        QVERIFY(page.isVisible());
        shoot(page, "stock-report");
        const QStringList report = platform::textLines(page.Surface->drawn());
        QVERIFY2(report.filter(u"Apple"_s).size() == 1, qPrintable(report.join(u'|')));
        QVERIFY2(report.filter(u"Pear"_s).size() == 1, qPrintable(report.join(u'|')));
        QCOMPARE(report.filter(u"TOTALS"_s).size(), 1);
        click(page.Command1);
        QVERIFY(!Forms::exists<startup::Form61>());
        click(f.CommandQuit);
        QVERIFY(!Forms::exists<Form60>());
        QVERIFY(up<startup::Form14>());
        QCOMPARE(data::readGlobalLocks(*file("Prefs.mdb")).N1, 0);

        // --- the preferences: a price level and the rounding ----------------------
        passTheGate();
        till.dialogs().answer(MsgResult::Ok); // the note on changes that need a restart
        click(h->Image14);
        auto& general = window<startup::Form5>();
        QVERIFY(general.designVisible());
        // Price B of category 1 is ten per cent over Price A.
        general.PriceB[0]->selectAll();
        typeInto(general.PriceB[0], u"10"_s);
        shoot(general, "prefs-general");
        click(general.TabSettings);
        auto& pos = window<startup::Prefs2>();
        QVERIFY(pos.designVisible());
        // Cash rounded to the nearest ten cents; the fresh record's
        // auto-discounts and floor limit are left as they are.
        tick(pos.Option7);
        QTest::mouseClick(pos.List1->viewport(), Qt::LeftButton, {},
                          pos.List1->visualItemRect(pos.List1->item(1)).center());
        settle();
        shoot(pos, "prefs-pos-settings");
        click(pos.CommandOK);
        QVERIFY(!Forms::exists<startup::Form5>());
        QVERIFY(up<startup::Form14>());
        QCOMPARE(scalar("Constant.mdb", u"SELECT PriceB1 FROM Table2"_s).toDouble(), 10.0);
        QCOMPARE(scalar("Constant.mdb", u"SELECT RoundDoll FROM Table2"_s).toString(), u"0.10"_s);
        QCOMPARE(scalar("Constant.mdb", u"SELECT Round4 FROM Table2"_s).toInt(), 1);

        // --- the registers: a customer, a supplier -------------------------------
        click(h->Image4);
        auto& customers = window<registers::Form11>();
        QVERIFY(customers.designVisible());
        till.dialogs().input(u"1005"_s);
        click(customers.Command2);
        QCOMPARE(till.dialogs().shown().back().in.title, u"New Customer Number"_s);
        typeInto(customers.Text12, u"Mrs"_s);
        typeInto(customers.Text1, u"Smith"_s);
        shoot(customers, "customer-register");
        click(customers.Command2); // Update
        QCOMPARE(customers.Command2->text(), u"&Add Customer"_s);
        click(customers.Command7);
        QVERIFY(up<startup::Form14>());
        const auto customer =
            file("Customer.mdb")->query(u"SELECT CustNo, MrMrs, Surname, Balance FROM Table1"_s);
        QCOMPARE(customer.size(), size_t(1));
        QCOMPARE(customer[0][0].toString(), u"1005"_s);
        QCOMPARE(customer[0][2].toString(), u"Smith"_s);
        QCOMPARE(customer[0][3].toDouble(), 0.0);

        click(h->Image7);
        auto& suppliers = window<registers::Form99>();
        QVERIFY(suppliers.designVisible());
        till.dialogs().input(u"7"_s);
        click(suppliers.Command2);
        QCOMPARE(till.dialogs().shown().back().in.title, u"New Supplier Number"_s);
        typeInto(suppliers.Text1, u"Wong"_s);
        typeInto(suppliers.Text13, u"Acme Foods"_s);
        shoot(suppliers, "suppliers-register");
        click(suppliers.Command2); // Update
        click(suppliers.Command1);
        QVERIFY(up<startup::Form14>());
        QCOMPARE(scalar("Customer.mdb", u"SELECT Company FROM Suppliers WHERE SupplierNo = '7'"_s)
                     .toString(),
                 u"Acme Foods"_s);
        // The stock window offers the new supplier for the next item added.
        Form60& again = stockWindow(*h);
        click(again.AddNew);
        QVERIFY(again.Combo9->findText(u"Acme Foods"_s) >= 0);
        QCOMPARE(again.CancelAdd->text(), u"&Cancel"_s);
        click(again.CancelAdd);
        QCOMPARE(rows("Stock.mdb", "Table1"), 3);
        click(again.CommandQuit);
        QVERIFY(up<startup::Form14>());

        // --- back to the log-in window, and the items sold -----------------------
        click(h->Command1);
        QVERIFY(up<startup::Form7>());
        const double applePrice = item(u"Apple"_s, "SPITA").toDouble();
        // The loaf is on special: it sells at its special price.
        const double breadPrice = item(u"Bread"_s, "SPITS").toDouble();
        QVERIFY(breadPrice < item(u"Bread"_s, "SPITA").toDouble());
        logIn(0);
        // The hub switched the scanner off; its icon on the sales screen
        // brings the reader back.
        auto& screen = window<sales::Form1>();
        click(screen.ScannerOffIcon());
        QVERIFY(up<sales::Form19>());
        shoot(screen, "sales-screen");
        shoot(window<sales::Form19>(), "barcode-reader");
        // Two apples by scan, a loaf from the grid's second group.
        scan(u"9300001"_s);
        QCOMPARE(window<sales::Form55>().Text3->text(), u"Apple"_s);
        shoot(window<sales::Form55>(), "price-computer");
        window<sales::Form55>().LineQuantity()->selectAll();
        QTest::keyClicks(window<sales::Form55>().LineQuantity(), u"2"_s);
        acceptLine();
        click(screen.groupButton(2));
        click(screen.itemButton(1));
        QVERIFY(up<sales::Form55>());
        QCOMPARE(window<sales::Form55>().Text3->text(), u"Bread"_s);
        acceptLine();
        checkout::Form17& cs = done();
        QTest::keyClicks(cs.CashTendered(), u"50"_s);
        shoot(cs, "charge-summary");
        commit(cs, 1001);
        QCOMPARE(item(u"Apple"_s, "StockCount").toDouble(), 8.0);
        QCOMPARE(item(u"Bread"_s, "StockCount").toDouble(), -1.0);
        const auto sale =
            file("Sales.mdb")->query(u"SELECT RefNumber, UserName, Gross FROM Sales"_s);
        QCOMPARE(sale.size(), size_t(1));
        QCOMPARE(sale[0][0].toInt(), 1001);
        QCOMPARE(sale[0][1].toString(), u"Ann"_s);
        // Gross before tax, as the shop's prices are entered.
        QCOMPARE(sale[0][2].toDouble(), 2 * item(u"Apple"_s, "PriceExclTax").toDouble() +
                                            item(u"Bread"_s, "SpecExcl").toDouble());
        const auto lines =
            file("SalesTmp.mdb")
                ->query(u"SELECT Description, Quantity, Total FROM Sales ORDER BY ID"_s);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0][0].toString(), u"Apple"_s);
        QCOMPARE(lines[0][1].toDouble(), 2.0);
        QCOMPARE(lines[0][2].toDouble(), 2 * applePrice);
        QCOMPARE(lines[1][0].toString(), u"Bread"_s);
        QCOMPARE(lines[1][2].toDouble(), breadPrice);
        // The cash charged is rounded to the nearest ten cents, as the
        // preferences were set.
        const double lineTotal = 2 * applePrice + breadPrice;
        QCOMPARE(scalar("Sales.mdb", u"SELECT Charge FROM Sales"_s).toDouble(),
                 std::round(lineTotal * 10) / 10);
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 0);

        // A pear from the grid's first group, charged to the customer.
        logIn(0);
        click(screen.groupButton(1));
        click(screen.itemButton(2));
        QVERIFY(up<sales::Form55>());
        QCOMPARE(window<sales::Form55>().Text3->text(), u"Pear"_s);
        acceptLine();
        const double pearPrice = item(u"Pear"_s, "SPITA").toDouble();
        checkout::Form17& charge = done();
        charge.Combo1->showPopup();
        QAbstractItemView* types = charge.Combo1->view();
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {},
                          types->visualRect(types->model()->index(1, 0)).center());
        settle();
        QCOMPARE(charge.Combo1->currentText(), u"Charge (Invoice)"_s);
        // The register closed with Cancel at the hub stands for no choice of
        // this sale: the charge brings the register up.
        QVERIFY(up<registers::Form11>());
        auto& reg = window<registers::Form11>();
        QVERIFY(reg.designVisible());
        shoot(reg, "customer-register-for-charge");
        click(reg.Command1);
        QVERIFY(charge.isEnabled());
        QVERIFY(charge.Text27->toPlainText().startsWith(u"Cust 1005 Smith"_s));
        commit(charge, 1002);
        QCOMPARE(item(u"Pear"_s, "StockCount").toDouble(), 3.0);
        QCOMPARE(scalar("Customer.mdb", u"SELECT Balance FROM Table1"_s).toDouble(), -pearPrice);
        const auto invoice =
            file("Customer.mdb")
                ->query(u"SELECT CustomerNo, Invoice, Details FROM InvoiceRecord"_s);
        QCOMPARE(invoice.size(), size_t(1));
        QCOMPARE(invoice[0][0].toString(), u"1005"_s);
        QCOMPARE(invoice[0][1].toDouble(), -pearPrice);
        const auto charged =
            file("Sales.mdb")->query(u"SELECT Type, Customer FROM Sales WHERE RefNumber = 1002"_s);
        QCOMPARE(charged.size(), size_t(1));
        QCOMPARE(charged[0][0].toString(), u"Charge (Invoice)"_s);
        QCOMPARE(charged[0][1].toString(), u"1005"_s);
        QCOMPARE(rows("SalesTmp.mdb", "Temporary"), 0);

        // --- the till balance from the hub: the float and the period's sales ----
        // (the charge among them, as every committed sale raises the turnover)
        const double turnover = scalar("Sales.mdb", u"SELECT SUM(Charge) FROM Sales"_s).toDouble();
        QCOMPARE(scalar("Constant.mdb", u"SELECT Turnover FROM Table2"_s).toDouble(), turnover);
        h = &hub();
        click(h->Image2);
        auto& balance = window<checkout::Form18>();
        QVERIFY(balance.designVisible());
        QCOMPARE(balance.StartBalance->text().toDouble(), 100.0);
        QCOMPARE(balance.Turnover->text().toDouble(), turnover);
        QCOMPARE(balance.TillBalance->text().toDouble(), 100 + turnover);
        shoot(balance, "till-balance");
        click(balance.Command2);
        QVERIFY(up<startup::Form7>());
        QCOMPARE(scalar("Constant.mdb", u"SELECT TillBalance FROM Table2"_s).toDouble(),
                 100 + turnover);

        // --- the day's reports, the debtors, the backup -----------------------------
        h = &hub();
        salesReports(*h, {u"Apple"_s, u"Bread"_s, u"Pear"_s}, lineTotal + pearPrice, turnover);
        debtors(*h, pearPrice);
        pagedListing(*h);
        click(h->Command1);
        QVERIFY(up<startup::Form7>());
        backUp();

        // --- quit at the log-in window ----------------------------------------------
        bool ended = false;
        const auto oldEnd = startup::setProgramEnd([&ended] { ended = true; });
        till.dialogs().answer(MsgResult::Yes);
        click(window<startup::Form7>().Image1);
        startup::setProgramEnd(oldEnd);
        QVERIFY(ended);
    }
};

BV_PROGRAM_TEST_MAIN(BackOfficeRoadTest)
#include "back_office_road_guitest.moc"
