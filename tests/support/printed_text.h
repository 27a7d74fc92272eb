// Printed text as the tests compare it: every space taken out (how far apart
// a printer or pdftotext sets the columns is not what a test checks), blank
// lines dropped.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace bv::test {

// What pdftotext made of a PDF file: its text, or why there is none (the
// reason is also written to the test's log). A machine without the program
// is told which package brings it.
struct PdfText {
    QString text;
    QString error; // empty when pdftotext ran and succeeded
};

// pdftotext run with `options` on the file at `path`.
PdfText pdfToText(const QString& path, const QStringList& options = {});

// `lines` with every space taken out and the blank ones dropped.
QStringList squeezed(QStringList lines);

// The text of a PDF, squeezed, one printed line a line (pdftotext -layout);
// pdftotext's failure as the one line when it could not read the file.
QStringList pdfLines(const QString& path);

// A word as pdftotext -bbox places it: its page (from 0) and its box, in
// points from the page's top left.
struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// Every word of a PDF, page after page; none when pdftotext could not read
// it (the reason is in the test's log).
QList<PdfWord> pdfWords(const QString& path);
// The word of `words` nearest to the right of `word` on its line (pdftotext
// gives the words column by column, not line by line); none at the line's end.
std::optional<PdfWord> nextOnLine(const QList<PdfWord>& words, const PdfWord& word);

// The lines of `got` that are in `want` (squeezed), in the order they appear.
QStringList inOrder(const QStringList& got, const QStringList& want);

} // namespace bv::test
