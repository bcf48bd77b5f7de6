#pragma once
// Figures over repeated measurements, and how the benchmarks print them and their goals.

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// The median (the mean of the two middle values for an even count), the fastest and the
// slowest of a series of measurements.
struct Summary
{
    double median = 0, min = 0, worst = 0, mean = 0;
};

double median(std::vector<double> values);
Summary summarise(std::vector<double> values);

// Milliseconds one call of f takes, by the monotonic clock.
template <typename F> double elapsedMs(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs prepare (not timed) and then step (timed) the given number of times.
template <typename P, typename F> Summary measure(int runs, P &&prepare, F &&step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        ms.push_back(elapsedMs([&] { step(i); }));
    }
    return summarise(std::move(ms));
}

template <typename F> Summary measure(int runs, F &&step)
{
    return measure(
        runs, [] {}, std::forward<F>(step));
}

// "cumple" when a figure is within its goal, "no cumple" otherwise.
const char *verdict(bool met);
inline const char *verdict(double ratio, double goal)
{
    return verdict(ratio <= goal);
}

// The count given as the index-th argument, at least 1, or the default when it is absent.
int countArgument(int argc, char *argv[], int index, int byDefault);

// Pads to a width in characters, not bytes, so accented UTF-8 headings line up.
std::string pad(const std::string &text, size_t width, bool left);
// One decimal, as the start-up tables print their figures.
std::string fixed(double value);

} // namespace bench
