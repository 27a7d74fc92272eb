// What several benchmarks stand on: where their folders go, and a large
// stock file (50,000 items by default, with 13-digit codes, stock numbers,
// 20 groups and 500 suppliers).
#pragma once

#include "platform/db.h"

#include <QDir>
#include <QString>

namespace bv::bench {

// Folders are made under BREVANT_BENCH_DIR when it is set (a tmpfs there
// takes the disk's flush time out of the figures), else in the system's
// temporary folder.
inline QString benchRoot() {
    const QString root = qEnvironmentVariable("BREVANT_BENCH_DIR");
    return root.isEmpty() ? QDir::tempPath() : root;
}

constexpr int kItems = 50000;

// The place of item i in the scattered order of names and codes, 0 <= i <
// items: the product in 64 bits, as i * 7919 passes a plain int's range
// from 271,183 items on.
inline qint64 scattered(int i, int items = kItems) {
    return qint64{i} * 7919 % items;
}

// The barcode of item i, 0 <= i < items (a stock of `items` items).
inline QString itemCode(int i, int items = kItems) {
    return QStringLiteral("93%1").arg(scattered(i, items) + 1000000000, 11, 10, QChar(u'0'));
}

// Fills Table1 of `stock` with `items` items, "Group 0" .. "Group 19", and
// one more item, "Last item", whose supplier "Zulu" has no other item: a
// search for it cannot stop early in the table's order. 7919 is prime to
// every size of 2^a 5^b items, so the names and codes are all distinct.
inline void fillStock(platform::Database& stock, int items = kItems) {
    platform::Transaction tx(stock);
    for (int i = 0; i < items; ++i)
        stock.exec(QStringLiteral("INSERT INTO Table1 (Item, \"Group\", BarcodeNo, StockNo, "
                                  "Supplier, Unit, Cost, StockCount, PriceExclTax, PriceInclTax, "
                                  "SPITA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("Item %1").arg(scattered(i, items), 5, 10, QChar(u'0')),
                    QStringLiteral("Group %1").arg(i % 20), itemCode(i, items),
                    QStringLiteral("S-%1").arg(i, 6, 10, QChar(u'0')),
                    QStringLiteral("Supplier %1").arg(i % 500, 3, 10, QChar(u'0')),
                    QStringLiteral("each"), (i % 97) * 0.5, 1000000, 1.0 + (i % 13),
                    1.15 + (i % 13), 1.15 + (i % 13)});
    stock.exec(QStringLiteral("INSERT INTO Table1 (Item, Supplier) VALUES ('Last item', 'Zulu')"));
    tx.commit();
}

} // namespace bv::bench
