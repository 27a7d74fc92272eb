// Our way of doing a piece of work beside its floor (the same work on the
// bare SQLite C API), timed turn about one run at a time, so that a machine
// busy with other work slows both alike. The label gives the minimum,
// median and maximum of each in milliseconds and the ratio of the medians.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bv::bench {

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

// `between` runs before each pair, timed with neither (the next input).
template <class Ours, class Floor, class Between>
void interleaved(benchmark::State& state, Ours&& ours, Floor&& floor, Between&& between) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    auto time = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        between();
        // Each goes first every other time: neither always finds the cache
        // the other warmed.
        if (oursFirst) {
            a.push_back(time(ours));
            b.push_back(time(floor));
        } else {
            b.push_back(time(floor));
            a.push_back(time(ours));
        }
        oursFirst = !oursFirst;
    }
    const Spread o = spread(a), f = spread(b);
    char label[200];
    std::snprintf(label, sizeof label,
                  "ours %.3f/%.3f/%.3f ms, floor %.3f/%.3f/%.3f ms (min/median/max), %.2fx", o.min,
                  o.median, o.max, f.min, f.median, f.max, f.median > 0 ? o.median / f.median : 0);
    state.SetLabel(label);
    state.counters["ratio"] = f.median > 0 ? o.median / f.median : 0;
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
