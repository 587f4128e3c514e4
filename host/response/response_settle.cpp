#include "host/response/response_settle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlane::host {

namespace {

// Below this RMS (-140 dB of full scale) an output is silence: nothing to judge.
constexpr double kQuiet = 1e-7;
// The input's tone must carry at least half the output's power; a sine clipped to a square
// keeps 81 % in its fundamental, so distortion passes and self-oscillation does not.
constexpr double kLeastToneShare = 0.5;
// Two windows in a row that differ by more than this are still settling.
constexpr double kMostChangeDb = 1.0;
// Faults at fewer than one frequency in this many (and fewer than two) are strays, not a curve's.
constexpr std::size_t kStrayShare = 10;

double meanSquare(const float* samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * static_cast<double>(samples[i]);
    return sum / static_cast<double>(count);
}

// The power of the component at `cycles_per_sample` (a sine's power is its amplitude² / 2).
double tonePower(const float* samples, std::size_t count, double cycles_per_sample) {
    double in_phase = 0.0;
    double quadrature = 0.0;
    const double step = 2.0 * std::numbers::pi * cycles_per_sample;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(samples[i]);
        in_phase += x * std::cos(step * static_cast<double>(i));
        quadrature += x * std::sin(step * static_cast<double>(i));
    }
    const double n = static_cast<double>(count);
    return 2.0 * (in_phase * in_phase + quadrature * quadrature) / (n * n);
}

}  // namespace

void SettleCount::add(const std::vector<float>& output, std::size_t window, double cycles_per_sample) {
    if (window == 0 || window > output.size()) return;
    const float* last = output.data() + (output.size() - window);
    const double power = meanSquare(last, window);
    if (!std::isfinite(power)) {
        ++not_numbers_;
        return;
    }
    if (power < kQuiet * kQuiet) return;
    if (tonePower(last, window, cycles_per_sample) < kLeastToneShare * power) ++other_tone_;
    if (output.size() >= 2 * window) {
        const double before = meanSquare(last - window, window);
        if (before < kQuiet * kQuiet || std::fabs(10.0 * std::log10(power / before)) > kMostChangeDb) ++still_changing_;
    }
}

void SettleCount::report(const std::string& curve, std::size_t points,
                         const std::function<void(const std::string&)>& warn) const {
    const std::string where = "curve \"" + curve + "\": at ";
    const std::string of = " of " + std::to_string(points) + " frequencies ";
    // A saturating mode far above its cutoff can leave a stray frequency whose tone is buried in
    // its own harmonics; a module that oscillates by itself buries a good part of the sweep.
    const std::size_t enough = std::max<std::size_t>(2, points / kStrayShare);
    if (not_numbers_ > 0)
        warn(where + std::to_string(not_numbers_) + of + "the output holds values that are not numbers (it ran away)");
    if (other_tone_ >= enough)
        warn(where + std::to_string(other_tone_) + of +
             "most of the output's power lies away from the input's frequency: the module oscillates by itself "
             "(or distorts hard), so these levels are no response");
    if (still_changing_ >= enough)
        warn(where + std::to_string(still_changing_) + of +
             "the output's level still changes by more than 1 dB after the settling time: give a longer --settle");
}

}  // namespace vorlane::host
