// A spreadsheet workbook of one sheet, written as a real .xlsx file: the
// spreadsheet application of the exports. Cells hold text, numbers or dates
// (with a date format), each as its own kind, so "00123" stays text and 10.5
// stays a number; a cell never written stays blank. Nothing is ever a
// formula: a text that begins with "=" is text.
//
// The writer needs its file name before the first cell, and the operator
// names the file only at the end, so the workbook is written to a working
// copy of its own: a hidden file in the folder given (the till's working
// folder), readable only by its owner and locked while its export runs.
// saveAs() puts it at the chosen path whole (platform/output_file.h: written
// beside it and renamed once the disk holds every byte, so a failed save
// leaves nothing and never a cut-off file). A save that failed keeps the
// working copy, so the same workbook can be saved at another path; a
// workbook saved or dropped takes its working copy with it, and what a
// killed export left is removed by removeLeftovers().
//
//     platform::Workbook book("dd/mm/yyyy", folder); // book.ok() false: error()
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
    // The working copy goes in `folder` (the system's temporary folder when
    // empty); the working copies there that no running export holds are
    // removed first.
    explicit Workbook(const QString& dateFormat = QStringLiteral("dd/mm/yyyy"),
                      const QString& folder = {});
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

    // Finishes the workbook (the first time) and puts it at `path` (the whole
    // name, extension included), replacing a file there. False, with
    // error(), when the workbook or the path could not be written; nothing
    // is left at `path` then. No more cells after the first call.
    bool saveAs(const QString& path);
    // The last saveAs failed for want of room on the disk.
    bool diskFull() const { return diskFull_; }
    // A finished workbook still held after a failed save: saveAs may try
    // another path.
    bool held() const { return !book_ && !temporary_.isEmpty(); }
    // Finishes the workbook and drops it, working copy and all.
    void discard();

    // The working copy while the workbook is held (tests check it goes).
    const QString& temporaryPath() const { return temporary_; }

    // Removes the working copies in `folder` that no running export holds
    // (what an export killed or cut off by a power cut left). `andOldTemporary`
    // also removes this user's workbooks an older build left in the system's
    // temporary folder (brevant-*.xlsx): at the program's start.
    static void removeLeftovers(const QString& folder, bool andOldTemporary = false);

private:
    void fail(const QString& what, int code);
    bool close();

    QString temporary_;
    int lock_ = -1; // the working copy, open and locked while held
    QString error_;
    bool diskFull_ = false;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
};

} // namespace bv::platform
