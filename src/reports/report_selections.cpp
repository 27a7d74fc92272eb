#include "reports/report_selections.h"

#include "data/data_files.h"
#include "settings/settings_store.h"

namespace bv::reports {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"Sales"_s;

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
    }
    return db_;
}

platform::Recordset& ReportSelection::rows() {
    if (!rows_) rows_ = std::make_unique<platform::Recordset>(database(), kTable);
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
    const BuiltQuery q = buildQuery(state, dates, locale_);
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
        result = std::make_unique<platform::Recordset>(target.database(), kTable, q.where, q.params,
                                                       q.orderBy);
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

} // namespace bv::reports
