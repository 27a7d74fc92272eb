/*
 * Collects a document's drawn texts and rectangles page by page in Printer, moving finished pages
 * to a temporary file through PageSpool once too many are held in memory. EndDoc packs everything
 * into a PrintJob, where pages on file come before the pages still in memory, and hands it to the
 * backend's send; a job that fails is kept for resendUnsent. Notices from printing go through
 * tellPrintNotice to the innermost PrintNotices open on the thread, which gathers them into one
 * message box, or straight to a box when none is open. A process-wide current printer, at first a
 * NoPrinter that refuses every document, is read with printer() and swapped with setPrinter().
 */
#include "platform/printer.h"

#include "platform/dialogs.h"
#include "platform/run_files.h"

#include <QDataStream>
#include <QTemporaryFile>

#include <algorithm>
#include <mutex>

namespace bv::platform {

// Pages written one after the other to a temporary file of their own,
// which goes with the last job that holds them.
class PageSpool {
public:
    // Named for this run, so that the next start removes it should the run
    // be killed before it goes.
    PageSpool() : file_(printSpoolTemplate()) {
        // When the file cannot be opened the spool stays not ok: each write returns false and
        // nothing is ever stored.
        if (!file_.open()) return;
        out_.setDevice(&file_);
        ok_ = true;
    }
    bool ok() const { return ok_; }
    int pages() const { return pages_; }

    // Appends a page; false (and the spool no longer taken) when the disk
    // refused it.
    bool write(const std::vector<DrawnText>& texts, const std::vector<DrawnRect>& rects) {
        if (!ok_) return false;
        // The order of the fields here must match read() exactly. Colours are stored as quint32,
        // and each page is written as its text count, its texts, its rect count and its rects.
        out_ << quint32(texts.size());
        for (const DrawnText& t : texts)
            out_ << t.x << t.y << t.text << t.font.name << t.font.size << t.font.bold
                 << t.font.italic << t.font.underline << t.font.strikethrough << quint32(t.color);
        out_ << quint32(rects.size());
        for (const DrawnRect& r : rects)
            out_ << r.x << r.y << r.width << r.height << quint32(r.color);
        // The page is counted only when the stream reports no error, so pages() never counts a
        // page that failed.
        if (out_.status() != QDataStream::Ok) ok_ = false;
        if (ok_) ++pages_;
        return ok_;
    }
    // Every page written is on the file.
    bool finish() {
        // read() opens the file again by name, so any buffered data must be flushed to disk before
        // the pages are read back.
        if (ok_ && !file_.flush()) ok_ = false;
        return ok_;
    }

    // Reads back exactly pages() pages. A visitor returning false stops the reading with success;
    // a read error or a spool that is not ok gives false and sets the error text.
    bool read(const PrintJob::PageVisitor& visit, QString* error) const {
        QFile in(file_.fileName());
        if (!ok_ || !in.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("the pages written out could not be read back");
            return false;
        }
        QDataStream s(&in);
        std::vector<DrawnText> texts;
        std::vector<DrawnRect> rects;
        for (int p = 0; p < pages_; ++p) {
            quint32 n = 0;
            s >> n;
            // The counts come from the file itself; each page's vectors are rebuilt to that size
            // before their fields are read in.
            texts.assign(n, DrawnText{});
            for (DrawnText& t : texts) {
                quint32 color = 0;
                s >> t.x >> t.y >> t.text >> t.font.name >> t.font.size >> t.font.bold >>
                    t.font.italic >> t.font.underline >> t.font.strikethrough >> color;
                t.color = color;
            }
            s >> n;
            rects.assign(n, DrawnRect{});
            for (DrawnRect& r : rects) {
                quint32 color = 0;
                s >> r.x >> r.y >> r.width >> r.height >> color;
                r.color = color;
            }
            if (s.status() != QDataStream::Ok) {
                if (error) *error = QStringLiteral("the pages written out could not be read back");
                return false;
            }
            if (!visit(texts, rects)) return true;
        }
        return true;
    }

private:
    QTemporaryFile file_;
    QDataStream out_;
    int pages_ = 0;
    bool ok_ = false;
};

int PrintJob::pageCount() const {
    // Pages on file plus pages in memory.
    return (spooled ? spooled->pages() : 0) + static_cast<int>(pages.size());
}

// The spooled pages are visited first, then the ones in memory, in document order. When the
// visitor stops during the spooled pages, going is false and the memory loop does not run. Only a
// failed read returns false.
bool PrintJob::forEachPage(const PageVisitor& visit, QString* error) const {
    bool going = true;
    if (spooled && !spooled->read(
                       [&](const std::vector<DrawnText>& t, const std::vector<DrawnRect>& r) {
                           going = visit(t, r);
                           return going;
                       },
                       error))
        return false;
    // A memory page with no matching entry in rects gets an empty set of rectangles.
    static const std::vector<DrawnRect> noRects;
    for (size_t i = 0; going && i < pages.size(); ++i)
        going = visit(pages[i], i < rects.size() ? rects[i] : noRects);
    return true;
}

// Moves every page back into memory, spooled ones first, then drops this job's hold on the spool
// file. On a read error it returns false and leaves the job unchanged.
bool PrintJob::takeBackSpooled() {
    if (!spooled) return true;
    std::vector<std::vector<DrawnText>> allPages;
    std::vector<std::vector<DrawnRect>> allRects;
    if (!spooled->read(
            [&](const std::vector<DrawnText>& t, const std::vector<DrawnRect>& r) {
                allPages.push_back(t);
                allRects.push_back(r);
                return true;
            },
            nullptr))
        return false;
    // rects is first sized to pages so the two lists stay paired by index once they are joined.
    rects.resize(pages.size());
    std::move(pages.begin(), pages.end(), std::back_inserter(allPages));
    std::move(rects.begin(), rects.end(), std::back_inserter(allRects));
    pages = std::move(allPages);
    rects = std::move(allRects);
    spooled.reset();
    return true;
}

QStringList PrintJob::lines() const {
    QStringList out;
    // A read error is ignored here, so the lines gathered up to it are returned.
    forEachPage([&](const std::vector<DrawnText>& page, const std::vector<DrawnRect>&) {
        out += textLines(page);
        return true;
    });
    return out;
}

Printer::Printer() = default;

// The reported default becomes the printer in use.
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

// Example of the default chosen: with three names and a reported default of 5, the default becomes
// 0; with no names it becomes -1. The printer in use is then found again by name, and the default
// is used when the name is gone.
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
    // An index outside the list, or an empty list, rereads the installed printers first, so
    // printers installed since the last read are found.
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

// An index outside the list means the printer in use. For that printer, or when there is no
// printer at all, the current TwipsPerPixel() is used; any other printer is asked through
// dotTwipsOfPrinter.
double Printer::dotTwipsOf(int index) const {
    const int target = index == kSystemDefaultPrinter             ? defaultIndex_
                       : index >= 0 && index < names_.size() ? index
                                                                  : index_;
    return target == index_ || target < 0 ? TwipsPerPixel() : dotTwipsOfPrinter(target);
}

// Does nothing while a document is open. A new document starts with one empty page, and its
// rectangle list is kept in step with it.
void Printer::openDocument() {
    if (open_) return;
    open_ = true;
    pages_.assign(1, {});
    rects_.assign(1, {});
    spool_.reset();
    spooledPages_ = 0;
    held_ = 0;
    spoolFailed_ = false;
    lowest_ = 0;
}

// Also puts back the drawing state (position, font, colour, title) for the next document.
// spoolFailed_ is cleared only when the next document opens.
void Printer::resetDocument() {
    open_ = false;
    pages_.clear();
    rects_.clear();
    spool_.reset();
    spooledPages_ = 0;
    held_ = 0;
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
    // Example: with ScaleHeight 16118 and a text 240 high at y 16000, 16240 is past the page, so
    // the text moves to y 0 of a new page. A text at y 0 never breaks, however tall it is, and a
    // roll never breaks.
    if (!Roll && y > 0 && y + height > ScaleHeight()) {
        pages_.emplace_back();
        rects_.emplace_back();
        pageBegun();
        y = 0;
        CurrentY = 0;
    }
    pages_.back().push_back({x, y, text, Font, ForeColor});
    // lowest_ is the bottom of whatever was drawn lowest, which EndDoc uses as the length of a
    // roll.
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
    pageBegun();
    CurrentX = 0;
    CurrentY = 0;
}

// held_ counts the texts and rects of finished pages kept in memory. Once it passes spoolAfter_,
// every finished page is written out from the front; the page just begun always stays in memory
// because at most index size-2 is written. Example: with four pages held, pages 0 to 2 are written
// and page 3 stays.
void Printer::pageBegun() {
    // The page before the one begun is finished: nothing draws on it again.
    const size_t finished = pages_.size() - 2;
    held_ += pages_[finished].size() + rects_[finished].size();
    if (held_ <= spoolAfter_ || spoolFailed_) return;
    if (!spool_) spool_ = std::make_shared<PageSpool>();
    size_t written = 0;
    while (written <= finished && spool_->write(pages_[written], rects_[written]))
        ++written;
    // A spool whose write has failed is no longer ok, so its finish() fails too: when it holds any
    // page, EndDoc reports the whole document as not printed.
    if (written <= finished) {
        // The disk refused: what is written stays written, the rest stays
        // in memory, and nothing more is tried for this document.
        spoolFailed_ = true;
    }
    pages_.erase(pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(written));
    rects_.erase(rects_.begin(), rects_.begin() + static_cast<std::ptrdiff_t>(written));
    spooledPages_ += static_cast<int>(written);
    held_ = 0;
    // Recounted from the finished pages left in memory, which are the ones not written when the
    // disk refused.
    for (size_t i = 0; i + 1 < pages_.size(); ++i)
        held_ += pages_[i].size() + rects_[i].size();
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
    // A roll is as long as the lowest thing drawn or the current position, whichever is further
    // down; a sheet is the full printable height.
    job.height = Roll ? std::max(lowest_, CurrentY) : ScaleHeight();
    job.pages = std::move(pages_);
    job.rects = std::move(rects_);
    // A spool that could not be made holds nothing: the pages are all here.
    if (spool_ && spool_->pages() > 0) {
        if (!spool_->finish()) {
            resetDocument();
            const PrintResult lost = PrintResult::failure(
                QStringLiteral("\"%1\" could not be printed: the disk had no room for its pages, "
                               "so nothing was printed. Make room on the disk and print again.")
                    .arg(job.title));
            return lost;
        }
        job.spooled = spool_;
    }
    // The document is reset before sending, so a new document can begin even when the send fails.
    resetDocument();
    PrintResult r = send(job);
    // A job the backend refuses is kept in unsent_ for resendUnsent, and the failure goes to the
    // caller; an accepted job's notice is shown or gathered instead.
    if (!r) {
        unsent_.push_back(std::move(job));
        return r;
    }
    if (!r.message.isEmpty()) tellPrintNotice(r.message);
    return {};
}

void Printer::KillDoc() {
    // discarded() is called only for a document that was actually open.
    if (open_) discarded();
    resetDocument();
}

// Each kept job is tried once more, and failures go back into unsent_. Only the first failure is
// returned, because first is no longer ok after that. Notices from jobs that went through, and
// those raised during send, are gathered by the local PrintNotices and shown together when it goes
// out of scope.
PrintResult Printer::resendUnsent() {
    std::vector<PrintJob> jobs = std::move(unsent_);
    unsent_.clear();
    PrintResult first;
    PrintNotices notices;
    for (PrintJob& job : jobs) {
        const PrintResult r = send(job);
        if (!r) {
            if (first) first = r;
            unsent_.push_back(std::move(job));
        } else if (!r.message.isEmpty()) {
            notices.add(r.message);
        }
    }
    return first;
}

namespace {

// The innermost gathering of notices open on this thread.
thread_local PrintNotices* openNotices = nullptr;

} // namespace

// Empty notices are dropped; otherwise the notice goes to the innermost PrintNotices on this
// thread, or straight to a warning box when none is open.
void tellPrintNotice(const QString& notice) {
    if (notice.isEmpty()) return;
    if (openNotices) {
        openNotices->add(notice);
        return;
    }
    MsgBox(notice, MsgIcon::Warning, QString::fromLatin1(kPrinterErrorTitle));
}

// Instances nest like a stack per thread: each one remembers the one that was open before it and
// becomes the innermost.
PrintNotices::PrintNotices(QString lead) : lead_(std::move(lead)), outer_(openNotices) {
    openNotices = this;
}

// The outer gathering is restored first. Notices then pass up to it, or, at the outermost level,
// are shown in one box as lead_ followed by the notices joined with spaces.
PrintNotices::~PrintNotices() {
    openNotices = outer_;
    if (notices_.isEmpty()) return;
    if (outer_) {
        for (const QString& n : std::as_const(notices_))
            outer_->add(n);
        return;
    }
    try {
        MsgBox(lead_ + notices_.join(QLatin1Char(' ')), MsgIcon::Warning,
               QString::fromLatin1(kPrinterErrorTitle));
    } catch (...) {
        // A box that cannot be shown must not end the program on its way out
        // of a print.
    }
}

// A notice already gathered is not added again.
void PrintNotices::add(const QString& notice) {
    if (!notice.isEmpty() && !notices_.contains(notice)) notices_.append(notice);
}

QString noPrinterMessage() {
    return QStringLiteral("No printer is installed on this computer, so nothing was printed.");
}

PrintResult printerInstalled(const Printer& p) {
    // A negative printerIndex() means no printer is selected, which makes the result a failure.
    if (p.printerIndex() >= 0) return {};
    return PrintResult::failure(noPrinterMessage());
}

namespace {

// Stands in until the window layer installs the system printer: every
// document is refused with a message, so nothing is lost without a word.
class NoPrinter : public Printer {
public:
    // Fixed page sizes in twips with 720 taken off, and fixed-width text measures, so documents
    // can be laid out before a real printer is installed.
    double ScaleWidth() const override { return 11906 - 720; }
    double ScaleHeight() const override { return 16838 - 720; }
    double TextWidth(const QString& text) const override { return fixedTextWidth(Font, text); }
    double TextHeight(const QString& = {}) const override { return fixedTextHeight(Font); }

protected:
    // No printers are ever found, so selectPrinter falls back silently and every EndDoc fails in
    // send.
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
    // Made on first use, so a printer exists before any setPrinter call.
    static std::unique_ptr<Printer> p = std::make_unique<NoPrinter>();
    return p;
}

} // namespace

Printer& printer() {
    // The lock covers only the fetch of the pointer; the reference stays in use after it is
    // released.
    std::lock_guard<std::mutex> g(printerMutex());
    return *current();
}

// A null printer puts a NoPrinter back in place. The old printer is handed to the caller, who then
// decides how long it lives.
std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> p) {
    std::lock_guard<std::mutex> g(printerMutex());
    std::unique_ptr<Printer> old = std::move(current());
    current() = p ? std::move(p) : std::make_unique<NoPrinter>();
    return old;
}

} // namespace bv::platform
