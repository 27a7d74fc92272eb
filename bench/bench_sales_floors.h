// The bare floors of the sales lines' exports, shared by the timing and
// the memory programs: the query stepped on a SQLite connection of its own,
// and the same lines written by stdio or the same cells by libxlsxwriter.
#pragma once

#include "platform/db.h"
#include "reports/report_selections.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

namespace bv::bench {

// The query stepped on a connection of its own.
struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    Bare(const QString& path, const reports::BuiltQuery& q) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        platform::registerSqlFunctions(db);
        const QByteArray sql = q.sql().toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("bare prepare: %s", sqlite3_errmsg(db));
        for (size_t i = 0; i < q.params.size(); ++i) {
            const QByteArray t = q.params[i].toString().toUtf8();
            sqlite3_bind_text(st, static_cast<int>(i) + 1, t.constData(),
                              static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    ~Bare() {
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    bool step() { return sqlite3_step(st) == SQLITE_ROW; }
};

inline const char* const kLineLabels[] = {"Date",    "Stock No",  "Item Name", "Quantity",
                                          "Price",   "Unit",      "Total",     "Sold by",
                                          "Cust No", "Serial No", "Profit",    "Gross Tax"};
constexpr int kLineColumns = 12;

// stdio alone: the same lines, the same bytes, as the text export writes.
inline long bareText(const QString& file, const reports::BuiltQuery& q, const QString& out) {
    Bare bare(file, q);
    std::FILE* f = std::fopen(QFile::encodeName(out).constData(), "wb");
    std::string line;
    for (int c = 0; c < kLineColumns; ++c) {
        line += c ? ",\"" : "\"";
        line += kLineLabels[c];
        line += '"';
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
    long rows = 0;
    char number[32];
    while (bare.step()) {
        ++rows;
        line.clear();
        for (int c = 0; c < kLineColumns; ++c) {
            const int k = c + 1;
            line += c ? ",\"" : "\"";
            switch (sqlite3_column_type(bare.st, k)) {
            case SQLITE_INTEGER:
                std::snprintf(number, sizeof number, "%lld",
                              static_cast<long long>(sqlite3_column_int64(bare.st, k)));
                line += number;
                break;
            case SQLITE_FLOAT:
                std::snprintf(number, sizeof number, "%.15g", sqlite3_column_double(bare.st, k));
                line += number;
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(bare.st, k));
                if (c == 0) {
                    int y = 0, m = 0, d = 0;
                    std::sscanf(t, "%d-%d-%d", &y, &m, &d);
                    std::snprintf(number, sizeof number, "%02d/%02d/%04d", d, m, y);
                    line += number;
                } else {
                    for (const char* p = t; *p; ++p) {
                        if (*p == '"') line += '"';
                        line += *p;
                    }
                }
                break;
            }
            default:
                break;
            }
            line += '"';
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return rows;
}

// libxlsxwriter alone: the same cells as the workbook.
inline long bareSpreadsheet(const QString& file, const reports::BuiltQuery& q, const QString& out) {
    Bare bare(file, q);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(out);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    for (int c = 0; c < kLineColumns; ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), kLineLabels[c], nullptr);
    long row = 0;
    while (bare.step()) {
        ++row;
        for (int c = 0; c < kLineColumns; ++c) {
            const int k = c + 1;
            const auto col = static_cast<lxw_col_t>(c);
            const auto r = static_cast<lxw_row_t>(row);
            switch (sqlite3_column_type(bare.st, k)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                worksheet_write_number(sheet, r, col, sqlite3_column_double(bare.st, k), nullptr);
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(bare.st, k));
                if (c == 0) {
                    lxw_datetime dt{};
                    std::sscanf(t, "%d-%d-%d", &dt.year, &dt.month, &dt.day);
                    worksheet_write_datetime(sheet, r, col, &dt, date);
                } else {
                    worksheet_write_string(sheet, r, col, t, nullptr);
                }
                break;
            }
            default:
                break;
            }
        }
    }
    workbook_close(book);
    return row;
}

} // namespace bv::bench
