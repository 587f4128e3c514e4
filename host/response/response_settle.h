#pragma once
// Whether a measured output is a response at all: after the settling time it should be the
// input's tone at a steady level. A module that oscillates by itself puts its power elsewhere,
// and a level still rising or falling means the settling time was too short; both plot as a
// plausible curve, so the measurement says so.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::host {

class SettleCount {
public:
    // The output of one frequency, measured over its last `window` samples; `cycles_per_sample`
    // is the input's frequency over the sample rate.
    void add(const std::vector<float>& output, std::size_t window, double cycles_per_sample);
    // One warning per kind of fault, counted over the `points` frequencies of the curve.
    void report(const std::string& curve, std::size_t points,
                const std::function<void(const std::string&)>& warn) const;

private:
    std::size_t not_numbers_ = 0;
    std::size_t other_tone_ = 0;
    std::size_t still_changing_ = 0;
};

}  // namespace vorlane::host
