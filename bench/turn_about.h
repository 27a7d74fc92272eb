// Our way of doing a piece of work and its floor, timed turn about one run
// at a time, so that a machine busy with other work slows both alike: the
// loop of every bench that sets the two side by side, whether Google
// Benchmark drives it (interleave.h) or a timing program's own main does.
#pragma once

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

class TurnAbout {
public:
    // One run of each, in milliseconds. Each goes first every other time:
    // neither always finds the cache the other warmed.
    template <class Ours, class Floor> void run(Ours&& ours, Floor&& floor) {
        if (oursFirst_) {
            ours_.push_back(time(ours));
            floor_.push_back(time(floor));
        } else {
            floor_.push_back(time(floor));
            ours_.push_back(time(ours));
        }
        oursFirst_ = !oursFirst_;
    }

    const std::vector<double>& ours() const { return ours_; }
    const std::vector<double>& floor() const { return floor_; }
    // The ratio of the medians, ours over the floor's.
    double ratio() const {
        const double f = spread(floor_).median;
        return f > 0 ? spread(ours_).median / f : 0;
    }
    // "ours a/b/c ms, floor d/e/f ms (min/median/max), r x"
    std::string label() const {
        const Spread o = spread(ours_), f = spread(floor_);
        char text[200];
        std::snprintf(text, sizeof text,
                      "ours %.3f/%.3f/%.3f ms, floor %.3f/%.3f/%.3f ms (min/median/max), %.2fx",
                      o.min, o.median, o.max, f.min, f.median, f.max, ratio());
        return text;
    }

private:
    template <class Work> static double time(Work&& work) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    std::vector<double> ours_, floor_;
    bool oursFirst_ = true;
};

} // namespace bv::bench
