#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

// Figures, not verdicts: each benchmark prints its median against a baseline
// measured in the same run, and the ratio.
//
// The machines these run on are virtual: the same work takes a third more or
// less from one time to the next, and the slow times come in spells of
// seconds. What is compared is therefore measured in rounds, each way once
// per round and each in turn first, so that all of a round see the same
// spell; the ratio is the median of the rounds' quotients. The median of each
// way alone can land among the quick times for one and the slow ones for the
// other.
namespace bench {

inline double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double milliseconds(const std::function<void()>& work) {
    return seconds(work) * 1000;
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

// Measures each way once per round, in turns, for atLeast rounds, and more,
// up to atMost, while the budget lasts. Each way's times, round by round.
inline std::vector<std::vector<double>> inRounds(int atLeast, int atMost,
                                                 std::chrono::seconds budget,
                                                 const std::vector<std::function<double()>>& ways) {
    std::vector<std::vector<double>> times(ways.size());
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < atMost; ++i) {
        if (i >= atLeast && std::chrono::steady_clock::now() - begin > budget)
            break;
        for (std::size_t k = 0; k < ways.size(); ++k) {
            const std::size_t way = (i + k) % ways.size();
            times[way].push_back(ways[way]());
        }
    }
    return times;
}

inline std::vector<std::vector<double>> inRounds(int rounds,
                                                 const std::vector<std::function<double()>>& ways) {
    return inRounds(rounds, rounds, std::chrono::seconds(0), ways);
}

// The median over the rounds of ours / baseline.
inline double medianQuotient(const std::vector<double>& ours, const std::vector<double>& baseline) {
    std::vector<double> quotients;
    for (std::size_t i = 0; i < ours.size() && i < baseline.size(); ++i)
        quotients.push_back(ours[i] / baseline[i]);
    return median(quotients);
}

// Reports the medians of ours and of the baseline, and the median of their
// quotients round by round.
inline void reportRounds(const char* what, const std::vector<double>& ours,
                         const std::vector<double>& baseline, const char* unit, double target) {
    report(what, median(ours), median(baseline), unit, target, medianQuotient(ours, baseline));
}

} // namespace bench
