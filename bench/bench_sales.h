// The sales files of a busy shop, for the reports' timing programs: a
// SalesTmp.mdb of 1,000,000 sales lines and a Sales.mdb of 200,000
// summaries over 400 days from 1 January 2023 (2,500 lines and 500 sales a
// day, 20 operators).
#pragma once

#include "platform/db.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <algorithm>
#include <vector>

namespace bv::bench {

constexpr int kDays = 400;
constexpr int kLinesPerDay = 2500;
constexpr int kSalesPerDay = 500;
constexpr int kUsers = 20;
inline const QDate kFirstDay(2023, 1, 1);

inline QString userName(int i) {
    return QStringLiteral("Operator%1").arg(i % kUsers + 1);
}

// Fills the two Sales tables of the till folder `folder`.
inline void fill(const QString& folder) {
    auto lines = platform::Database::openPrivate(QDir(folder).filePath("SalesTmp.mdb"));
    auto sums = platform::Database::openPrivate(QDir(folder).filePath("Sales.mdb"));
    {
        platform::Transaction tx(*lines);
        int ref = 1000;
        for (int d = 0; d < kDays; ++d) {
            const QString date = kFirstDay.addDays(d).toString(Qt::ISODate);
            for (int i = 0; i < kLinesPerDay; ++i) {
                const int sale = d * kSalesPerDay + i / 5;
                const double total = (sale * 7919 % 20000) / 100.0;
                lines->exec("INSERT INTO Sales (SaleDate, StockNo, Description, Quantity, Price, "
                            "Unit, Total, UserName, Customer, RefNumber, Profit, Tax) VALUES (?, "
                            "?, ?, 1, ?, 'ea', ?, ?, ?, ?, ?, ?)",
                            {date, QStringLiteral("S%1").arg(i % 3000),
                             QStringLiteral("Item number %1").arg(i % 3000), total, total,
                             userName(sale),
                             i % 7 ? QString() : QStringLiteral("C%1").arg(sale % 900), ref + sale,
                             total / 3, total / 11});
            }
        }
        tx.commit();
    }
    {
        platform::Transaction tx(*sums);
        for (int s = 0; s < kDays * kSalesPerDay; ++s) {
            const QString date = kFirstDay.addDays(s / kSalesPerDay).toString(Qt::ISODate);
            const double gross = (s * 7919 % 100000) / 100.0;
            sums->exec("INSERT INTO Sales (SaleDate, Gross, Discount, Purchase, Cash, Other, "
                       "Charge, CCNo, UserName, Customer, RefNumber, Recd, Outstand, Type, "
                       "Payments, Profit, Tax) VALUES (?, ?, 0, ?, 0, 0, ?, '', ?, ?, ?, ?, 0, "
                       "?, ?, ?, ?)",
                       {date, gross, gross, gross, userName(s),
                        s % 7 ? QString() : QStringLiteral("C%1").arg(s % 900), 1000 + s, gross,
                        s % 50 ? QStringLiteral("Cash Sale") : QStringLiteral("Refund"),
                        QStringLiteral("Cash %1").arg(gross), gross / 3, gross / 11});
        }
        tx.commit();
    }
}

// The least, middle and greatest of a run's timings.
struct Stats {
    double min = 0, median = 0, max = 0;
};

inline Stats stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

} // namespace bv::bench
