// The exports of the reports window's "Export Dataset" frame: a frame's
// selection, as it was last generated and in its order, to a spreadsheet
// file the operator names ("S&ales to XL", "S&ummary to XL") or to a text
// file of fixed name in the working folder ("Sa&les Text", "Su&mmary Text").
//
// Both take a row's columns by their position in the table, 1 to 12 for a
// sales line and 1 to 17 for a summary (position 0, the row key, is never
// written), under the labels below.
//
// The text file: every value in double quotes (a quote inside doubled),
// separated by commas, lines ended by CR LF, the header line first; a text
// that would run as a formula in a spreadsheet is guarded (csvText). It is
// written under a temporary name and put in place whole, once the disk holds
// every byte (platform/output_file.h), so a failed export leaves the last
// good file as it was, and the failure is reported.
//
// The spreadsheet: the labels in row 1, the rows from row 2; numbers as
// numbers, dates as dates, texts as text, NULL blank. The operator names the
// file when the rows are in (platform/spreadsheet.h): an existing file is
// replaced only after asking, and a path that cannot be written leaves
// nothing behind.
#pragma once

#include "platform/dialogs.h"
#include "platform/recordset.h"
#include "reports/sales_query.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

namespace bv::platform {
class Workbook;
}

namespace bv::reports {

// The labels of positions 1 to 12 (sales lines) or 1 to 17 (summaries).
const QStringList& exportLabels(Frame frame);

// Called between rows with the rows done so far; false stops the export
// after the row written last. The window processes its events here.
using BetweenRows = std::function<bool(int done)>;

// --- the text file ----------------------------------------------------------

// "Brevsale.txt" or "Brevsumm.txt".
QString textExportName(Frame frame);
// The file in the working folder.
QString textExportPath(Frame frame);
// The question before a text export ("Export Sales as Text?", ...).
platform::MsgBoxRequest textExportQuestion(Frame frame);

// One line of the file: the values quoted and joined, without its CR LF.
QString csvLine(const QStringList& values);
// A value as the file holds it: a text a spreadsheet would take for a
// formula (one that begins with "=", "+", "-", "@", a tab or a carriage
// return) gets a leading "'", so it shows as the text it is; a plain number
// ("-1.5") stays a number.
QString csvText(const QString& value);

struct ExportResult {
    bool ok = false;
    int rows = 0;     // data rows written
    bool stopped = false;
    QString message;  // when !ok: what the operator is told
    bool diskFull = false; // when !ok: the disk had no room for the file
};

// Writes the whole selection, from its first row, to `path`; the selection
// is left past its last row.
ExportResult writeTextExport(platform::Recordset& rows, Frame frame, const QString& path,
                             const QLocale& locale = QLocale(), const BetweenRows& between = {});
// The message for a text export that failed.
// A full disk is named as such ("Disk Full").
platform::MsgBoxRequest textExportFailedBox(Frame frame, const QString& why,
                                            bool diskFull = false);

// --- the spreadsheet ----------------------------------------------------------

// "Export to Excel?" before a spreadsheet export.
platform::MsgBoxRequest spreadsheetQuestion();
// "Save XL File As", with its prompt and default answer for the frame: the
// file XLSales or XLSummary in the user's documents folder (QStandardPaths'
// DocumentsLocation, usually ~/Documents, made when missing).
platform::InputBoxRequest saveSpreadsheetPrompt(Frame frame);
// The ending of a spreadsheet that could not be made or filled ("Group Error").
platform::MsgBoxRequest spreadsheetErrorBox();

// The labels in row 1, then the selection's rows from its first, until
// `between` says stop. ok false (with the reason) when a row could not be
// read or the workbook refused a cell.
ExportResult fillWorkbook(platform::Recordset& rows, Frame frame, platform::Workbook& book,
                          const BetweenRows& between = {});

// The typed path as a file name: the Windows-style "\" as "/", and the
// ".xlsx" the spreadsheet application added of itself.
QString spreadsheetPath(const QString& typed);

enum class SaveEnd {
    Aborted, // no path typed, or an existing file not to be replaced
    Saved,
    Invalid, // the path could not be written
};

// The end of a spreadsheet export, on the answer to "Save XL File As": the
// workbook saved at the typed path (asking first when a file is there) or
// dropped, and the ending message shown ("Excel Complete", "Excel Aborted",
// "Cancelled").
// A path that could not be written keeps the workbook (book.held()) and
// says why: "Cancelled", or "Disk Full" with the system's reason.
SaveEnd saveWorkbook(platform::Workbook& book, const platform::InputBoxResult& answer);
// Asks "Save XL File As" and saves, asking again with the typed path after
// a path that could not be written, until the workbook is saved or the
// operator gives up; the workbook is dropped at the end either way.
SaveEnd askAndSaveWorkbook(platform::Workbook& book, platform::InputBoxRequest prompt);

} // namespace bv::reports
