#include "data/global_record.h"

namespace bv::data {

QString globalRecordMissing(const platform::Database& prefs) {
    return QStringLiteral("The shared record (Global of %1) is missing.").arg(prefs.path());
}

QString groupTitleField(int number) {
    return QStringLiteral("Group%1").arg(number, 2, 10, QLatin1Char('0'));
}

QStringList readGroupTitles(platform::Database& prefs) {
    QStringList fields;
    for (int i = 1; i <= kGroupCount; ++i)
        fields << platform::quoteIdentifier(groupTitleField(i));
    const auto rows = prefs.query(QStringLiteral("SELECT %1 FROM Global ORDER BY ID LIMIT 1")
                                      .arg(fields.join(QStringLiteral(", "))));
    if (rows.empty())
        throw platform::DbError(globalRecordMissing(prefs));
    QStringList titles;
    for (const QVariant& v : rows.front())
        titles << (v.isNull() ? QString() : v.toString());
    return titles;
}

int writeChangedGroupTitles(platform::Database& prefs, const QStringList& before,
                            const QStringList& after) {
    int written = 0;
    platform::Transaction tx(prefs);
    for (int i = 0; i < kGroupCount && i < after.size(); ++i) {
        if (i < before.size() && before[i] == after[i]) continue;
        // No row to write to is a failed save, never a quiet success.
        if (prefs.exec(
                QStringLiteral("UPDATE Global SET %1 = ? WHERE ID = (SELECT min(ID) FROM Global)")
                    .arg(platform::quoteIdentifier(groupTitleField(i + 1))),
                {after[i]}) != 1)
            throw platform::DbError(globalRecordMissing(prefs));
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace bv::data
