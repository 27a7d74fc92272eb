#include "support/printed_text.h"

#include <QProcess>
#include <QRegularExpression>

namespace bv::test {

QStringList squeezed(QStringList lines) {
    static const QRegularExpression gap(QStringLiteral("\\s+"));
    for (QString& l : lines)
        l.remove(gap);
    lines.removeAll(QString());
    return lines;
}

QStringList pdfLines(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return {QStringLiteral("<pdftotext did not finish>")};
    return squeezed(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')));
}

QStringList inOrder(const QStringList& got, const QStringList& want) {
    const QStringList w = squeezed(want);
    QStringList out;
    for (const QString& l : got)
        if (w.contains(l)) out << l;
    return out;
}

} // namespace bv::test
