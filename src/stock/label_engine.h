// The label engine of the ticket writer: sheets of labels drawn on any
// surface (the listing page for a preview, the printer for a print) from the
// ticket settings and the item boxes, stepping through the stock window's
// selection as it goes.
//
// The ticket writer window stays thin over it: it reads its boxes into
// TicketSettings, gives a StockCursor over the stock window's selection
// and calls one of the two runs, which show their
// own messages and beeps; the outcome says what to do with the windows:
//
//     page.setCaption(kTicketPreviewCaption);
//     const TicketRun run = previewTickets(page, settings, cursor,
//         LabelContext::fromState(platform::fontFamilyInstalled));
//     if (run.showPage) { show the listing page; disable the ticket writer; }
//
//     printTickets(platform::printer(), ticketPrinterIndex(), settings, cursor,
//                  LabelContext::fromState(platform::fontFamilyInstalled));
#pragma once

#include "stock/barcode_bars.h"
#include "stock/barcode_encoders.h"
#include "stock/ticket_settings.h"

#include "platform/dialogs.h"
#include "platform/twips_surface.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace bv::platform {
class Printer;
}

namespace bv::stock {

inline constexpr const char* kTicketPreviewCaption = "Ticket Preview";
// The first entry of the barcode line's font list: our own bars.
inline constexpr const char* kBuiltInBars = "(built-in bars)";

// The item boxes of the ticket writer, as they stand after a hand-over (the
// operator may have typed over them).
struct TicketItem {
    BarcodeResult Barcode; // the result box: the encoding of the barcode box
    QString ItemName;      // Text2
    QString StockNo;       // Text4
    QString NormalExcl;    // Text9
    QString NormalIncl;    // Text10
    QString SpecialExcl;   // Text11
    QString SpecialIncl;   // Text12
    QString Script;        // Text5
};

// The stock window's selection as the ticket writer steps through it.
class StockCursor {
public:
    virtual ~StockCursor() = default;
    // The item boxes now.
    virtual TicketItem current() = 0;
    // The stock window's next item, handed over (PreCmd9Click, then
    // PreCmd18Click); at the end of the selection the flag below is set.
    virtual void next() = 0;
    // EndOfStockSelection, and setting it back to 0.
    virtual bool endOfSelection() const = 0;
    virtual void clearEndOfSelection() = 0;
    // A sheet has ended (its page is full or the selection ran out), before
    // any message of the run or the page goes out: a cursor that steps
    // without showing each item shows the one it stopped on.
    virtual void sheetEnded() {}
};

struct LabelContext {
    QString currencySymbol = QStringLiteral("$");
    // Whether a font family is installed; the window gives the toolkit's
    // answer. Without it no barcode font counts as installed.
    std::function<bool(const QString& family)> fontInstalled;
    // A dot of the printer the labels of a preview would print on, in twips
    // (Printer::dotTwipsOf the ticket printer); 0 when not known, and the
    // bars are judged on a grid of twips. A print judges them on the dots of
    // the printer it prints on.
    double printerDotTwips = 0;

    // CurrencySymbol of the run-time state, and the installed fonts by
    // `installed`.
    static LabelContext fromState(std::function<bool(const QString&)> installed);
};

// True when the barcode line draws our bars rather than text in its font:
// no font named, "(built-in bars)", or a family that is not installed.
bool drawsOwnBars(const QString& fontName, const std::function<bool(const QString&)>& installed);
// The font text of an encoding as characters to draw: what "Cop&y" copies
// and what a barcode font receives.
QString barcodeFontText(const BarcodeResult& barcode);

// The barcode line at the print position, in the surface's font and
// colour: our bars when `ownBars` (an error word, or a text with nothing
// to draw, goes as text in "Arial" instead), else the font text. The line
// is ended. `bars` is barPattern(barcode.symbol), made once per item.
void drawBarcodeLine(platform::TwipsSurface& surface, const BarcodeResult& barcode,
                     const BarPattern& bars, bool ownBars);

// The settings checked for drawing, or nothing when one of them is out
// ("Settings Error"): margins and gaps not numbers (or beyond any page),
// across above 99, down not a number or above 99, a font size not a number
// or outside 1 to 200, a colour not a whole number from 0 to 15, and for a
// print the number of pages not a number or outside 1 to 99.
struct SheetLayout {
    double left = 0, top = 0, columnGap = 0, rowGap = 0;
    int across = 0, down = 0;
    int pages = 1;
    // Labels per item; 0 never steps.
    int autoCount = 0;
    std::array<platform::SurfaceFont, kTicketLines> fonts;
    std::array<unsigned, kTicketLines> colours{};
};
std::optional<SheetLayout> checkSheet(const TicketSettings& settings, bool forPrint);

enum class SheetEnd { Complete, EndOfSelection };

// The usual least width of a bar (the narrow module) for a symbol, in mm:
// 0.264 for EAN and UPC, 0.25 for EAN 128, 0.191 for the other types.
double leastModuleMm(const BarSymbol& symbol);

// Why our bars of `symbol` at `points` will not scan when printed on dots of
// `dotTwips` (0: twips) in the sheet `layout`, in the operator's words:
// bars thinner than the type's least module, or a symbol with its clear
// margins wider than the pitch of the columns. Empty when they scan.
QString barcodeSizeProblem(const BarSymbol& symbol, const BarPattern& bars, double points,
                           double dotTwips, const SheetLayout& layout);
// The warning for such a problem ("Barcode Size"); it never stops a run.
platform::MsgBoxRequest barcodeSizeBox(const QString& problem);

// The labels of one preview or print watched for bars that will not scan:
// the first item whose bars are found too thin or too wide.
struct BarcodeSizeCheck {
    double dotTwips = 0;
    QString problem;
};

// One sheet of labels on `surface`, from an empty line that opens the page;
// stops before the label that finds the end of the selection, and tells the
// cursor the sheet has ended. With `check` the bars of every item drawn are
// judged until one is found wanting.
SheetEnd drawSheet(platform::TwipsSurface& surface, const SheetLayout& layout,
                   const TicketSettings& settings, StockCursor& cursor,
                   const LabelContext& context, BarcodeSizeCheck* check = nullptr);

// The messages of a run.
platform::MsgBoxRequest settingsErrorBox();
platform::MsgBoxRequest noMoreItemsBox();

struct TicketRun {
    bool settingsError = false; // nothing drawn, nothing shown
    bool noMoreItems = false;   // the selection ran out ("No More Items" shown)
    // A preview: show the listing page and disable the ticket writer (also
    // after "No More Items", with the labels drawn so far).
    bool showPage = false;
    bool printFailed = false; // a print job failed; its message was shown
    int jobs = 0;             // print jobs sent
};

// "Pre&view": one sheet on the listing page, cleared first. Bars that will
// not scan on the ticket printer (context.printerDotTwips) are told once.
TicketRun previewTickets(platform::TwipsSurface& page, const TicketSettings& settings,
                         StockCursor& cursor, const LabelContext& context);

// The ticket printer's place in the printer list: the settings' "Ticket
// Writer print Index No".
int ticketPrinterIndex();

// "&Print": the ticket printer selected by `printerIndex` (an index off the
// printer list keeps the current printer, without a message), then one job
// per page, each oriented by LorP ("Roll" leaves the orientation as it is).
// Bars that will not scan on that printer's dots are told once, before the
// first page that has them is sent; the labels print all the same.
TicketRun printTickets(platform::Printer& printer, int printerIndex, const TicketSettings& settings,
                       StockCursor& cursor, const LabelContext& context);

} // namespace bv::stock
