// The register reports: a customer's transaction history (or layby report)
// and the customer and supplier registers ("Debtors Register", "Orders
// Register" when only the rows with a balance are listed). Each is drawn once
// against a TwipsSurface, so the listing page and the printer get the same
// lines at the same fixed positions; only the paging differs, and that is the
// caller's RowGate (the listing page's "Next page?", or nothing on paper,
// where the printer breaks its own pages).
//
//     const ReportStyle style = startReport(QDateTime::currentDateTime());
//     const ReportOutcome r = drawRegisterReport(surface, style, config, onlyOwing,
//                                                openRows, [&] { return pager.lineDone(); });
//     if (r.end == ReportEnd::Failed) ... tell the operator r.error
#pragma once

#include "platform/twips_surface.h"
#include "registers/register_records.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bv::platform {
class Database;
class Recordset;
} // namespace bv::platform

namespace bv::registers {

// The faces of the reports: the two title lines in the serif face, the rest
// in the sans face.
inline constexpr const char* kReportTitleFace = "Times New Roman";
inline constexpr const char* kReportFace = "Arial";
// Every report starts here, in twips.
inline constexpr double kReportLeft = 500;
inline constexpr double kReportTop = 100;

// What one run takes from the settings and the run-time state.
struct ReportStyle {
    double fontSize = 10; // SPrintSize
    QString companyName;  // CoyName
    QString currencySymbol = QStringLiteral("$");
    QString timestamp; // PrintTimestamp
};

// "hh:mm, dd mmm yy".
QString reportTimestamp(const QDateTime& when);
// Sets PrintTimestamp to `now` and reads the style from the settings (a size
// that is not a positive number gives 10: a size of 0 would draw nothing).
ReportStyle startReport(const QDateTime& now);

// The rows a report walks, one at a time, in order. next() moves to the
// first row at its first call and to the following one after that; false at
// the end. Both may throw platform::DbError.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual bool next() = 0;
    virtual QVariant field(const QString& name) const = 0;
    // The walk goes on after the operator was asked "Next page?", and time
    // has passed: rows read ahead before the question may be read again.
    virtual void resumed() {}
};

// The rows of a recordset, which the walk moves through: a register report
// leaves the register's selection where its walk ended.
class RecordsetRows final : public ReportRows {
public:
    explicit RecordsetRows(platform::Recordset& rows) : rows_(rows) {}
    bool next() override;
    QVariant field(const QString& name) const override;
    void resumed() override;

private:
    platform::Recordset& rows_;
    bool started_ = false;
    // The fields asked so far and their columns, in the order asked.
    mutable std::vector<std::pair<QString, int>> columns_;
    mutable size_t next_ = 0;
};

// Opens (or replaces) what a report walks; throws platform::DbError.
using OpenRows = std::function<ReportRows&()>;
// Asked before each row is drawn: false means the operator said No to "Next
// page?", and the listing ends there without totals.
using RowGate = std::function<bool()>;

enum class ReportEnd {
    Complete,
    Stopped, // No to "Next page?": no totals, no "Printed at " line
    Failed,  // the rows could not all be read: "Report incomplete", no totals
};

struct ReportOutcome {
    ReportEnd end = ReportEnd::Complete;
    int rows = 0;  // rows drawn
    QString error; // why the rows ended early
};

// The line written where the totals would stand when the rows could not all
// be read, so that a partial list is never taken for a whole one.
inline constexpr const char* kReportIncomplete = "Report incomplete";

// ------------------------------------------------------------ history

// The customer whose account is reported (the register's current row).
struct HistoryCustomer {
    QString custNo;
    QString mrMrs;
    QString surname;
    QString company;
};

// "Customer 1005. Mr J Smith Acme"; without a surname "Customer 1005. Acme".
QString historyTitle(const HistoryCustomer& c);
// A Details text as the reports show it: card numbers masked, as they are
// when an entry is posted (an entry stored by an older version may hold one
// in full); a plain number in the "0.00" form ("5" prints "5.00"), any
// other text as stored.
QString detailsText(const QString& stored);
// A stored Date as the report prints it: a date-time in the system's date
// and time form, anything else as stored.
QString entryDateText(const QVariant& stored);

// The customer's account entries in table order, only the layby ones when
// `layby`; each is read from the file when the walk reaches it, together
// with the entries that follow it, and shown as stored at that read (an
// entry deleted before it is passed over). Throws platform::DbError.
std::unique_ptr<platform::Recordset> historyEntries(std::shared_ptr<platform::Database> customer,
                                                    const QString& custNo, bool layby);

// The transaction history, or the layby report when `layby`: titles,
// headings, one row per entry that `open` gives, the totals and the
// "Printed at " line.
ReportOutcome drawHistoryReport(platform::TwipsSurface& s, const ReportStyle& style,
                                const HistoryCustomer& customer, bool layby, const OpenRows& open,
                                const RowGate& gate);

// ------------------------------------------------------------ registers

// The customer or supplier register by `config`: with `onlyOwing` only the
// rows whose balance is not 0.00 ("Debtors", "Orders").
ReportOutcome drawRegisterReport(platform::TwipsSurface& s, const ReportStyle& style,
                                 const RegisterConfig& config, bool onlyOwing, const OpenRows& open,
                                 const RowGate& gate);

} // namespace bv::registers
