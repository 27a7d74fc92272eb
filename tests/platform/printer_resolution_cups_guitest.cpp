// The system printer lays its documents on the dots of the printer they go
// to, as the print spooler gives its resolution: a CUPS server of the test's
// own with a 203-dpi and a 300-dpi label printer (PPD queues) and a raw
// queue that names no resolution. Bars drawn on the printer's dots are
// whole dots of it; a printer that says nothing keeps the fine 1200-dpi
// grid.
#include "platform/print_spooler.h"
#include "platform/printer_ui.h"
#include "support/cups_server.h"
#include "support/gui_main_ui.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace bv;
using namespace Qt::StringLiterals;

namespace {

// A label printer's description with its own resolution and nothing else
// the spooler needs beyond the paper.
QByteArray labelPpd(int dpi) {
    return QStringLiteral("*PPD-Adobe: \"4.3\"\n"
                          "*FormatVersion: \"4.3\"\n"
                          "*FileVersion: \"1.0\"\n"
                          "*LanguageVersion: English\n"
                          "*LanguageEncoding: ISOLatin1\n"
                          "*PCFileName: \"LABEL%1.PPD\"\n"
                          "*Manufacturer: \"Brevant Test\"\n"
                          "*Product: \"(Label %1)\"\n"
                          "*ModelName: \"Brevant Test Label %1\"\n"
                          "*ShortNickName: \"Brevant Test Label %1\"\n"
                          "*NickName: \"Brevant Test Label %1\"\n"
                          "*PSVersion: \"(3010.000) 0\"\n"
                          "*LanguageLevel: \"3\"\n"
                          "*ColorDevice: False\n"
                          "*DefaultColorSpace: Gray\n"
                          "*FileSystem: False\n"
                          "*Throughput: \"1\"\n"
                          "*LandscapeOrientation: Plus90\n"
                          "*TTRasterizer: Type42\n"
                          "*OpenUI *Resolution/Resolution: PickOne\n"
                          "*DefaultResolution: %1dpi\n"
                          "*Resolution %1dpi/%1 dpi: \"<</HWResolution[%1 %1]>>setpagedevice\"\n"
                          "*CloseUI: *Resolution\n"
                          "*OpenUI *PageSize/Media Size: PickOne\n"
                          "*DefaultPageSize: w288h432\n"
                          "*PageSize w288h432/4 x 6 in: \"<</PageSize[288 432]>>setpagedevice\"\n"
                          "*CloseUI: *PageSize\n"
                          "*DefaultImageableArea: w288h432\n"
                          "*ImageableArea w288h432: \"0 0 288 432\"\n"
                          "*DefaultPaperDimension: w288h432\n"
                          "*PaperDimension w288h432: \"288 432\"\n")
        .arg(dpi)
        .toLatin1();
}

double twipsPerDot(int dpi) {
    return 1440.0 / dpi;
}

} // namespace

class PrinterResolutionCupsTest : public QObject {
    Q_OBJECT
    test::CupsServer cups;
    QTemporaryDir dir;

    void addQueue(const QString& name, int dpi) {
        QStringList args{u"-p"_s, name, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s};
        if (dpi > 0) {
            const QString ppd = dir.filePath(name + u".ppd"_s);
            QFile f(ppd);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(labelPpd(dpi)) > 0);
            f.close();
            args << u"-P"_s << ppd;
        }
        QString out;
        QVERIFY2(cups.run(u"lpadmin"_s, args, &out), qPrintable(out));
    }

private slots:
    void initTestCase() {
        BV_START_CUPS_OR_SKIP(cups);
        QVERIFY(dir.isValid());
        addQueue(u"label-203"_s, 203);
        addQueue(u"label-300"_s, 300);
        addQueue(u"label-raw"_s, 0);
    }

    void theSpoolerGivesEachPrintersOwnResolution() {
        QCOMPARE(platform::spoolerResolution(u"label-203"_s), 203);
        QCOMPARE(platform::spoolerResolution(u"label-300"_s), 300);
        QCOMPARE(platform::spoolerResolution(u"label-raw"_s), 0);
        QCOMPARE(platform::spoolerResolution(u"no-such-queue"_s), 0);
    }

    // Each printer, when selected, lays the document on its own dots; the
    // preview learns a printer's dot without selecting it.
    void theSystemPrinterLaysItsDocumentsOnThePrintersDots() {
        platform::SystemPrinter p;
        const QStringList names = p.printerNames();
        const int at203 = int(names.indexOf(u"label-203"_s));
        const int at300 = int(names.indexOf(u"label-300"_s));
        const int raw = int(names.indexOf(u"label-raw"_s));
        QVERIFY2(at203 >= 0 && at300 >= 0 && raw >= 0, qPrintable(names.join(u", "_s)));

        QVERIFY(p.selectPrinter(raw));
        QCOMPARE(p.TwipsPerPixel(), twipsPerDot(1200));
        QCOMPARE(p.dotTwipsOf(at203), twipsPerDot(203));
        QCOMPARE(p.dotTwipsOf(at300), twipsPerDot(300));
        QCOMPARE(p.TwipsPerPixel(), twipsPerDot(1200)); // still the raw queue in use
        QCOMPARE(p.printerName(), u"label-raw"_s);

        QVERIFY(p.selectPrinter(at203));
        QCOMPARE(p.TwipsPerPixel(), twipsPerDot(203));
        QCOMPARE(p.dotTwipsOf(raw), twipsPerDot(1200));
        // An index off the list is the printer in use.
        QCOMPARE(p.dotTwipsOf(names.size() + 5), twipsPerDot(203));
        QVERIFY(p.selectPrinter(at300));
        QCOMPARE(p.TwipsPerPixel(), twipsPerDot(300));
        QVERIFY(p.selectPrinter(raw));
        QCOMPARE(p.TwipsPerPixel(), twipsPerDot(1200));
    }
};

BV_GUI_TEST_MAIN(PrinterResolutionCupsTest)
#include "printer_resolution_cups_guitest.moc"
