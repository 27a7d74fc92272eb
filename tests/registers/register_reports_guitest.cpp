// The register reports through the registers' own buttons: viewed on the
// listing page and paged there, printed to a PDF that pdftotext reads back,
// the way back from the listing page, and what the operator is told when the
// records or the printer fail.
#include "core/state.h"
#include "data/data_files.h"
#include "data/masked_text.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "registers/account_posting.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "sales/sales_screen_ui.h"
#include "settings/settings_store.h"
#include "startup/listing_page_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "support/printed_text.h"
#include "support/shown_window_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace bv;
using platform::MsgResult;
using registers::Form11;
using registers::Form99;
using ui::Forms;

namespace {

QStringList pageLines() {
    return platform::textLines(Forms::get<startup::Form61>().Surface->drawn());
}

// The totals line of a listing, or nothing.
QString totalsLine(const QStringList& lines) {
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("TOTAL"))) return l;
    return {};
}

} // namespace

class RegisterReportsTest : public QObject {
    Q_OBJECT
    test::WindowTill till;
    std::shared_ptr<platform::Database> cust;
    QTemporaryDir tmp;

    void party(const char* table, const char* numberField, const QString& no,
               const QString& surname, const QString& company, double balance) {
        cust->exec(QStringLiteral("INSERT INTO %1 (%2, MrMrs, Surname, Company, Address1, City, "
                                  "Phone, PriceGroup, Balance) VALUES (?, 'Mr', ?, ?, '4 Elm Rd', "
                                  "'Hillcrest', '555 0101', 'Price B', ?)")
                       .arg(QLatin1String(table), QLatin1String(numberField)),
                   {no, surname, company, balance});
    }
    QString folder() const {
        const QString keep = qEnvironmentVariable("BREVANT_KEEP_PRINTS");
        if (!keep.isEmpty()) QDir().mkpath(keep);
        return keep.isEmpty() ? tmp.path() : keep;
    }
    // Back from the listing page to `reg`: enabled, shown, its number box
    // with the focus.
    template <class Register> void closePageBackTo(Register& reg) {
        QVERIFY(!reg.isEnabled());
        QVERIFY(test::pressToClose(*Forms::get<startup::Form61>().Command1));
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<startup::Form61>());
        QVERIFY(reg.isEnabled() && reg.isVisible());
        // The number box, unless the register keeps it locked while browsing.
        if (reg.Text6->isEnabled())
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(reg.Text6),
                                      30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() &&
                                         QApplication::focusWidget()->window() == &reg,
                                     30000);
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        cust = data::openLocalFile(QStringLiteral("Customer.mdb"));
        core::state().settings.PreviewPageHeight = 420;
        data::openLocalFile(QStringLiteral("Constant.mdb"))
            ->exec(QStringLiteral("UPDATE Table2 SET CoyName = 'Greenfield Hardware'"));
        settings::resetSettings();
    }
    void cleanup() {
        const int unexpected = till.finish();
        cust.reset();
        QCOMPARE(unexpected, 0);
    }

    void theFrameIsForBrowsingOnly() {
        party("Table1", "CustNo", QStringLiteral("1"), QStringLiteral("Adams"),
              QStringLiteral("Acme"), 0);
        Form11& f = test::shownOverSalesScreen<Form11>();
        QVERIFY(f.Frame7->isEnabled() && f.Option1->isChecked() && !f.Check6->isChecked());
        QCOMPARE(f.Option2->text(), QStringLiteral("Debtors"));
        till.dialogs().input(QStringLiteral("2"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(!f.Frame7->isEnabled());
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QVERIFY(f.Frame7->isEnabled());
    }

    void aLongViewPagesAndCloseComesBackToTheRegister() {
        {
            platform::Transaction tx(*cust);
            for (int i = 0; i < 200; ++i)
                party("Table1", "CustNo", QString::number(1000 + i), QStringLiteral("Smith"),
                      QStringLiteral("Acme"), -1);
            tx.commit();
        }
        Form11& f = test::shownOverSalesScreen<Form11>();
        QStringList firstPage, secondPage;
        bool registerHidden = false, screenHidden = false;
        till.dialogs().onShow = [&](const platform::DialogScript::Shown& s) {
            if (s.msg.text != QLatin1String("Next page?")) return;
            (firstPage.isEmpty() ? firstPage : secondPage) = pageLines();
            registerHidden = !f.isVisible();
            screenHidden = !Forms::get<sales::Form1>().isVisible();
        };
        till.dialogs().answer(MsgResult::Yes).answer(MsgResult::No);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(2));
        QCOMPARE(till.dialogs().shown()[0].msg.title, QStringLiteral("Next?"));
        QVERIFY(registerHidden && screenHidden);
        QVERIFY(core::flags().PreviewFromCustomerRegister);

        QCOMPARE(firstPage.mid(0, 3), (QStringList{QStringLiteral("Greenfield Hardware"),
                                                   QStringLiteral("Customer Register."),
                                                   QStringLiteral("Cust No Name Company Address "
                                                                  "Phone Fax Group Balance "
                                                                  "Notes")}));
        // Yes: a cleared page that starts with an empty line and has no
        // headings.
        const auto& drawn = Forms::get<startup::Form61>().Surface->drawn();
        QVERIFY(secondPage.first().startsWith(QStringLiteral("10")));
        QVERIFY(drawn.front().y > 0);
        QVERIFY(!secondPage.join(QLatin1Char('|')).contains(QStringLiteral("Cust No")));
        // No: the page stays up without totals.
        QVERIFY(Forms::get<startup::Form61>().isVisible());
        QVERIFY(totalsLine(pageLines()).isEmpty());
        QVERIFY(!pageLines().join(QLatin1Char('|')).contains(QStringLiteral("Printed at")));

        closePageBackTo(f);
        QVERIFY(Forms::get<sales::Form1>().isVisible());
    }

    // A Debtors view stopped at "Next page?" leaves the register on the
    // customer it stopped at, with every customer in the report's order.
    void aStoppedDebtorsViewLeavesTheRegisterWhereItStopped() {
        {
            platform::Transaction tx(*cust);
            for (int i = 0; i < 200; ++i)
                party("Table1", "CustNo", QString::number(1000 + i), QStringLiteral("Smith"),
                      QStringLiteral("Acme"), i % 2 ? 0 : -1);
            tx.commit();
        }
        Form11& f = test::shownOverSalesScreen<Form11>();
        f.Option2->setChecked(true);
        QStringList firstPage;
        till.dialogs().onShow = [&](const platform::DialogScript::Shown& s) {
            if (s.msg.text == QLatin1String("Next page?")) firstPage = pageLines();
        };
        till.dialogs().answer(MsgResult::No);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().size(), size_t(1));
        QCOMPARE(firstPage.at(1), QStringLiteral("Debtors Register"));
        QString last;
        for (const QString& line : firstPage)
            if (line.startsWith(QStringLiteral("1"))) last = line.section(QLatin1Char(' '), 0, 0);
        QVERIFY(!last.isEmpty());
        QVERIFY(last.toInt() % 2 == 0);
        // Settled when the view has stopped, with the page still up.
        QCOMPARE(f.records()->rows().recordCount(), 200);
        QCOMPARE(f.Text6->text(), QString::number(last.toInt() + 2));
        // Closed by the program's own click: what is checked here needs no
        // window manager.
        QTest::mouseClick(Forms::get<startup::Form61>().Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
        QTRY_VERIFY_WITH_TIMEOUT(!Forms::exists<startup::Form61>(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(f.isEnabled() && f.isVisible(), 30000);
        QCOMPARE(f.records()->rows().recordCount(), 200);
        QCOMPARE(f.Text6->text(), QString::number(last.toInt() + 2));
    }

    void viewAndPrintGiveTheSameTotalsAndThePdfReadsInOrder() {
        party("Table1", "CustNo", QStringLiteral("1"), QStringLiteral("Adams"),
              QStringLiteral("Acme"), -45);
        party("Table1", "CustNo", QStringLiteral("2"), QStringLiteral("Brown"),
              QStringLiteral("Bolt"), 0);
        party("Table1", "CustNo", QStringLiteral("3"), QStringLiteral("Clark"),
              QStringLiteral("Cogs"), 25);
        Form11& f = test::shownOverSalesScreen<Form11>();
        f.Option2->setChecked(true);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        const QStringList viewed = pageLines();
        QCOMPARE(viewed.at(1), QStringLiteral("Debtors Register"));
        QCOMPARE(totalsLine(viewed), QStringLiteral("TOTAL DEBT $ -20.00"));
        closePageBackTo(f);

        const QString path = folder() + QStringLiteral("/debtors.pdf");
        {
            platform::ScopedPrinter pdf(std::make_unique<platform::PdfPrinter>(path));
            f.Check6->setChecked(true);
            QTest::mouseClick(f.Command4, Qt::LeftButton);
            QVERIFY(f.isEnabled());
            QCOMPARE(platform::printer().PageOrientation, platform::Orientation::Landscape);
        }
        const QStringList want{QStringLiteral("Debtors Register"),
                               QStringLiteral("Cust No Name Company Address Phone Fax Group "
                                              "Balance Notes"),
                               QStringLiteral("1 Mr Adams Acme 4 Elm Rd Hillcrest 555 0101 Price "
                                              "B -45.00"),
                               QStringLiteral("3 Mr Clark Cogs 4 Elm Rd Hillcrest 555 0101 Price "
                                              "B 25.00"),
                               QStringLiteral("TOTAL DEBT $ -20.00")};
        const QStringList got = test::pdfLines(path);
        QCOMPARE(test::inOrder(got, want), test::squeezed(want));
        QVERIFY(got.join(QLatin1Char('|')).contains(QStringLiteral("Printedat")));
        QVERIFY(!got.join(QLatin1Char('|')).contains(QStringLiteral("Brown")));
        // The register shows every customer in the report's order again.
        QCOMPARE(f.records()->rows().recordCount(), 3);
        QCOMPARE(f.Text6->text(), QStringLiteral("1"));
    }

    void theSuppliersReportComesBackToTheSuppliersRegister() {
        party("Suppliers", "SupplierNo", QStringLiteral("S1"), QStringLiteral("Wong"),
              QStringLiteral("Zinc"), 300);
        party("Suppliers", "SupplierNo", QStringLiteral("S2"), QStringLiteral("Adams"),
              QStringLiteral("Alloy"), 0);
        Form99& f = test::shownOverSalesScreen<Form99>();
        f.Option2->setChecked(true);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QVERIFY(core::flags().PreviewFromSupplierRegister);
        const QStringList viewed = pageLines();
        QCOMPARE(viewed.at(1), QStringLiteral("Orders Register"));
        QCOMPARE(totalsLine(viewed), QStringLiteral("TOTAL ORDERS $ 300.00"));
        closePageBackTo(f);

        const QString path = folder() + QStringLiteral("/orders.pdf");
        platform::ScopedPrinter pdf(std::make_unique<platform::PdfPrinter>(path));
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        const QStringList want{QStringLiteral("Orders Register"),
                               QStringLiteral("S1 Mr Wong Zinc 4 Elm Rd Hillcrest 555 0101 "
                                              "300.00"),
                               QStringLiteral("TOTAL ORDERS $ 300.00")};
        const QStringList got = test::pdfLines(path);
        QCOMPARE(test::inOrder(got, want), test::squeezed(want));
        // Portrait: what lies past the sheet's width ("Notes") is cut off.
        QVERIFY(got.join(QLatin1Char('|'))
                    .contains(QStringLiteral("SuppNoNameCompanyAddressPhoneFaxOrders")));
    }

    void theHistoryIsViewedAndPrintedFromReceipting() {
        party("Table1", "CustNo", QStringLiteral("1005"), QStringLiteral("Smith"),
              QStringLiteral("Acme"), -40);
        const auto entry = [this](double invoice, double received, double balance,
                                  const char* details, bool layby) {
            cust->exec(QStringLiteral("INSERT INTO InvoiceRecord (CustomerNo, Date, Invoice, "
                                      "Received, Balance, Details, Layby) VALUES ('1005', "
                                      "'2026-12-16T10:30:00', ?, ?, ?, ?, ?)"),
                       {invoice, received, balance, QString::fromLatin1(details), layby ? 1 : 0});
        };
        entry(-100, 0, -100, "Serial No 1042. hose", false);
        entry(0, 60, -40, "5", true);
        Form11& f = test::shownOverSalesScreen<Form11>();
        f.Command16_Click();
        QTest::mouseClick(f.Command14, Qt::LeftButton);
        const QStringList viewed = pageLines();
        QCOMPARE(viewed.at(0), QStringLiteral("Customer 1005. Mr Smith Acme"));
        QCOMPARE(viewed.at(1), QStringLiteral("Transaction History."));
        QCOMPARE(totalsLine(viewed), QStringLiteral("TOTAL $ -100.00 60.00 -40.00"));
        closePageBackTo(f);

        const QString path = folder() + QStringLiteral("/layby.pdf");
        platform::ScopedPrinter pdf(std::make_unique<platform::PdfPrinter>(path));
        f.Check5->setChecked(true);
        QTest::mouseClick(f.Command17, Qt::LeftButton);
        QCOMPARE(platform::printer().PageOrientation, platform::Orientation::Portrait);
        const QStringList want{
            QStringLiteral("Customer 1005. Mr Smith Acme"), QStringLiteral("Layby Report."),
            QStringLiteral("Date Received Details"), QStringLiteral("TOTAL $ 60.00")};
        const QStringList got = test::pdfLines(path);
        QCOMPARE(test::inOrder(got, want), test::squeezed(want));
        // The row: the date in the system's form, then Received and Details.
        QVERIFY(got.join(QLatin1Char('|')).contains(QStringLiteral("60.005.00|TOTAL$60.00")));
        QVERIFY(!got.join(QLatin1Char('|')).contains(QStringLiteral("hose")));
        QVERIFY(f.Check5->isChecked()); // the tick keeps its state
    }

    // Entries posted by an older version, a card number in full in their
    // details: the history on the screen and the layby report on paper show
    // only its last four digits, the rows stay as they were.
    void aCardNumberStoredInFullIsShownWithItsLastFourDigitsOnly() {
        party("Table1", "CustNo", QStringLiteral("1005"), QStringLiteral("Smith"),
              QStringLiteral("Acme"), -10);
        const QString sale = QStringLiteral("Serial No 1042. Visa 4111 1111 1111 1111");
        const QString layby = QStringLiteral("Layby 5555-5555-5555-4444 ph 0412 345 678");
        cust->exec(QStringLiteral("INSERT INTO InvoiceRecord (CustomerNo, Date, Invoice, Received, "
                                  "Balance, Details, Layby) VALUES ('1005', "
                                  "'2026-12-16T10:30:00', -50, 0, -50, ?, 0), ('1005', "
                                  "'2026-12-16T10:40:00', 0, 40, -10, ?, 1)"),
                   {sale, layby});
        Form11& f = test::shownOverSalesScreen<Form11>();
        f.Command16_Click();
        QTest::mouseClick(f.Command14, Qt::LeftButton);
        const QString viewed = pageLines().join(QLatin1Char('|'));
        QVERIFY2(viewed.contains(QStringLiteral("Serial No 1042. Visa **** **** **** 1111")),
                 qPrintable(viewed));
        QVERIFY(viewed.contains(QStringLiteral("Layby ****-****-****-4444 ph 0412 345 678")));
        QVERIFY2(!viewed.contains(QStringLiteral("4111 1111")), qPrintable(viewed));
        closePageBackTo(f);

        const QString path = folder() + QStringLiteral("/layby-card.pdf");
        platform::ScopedPrinter pdf(std::make_unique<platform::PdfPrinter>(path));
        f.Check5->setChecked(true);
        QTest::mouseClick(f.Command17, Qt::LeftButton);
        const QString printed = test::pdfLines(path).join(QLatin1Char('|'));
        QVERIFY2(printed.contains(QStringLiteral("Layby****-****-****-4444ph0412345678")),
                 qPrintable(printed));
        QVERIFY(!printed.contains(QStringLiteral("5555-5555")));

        QCOMPARE(cust->scalar(QStringLiteral("SELECT group_concat(Details, '|') FROM "
                                             "InvoiceRecord"))
                     .toString(),
                 sale + QLatin1Char('|') + layby);
    }

    // Entries as the program writes them: a sale's, its serial number
    // before the details, and a layby's, a card number masked before a
    // phone number. The history on the screen and the layby report on paper
    // show them as they are stored, no digit of the program's own words or
    // of the details masked.
    void anEntryAsTheMaskWroteItIsShownAsItIsStored() {
        party("Table1", "CustNo", QStringLiteral("1005"), QStringLiteral("Smith"),
              QStringLiteral("Acme"), -10);
        const QString sale =
            registers::saleEntryDetails(1042, QStringLiteral("+61 412 345 004")).text();
        QCOMPARE(sale, QStringLiteral("Serial No 1042. +61 412 345 004"));
        const QString layby =
            data::MaskedText(QStringLiteral("Layby 4111111111111111, ph +61 3 9249 8750")).text();
        QCOMPARE(layby, QStringLiteral("Layby ************1111, ph +61 3 9249 8750"));
        cust->exec(QStringLiteral("INSERT INTO InvoiceRecord (CustomerNo, Date, Invoice, Received, "
                                  "Balance, Details, Layby) VALUES ('1005', "
                                  "'2026-12-16T10:30:00', -50, 0, -50, ?, 0), ('1005', "
                                  "'2026-12-16T10:40:00', 0, 40, -10, ?, 1)"),
                   {sale, layby});
        Form11& f = test::shownOverSalesScreen<Form11>();
        f.Command16_Click();
        QTest::mouseClick(f.Command14, Qt::LeftButton);
        const QString viewed = pageLines().join(QLatin1Char('|'));
        QVERIFY2(viewed.contains(sale), qPrintable(viewed));
        QVERIFY2(viewed.contains(layby), qPrintable(viewed));
        closePageBackTo(f);

        const QString path = folder() + QStringLiteral("/layby-as-stored.pdf");
        platform::ScopedPrinter pdf(std::make_unique<platform::PdfPrinter>(path));
        f.Check5->setChecked(true);
        QTest::mouseClick(f.Command17, Qt::LeftButton);
        const QString printed = test::pdfLines(path).join(QLatin1Char('|'));
        QVERIFY2(printed.contains(test::squeezed({layby}).first()), qPrintable(printed));
    }

    void failuresAreToldAndTheRegisterStaysUsable() {
        party("Suppliers", "SupplierNo", QStringLiteral("S1"), QStringLiteral("Wong"),
              QStringLiteral("Zinc"), 300);
        Form99& f = test::shownOverSalesScreen<Form99>();
        // A printer off line.
        auto recorder = std::make_unique<platform::RecordingPrinter>();
        platform::RecordingPrinter& rec = *recorder;
        platform::ScopedPrinter installed(std::move(recorder));
        rec.failNext = QStringLiteral("The printer is off line.");
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(till.dialogs().shown().back().msg.title, QStringLiteral("Printer Error"));
        QCOMPARE(till.dialogs().shown().back().msg.text,
                 QStringLiteral("The printer is off line."));
        QVERIFY(f.isEnabled() && f.Command4->isEnabled());

        // The records cannot be read: a message, "Report incomplete" and no
        // totals, on paper as on the page.
        cust->execScript(QStringLiteral("ALTER TABLE Suppliers RENAME TO Gone;"));
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QVERIFY(till.dialogs().texts().back().contains(QStringLiteral("Report incomplete")));
        const QStringList printed = rec.last().lines();
        QVERIFY(printed.contains(QStringLiteral("Report incomplete")));
        QVERIFY(totalsLine(printed).isEmpty());
        QVERIFY(f.isEnabled());
        till.dialogs().answer(MsgResult::Ok);
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QVERIFY(pageLines().contains(QStringLiteral("Report incomplete")));
        QVERIFY(totalsLine(pageLines()).isEmpty());
        cust->execScript(QStringLiteral("ALTER TABLE Gone RENAME TO Suppliers;"));
        closePageBackTo(f);
    }
};

BV_GUI_TEST_MAIN(RegisterReportsTest)
#include "register_reports_guitest.moc"
