#include "registers/register_reports.h"

#include "checkout/print_layout.h"
#include "core/state.h"
#include "data/number_text.h"
#include "platform/recordset.h"
#include "registers/accounts.h"
#include "settings/settings_store.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace bv::registers {

using checkout::layout::at;
using checkout::layout::endingAt;
using checkout::layout::endLine;
using platform::TwipsSurface;

namespace {

// The face names made once: every row sets its font afresh, and a long
// register has thousands of rows.
const QString& titleFace() {
    static const QString face = QLatin1String(kReportTitleFace);
    return face;
}

const QString& bodyFace() {
    static const QString face = QLatin1String(kReportFace);
    return face;
}

void titleFont(TwipsSurface& s, const ReportStyle& st) {
    s.Font = platform::SurfaceFont{};
    s.Font.name = titleFace();
    s.Font.size = st.fontSize * 1.5;
}

void bodyFont(TwipsSurface& s, const ReportStyle& st, bool bold) {
    s.Font = platform::SurfaceFont{};
    s.Font.name = bodyFace();
    s.Font.size = st.fontSize;
    s.Font.bold = bold;
}

// A row is one line: a text's own line breaks print as spaces.
QString oneLine(const QVariant& v) {
    QString t = v.toString();
    if (!t.contains(QLatin1Char('\n')) && !t.contains(QLatin1Char('\r'))) return t;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

QString money(const QVariant& v) {
    return data::formatMoney(v.toDouble());
}

// Totals are kept in cents, as the accounts are; a sum past what a figure
// holds stays at its end rather than wrapping.
void addTo(qint64& total, const QVariant& v) {
    total = std::clamp(total + toCents(v.toDouble()), -kMaxCents, kMaxCents);
}

QString cents(qint64 total) {
    return data::formatMoney(fromCents(total));
}

// One item of a row: a text from X, or a figure ending on X.
struct Item {
    double x;
    QString text;
    bool right = false;
};

struct Heading {
    double x;
    QString text;
};

void drawItems(TwipsSurface& s, const std::vector<Item>& items) {
    for (const Item& i : items) {
        if (i.right)
            endingAt(s, i.x, i.text);
        else
            at(s, i.x, i.text);
    }
}

// What differs between the reports; the run below is the same for all.
struct Layout {
    QString line1;
    QString line2;
    std::vector<Heading> headings;
    // The items of a row, or none when the row is not listed; reads every
    // field before anything is drawn, so a failing read draws half a row
    // never.
    std::function<std::optional<std::vector<Item>>(const ReportRows&)> row;
    // Adds a listed row's figures to the totals (after its items were read).
    std::function<void(const ReportRows&)> sum;
    // The totals line's items; the last one is underlined.
    std::function<std::vector<Item>()> totals;
    bool emptyLineAfterTotals = true;
};

ReportOutcome run(TwipsSurface& s, const ReportStyle& st, const Layout& layout,
                  const OpenRows& open, const RowGate& gate) {
    titleFont(s, st);
    s.CurrentX = kReportLeft;
    s.CurrentY = kReportTop;
    s.Print(layout.line1);
    s.CurrentX = kReportLeft;
    s.Print(layout.line2);
    bodyFont(s, st, true);
    for (const Heading& h : layout.headings)
        at(s, h.x, h.text);
    endLine(s);
    s.Print();

    ReportOutcome out;
    try {
        ReportRows& rows = open();
        while (rows.next()) {
            std::optional<std::vector<Item>> items = layout.row(rows);
            if (!items) continue;
            layout.sum(rows);
            if (gate && !gate()) {
                out.end = ReportEnd::Stopped;
                return out;
            }
            bodyFont(s, st, false);
            drawItems(s, *items);
            endLine(s);
            ++out.rows;
        }
    } catch (const platform::DbError& e) {
        out.end = ReportEnd::Failed;
        out.error = e.message();
    }

    s.Print();
    bodyFont(s, st, true);
    if (out.end == ReportEnd::Failed) {
        at(s, kReportLeft, QLatin1String(kReportIncomplete));
        endLine(s);
        bodyFont(s, st, false);
        s.Print();
    } else {
        std::vector<Item> totals = layout.totals();
        const Item last = totals.back();
        totals.pop_back();
        drawItems(s, totals);
        s.Font.underline = true;
        drawItems(s, {last});
        s.Font.underline = false;
        endLine(s);
        bodyFont(s, st, false);
        if (layout.emptyLineAfterTotals) s.Print();
    }
    at(s, kReportLeft, QStringLiteral("Printed at ") + st.timestamp);
    endLine(s);
    return out;
}

} // namespace

QString reportTimestamp(const QDateTime& when) {
    return QLocale::c().toString(when, QStringLiteral("hh:mm, dd MMM yy"));
}

ReportStyle startReport(const QDateTime& now) {
    ReportStyle st;
    core::AppState& app = core::state();
    app.sale.PrintTimestamp = reportTimestamp(now);
    st.timestamp = app.sale.PrintTimestamp;
    st.currencySymbol = app.settings.CurrencySymbol;
    settings::SettingsStore& store = settings::settings();
    try {
        const double size = store.number(QStringLiteral("SPrintSize"));
        if (size > 0) st.fontSize = size;
        st.companyName = store.text(QStringLiteral("CoyName"));
    } catch (const platform::DbError&) {
        // The settings cannot be read: the report still shows its rows.
    }
    return st;
}

bool RecordsetRows::next() {
    if (!started_) {
        started_ = true;
        rows_.moveFirst();
    } else {
        rows_.moveNext();
    }
    // A row deleted at another till since the walk began is passed over.
    while (!rows_.eof() && !rows_.hasCurrent())
        rows_.moveNext();
    return !rows_.eof();
}

QVariant RecordsetRows::field(const QString& name) const {
    return rows_.field(name);
}

// ------------------------------------------------------------ history

QString historyTitle(const HistoryCustomer& c) {
    const QString start = QStringLiteral("Customer ") + c.custNo + QStringLiteral(". ");
    if (c.surname.isEmpty()) return start + c.company;
    return start + c.mrMrs + QLatin1Char(' ') + c.surname + QLatin1Char(' ') + c.company;
}

QString detailsText(const QString& details) {
    return data::isStrictNumber(details) ? data::formatMoney(data::parseNumber(details)) : details;
}

QString entryDateText(const QVariant& stored) {
    const QString text = stored.toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) return text;
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

std::unique_ptr<platform::Recordset> historyEntries(std::shared_ptr<platform::Database> customer,
                                                    const QString& custNo, bool layby) {
    // The plain comparison finds the entries through the number's index; the
    // binary one keeps "17b" apart from "17B", as the postings and the trash
    // do.
    QString where = QStringLiteral("CustomerNo = ? AND CustomerNo = ? COLLATE BINARY");
    if (layby) where += QStringLiteral(" AND Layby <> 0");
    return std::make_unique<platform::Recordset>(
        std::move(customer), QStringLiteral("InvoiceRecord"), where,
        platform::Params{custNo, custNo}, QStringLiteral("ID"), platform::RecordsetMode::Keyset);
}

ReportOutcome drawHistoryReport(TwipsSurface& s, const ReportStyle& st,
                                const HistoryCustomer& customer, bool layby, const OpenRows& open,
                                const RowGate& gate) {
    qint64 charged = 0;
    qint64 received = 0;
    const QString date = QStringLiteral("Date");
    const QString invoice = QStringLiteral("Invoice");
    const QString recd = QStringLiteral("Received");
    const QString details = QStringLiteral("Details");

    Layout l;
    l.line1 = historyTitle(customer);
    if (layby) {
        l.line2 = QStringLiteral("Layby Report.");
        l.headings = {{500, date}, {4000, recd}, {7000, details}};
        l.row = [&](const ReportRows& r) -> std::optional<std::vector<Item>> {
            return std::vector<Item>{{500, entryDateText(r.field(date))},
                                     {4500, money(r.field(recd)), true},
                                     {7000, detailsText(oneLine(r.field(details)))}};
        };
        l.sum = [&](const ReportRows& r) { addTo(received, r.field(recd)); };
        l.totals = [&] {
            return std::vector<Item>{{1000, QStringLiteral("TOTAL ") + st.currencySymbol},
                                     {4500, cents(received), true}};
        };
        l.emptyLineAfterTotals = false;
    } else {
        l.line2 = QStringLiteral("Transaction History.");
        l.headings = {{500, date},
                      {2500, QStringLiteral("Charged")},
                      {4000, recd},
                      {5500, QStringLiteral("Balance")},
                      {7000, details}};
        l.row = [&](const ReportRows& r) -> std::optional<std::vector<Item>> {
            return std::vector<Item>{{500, entryDateText(r.field(date))},
                                     {3000, money(r.field(invoice)), true},
                                     {4500, money(r.field(recd)), true},
                                     {6000, money(r.field(QStringLiteral("Balance"))), true},
                                     {7000, detailsText(oneLine(r.field(details)))}};
        };
        l.sum = [&](const ReportRows& r) {
            addTo(charged, r.field(invoice));
            addTo(received, r.field(recd));
        };
        l.totals = [&] {
            return std::vector<Item>{
                {1000, QStringLiteral("TOTAL ") + st.currencySymbol},
                {3000, cents(charged), true},
                {4500, cents(received), true},
                {6000, cents(std::clamp(charged + received, -kMaxCents, kMaxCents)), true}};
        };
    }
    return run(s, st, l, open, gate);
}

// ------------------------------------------------------------ registers

ReportOutcome drawRegisterReport(TwipsSurface& s, const ReportStyle& st,
                                 const RegisterConfig& config, bool onlyOwing, const OpenRows& open,
                                 const RowGate& gate) {
    qint64 total = 0;
    const QString balance = QStringLiteral("Balance");
    auto text = [](const ReportRows& r, const char* field) {
        return oneLine(r.field(QLatin1String(field)));
    };

    Layout l;
    l.line1 = st.companyName;
    l.line2 = onlyOwing ? config.reportTitleOwing : config.reportTitleAll;
    l.headings = {{500, config.numberHeading},       {1500, QStringLiteral("Name")},
                  {2800, QStringLiteral("Company")}, {4500, QStringLiteral("Address")},
                  {7500, QStringLiteral("Phone")},   {8500, QStringLiteral("Fax")}};
    if (config.showsPricing) l.headings.push_back({9500, QStringLiteral("Group")});
    l.headings.push_back({10400, config.balanceCaption});
    l.headings.push_back({11500, QStringLiteral("Notes")});
    l.row = [&](const ReportRows& r) -> std::optional<std::vector<Item>> {
        const QVariant owed = r.field(balance);
        // To the cent: a balance of 0.004 is shown, and counted, as 0.00.
        if (onlyOwing && toCents(owed.toDouble()) == 0) return std::nullopt;
        const QChar sp(QLatin1Char(' '));
        std::vector<Item> items{{500, oneLine(r.field(config.numberField))},
                                {1500, text(r, "MrMrs") + sp + text(r, "Surname")},
                                {2800, text(r, "Company")},
                                {4500, text(r, "Address1") + sp + text(r, "Address2") + sp +
                                           text(r, "City") + sp + text(r, "State")},
                                {7500, text(r, "Phone")},
                                {8500, text(r, "Fax")}};
        if (config.showsPricing) items.push_back({9500, text(r, "PriceGroup")});
        items.push_back({11000, money(owed), true});
        items.push_back({11500, text(r, "Notes")});
        return items;
    };
    l.sum = [&](const ReportRows& r) { addTo(total, r.field(balance)); };
    l.totals = [&] {
        return std::vector<Item>{{8000, config.totalLabel + st.currencySymbol},
                                 {11000, cents(total), true}};
    };
    return run(s, st, l, open, gate);
}

} // namespace bv::registers
