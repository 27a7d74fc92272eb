// Stock rows for the sales tests: each row names only the fields it needs;
// the rest keep the table's defaults.
#pragma once

#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace bv::test {

using StockFields = std::vector<std::pair<QString, QVariant>>;

inline void addStockItem(platform::Database& stock, const StockFields& fields) {
    QStringList names;
    QStringList marks;
    platform::Params values;
    for (const auto& [name, value] : fields) {
        names << platform::quoteIdentifier(name);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    stock.exec(QStringLiteral("INSERT INTO \"Table1\" (%1) VALUES (%2)")
                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
}

// An item of a group with a cost and a level-A price including tax.
inline void addPlainItem(platform::Database& stock, const QString& item, const QString& group,
                         double cost = 1, double spita = 2) {
    addStockItem(stock, {{QStringLiteral("Item"), item},
                         {QStringLiteral("Group"), group},
                         {QStringLiteral("Cost"), cost},
                         {QStringLiteral("SPITA"), spita}});
}

} // namespace bv::test
