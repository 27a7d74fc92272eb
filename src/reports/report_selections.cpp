#include "reports/report_selections.h"

#include "data/data_files.h"
#include "platform/like.h"
#include "settings/settings_store.h"

#include <QSet>

namespace bv::reports {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"Sales"_s;
// What tells a selected row from one that a later sale put under its key
// (the keys start from 1 again once a trash has emptied the table).
const QString kIdentity = u"RefNumber"_s;

std::unique_ptr<platform::Recordset> keysOf(std::shared_ptr<platform::Database> db,
                                            const QString& where = {},
                                            const platform::Params& params = {},
                                            const QString& orderBy = {}) {
    return std::make_unique<platform::Recordset>(std::move(db), kTable, where, params, orderBy,
                                                 platform::Recordset::Identity{kIdentity});
}

data::LocalPaths settingsPaths() {
    try {
        return settings::settings().localPaths();
    } catch (const platform::DbError&) {
        // Without the Networking page the files are the working folder's.
        return {};
    }
}

QString frameName(Frame frame) {
    return frame == Frame::SalesLines ? u"sales records"_s : u"sales summary"_s;
}

// The operator's message for a selection that could not be made.
platform::MsgBoxRequest notSelectedBox(Frame frame, const QString& why) {
    return {
        u"The %1 could not be selected, and the previous selection stays as it was.\n\n%2"_s.arg(
            frameName(frame), why),
        u"Sales Reports"_s, platform::MsgIcon::Warning};
}

// The fields a frame's reports select, filter and sort by most, each with
// an index of its own: the dates, the serial numbers and the filter fields.
QStringList reportIndexFields(Frame frame) {
    return QStringList{u"SaleDate"_s, u"RefNumber"_s} + filterFields(frame);
}

QString indexName(const QString& field) {
    return kTable + u"_"_s + field;
}

// Makes the report indexes a file lacks (one made before them). Cheap when
// they are all there; a file that is read-only, or that another till is
// writing to, is left as it is, and the reports read it as before.
void ensureReportIndexes(platform::Database& db, Frame frame) {
    QStringList missing;
    try {
        QSet<QString> names;
        for (const platform::Row& r :
             db.query(u"SELECT lower(name) FROM sqlite_master WHERE type = 'index'"_s))
            names.insert(r[0].toString());
        for (const QString& f : reportIndexFields(frame))
            if (!names.contains(indexName(f).toLower())) missing << f;
        if (missing.isEmpty()) return;
        // A connection of its own, which waits for no other till to begin.
        auto own = platform::Database::openPrivate(db.path());
        own->setBusyTimeout(0);
        platform::Transaction tx(*own);
        // Readers of the file may hold it a little while at the commit.
        own->setBusyTimeout(2000);
        for (const QString& f : missing)
            own->exec(u"CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)"_s.arg(
                platform::quoteIdentifier(indexName(f)), platform::quoteIdentifier(kTable),
                platform::quoteIdentifier(f)));
        tx.commit();
    } catch (const platform::DbError&) {
        // Filters without an index read every row, as they always could.
    }
}

} // namespace

QString frameFilePath(Frame frame, const data::LocalPaths& local) {
    // The server path names the base name; the file is the .mdb of it.
    return platform::Database::withDefaultExtension(data::dataFilePath(
        frame == Frame::SalesLines ? data::MovableFile::SalesTmp : data::MovableFile::Sales,
        local));
}

ReportSelection::ReportSelection(Frame frame, const data::LocalPaths& local) : frame_(frame) {
    try {
        path_ = frameFilePath(frame, local);
        db_ = platform::Database::open(path_);
        ensureReportIndexes(*db_, frame_);
    } catch (const platform::DbError& e) {
        openError_ = e.message();
    }
}

std::shared_ptr<platform::Database> ReportSelection::database() {
    if (!db_) {
        // A path text the rule refused stays refused; a file that was away
        // (a share not yet mounted) may be there now.
        if (path_.isEmpty()) throw platform::DbError(openError_);
        db_ = platform::Database::open(path_);
        openError_.clear();
        ensureReportIndexes(*db_, frame_);
    }
    return db_;
}

platform::Recordset& ReportSelection::rows() {
    if (!rows_) rows_ = keysOf(database());
    return *rows_;
}

bool ReportSelection::requery() {
    try {
        if (rows_) rows_->requery();
        return true;
    } catch (const platform::DbError&) {
        return false;
    }
}

SalesReports::SalesReports() : SalesReports(settingsPaths()) {}

SalesReports::SalesReports(const data::LocalPaths& local)
    : sales_(Frame::SalesLines, local), summary_(Frame::Summaries, local) {}

ReportSelection& SalesReports::selection(Frame frame) {
    return frame == Frame::SalesLines ? sales_ : summary_;
}

QStringList SalesReports::loadProblems() const {
    QStringList problems;
    for (const ReportSelection* s : {&sales_, &summary_})
        if (!s->openError().isEmpty()) problems << s->openError();
    return problems;
}

platform::MsgBoxRequest allDatesNotice() {
    return {u"Selection by all dates"_s, u"All Dates"_s, platform::MsgIcon::Information};
}

bool SalesReports::Generate(const FrameState& state, const ReportDates& dates) {
    BuiltQuery q = buildQuery(state, dates, locale_);
    if (!q.ok) {
        platform::MsgBox(q.refusal);
        return false;
    }
    if (dates.allDates) platform::MsgBox(allDatesNotice());

    ReportSelection& target = selection(state.frame);
    if (busy_) busy_(true);
    std::unique_ptr<platform::Recordset> result;
    QString failure;
    try {
        const std::shared_ptr<platform::Database> db = target.database();
        // A text filter over all dates goes through the field's index when
        // the file has one. Between dates the date index reads the range as
        // before: a day's lines are far fewer than a customer's or a user's
        // lines of all time.
        const QString& field = state.kind().field;
        if (dates.allDates && !state.allItems && !state.comparesSerial() &&
            platform::hasNoCaseIndex(*db, kTable, field))
            q = buildQuery(state, dates, locale_, {field});
        result = keysOf(db, q.where, q.params, q.orderBy);
    } catch (const platform::DbError& e) {
        failure = e.message();
    }
    if (busy_) busy_(false);
    if (!result) {
        platform::MsgBox(notSelectedBox(state.frame, failure));
        return false;
    }
    target.rows_ = std::move(result);
    target.generated_ = q.generated;
    return true;
}

SelectionWalk::SelectionWalk(platform::Recordset& rows)
    : rows_(rows), ahead_(rows, kBatchRows) {
    rows_.moveFirst();
}

void SelectionWalk::requireRow() const {
    if (!rows_.hasCurrent()) throw platform::DbError(rowGoneMessage(rows_.database().path()));
}

QString rowGoneMessage(const QString& file) {
    return u"A record of the selection is no longer in %1: it was deleted after the Generate "
           "(by a trash of the records, or at another till)."_s.arg(file);
}

} // namespace bv::reports
