#include "registers/register_reports.h"

#include "checkout/print_layout.h"
#include "core/state.h"
#include "data/masked_text.h"
#include "data/number_text.h"
#include "platform/column_line.h"
#include "platform/recordset.h"
#include "registers/accounts.h"
#include "settings/settings_store.h"

#include <QLocale>
#include <QStringBuilder>

#include <algorithm>
#include <functional>
#include <vector>

namespace bv::registers {

using checkout::layout::at;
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
void addCentsTo(qint64& total, qint64 cents) {
    total = std::clamp(total + cents, -kMaxCents, kMaxCents);
}

void addTo(qint64& total, const QVariant& v) {
    addCentsTo(total, toCents(v.toDouble()));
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

void addItems(platform::ColumnLine& line, const std::vector<Item>& items) {
    for (const Item& i : items) {
        if (i.right)
            line.endingAt(i.x, i.text);
        else
            line.at(i.x, i.text);
    }
}

void drawItems(TwipsSurface& s, const std::vector<Item>& items) {
    platform::ColumnLine line(s);
    addItems(line, items);
    line.draw();
}

QString dateText(const QVariant& stored, const QLocale& locale) {
    const QString text = stored.toString();
    const QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) return text;
    return locale.toString(when, QLocale::ShortFormat);
}

// entryDateText for the rows of one report: the system's locale looked up
// once.
class EntryDates {
public:
    QString text(const QVariant& stored) const { return dateText(stored, locale_); }

private:
    QLocale locale_ = QLocale::system();
};

// What differs between the reports; the run below is the same for all.
struct Layout {
    QString line1;
    QString line2;
    std::vector<Heading> headings;
    // The items of a row into `items` (empty on entry, its room kept from
    // row to row); false when the row is not listed. Reads every field
    // before anything is drawn, so a failing read draws half a row never.
    std::function<bool(const ReportRows&, std::vector<Item>& items)> row;
    // Adds the figures of the row just read to the totals.
    std::function<void()> sum;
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
    platform::ColumnLine headings(s);
    for (const Heading& h : layout.headings)
        headings.at(h.x, h.text);
    headings.draw();
    endLine(s);
    s.Print();

    ReportOutcome out;
    try {
        ReportRows& rows = open();
        std::vector<Item> items;
        while (rows.next()) {
            items.clear();
            if (!layout.row(rows, items)) continue;
            layout.sum();
            const double y = s.CurrentY;
            if (gate && !gate()) {
                out.end = ReportEnd::Stopped;
                return out;
            }
            // A fresh page: the operator was asked, and time has passed.
            if (s.CurrentY < y) rows.resumed();
            bodyFont(s, st, false);
            drawItems(s, items);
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
        platform::ColumnLine line(s);
        addItems(line, totals);
        s.Font.underline = true;
        addItems(line, {last});
        line.draw();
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

void RecordsetRows::resumed() {
    // Drops the rows read ahead (a keyset's); a row set keeps its rows.
    rows_.setReadAhead(rows_.readAhead());
}

QVariant RecordsetRows::field(const QString& name) const {
    // A report asks the same fields in the same order of every row: the one
    // after the last one asked is nearly always the one asked now.
    const size_t n = columns_.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t at = (next_ + i) % n;
        if (columns_[at].first == name) {
            next_ = (at + 1) % n;
            return rows_.field(columns_[at].second);
        }
    }
    const int column = rows_.columnOf(name);
    columns_.emplace_back(name, column);
    next_ = 0;
    return rows_.field(column);
}

// ------------------------------------------------------------ history

QString historyTitle(const HistoryCustomer& c) {
    const QString start = QStringLiteral("Customer ") + c.custNo + QStringLiteral(". ");
    if (c.surname.isEmpty()) return start + c.company;
    return start + c.mrMrs + QLatin1Char(' ') + c.surname + QLatin1Char(' ') + c.company;
}

QString detailsText(const QString& stored) {
    const QString details = data::maskCardNumbers(stored);
    return data::isStrictNumber(details) ? data::formatMoney(data::parseNumber(details)) : details;
}

QString entryDateText(const QVariant& stored) {
    return dateText(stored, QLocale::system());
}

std::unique_ptr<platform::Recordset> historyEntries(std::shared_ptr<platform::Database> customer,
                                                    const QString& custNo, bool layby) {
    // The plain comparison finds the entries through the number's index; the
    // binary one keeps "17b" apart from "17B", as the postings and the trash
    // do.
    QString where = QStringLiteral("CustomerNo = ? AND CustomerNo = ? COLLATE BINARY");
    if (layby) where += QStringLiteral(" AND Layby <> 0");
    auto entries = std::make_unique<platform::Recordset>(
        std::move(customer), QStringLiteral("InvoiceRecord"), where,
        platform::Params{custNo, custNo}, QStringLiteral("ID"), platform::RecordsetMode::Keyset);
    // A walk of thousands of entries in a few hundred reads of the file, not
    // one for each.
    entries->setReadAhead(platform::Recordset::kRowsPerRead);
    return entries;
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

    const QString balance = QStringLiteral("Balance");
    const EntryDates dates;
    QVariant rowInvoice;
    QVariant rowReceived;

    Layout l;
    l.line1 = historyTitle(customer);
    if (layby) {
        l.line2 = QStringLiteral("Layby Report.");
        l.headings = {{500, date}, {4000, recd}, {7000, details}};
        l.row = [&](const ReportRows& r, std::vector<Item>& items) {
            rowReceived = r.field(recd);
            items.push_back({500, dates.text(r.field(date))});
            items.push_back({4500, money(rowReceived), true});
            items.push_back({7000, detailsText(oneLine(r.field(details)))});
            return true;
        };
        l.sum = [&] { addTo(received, rowReceived); };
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
        l.row = [&](const ReportRows& r, std::vector<Item>& items) {
            rowInvoice = r.field(invoice);
            rowReceived = r.field(recd);
            items.push_back({500, dates.text(r.field(date))});
            items.push_back({3000, money(rowInvoice), true});
            items.push_back({4500, money(rowReceived), true});
            items.push_back({6000, money(r.field(balance)), true});
            items.push_back({7000, detailsText(oneLine(r.field(details)))});
            return true;
        };
        l.sum = [&] {
            addTo(charged, rowInvoice);
            addTo(received, rowReceived);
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
    // The field names made once: a register has thousands of rows.
    const QString mrMrs = QStringLiteral("MrMrs");
    const QString surname = QStringLiteral("Surname");
    const QString company = QStringLiteral("Company");
    const QString address1 = QStringLiteral("Address1");
    const QString address2 = QStringLiteral("Address2");
    const QString city = QStringLiteral("City");
    const QString state = QStringLiteral("State");
    const QString phone = QStringLiteral("Phone");
    const QString fax = QStringLiteral("Fax");
    const QString priceGroup = QStringLiteral("PriceGroup");
    const QString notes = QStringLiteral("Notes");
    auto text = [](const ReportRows& r, const QString& field) { return oneLine(r.field(field)); };
    QVariant owed;
    qint64 owedCents = 0;

    Layout l;
    l.line1 = st.companyName;
    l.line2 = onlyOwing ? config.reportTitleOwing : config.reportTitleAll;
    l.headings = {{500, config.numberHeading},       {1500, QStringLiteral("Name")},
                  {2800, QStringLiteral("Company")}, {4500, QStringLiteral("Address")},
                  {7500, QStringLiteral("Phone")},   {8500, QStringLiteral("Fax")}};
    if (config.showsPricing) l.headings.push_back({9500, QStringLiteral("Group")});
    l.headings.push_back({10400, config.balanceCaption});
    l.headings.push_back({11500, QStringLiteral("Notes")});
    l.row = [&](const ReportRows& r, std::vector<Item>& items) {
        owed = r.field(balance);
        owedCents = toCents(owed.toDouble());
        // To the cent: a balance of 0.004 is shown, and counted, as 0.00.
        if (onlyOwing && owedCents == 0) return false;
        const QChar sp(QLatin1Char(' '));
        items.push_back({500, oneLine(r.field(config.numberField))});
        const QString title = text(r, mrMrs);
        const QString name = text(r, surname);
        items.push_back({1500, title % sp % name});
        items.push_back({2800, text(r, company)});
        const QString line1 = text(r, address1);
        const QString line2 = text(r, address2);
        const QString town = text(r, city);
        const QString region = text(r, state);
        items.push_back({4500, line1 % sp % line2 % sp % town % sp % region});
        items.push_back({7500, text(r, phone)});
        items.push_back({8500, text(r, fax)});
        if (config.showsPricing) items.push_back({9500, text(r, priceGroup)});
        items.push_back({11000, money(owed), true});
        items.push_back({11500, text(r, notes)});
        return true;
    };
    l.sum = [&] { addCentsTo(total, owedCents); };
    l.totals = [&] {
        return std::vector<Item>{{8000, config.totalLabel + st.currencySymbol},
                                 {11000, cents(total), true}};
    };
    return run(s, st, l, open, gate);
}

} // namespace bv::registers
