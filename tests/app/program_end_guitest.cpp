// Brevant ends only by its own quit procedure: never because the last of its
// ordinary windows was hidden or closed. Run inside the program's own
// application object and main event loop, where Qt would end a program
// that leaves no such window up. Each listing is reached through the hub
// and paged with the real "Next page?" box, answered by keys, while the
// page stands alone as its caller leaves it; afterwards the program still
// runs, the page is still up, and its Close gives the caller back.
#include "app/start_ui.h"
#include "checkout/sale_fixture.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/recording_surface.h"
#include "registers/customer_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "sales/stock_fixture.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "support/box_keys_ui.h"
#include "support/program_main_ui.h"
#include "support/window_steps_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"
#include "ui/window_support_ui.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace bv;
using startup::Form61;
using ui::Forms;
using namespace Qt::StringLiterals;

namespace {

const QString kPage = u"bv::startup::Form61"_s;
const QString kNext = u"Next?"_s;

void click(QWidget* w) {
    QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton);
    test::settle();
}

void tick(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->height() / 2, w->height() / 2));
    test::settle();
}

template <class T> bool up() {
    return Forms::exists<T>() && Forms::get<T>().designVisible();
}

} // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // The hub over the sales screen, by the screen's Maintenance icon.
    startup::Form14& hub() {
        sales::Form1& screen = test::showSalesScreenForSelling();
        test::settle();
        QTest::mouseClick(screen.Image6, Qt::LeftButton);
        test::settle();
        return Forms::get<startup::Form14>();
    }

    // Every "Next page?" was asked with the page up and none of the given
    // windows: the program had hidden them.
    static void askedOverThePageAlone(const test::BoxKeys& boxes, const QStringList& hidden,
                                      int atLeast) {
        int asked = 0;
        for (const auto& s : boxes.seen()) {
            if (s.title != kNext) continue;
            ++asked;
            QCOMPARE(s.text, u"Next page?"_s);
            QVERIFY2(s.windowsUp.contains(kPage), qPrintable(s.windowsUp.join(u", "_s)));
            for (const QString& w : hidden)
                QVERIFY2(!s.windowsUp.contains(w), qPrintable(s.windowsUp.join(u", "_s)));
        }
        QVERIFY2(asked >= atLeast, qPrintable(boxes.titles().join(u", "_s)));
    }

    // After the listing: the program runs, the page is up, and its Close
    // takes it away.
    static void stillRunningWithThePageUp() {
        QVERIFY2(test::programRuns(), "the program ended");
        QVERIFY(up<Form61>());
        QVERIFY(Forms::get<Form61>().isVisible());
        click(Forms::get<Form61>().Command1);
        QVERIFY(!Forms::exists<Form61>());
        QVERIFY2(test::programRuns(), "the program ended at the page's Close");
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        // The real boxes, as the program installs them.
        app::installProgramDialogs();
    }
    void cleanup() {
        platform::setDialogBackend(&till.dialogs());
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
        QVERIFY2(test::programRuns(), "the program ended");
    }

    void theSalesReportViewPagedToItsLastPage() {
        {
            test::SaleFixture sales(&till.folder());
            sales.addItem(u"Nails"_s, 200);
            sales.postLines(1001, 81, u"Nails"_s);
            const checkout::CommitOutcome c = checkout::commitSale(sales.request(1001, 1.50 * 81),
                                                                   sales.files, *sales.interlock);
            QVERIFY2(c.committed, qPrintable(c.message));
            c.interlock->ReleaseHeldLocks();
            checkout::releaseCommitFiles();
        }
        test::BoxKeys boxes;
        boxes.answer(Qt::Key_Return); // the gate: no password is set
        startup::Form14& h = hub();
        click(h.Image9);
        auto& w = Forms::get<reports::Form16>();
        QVERIFY(w.designVisible());
        tick(w.AllDates);
        tick(w.AllSalesItems);
        boxes.answer(Qt::Key_Return); // "Selection by all dates"
        click(w.controls(reports::Frame::SalesLines).generate);
        // Yes at every page, to the last.
        boxes.keepAnswering(kNext, Qt::Key_Return);
        click(w.Command16);
        QCOMPARE(boxes.unexpected(), 0);
        askedOverThePageAlone(boxes,
                              {u"bv::sales::Form1"_s, u"bv::startup::Form14"_s,
                               u"bv::reports::Form16"_s},
                              1);
        // Yes to the last page: the listing ends with its totals.
        QVERIFY(platform::textLines(Forms::get<Form61>().Surface->drawn())
                    .filter(u"TOTAL $"_s)
                    .size() == 1);
        stillRunningWithThePageUp();
        QVERIFY(up<reports::Form16>());
        QVERIFY(up<startup::Form14>());
    }

    void theStockReportStoppedAtItsFirstPage() {
        test::storeGroupTitle(1, u"Veg"_s);
        {
            auto stock = platform::Database::openPrivate(till.folder().file(u"Stock.mdb"_s));
            platform::Transaction tx(*stock);
            for (int i = 1; i <= 80; ++i)
                test::addPlainItem(*stock, u"Item %1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Veg"_s,
                                   1.00, 2.00);
            tx.commit();
        }
        test::BoxKeys boxes;
        startup::Form14& h = hub();
        click(h.Image5);
        auto& f = Forms::get<stock::Form60>();
        QVERIFY(f.designVisible());
        boxes.answer(Qt::Key_N); // No at the first page
        click(f.CommandView);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.titles(), QStringList{kNext});
        askedOverThePageAlone(boxes,
                              {u"bv::sales::Form1"_s, u"bv::startup::Form14"_s,
                               u"bv::stock::Form60"_s},
                              1);
        stillRunningWithThePageUp();
        QVERIFY(f.isVisible());
        QVERIFY(up<startup::Form14>());
    }

    void theCustomerRegisterReportPagedOnceThenStopped() {
        {
            auto cust = platform::Database::openPrivate(till.folder().file(u"Customer.mdb"_s));
            platform::Transaction tx(*cust);
            for (int i = 0; i < 80; ++i)
                cust->exec(u"INSERT INTO Table1 (CustNo, Surname, Company, Balance) "
                           u"VALUES (?, 'Smith', 'Acme', -1)"_s,
                           {QString::number(1000 + i)});
            tx.commit();
        }
        test::BoxKeys boxes;
        startup::Form14& h = hub();
        click(h.Image4);
        auto& reg = Forms::get<registers::Form11>();
        QVERIFY(reg.designVisible());
        boxes.answer(Qt::Key_Return).answer(Qt::Key_N); // Yes, then No
        click(reg.Command3);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.titles(), (QStringList{kNext, kNext}));
        askedOverThePageAlone(boxes, {u"bv::sales::Form1"_s, u"bv::registers::Form11"_s}, 2);
        stillRunningWithThePageUp();
        QVERIFY(reg.isVisible() && reg.isEnabled());
    }

    // Any moment when only tool windows are up: here the hub alone, its
    // Reset Serial No answered through three boxes.
    void boxesAnsweredWithOnlyAToolWindowUp() {
        auto& h = Forms::show<startup::Form14>();
        test::settle();
        test::BoxKeys boxes;
        boxes.answer(Qt::Key_Return)  // the gate
            .answer(Qt::Key_Escape)   // the start number: cancelled
            .answer(Qt::Key_Return);  // "an integer is required"
        click(h.Image3);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.seen().size(), size_t(3));
        for (const auto& s : boxes.seen())
            QCOMPARE(s.windowsUp, QStringList{u"bv::startup::Form14"_s});
        QVERIFY2(test::programRuns(), "the program ended");
        QVERIFY(h.isVisible());
    }
};

BV_PROGRAM_TEST_MAIN(ProgramEndTest)
#include "program_end_guitest.moc"
