/*
 * Turns a frame's query choices into the SQL for its selection. The kind and sort tables give each
 * choice's caption, field, kind number and input. FrameState holds the picks, which pickKind and
 * applySortText change by caption. buildQuery reads a FrameState and the report dates and produces
 * a parameterised WHERE and ORDER BY, along with the GeneratedQuery the reports take their titles
 * from. Invalid dates or an invalid serial number stop the build with a message instead of SQL.
 */
#include "reports/sales_query.h"

#include "platform/like.h"
#include "reports/report_dates.h"
#include "settings/user_store.h"

#include <QRegularExpression>

namespace bv::reports {

using namespace Qt::StringLiterals;

namespace {

// The captions the code tests by text, shared with the kind tables so both spell them the same.
const QString kByUser = u"By User"_s;
const QString kByType = u"By Type"_s;
const QString kBySerial = u"By Serial No"_s;

// A linear search by caption; -1 when the frame has no such kind.
int indexOfKind(Frame frame, const QString& caption) {
    const auto& kinds = queryKinds(frame);
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].caption == caption) return static_cast<int>(i);
    return -1;
}

int indexOfSort(Frame frame, const QString& caption) {
    const auto& sorts = sortFields(frame);
    for (size_t i = 0; i < sorts.size(); ++i)
        if (sorts[i].caption == caption) return static_cast<int>(i);
    return -1;
}

// A serial number as typed: a whole number, blanks around it let pass.
std::optional<qint64> wholeNumber(const QString& text) {
    // At most 18 digits, so any match fits in qint64; e.g. " 42 " gives 42, while "4.2", "" or
    // "42a" give nothing.
    static const QRegularExpression form(u"^\\s*[+-]?\\d{1,18}\\s*$"_s);
    if (!form.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toLongLong();
}

// The fields that a frame's file has always had an index on.
bool sortIndexed(Frame frame, const QString& field) {
    // Used only to choose the tie order of rows in buildQuery.
    static const QStringList lines = {u"SaleDate"_s, u"RefNumber"_s, u"UserName"_s,
                                      u"Customer"_s, u"StockNo"_s};
    static const QStringList summaries = {u"SaleDate"_s, u"RefNumber"_s, u"UserName"_s,
                                          u"Customer"_s};
    return (frame == Frame::SalesLines ? lines : summaries).contains(field);
}

} // namespace

const std::vector<QueryKind>& queryKinds(Frame frame) {
    using V = ValueInput;
    // Each entry is a caption, a field, a kind number, how the value is entered, and whether the
    // value is compared as a serial number rather than with LIKE.
    static const std::vector<QueryKind> lines = {
        {u"By Customer No"_s, u"Customer"_s, 2, V::TypedBox, false},
        {u"By Item Name"_s, u"Description"_s, 5, V::TypedBox, false},
        {kBySerial, u"RefNumber"_s, 3, V::TypedBox, true},
        {u"By Stock No"_s, u"StockNo"_s, 4, V::TypedBox, false},
        {kByUser, u"UserName"_s, 1, V::UserList, false},
    };
    // The summaries' kind numbers are not 1 to 4: the reports pick their
    // filter caption by them.
    static const std::vector<QueryKind> summaries = {
        {u"By Customer No"_s, u"Customer"_s, 6, V::TypedBox, false},
        {kBySerial, u"RefNumber"_s, 7, V::TypedBox, true},
        {kByType, u"Type"_s, 3, V::TypeList, false},
        {kByUser, u"UserName"_s, 2, V::UserList, false},
    };
    return frame == Frame::SalesLines ? lines : summaries;
}

const std::vector<SortField>& sortFields(Frame frame) {
    // The last flag decides whether the caption is offered by sortCaptions; Unit and Details are
    // not offered, but applySortText still accepts them by caption.
    static const std::vector<SortField> lines = {
        {u"Cust No"_s, u"Customer"_s, true},
        {u"Gross"_s, u"Total"_s, true},
        {u"Item Name"_s, u"Description"_s, true},
        {u"Price"_s, u"Price"_s, true},
        {u"Profit"_s, u"Profit"_s, true},
        {u"Quantity"_s, u"Quantity"_s, true},
        {u"Sale Date"_s, u"SaleDate"_s, true},
        {u"Serial No"_s, u"RefNumber"_s, true},
        {u"Sold by"_s, u"UserName"_s, true},
        {u"Stock No"_s, u"StockNo"_s, true},
        {u"Tax"_s, u"Tax"_s, true},
        {u"Unit"_s, u"Unit"_s, false},
    };
    static const std::vector<SortField> summaries = {
        {u"Cash Out"_s, u"Cash"_s, true},
        {u"Change"_s, u"Outstand"_s, true},
        {u"Cust No"_s, u"Customer"_s, true},
        {u"Discount"_s, u"Discount"_s, true},
        {u"Gross"_s, u"Gross"_s, true},
        {u"Net"_s, u"Purchase"_s, true},
        {u"Other"_s, u"Other"_s, true},
        {u"Profit"_s, u"Profit"_s, true},
        {u"Received"_s, u"Recd"_s, true},
        {u"Sale Date"_s, u"SaleDate"_s, true},
        {u"Serial No"_s, u"RefNumber"_s, true},
        {u"Sold by"_s, u"UserName"_s, true},
        {u"Tax"_s, u"Tax"_s, true},
        {u"Total"_s, u"Charge"_s, true},
        {u"Details"_s, u"Payments"_s, false},
    };
    return frame == Frame::SalesLines ? lines : summaries;
}

QStringList kindCaptions(Frame frame) {
    QStringList captions;
    for (const QueryKind& k : queryKinds(frame))
        captions << k.caption;
    return captions;
}

QStringList sortCaptions(Frame frame) {
    QStringList captions;
    for (const SortField& s : sortFields(frame))
        if (s.listed) captions << s.caption;
    return captions;
}

const QStringList& saleTypeChoices() {
    static const QStringList types = {u"Cash Sale"_s, u"Charge (Invoice)"_s, u"Refund"_s};
    return types;
}

QStringList userChoices() {
    QStringList names;
    try {
        const settings::UserStore store;
        names = store.names();
    } catch (const platform::DbError&) {
        // The lists are filled whatever the file says: a user store that
        // cannot be read gives empty rows.
    }
    // Padded with empty strings and then cut, so the result always has exactly kUserRows entries,
    // whether the store held fewer names, more, or could not be read.
    while (names.size() < settings::kUserRows)
        names << QString();
    return names.mid(0, settings::kUserRows);
}

// Starts on By User sorted by Sale Date; both captions exist in each frame's tables, so kind() and
// sort() index validly from the start.
FrameState::FrameState(Frame f)
    : frame(f), pickedKind(indexOfKind(f, kByUser)), kindText(kByUser),
      sortField(indexOfSort(f, u"Sale Date"_s)) {}

const QueryKind& FrameState::kind() const {
    return queryKinds(frame).at(static_cast<size_t>(pickedKind));
}

const SortField& FrameState::sort() const {
    return sortFields(frame).at(static_cast<size_t>(sortField));
}

ValueInput FrameState::valueInput() const {
    // Decided from kindText rather than pickedKind; By Type is a list only for summaries, the only
    // frame whose kinds include it.
    if (kindText == kByUser) return ValueInput::UserList;
    if (frame == Frame::Summaries && kindText == kByType) return ValueInput::TypeList;
    return ValueInput::TypedBox;
}

bool FrameState::comparesSerial() const {
    return kindText == kBySerial;
}

QString FrameState::filterValue() const {
    switch (valueInput()) {
    case ValueInput::UserList:
        return userName;
    case ValueInput::TypeList:
        return typeName;
    case ValueInput::TypedBox:
        break;
    }
    return typedValue;
}

std::optional<ValueInput> pickKind(FrameState& state, const QString& caption) {
    const int i = indexOfKind(state.frame, caption);
    if (i < 0) return std::nullopt;
    state.pickedKind = i;
    state.kindText = caption;
    // Picking a serial kind starts its box at "0", which wholeNumber accepts.
    if (state.kind().serial) state.typedValue = u"0"_s;
    return state.kind().input;
}

bool applySortText(FrameState& state, const QString& text) {
    const int i = indexOfSort(state.frame, text);
    // Unknown text leaves the previous sort in place and returns false.
    if (i < 0) return false;
    state.sortField = i;
    return true;
}

platform::MsgBoxRequest invalidDatesBox() {
    return {u"Please enter valid Start and End dates."_s, u"Data Input Error"_s,
            platform::MsgIcon::Warning};
}

platform::MsgBoxRequest invalidSerialBox() {
    return {u"Please enter a valid Serial No (whole numbers only)."_s, u"Data Input Error"_s,
            platform::MsgIcon::Warning};
}

QString BuiltQuery::sql() const {
    QString s = u"SELECT * FROM Sales"_s;
    // With no conditions the WHERE is left out, e.g. "SELECT * FROM Sales ORDER BY SaleDate ASC,
    // RefNumber ASC, rowid ASC".
    if (!where.isEmpty()) s += u" WHERE "_s + where;
    return s + u" ORDER BY "_s + orderBy;
}

QStringList filterFields(Frame frame) {
    // The fields compared with LIKE: every kind's field except the serial one.
    QStringList fields;
    for (const QueryKind& k : queryKinds(frame))
        if (!k.serial) fields << k.field;
    return fields;
}

BuiltQuery buildQuery(const FrameState& state, const ReportDates& dates, const QLocale& locale,
                      const QStringList& noCaseIndexed) {
    // On bad input it returns ok false with a refusal, its GeneratedQuery filled only up to that
    // point. The params follow the placeholders in order, dates first, e.g. a date range with
    // Serial No 42 gives "SaleDate BETWEEN ? AND ? AND RefNumber = ?" with the two ISO dates and
    // 42.
    BuiltQuery q;
    GeneratedQuery& g = q.generated;
    g.frame = state.frame;
    g.allDates = dates.allDates;
    g.allItems = state.allItems;
    g.kindNumber = state.kind().number;
    g.filterValue = state.filterValue();
    g.startText = dates.start;
    g.endText = dates.end;

    QStringList conditions;
    if (!dates.allDates) {
        const std::optional<QDate> start = parseReportDate(dates.start, locale);
        const std::optional<QDate> end = parseReportDate(dates.end, locale);
        if (!start || !end) {
            q.refusal = invalidDatesBox();
            return q;
        }
        g.start = *start;
        g.end = *end;
        conditions << u"SaleDate BETWEEN ? AND ?"_s;
        q.params.push_back(isoDate(*start));
        q.params.push_back(isoDate(*end));
    }
    if (!state.allItems) {
        // The field is the last pick's; the comparison follows the box.
        const QString& field = state.kind().field;
        if (state.comparesSerial()) {
            const std::optional<qint64> n = wholeNumber(g.filterValue);
            if (!n) {
                q.refusal = invalidSerialBox();
                return q;
            }
            conditions << field + u" = ?"_s;
            q.params.push_back(*n);
        } else {
            // An empty list row is empty text, never NULL (which matches
            // nothing).
            const platform::LikeCondition like = platform::likeCondition(
                u"Sales"_s, field, g.filterValue.isNull() ? u""_s : g.filterValue,
                noCaseIndexed.contains(field));
            conditions << like.sql;
            q.params.insert(q.params.end(), like.params.begin(), like.params.end());
        }
    }
    q.where = conditions.join(u" AND "_s);
    const QString dir = state.descending ? u"DESC"_s : u"ASC"_s;
    // Rows that tie on the sort field fall to RefNumber, in the same direction.
    q.orderBy = state.sort().field + u" "_s + dir + u", RefNumber "_s + dir;
    // Rows that tie on both (the lines of one sale) keep the order the
    // reports have always given them, whichever index finds the rows: the
    // order they were written in, or its reverse where the sort walked an
    // index of the sort field backwards (the dates always, the other
    // indexed fields over all dates).
    const QString& sortField = state.sort().field;
    // E.g. Gross descending over a date range gives "Total DESC, RefNumber DESC, rowid ASC", since
    // Total is not in sortIndexed's list; Sale Date descending always gives rowid DESC.
    const bool backwards =
        state.descending &&
        (sortField == u"SaleDate"_s || (dates.allDates && sortIndexed(state.frame, sortField)));
    q.orderBy += backwards ? u", rowid DESC"_s : u", rowid ASC"_s;
    q.ok = true;
    return q;
}

} // namespace bv::reports
