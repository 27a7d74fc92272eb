#include "stock/stock_settings.h"

namespace bv::stock {

using platform::DbError;

StockSettingsView::StockSettingsView(std::shared_ptr<platform::Database> constant)
    : db_(std::move(constant)) {
    const auto rows = db_->query(QStringLiteral("SELECT ID, UserDef1, UserDef2, UserDef3, "
                                                "UserDef4, UserDef5, CountStock FROM Table2 "
                                                "ORDER BY ID LIMIT 1"));
    if (rows.empty())
        throw DbError(QStringLiteral("The settings record (table Table2 of Constant.mdb) is "
                                     "missing: the file has no row."));
    const platform::Row& r = rows.front();
    row_ = r[0].toLongLong();
    for (std::size_t i = 0; i < captions_.size(); ++i)
        captions_[i] = r[i + 1].toString();
    countStock_ = r[6].toInt() != 0;
}

int StockSettingsView::storeCaptions(const std::array<QString, 5>& captions) {
    int written = 0;
    platform::Transaction tx(*db_);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == captions_[i]) continue;
        db_->exec(QStringLiteral("UPDATE Table2 SET UserDef%1 = ? WHERE ID = ?").arg(i + 1),
                  {captions[i], row_});
        ++written;
    }
    tx.commit();
    captions_ = captions;
    return written;
}

void StockSettingsView::storeCountStock(bool on) {
    db_->exec(QStringLiteral("UPDATE Table2 SET CountStock = ? WHERE ID = ?"), {on ? 1 : 0, row_});
    countStock_ = on;
}

} // namespace bv::stock
