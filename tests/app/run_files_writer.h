// What run_files_writer writes in an export, so that a test can tell the
// file it put in place is whole and its own.
#pragma once

#include <QByteArray>

namespace bv::test {

// Lines of the export: the first half is written before the writer says
// where its part file is, the rest once it is told to finish.
constexpr int kExportLines = 8000;

inline QByteArray exportLine(qint64 pid, int line) {
    return "line " + QByteArray::number(line) + " of the export of writer " +
           QByteArray::number(pid) + "\r\n";
}

// The whole export of the writer with that process id.
inline QByteArray wholeExport(qint64 pid) {
    QByteArray all;
    for (int i = 0; i < kExportLines; ++i)
        all += exportLine(pid, i);
    return all;
}

} // namespace bv::test
