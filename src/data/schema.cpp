#include "data/schema.h"

#include "data/data_path.h"

#include "platform/db.h"

#include <QSet>

#include <algorithm>

#include <initializer_list>

namespace bv::data {

namespace {

using bv::platform::quoteIdentifier;

// ------------------------------------------------------------ field makers

FieldDef key() {
    return {QStringLiteral("ID"), FieldKind::Key, 0, 1};
}

FieldDef text(const QString& name, int maxLength = 0, const QVariant& initial = {}) {
    return {name, FieldKind::Text, maxLength, initial};
}

FieldDef maskedText(const QString& name, int maxLength = 0) {
    FieldDef f = text(name, maxLength);
    f.masked = true;
    return f;
}

FieldDef numText(const QString& name, const QVariant& initial = {}) {
    return {name, FieldKind::NumText, 0, initial};
}

FieldDef flag(const QString& name, int initial = 0) {
    return {name, FieldKind::Flag, 0, initial};
}

FieldDef of(const QString& name, FieldKind kind, const QVariant& initial = {}) {
    return {name, kind, 0, initial};
}

// prefix + from .. prefix + to, all alike.
void numbered(std::vector<FieldDef>& out, const QString& prefix, int from, int to,
              const FieldDef& like, const QString& suffix = {}) {
    for (int i = from; i <= to; ++i) {
        FieldDef f = like;
        f.name = prefix + QString::number(i) + suffix;
        out.push_back(f);
    }
}

// Group01 .. Group20 style: two-digit numbers.
void numbered2(std::vector<FieldDef>& out, const QString& prefix, int from, int to,
               const FieldDef& like) {
    for (int i = from; i <= to; ++i) {
        FieldDef f = like;
        f.name = prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        out.push_back(f);
    }
}

// The settings "number" fields with their given initial texts, one per name.
void numTexts(std::vector<FieldDef>& out, std::initializer_list<const char*> names,
              std::initializer_list<const char*> initials) {
    auto init = initials.begin();
    for (const char* name : names) {
        out.push_back(numText(QString::fromLatin1(name), QString::fromLatin1(*init)));
        ++init;
    }
}

void flags(std::vector<FieldDef>& out, std::initializer_list<const char*> names, int initial = 0) {
    for (const char* name : names)
        out.push_back(flag(QString::fromLatin1(name), initial));
}

void ofKind(std::vector<FieldDef>& out, FieldKind kind, std::initializer_list<const char*> names) {
    for (const char* name : names)
        out.push_back(of(QString::fromLatin1(name), kind));
}

// A single-row table needs a value for every field: text starts empty and
// numbers and flags start at 0 unless the layout says otherwise, so no field
// of a fresh record is NULL.
void fillInitials(TableDef& t) {
    if (!t.singleRow) return;
    for (FieldDef& f : t.fields) {
        if (f.initial.isValid()) continue;
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::NumText:
        case FieldKind::Date:
        case FieldKind::DateTime:
            f.initial = QString(QLatin1String(""));
            break;
        case FieldKind::Number:
        case FieldKind::Money:
            f.initial = 0.0;
            break;
        default:
            f.initial = 0;
        }
    }
}

// ---------------------------------------------------------------- tables

TableDef stockItems() {
    TableDef t{QStringLiteral("Stock.mdb"), QStringLiteral("Table1"), false, {key()}};
    auto& f = t.fields;
    f.push_back(text(QStringLiteral("Item"), 50));
    f.push_back(text(QStringLiteral("Group"), 50));
    f.push_back(text(QStringLiteral("Category"), 50));
    f.push_back(text(QStringLiteral("LongDescript"), 250));
    f.push_back(text(QStringLiteral("BarcodeNo"), 30));
    f.push_back(text(QStringLiteral("StockNo"), 30));
    f.push_back(text(QStringLiteral("Supplier"), 30));
    f.push_back(text(QStringLiteral("Unit"), 10));
    f.push_back(text(QStringLiteral("Notes")));
    f.push_back(text(QStringLiteral("PriceCat")));
    numbered(f, QStringLiteral("UserDef"), 1, 5, text({}), QStringLiteral("A"));
    ofKind(f, FieldKind::Number, {"Cost", "StockCount", "LowStockAlarm", "Reorder", "StockValue"});
    f.push_back(text(QStringLiteral("PriceGroup")));
    // The price block, level by level: A, B, C and Special.
    ofKind(f, FieldKind::Number,
           {"PriceExclTax", "PriceExclTaxB", "PriceExclTaxC", "SpecExcl", "PriceInclTax",
            "PriceInclTaxB", "PriceInclTaxC", "SpecIncl"});
    ofKind(f, FieldKind::Money, {"SPITA", "SPITB", "SPITC", "SPITS"});
    ofKind(f, FieldKind::Number,
           {"Margin", "MarginB", "MarginC", "SpecMargin", "TaxRate", "TaxRateB", "TaxRateC",
            "TaxRateS", "Tax2Rate", "Tax2RateB", "Tax2RateC", "Tax2RateS", "HandPrice",
            "HandPriceB", "HandPriceC", "SpecHandPrice"});
    flags(f, {"UseSpecial", "UseSpecialB", "UseSpecialC", "Special", "TaxExempt", "TaxExemptB",
              "TaxExemptC", "TaxExemptSpec"});
    return t;
}

// Ours: the till's price level, kept apart from the first stock row that is
// its home, since a trash of the stock table takes that row (stock_table.h).
// Files made before it get it at first use.
TableDef keptPriceLevel() {
    TableDef t{QStringLiteral("Stock.mdb"), QStringLiteral("PriceLevel"), true, {key()}};
    t.fields.push_back(text(QStringLiteral("PriceGroup")));
    return t;
}

// Customers and suppliers share one layout; only the number field differs.
TableDef party(const QString& table, const QString& numberField) {
    TableDef t{QStringLiteral("Customer.mdb"), table, false, {key()}};
    auto& f = t.fields;
    f.push_back(text(numberField, 20));
    f.push_back(text(QStringLiteral("MrMrs"), 50));
    f.push_back(text(QStringLiteral("Surname"), 50));
    f.push_back(text(QStringLiteral("Company"), 60));
    f.push_back(text(QStringLiteral("Address1"), 50));
    f.push_back(text(QStringLiteral("Address2"), 50));
    f.push_back(text(QStringLiteral("City"), 50));
    f.push_back(text(QStringLiteral("State"), 50));
    f.push_back(text(QStringLiteral("Phone"), 20));
    f.push_back(text(QStringLiteral("Fax"), 20));
    f.push_back(of(QStringLiteral("NormalDC"), FieldKind::Number));
    f.push_back(text(QStringLiteral("PriceGroup")));
    f.push_back(of(QStringLiteral("Balance"), FieldKind::Money));
    f.push_back(text(QStringLiteral("Notes")));
    numbered(f, QStringLiteral("UserDef"), 1, 5, text({}), QStringLiteral("A"));
    return t;
}

TableDef accountEntries(const QString& table, const QString& numberField,
                        const QString& surnameField) {
    TableDef t{QStringLiteral("Customer.mdb"), table, false, {key()}};
    auto& f = t.fields;
    f.push_back(text(numberField));
    f.push_back(text(surnameField));
    f.push_back(text(QStringLiteral("Company")));
    f.push_back(of(QStringLiteral("Date"), FieldKind::DateTime));
    ofKind(f, FieldKind::Money, {"Invoice", "Received", "Balance"});
    f.push_back(maskedText(QStringLiteral("Details")));
    f.push_back(flag(QStringLiteral("Layby")));
    return t;
}

// The serial number is 32-bit wherever it is stored: a 16-bit counter would
// run out after 32767 sales, and every table that copies it must hold what
// the counter holds.
FieldDef refNumber() {
    return of(QStringLiteral("RefNumber"), FieldKind::Int32);
}

// Exports read these columns by position: the order is fixed.
TableDef saleLines() {
    TableDef t{QStringLiteral("SalesTmp.mdb"), QStringLiteral("Sales"), false, {key()}};
    auto& f = t.fields;
    f.push_back(of(QStringLiteral("SaleDate"), FieldKind::Date));
    f.push_back(text(QStringLiteral("StockNo")));
    f.push_back(text(QStringLiteral("Description")));
    f.push_back(of(QStringLiteral("Quantity"), FieldKind::Number));
    f.push_back(of(QStringLiteral("Price"), FieldKind::Money));
    f.push_back(text(QStringLiteral("Unit")));
    f.push_back(of(QStringLiteral("Total"), FieldKind::Money));
    f.push_back(text(QStringLiteral("UserName")));
    f.push_back(text(QStringLiteral("Customer")));
    f.push_back(refNumber());
    f.push_back(of(QStringLiteral("Profit"), FieldKind::Number));
    f.push_back(of(QStringLiteral("Tax"), FieldKind::Number));
    return t;
}

// Exports read these columns by position: the order is fixed.
TableDef saleSummaries() {
    TableDef t{QStringLiteral("Sales.mdb"), QStringLiteral("Sales"), false, {key()}};
    auto& f = t.fields;
    f.push_back(of(QStringLiteral("SaleDate"), FieldKind::Date));
    ofKind(f, FieldKind::Money, {"Gross", "Discount", "Purchase", "Cash", "Other", "Charge"});
    f.push_back(maskedText(QStringLiteral("CCNo")));
    f.push_back(text(QStringLiteral("UserName")));
    f.push_back(text(QStringLiteral("Customer")));
    f.push_back(refNumber());
    f.push_back(of(QStringLiteral("Recd"), FieldKind::Money));
    f.push_back(of(QStringLiteral("Outstand"), FieldKind::Number));
    f.push_back(text(QStringLiteral("Type")));
    f.push_back(maskedText(QStringLiteral("Payments"), 250));
    f.push_back(of(QStringLiteral("Profit"), FieldKind::Number));
    f.push_back(of(QStringLiteral("Tax"), FieldKind::Number));
    return t;
}

TableDef pendingLines() {
    TableDef t{QStringLiteral("SalesTmp.mdb"), QStringLiteral("Temporary"), false, {key()}};
    auto& f = t.fields;
    f.push_back(of(QStringLiteral("SaleDate"), FieldKind::Date));
    f.push_back(text(QStringLiteral("UserName")));
    f.push_back(text(QStringLiteral("Customer")));
    f.push_back(refNumber());
    f.push_back(text(QStringLiteral("StockNo")));
    f.push_back(text(QStringLiteral("Description")));
    f.push_back(of(QStringLiteral("Quantity"), FieldKind::Number));
    ofKind(f, FieldKind::Money, {"Price", "ExclTax"});
    f.push_back(text(QStringLiteral("Unit")));
    ofKind(f, FieldKind::Money, {"Total", "TotExclTax"});
    ofKind(f, FieldKind::Number, {"Tax", "Profit"});
    // Ours: 1 when this line's quantity came off a stock count, so that a
    // give-back puts back only what was taken. Files made before it get it
    // at first use (sales/pending_lines.h).
    flags(f, {"StockTaken"});
    return t;
}

TableDef globalRecord() {
    TableDef t{QStringLiteral("Prefs.mdb"), QStringLiteral("Global"), true, {key()}};
    auto& f = t.fields;
    numbered2(f, QStringLiteral("Group"), 1, 20, text({}, 50));
    f.push_back(of(QStringLiteral("N1"), FieldKind::Int16, 0));
    f.push_back(of(QStringLiteral("N2"), FieldKind::Int16, 0));
    f.push_back(text(QStringLiteral("T1"), 50, QStringLiteral("0")));
    f.push_back(text(QStringLiteral("T2"), 50, QStringLiteral("0")));
    FieldDef ref = refNumber();
    ref.initial = 1000;
    f.push_back(ref);
    return t;
}

TableDef localRecord() {
    TableDef t{QStringLiteral("Prefs.mdb"), QStringLiteral("Local"), true, {key()}};
    for (const LocalField& field : localRecordFields())
        t.fields.push_back(field.isFlag() ? flag(field.name)
                                          : text(field.name, 0, field.initial()));
    return t;
}

TableDef ticketSettings() {
    TableDef t{QStringLiteral("Prefs.mdb"), QStringLiteral("TicketSettings"), true, {key()}};
    auto& f = t.fields;
    // Three labels across and eight down with these margins and pitches fill
    // an A4 sheet (11906 x 16838 twips) inside the usual printer margins.
    f.push_back(of(QStringLiteral("LSM"), FieldKind::Number, 300));
    f.push_back(of(QStringLiteral("TSM"), FieldKind::Number, 500));
    f.push_back(of(QStringLiteral("GBC"), FieldKind::Number, 3800));
    f.push_back(of(QStringLiteral("GBR"), FieldKind::Number, 1950));
    f.push_back(text(QStringLiteral("Across"), 0, QStringLiteral("3")));
    f.push_back(text(QStringLiteral("Down"), 0, QStringLiteral("8")));
    f.push_back(text(QStringLiteral("NoOfPages"), 0, QStringLiteral("1")));
    f.push_back(text(QStringLiteral("AutoCount"), 0, QStringLiteral("No change")));
    f.push_back(text(QStringLiteral("LorP"), 0, QStringLiteral("Portrait")));
    // A fresh label shows the item and its price; everything else is opt-in.
    flags(f, {"Coy"});
    flags(f, {"ItemName"}, 1);
    flags(f, {"StockNo", "NPET"});
    flags(f, {"NPIT"}, 1);
    flags(f, {"SPET", "SPIT", "ScriptOn", "BC", "Strikeout", "SPText", "ScriptAuto", "YN1"});
    f.push_back(text(QStringLiteral("T1"), 0, QStringLiteral("Code 39")));
    f.push_back(text(QStringLiteral("Company")));
    f.push_back(text(QStringLiteral("Invent")));
    f.push_back(text(QStringLiteral("ExclTax")));
    f.push_back(text(QStringLiteral("InclTax")));
    f.push_back(text(QStringLiteral("NormalPP"), 0, QStringLiteral("Retail Price")));
    f.push_back(text(QStringLiteral("SpecialPP"), 0, QStringLiteral("Special Price")));
    f.push_back(text(QStringLiteral("Script")));
    numbered(f, QStringLiteral("FN"), 0, 6, text({}, 0, QStringLiteral("Arial")));
    numbered(f, QStringLiteral("FS"), 0, 6, text({}, 0, QStringLiteral("10")));
    // The barcode line starts in our own bars (a face that happens to be
    // installed would print the digits as text), at a size whose bars are
    // three dots wide on a 203-dpi label printer and four on a 300-dpi one:
    // wide enough for a scanner to read every type.
    for (FieldDef& field : f) {
        if (field.name == QLatin1String("FN5")) field.initial = QStringLiteral("(built-in bars)");
        if (field.name == QLatin1String("FS5")) field.initial = QStringLiteral("22");
    }
    numbered(f, QStringLiteral("FC"), 0, 6, text({}, 0, QStringLiteral("0")));
    numbered(f, QStringLiteral("BF"), 0, 6, flag({}));
    numbered(f, QStringLiteral("IF"), 0, 6, flag({}));
    return t;
}

TableDef settingsRecord() {
    TableDef t{QStringLiteral("Constant.mdb"), QStringLiteral("Table2"), true, {key()}};
    auto& f = t.fields;

    // General page.
    // Each one-hot choice starts on the radio that means what no choice
    // means (free access here, no rounding and the barcode below): the
    // pages' activations tick that radio anyway, which would otherwise be a
    // change to store when the owner merely looked at a page.
    flags(f, {"Sec4", "Sec5"});
    flags(f, {"Sec6"}, 1);
    flags(f, {"DelTotals", "YN3", "CatSetup", "StockDB", "UserSetup", "DelSales", "TillAccess"});
    // Holds a salted hash (crypto_pwhash_STRBYTES); empty means no password.
    f.push_back(text(QStringLiteral("AdminPW"), 128, QStringLiteral("")));
    numTexts(f, {"Group01", "Group02"}, {"10", "8"});
    flags(f, {"RestBal", "StockCon1", "StockPriceEntry", "InclTaxInPrice"});
    numTexts(f, {"ProfitDef", "MinStockDef", "ReorderDef"}, {"66", "66", "66"});
    numTexts(f, {"TaxDef", "TaxDefB", "TaxDefC", "TaxDefS"}, {"12.5", "12.5", "12.5", "12.5"});
    numTexts(f, {"Tax2Def", "Tax2DefB", "Tax2DefC", "Tax2DefS"}, {"0", "0", "0", "0"});
    numTexts(f, {"PriceB1", "PriceB2", "PriceB3", "PriceB4", "PriceB5"},
             {"0", "5", "10", "15", "20"});
    numTexts(f, {"PriceC1", "PriceC2", "PriceC3", "PriceC4", "PriceC5"},
             {"0", "10", "20", "30", "40"});
    numTexts(f, {"PriceS1", "PriceS2", "PriceS3", "PriceS4", "PriceS5"},
             {"0", "10", "20", "30", "40"});
    flags(f, {"DefaultAutoFill", "Barcoder", "AutoReturn", "AutoBackup"});

    // POS Settings page. The auto-discount table and the floor limit hold
    // numbers from the start, as the page will not be left without them; 0
    // is what every reader took an empty box for.
    flags(f, {"DCYN"});
    numbered(f, QStringLiteral("DCDoll"), 1, 5, numText({}, QStringLiteral("0.00")));
    numbered(f, QStringLiteral("DCPerc"), 1, 5, numText({}, QStringLiteral("0.00")));
    f.push_back(text(QStringLiteral("RoundDoll")));
    flags(f, {"Round1", "Round2"});
    flags(f, {"Round3"}, 1);
    flags(f, {"Round4"});
    f.push_back(numText(QStringLiteral("FloorLimit"), QStringLiteral("0.00")));
    f.push_back(text(QStringLiteral("Currency"), 3, QStringLiteral("$")));
    f.push_back(text(QStringLiteral("Cheque"), 10, QStringLiteral("Cheque")));
    f.push_back(numText(QStringLiteral("Fee"), QStringLiteral("0.25")));
    flags(f, {"EFTPOS"}, 1);
    f.push_back(numText(QStringLiteral("CommPort"), QStringLiteral("1")));
    f.push_back(text(QStringLiteral("CommSet"), 16, QStringLiteral("9600,N,8,1")));
    flags(f, {"Drawer"}, 1);
    f.push_back(numText(QStringLiteral("DCommPort"), QStringLiteral("2")));
    f.push_back(text(QStringLiteral("DCommSet"), 16, QStringLiteral("9600,N,8,1")));
    f.push_back(text(QStringLiteral("DrawerASCII")));
    f.push_back(text(QStringLiteral("DOpening"), 5, QStringLiteral("8")));
    f.push_back(numText(QStringLiteral("Group10"), QStringLiteral("1")));
    f.push_back(text(QStringLiteral("TSSortOrder"), 0, QStringLiteral("Item")));
    f.push_back(text(QStringLiteral("TSSortOrient"), 0, QStringLiteral("ASC")));
    f.push_back(text(QStringLiteral("StockLoad"), 0, QStringLiteral("Item")));
    flags(f, {"YN1"});
    flags(f, {"YN2"}, 1);

    // Printing 1 page. One page copy, the least a print can make.
    flags(f, {"DefPrint", "PrintAsk"});
    f.push_back(text(QStringLiteral("T4"), 0, QStringLiteral("1")));
    f.push_back(numText(QStringLiteral("CustTwips"), QStringLiteral("2500")));
    // The roll receipt's font size and columns have no value of their own
    // until the owner sets them; a first installation offers a 10-point font
    // and columns that fit the 72 mm printed by an 80 mm receipt printer.
    numTexts(f, {"RollSize", "Twips1", "Twips2", "Twips3", "Twips4"},
             {"10", "100", "2300", "3200", "4000"});
    f.push_back(text(QStringLiteral("T2"), 0, QStringLiteral("Arial")));
    flags(f, {"RollDefault", "InvToRoll", "AutoAdvance", "ItemsInclTax"});

    // Printing 2 page. The first tax has a name from the start: without one
    // the schedule's headings, the roll and the invoice read "@ $", "Excl $"
    // and " plus @" while tax is charged.
    f.push_back(text(QStringLiteral("Group05"), 0, QStringLiteral("Tax")));
    f.push_back(text(QStringLiteral("Group06")));
    flags(f, {"PrintTax"}, 1);
    f.push_back(text(QStringLiteral("PrintTitle1"), 30, QStringLiteral("CASH SALE")));
    f.push_back(text(QStringLiteral("PrintTitle2"), 30, QStringLiteral("INVOICE")));
    f.push_back(text(QStringLiteral("PrintTitle3"), 0, QStringLiteral("INVOICE RECEIPT")));
    f.push_back(text(QStringLiteral("PrintTitle4"), 30, QStringLiteral("QUOTATION")));
    f.push_back(text(QStringLiteral("Footer1"), 60, QStringLiteral("Received With Thanks.")));
    f.push_back(text(QStringLiteral("Footer2"), 60,
                     QStringLiteral("Payment to be made within 28 days of Invoice.")));
    f.push_back(text(QStringLiteral("Footer3"), 60,
                     QStringLiteral("Thank you for your custom. Please call again.")));
    f.push_back(text(QStringLiteral("Footer4"), 60,
                     QStringLiteral("Refer accompanying Quotation for further information.")));
    flags(f, {"CoyCheck"}, 1);
    for (const char* name : {"IRDNo", "Merchant", "CoyName", "Address1", "Address2", "CityState"})
        f.push_back(text(QString::fromLatin1(name), 30));
    f.push_back(text(QStringLiteral("PhoneNo"), 20));
    f.push_back(text(QStringLiteral("FaxNo"), 20));
    // The printer indexes start at the system's default printer (the
    // printer layer's kSystemDefaultPrinter), whatever is installed, until
    // the owner chooses from List Printers.
    numTexts(f, {"A4Index", "RollIndex", "T1"}, {"-1", "-1", "-1"});

    // Kept by other windows.
    flags(f, {"AutoBarCode", "ComboSelect"});
    f.push_back(numText(QStringLiteral("Group03"), QStringLiteral("2000")));
    for (const char* name : {"StartBalance", "AddWith", "Turnover", "TillBalance"})
        f.push_back(numText(QString::fromLatin1(name)));
    f.push_back(text(QStringLiteral("F17Other"), 0, QStringLiteral("Other")));
    flags(f, {"CountStock"});
    numbered(f, QStringLiteral("UserDef"), 1, 5, text({}));
    numbered(f, QStringLiteral("CustUserDef"), 1, 5, text({}));
    numbered(f, QStringLiteral("SuppUserDef"), 1, 5, text({}));
    return t;
}

// Column positions of a fresh record, in twips. The screen layouts fit the
// 9600-twip design screen (the Full sales lines and summaries reach past
// it), the printer layouts an A4 or Letter page upright (about 11000 twips
// inside the margins); the columns past the eighth of the report layouts are
// printed only by the Full reports, on the page on its side (about 16000),
// and use its width. Money columns are right-aligned on their position, so
// each sits a money figure's width past the column before it. At the fresh
// font size (10 points) a stock number column holds a 13-digit barcode, a
// date column a four-digit year, and a money column a busy shop's figure
// with a blank to spare before its neighbour: a month's (999999.99) on the
// screen, where a summary is mostly of days or weeks, and a year's
// (9999999.99) on paper. A text wider than its column is cut short of the
// next one when drawn; a figure wider than its column moves right instead
// (platform::ColumnLine). Columns no listing reads stay empty.
struct Layout {
    const char* prefix;
    std::initializer_list<const char*> positions;
};

const Layout kLayouts[] = {
    {"SSales", {"100", "1600", "3400", "4900", "5900", "6000", "7500", "8500", "9500"}},
    {"SDay",
     {"100", "1150", "1900", "3300", "4800", "6300", "6400", "7900", "8900", "10000", "10100",
      "11000"}},
    {"SSum",
     {"100", "2100", "3100", "4100", "5100", "6100", "7100", "8100", "9200", "9300", "10100"}},
    {"SStock", {"100", "1600", "3600", "6000", "7000", "8000", "9000", "9100"}},
    {"PSales", {"200", "1800", "3800", "5500", "6700", "6800", "8500", "9700", "10900"}},
    {"PDay",
     {"200", "1400", "2500", "4700", "6300", "8000", "8100", "9800", "11000", "12200", "12300",
      "13400"}},
    {"PSum",
     {"200", "2400", "3600", "4800", "6000", "7200", "8400", "9600", "10800", "11000", "12000"}},
    {"PStock", {"200", "1900", "4100", "6700", "7900", "9100", "10300", "10400"}},
};

TableDef printSettingsRecord() {
    TableDef t{QStringLiteral("Constant.mdb"), QStringLiteral("PrintSettings"), true, {key()}};
    auto& f = t.fields;
    for (const Layout& layout : kLayouts) {
        auto pos = layout.positions.begin();
        for (int column = 1; column <= 12; ++column) {
            const QString value =
                pos != layout.positions.end() ? QString::fromLatin1(*pos++) : QStringLiteral("");
            f.push_back(
                numText(QString::fromLatin1(layout.prefix) + QString::number(column), value));
        }
    }
    // A fresh record is at the design screen's resolution: factor 1.
    f.push_back(numText(QStringLiteral("PrintMult"), QStringLiteral("1")));
    flags(f, {"LoRes"}, 1);
    flags(f, {"MedRes", "HiRes"});
    f.push_back(numText(QStringLiteral("SPrintSize"), QStringLiteral("10")));
    f.push_back(numText(QStringLiteral("PPrintSize"), QStringLiteral("10")));
    return t;
}

TableDef usersRecord() {
    TableDef t{QStringLiteral("Constant.mdb"), QStringLiteral("Users"), true, {key()}};
    numbered(t.fields, QStringLiteral("Name"), 1, 20, text({}, 20));
    // A password is stored as a salted hash string (crypto_pwhash_STRBYTES);
    // the 20 characters the operator may type are checked by the user window.
    numbered(t.fields, QStringLiteral("PW"), 1, 20, text({}, 128));
    return t;
}

// Ours: the salt that the operators' password hashes of this folder share
// (base64), so that a log-in finds its row with one hash. Empty until the
// first password is stored.
TableDef passwordSalt() {
    TableDef t{QStringLiteral("Constant.mdb"), QStringLiteral("PasswordSalt"), true, {key()}};
    t.fields.push_back(text(QStringLiteral("Salt")));
    return t;
}

std::vector<TableDef> buildSchema() {
    std::vector<TableDef> all = {
        stockItems(),
        keptPriceLevel(),
        party(QStringLiteral("Table1"), QStringLiteral("CustNo")),
        party(QStringLiteral("Suppliers"), QStringLiteral("SupplierNo")),
        accountEntries(QStringLiteral("InvoiceRecord"), QStringLiteral("CustomerNo"),
                       QStringLiteral("CustomerSurname")),
        accountEntries(QStringLiteral("OrdersRecord"), QStringLiteral("SupplierNo"),
                       QStringLiteral("suppliersurname")),
        saleSummaries(),
        saleLines(),
        pendingLines(),
        globalRecord(),
        localRecord(),
        ticketSettings(),
        settingsRecord(),
        printSettingsRecord(),
        usersRecord(),
        passwordSalt(),
    };
    for (TableDef& t : all)
        fillInitials(t);
    return all;
}

// ---------------------------------------------------------------- indexes

struct IndexDef {
    const char* file;
    const char* table;
    std::initializer_list<const char*> columns;
};

// The look-ups and report filters of the program. The item grid reads the
// first 62 items of a group in the till's sort order after every accepted
// line, so each sort column has a ("Group", column) index: the grid then
// reads 62 rows, not the whole group. ("Group", "Item") also serves the group
// filter alone; a separate "Group" index would add nothing.
const IndexDef kIndexes[] = {
    {"Stock.mdb", "Table1", {"BarcodeNo"}},
    {"Stock.mdb", "Table1", {"StockNo"}},
    {"Stock.mdb", "Table1", {"Item"}},
    // The inventory list finds a supplier's first item as the operator types.
    {"Stock.mdb", "Table1", {"Supplier"}},
    {"Stock.mdb", "Table1", {"Group", "Item"}},
    {"Stock.mdb", "Table1", {"Group", "BarcodeNo"}},
    {"Stock.mdb", "Table1", {"Group", "Category"}},
    {"Stock.mdb", "Table1", {"Group", "Cost"}},
    {"Stock.mdb", "Table1", {"Group", "LongDescript"}},
    {"Stock.mdb", "Table1", {"Group", "StockNo"}},
    {"Stock.mdb", "Table1", {"Group", "Supplier"}},
    {"Stock.mdb", "Table1", {"Group", "UserDef1A"}},
    {"Stock.mdb", "Table1", {"Group", "UserDef2A"}},
    {"Stock.mdb", "Table1", {"Group", "UserDef3A"}},
    {"Stock.mdb", "Table1", {"Group", "UserDef4A"}},
    {"Stock.mdb", "Table1", {"Group", "UserDef5A"}},
    {"Customer.mdb", "Table1", {"CustNo"}},
    {"Customer.mdb", "Table1", {"Surname"}},
    {"Customer.mdb", "Suppliers", {"SupplierNo"}},
    {"Customer.mdb", "InvoiceRecord", {"CustomerNo"}},
    {"Sales.mdb", "Sales", {"SaleDate"}},
    {"Sales.mdb", "Sales", {"RefNumber"}},
    {"Sales.mdb", "Sales", {"UserName"}},
    {"Sales.mdb", "Sales", {"Customer"}},
    {"SalesTmp.mdb", "Sales", {"SaleDate"}},
    {"SalesTmp.mdb", "Sales", {"RefNumber"}},
    {"SalesTmp.mdb", "Sales", {"UserName"}},
    {"SalesTmp.mdb", "Sales", {"Customer"}},
    {"SalesTmp.mdb", "Sales", {"StockNo"}},
};

// The lock fields hold 0 or 1 only; a stray 2 would read as "held" forever.
bool isZeroOrOne(const TableDef& table, const FieldDef& field) {
    return table.table == QLatin1String("Global") &&
           (field.name == QLatin1String("N1") || field.name == QLatin1String("N2"));
}

// The item slots name an item exactly, letter case included: "apple" must not
// free the slot that "Apple" holds. Every other text compares ignoring case.
bool isCaseSensitive(const TableDef& table, const FieldDef& field) {
    return table.table == QLatin1String("Global") &&
           (field.name == QLatin1String("T1") || field.name == QLatin1String("T2"));
}

QString columnDefinition(const TableDef& table, const FieldDef& field) {
    const QString name = quoteIdentifier(field.name);
    QString sql = name + QLatin1Char(' ') + declaredType(field.kind);
    switch (field.kind) {
    case FieldKind::Key:
        sql += QStringLiteral(" PRIMARY KEY");
        // The engine gives a new row the largest key plus one, so a new
        // item would take the key of the item deleted last when that one
        // had the largest: a stock window open meanwhile would show it in
        // that item's place. A stock item's key is never given twice.
        if (table.file == QLatin1String("Stock.mdb") && table.table == QLatin1String("Table1"))
            sql += QStringLiteral(" AUTOINCREMENT");
        break;
    case FieldKind::Text:
    case FieldKind::NumText:
        sql += isCaseSensitive(table, field) ? QStringLiteral(" COLLATE BINARY")
                                             : QStringLiteral(" COLLATE NOCASE");
        if (field.maxLength > 0) {
            // The name carries field and limit so the database layer can
            // give the operator the "Too Many Characters" text.
            const QString constraint =
                QStringLiteral("maxlen:%1:%2").arg(field.name).arg(field.maxLength);
            sql += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                       .arg(quoteIdentifier(constraint), name)
                       .arg(field.maxLength);
        }
        break;
    case FieldKind::Number:
    case FieldKind::Money:
        sql += QStringLiteral(" NOT NULL DEFAULT 0");
        break;
    case FieldKind::Int16:
        if (isZeroOrOne(table, field))
            sql += QStringLiteral(" NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(name);
        else
            sql +=
                QStringLiteral(" NOT NULL DEFAULT 0 CHECK (%1 BETWEEN -32768 AND 32767)").arg(name);
        break;
    case FieldKind::Int32:
        sql += QStringLiteral(" NOT NULL DEFAULT 0 CHECK (%1 BETWEEN -2147483648 AND 2147483647)")
                   .arg(name);
        break;
    case FieldKind::Flag:
        sql += QStringLiteral(" NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(name);
        break;
    case FieldKind::Date:
    case FieldKind::DateTime:
        break;
    }
    return sql;
}

bool notNullKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Flag:
        return true;
    default:
        return false;
    }
}

} // namespace

const QStringList& databaseFiles() {
    static const QStringList files = {
        QStringLiteral("Stock.mdb"), QStringLiteral("Customer.mdb"),
        QStringLiteral("Sales.mdb"), QStringLiteral("SalesTmp.mdb"),
        QStringLiteral("Prefs.mdb"), QStringLiteral("Constant.mdb"),
    };
    return files;
}

const std::vector<TableDef>& schema() {
    static const std::vector<TableDef> tables = buildSchema();
    return tables;
}

const TableDef* findTable(const QString& file, const QString& table) {
    for (const TableDef& t : schema())
        if (t.file.compare(file, Qt::CaseInsensitive) == 0 &&
            t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const FieldDef* findField(const TableDef& table, const QString& field) {
    for (const FieldDef& f : table.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString declaredType(FieldKind kind) {
    switch (kind) {
    case FieldKind::Key:
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Flag:
        return QStringLiteral("INTEGER");
    case FieldKind::Number:
    case FieldKind::Money:
        return QStringLiteral("REAL");
    case FieldKind::Text:
    case FieldKind::NumText:
    case FieldKind::Date:
    case FieldKind::DateTime:
        break;
    }
    return QStringLiteral("TEXT");
}

QString createTableStatement(const TableDef& table) {
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns.append(columnDefinition(table, f));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n    %2\n);\n")
        .arg(quoteIdentifier(table.table), columns.join(QStringLiteral(",\n    ")));
}

QString createStatements(const QString& file) {
    QString sql;
    for (const TableDef& t : schema())
        if (t.file.compare(file, Qt::CaseInsensitive) == 0) sql += createTableStatement(t);
    for (const IndexDef& index : kIndexes) {
        if (file.compare(QLatin1String(index.file), Qt::CaseInsensitive) != 0) continue;
        QStringList columns;
        for (const char* c : index.columns)
            columns.append(QString::fromLatin1(c));
        const QString name =
            QString::fromLatin1(index.table) + QLatin1Char('_') + columns.join(QLatin1Char('_'));
        QStringList quoted;
        for (const QString& c : columns)
            quoted.append(quoteIdentifier(c));
        sql += QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);\n")
                   .arg(quoteIdentifier(name), quoteIdentifier(QString::fromLatin1(index.table)),
                        quoted.join(QStringLiteral(", ")));
    }
    return sql;
}

QString initialRowInsert(const TableDef& table, std::vector<QVariant>* params) {
    QStringList names;
    QStringList marks;
    params->clear();
    for (const FieldDef& f : table.fields) {
        names.append(quoteIdentifier(f.name));
        marks.append(QStringLiteral("?"));
        params->push_back(f.initial);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoteIdentifier(table.table), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

QStringList schemaDifferences(bv::platform::Database& db, const QString& file) {
    QStringList problems;
    QSet<QString> expected;
    for (const TableDef& t : schema()) {
        if (t.file.compare(file, Qt::CaseInsensitive) != 0) continue;
        expected.insert(t.table.toLower());
        const auto info = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                  "FROM pragma_table_info(?) ORDER BY cid"),
                                   {t.table});
        if (info.empty()) {
            problems.append(QStringLiteral("%1: table missing").arg(t.table));
            continue;
        }
        const size_t n = std::max(info.size(), t.fields.size());
        for (size_t i = 0; i < n; ++i) {
            const QString where = QStringLiteral("%1 column %2").arg(t.table).arg(i);
            if (i >= info.size()) {
                problems.append(where +
                                QStringLiteral(": missing, expected %1").arg(t.fields[i].name));
                continue;
            }
            const auto& row = info[i];
            const QString name = row[0].toString();
            if (i >= t.fields.size()) {
                problems.append(where + QStringLiteral(": %1 is not in the layout").arg(name));
                continue;
            }
            const FieldDef& f = t.fields[i];
            if (name != f.name) {
                problems.append(where + QStringLiteral(": %1, expected %2").arg(name, f.name));
                continue;
            }
            const QString type = row[1].toString();
            if (type != declaredType(f.kind))
                problems.append(where + QStringLiteral(" (%1): type %2, expected %3")
                                            .arg(name, type, declaredType(f.kind)));
            const bool key = f.kind == FieldKind::Key;
            if ((row[4].toInt() != 0) != key)
                problems.append(where + QStringLiteral(" (%1): row key %2, expected %3")
                                            .arg(name)
                                            .arg(row[4].toInt() != 0)
                                            .arg(key));
            const bool notNull = notNullKind(f.kind);
            if ((row[2].toInt() != 0) != notNull ||
                (notNull && row[3].toString() != QLatin1String("0")))
                problems.append(where +
                                QStringLiteral(" (%1): numeric field without default 0").arg(name));
        }
    }
    for (const auto& row :
         db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString name = row[0].toString();
        // The engine's own record of the keys given, beside Table1 of the
        // stock file.
        if (name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) continue;
        if (!expected.contains(name.toLower()))
            problems.append(QStringLiteral("%1: table is not in the layout").arg(name));
    }
    return problems;
}

} // namespace bv::data
