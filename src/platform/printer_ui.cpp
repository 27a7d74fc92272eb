#include "platform/printer_ui.h"

#include "platform/surface_font_ui.h"
#include "platform/surface_paint_ui.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace bv::platform {

namespace {

// A font without a size prints at 10 points, not at the toolkit's default.
QFont printerFont(const SurfaceFont& f) {
    QFont q = qtFont(f);
    if (f.size <= 0) q.setPointSizeF(10);
    return q;
}

QPageLayout::Orientation qtOrientation(Orientation o) {
    return o == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// A roll is printed on one page as long as the text, on the paper's width.
QPageLayout rollLayout(const QPageLayout& base, double rollWidthPt, double rollMarginPt,
                       double lengthTwips) {
    const QMarginsF m = rollMarginPt >= 0
                            ? QMarginsF(rollMarginPt, rollMarginPt, rollMarginPt, rollMarginPt)
                            : base.margins(QPageLayout::Point);
    const double width = rollWidthPt > 0 ? rollWidthPt : base.fullRect(QPageLayout::Point).width();
    // At least an inch, so a nearly empty job still feeds a slip.
    const double height = std::max(72.0, lengthTwips / kTwipsPerPoint + m.top() + m.bottom());
    QPageLayout roll(QPageSize(QSizeF(width, height), QPageSize::Point, QStringLiteral("Roll"),
                               QPageSize::ExactMatch),
                     QPageLayout::Portrait, m, QPageLayout::Point);
    return roll;
}

} // namespace

PaintedPrinter::PaintedPrinter(QStringList names, int index, std::unique_ptr<QPrinter> device)
    : Printer(index), names_(std::move(names)), device_(std::move(device)) {
    Font = defaultFont();
}

PaintedPrinter::~PaintedPrinter() = default;

double PaintedPrinter::ScaleWidth() const {
    QPageLayout l = Roll ? rollLayout(device_->pageLayout(), rollWidthPt_, rollMarginPt_, 0)
                         : device_->pageLayout();
    if (!Roll) l.setOrientation(qtOrientation(PageOrientation));
    return l.paintRect(QPageLayout::Point).width() * kTwipsPerPoint;
}

double PaintedPrinter::ScaleHeight() const {
    QPageLayout l = device_->pageLayout();
    l.setOrientation(qtOrientation(Roll ? Orientation::Portrait : PageOrientation));
    return l.paintRect(QPageLayout::Point).height() * kTwipsPerPoint;
}

double PaintedPrinter::TextWidth(const QString& text) const {
    const QFontMetricsF fm(printerFont(Font), device_.get());
    return fm.horizontalAdvance(text) * kTwipsPerInch / device_->resolution();
}

double PaintedPrinter::TextHeight(const QString&) const {
    const QFontMetricsF fm(printerFont(Font), device_.get());
    return fm.lineSpacing() * kTwipsPerInch / device_->resolution();
}

double PaintedPrinter::TwipsPerPixel() const {
    const int dpi = device_->resolution();
    return dpi > 0 ? kTwipsPerInch / double(dpi) : 1;
}

PrintResult PaintedPrinter::paint(const PrintJob& job, const QString& what) {
    QPrinter& dev = *device_;
    const QPageLayout saved = dev.pageLayout();
    if (job.roll)
        dev.setPageLayout(rollLayout(saved, rollWidthPt_, rollMarginPt_, job.height));
    else
        dev.setPageOrientation(qtOrientation(job.orientation));
    dev.setCopyCount(job.copies);

    PrintResult result;
    QPainter painter;
    if (!painter.begin(&dev)) {
        result = PrintResult::failure(
            QStringLiteral("%1 could not start the document, so nothing was printed. Check that "
                           "it is switched on, connected and has paper.")
                .arg(what));
    } else {
        const double k = dev.resolution() / double(kTwipsPerInch);
        for (size_t i = 0; i < job.pages.size() && result.ok; ++i) {
            if (i > 0 && !dev.newPage()) {
                result = PrintResult::failure(
                    QStringLiteral("%1 stopped after page %2 of %3. Check the printer.")
                        .arg(what)
                        .arg(i)
                        .arg(job.pages.size()));
                break;
            }
            if (i < job.rects.size()) paintRects(painter, job.rects[i], k);
            for (const DrawnText& t : job.pages[i]) {
                const QFont f = printerFont(t.font);
                painter.setFont(f);
                painter.setPen(QColor::fromRgb(t.color));
                const QFontMetricsF fm(f, &dev);
                painter.drawText(QPointF(t.x * k, t.y * k + fm.ascent()), t.text);
            }
        }
        if (!painter.end() && result.ok)
            result = PrintResult::failure(
                QStringLiteral("%1 could not finish the document. Check the printer.").arg(what));
    }
    dev.setPageLayout(saved);
    return result;
}

// --- the system printer -----------------------------------------------------

namespace {

int defaultIndex(const QStringList& names) {
    if (names.isEmpty()) return -1;
    return std::max<int>(0, names.indexOf(QPrinterInfo::defaultPrinterName()));
}

} // namespace

SystemPrinter::SystemPrinter()
    : PaintedPrinter(QPrinterInfo::availablePrinterNames(),
                     defaultIndex(QPrinterInfo::availablePrinterNames()),
                     std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (printerIndex() >= 0) device().setPrinterName(printerName());
}

void SystemPrinter::printerChanged(int index) {
    device().setPrinterName(printerNames().value(index));
}

PrintResult SystemPrinter::send(const PrintJob& job) {
    if (job.printerName.isEmpty()) return PrintResult::failure(noPrinterMessage());
    device().setOutputFormat(QPrinter::NativeFormat);
    return paint(job, QStringLiteral("The printer \"%1\"").arg(job.printerName));
}

void installSystemPrinter() {
    setPrinter(std::make_unique<SystemPrinter>());
}

// --- a PDF file ---------------------------------------------------------------

namespace {

std::unique_ptr<QPrinter> pdfDevice() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return p;
}

} // namespace

PdfPrinter::PdfPrinter(QString path, QStringList names, double rollWidthMm)
    : PaintedPrinter(names, names.isEmpty() ? -1 : 0, pdfDevice()), path_(std::move(path)) {
    setRollWidth(rollWidthMm * 72.0 / 25.4, 4 * 72.0 / 25.4);
}

PrintResult PdfPrinter::send(const PrintJob& job) {
    QString target = path_;
    if (!written_.isEmpty()) {
        const QFileInfo fi(path_);
        target = fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                 QStringLiteral("-%1.").arg(written_.size() + 1) + fi.suffix();
    }
    // Written beside the target and renamed once whole, so a half-written
    // file never stands under the real name.
    const QString part = target + QStringLiteral(".part");
    device().setOutputFileName(part);
    PrintResult r = paint(job, QStringLiteral("The PDF file \"%1\"").arg(target));
    if (r.ok) {
        QFile::remove(target);
        if (!QFile::rename(part, target))
            r = PrintResult::failure(
                QStringLiteral("The PDF file \"%1\" could not be written.").arg(target));
    }
    QFile::remove(part);
    if (r.ok) written_.append(target);
    return r;
}

} // namespace bv::platform
