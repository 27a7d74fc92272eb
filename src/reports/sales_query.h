// The query of a frame of the sales reports window: its fixed lists (filter
// kinds, sort fields, the type list), the state its controls hold, and the
// SQL a Generate runs.
//
// The window reads its controls into a FrameState and calls these; it
// builds no SQL of its own. Field names reach the SQL only from the fixed
// lists below (the state holds positions in them, never a name), and every
// typed text (the dates, the filter value) goes as a bound value:
//
//     SELECT * FROM Sales [WHERE cond] ORDER BY <field> <dir>, RefNumber <dir>
//
// where cond is "SaleDate BETWEEN ? AND ?", "<field> LIKE ?" (the old
// engine's patterns, platform/like.h; with an index on the field, the rows
// the index finds for the pattern AND the LIKE), "RefNumber = ?" for a
// serial number, or a date condition AND a filter condition.
#pragma once

#include "platform/db.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bv::reports {

// The two frames: "Sales Records" over the sales lines (Sales of
// SalesTmp.mdb), "Sales Summary" over the summaries (Sales of Sales.mdb).
enum class Frame { SalesLines, Summaries };

// Where a kind takes its value from: the user list (UserQueryName,
// UserQueryName1), the type list (UserQueryName2) or the typed-value box
// (SalesQueryValue, SummaryQueryValue).
enum class ValueInput { UserList, TypeList, TypedBox };

struct QueryKind {
    QString caption;  // "By User", ...
    QString field;    // the filter field (SalesQueryField, SummaryQueryField)
    int number;       // SalesQueryKind / SummaryQueryKind, read by the reports
    ValueInput input; // where the value comes from
    bool serial;      // compared as a whole number, else as a text pattern
};

struct SortField {
    QString caption; // "Gross", ...
    QString field;   // "Total", ...
    bool listed;     // in the sort box's list; the others are taken when typed
};

// The kinds of a frame in the order of the kind box's list.
const std::vector<QueryKind>& queryKinds(Frame frame);
// The sort fields: the sort box's list in its order, then those taken only
// when typed ("Unit", "Details").
const std::vector<SortField>& sortFields(Frame frame);
// The captions of the two boxes' lists.
QStringList kindCaptions(Frame frame);
QStringList sortCaptions(Frame frame);
// "Cash Sale", "Charge (Invoice)", "Refund": the summaries' type list.
const QStringList& saleTypeChoices();
// The user lists: the 20 user names of the user store in order, an unset or
// unreadable name an empty row, so there are always 20 rows.
QStringList userChoices();

// Everything of a frame that a Generate reads, as its controls hold it. The
// window keeps one per frame, writes its controls' texts into it and calls
// pickKind / applySortText on the events that the design gives them.
struct FrameState {
    explicit FrameState(Frame f = Frame::SalesLines);

    Frame frame;
    // The kind of the last pick from the kind box's list (its position in
    // queryKinds): it names the filter field and the kind number. At open
    // "By User".
    int pickedKind = 0;
    // The kind box's text as it stands: typed text follows it for the value
    // input and the comparison, the field stays the last pick's.
    QString kindText;
    QString userName;   // the user list's text
    QString typeName;   // the type list's text (summaries)
    QString typedValue; // the typed-value box
    // The sort field in force (its position in sortFields): at open
    // "Sale Date"; changed by applySortText.
    int sortField = 0;
    bool descending = false; // "Descending" selected
    bool allItems = false;   // "All Items" ticked

    const QueryKind& kind() const;
    const SortField& sort() const;
    // The value input and comparison that the kind box's text calls for.
    ValueInput valueInput() const;
    bool comparesSerial() const;
    // The value a Generate filters on, from the input the kind box names.
    QString filterValue() const;
};

// A pick in the kind box: the picked kind names the field and number; for
// "By Serial No" the typed-value box is set to "0". Returns the input the
// window is to show in the frame's value place (hiding the others). A
// caption that is not in the list changes nothing and returns nullopt.
std::optional<ValueInput> pickKind(FrameState& state, const QString& caption);

// The sort box lost the focus with `text`: a caption of the sort table sets
// the sort field, anything else leaves the one in force. True when set.
bool applySortText(FrameState& state, const QString& text);

// The "Report Dates" frame.
struct ReportDates {
    bool allDates = false;                      // "All dates"
    QString start = QStringLiteral("1/1/1990"); // ReportStartBox
    QString end = QStringLiteral("1/1/2020");   // ReportEndBox
};

// What a Generate selected, taken at the Generate, so that what a report's
// title and filter caption say describes its rows even when a tick or a box
// has changed since. (The report shape, Short or Full, is read live.)
struct GeneratedQuery {
    Frame frame = Frame::SalesLines;
    bool allDates = false;
    bool allItems = false;
    int kindNumber = 0;  // SalesQueryKind / SummaryQueryKind
    QString filterValue; // the value the filter used
    QString startText;   // ReportStartDate
    QString endText;     // ReportEndDate
    QDate start;         // the dates of the condition; valid when dates were used
    QDate end;
};

struct BuiltQuery {
    bool ok = false;
    // When !ok: what the operator is told; nothing is to run.
    platform::MsgBoxRequest refusal;

    QString where;   // without "WHERE"; empty for none
    QString orderBy; // without "ORDER BY"
    platform::Params params;
    GeneratedQuery generated;

    // The whole statement, as the shapes above give it.
    QString sql() const;
};

// The query of a frame. Refused, with the message for the operator, when a
// date is needed and a box holds no date, or when a serial number is not a
// whole number. A text filter on a field named in `noCaseIndexed` (a field
// the file has an index of the engine's NOCASE folding on) is looked up
// through that index where its pattern allows (platform::likeCondition);
// the rows and their order are those of the LIKE alone.
BuiltQuery buildQuery(const FrameState& state, const ReportDates& dates,
                      const QLocale& locale = QLocale(),
                      const QStringList& noCaseIndexed = {});

// The text fields the frame's filters compare (UserName, Customer, ...).
QStringList filterFields(Frame frame);

// The refusals.
platform::MsgBoxRequest invalidDatesBox();
platform::MsgBoxRequest invalidSerialBox();

} // namespace bv::reports
