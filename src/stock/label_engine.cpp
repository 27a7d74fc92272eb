#include "stock/label_engine.h"

#include "core/state.h"
#include "data/number_text.h"
#include "platform/cp1252.h"
#include "platform/printer.h"
#include "platform/seams.h"
#include "platform/twips_surface.h"
#include "settings/settings_store.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace bv::stock {

namespace {

using platform::SurfaceFont;
using platform::TwipsSurface;

// Far beyond any sheet of labels; a margin past it would only push the
// labels off every page, and positions that far out cannot be painted.
constexpr double kFarTwips = 1e6;
constexpr int kMostAcrossOrDown = 99;
constexpr int kMostPages = 99;

std::optional<double> strictNumber(const QString& text) {
    if (!data::isStrictNumber(text)) return std::nullopt;
    return data::parseNumber(text);
}

std::optional<double> position(const QString& text) {
    const auto v = strictNumber(text);
    if (!v || std::fabs(*v) > kFarTwips) return std::nullopt;
    return v;
}

// A count of labels or rows: whole ones, none below one.
int count(double v) {
    return v < 1 ? 0 : static_cast<int>(std::floor(v));
}

// The counter steps the item when its decimal text equals AutoCount's text:
// only a plain number from 1 up ever does.
int autoCountOf(const QString& text) {
    if (text.isEmpty() || text.size() > 6 || text.front() == u'0') return 0;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F) return 0;
    return text.toInt();
}

void endLineAt(TwipsSurface& s, double x, const QString& text) {
    s.CurrentX = x;
    s.Print(text);
}

// The price line: the prefix, then the prices asked for.
QString priceText(const QString& currency, const QString& excl, const QString& incl,
                  const TicketSettings& st, bool withExcl, bool withIncl) {
    const QString e = currency + excl + QLatin1Char(' ') + st.ExclTax;
    const QString i = currency + incl + QLatin1Char(' ') + st.InclTax;
    if (withExcl && withIncl) return e + QStringLiteral(". ") + i;
    return withExcl ? e : i;
}

void priceLine(TwipsSurface& s, double x, const QString& prefix, const QString& prices) {
    s.CurrentX = x;
    if (!prefix.isEmpty()) s.Print(prefix + QLatin1Char(' '), false);
    s.Print(prices);
}

// The item of the labels being drawn, with its bars worked out once.
struct LabelItem {
    TicketItem item;
    BarPattern bars;

    explicit LabelItem(TicketItem i) : item(std::move(i)), bars(barPattern(item.Barcode.symbol)) {}
};

void setLineFont(TwipsSurface& s, const SheetLayout& layout, TicketLine line) {
    const auto i = static_cast<size_t>(line);
    s.Font = layout.fonts[i];
    s.ForeColor = layout.colours[i];
}

void drawLabel(TwipsSurface& s, double x, const SheetLayout& layout, const TicketSettings& st,
               const LabelItem& label, bool ownBars, const LabelContext& ctx) {
    const TicketItem& item = label.item;
    setLineFont(s, layout, TicketLine::Company);
    if (st.Coy) endLineAt(s, x, st.Company);
    setLineFont(s, layout, TicketLine::ItemName);
    if (st.ItemName) endLineAt(s, x, item.ItemName);
    setLineFont(s, layout, TicketLine::StockNo);
    if (st.StockNoOn) endLineAt(s, x, st.Invent + QLatin1Char(' ') + item.StockNo);
    setLineFont(s, layout, TicketLine::NormalPrice);
    if (st.NPET || st.NPIT) {
        s.Font.strikethrough = st.Strikeout;
        priceLine(
            s, x, st.NormalPP,
            priceText(ctx.currencySymbol, item.NormalExcl, item.NormalIncl, st, st.NPET, st.NPIT));
        s.Font.strikethrough = false;
    }
    setLineFont(s, layout, TicketLine::SpecialPrice);
    if (st.SPET || st.SPITOn)
        priceLine(s, x, st.SpecialPP,
                  priceText(ctx.currencySymbol, item.SpecialExcl, item.SpecialIncl, st, st.SPET,
                            st.SPITOn));
    setLineFont(s, layout, TicketLine::Script);
    if (st.ScriptOn) endLineAt(s, x, item.Script);
    setLineFont(s, layout, TicketLine::Barcode);
    if (st.BC) {
        s.CurrentX = x;
        drawBarcodeLine(s, item.Barcode, label.bars, ownBars);
    }
}

} // namespace

LabelContext LabelContext::fromState(std::function<bool(const QString&)> installed) {
    LabelContext c;
    c.currencySymbol = core::state().settings.CurrencySymbol;
    c.fontInstalled = std::move(installed);
    return c;
}

bool drawsOwnBars(const QString& fontName, const std::function<bool(const QString&)>& installed) {
    if (fontName.trimmed().isEmpty() || fontName == QLatin1String(kBuiltInBars)) return true;
    return !installed || !installed(fontName);
}

QString barcodeFontText(const BarcodeResult& barcode) {
    return platform::fromCp1252(barcode.BarcodeText);
}

void drawBarcodeLine(TwipsSurface& s, const BarcodeResult& barcode, const BarPattern& bars,
                     bool ownBars) {
    if (ownBars && !barcode.isError() && !bars.empty()) {
        drawBars(s, bars, s.Font.size);
        return;
    }
    // Words, never bars: an error word, or a text our bars cannot show,
    // goes in a text face when the barcode font is not there to draw it.
    const SurfaceFont font = s.Font;
    if (ownBars) s.Font.name = QStringLiteral("Arial");
    s.Print(barcodeFontText(barcode));
    s.Font = font;
}

std::optional<SheetLayout> checkSheet(const TicketSettings& st, bool forPrint) {
    SheetLayout l;
    const auto left = position(st.LSM);
    const auto top = position(st.TSM);
    const auto columnGap = position(st.GBC);
    const auto rowGap = position(st.GBR);
    if (!left || !top || !columnGap || !rowGap) return std::nullopt;
    l.left = *left;
    l.top = *top;
    l.columnGap = *columnGap;
    l.rowGap = *rowGap;

    // Across is read from its leading digits: a text without any gives no
    // labels across.
    const double across = data::parseNumber(st.Across);
    const auto down = strictNumber(st.Down);
    if (across > kMostAcrossOrDown || !down || *down > kMostAcrossOrDown) return std::nullopt;
    l.across = count(across);
    l.down = count(*down);

    if (forPrint && st.LorP != QLatin1String("Roll")) {
        const auto pages = strictNumber(st.NoOfPages);
        if (!pages || *pages < 1 || *pages > kMostPages) return std::nullopt;
        l.pages = count(*pages);
    }
    l.autoCount = autoCountOf(st.AutoCount);

    for (int i = 0; i < kTicketLines; ++i) {
        const TicketLineFont& f = st.Fonts[static_cast<size_t>(i)];
        const auto size = strictNumber(f.size);
        const auto colour = strictNumber(f.colour);
        if (!size || *size < 1 || *size > 200) return std::nullopt;
        if (!colour || *colour != std::floor(*colour) || *colour < 0 || *colour > 15)
            return std::nullopt;
        l.fonts[static_cast<size_t>(i)] = SurfaceFont{f.name, *size, f.bold, f.italic};
        l.colours[static_cast<size_t>(i)] = platform::qbColor(static_cast<int>(*colour));
    }
    return l;
}

double leastModuleMm(const BarSymbol& symbol) {
    switch (symbol.kind) {
    case Symbology::Ean13:
    case Symbology::Ean8:
    case Symbology::UpcA:
    case Symbology::UpcE:
        return 0.264;
    case Symbology::Code128:
        // EAN 128 is Code 128 with FNC1 after the start.
        return symbol.values.size() > 1 && symbol.values[1] == 102 ? 0.25 : 0.191;
    default:
        return 0.191;
    }
}

namespace {

constexpr double kMmPerTwip = 25.4 / platform::kTwipsPerInch;

QString mm(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

QString typeWords(const BarSymbol& symbol) {
    switch (symbol.kind) {
    case Symbology::Ean13:
    case Symbology::Ean8:
    case Symbology::UpcA:
    case Symbology::UpcE:
        return QStringLiteral("EAN and UPC barcodes");
    case Symbology::Code128:
        return leastModuleMm(symbol) > 0.2 ? QStringLiteral("EAN 128 barcodes")
                                           : QStringLiteral("this type of barcode");
    default:
        return QStringLiteral("this type of barcode");
    }
}

} // namespace

QString barcodeSizeProblem(const BarSymbol& symbol, const BarPattern& bars, double points,
                           double dotTwips, const SheetLayout& layout) {
    if (bars.empty() || !(points > 0)) return {};
    if (!(dotTwips > 0)) dotTwips = 1;
    QStringList problems;
    const double least = leastModuleMm(symbol);
    const double module = moduleTwips(points, dotTwips) * kMmPerTwip;
    // A hair's tolerance, so that a module of exactly the least width passes.
    if (module < least - 1e-9) {
        int size = 1;
        while (size < 200 && moduleTwips(size, dotTwips) * kMmPerTwip < least - 1e-9)
            ++size;
        problems << QStringLiteral("At size %1 the bars of the barcode print %2 mm wide on this "
                                   "printer, and %3 need at least %4 mm, so the labels may not "
                                   "scan. Choose a barcode size of %5 or more.")
                        .arg(QString::number(points), mm(module, 3), typeWords(symbol),
                             QString::number(least), QString::number(size));
    }
    if (layout.across > 1) {
        const double width =
            (bars.quietLeft + bars.width + bars.quietRight) * moduleTwips(points, dotTwips);
        if (width > layout.columnGap)
            problems << QStringLiteral("The barcode is %1 mm wide with its clear margins, wider "
                                       "than the %2 mm from one column of labels to the next, so "
                                       "it runs into its neighbour and neither may scan. Choose a "
                                       "smaller barcode size, fewer labels across or a wider "
                                       "column gap.")
                            .arg(mm(width * kMmPerTwip, 1),
                                 mm(std::max(0.0, layout.columnGap) * kMmPerTwip, 1));
    }
    return problems.join(QStringLiteral("\n\n"));
}

platform::MsgBoxRequest barcodeSizeBox(const QString& problem) {
    return {problem, QStringLiteral("Barcode Size"), platform::MsgIcon::Warning};
}

namespace {

SheetEnd drawLabels(TwipsSurface& s, const SheetLayout& layout, const TicketSettings& st,
                    StockCursor& cursor, const LabelContext& ctx, BarcodeSizeCheck* check) {
    const bool ownBars = drawsOwnBars(st.font(TicketLine::Barcode).name, ctx.fontInstalled);
    s.Print();
    s.CurrentX = layout.left;
    s.CurrentY = layout.top;
    int counter = -1;
    std::optional<LabelItem> label;
    for (int i = 1; i <= layout.down; ++i) {
        const double rowY = layout.top + (i - 1) * layout.rowGap;
        for (int j = 1; j <= layout.across; ++j) {
            ++counter;
            if (layout.autoCount > 0 && counter == layout.autoCount) {
                cursor.next();
                label.reset();
                counter = 0;
            }
            if (cursor.endOfSelection()) return SheetEnd::EndOfSelection;
            if (!label) {
                label.emplace(cursor.current());
                if (check && check->problem.isEmpty() && ownBars && st.BC &&
                    !label->item.Barcode.isError())
                    check->problem = barcodeSizeProblem(
                        label->item.Barcode.symbol, label->bars,
                        layout.fonts[static_cast<size_t>(TicketLine::Barcode)].size,
                        check->dotTwips, layout);
            }
            s.CurrentY = rowY;
            drawLabel(s, layout.left + (j - 1) * layout.columnGap, layout, st, *label, ownBars,
                      ctx);
        }
    }
    return SheetEnd::Complete;
}

} // namespace

SheetEnd drawSheet(TwipsSurface& s, const SheetLayout& layout, const TicketSettings& st,
                   StockCursor& cursor, const LabelContext& ctx, BarcodeSizeCheck* check) {
    const SheetEnd end = drawLabels(s, layout, st, cursor, ctx, check);
    cursor.sheetEnded();
    return end;
}

platform::MsgBoxRequest settingsErrorBox() {
    return {QStringLiteral("There is some error with your settings (eg: Alpha instead of "
                           "Numerals). Please remedy and retry."),
            QStringLiteral("Settings Error"), platform::MsgIcon::Warning};
}

platform::MsgBoxRequest noMoreItemsBox() {
    return {QStringLiteral("The last item in your Inventory Database selection has been "
                           "reached. If you want to print more tickets using cycling inventory "
                           "data, please Close this form and reset the database to your "
                           "requirements (eg: go to First record) then repeat procedure."),
            QStringLiteral("No More Items"), platform::MsgIcon::Information};
}

namespace {

void sayNoMoreItems(StockCursor& cursor) {
    platform::beep();
    platform::MsgBox(noMoreItemsBox());
    cursor.clearEndOfSelection();
}

// Tells a problem found with the bars, once in a run.
void sayBarcodeSize(const BarcodeSizeCheck& check, bool& told) {
    if (told || check.problem.isEmpty()) return;
    told = true;
    platform::MsgBox(barcodeSizeBox(check.problem));
}

} // namespace

TicketRun previewTickets(TwipsSurface& page, const TicketSettings& st, StockCursor& cursor,
                         const LabelContext& ctx) {
    TicketRun run;
    // Every preview starts on an empty page, whatever a failed one left.
    page.Cls();
    const std::optional<SheetLayout> layout = checkSheet(st, false);
    if (!layout) {
        run.settingsError = true;
        platform::MsgBox(settingsErrorBox());
        return run;
    }
    BarcodeSizeCheck check{ctx.printerDotTwips, {}};
    const SheetEnd end = drawSheet(page, *layout, st, cursor, ctx, &check);
    bool told = false;
    sayBarcodeSize(check, told);
    if (end == SheetEnd::EndOfSelection) {
        run.noMoreItems = true;
        sayNoMoreItems(cursor);
    }
    run.showPage = true;
    return run;
}

int ticketPrinterIndex() {
    const double index = settings::settings().number(QStringLiteral("T1"));
    return std::fabs(index) < 1e6 ? static_cast<int>(std::nearbyint(index)) : -1;
}

TicketRun printTickets(platform::Printer& p, int printerIndex, const TicketSettings& st,
                       StockCursor& cursor, const LabelContext& ctx) {
    TicketRun run;
    // Each sheet is a job of its own: what the spooler says of them is told
    // once for the run.
    platform::PrintNotices notices;
    // An index that names no printer keeps the one in use, and the labels
    // go there without a word.
    (void)p.selectPrinter(printerIndex);
    const std::optional<SheetLayout> layout = checkSheet(st, true);
    if (!layout) {
        run.settingsError = true;
        platform::MsgBox(settingsErrorBox());
        p.KillDoc();
        return run;
    }
    BarcodeSizeCheck check{p.TwipsPerPixel(), {}};
    bool told = false;
    for (int page = 1; page <= layout->pages; ++page) {
        // A sheet of labels is a page, never a receipt roll.
        p.Roll = false;
        if (st.LorP == QLatin1String("Portrait"))
            p.PageOrientation = platform::Orientation::Portrait;
        else if (st.LorP == QLatin1String("Landscape"))
            p.PageOrientation = platform::Orientation::Landscape;
        const SheetEnd end = drawSheet(p, *layout, st, cursor, ctx, &check);
        sayBarcodeSize(check, told);
        if (end == SheetEnd::EndOfSelection) {
            run.noMoreItems = true;
            sayNoMoreItems(cursor);
        }
        // The labels drawn so far are printed, even when the items ran out.
        const platform::PrintResult sent = p.EndDoc();
        if (!sent) {
            run.printFailed = true;
            platform::MsgBox(sent.message, platform::MsgIcon::Critical,
                             QString::fromLatin1(platform::kPrinterErrorTitle));
            return run;
        }
        ++run.jobs;
        if (run.noMoreItems) return run;
    }
    platform::beep();
    return run;
}

} // namespace bv::stock
