/*
 * Reads a workbook back through Python's openpyxl: openpyxlPython finds an interpreter that can
 * import it, and readWorkbook runs an inline script whose JSON printout becomes the returned
 * array. Either step that fails sets why and returns empty.
 */
#include "support/spreadsheet_read.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace bv::test {

namespace {

// A Python with openpyxl: Debian's own first (a Python of the user's own on
// PATH may lack the package).
QString openpyxlPython(QString* why) {
    // Tried in order, so /usr/bin/python3 wins even with another on PATH; each is proved by
    // importing openpyxl.
    QStringList candidates = {QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty()) candidates << onPath;
    for (const QString& python : candidates) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    *why = QStringLiteral("no python3 with openpyxl: install the Debian package python3-openpyxl "
                          "(scripts/setup test)");
    return {};
}

} // namespace

QJsonArray readWorkbook(const QString& path, QString* why) {
    const QString python = openpyxlPython(why);
    if (python.isEmpty()) return {};
    // Each cell becomes [kind, value]: None gives ["", null], a datetime keeps only its date, ints
    // and floats are "n", anything else keeps openpyxl's data_type.
    static const char* script = R"(
import json, sys, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = []
for row in ws.iter_rows():
    out = []
    for c in row:
        v = c.value
        if v is None: out.append(["", None])
        elif isinstance(v, datetime.datetime): out.append(["d", v.date().isoformat()])
        elif isinstance(v, (int, float)): out.append(["n", v])
        else: out.append([c.data_type, v])
    rows.append(out)
print(json.dumps(rows))
)";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = QStringLiteral("openpyxl could not read %1: %2")
                   .arg(path, QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    // Output that is not a JSON array gives an empty array, with why left untouched.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace bv::test
