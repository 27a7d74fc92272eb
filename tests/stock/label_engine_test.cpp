// The label engine on the recorder and the recording printer, stepping
// through a fake stock selection: where labels and their lines go, the
// cycling through the items, the price line, the settings refused, and the
// print jobs.
#include "stock/label_engine.h"

#include "data/schema.h"
#include "platform/dialogs.h"
#include "platform/recording_printer.h"
#include "platform/seams.h"
#include "settings/settings_store.h"
#include "support/till_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace bv::stock;
using bv::platform::DialogScript;
using bv::platform::DrawnText;
using bv::platform::MsgResult;
using bv::platform::RecordingPrinter;
using bv::platform::RecordingSurface;

// The stock window's selection: items "Item 1" to "Item n".
class FakeCursor : public StockCursor {
public:
    // Builds n items numbered from 1. Each barcode is "59012341234" followed by the last digit of
    // the item's number, made with check digits on, so item 1 reads 590123412341 and item 10 reads
    // 590123412340. The barcode result is dereferenced as it comes, so the type named must yield a
    // barcode for that text. Every item has the same four prices.
    explicit FakeCursor(int n, const char* type = "EAN-13") {
        for (int i = 1; i <= n; ++i) {
            TicketItem item;
            item.Barcode = *makeBarcode(QString::fromLatin1(type),
                                        QStringLiteral("59012341234%1").arg(i % 10), true);
            item.ItemName = QStringLiteral("Item %1").arg(i);
            item.StockNo = QStringLiteral("%1").arg(1233 + i);
            item.NormalExcl = QStringLiteral("10.00");
            item.NormalIncl = QStringLiteral("11.00");
            item.SpecialExcl = QStringLiteral("8.00");
            item.SpecialIncl = QStringLiteral("8.80");
            item.Script = QStringLiteral("Script %1").arg(i);
            items.push_back(item);
        }
    }
    // Returns a copy of the item at pos. pos never passes the last item, because next() stops
    // there.
    TicketItem current() override { return items[pos]; }
    // Every call adds to steps, even past the end, so a test can tell that the engine never
    // stepped at all. At the last item pos stays put and end is raised instead, which is how the
    // engine learns that the selection has run out.
    void next() override {
        ++steps;
        if (pos + 1 < items.size())
            ++pos;
        else
            end = true;
    }
    bool endOfSelection() const override { return end; }
    // The run-out tests expect the engine to call this, since they find end false afterwards.
    void clearEndOfSelection() override { end = false; }

    // These are public so a test can replace an item's barcode and read pos, end and steps
    // directly.
    std::vector<TicketItem> items;
    size_t pos = 0;
    bool end = false;
    int steps = 0;
};

// A sheet with only the item name printed, 10 points, no gaps to speak of.
TicketSettings sheet(const char* across, const char* down, const char* autoCount = "No change") {
    // Starts from the fresh settings and overrides the geometry: left margin 100, top margin 200,
    // and 3000 across and 1500 down from one label's origin to the next. As the first test's one
    // text per label shows, the item name is then the only line drawn until a test turns another
    // line on.
    TicketSettings s = TicketSettings::fresh();
    s.LSM = QStringLiteral("100");
    s.TSM = QStringLiteral("200");
    s.GBC = QStringLiteral("3000");
    s.GBR = QStringLiteral("1500");
    s.Across = QString::fromLatin1(across);
    s.Down = QString::fromLatin1(down);
    s.AutoCount = QString::fromLatin1(autoCount);
    s.ItemName = true;
    s.NPIT = false;
    return s;
}

// Keeps only texts that begin "Item " and returns what follows, so a run of labels becomes its
// item numbers in drawing order, such as {"1","1","2"}. Barcode digits and prices are dropped.
QStringList itemNames(const std::vector<DrawnText>& texts) {
    QStringList out;
    for (const DrawnText& t : texts)
        if (t.text.startsWith(QStringLiteral("Item "))) out.append(t.text.mid(5));
    return out;
}

// Joins every page of a job in page order before picking out the item numbers.
QStringList itemNames(const bv::platform::PrintJob& job) {
    std::vector<DrawnText> all;
    for (const auto& page : job.pages)
        all.insert(all.end(), page.begin(), page.end());
    return itemNames(all);
}

// The font check answers true only for names in the list, so with no list every font counts as
// missing. The lambda captures its own copy of the list.
LabelContext context(QStringList installed = {}) {
    LabelContext c;
    c.fontInstalled = [installed](const QString& f) { return installed.contains(f); };
    return c;
}

// Replaces the platform beep with a counter for as long as the object lives, and sets an empty
// beep back on destruction. Beeps can then be counted without sounding.
struct Quiet {
    int beeps = 0;
    Quiet() {
        bv::platform::setBeep([this] { ++beeps; });
    }
    ~Quiet() { bv::platform::setBeep({}); }
};

// One item on a sheet two across and three down gives six labels, each showing only its item name.
// Each label sits at x = 100 + column × 3000 and y = 200 + row × 1500. The labels fill a row at a
// time: 100,200 comes first, then 3100,200. No dialog is expected, since with the count at "No
// change" the item never runs out.
TEST(LabelEngineTest, LabelsStartAtTheirRowAndColumn) {
    RecordingSurface page;
    FakeCursor cursor(1);
    DialogScript dialogs;
    const TicketRun run = previewTickets(page, sheet("2", "3"), cursor, context());
    EXPECT_TRUE(run.showPage);
    std::vector<std::pair<double, double>> origins;
    for (const DrawnText& t : page.texts)
        origins.emplace_back(t.x, t.y);
    EXPECT_EQ(origins,
              (std::vector<std::pair<double, double>>{
                  {100, 200}, {3100, 200}, {100, 1700}, {3100, 1700}, {100, 3200}, {3100, 3200}}));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The expected tops show each line moving the next one down by 24 per point of its own font size.
// The stock line sits at 200 + 10 × 24 = 440, the price line at 440 + 8 × 24 = 632 and the barcode
// at 632 + 12 × 24 = 920. The barcode is a single text rather than bars only because "Barcode
// Font" is given as installed.
TEST(LabelEngineTest, LinesStackByTheirOwnHeightsInTheirOwnFonts) {
    TicketSettings s = sheet("1", "1");
    s.StockNoOn = true;
    s.Invent = QStringLiteral("Inv No");
    s.NPET = s.NPIT = true;
    s.NormalPP = QStringLiteral("Retail Price");
    s.ExclTax = QStringLiteral("excl tax");
    s.InclTax = QStringLiteral("incl tax");
    s.Strikeout = true;
    s.BC = true;
    s.font(TicketLine::StockNo).size = QStringLiteral("8");
    s.font(TicketLine::NormalPrice).size = QStringLiteral("12");
    s.font(TicketLine::NormalPrice).colour = QStringLiteral("12");
    s.font(TicketLine::NormalPrice).bold = true;
    s.font(TicketLine::Barcode).name = QStringLiteral("Barcode Font");
    s.font(TicketLine::Barcode).size = QStringLiteral("20");

    RecordingSurface page;
    FakeCursor cursor(1);
    previewTickets(page, s, cursor, context({QStringLiteral("Barcode Font")}));
    const auto& t = page.texts;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].text, QStringLiteral("Item 1"));
    EXPECT_EQ(t[0].y, 200);
    EXPECT_EQ(t[0].font.size, 10);
    // The stock line is the Invent text, a space, then the stock number 1234, which is 1233 + 1.
    EXPECT_EQ(t[1].text, QStringLiteral("Inv No 1234"));
    EXPECT_EQ(t[1].y, 440);
    EXPECT_EQ(t[1].font.size, 8);
    // The price line, struck through and red (colour 12), its prefix and
    // prices one after the other on one line.
    EXPECT_EQ(t[2].text, QStringLiteral("Retail Price "));
    EXPECT_EQ(t[3].text, QStringLiteral("$10.00 excl tax. $11.00 incl tax"));
    EXPECT_EQ(t[2].y, 632);
    EXPECT_EQ(t[3].y, 632);
    // The prices start after the prefix: 13 characters of "Retail Price " at 120 a character, past
    // the left margin of 100.
    EXPECT_EQ(t[3].x, 100 + 13 * 120);
    for (int i : {2, 3}) {
        EXPECT_EQ(t[i].color, 0xFF0000u);
        EXPECT_TRUE(t[i].font.strikethrough);
        EXPECT_TRUE(t[i].font.bold);
    }
    // The barcode line stays unstruck although Strikeout is on, so the strike reaches only the
    // price line.
    EXPECT_EQ(t[4].y, 920);
    EXPECT_EQ(t[4].font.name, QStringLiteral("Barcode Font"));
    EXPECT_FALSE(t[4].font.strikethrough);
    // A line with no colour set draws in black, 0.
    EXPECT_EQ(t[0].color, 0u);
}

// With ItemName off, only price texts are drawn. The empty normal prefix makes that line start at
// the context's currency symbol, here the pound sign. The special line comes out as two texts, its
// prefix and its price, and only the first text, the normal price, is struck.
TEST(LabelEngineTest, OnlyTheNormalPriceIsStruckAndAnEmptyPrefixStartsWithTheCurrency) {
    TicketSettings s = sheet("1", "1");
    s.ItemName = false;
    s.NPIT = true;
    s.NormalPP.clear();
    s.InclTax = QStringLiteral("incl");
    s.SPET = true;
    s.SpecialPP = QStringLiteral("Special Price");
    s.ExclTax = QStringLiteral("excl");
    s.Strikeout = true;
    RecordingSurface page;
    FakeCursor cursor(1);
    LabelContext c = context();
    c.currencySymbol = QStringLiteral("\u00a3");
    previewTickets(page, s, cursor, c);
    ASSERT_EQ(page.lines(), (QStringList{"\u00a311.00 incl", "Special Price  \u00a38.00 excl"}));
    EXPECT_TRUE(page.texts[0].font.strikethrough);
    EXPECT_FALSE(page.texts[1].font.strikethrough);
    EXPECT_FALSE(page.texts[2].font.strikethrough);
}

// Each case draws one sheet from five items. The count is the number of labels given to each item
// before stepping, so "2" on a 3 × 2 sheet gives items 1 to 3 two labels each. "No change" never
// steps, and "02" is expected to give the same labels as "0", not as "2".
TEST(LabelEngineTest, AutoCountStepsTheItemAfterThatManyLabels) {
    struct Case {
        const char* autoCount;
        const char* across;
        const char* down;
        QStringList items;
    };
    const std::vector<Case> cases = {
        {"2", "3", "2", {"1", "1", "2", "2", "3", "3"}},
        {"1", "3", "1", {"1", "2", "3"}},
        {"No change", "3", "2", {"1", "1", "1", "1", "1", "1"}},
        // 0 would step at the very first label and never again.
        {"0", "3", "1", {"1", "1", "1"}},
        {"02", "3", "1", {"1", "1", "1"}},
    };
    for (const Case& c : cases) {
        RecordingSurface page;
        FakeCursor cursor(5);
        previewTickets(page, sheet(c.across, c.down, c.autoCount), cursor, context());
        // The count text is streamed with each failure so the failing case can be told apart.
        EXPECT_EQ(itemNames(page.texts), c.items) << c.autoCount;
    }
}

// Nine labels at two per item would need five items, but only three exist. The six labels drawn
// are kept and the page is still shown. The run reports no more items, one information dialog
// titled "No More Items" is answered with Ok, and exactly one beep sounds.
TEST(LabelEngineTest, APreviewThatRunsOutOfItemsSaysSoAndShowsWhatItDrew) {
    Quiet quiet;
    DialogScript dialogs;
    dialogs.answer(MsgResult::Ok);
    RecordingSurface page;
    FakeCursor cursor(3);
    const TicketRun run = previewTickets(page, sheet("3", "3", "2"), cursor, context());
    EXPECT_EQ(itemNames(page.texts), (QStringList{"1", "1", "2", "2", "3", "3"}));
    EXPECT_TRUE(run.noMoreItems);
    EXPECT_TRUE(run.showPage);
    EXPECT_FALSE(cursor.end); // set back to 0
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, QStringLiteral("No More Items"));
    EXPECT_EQ(dialogs.shown()[0].msg.icon, bv::platform::MsgIcon::Information);
    EXPECT_EQ(quiet.beeps, 1);
}

// With every line off nothing is drawn, yet the cursor still moves. Four labels at a count of 1
// take it from item 1 to item 4, three steps, which leaves pos at 3.
TEST(LabelEngineTest, EveryLineUntickedGivesAnEmptySheetThatStillSteps) {
    TicketSettings s = sheet("2", "2", "1");
    s.ItemName = false;
    RecordingSurface page;
    FakeCursor cursor(9);
    previewTickets(page, s, cursor, context());
    EXPECT_TRUE(page.texts.empty());
    EXPECT_TRUE(page.rects.empty());
    EXPECT_EQ(cursor.pos, 3u);
}

// Text left on the surface from an earlier draw must be gone after the preview, so the only line
// is the new item name.
TEST(LabelEngineTest, EveryPreviewStartsOnAClearedPage) {
    RecordingSurface page;
    page.Print(QStringLiteral("left over from a failed preview"));
    FakeCursor cursor(1);
    previewTickets(page, sheet("1", "1"), cursor, context());
    EXPECT_EQ(page.lines(), QStringList{QStringLiteral("Item 1")});
}

// Each case breaks one setting and runs it twice, first as a preview and then as a print. Both
// runs must refuse before touching the cursor or the page: one "Settings Error" warning, no texts
// and no steps. For the print, no job may be sent and no document left open. The cases cover text
// that is not a number, an empty field, counts, font sizes and colours out of range, a fractional
// colour and a margin far too large.
TEST(LabelEngineTest, SettingsOutOfRangeAreRefusedBeforeAnythingIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(TicketSettings&)> set;
    };
    const std::vector<Case> cases = {
        {"LSM abc", [](TicketSettings& s) { s.LSM = QStringLiteral("abc"); }},
        {"GBR empty", [](TicketSettings& s) { s.GBR.clear(); }},
        {"Across 100", [](TicketSettings& s) { s.Across = QStringLiteral("100"); }},
        {"Down 100", [](TicketSettings& s) { s.Down = QStringLiteral("100"); }},
        {"Down x", [](TicketSettings& s) { s.Down = QStringLiteral("x"); }},
        {"FS3 0", [](TicketSettings& s) { s.font(TicketLine::NormalPrice).size = "0"; }},
        {"FS6 201", [](TicketSettings& s) { s.font(TicketLine::Script).size = "201"; }},
        {"FC2 16", [](TicketSettings& s) { s.font(TicketLine::StockNo).colour = "16"; }},
        {"FC0 1.5", [](TicketSettings& s) { s.font(TicketLine::Company).colour = "1.5"; }},
        {"LSM far", [](TicketSettings& s) { s.LSM = QStringLiteral("1e300"); }},
    };
    for (const Case& c : cases) {
        TicketSettings s = sheet("2", "2");
        // The change is applied to a fresh sheet each time, so each case has exactly one wrong
        // setting.
        c.set(s);
        {
            // Each half has its own scoped DialogScript, so the preview and the print count their
            // dialogs separately.
            DialogScript dialogs;
            dialogs.answer(MsgResult::Ok);
            RecordingSurface page;
            FakeCursor cursor(3);
            const TicketRun run = previewTickets(page, s, cursor, context());
            EXPECT_TRUE(run.settingsError) << c.what;
            EXPECT_FALSE(run.showPage) << c.what;
            EXPECT_TRUE(page.texts.empty()) << c.what;
            EXPECT_EQ(cursor.steps, 0) << c.what;
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.what;
            EXPECT_EQ(dialogs.shown()[0].msg.title, QStringLiteral("Settings Error"));
            EXPECT_EQ(dialogs.shown()[0].msg.icon, bv::platform::MsgIcon::Warning);
        }
        {
            DialogScript dialogs;
            dialogs.answer(MsgResult::Ok);
            RecordingPrinter printer;
            FakeCursor cursor(3);
            EXPECT_TRUE(printTickets(printer, 0, s, cursor, context()).settingsError) << c.what;
            EXPECT_TRUE(printer.sent.empty()) << c.what;
            EXPECT_FALSE(printer.documentOpen()) << c.what;
        }
    }
    // Across is read from its leading digits: none gives no labels, and
    // that is no error; the number of pages only counts for a print.
    TicketSettings s = sheet("abc", "2");
    // The preview still shows an empty page and raises no dialog. checkSheet with true returns
    // nothing for the same settings.
    s.NoOfPages = QStringLiteral("0");
    DialogScript dialogs;
    RecordingSurface page;
    FakeCursor cursor(3);
    EXPECT_TRUE(previewTickets(page, s, cursor, context()).showPage);
    EXPECT_TRUE(page.texts.empty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(checkSheet(s, true));
    // Text after the leading digits is ignored, so "2 wide" reads as 2 across.
    s.Across = QStringLiteral("2 wide");
    EXPECT_EQ(checkSheet(s, false)->across, 2);
}

// The sheet is three across and one down, two labels per item, two pages, sent to printer 1 of two
// named printers. Each page goes out as a job of its own, and the count restarts on each page.
// Page 1 is 1, 1, 2, and page 2 gives item 2 a fresh pair: 2, 2, 3. Both jobs go to "Labels" in
// landscape, neither as a roll, with one beep at the end and no dialog.
TEST(LabelEngineTest, EachPrintedPageIsAJobOfItsOwnAndCountsAfresh) {
    Quiet quiet;
    RecordingPrinter printer({QStringLiteral("Office"), QStringLiteral("Labels")});
    TicketSettings s = sheet("3", "1", "2");
    s.NoOfPages = QStringLiteral("2");
    s.LorP = QStringLiteral("Landscape");
    FakeCursor cursor(5);
    DialogScript dialogs;
    const TicketRun run = printTickets(printer, 1, s, cursor, context());
    EXPECT_EQ(run.jobs, 2);
    ASSERT_EQ(printer.sent.size(), 2u);
    EXPECT_EQ(itemNames(printer.sent[0]), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(itemNames(printer.sent[1]), (QStringList{"2", "2", "3"}));
    for (const auto& job : printer.sent) {
        EXPECT_EQ(job.printerName, QStringLiteral("Labels"));
        EXPECT_EQ(job.orientation, bv::platform::Orientation::Landscape);
        EXPECT_FALSE(job.roll);
    }
    EXPECT_EQ(quiet.beeps, 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

// The notice the recorder reports must come up in a single dialog for the whole run of three jobs,
// not once per job.
TEST(LabelEngineTest, WhatTheSpoolerSaysOfARunsSheetsIsToldOnce) {
    Quiet quiet;
    RecordingPrinter printer;
    printer.notice = QStringLiteral("The printer \"Recorder\" is stopped.");
    TicketSettings s = sheet("3", "1", "2");
    s.NoOfPages = QStringLiteral("3");
    FakeCursor cursor(9);
    DialogScript dialogs;
    dialogs.answer(MsgResult::Ok);
    EXPECT_EQ(printTickets(printer, 0, s, cursor, context()).jobs, 3);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.text, printer.notice);
}

// Five pages of 1, 1, 2 would need three items, but the cursor holds two, so the second page ends
// after 2, 2. Two jobs are sent, the short page included, and the print stops there. There is one
// "No More Items" dialog, and the end flag is cleared.
TEST(LabelEngineTest, APrintThatRunsOutOfItemsPrintsWhatItDrewAndStops) {
    Quiet quiet;
    DialogScript dialogs;
    dialogs.answer(MsgResult::Ok);
    RecordingPrinter printer;
    TicketSettings s = sheet("3", "1", "2");
    s.NoOfPages = QStringLiteral("5");
    FakeCursor cursor(2);
    const TicketRun run = printTickets(printer, 0, s, cursor, context());
    EXPECT_TRUE(run.noMoreItems);
    ASSERT_EQ(printer.sent.size(), 2u);
    EXPECT_EQ(itemNames(printer.sent[0]), (QStringList{"1", "1", "2"}));
    EXPECT_EQ(itemNames(printer.sent[1]), (QStringList{"2", "2"}));
    EXPECT_FALSE(cursor.end);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.title, QStringLiteral("No More Items"));
    EXPECT_EQ(quiet.beeps, 1); // the run-out beep, not the finishing one
}

// The printer starts on index 1, "Labels", turned to landscape. Index 7 is off the two-printer
// list, so the printer in use stays. A roll keeps the printer's own orientation and sends one job
// whatever the page count. The second print, at index 0 and portrait, is checked to switch both
// the printer and the orientation.
TEST(LabelEngineTest, APrinterIndexOffTheListAndARollKeepWhatThePrinterHas) {
    Quiet quiet;
    RecordingPrinter printer({QStringLiteral("Office"), QStringLiteral("Labels")}, 1);
    printer.PageOrientation = bv::platform::Orientation::Landscape;
    TicketSettings s = sheet("1", "1");
    s.LorP = QStringLiteral("Roll");
    s.NoOfPages = QStringLiteral("3"); // a roll prints one page
    FakeCursor cursor(1);
    DialogScript dialogs;
    printTickets(printer, 7, s, cursor, context());
    ASSERT_EQ(printer.sent.size(), 1u);
    EXPECT_EQ(printer.last().printerName, QStringLiteral("Labels"));
    EXPECT_EQ(printer.last().orientation, bv::platform::Orientation::Landscape);
    EXPECT_TRUE(dialogs.shown().empty());

    s.LorP = QStringLiteral("Portrait");
    s.NoOfPages = QStringLiteral("1");
    printTickets(printer, 0, s, cursor, context());
    EXPECT_EQ(printer.last().printerName, QStringLiteral("Office"));
    EXPECT_EQ(printer.last().orientation, bv::platform::Orientation::Portrait);
}

// The failure text the recorder is set to give comes back in one dialog. The run is marked failed
// and nothing counts as sent. Only one job is tried although three pages were asked for, so the
// print ends at the first failure, and no finishing beep sounds.
TEST(LabelEngineTest, AFailedJobIsReportedAndEndsThePrint) {
    Quiet quiet;
    DialogScript dialogs;
    dialogs.answer(MsgResult::Ok);
    RecordingPrinter printer;
    printer.failNext = QStringLiteral("The printer is off line.");
    TicketSettings s = sheet("1", "1");
    s.NoOfPages = QStringLiteral("3");
    FakeCursor cursor(1);
    const TicketRun run = printTickets(printer, 0, s, cursor, context());
    EXPECT_TRUE(run.printFailed);
    EXPECT_EQ(printer.failed.size(), 1u);
    EXPECT_TRUE(printer.sent.empty());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].msg.text, QStringLiteral("The printer is off line."));
    EXPECT_EQ(quiet.beeps, 0);
}

// An empty font name, the built-in bars name and a font that is not installed all draw the barcode
// as rectangles. Colour 1 comes out as 0x000080. The only text is the thirteen digits under the
// bars: the twelve given plus the check digit 9.
TEST(LabelEngineTest, TheBarcodeLineIsOurBarsUnlessItsFontIsInstalled) {
    TicketSettings s = sheet("1", "1");
    s.ItemName = false;
    s.BC = true;
    s.font(TicketLine::Barcode).colour = QStringLiteral("1");
    for (const char* font : {"", "(built-in bars)", "Missing Barcode Font"}) {
        s.font(TicketLine::Barcode).name = QString::fromLatin1(font);
        RecordingSurface page;
        FakeCursor cursor(1);
        previewTickets(page, s, cursor, context({QStringLiteral("Barcode Font")}));
        EXPECT_GT(page.rects.size(), 20u) << font;
        EXPECT_EQ(page.rects.front().color, 0x000080u);
        // Only the digits under the bars are text.
        QString digits;
        for (const DrawnText& t : page.texts)
            digits += t.text;
        // The digit texts are joined, so it does not matter how many separate texts they are drawn
        // as.
        EXPECT_EQ(digits, QStringLiteral("5901234123419")) << font;
    }

    // The font path: the font text decoded from Windows-1252, in the font.
    s.font(TicketLine::Barcode).name = QStringLiteral("Barcode Font");
    RecordingSurface page;
    FakeCursor cursor(1, "Code 128 - type C");
    cursor.items[0].Barcode =
        *makeBarcode(QStringLiteral("Code 128 - type C"), QStringLiteral("5"), true);
    previewTickets(page, s, cursor, context({QStringLiteral("Barcode Font")}));
    // With the font installed, no rectangles are drawn and the whole barcode is one text. That
    // text is the same string barcodeFontText returns for the barcode.
    EXPECT_TRUE(page.rects.empty());
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, QStringLiteral("\u00aa\u201e5I\u00ac")); // 170 132 53 73 172
    EXPECT_EQ(page.texts[0].text, barcodeFontText(cursor.items[0].Barcode));
    EXPECT_EQ(page.texts[0].font.name, QStringLiteral("Barcode Font"));
    // barcodeFontText is also checked on a Code 93 text containing a space, made without check
    // digits.
    const BarcodeResult spaced =
        *makeBarcode(QStringLiteral("Code 93"), QStringLiteral("A B"), false);
    EXPECT_EQ(barcodeFontText(spaced), QStringLiteral("\u00a7A\u0178B\u00ac")); // 167 .. 159 .. 172
}

// A text EAN-13 cannot encode, here one with a letter, is drawn as the words "Error in code" in
// Arial. It stays text even though the line is set to built-in bars.
TEST(LabelEngineTest, ErrorWordsPrintAsTextNeverAsBars) {
    TicketSettings s = sheet("1", "1");
    s.ItemName = false;
    s.BC = true;
    s.font(TicketLine::Barcode).name = QStringLiteral("(built-in bars)");
    RecordingSurface page;
    FakeCursor cursor(1);
    cursor.items[0].Barcode =
        *makeBarcode(QStringLiteral("EAN-13"), QStringLiteral("40063813339A"), true);
    previewTickets(page, s, cursor, context());
    EXPECT_TRUE(page.rects.empty());
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, QStringLiteral("Error in code"));
    EXPECT_EQ(page.texts[0].font.name, QStringLiteral("Arial"));

    // An unchecked Code 11 text with letters goes to a barcode font as it
    // stands, but Code 11 has no bars for them: it prints as its text.
    cursor.items[0].Barcode = *makeBarcode(QStringLiteral("Code 11"), QStringLiteral("AB"), false);
    // The same page is reused. The preview clears it first, so only the Code 11 text remains,
    // drawn in parentheses.
    previewTickets(page, s, cursor, context());
    EXPECT_TRUE(page.rects.empty());
    EXPECT_EQ(page.lines(), QStringList{QStringLiteral("(AB)")});
}

// setValue accepts the lower-case "fs5", yet differences reports "FS5". Names are therefore
// matched without regard to case and reported in the column's own spelling. An unknown name such
// as "Item" returns false. The difference list does not follow the order in which the values were
// set.
TEST(LabelEngineTest, TheSettingsMapEveryColumnToItsOwnMember) {
    const QStringList columns = ticketSettingsColumns();
    EXPECT_EQ(columns.size(), 30 + 35);
    TicketSettings s;
    // The names shared with other records land on members of their own.
    s.setValue(QStringLiteral("T1"), QStringLiteral("EAN-13"));
    s.setValue(QStringLiteral("YN1"), true);
    s.setValue(QStringLiteral("StockNo"), true);
    s.setValue(QStringLiteral("SPIT"), true);
    s.setValue(QStringLiteral("Script"), QStringLiteral("Fresh daily"));
    s.setValue(QStringLiteral("fs5"), QStringLiteral("24"));
    EXPECT_EQ(s.BarcodeType, QStringLiteral("EAN-13"));
    EXPECT_TRUE(s.CheckDigits);
    EXPECT_TRUE(s.StockNoOn);
    EXPECT_TRUE(s.SPITOn);
    EXPECT_EQ(s.ScriptText, QStringLiteral("Fresh daily"));
    EXPECT_EQ(s.font(TicketLine::Barcode).size, QStringLiteral("24"));
    EXPECT_FALSE(s.setValue(QStringLiteral("Item"), 1));
    // Compared with a default-constructed TicketSettings, only the six columns set above differ.
    EXPECT_EQ(s.differences(TicketSettings{}),
              (QStringList{"StockNo", "SPIT", "YN1", "T1", "Script", "FS5"}));
    // Every column of the stored table, and only those, in its order.
    const bv::data::TableDef* table =
        bv::data::findTable(QStringLiteral("Prefs.mdb"), QStringLiteral("TicketSettings"));
    ASSERT_TRUE(table);
    QStringList stored;
    // Key fields are left out because they are not settings columns.
    for (const auto& f : table->fields)
        if (f.kind != bv::data::FieldKind::Key) stored.append(f.name);
    EXPECT_EQ(stored, columns);
    const TicketSettings fresh = TicketSettings::fresh();
    EXPECT_EQ(fresh.LorP, QStringLiteral("Portrait"));
    EXPECT_EQ(fresh.LSM, QStringLiteral("300"));
    EXPECT_EQ(fresh.font(TicketLine::Script).name, QStringLiteral("Arial"));
    // The fresh settings pass checkSheet even with true, the print check.
    EXPECT_TRUE(checkSheet(fresh, true));
}

TEST(LabelEngineTest, TheTicketPrinterIsTheOneTheSettingsName) {
    // TillFolder gives the test a folder of its own. Settings are reset before and after, so
    // neither the fresh value nor the changed one leaks into other tests. Setting T1 on the
    // Printing2 page to "2" makes the index 2.
    bv::test::TillFolder till;
    ASSERT_TRUE(till.ok()) << till.error().toStdString();
    bv::settings::resetSettings();
    // A fresh till prints on the system's default printer.
    EXPECT_EQ(ticketPrinterIndex(), -1);
    bv::settings::settings().page(bv::settings::Page::Printing2).set(QStringLiteral("T1"), "2");
    EXPECT_EQ(ticketPrinterIndex(), 2);
    bv::settings::resetSettings();
}

} // namespace

// --- bars that will not scan ------------------------------------------------

namespace {

// Twips per printer dot at 203, 300 and 600 dots per inch, with 1440 twips to the inch. At 203 dpi
// a dot is about 7.09 twips, or 0.125 mm.
constexpr double kDots203 = 1440.0 / 203;
constexpr double kDots300 = 1440.0 / 300;
constexpr double kDots600 = 1440.0 / 600;

// The fresh sheet (three across at the fresh pitch) with the barcode line on
// at `size`.
TicketSettings barcodeSheet(const char* size) {
    // The fresh sheet keeps its own margins, gaps and three across. Only the barcode line is
    // turned on, at the size given.
    TicketSettings s = TicketSettings::fresh();
    s.BC = true;
    s.font(TicketLine::Barcode).size = QString::fromLatin1(size);
    return s;
}

QString problemOf(const char* type, const char* text, const char* size, double dots,
                  const char* across = "3") {
    // Builds the layout from checkSheet with false, so the page count is not checked. It then
    // makes the barcode with check digits and returns barcodeSizeProblem's text for that size, dot
    // width and layout. The tests look for each problem's phrase in that text.
    TicketSettings s = barcodeSheet(size);
    s.Across = QString::fromLatin1(across);
    const auto layout = checkSheet(s, false);
    EXPECT_TRUE(layout);
    const BarcodeResult r = *makeBarcode(QString::fromLatin1(type), QString::fromLatin1(text), true);
    EXPECT_FALSE(r.isError()) << type;
    // The size is read back from the settings text as a number.
    return barcodeSizeProblem(r.symbol, barPattern(r.symbol), s.font(TicketLine::Barcode).size.toDouble(),
                              dots, *layout);
}

} // namespace

// The fresh barcode line is built-in bars at size 22, while the text lines stay Arial 10. The
// expected bar widths are exact multiples of a dot, so moduleTwips gives a whole number of dots.
TEST(LabelEngineTest, TheFreshBarcodeLineIsOurBarsAtASizeThatScans) {
    const TicketSettings s = TicketSettings::fresh();
    EXPECT_EQ(s.font(TicketLine::Barcode).name, QString::fromLatin1(kBuiltInBars));
    EXPECT_EQ(s.font(TicketLine::Barcode).size, QStringLiteral("22"));
    // The other lines keep their text face and size.
    EXPECT_EQ(s.font(TicketLine::ItemName).name, QStringLiteral("Arial"));
    EXPECT_EQ(s.font(TicketLine::ItemName).size, QStringLiteral("10"));
    // Three dots at 203 dpi, four at 300.
    EXPECT_DOUBLE_EQ(moduleTwips(22, kDots203), 3 * kDots203);
    EXPECT_DOUBLE_EQ(moduleTwips(22, kDots300), 4 * kDots300);
}

// Each case looks for two phrases in the problem text. "need at least" marks bars thinner than the
// type's least width, and "runs into its neighbour" marks a barcode wider than a column. Both may
// appear, as in the last case. A dot width of 0 is the fine grid, where size 10 is still too thin.
TEST(LabelEngineTest, BarsBelowTheTypesLeastWidthOrWiderThanTheColumnAreTold) {
    struct Case {
        const char* what;
        const char* type;
        const char* text;
        const char* size;
        double dots;
        const char* across;
        bool thin;
        bool wide;
    };
    const std::vector<Case> cases = {
        {"fresh EAN-13, 203 dpi", "EAN-13", "400638133393", "22", kDots203, "3", false, false},
        {"fresh EAN+5, 300 dpi", "EAN+5", "40063813339312345", "22", kDots300, "3", false, false},
        {"the old size, 203 dpi", "EAN-13", "400638133393", "10", kDots203, "3", true, false},
        {"the old size, fine grid", "Code 39", "AB", "10", 0, "3", true, false},
        // 3 dots at 300 dpi: 0.254 mm, enough for Code 39, not for EAN.
        {"Code 39 at 16, 300 dpi", "Code 39", "AB", "16", kDots300, "3", false, false},
        {"EAN-13 at 16, 300 dpi", "EAN-13", "400638133393", "16", kDots300, "3", true, false},
        // 5 dots at 600 dpi: 0.212 mm, enough for Code 128, not for EAN 128.
        {"Code 128 at 14, 600 dpi", "Code 128 - type B", "AB", "14", kDots600, "3", false, false},
        {"EAN 128 at 14, 600 dpi", "EAN 128 - type B", "10AB", "14", kDots600, "3", true, false},
        {"long Code 39, 3 across", "Extended Code 39", "Brevant", "22", kDots203, "3", false, true},
        {"long Code 39, 1 across", "Extended Code 39", "Brevant", "22", kDots203, "1", false, false},
        {"both", "Extended Code 39", "Brevant shelf labels", "10", kDots203, "2", true, true},
    };
    for (const Case& c : cases) {
        const QString p = problemOf(c.type, c.text, c.size, c.dots, c.across);
        EXPECT_EQ(p.contains(QStringLiteral("need at least")), c.thin) << c.what << ": " << p.toStdString();
        EXPECT_EQ(p.contains(QStringLiteral("runs into its neighbour")), c.wide)
            << c.what << ": " << p.toStdString();
    }
    // In the operator's words, with the size that would do.
    EXPECT_EQ(problemOf("EAN-13", "400638133393", "10", kDots203),
              QStringLiteral("At size 10 the bars of the barcode print 0.125 mm wide on this "
                             "printer, and EAN and UPC barcodes need at least 0.264 mm, so the "
                             "labels may not scan. Choose a barcode size of 22 or more."));
    // The width told includes the clear margins. The same barcode at one across raises no problem,
    // as the case list expects.
    EXPECT_EQ(problemOf("Extended Code 39", "Brevant", "22", kDots203),
              QStringLiteral("The barcode is 103.2 mm wide with its clear margins, wider than the "
                             "67.0 mm from one column of labels to the next, so it runs into its "
                             "neighbour and neither may scan. Choose a smaller barcode size, fewer "
                             "labels across or a wider column gap."));
}

// Told once in a run, on the printer's own dots, and the labels print all
// the same; a preview judges them on the dots the context gives (the
// ticket printer's), and shows the page.
TEST(LabelEngineTest, TheBarcodeSizeWarningComesOncePerRunAndNeverStopsIt) {
    // The sheet is 3 × 2, one label per item, two pages, with the barcode at size 20. Printer 0's
    // dot is 1.2 twips and printer 1's is the 203 dpi dot. On printer 1, one "Barcode Size"
    // warning covers both jobs, and both jobs are still sent with their bars drawn.
    Quiet quiet;
    TicketSettings s = barcodeSheet("20");
    s.Across = QStringLiteral("3");
    s.Down = QStringLiteral("2");
    s.AutoCount = QStringLiteral("1");
    s.NoOfPages = QStringLiteral("2");
    {
        RecordingPrinter printer({QStringLiteral("Office"), QStringLiteral("Labels")}, 0);
        // dotTwips lists each printer's dot in twips, by printer index.
        printer.dotTwips = {1.2, kDots203};
        FakeCursor cursor(20);
        DialogScript dialogs;
        const TicketRun run = printTickets(printer, 1, s, cursor, context());
        EXPECT_EQ(run.jobs, 2);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].msg.title, QStringLiteral("Barcode Size"));
        EXPECT_EQ(dialogs.shown()[0].msg.icon, bv::platform::MsgIcon::Warning);
        EXPECT_TRUE(dialogs.shown()[0].msg.text.startsWith(QStringLiteral("At size 20 the bars")));
        EXPECT_EQ(printer.sent.size(), 2u);
        EXPECT_FALSE(printer.sent[0].rects.front().empty());
    }
    {
        // The same labels on the office printer's 1200 dpi are 14 dots wide.
        RecordingPrinter printer({QStringLiteral("Office"), QStringLiteral("Labels")}, 0);
        printer.dotTwips = {1.2, kDots203};
        FakeCursor cursor(20);
        DialogScript dialogs;
        // Both blocks start the recorder on printer 0, so the warning follows the index chosen for
        // the run, not the printer selected beforehand.
        EXPECT_EQ(printTickets(printer, 0, s, cursor, context()).jobs, 2);
        EXPECT_TRUE(dialogs.shown().empty());
    }
    // A preview takes its dot from the context. The 203 dpi dot warns once and the 1.2-twip dot
    // does not, and in both cases the page is shown with bars.
    for (const double dots : {kDots203, 1.2}) {
        RecordingSurface page;
        FakeCursor cursor(20);
        DialogScript dialogs;
        LabelContext c = context();
        c.printerDotTwips = dots;
        EXPECT_TRUE(previewTickets(page, s, cursor, c).showPage);
        EXPECT_EQ(dialogs.shown().size(), dots == 1.2 ? 0u : 1u) << dots;
        EXPECT_FALSE(page.rects.empty());
    }
    // A barcode font draws its own bars: nothing to judge.
    s.font(TicketLine::Barcode).name = QStringLiteral("Barcode Font");
    // Size 8 would be far too thin as bars, so an empty dialog list shows that the font path skips
    // the check.
    s.font(TicketLine::Barcode).size = QStringLiteral("8");
    RecordingSurface page;
    FakeCursor cursor(20);
    DialogScript dialogs;
    previewTickets(page, s, cursor, context({QStringLiteral("Barcode Font")}));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().msg.title.toStdString();
}

// dotTwipsOf reads any listed printer's dot without changing the printer in use. The system
// default and an index off the list both give the dot of the printer in use, which becomes the 203
// dpi one after selectPrinter(1).
TEST(LabelEngineTest, APrintersDotIsKnownWithoutSelectingIt) {
    RecordingPrinter printer({QStringLiteral("Office"), QStringLiteral("Labels")}, 0);
    printer.dotTwips = {1.2, kDots203};
    EXPECT_DOUBLE_EQ(printer.dotTwipsOf(1), kDots203);
    EXPECT_EQ(printer.printerIndex(), 0);
    EXPECT_DOUBLE_EQ(printer.TwipsPerPixel(), 1.2);
    // The system's default, and an index off the list: the printer in use.
    EXPECT_DOUBLE_EQ(printer.dotTwipsOf(bv::platform::kSystemDefaultPrinter), 1.2);
    EXPECT_DOUBLE_EQ(printer.dotTwipsOf(7), 1.2);
    ASSERT_TRUE(printer.selectPrinter(1));
    EXPECT_DOUBLE_EQ(printer.TwipsPerPixel(), kDots203);
    EXPECT_DOUBLE_EQ(printer.dotTwipsOf(7), kDots203);
}
