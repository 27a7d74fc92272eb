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

Printer::Printer() = default;

Printer::Printer(Installed installed)
    : names_(std::move(installed.names)), defaultIndex_(installed.defaultIndex) {
    index_ = defaultIndex_;
}

QString Printer::printerName() const {
    return index_ >= 0 && index_ < names_.size() ? names_[index_] : QString();
}

void Printer::use(int index) {
    if (index == index_) return;
    index_ = index;
    printerChanged(index);
}

void Printer::refreshPrinters() {
    const QString inUse = printerName();
    Installed now = readInstalledPrinters();
    names_ = std::move(now.names);
    defaultIndex_ = now.defaultIndex >= 0 && now.defaultIndex < names_.size() ? now.defaultIndex
                    : names_.isEmpty()                                        ? -1
                                                                              : 0;
    const int kept = inUse.isEmpty() ? -1 : int(names_.indexOf(inUse));
    // The backend is told even when the position is the same: it may name
    // another printer now.
    index_ = -2;
    use(kept >= 0 ? kept : defaultIndex_);
}

PrintResult Printer::selectPrinter(int index) {
    const bool inRange = index >= 0 && index < names_.size();
    if (!inRange || names_.isEmpty()) refreshPrinters();
    if (index == kSystemDefaultPrinter) {
        use(defaultIndex_);
        return {};
    }
    if (index >= 0 && index < names_.size()) {
        use(index);
        return {};
    }
    // No printer at all: the document's EndDoc says so, once.
    if (names_.isEmpty() || toldIndexes_.contains(index)) return {};
    toldIndexes_.append(index);
    return PrintResult::notice(
        QStringLiteral("There is no printer with index %1 (the installed printers are numbered "
                       "0 to %2), so printing goes to \"%3\". Set the index numbers under "
                       "Preferences (Printing 2, List Printers).")
            .arg(index)
            .arg(names_.size() - 1)
            .arg(printerName()));
}

double Printer::dotTwipsOf(int index) const {
    const int target = index == kSystemDefaultPrinter             ? defaultIndex_
                       : index >= 0 && index < names_.size() ? index
                                                                  : index_;
    return target == index_ || target < 0 ? TwipsPerPixel() : dotTwipsOfPrinter(target);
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
    DocumentTitle.clear();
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
    job.title = DocumentTitle.isEmpty() ? QStringLiteral("Brevant") : DocumentTitle;
    job.orientation = PageOrientation;
    job.copies = std::max(1, Copies);
    job.roll = Roll;
    job.width = ScaleWidth();
    job.height = Roll ? std::max(lowest_, CurrentY) : ScaleHeight();
    job.pages = std::move(pages_);
    job.rects = std::move(rects_);
    resetDocument();
    PrintResult r = send(job);
    if (!r) unsent_.push_back(std::move(job));
    return r;
}

void Printer::KillDoc() {
    if (open_) discarded();
    resetDocument();
}

PrintResult Printer::resendUnsent() {
    std::vector<PrintJob> jobs = std::move(unsent_);
    unsent_.clear();
    PrintResult first;
    QStringList notices;
    for (PrintJob& job : jobs) {
        const PrintResult r = send(job);
        if (!r) {
            if (first) first = r;
            unsent_.push_back(std::move(job));
        } else if (!r.message.isEmpty() && !notices.contains(r.message)) {
            notices.append(r.message);
        }
    }
    if (!first) return first;
    return notices.isEmpty() ? PrintResult{} : PrintResult::notice(notices.join(QLatin1Char(' ')));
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
    double ScaleWidth() const override { return 11906 - 720; }
    double ScaleHeight() const override { return 16838 - 720; }
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }

protected:
    Installed readInstalledPrinters() const override { return {}; }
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
