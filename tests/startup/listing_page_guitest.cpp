// The listing page through its window: a drawing that stays, the unit of
// the drawing position, a long listing paged with "Next page?", and Close
// going back to the window that drew, by the first return flag that is set.
#include "core/flags.h"
#include "core/state.h"
#include "platform/dialogs.h"
#include "registers/customer_register_ui.h"
#include "registers/suppliers_register_ui.h"
#include "reports/sales_reports_ui.h"
#include "sales/sales_screen_ui.h"
#include "sales/screen_fixture.h"
#include "startup/listing_page_ui.h"
#include "startup/maintenance_hub_ui.h"
#include "stock/stock_window_ui.h"
#include "stock/ticket_writer_ui.h"
#include "support/desktop_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace bv;
using namespace Qt::StringLiterals;
using platform::MsgResult;
using startup::Form61;
using ui::Forms;

namespace {

// Where Close went.
enum Route { StockWindow = 1, TicketWriter, CustomerRegister, SupplierRegister, SalesReports };

// A window counts as up only when it is there, shown by its own design flag and enabled; a null
// pointer from loaded() gives false, so a window that is not loaded reads as not up.
bool up(const ui::FormBase* w) {
    return w && w->designVisible() && w->isEnabled();
}

// Forms::exists is asked first, so a window that is not loaded comes back as null rather than
// being fetched through Forms::get.
template <class T> const T* loaded() {
    return Forms::exists<T>() ? &Forms::get<T>() : nullptr;
}

// Counts the pixels darker than mid-gray (gray value under 128), as a measure of ink on a light
// page; a blank white grab gives 0.
int inkedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

} // namespace

// Each slot runs between init and cleanup: the till starts afresh before it, and after it the till
// must report no unexpected dialogs.
class ListingPageTest : public QObject {
    Q_OBJECT
    test::WindowTill till;

    // Shown, and on a desktop grown to the whole screen: the window manager
    // makes it full screen after it is up.
    Form61& showPage() {
        // The events are processed before the check so the window manager's full-screen change can
        // land first. qFail records the failure, but the page is still returned and the caller
        // goes on.
        auto& page = Forms::get<Form61>();
        page.showPage();
        QCoreApplication::processEvents();
        if (!test::coversScreen(page))
            QTest::qFail("the page did not take the whole screen", __FILE__, __LINE__);
        return page;
    }
    // A failed QVERIFY here leaves this helper only, not the calling test. The deferred deletes
    // are flushed so the caller's Forms::exists<Form61>() check sees the page unloaded.
    void close(Form61& page) {
        QVERIFY(test::pressToClose(*page.Command1));
        QCoreApplication::processEvents();
        test::flushDeferredDeletes();
    }

private slots:
    void init() {
        QString error;
        // start fills the error text when the till cannot be set up, and that text becomes the
        // failure message.
        QVERIFY2(till.start(&error), qPrintable(error));
    }
    void cleanup() {
        // finish returns the number of dialogs that came up with no answer queued; any at all
        // fails the test.
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void theDrawingStaysUntilThePageIsCleared() {
        auto& page = Forms::get<Form61>();
        QVERIFY(!page.designVisible());
        // Before it is first shown, the page carries its design title "Sales Table"; the title set
        // next is the one the listing shows.
        QCOMPARE(page.windowTitle(), QStringLiteral("Sales Table"));
        page.setWindowTitle(QStringLiteral("Sales for Day"));
        showPage();
        QVERIFY(page.windowState() & Qt::WindowFullScreen);
        // Close must sit in the bottom-right quarter of the full-screen page.
        QVERIFY(page.Command1->geometry().right() > page.width() * 3 / 4);
        QVERIFY(page.Command1->geometry().bottom() > page.height() * 3 / 4);

        platform::TwipsSurface& s = page.surface();
        s.Font.name = QStringLiteral("Courier New");
        s.Font.size = 14;
        s.Font.bold = true;
        s.ForeColor = 0xFF0000;
        s.CurrentX = 300;
        s.CurrentY = 1000;
        // Printed with false, the text keeps the line: CurrentX moves past "Index" and CurrentY
        // stays at 1000. The plain Print after it ends the line, so X returns to 0 and Y moves
        // down.
        s.Print(QStringLiteral("Index"), false);
        const double open = s.CurrentX;
        QVERIFY(open > 300);
        QCOMPARE(s.CurrentY, 1000.0);
        s.Print(QStringLiteral("   Installed Types"));
        QCOMPARE(s.CurrentX, 0.0);
        QVERIFY(s.CurrentY > 1000);
        const auto& drawn = page.Surface->drawn();
        QCOMPARE(drawn.size(), size_t(2));
        // The second piece is recorded where the first one ended, in the font and colour set
        // above; the colour compares as the unsigned 0xFF0000.
        QCOMPARE(drawn[1].x, open);
        QCOMPARE(drawn[1].font.name, QStringLiteral("Courier New"));
        QVERIFY(drawn[1].font.bold);
        QCOMPARE(drawn[1].color, 0xFF0000u);

        // Covered and uncovered, it paints the same.
        const QImage before = page.Surface->grab().toImage();
        QVERIFY(inkedPixels(before) > 0);
        Forms::hide(page);
        showPage();
        QCOMPARE(page.Surface->grab().toImage(), before);

        // Cls empties the recorded drawing and puts the position back at the origin.
        s.Cls();
        QVERIFY(page.Surface->drawn().empty());
        QCOMPARE(s.CurrentX, 0.0);
        QCOMPARE(s.CurrentY, 0.0);
    }

    void thePageTakesTheWholeScreenEachTimeItIsShown() {
        // Full screen is given by a window manager, so without a running desktop there is nothing
        // to check.
        if (!test::desktopRunning()) QSKIP("a window manager makes a window full screen");
        auto& page = Forms::get<Form61>();
        const QRect screen = page.screen()->geometry();
        // Two showings, with a hide between them, check that a second show covers the screen too.
        for (int shown = 1; shown <= 2; ++shown) {
            page.showPage();
            QVERIFY2(test::coversScreen(page),
                     qPrintable(u"shown %1: %2 %3"_s.arg(shown)
                                    .arg(test::windowState(page).join(u','))
                                    .arg(QDebug::toString(page.frameGeometry()))));
            // Still out of the task bar, and Close on the screen at its
            // bottom right corner.
            QTRY_VERIFY2_WITH_TIMEOUT(test::windowState(page).contains(u"SKIP_TASKBAR"_s),
                                      qPrintable(test::windowState(page).join(u',')), 30000);
            // Close's rectangle is taken in global coordinates. It must lie on the screen, with
            // its right and bottom edges past nine tenths of it: on a 1920 by 1080 screen, right
            // beyond 1728 and bottom beyond 972.
            const QRect close(page.Command1->mapToGlobal(QPoint()), page.Command1->size());
            QVERIFY(screen.contains(close));
            QVERIFY(close.right() > screen.width() * 9 / 10);
            QVERIFY(close.bottom() > screen.height() * 9 / 10);
            Forms::hide(page);
        }
    }

    void thePositionIsReadAndSetInTheUnitInForce() {
        auto& page = Forms::get<Form61>();
        const double tpp = page.twipsPerPixel();
        // 1440 twips to the inch over 96 dots per inch gives 15 twips per pixel.
        QCOMPARE(tpp, 15.0); // 96 dots per inch
        // The position is stored in twips whatever the unit. Under Pixels, 1500 twips reads as
        // 1500 / 15 = 100, and setting X to 20 stores 20 * 15 = 300 twips.
        page.setCurrentY(1500);
        QCOMPARE(page.surface().CurrentY, 1500.0);
        page.ScaleMode = Form61::Unit::Pixels;
        QCOMPARE(page.currentY(), 100.0);
        page.setCurrentX(20);
        QCOMPARE(page.surface().CurrentX, 300.0);
        QCOMPARE(page.currentX(), 20.0);
        page.ScaleMode = Form61::Unit::Twips;
        QCOMPARE(page.currentX(), 300.0);
    }

    void aLongListingAsksAtThePageHeightAndNoStops_data() {
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<bool>("goOn");
        // 420 pixels is 6300 twips of page; 720 pixels is 10800.
        QTest::newRow("420, No") << 420 << false;
        QTest::newRow("420, Yes") << 420 << true;
        QTest::newRow("720, Yes") << 720 << true;
    }
    void aLongListingAsksAtThePageHeightAndNoStops() {
        QFETCH(int, pageHeight);
        QFETCH(bool, goOn);
        core::state().settings.PreviewPageHeight = pageHeight;
        test::showSalesScreenForSelling();
        Forms::show<startup::Form14>();
        Form61& page = showPage();
        platform::TwipsSurface& s = page.surface();
        // The rows that fit the first page: the first from 100 twips down.
        const double line = s.TextHeight();
        int firstPage = 0;
        // Counts the rows whose bottom edge, the top offset plus (n + 1) lines, stays within the
        // page height in twips. If a line were 240 twips on a 420-pixel page, the count stops at
        // 25, because 100 + 26 * 240 = 6340 is past 6300; the increment below then makes it 26.
        while (platform::kListingTopTwips + (firstPage + 1) * line <= pageHeight * 15.0)
            ++firstPage;
        ++firstPage; // the row that passes the height is drawn, then the question

        int asked = 0;
        // The callback stands in for the question: it counts each asking and gives goOn as the
        // answer.
        platform::ListingPager pager = page.pager([&] {
            ++asked;
            // The question comes while the page is up, with the page's last line.
            return goOn;
        });
        pager.begin();
        int drawn = 0;
        for (int row = 1; row <= 120; ++row) {
            s.Print(QStringLiteral("Row %1").arg(row));
            ++drawn;
            // lineDone returns false once the answer is No, and the listing stops there.
            if (!pager.lineDone()) break;
        }
        if (!goOn) {
            QCOMPARE(asked, 1);
            QCOMPARE(drawn, firstPage);
            QCOMPARE(page.Surface->drawn().back().text, QStringLiteral("Row %1").arg(firstPage));
            QCOMPARE(page.Surface->drawn().front().y, platform::kListingTopTwips);
        } else {
            QCOMPARE(drawn, 120);
            QVERIFY(asked >= 1);
            // Answered Yes every time, each question opens one more page, so the page count is one
            // more than the questions.
            QCOMPARE(pager.page(), asked + 1);
            // Each new page begins below an empty line.
            QCOMPARE(page.Surface->drawn().front().y, line);
        }
        QVERIFY(page.designVisible());
        close(page);
        QVERIFY(!Forms::exists<Form61>());
        // With no return flag set, Close leads to the sales reports window.
        QVERIFY(up(loaded<reports::Form16>()));
    }

    void theAskingIsTheDialogsYesNoQuestion() {
        core::state().settings.PreviewPageHeight = 420;
        Form61& page = showPage();
        till.dialogs().answer(MsgResult::No);
        // Without a callback the pager asks through the dialogs. The till's single queued No stops
        // the listing on the first page, well before the 120 lines.
        platform::ListingPager pager = page.pager();
        pager.begin();
        int drawn = 0;
        while (drawn < 120) {
            page.surface().Print(QStringLiteral("x"));
            ++drawn;
            if (!pager.lineDone()) break;
        }
        QVERIFY(drawn < 120);
        const auto& box = till.dialogs().shown().back().msg;
        QCOMPARE(box.text, QStringLiteral("Next page?"));
        QCOMPARE(box.title, QStringLiteral("Next?"));
        QCOMPARE(box.icon, platform::MsgIcon::Question);
        QCOMPARE(box.buttons, platform::MsgButtons::YesNo);
    }

    // The rows fix the order of precedence: stock, then ticket writer, then customer register,
    // then supplier register, and the sales reports when none of these is set. The crystal flag
    // alone does not change the route.
    void closeGoesBackByTheFirstFlagSet_data() {
        QTest::addColumn<bool>("stock");
        QTest::addColumn<bool>("ticket");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<bool>("crystal");
        QTest::addColumn<int>("route");
        // The unary plus turns the Route value into the int the column holds.
        QTest::newRow("stock report") << true << false << false << false << false << +StockWindow;
        QTest::newRow("ticket preview")
            << false << true << false << false << false << +TicketWriter;
        QTest::newRow("customer report")
            << false << false << true << false << false << +CustomerRegister;
        QTest::newRow("supplier report")
            << false << false << false << true << false << +SupplierRegister;
        QTest::newRow("sales report") << false << false << false << false << false << +SalesReports;
        QTest::newRow("sales report, engine flag")
            << false << false << false << false << true << +SalesReports;
        QTest::newRow("ticket before customer")
            << false << true << true << false << false << +TicketWriter;
        QTest::newRow("customer before supplier")
            << false << false << true << true << false << +CustomerRegister;
        QTest::newRow("stock before all") << true << true << true << true << true << +StockWindow;
    }
    void closeGoesBackByTheFirstFlagSet() {
        QFETCH(bool, stock);
        QFETCH(bool, ticket);
        QFETCH(bool, customer);
        QFETCH(bool, supplier);
        QFETCH(bool, crystal);
        QFETCH(int, route);
        test::showSalesScreenForSelling();
        // As the drawing windows leave things: their own window and the sales
        // screen hidden (the register disabled), the hub hidden.
        auto& screen = Forms::get<sales::Form1>();
        auto& hub = Forms::get<startup::Form14>();
        auto& customers = Forms::get<registers::Form11>();
        auto& suppliers = Forms::get<registers::Form99>();
        // Both were up before their report hid them: their first showing,
        // which brings up the windows they stand over, is past.
        Forms::show(customers);
        Forms::show(suppliers);
        QCoreApplication::processEvents();
        Forms::hide(customers);
        Forms::hide(suppliers);
        Forms::hide(hub);
        customers.setEnabled(false);
        suppliers.setEnabled(false);
        Forms::hide(screen);
        // Gives the supplier's number box some text, so that the later check that all of it is
        // selected has text to compare.
        suppliers.Text6->setText(QStringLiteral("S100"));
        // A ticket preview leaves the ticket writer up and disabled.
        stock::Form9* writer = nullptr;
        if (ticket) {
            writer = &Forms::show<stock::Form9>();
            writer->Text1->setText(QStringLiteral("93001"));
            writer->setEnabled(false);
        }
        core::ProgramFlags& f = core::flags();
        f.StockReportPreview = stock;
        f.TicketWriterOpen = ticket;
        f.PreviewFromCustomerRegister = customer;
        f.PreviewFromSupplierRegister = supplier;
        f.ReportsUseCrystal = crystal;
        Form61& page = showPage();
        page.surface().Print(QStringLiteral("Listing"));
        close(page);

        QVERIFY(!Forms::exists<Form61>());
        // Each window is up only on its own route. The sales screen stays hidden only when the
        // route is the ticket writer, and the hub comes back only for the stock window and the
        // sales reports.
        QCOMPARE(up(loaded<stock::Form9>()), route == TicketWriter);
        QCOMPARE(up(&customers), route == CustomerRegister);
        QCOMPARE(up(&suppliers), route == SupplierRegister);
        QCOMPARE(up(loaded<stock::Form60>()), route == StockWindow);
        QCOMPARE(up(loaded<reports::Form16>()), route == SalesReports);
        QCOMPARE(screen.designVisible(), route != TicketWriter);
        QCOMPARE(hub.designVisible(), route == StockWindow || route == SalesReports);
        if (route == TicketWriter) {
            // The barcode text, all of it selected, so a scan replaces it.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), writer->Text1, 30000);
            QCOMPARE(writer->Text1->selectedText(), QStringLiteral("93001"));
        }
        if (route == CustomerRegister || route == SupplierRegister) {
            // The number box, unless the register keeps it locked while it is
            // browsing (a box that cannot take the focus is passed over).
            QLineEdit* box = route == CustomerRegister ? customers.Text6 : suppliers.Text6;
            // Under a window manager the keyboard comes in its own time.
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() &&
                                         QApplication::focusWidget()->window() == box->window(),
                                     30000);
            QWidget* focus = QApplication::focusWidget();
            // A disabled number box cannot take the focus. The check is then only that the
            // register's window holds the keyboard.
            if (box->isEnabled()) {
                QCOMPARE(focus, box);
                QCOMPARE(box->selectedText(), box->text());
            }
        }
        // Only the stock report's flag is cleared here; the stock window's own
        // activation ends the ticket writer's.
        QVERIFY(!f.StockReportPreview);
        // The ticket writer's flag is cleared only on the stock route, where the stock window
        // becomes active; on every other route it keeps the value it was given.
        QCOMPARE(f.TicketWriterOpen, route == StockWindow ? false : ticket);
        QCOMPARE(f.PreviewFromCustomerRegister, customer);
        QCOMPARE(f.PreviewFromSupplierRegister, supplier);
    }

    void theSupplierRegistersCloseClearsItsFlagAndGivesTheHubBack() {
        auto& hub = Forms::show<startup::Form14>();
        // The hub is disabled as the register leaves it, so the check at the end shows the
        // register's Close giving it back.
        hub.setEnabled(false);
        core::flags().PreviewFromSupplierRegister = true;
        auto& reg = Forms::show<registers::Form99>();
        QCOMPARE(reg.windowTitle(), QStringLiteral("Suppliers Register"));
        QTest::mouseClick(reg.Command1, Qt::LeftButton);
        // The register is deleted later, so deferred deletes are flushed before Forms::exists is
        // asked.
        test::flushDeferredDeletes();
        QVERIFY(!Forms::exists<registers::Form99>());
        QVERIFY(!core::flags().PreviewFromSupplierRegister);
        QVERIFY(up(&hub));
    }
};

BV_GUI_TEST_MAIN(ListingPageTest)
#include "listing_page_guitest.moc"
