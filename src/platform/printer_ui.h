// The printer backends that draw with Qt's painter: the system printer
// (QPrinter, which prints through CUPS) and a PDF file. Both measure text
// with the device's own font metrics, so a right-aligned amount ends on its
// column on paper exactly.
#pragma once

#include "platform/printer.h"

#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace bv::platform {

class PaintedPrinter : public Printer {
public:
    ~PaintedPrinter() override;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    QStringList printerNames() const override { return names_; }
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text = QStringLiteral("Ag")) const override;
    // A dot of the device.
    double TwipsPerPixel() const override;

protected:
    PaintedPrinter(QStringList names, int index, std::unique_ptr<QPrinter> device);
    // Paints the job on the device; `what` names the device in messages.
    PrintResult paint(const PrintJob& job, const QString& what);
    QPrinter& device() const { return *device_; }
    // The width of a roll and its margins in points; 0 is the width of the
    // device's paper, a negative margin the device's own.
    void setRollWidth(double points, double margin = -1) {
        rollWidthPt_ = points;
        rollMarginPt_ = margin;
    }

private:
    double rollWidthPt_ = 0;
    double rollMarginPt_ = -1;
    QStringList names_;
    std::unique_ptr<QPrinter> device_;
};

// The system printer: the installed printers in the system's order, the
// system's default printer in use at the start.
class SystemPrinter : public PaintedPrinter {
public:
    SystemPrinter();

protected:
    PrintResult send(const PrintJob& job) override;
    void printerChanged(int index) override;
};

// A PDF file. Each document sent is written to `path`, the second and later
// ones beside it as "name-2.pdf", "name-3.pdf", ...; `names` play the
// installed printers (selecting one changes nothing but the name). A page is
// A4 with a quarter-inch margin; a roll is `rollWidthMm` wide with 4 mm
// margins (an 80 mm roll prints 72 mm, as receipt printers do).
class PdfPrinter : public PaintedPrinter {
public:
    explicit PdfPrinter(QString path, QStringList names = {QStringLiteral("PDF")},
                        double rollWidthMm = 80);
    // The files written so far, in order.
    const QStringList& writtenFiles() const { return written_; }

protected:
    PrintResult send(const PrintJob& job) override;

private:
    QString path_;
    QStringList written_;
};

// Makes the system printer the current printer (the program's start-up).
void installSystemPrinter();

} // namespace bv::platform
