#include "platform/db.h"
#include "platform/printer.h"
#include "platform/printer_ui.h"
#include "platform/recording_printer.h"
#include "settings/settings_store.h"
#include "startup/installed_printers_ui.h"
#include "startup/prefs_pages_ui.h"
#include "support/gui_main_ui.h"
#include "support/window_till_ui.h"
#include "ui/forms_ui.h"
#include "ui/screen_surface_ui.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

using bv::platform::RecordingPrinter;
using bv::platform::ScopedPrinter;
using bv::ui::Forms;
using namespace bv::startup;

namespace {

void settle() {
    QCoreApplication::processEvents();
    bv::test::flushDeferredDeletes();
}

} // namespace

class InstalledPrintersGuiTest : public QObject {
    Q_OBJECT
    bv::test::WindowTill till;

    // "&List Printers" on the Printing 2 page, with these printers installed.
    Form12& listPrinters() {
        Prefs4& printing2 = Forms::show<Prefs4>();
        settle();
        QTest::mouseClick(printing2.Command204, Qt::LeftButton);
        settle();
        return Forms::get<Form12>();
    }

private slots:
    void init() {
        QString error;
        QVERIFY2(till.start(&error), qPrintable(error));
        // The screen listings' font size the list is drawn in.
        bv::platform::Database::openPrivate(till.folder().file("Constant.mdb"))
            ->exec("UPDATE PrintSettings SET SPrintSize = '9'");
    }
    void cleanup() {
        const int unexpected = till.finish();
        QCOMPARE(unexpected, 0);
    }

    void withoutPrintersOnlyTheHeadingIsDrawn() {
        ScopedPrinter none(std::make_unique<RecordingPrinter>(QStringList{}));
        Form12& w = listPrinters();
        QVERIFY(w.designVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Installed Printer Types"));
        const auto& drawn = w.Surface->drawn();
        QCOMPARE(drawn.size(), size_t(1));
        QCOMPARE(drawn[0].text, QStringLiteral("Index   Installed Types"));
        QCOMPARE(drawn[0].x, 300.0);
        QCOMPARE(drawn[0].y, 1000.0);
        QCOMPARE(drawn[0].font.name, QStringLiteral("Times New Roman"));
        QCOMPARE(drawn[0].font.size, 9.0);
    }

    // The system's default printer first, as -1 with its name, then one
    // line per printer numbered from 0 in the print layer's own order: the
    // index a line shows is the one that selects that printer.
    void threePrintersAreListedInThePrintLayersOrder() {
        const QStringList names = {"Office Laser", "Star Roll", "Label Writer"};
        auto recorder = std::make_unique<RecordingPrinter>(names, 1);
        RecordingPrinter* printer = recorder.get();
        ScopedPrinter installed(std::move(recorder));
        Form12& w = listPrinters();
        const auto& drawn = w.Surface->drawn();
        QCOMPARE(drawn.size(), size_t(5));
        QCOMPARE(drawn[1].text,
                 QStringLiteral("-1        The system's default printer (Star Roll)"));
        // Below the heading, with an empty line between.
        QVERIFY(drawn[1].y > drawn[0].y + drawn[1].font.size);
        QVERIFY(printer->selectPrinter(bv::platform::kSystemDefaultPrinter));
        QCOMPARE(printer->printerName(), names[1]);
        double lastY = drawn[1].y;
        for (int n = 0; n < 3; ++n) {
            const auto& line = drawn[size_t(n + 2)];
            QCOMPARE(line.text, QString::number(n) + QStringLiteral("        ") + names[n]);
            QCOMPARE(line.x, 300.0);
            QVERIFY(line.y > lastY);
            lastY = line.y;
            QVERIFY(printer->selectPrinter(n));
            QCOMPARE(printer->printerName(), names[n]);
        }
        // The text above the list ends above the heading.
        const QLabel* text = w.Label1;
        QVERIFY((text->y() + text->heightForWidth(text->width())) * 15.0 < 1000.0);
    }

    // The window stands over the Printing 2 page: the page is disabled until
    // its OK, which gives the page back and unloads the window.
    void okGivesThePageBack() {
        ScopedPrinter one(std::make_unique<RecordingPrinter>(QStringList{"Laser"}));
        Form12& w = listPrinters();
        Prefs4& printing2 = Forms::get<Prefs4>();
        QVERIFY(!printing2.isEnabled());
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        settle();
        QVERIFY(!Forms::exists<Form12>());
        QVERIFY(printing2.isEnabled());
        // Listed again, the list is read and drawn afresh: a printer added
        // since shows.
        static_cast<RecordingPrinter&>(bv::platform::printer()).installed << "Roll";
        Form12& again = listPrinters();
        QCOMPARE(again.Surface->drawn().size(), size_t(4));
        QCOMPARE(again.Surface->drawn().back().text, QStringLiteral("1        Roll"));
    }

    // The real system printer, its print service not answering (the socket
    // it is pointed at has nothing behind it): the list says so and what to
    // do, instead of showing nothing.
    void withNoPrintServiceTheListSaysSo() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("nothing-serves-here")));
        ScopedPrinter system(std::make_unique<bv::platform::SystemPrinter>());
        Form12& w = listPrinters();
        QVERIFY(w.designVisible());
        QStringList texts;
        for (const auto& d : w.Surface->drawn())
            texts << d.text;
        QCOMPARE(texts, (QStringList{
                            "Index   Installed Types",
                            "The print service of this computer (CUPS) does not answer.",
                            "Start it, then press List Printers again.",
                        }));
    }
};

BV_GUI_TEST_MAIN(InstalledPrintersGuiTest)
#include "installed_printers_guitest.moc"
