// The printer backends that draw with Qt's painter: the system printer (a
// PDF handed to the system's print spooler, CUPS) and a PDF file. Both
// measure text with the device's own font metrics, so a right-aligned amount
// ends on its column on paper exactly.
#pragma once

#include "platform/printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPageLayout;
class QPdfWriter;
class QPrinter;

namespace bv::platform {

class PaintedPrinter : public Printer {
public:
    ~PaintedPrinter() override;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text = QStringLiteral("Ag")) const override;
    // A dot of the device.
    double TwipsPerPixel() const override;

    // The resolution a document is laid out in when the printer gives none.
    static constexpr int kDefaultDpi = 1200;

protected:
    PaintedPrinter(Installed installed, std::unique_ptr<QPrinter> device);
    // Paints the job into the PDF `file` (named `docName` inside), on a
    // device made for the job; `what` names the printer in messages.
    PrintResult paint(const PrintJob& job, const QString& what, const QString& file,
                      const QString& docName = {});
    // The paper of a job: the device's page, or for a roll the roll's width
    // as long as the job.
    QPageLayout jobLayout(const PrintJob& job) const;
    // The device the documents are laid out on: its paper, its dots and its
    // fonts' metrics. No job is painted on it (jobDevice).
    QPrinter& device() const { return *device_; }
    // Lays the documents on `dpi` dots to the inch (kDefaultDpi for 0), so
    // that every bar drawn in whole dots prints in whole dots of the device.
    void setResolution(int dpi);
    // The width of a roll and its margins in points; 0 is the width of the
    // device's paper, a negative margin the device's own.
    void setRollWidth(double points, double margin = -1) {
        rollWidthPt_ = points;
        rollMarginPt_ = margin;
    }

private:
    // The device's metrics of one font, made once while the font stays in
    // use: each text a listing lays out is measured at least once (and a
    // right-aligned one twice), and making the font and its metrics anew
    // every time costs more than the measuring. The widths of the texts
    // measured are kept too, a few thousand at most (the figures, names
    // and digits a listing or a sheet of labels repeats).
    struct FontMetrics {
        SurfaceFont font;
        QFont qfont;
        QFontMetricsF fm;
        double lineTwips = 0;
        QHash<QString, double> widths;
    };
    const FontMetrics& metrics() const;
    // A device of the job's own, on the job's paper and the layout's dots,
    // writing `file`.
    std::unique_ptr<QPdfWriter> jobDevice(const PrintJob& job, const QString& file,
                                          const QString& docName) const;

    double rollWidthPt_ = 0;
    double rollMarginPt_ = -1;
    std::unique_ptr<QPrinter> device_;
    // The metrics of the font used last; none after a change of resolution.
    mutable std::unique_ptr<FontMetrics> metrics_;
};

// The system printer: the printers of the system's print spooler (CUPS) in
// its order, its default printer in use at the start. A document is made as
// a PDF on the printer's own paper (a roll at the roll's width) and handed to
// the printer's queue with its title; the spooler is then asked whether it
// took the job and whether the printer can print it now, and what it says
// is the document's result.
class SystemPrinter : public PaintedPrinter {
public:
    SystemPrinter();

    bool serviceAnswered() const override { return spoolerAnswered_; }

protected:
    Installed readInstalledPrinters() const override;
    PrintResult send(const PrintJob& job) override;
    void printerChanged(int index) override;
    double dotTwipsOfPrinter(int index) const override;

private:
    // Whether the spooler answered when the list was last read: no printer
    // in the list may mean no print service at all.
    mutable bool spoolerAnswered_ = true;
};

// The width of a roll on a printer whose own paper is `paperWidthMm` wide: a
// narrow paper is the roll itself; a page printer (or one that says nothing)
// takes the common 80 mm roll.
double rollWidthMm(double paperWidthMm);
// The spooler's name for a custom paper size, "Custom.80x123.5mm".
QString customMedia(const QSizeF& sizeMm);

// A PDF file. Each document sent is written to `path`, the second and later
// ones beside it as "name-2.pdf", "name-3.pdf", ...; `names` play the
// installed printers (selecting one changes nothing but the name). A page is
// A4 with a quarter-inch margin; a roll is `rollWidthMm` wide with 4 mm
// margins (an 80 mm roll prints 72 mm, as receipt printers do). The page is
// laid on `dpi` dots to the inch, the dots of the printer the file stands
// for.
class PdfPrinter : public PaintedPrinter {
public:
    explicit PdfPrinter(QString path, QStringList names = {QStringLiteral("PDF")},
                        double rollWidthMm = 80, int dpi = kDefaultDpi);
    // The files written so far, in order.
    const QStringList& writtenFiles() const { return written_; }

protected:
    Installed readInstalledPrinters() const override { return {names_, names_.isEmpty() ? -1 : 0}; }
    PrintResult send(const PrintJob& job) override;

private:
    QStringList names_;
    QString path_;
    QStringList written_;
};

// Makes the system printer the current printer (the program's start-up).
void installSystemPrinter();

} // namespace bv::platform
