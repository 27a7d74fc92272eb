#include "platform/printer_ui.h"

#include "platform/output_file.h"
#include "platform/print_spooler.h"
#include "platform/run_files.h"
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
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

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

// A PDF the painter finished is whole on the disk: the toolkit's writer
// does not hear of a write the disk refused, and a cut-off file lacks the
// end mark. The file is synced first, so a refusal at the sync shows too.
bool wholePdf(const QString& path, QString* why, bool* diskFull) {
    *diskFull = false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = systemReason(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    ::close(fd);
    if (!synced) {
        *why = systemReason(syncError);
        *diskFull = syncError == ENOSPC || syncError == EDQUOT;
        return false;
    }
    QFile f(path);
    QByteArray tail;
    if (f.open(QIODevice::ReadOnly) && f.seek(std::max<qint64>(0, f.size() - 64)))
        tail = f.read(64);
    if (tail.contains("%%EOF")) return true;
    // Cut off: for want of room, unless the disk still has it.
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    *diskFull = disk.isValid() && disk.bytesAvailable() < 1024 * 1024;
    *why = *diskFull ? systemReason(ENOSPC)
                     : QStringLiteral("only %1 bytes of it were written").arg(f.size());
    return false;
}

} // namespace

PaintedPrinter::PaintedPrinter(Installed installed, std::unique_ptr<QPrinter> device)
    : Printer(std::move(installed)), device_(std::move(device)) {
    Font = defaultFont();
}

QPageLayout PaintedPrinter::jobLayout(const PrintJob& job) const {
    if (job.roll) return rollLayout(device_->pageLayout(), rollWidthPt_, rollMarginPt_, job.height);
    QPageLayout l = device_->pageLayout();
    l.setOrientation(qtOrientation(job.orientation));
    return l;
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

const PaintedPrinter::FontMetrics& PaintedPrinter::metrics() const {
    if (!metrics_ || !(metrics_->font == Font)) {
        QFont q = printerFont(Font);
        QFontMetricsF fm(q, device_.get());
        const double line = fm.lineSpacing() * kTwipsPerInch / device_->resolution();
        metrics_.reset(new FontMetrics{Font, std::move(q), fm, line, {}});
    }
    return *metrics_;
}

double PaintedPrinter::TextWidth(const QString& text) const {
    // Few enough to look up quicker than to measure, and not kept for ever.
    constexpr qsizetype kMostWidthsKept = 4096;
    const FontMetrics& m = metrics();
    if (const auto known = m.widths.constFind(text); known != m.widths.constEnd())
        return known.value();
    const double width = m.fm.horizontalAdvance(text) * kTwipsPerInch / device_->resolution();
    auto& widths = metrics_->widths;
    if (widths.size() >= kMostWidthsKept) widths.clear();
    widths.insert(text, width);
    return width;
}

double PaintedPrinter::TextHeight(const QString&) const {
    return metrics().lineTwips;
}

void PaintedPrinter::setResolution(int dpi) {
    device_->setResolution(dpi > 0 ? dpi : kDefaultDpi);
    // The metrics are of the dots the document is laid on.
    metrics_.reset();
}

double PaintedPrinter::TwipsPerPixel() const {
    const int dpi = device_->resolution();
    return dpi > 0 ? kTwipsPerInch / double(dpi) : 1;
}

std::unique_ptr<QPdfWriter> PaintedPrinter::jobDevice(const PrintJob& job, const QString& file,
                                                      const QString& docName) const {
    // The toolkit's PDF writer keeps a refused write for good: once a disk
    // was full under one job, every later job on the same device comes out
    // empty. Each job is made on a device of its own, set up as the one that
    // lays the documents out. A plain PDF writer, not a printer: a printer
    // asks the print service for its default printer as it is made, and a
    // service that does not answer would hold the print before its document
    // is even made. It writes the same file, to the byte, as a printer made
    // for PDF would.
    auto dev = std::make_unique<QPdfWriter>(file);
    dev->setResolution(device_->resolution());
    dev->setPageLayout(jobLayout(job));
    if (!docName.isEmpty()) dev->setTitle(docName);
    return dev;
}

PrintResult PaintedPrinter::paint(const PrintJob& job, const QString& what, const QString& file,
                                  const QString& docName) {
    const std::unique_ptr<QPdfWriter> made = jobDevice(job, file, docName);
    QPdfWriter& dev = *made;

    PrintResult result;
    QPainter painter;
    if (!painter.begin(&dev)) {
        result = PrintResult::failure(
            QStringLiteral("%1 could not start the document, so nothing was printed. Check that "
                           "it is switched on, connected and has paper.")
                .arg(what));
    } else {
        const double k = dev.resolution() / double(kTwipsPerInch);
        // The font and the pen are set anew only when a text's differ from
        // the one before: a page of a listing is in two or three fonts.
        std::optional<SurfaceFont> in;
        double ascent = 0;
        std::optional<unsigned> pen;
        int i = 0;
        QString unread;
        const bool read = job.forEachPage(
            [&](const std::vector<DrawnText>& texts, const std::vector<DrawnRect>& rects) {
                if (i > 0 && !dev.newPage()) {
                    result = PrintResult::failure(
                        QStringLiteral("%1 stopped after page %2 of %3. Check the printer.")
                            .arg(what)
                            .arg(i)
                            .arg(job.pageCount()));
                    return false;
                }
                ++i;
                paintRects(painter, rects, k);
                for (const DrawnText& t : texts) {
                    if (!in || !(*in == t.font)) {
                        const QFont f = printerFont(t.font);
                        painter.setFont(f);
                        ascent = QFontMetricsF(f, &dev).ascent();
                        in = t.font;
                    }
                    if (pen != t.color) {
                        painter.setPen(QColor::fromRgb(t.color));
                        pen = t.color;
                    }
                    painter.drawText(QPointF(t.x * k, t.y * k + ascent), t.text);
                }
                return true;
            },
            &unread);
        if (!read && result.ok)
            result = PrintResult::failure(
                QStringLiteral("%1 could not print the document: %2.").arg(what, unread));
        if (!painter.end() && result.ok)
            result = PrintResult::failure(
                QStringLiteral("%1 could not finish the document. Check the printer.").arg(what));
    }
    return result;
}

// --- the system printer -----------------------------------------------------

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// The page a document is made on for the printer `name`: its own default
// paper (A4 when it names none), a quarter inch clear all round.
QPageLayout printerPage(const QString& name) {
    QPageSize size = QPrinterInfo::printerInfo(name).defaultPageSize();
    if (!size.isValid()) size = QPageSize(QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

std::unique_ptr<QPrinter> spoolDevice() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    return p;
}

} // namespace

double rollWidthMm(double paperWidthMm) {
    return paperWidthMm > 0 && paperWidthMm < 100 ? paperWidthMm : 80;
}

QString customMedia(const QSizeF& sizeMm) {
    const auto mm = [](double v) { return QString::number(std::round(v * 10) / 10, 'f', 1); };
    QString w = mm(sizeMm.width());
    QString h = mm(sizeMm.height());
    for (QString* t : {&w, &h})
        if (t->endsWith(QLatin1String(".0"))) t->chop(2);
    return QStringLiteral("Custom.%1x%2mm").arg(w, h);
}

SystemPrinter::SystemPrinter() : PaintedPrinter(Installed(), spoolDevice()) {
    refreshPrinters();
}

Printer::Installed SystemPrinter::readInstalledPrinters() const {
    const SpoolerPrinters p = spoolerPrinters();
    spoolerAnswered_ = p.answered;
    return {p.names, p.defaultIndex};
}

void SystemPrinter::printerChanged(int index) {
    const QString name = printerNames().value(index);
    const QPageLayout page = printerPage(name);
    device().setPageLayout(page);
    const double paper = page.fullRect(QPageLayout::Millimeter).width();
    setRollWidth(rollWidthMm(paper) * kPointsPerMm, 4 * kPointsPerMm);
    // A label printer of 203 dots to the inch prints bars laid on a finer
    // grid as one or two dots of uneven width: the document is laid on the
    // printer's own dots. A printer that names none keeps the fine grid.
    setResolution(spoolerResolution(name));
}

double SystemPrinter::dotTwipsOfPrinter(int index) const {
    const int dpi = spoolerResolution(printerNames().value(index));
    return double(kTwipsPerInch) / (dpi > 0 ? dpi : kDefaultDpi);
}

PrintResult SystemPrinter::send(const PrintJob& sent) {
    PrintJob job = sent;
    // No printer when the list was read (the print service may have been
    // down then): the list is read afresh, so a service started again since
    // is met without starting the program again.
    if (job.printerName.isEmpty()) {
        refreshPrinters();
        job.printerName = printerName();
    }
    if (job.printerName.isEmpty())
        return PrintResult::failure(
            QStringLiteral("\"%1\" did not print: ").arg(job.title) +
            (spoolerAnswered_ ? QStringLiteral("no printer is installed on this computer.")
                              : noPrintService()));
    // Named for this run, so that the next start removes it should the run
    // be killed before it goes.
    QTemporaryDir dir(printFolderTemplate());
    if (!dir.isValid())
        return PrintResult::failure(
            QStringLiteral("\"%1\" did not print: there is no room to make it (%2).")
                .arg(job.title, dir.errorString()));
    const QString file = dir.filePath(QStringLiteral("document.pdf"));
    // The copies are the spooler's to make.
    PrintJob one = job;
    one.copies = 1;
    const PrintResult painted =
        paint(one, QStringLiteral("The printer \"%1\"").arg(job.printerName), file, job.title);
    if (!painted) return painted;
    QString why;
    bool full = false;
    if (!wholePdf(file, &why, &full))
        return PrintResult::failure(
            (full ? QStringLiteral("\"%1\" did not print: there is no room to make it (%2).")
                  : QStringLiteral("\"%1\" did not print: it could not be made whole (%2)."))
                .arg(job.title, why));
    SpoolRequest rq;
    rq.printer = job.printerName;
    rq.file = file;
    rq.title = job.title;
    rq.copies = job.copies;
    if (job.roll) rq.media = customMedia(jobLayout(job).fullRect(QPageLayout::Millimeter).size());
    const SpoolOutcome outcome = spoolDocument(rq);
    // A queue taken away since the list was read: the next print numbers
    // the printers as they are now.
    if (outcome.refusal == SpoolRefusal::NoSuchPrinter) refreshPrinters();
    return spoolResult(outcome, job.printerName, job.title);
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

PdfPrinter::PdfPrinter(QString path, QStringList names, double rollWidthMm, int dpi)
    : PaintedPrinter({names, names.isEmpty() ? -1 : 0}, pdfDevice()), names_(names),
      path_(std::move(path)) {
    setRollWidth(rollWidthMm * kPointsPerMm, 4 * kPointsPerMm);
    setResolution(dpi);
}

PrintResult PdfPrinter::send(const PrintJob& job) {
    QString target = path_;
    if (!written_.isEmpty()) {
        const QFileInfo fi(path_);
        target = fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                 QStringLiteral("-%1.").arg(written_.size() + 1) + fi.suffix();
    }
    // Written beside the target, readable only by its owner, and renamed
    // over it once the disk holds it whole, so a half-written file never
    // stands under the real name and the file before stays until then.
    const QString part = target + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    ::unlink(partName.constData());
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    PrintResult r = paint(job, QStringLiteral("The PDF file \"%1\"").arg(target), part);
    if (r.ok) {
        QString why;
        bool full = false;
        if (!wholePdf(part, &why, &full) || !placeWrittenFile(part, target, -1, &why, &full))
            r = PrintResult::failure(
                full ? QStringLiteral("The disk is full: the PDF file \"%1\" was not written "
                                      "(%2).")
                           .arg(target, why)
                     : QStringLiteral("The PDF file \"%1\" could not be written (%2).")
                           .arg(target, why));
    }
    ::unlink(partName.constData());
    if (r.ok) written_.append(target);
    return r;
}

} // namespace bv::platform
