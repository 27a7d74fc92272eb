// The query of the sales reports window: whatever the operator types or
// picks, a Generate either refuses with a message or gives a statement of
// the fixed shape, whose only inputs are bound values.
#include "fuzz_check.h"
#include "reports/sales_query.h"

#include <QRegularExpression>

using namespace bv;

namespace {

// A caption of a list, or a text as typed.
QString captionOrText(fuzz::Bytes& in, const QStringList& captions) {
    const uint8_t pick = in.take();
    const QString typed = in.text();
    if (pick < captions.size()) return captions[pick];
    return typed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Bytes in(data, size);
    const reports::Frame frame = in.flag() ? reports::Frame::Summaries : reports::Frame::SalesLines;
    reports::FrameState state(frame);
    reports::ReportDates dates;

    // Events in the order the bytes give them, as the window sends them.
    for (int events = in.take() % 8; events > 0; --events) {
        switch (in.take() % 8) {
        case 0:
            reports::pickKind(state, captionOrText(in, reports::kindCaptions(frame)));
            break;
        case 1:
            state.kindText = captionOrText(in, reports::kindCaptions(frame));
            break;
        case 2:
            reports::applySortText(state, captionOrText(in, reports::sortCaptions(frame)));
            break;
        case 3:
            state.typedValue = in.text();
            break;
        case 4:
            state.userName = in.text();
            state.typeName = captionOrText(in, reports::saleTypeChoices());
            break;
        case 5:
            dates.start = in.text();
            dates.end = in.text();
            break;
        case 6:
            dates.allDates = in.flag();
            state.allItems = in.flag();
            break;
        case 7:
            state.descending = in.flag();
            break;
        }
    }

    const reports::BuiltQuery q =
        reports::buildQuery(state, dates, QLocale(QLocale::English, QLocale::Australia));
    if (!q.ok) {
        FUZZ_CHECK(!q.refusal.text.isEmpty());
        return 0;
    }
    // Only the fixed field names and keywords reach the statement. A text
    // condition on an indexed field is found through the index's ranges,
    // its LIKE still deciding each row.
    static const QString field = QStringLiteral("[A-Za-z]+");
    static const QString nocase = field + QStringLiteral(" COLLATE NOCASE");
    static const QString from = QStringLiteral("SELECT rowid FROM Sales WHERE ");
    static const QString range = from + nocase + QStringLiteral(" >= \\? AND ") + nocase +
                                 QStringLiteral(" < \\?");
    static const QString indexed = QStringLiteral("rowid IN \\((") + from + nocase +
                                   QStringLiteral(" = \\?|") + range +
                                   QStringLiteral(")( UNION ALL ") + range +
                                   QStringLiteral(")*\\) AND ") + field +
                                   QStringLiteral(" LIKE \\?");
    static const QString condition =
        QStringLiteral("(") + field + QStringLiteral(" (= \\?|LIKE \\?)|") + indexed +
        QStringLiteral(")");
    static const QRegularExpression shape(
        QStringLiteral("^SELECT \\* FROM Sales( WHERE (SaleDate BETWEEN \\? AND \\?|") +
        condition + QStringLiteral(")( AND ") + condition +
        QStringLiteral(")?)? ORDER BY [A-Za-z]+ (ASC|DESC), RefNumber (ASC|DESC), rowid "
                       "(ASC|DESC)$"));
    const QString sql = q.sql();
    FUZZ_CHECK(shape.match(sql).hasMatch());
    FUZZ_CHECK(sql.count(QLatin1Char('?')) == static_cast<qsizetype>(q.params.size()));
    if (!dates.allDates) FUZZ_CHECK(q.generated.start.isValid() && q.generated.end.isValid());
    return 0;
}
