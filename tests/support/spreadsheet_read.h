// Spreadsheets we write, read back by a reader that is not ours: Python's
// openpyxl (the Debian package python3-openpyxl).
#pragma once

#include <QJsonArray>
#include <QString>

namespace bv::test {

// Every cell of the first sheet of the workbook at `path`, row by row, as
// [kind, value]: "s" text, "n" number, "d" date (ISO), "" blank. Empty, with
// `why` said, when the workbook could not be read or no Python with
// openpyxl is on the machine.
QJsonArray readWorkbook(const QString& path, QString* why);

} // namespace bv::test
