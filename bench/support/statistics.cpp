/*
 * Reduces repeated timings to summary figures and formats text for printed tables; each series
 * arrives by value, so sorting leaves the caller's order alone.
 */
#include "statistics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // The values 1, 2, 4, 9 give 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Summary summarise(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double v : values)
        sum += v;
    return {median(values), values.front(), values.back(), sum / double(values.size())};
}

const char *verdict(bool met)
{
    return met ? "cumple" : "no cumple";
}

int countArgument(int argc, char *argv[], int index, int byDefault)
{
    // Text that is no number reads as 0 and becomes 1, not the default.
    return argc > index ? std::max(1, std::atoi(argv[index])) : byDefault;
}

std::string pad(const std::string &text, size_t width, bool left)
{
    size_t chars = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "función" has 8 bytes but counts 7.
    for (const unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    const std::string fill(width > chars ? width - chars : 0, ' ');
    return left ? text + fill : fill + text;
}

std::string fixed(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

} // namespace bench
