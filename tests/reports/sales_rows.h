// Committed sales rows written straight into a till folder's sales files,
// and the fields of a selection read back, for the reports' tests.
#pragma once

#include "platform/db.h"
#include "platform/recordset.h"
#include "support/till_folder.h"

#include <QStringList>

namespace bv::test {

struct LineRow {
    QString date = QStringLiteral("2024-06-01");
    QString user = QStringLiteral("Ann");
    QString description = QStringLiteral("Nails");
    QString stockNo = QStringLiteral("S1");
    QString customer = QString();
    qint64 ref = 1001;
    double total = 1.0;
};

struct SummaryRow {
    QString date = QStringLiteral("2024-06-01");
    QString user = QStringLiteral("Ann");
    QString type = QStringLiteral("Cash Sale");
    QString customer = QString();
    qint64 ref = 1001;
    double gross = 1.0;
};

inline void addLine(const TillFolder& folder, const LineRow& r) {
    auto db = platform::Database::openPrivate(folder.file(QStringLiteral("SalesTmp.mdb")));
    db->exec(QStringLiteral("INSERT INTO Sales (SaleDate, StockNo, Description, Quantity, Price, "
                            "Unit, Total, UserName, Customer, RefNumber, Profit, Tax) VALUES (?, "
                            "?, ?, 1, ?, 'ea', ?, ?, ?, ?, 0, 0)"),
             {r.date, r.stockNo, r.description, r.total, r.total, r.user, r.customer, r.ref});
}

inline void addSummary(const TillFolder& folder, const SummaryRow& r) {
    auto db = platform::Database::openPrivate(folder.file(QStringLiteral("Sales.mdb")));
    db->exec(QStringLiteral("INSERT INTO Sales (SaleDate, Gross, Charge, UserName, Customer, "
                            "RefNumber, Type) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {r.date, r.gross, r.gross, r.user, r.customer, r.ref, r.type});
}

// A row of the named fields of Sales in `file` (the others NULL), for
// reports that read every column.
inline void insertSales(const TillFolder& folder, const char* file, const QStringList& fields,
                        const platform::Params& values) {
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    platform::Database::openPrivate(folder.file(QLatin1String(file)))
        ->exec(QStringLiteral("INSERT INTO Sales (%1) VALUES (%2)")
                   .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
}

// Every column of a sales line, in the table's order.
inline const QStringList& lineFields() {
    static const QStringList f = {"SaleDate", "StockNo", "Description", "Quantity",
                                  "Price",    "Unit",    "Total",       "UserName",
                                  "Customer", "RefNumber", "Profit",    "Tax"};
    return f;
}
// Every column of a summary, in the table's order.
inline const QStringList& summaryFields() {
    static const QStringList f = {"SaleDate", "Gross",    "Discount", "Purchase", "Cash",
                                  "Other",    "Charge",   "CCNo",     "UserName", "Customer",
                                  "RefNumber", "Recd",    "Outstand", "Type",     "Payments",
                                  "Profit",   "Tax"};
    return f;
}

inline qint64 rowCount(const TillFolder& folder, const char* file) {
    return platform::Database::openPrivate(folder.file(QLatin1String(file)))
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Sales"))
        .toLongLong();
}

// One field of every row of a selection, walked from its first row.
inline QStringList column(platform::Recordset& rows, const QString& field) {
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << rows.text(field);
    rows.moveFirst();
    return out;
}

} // namespace bv::test
