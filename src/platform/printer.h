// The printer object: a TwipsSurface whose drawing becomes a print job.
//
// A job is built in memory and goes to the device only at EndDoc, so the
// commit can compose a receipt while it writes the sale's rows and still
// throw it away (KillDoc) when the operator refuses the print. The first
// Print of a document opens it, an empty line included: one empty line and
// EndDoc is the empty job that opens a drawer hanging off the printer.
//
// A long document (a report of many thousand lines) does not stay in memory
// whole: once its finished pages hold more than a few thousand texts they
// are written to a spool file of the job's own, and read back one page at a
// time when the job goes to the device. A spool that cannot be written
// leaves the pages in memory.
//
// Pages break by themselves: a text that would not fit above the printable
// height (ScaleHeight) goes to the top of a new page, at the same CurrentX,
// and the drawing goes on there; nothing is cut off. A roll (Roll) has no
// page breaks: the job is one strip as long as what was printed.
//
// The backends: the system printer and a PDF file (printer_ui.h, they need
// QtGui), and the recorder for tests (recording_printer.h). Logic code knows
// only this interface and the current printer below.
#pragma once

#include "platform/recording_surface.h"
#include "platform/twips_surface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace bv::platform {

enum class Orientation { Portrait, Landscape };

// The printer index that stands for the system's default printer, whichever
// it is at the time: what fresh settings hold until the operator chooses.
inline constexpr int kSystemDefaultPrinter = -1;

// The outcome of a printer step. A failure (ok false) means the document did
// not reach a printer; a message with ok true is a notice: the document went
// (or goes) to a printer, but the operator should know something about it.
// Messages are in the operator's words, for the box titled
// kPrinterErrorTitle.
struct PrintResult {
    bool ok = true;
    QString message;
    explicit operator bool() const { return ok; }
    static PrintResult failure(const QString& message) { return {false, message}; }
    static PrintResult notice(const QString& message) { return {true, message}; }
};

inline const char* const kPrinterErrorTitle = "Printer Error";

// What the spooler says of a document it took but cannot print now (a
// stopped queue, a printer out of paper) is told to the operator here, for
// every document of the program, in the box titled kPrinterErrorTitle
// (through platform/dialogs): EndDoc and resendUnsent tell it as the
// document goes, so that no print can leave it unsaid and no caller says
// it again. A failure is the caller's to tell: it decides what follows
// (print again, stop a run of labels) and says it in its own context.
void tellPrintNotice(const QString& notice);

// Gathers the notices told while it lives (the copies of a sale, the sheets
// of a run of labels) and tells them in one box when it ends, each once,
// after `lead` ("The sale is recorded. "). Within another, the outer one
// tells them.
class PrintNotices {
public:
    explicit PrintNotices(QString lead = {});
    ~PrintNotices();
    PrintNotices(const PrintNotices&) = delete;
    PrintNotices& operator=(const PrintNotices&) = delete;
    // A notice of the caller's own about the same prints, told with them.
    void add(const QString& notice);

private:
    QString lead_;
    QStringList notices_;
    PrintNotices* outer_ = nullptr;
};

// The pages of a document written out of memory (printer.cpp).
class PageSpool;

// A finished document as the backend receives it.
struct PrintJob {
    QString printerName;
    // The document's name in the printer's queue.
    QString title;
    Orientation orientation = Orientation::Portrait;
    int copies = 1;
    bool roll = false;
    // The printable area in twips when the document ended; for a roll the
    // height is the length printed (the last CurrentY, or the lowest text).
    double width = 0;
    double height = 0;
    // The pages in memory: all of them, or those that follow the spooled
    // ones.
    std::vector<std::vector<DrawnText>> pages;
    // The filled rectangles of each page, in step with `pages`.
    std::vector<std::vector<DrawnRect>> rects;
    // The first pages of a long document, written out as it grew; shared by
    // the copies of the job.
    std::shared_ptr<const PageSpool> spooled;

    // Every page, the spooled ones first.
    int pageCount() const;
    using PageVisitor =
        std::function<bool(const std::vector<DrawnText>& texts, const std::vector<DrawnRect>& rects)>;
    // Calls `visit` with every page in order, a spooled one read back at its
    // turn; stops when `visit` returns false. False, with `error` set, when
    // the spool could not be read back.
    bool forEachPage(const PageVisitor& visit, QString* error = nullptr) const;
    // The spooled pages read back into `pages` (tests look at every page).
    // False when the spool could not be read; the job is left as it was.
    bool takeBackSpooled();

    // Every text of every page, as lines (textLines), page after page.
    QStringList lines() const;
};

class Printer : public TwipsSurface {
public:
    ~Printer() override = default;

    // Copies sent by EndDoc; orientation and roll mode of the next page (set
    // them before the first Print of a document). They stay as set across
    // documents, as the printer's other settings do.
    int Copies = 1;
    Orientation PageOrientation = Orientation::Portrait;
    bool Roll = false;
    // The document's name in the printer's queue ("Brevant receipt 1004"),
    // so that the queue shows which sale a job belongs to. One document's
    // own: empty again (the program's name) after EndDoc and KillDoc.
    QString DocumentTitle;

    // The printable area of the selected printer in the present orientation,
    // in twips. A roll's height is unbounded; ScaleHeight gives the paper's
    // usual page height all the same.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // The installed printers in the system's order, as last read; index i of
    // this list is the index the settings hold (A4Index, RollIndex, T1).
    // This is the one list every part of the program numbers printers by.
    QStringList printerNames() const { return names_; }
    // Reads the installed printers again. The printer in use stays in use
    // when it is still installed (its index may change), else the system's
    // default is.
    void refreshPrinters();
    // The printer in use: its position in printerNames(), -1 when none is
    // installed.
    int printerIndex() const { return index_; }
    // The system's default printer: its position in printerNames(), -1 when
    // none is installed.
    int defaultPrinterIndex() const { return defaultIndex_; }
    // Whether the print service answered when the list was last read: with
    // none answering, an empty list says nothing about what is installed. A
    // backend without a service (a file, the recorder) always answers.
    virtual bool serviceAnswered() const { return true; }
    QString printerName() const;
    // Selects the printer at `index`, or the system's default printer for
    // kSystemDefaultPrinter. An index past the list, or no printer at all,
    // reads the list again first (a printer may have been added since). An
    // index that still names no printer keeps the printer in use and says
    // so, the first time in the run for that index: a notice, as printing
    // goes on to the printer in use. With no printer installed nothing is
    // said here: the document's EndDoc says it. A document already open
    // keeps its printer.
    PrintResult selectPrinter(int index);

    // The size in twips of a dot of the printer that selectPrinter(index)
    // would print on, without selecting it: a preview judges its bars by
    // the dots of the printer the labels go to.
    double dotTwipsOf(int index) const;

    // The font a document starts in (the printer's own default).
    virtual SurfaceFont defaultFont() const { return SurfaceFont{}; }

    // Ends the page: the drawing goes on at the top left of a new one.
    void NewPage();
    // Sends the document and starts afresh (position, font, colour and title
    // back to the defaults). Nothing open: nothing is sent and the result is
    // ok. A failing device gives its failure, and the document is kept, to
    // be sent again (resendUnsent) or dropped (dropUnsent). What the spooler
    // says of a document it took is told (tellPrintNotice), and the result
    // is then ok with no message.
    [[nodiscard]] PrintResult EndDoc();
    // Drops the document unsent.
    void KillDoc();
    bool documentOpen() const { return open_; }
    // Pages of the open document so far (0 when none is open).
    int pageCount() const { return open_ ? spooledPages_ + static_cast<int>(pages_.size()) : 0; }
    // Pages of the open document still in memory (the others are spooled).
    int heldPages() const { return open_ ? static_cast<int>(pages_.size()) : 0; }
    // Finished pages go to the spool once they hold more than `items` texts
    // and rectangles (tests make it small).
    void setSpoolAfter(size_t items) { spoolAfter_ = items; }
    static constexpr size_t kSpoolAfter = 4000;

    // The documents that failed since the last resend or drop, oldest first.
    int unsentCount() const { return static_cast<int>(unsent_.size()); }
    // Sends them again, each to the printer it was meant for; those that
    // fail again stay unsent. The first failure's message; the notices of
    // those that went are told, as EndDoc tells them.
    [[nodiscard]] PrintResult resendUnsent();
    void dropUnsent() { unsent_.clear(); }

protected:
    // The installed printers as the backend reads them, and the position of
    // the system's default among them (-1 with none).
    struct Installed {
        QStringList names;
        int defaultIndex = -1;
    };
    // `installed` is the list at the start; the system's default is in use.
    explicit Printer(Installed installed);
    // No printer until the list is read (refreshPrinters).
    Printer();

    virtual Installed readInstalledPrinters() const = 0;
    // Puts the finished job on the device.
    virtual PrintResult send(const PrintJob& job) = 0;
    // The backend follows a change of printer (selectPrinter checked it).
    virtual void printerChanged(int /*index*/) {}
    // An open document was dropped by KillDoc.
    virtual void discarded() {}
    // A dot of the installed printer at `index` (not the one in use), in
    // twips; by default every printer has the dots of the one in use.
    virtual double dotTwipsOfPrinter(int /*index*/) const { return TwipsPerPixel(); }

    void beforePrint() override;
    void drawText(double x, double y, const QString& text) override;
    void fillRect(double x, double y, double width, double height) override;

private:
    void openDocument();
    void resetDocument();
    void use(int index);
    // A page was begun: the finished ones go to the spool when they hold
    // too much.
    void pageBegun();

    QStringList names_;
    int index_ = -1;
    int defaultIndex_ = -1;
    // Indexes already said to name no printer this run.
    QList<int> toldIndexes_;
    bool open_ = false;
    std::vector<std::vector<DrawnText>> pages_;
    std::vector<std::vector<DrawnRect>> rects_;
    // The open document's pages written out, and the texts and rectangles
    // of its finished pages still in memory.
    std::shared_ptr<PageSpool> spool_;
    int spooledPages_ = 0;
    size_t held_ = 0;
    size_t spoolAfter_ = kSpoolAfter;
    bool spoolFailed_ = false;
    double lowest_ = 0; // the lowest bottom of a text or rectangle, for a roll
    std::vector<PrintJob> unsent_;
};

// Ok when `p` has an installed printer to print on; else the message a
// document sent to it would be refused with, so that a print can say so
// before it starts.
PrintResult printerInstalled(const Printer& p);
// That message.
QString noPrinterMessage();

// The current printer of the program: the last one selected by any part of
// it, else the system's default. Until a backend is installed it is a
// printer that refuses every document with a message, never one that drops
// them silently. The window layer installs the system printer at start-up
// (installSystemPrinter in printer_ui.h); tests install a recorder or a PDF
// printer.
Printer& printer();
// Installs `p` as the current printer and returns the one it replaces
// (nullptr puts back the refusing default).
std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> p);

// Installs a printer for the life of the object and puts the previous one
// back (tests).
class ScopedPrinter {
public:
    explicit ScopedPrinter(std::unique_ptr<Printer> p) : previous_(setPrinter(std::move(p))) {}
    ~ScopedPrinter() { setPrinter(std::move(previous_)); }
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

private:
    std::unique_ptr<Printer> previous_;
};

} // namespace bv::platform
