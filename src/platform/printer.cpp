#include "platform/printer.h"

#include <algorithm>
#include <mutex>

namespace bv::platform {

QStringList PrintJob::lines() const {
    QStringList out;
    for (const auto& page : pages)
        out += textLines(page);
    return out;
}

QString Printer::printerName() const {
    const QStringList names = printerNames();
    return index_ >= 0 && index_ < names.size() ? names[index_] : QString();
}

PrintResult Printer::selectPrinter(int index) {
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size()) {
        const QString inUse = printerName();
        QString text = QStringLiteral("There is no printer with index %1").arg(index);
        text += names.isEmpty() ? QStringLiteral(": no printer is installed on this computer.")
                                : QStringLiteral(" (the installed printers are numbered 0 to %1).")
                                      .arg(names.size() - 1);
        if (!inUse.isEmpty())
            text += QStringLiteral(" Printing goes to \"%1\". Set the index numbers under "
                                   "Preferences (Printing 2, List Printers).")
                        .arg(inUse);
        return PrintResult::failure(text);
    }
    if (index != index_) {
        index_ = index;
        printerChanged(index);
    }
    return {};
}

void Printer::openDocument() {
    if (open_) return;
    open_ = true;
    pages_.assign(1, {});
    rects_.assign(1, {});
    lowest_ = 0;
}

void Printer::resetDocument() {
    open_ = false;
    pages_.clear();
    rects_.clear();
    lowest_ = 0;
    CurrentX = 0;
    CurrentY = 0;
    Font = defaultFont();
    ForeColor = kBlack;
}

void Printer::beforePrint() {
    openDocument();
}

void Printer::drawText(double x, double y, const QString& text) {
    openDocument();
    // A text that would run past the printable height starts a new page; a
    // text taller than a whole page is printed where it stands rather than
    // breaking page after page.
    const double height = TextHeight();
    if (!Roll && y > 0 && y + height > ScaleHeight()) {
        pages_.emplace_back();
        rects_.emplace_back();
        y = 0;
        CurrentY = 0;
    }
    pages_.back().push_back({x, y, text, Font, ForeColor});
    lowest_ = std::max(lowest_, y + height);
}

void Printer::fillRect(double x, double y, double width, double height) {
    openDocument();
    rects_.back().push_back({x, y, width, height, ForeColor});
    lowest_ = std::max(lowest_, y + height);
}

void Printer::NewPage() {
    openDocument();
    pages_.emplace_back();
    rects_.emplace_back();
    CurrentX = 0;
    CurrentY = 0;
}

PrintResult Printer::EndDoc() {
    if (!open_) return {};
    PrintJob job;
    job.printerName = printerName();
    job.orientation = PageOrientation;
    job.copies = std::max(1, Copies);
    job.roll = Roll;
    job.width = ScaleWidth();
    job.height = Roll ? std::max(lowest_, CurrentY) : ScaleHeight();
    job.pages = std::move(pages_);
    job.rects = std::move(rects_);
    resetDocument();
    return send(job);
}

void Printer::KillDoc() {
    if (open_) discarded();
    resetDocument();
}

QString noPrinterMessage() {
    return QStringLiteral("No printer is installed on this computer, so nothing was printed.");
}

PrintResult printerInstalled(const Printer& p) {
    if (p.printerIndex() >= 0) return {};
    return PrintResult::failure(noPrinterMessage());
}

namespace {

// Stands in until the window layer installs the system printer: every
// document is refused with a message, so nothing is lost without a word.
class NoPrinter : public Printer {
public:
    NoPrinter() : Printer(-1) {}
    double ScaleWidth() const override { return 11906 - 720; }
    double ScaleHeight() const override { return 16838 - 720; }
    QStringList printerNames() const override { return {}; }
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }

protected:
    PrintResult send(const PrintJob&) override {
        return PrintResult::failure(
            QStringLiteral("No printer is set up for Brevant, so nothing was printed."));
    }
};

std::mutex& printerMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<Printer>& current() {
    static std::unique_ptr<Printer> p = std::make_unique<NoPrinter>();
    return p;
}

} // namespace

Printer& printer() {
    std::lock_guard<std::mutex> g(printerMutex());
    return *current();
}

std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> p) {
    std::lock_guard<std::mutex> g(printerMutex());
    std::unique_ptr<Printer> old = std::move(current());
    current() = p ? std::move(p) : std::make_unique<NoPrinter>();
    return old;
}

} // namespace bv::platform
