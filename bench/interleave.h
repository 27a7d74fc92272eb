// Our way of doing a piece of work beside its floor (the same work on the
// bare SQLite C API), timed turn about one run at a time, so that a machine
// busy with other work slows both alike. The label gives the minimum,
// median and maximum of each in milliseconds and the ratio of the medians.
#pragma once

#include "turn_about.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

namespace bv::bench {

// `between` runs before each pair, timed with neither (the next input).
template <class Ours, class Floor, class Between>
void interleaved(benchmark::State& state, Ours&& ours, Floor&& floor, Between&& between) {
    TurnAbout turns;
    for (auto _ : state) {
        between();
        turns.run(ours, floor);
    }
    state.SetLabel(turns.label());
    state.counters["ratio"] = turns.ratio();
}

template <class Ours, class Floor>
void interleaved(benchmark::State& state, Ours&& ours, Floor&& floor) {
    interleaved(state, ours, floor, [] {});
}

// Every column of the statement's current row read as stored: a number as
// a number, a text as its bytes. Gives the columns and the text bytes read.
inline int readColumnsAsStored(sqlite3_stmt* st) {
    int read = 0;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, i));
            break;
        case SQLITE_TEXT:
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            read += sqlite3_column_bytes(st, i);
            break;
        default:
            break;
        }
        ++read;
    }
    return read;
}

// The floor of a value list's fill: the field's non-empty values in their
// order, selected on a bare connection to `file`, each value's text read.
class BareValues {
public:
    BareValues(const QString& file, const QString& field) {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray sql =
            QStringLiteral("SELECT \"%1\" FROM Table1 WHERE \"%1\" <> '' ORDER BY \"%1\"")
                .arg(field)
                .toUtf8();
        sqlite3_prepare_v2(db_, sql.constData(), -1, &st_, nullptr);
    }
    ~BareValues() {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    BareValues(const BareValues&) = delete;
    BareValues& operator=(const BareValues&) = delete;
    // The number of values.
    int run() {
        int n = 0;
        while (sqlite3_step(st_) == SQLITE_ROW)
            n += sqlite3_column_text(st_, 0) != nullptr;
        sqlite3_reset(st_);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

} // namespace bv::bench
