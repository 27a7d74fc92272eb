#include "sales/reader_ticks.h"

#include "data/data_files.h"
#include "platform/db.h"

namespace bv::sales {

bool storedReaderTick(ReaderTick tick) {
    // The field name comes from this fixed pair, never from outside.
    const QString sql = tick == ReaderTick::Combo
                            ? QStringLiteral("SELECT ComboSelect FROM Table2 ORDER BY ID LIMIT 1")
                            : QStringLiteral("SELECT AutoBarCode FROM Table2 ORDER BY ID LIMIT 1");
    try {
        return data::openLocalFile(QStringLiteral("Constant.mdb"))->scalar(sql).toLongLong() != 0;
    } catch (const platform::DbError&) {
        return false;
    }
}

} // namespace bv::sales
