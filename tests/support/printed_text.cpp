/*
 * Runs pdftotext on a PDF and turns its output into what the tests compare. pdfToText alone starts
 * the program; pdfLines squeezes its -layout text, pdfWords pulls page markers and word boxes out
 * of its -bbox output, and nextOnLine and inOrder work on those results without running anything.
 */
#include "support/printed_text.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace bv::test {

namespace {

// Logs the reason and returns it with empty text, so callers test error rather than text.
PdfText failed(const QString& error) {
    qWarning().noquote() << error;
    return {QString(), error};
}

} // namespace

PdfText pdfToText(const QString& path, const QStringList& options) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty())
        return failed(QStringLiteral("pdftotext not found: install poppler-utils"));
    QProcess p;
    // The trailing "-" sends the text to standard output.
    p.start(program, QStringList(options) << path << QStringLiteral("-"));
    if (!p.waitForStarted(60000))
        return failed(QStringLiteral("pdftotext could not be started: ") + p.errorString());
    if (!p.waitForFinished(60000)) {
        // Waits after the kill so the child has ended before p is destroyed.
        p.kill();
        p.waitForFinished();
        return failed(QStringLiteral("pdftotext did not finish within a minute"));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return failed(QStringLiteral("pdftotext could not read %1: %2")
                          .arg(path, QString::fromUtf8(p.readAllStandardError()).trimmed()));
    return {QString::fromUtf8(p.readAllStandardOutput()), QString()};
}

QStringList squeezed(QStringList lines) {
    static const QRegularExpression gap(QStringLiteral("\\s+"));
    for (QString& l : lines)
        l.remove(gap);
    lines.removeAll(QString());
    return lines;
}

QStringList pdfLines(const QString& path) {
    const PdfText pdf = pdfToText(path, {QStringLiteral("-layout")});
    if (!pdf.error.isEmpty()) return {pdf.error};
    return squeezed(pdf.text.split(QLatin1Char('\n')));
}

QList<PdfWord> pdfWords(const QString& path) {
    const PdfText pdf = pdfToText(path, {QStringLiteral("-bbox")});
    static const QRegularExpression item(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = -1;
    // A "<page " match leaves capture 1 empty and advances the page; starting at -1 makes the
    // first page 0.
    for (const QRegularExpressionMatch& m : item.globalMatch(pdf.text)) {
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

std::optional<PdfWord> nextOnLine(const QList<PdfWord>& words, const PdfWord& word) {
    std::optional<PdfWord> next;
    for (const PdfWord& w : words)
        if (w.page == word.page && std::abs(w.yMin - word.yMin) < 1 && w.xMin > word.xMin &&
            (!next || w.xMin < next->xMin))
            next = w;
    return next;
}

QStringList inOrder(const QStringList& got, const QStringList& want) {
    const QStringList w = squeezed(want);
    QStringList out;
    // Order and repeats come from got; want only filters.
    for (const QString& l : got)
        if (w.contains(l)) out << l;
    return out;
}

} // namespace bv::test
