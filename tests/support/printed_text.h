// Printed text as the tests compare it: every space taken out (how far apart
// a printer or pdftotext sets the columns is not what a test checks), blank
// lines dropped.
#pragma once

#include <QString>
#include <QStringList>

namespace bv::test {

// `lines` with every space taken out and the blank ones dropped.
QStringList squeezed(QStringList lines);

// The text of a PDF, squeezed, one printed line a line (pdftotext -layout).
QStringList pdfLines(const QString& path);

// The lines of `got` that are in `want` (squeezed), in the order they appear.
QStringList inOrder(const QStringList& got, const QStringList& want);

} // namespace bv::test
