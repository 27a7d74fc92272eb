// The reports window's two selections and their Generate, as logic the
// window calls: SalesSelection over the sales lines (Sales of SalesTmp.mdb)
// and SummarySelection over the summaries (Sales of Sales.mdb), both at the
// place the data-path rule gives them with the sales-records switch YN6.
//
// A Generate that cannot run (a date that is no date, a serial number that
// is not a whole number, a file that cannot be read) tells the operator why
// and changes nothing: the frame keeps the selection, the outputs and the
// captured state of its last good Generate. It never runs over all dates in
// place of the dates asked for.
//
//     reports::SalesReports reports;            // at the window's load
//     reports.setBusyPointer(...);              // the window's hourglass
//     if (reports.Generate(salesState, dates)) { enable the frame's outputs }
//     reports.SalesSelection().rows()           // walked by the views and exports
//
// A selection holds the keys of its rows in its order (and each row's
// serial number, which tells a row from one put in its place later), not
// the rows: a year of sales lines would take hundreds of megabytes. Each
// output reads the rows from the file as it reaches them (SelectionWalk),
// a batch at a time, with no lock kept between batches, so the other tills
// go on writing while a report waits for the operator. A row changed since
// the Generate shows as it is stored now; a row gone since (a trash, a
// till's own clean-up) stops the output as a row that cannot be read does.
#pragma once

#include "data/data_path.h"
#include "platform/recordset.h"
#include "reports/sales_query.h"

#include <QLocale>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace bv::reports {

// The busy mouse pointer: on (true) and off again.
using BusyPointer = std::function<void(bool on)>;

// The file of a frame's table by the data-path rule (a server path's base
// name with ".mdb"). Throws DbError when the path text is refused.
QString frameFilePath(Frame frame, const data::LocalPaths& local);

class ReportSelection {
public:
    ReportSelection(Frame frame, const data::LocalPaths& local);
    ReportSelection(const ReportSelection&) = delete;
    ReportSelection& operator=(const ReportSelection&) = delete;

    Frame frame() const { return frame_; }
    // The file system path of the frame's file (empty when the path text was
    // refused: openError() says why).
    const QString& path() const { return path_; }
    // Why the file could not be opened when the selection was made, or
    // empty. A later Generate tries again.
    const QString& openError() const { return openError_; }

    // The selected rows, current row first: the last Generate's result, or
    // before any Generate the whole table in its stored order (read at this
    // first use, since nothing reads it before a Generate). A Generate
    // replaces the recordset: take rows() afresh, keep no reference across
    // one. Throws DbError when the file cannot be read.
    platform::Recordset& rows();
    // The state the last Generate captured; nullopt before the first.
    const std::optional<GeneratedQuery>& generated() const { return generated_; }

    // Runs the selection's query again, its current row the first (after a
    // trash the selection is empty). A failure leaves it as it was; false.
    bool requery();

private:
    friend class SalesReports;
    std::shared_ptr<platform::Database> database();

    Frame frame_;
    QString path_;
    QString openError_;
    std::shared_ptr<platform::Database> db_;
    std::unique_ptr<platform::Recordset> rows_;
    std::optional<GeneratedQuery> generated_;
};

class SalesReports {
public:
    // Both selections on the files of the settings' Networking page.
    SalesReports();
    explicit SalesReports(const data::LocalPaths& local);

    ReportSelection& SalesSelection() { return sales_; }
    ReportSelection& SummarySelection() { return summary_; }
    ReportSelection& selection(Frame frame);

    // The files that could not be opened at load, one message each, for the
    // window to show (the window still opens and closes).
    QStringList loadProblems() const;

    void setBusyPointer(BusyPointer busy) { busy_ = std::move(busy); }
    // The regional setting the date boxes are read in (the system's unless
    // set).
    void setDateLocale(const QLocale& locale) { locale_ = locale; }

    // Generate of the frame of `state`: refuses a date that is no date or a
    // serial number that is not a whole number with its message; shows
    // "Selection by all dates" (title "All Dates") when "All dates" is
    // ticked; runs the query and replaces the frame's selection. False when
    // nothing was replaced: the window then leaves its outputs as they are.
    bool Generate(const FrameState& state, const ReportDates& dates);

private:
    ReportSelection sales_;
    ReportSelection summary_;
    BusyPointer busy_;
    QLocale locale_;
};

// The notice of an all-dates Generate.
platform::MsgBoxRequest allDatesNotice();

// An output's walk over a selection, from its first row to its end: the rows
// are read from the file a batch at a time (one short read each, never held
// across a turn of the event loop), each as stored when its batch was read.
//
//     for (SelectionWalk walk(rows); !walk.atEnd(); walk.next()) {
//         walk.requireRow(); // throws for a row gone since the Generate
//         ... rows.field(...) ...
//     }
class SelectionWalk {
public:
    explicit SelectionWalk(platform::Recordset& rows);
    bool atEnd() const { return rows_.eof(); }
    void next() { rows_.moveNext(); }
    // Throws DbError, naming the file, when the current row is no longer in
    // the file as the Generate selected it: an output never passes over it,
    // so no total or file stands for the whole selection when it holds
    // part of it.
    void requireRow() const;

    // The rows read in one batch.
    static constexpr int kBatchRows = 1024;

private:
    platform::Recordset& rows_;
    platform::Recordset::ReadAhead ahead_;
};

// The message of a row gone from `file` since the Generate.
QString rowGoneMessage(const QString& file);

} // namespace bv::reports
