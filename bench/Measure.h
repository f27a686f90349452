#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

// Figures, not verdicts: each benchmark prints its median against a baseline
// measured in the same run, and the ratio.
namespace bench {

inline double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double medianOf(int runs, const std::function<double()>& measure) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(measure());
    return median(values);
}

// The ratio is ours / baseline unless it was measured otherwise (a median of
// paired quotients, say).
inline void report(const char* what, double ours, double baseline, const char* unit, double target,
                   std::optional<double> measuredRatio = std::nullopt) {
    const double ratio = measuredRatio.value_or(ours / baseline);
    std::printf("%-44s %10.3f %s  baseline %10.3f %s  ratio %.2f (target <= %.2f)%s\n", what, ours,
                unit, baseline, unit, ratio, target, ratio <= target ? "" : "  MISSED");
}

} // namespace bench
