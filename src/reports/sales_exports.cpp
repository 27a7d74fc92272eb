/*
 * Writes a report selection out as a quoted CSV text file or into a spreadsheet workbook, and
 * builds the operator's questions and messages around both. exportLabels fixes each frame's
 * headings, and exportFields pairs them by position with the selection's columns 1 onward, taking
 * each field's kind and mask flag from the schema layout. Both writers walk the rows with
 * SelectionWalk, stop at a row gone since the Generate, and report through ExportResult. An
 * optional between callback runs after each row and can stop the walk. saveWorkbook and
 * askAndSaveWorkbook ask for the spreadsheet's path, confirm a replacement, and ask again when a
 * path could not be written.
 */
#include "reports/sales_exports.h"

#include "data/data_files.h"
#include "data/masked_text.h"
#include "data/schema.h"
#include "platform/output_file.h"
#include "platform/spreadsheet.h"
#include "reports/report_selections.h"
#include "reports/report_values.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace bv::reports {

using namespace Qt::StringLiterals;
using data::FieldKind;
using platform::MsgIcon;

// The number of headings (12 for lines, 17 for summaries) is the number of columns exported. Their
// order must follow the table's columns from position 1, since exportFields pairs them by
// position.
const QStringList& exportLabels(Frame frame) {
    static const QStringList lines = {u"Date"_s,  u"Stock No"_s, u"Item Name"_s, u"Quantity"_s,
                                      u"Price"_s, u"Unit"_s,     u"Total"_s,     u"Sold by"_s,
                                      u"Cust No"_s, u"Serial No"_s, u"Profit"_s, u"Gross Tax"_s};
    static const QStringList summaries = {
        u"Date"_s,     u"Gross"_s,   u"DC"_s,       u"Net"_s,      u"Cash Out"_s, u"Other"_s,
        u"Total"_s,    u"CC No"_s,   u"Sold by"_s,  u"Cust No"_s,  u"Serial No"_s,
        u"Received"_s, u"Change"_s,  u"Type"_s,     u"Payments"_s, u"Profit"_s,   u"Gross Tax"_s};
    return frame == Frame::SalesLines ? lines : summaries;
}

namespace {

struct ExportField {
    QString name;
    FieldKind kind = FieldKind::Text;
    int column = 0; // in the selection's rows
    // Free text masked on its way out: a row stored by an older version may
    // hold a card number in full.
    bool masked = false;
};

// The fields at positions 1.. of the frame's table as the selection holds
// them, each with its kind in the layout (a field the layout does not know
// is text). A table with fewer columns than the export reads is refused.
std::vector<ExportField> exportFields(const platform::Recordset& rows, Frame frame) {
    // Column 0 is never exported, so the table needs count + 1 columns (at least 13 for the
    // lines). The message reports the columns after the first.
    const qsizetype count = exportLabels(frame).size();
    const QStringList& names = rows.fieldNames();
    if (names.size() <= count)
        throw platform::DbError(
            u"The Sales table of %1 has %2 columns where the export reads %3."_s.arg(
                frame == Frame::SalesLines ? u"SalesTmp.mdb"_s : u"Sales.mdb"_s)
                .arg(names.size() - 1)
                .arg(count));
    // With no layout for the file, every field stays plain text and unmasked.
    const data::TableDef* layout = data::findTable(
        frame == Frame::SalesLines ? u"SalesTmp.mdb"_s : u"Sales.mdb"_s, u"Sales"_s);
    std::vector<ExportField> fields;
    // Runs from k = 1 to k = count inclusive, so the field at k takes the heading at k - 1.
    for (qsizetype k = 1; k <= count; ++k) {
        ExportField f{names[k], FieldKind::Text, static_cast<int>(k)};
        if (const data::FieldDef* def = layout ? data::findField(*layout, f.name) : nullptr) {
            f.kind = def->kind;
            f.masked = def->masked;
        }
        fields.push_back(f);
    }
    return fields;
}

// A field of these kinds becomes a number cell only when its value is also stored as a number; see
// fillWorkbook.
bool isNumberKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Flag:
    case FieldKind::Key:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- the text file ----------------------------------------------------------

QString textExportName(Frame frame) {
    return frame == Frame::SalesLines ? u"Brevsale.txt"_s : u"Brevsumm.txt"_s;
}

QString textExportPath(Frame frame) {
    return data::localFilePath(textExportName(frame));
}

platform::MsgBoxRequest textExportQuestion(Frame frame) {
    platform::MsgBoxRequest ask;
    ask.text = u"This procedure exports your current dataset to a comma-separated variable (.csv) "
               "file named %1 located in your Brevant folder. Export Records?"_s.arg(
                   textExportName(frame));
    ask.title = frame == Frame::SalesLines ? u"Export Sales as Text?"_s : u"Export Summary as Text?"_s;
    ask.icon = MsgIcon::Question;
    ask.buttons = platform::MsgButtons::YesNo;
    ask.defaultButton = platform::MsgResult::Yes;
    return ask;
}

// Every value is quoted, so a comma inside a value is kept. For example, a"b and c give
// "a""b","c". No line end is added here; the caller appends CRLF.
QString csvLine(const QStringList& values) {
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) line += QLatin1Char(',');
        QString v = values[i];
        // A quote inside a value is doubled, so the value reads back whole.
        v.replace(QLatin1Char('"'), u"\"\""_s);
        line += QLatin1Char('"') + v + QLatin1Char('"');
    }
    return line;
}

// A value starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe so a
// spreadsheet shows it as text rather than reading it as a formula. For example, "=SUM(A1)"
// becomes "'=SUM(A1)" and a lone "-" becomes "'-".
QString csvText(const QString& value) {
    if (value.isEmpty()) return value;
    const QChar first = value.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@' && first != u'\t' &&
        first != u'\r')
        return value;
    // A plain number ("-1.5", "+2") is a number to a spreadsheet, not a formula.
    static const QRegularExpression number(
        u"^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"_s);
    // The pattern is an optional sign, then digits with an optional decimal part (dot or comma) or
    // a separator followed by digits, then an optional exponent.
    if (number.match(value).hasMatch()) return value;
    return u'\'' + value;
}

ExportResult writeTextExport(platform::Recordset& rows, Frame frame, const QString& path,
                             const QLocale& locale, const BetweenRows& between) {
    ExportResult r;
    platform::OutputFile file(path);
    // Records whether the disk was full before making the error, so the catch below can cancel the
    // file and the caller can pick the box.
    auto failed = [&] {
        r.diskFull = file.diskFull();
        return platform::DbError(file.error());
    };
    try {
        // The column check runs before the file is opened, so a table with too few columns leaves
        // open() uncalled.
        const std::vector<ExportField> fields = exportFields(rows, frame);
        if (!file.open()) throw failed();
        // Lines are UTF-8 ending in CRLF, the headings first.
        const QByteArray eol = QByteArrayLiteral("\r\n");
        auto write = [&](const QStringList& values) {
            if (!file.write(csvLine(values).toUtf8() + eol)) throw failed();
        };
        write(exportLabels(frame));
        // One PlainTexts serves the whole walk, so consecutive rows with the same stored date
        // reuse one formatted text.
        PlainTexts text(locale);
        QStringList values;
        for (SelectionWalk walk(rows); !walk.atEnd(); walk.next()) {
            walk.requireRow();
            values.clear();
            for (const ExportField& f : fields) {
                const QString t = text(rows.value(f.column), f.kind);
                // Masking works on the shown text, and the formula guard is applied after it.
                values << csvText(f.masked ? data::maskCardNumbers(t) : t);
            }
            write(values);
            ++r.rows;
            // between receives the number of rows written so far. A false answer breaks the loop,
            // but the file is still committed with those rows and ok is set.
            if (between && !between(r.rows)) {
                r.stopped = true;
                break;
            }
        }
        // A failed commit is thrown like any other failure, so the file is cancelled and the
        // message returned.
        if (!file.commit()) throw failed();
        r.ok = true;
    } catch (const platform::DbError& e) {
        file.cancel();
        r.message = e.message();
    }
    return r;
}

// Both boxes name the file, the work folder and the reason; diskFull only changes the wording and
// title.
platform::MsgBoxRequest textExportFailedBox(Frame frame, const QString& why, bool diskFull) {
    if (diskFull)
        return {u"The disk is full: %1 was not written in the Brevant folder (%2), so nothing was "
                "exported. The file as it was before, if there was one, is unchanged. Make room "
                "on the disk, then export again.\n\n%3"_s.arg(textExportName(frame),
                                                               data::workFolder(), why),
                u"Disk Full"_s, MsgIcon::Warning};
    return {u"%1 could not be written in the Brevant folder (%2), so nothing was exported. The "
            "file as it was before, if there was one, is unchanged.\n\n%3"_s.arg(
                textExportName(frame), data::workFolder(), why),
            u"Export Failed"_s, MsgIcon::Warning};
}

// --- the spreadsheet ----------------------------------------------------------

platform::MsgBoxRequest spreadsheetQuestion() {
    // Yes is the default answer.
    platform::MsgBoxRequest ask;
    ask.text = u"This procedure exports your current dataset to a Microsoft Excel file - this may "
               "take a few minutes for large datasets. Note: Ensure Excel is closed prior to "
               "exporting. Export Records?"_s;
    ask.title = u"Export to Excel?"_s;
    ask.icon = MsgIcon::Question;
    ask.buttons = platform::MsgButtons::YesNo;
    ask.defaultButton = platform::MsgResult::Yes;
    return ask;
}

platform::InputBoxRequest saveSpreadsheetPrompt(Frame frame) {
    // The suggested base name has no extension; spreadsheetPath adds it.
    const QString name = frame == Frame::SalesLines ? u"XLSales"_s : u"XLSummary"_s;
    platform::InputBoxRequest req;
    req.title = u"Save XL File As"_s;
    req.prompt = u"Please type the path to the folder you wish to save the Excel file. Include the "
                 "filename, but exclude the file extension eg: C:\\Temp\\"_s +
                 name;
    // The user's own documents folder, made when it is missing, so the
    // default answer is a path this system can write.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) QDir().mkpath(documents);
    req.defaultText = documents.isEmpty() ? name : QDir(documents).filePath(name);
    return req;
}

platform::MsgBoxRequest spreadsheetErrorBox() {
    return {u"Excel or Database error! Either Excel can not be run, or there is a problem with "
            "your .mdb data."_s,
            u"Group Error"_s, MsgIcon::Warning};
}

ExportResult fillWorkbook(platform::Recordset& rows, Frame frame, platform::Workbook& book,
                          const BetweenRows& between) {
    // Row 0 holds the headings and data rows start at 1. The loop stops at the first workbook
    // failure, which is thrown at the end.
    ExportResult r;
    try {
        const std::vector<ExportField> fields = exportFields(rows, frame);
        const QStringList& labels = exportLabels(frame);
        for (qsizetype c = 0; c < labels.size(); ++c)
            book.text(0, static_cast<int>(c), labels[c]);
        int row = 0;
        for (SelectionWalk walk(rows); !walk.atEnd() && book.ok(); walk.next()) {
            walk.requireRow();
            ++row;
            for (size_t c = 0; c < fields.size(); ++c) {
                const QVariant& v = rows.value(fields[c].column);
                // A NULL leaves its cell empty, whatever the field's kind.
                if (v.isNull()) continue; // a blank cell
                const int col = static_cast<int>(c);
                const FieldKind kind = fields[c].kind;
                if (kind == FieldKind::Date || kind == FieldKind::DateTime) {
                    // A date field whose value does not parse as a date falls through and is
                    // written as text.
                    if (const std::optional<QDate> d = storedDate(v)) {
                        book.date(row, col, *d);
                        continue;
                    }
                } else if (isNumberKind(kind) && holdsNumber(v)) {
                    // A text such as "12" in a number field falls through to a text cell instead.
                    book.number(row, col, v.toDouble());
                    continue;
                }
                // Masking is applied only to cells written as text.
                book.text(row, col,
                          fields[c].masked ? data::maskCardNumbers(v.toString()) : v.toString());
            }
            r.rows = row;
            // A stop still leaves ok true, with the rows filled so far; the workbook is neither
            // saved nor discarded here.
            if (between && !between(row)) {
                r.stopped = true;
                break;
            }
        }
        if (!book.ok()) throw platform::DbError(book.error());
        r.ok = true;
    } catch (const platform::DbError& e) {
        r.message = e.message();
    }
    return r;
}

// For example, " C:\Temp\XLSales " becomes "C:/Temp/XLSales.xlsx". A typed ".XLSX" ending is kept
// as it is.
QString spreadsheetPath(const QString& typed) {
    QString path = typed.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) path += u".xlsx"_s;
    return path;
}

SaveEnd saveWorkbook(platform::Workbook& book, const platform::InputBoxResult& answer) {
    // Drops the workbook and tells the operator, for a cancel, an empty path or a declined
    // replacement.
    auto aborted = [&] {
        book.discard();
        platform::MsgBox(u"Export to Microsoft Excel aborted."_s, MsgIcon::Information,
                         u"Excel Aborted"_s);
        return SaveEnd::Aborted;
    };
    if (!answer.accepted || answer.text.trimmed().isEmpty()) return aborted();
    const QString path = spreadsheetPath(answer.text);
    if (QFileInfo::exists(path)) {
        platform::MsgBoxRequest ask;
        ask.text = u"There is already a file %1. Do you wish to replace it?"_s.arg(path);
        ask.title = u"Replace File?"_s;
        ask.icon = MsgIcon::Question;
        ask.buttons = platform::MsgButtons::YesNo;
        // No is the default, so pressing Enter keeps the existing file.
        ask.defaultButton = platform::MsgResult::No;
        if (platform::MsgBox(ask) != platform::MsgResult::Yes) return aborted();
    }
    // A failed save does not discard the workbook, which lets askAndSaveWorkbook offer the path
    // again.
    if (!book.saveAs(path)) {
        if (book.diskFull())
            platform::MsgBox(u"The disk is full: %1 was not written, so no Excel file was "
                             "generated.\n\n%2"_s.arg(QFileInfo(path).fileName(), book.error()),
                             MsgIcon::Warning, u"Disk Full"_s);
        else
            platform::MsgBox(
                u"Invalid path specified or request cancelled - no Excel file generated."_s,
                MsgIcon::Information, u"Cancelled"_s);
        return SaveEnd::Invalid;
    }
    platform::MsgBox(u"Export to Microsoft Excel complete."_s, MsgIcon::Information,
                     u"Excel Complete"_s);
    return SaveEnd::Saved;
}

} // namespace bv::reports

namespace bv::reports {

SaveEnd askAndSaveWorkbook(platform::Workbook& book, platform::InputBoxRequest prompt) {
    for (;;) {
        const platform::InputBoxResult answer = platform::InputBox(prompt);
        // Each pass asks for a path and tries to save with it.
        const SaveEnd end = saveWorkbook(book, answer);
        // A path that could not be written is asked again, the typed path
        // offered, while the finished workbook is still held.
        if (end != SaveEnd::Invalid || !book.held()) {
            // A workbook that was saved, aborted or no longer held is discarded before returning.
            book.discard();
            return end;
        }
        // The next prompt shows the path just typed, so the operator can correct it.
        prompt.defaultText = answer.text;
    }
}

} // namespace bv::reports
