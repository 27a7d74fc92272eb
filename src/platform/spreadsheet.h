// A spreadsheet workbook of one sheet, written as a real .xlsx file: the
// spreadsheet application of the exports. Cells hold text, numbers or dates
// (with a date format), each as its own kind, so "00123" stays text and 10.5
// stays a number; a cell never written stays blank. Nothing is ever a
// formula: a text that begins with "=" is text.
//
// The writer needs its file name before the first cell, and the operator
// names the file only at the end, so the workbook is written to a temporary
// file of its own and saveAs() moves it to the chosen path whole (written
// beside it and renamed, so a failed save leaves nothing and never a cut-off
// file). A workbook not saved, or whose save failed, takes its temporary
// file with it.
//
//     platform::Workbook book;                 // book.ok() false: error()
//     book.text(0, 0, "Date");                 // row 1, column 1
//     book.date(1, 0, QDate(2024, 3, 5));
//     if (!book.saveAs("/home/shop/XLSales.xlsx")) ... book.error() ...
#pragma once

#include <QDate>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace bv::platform {

class Workbook {
public:
    // `dateFormat` is the number format of date cells, in the spreadsheet's
    // codes ("dd/mm/yyyy").
    explicit Workbook(const QString& dateFormat = QStringLiteral("dd/mm/yyyy"));
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The workbook could be made and every cell so far was taken; when not,
    // error() says why, in the operator's words.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Cells by row and column from 0 (row 0 is the sheet's row 1). Rows are
    // written in order, each row's cells left to right: the sheet is streamed
    // to disk as it fills, so a large export needs little memory.
    void text(int row, int column, const QString& value);
    void number(int row, int column, double value);
    void date(int row, int column, const QDate& value);

    // Finishes the workbook and puts it at `path` (the whole name, extension
    // included), replacing a file there. False, with error(), when the
    // workbook or the path could not be written; nothing is left at `path`
    // then. The workbook is finished either way: no more cells.
    bool saveAs(const QString& path);
    // Finishes the workbook and drops it, temporary file and all.
    void discard();

    // The temporary file while the workbook is open (tests check it goes).
    const QString& temporaryPath() const { return temporary_; }

private:
    void fail(const QString& what, int code);
    bool close();

    QString temporary_;
    QString error_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
};

} // namespace bv::platform
