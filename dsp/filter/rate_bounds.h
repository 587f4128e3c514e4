#pragma once
// How high the filter's cutoff may go at a given sample rate. The coefficient tables map a
// Cutoff position to a pitch that does not depend on the rate, so at low rates the top of the
// Cutoff range lies near or beyond the Nyquist frequency, where a ladder pole leaves the unit
// circle (k above 1, or a high-pass pole below −1) and the state-variable coefficient 2·sin(πf/fs)
// turns back and goes negative; the filter then grows without bound. Each family's Cutoff
// position is therefore held below the pitch at which it reaches a fixed fraction of the rate it
// runs at. The fractions lie just above what the filter reaches at 44100 Hz, so from 44100 Hz up
// no bound is ever reached and the output is that of the unbounded filter (but for the high-pass
// pole limit at the other end of the range, from about 99000 Hz, below). Under 44100 Hz each
// family's bound starts to cut the top of its Cutoff range at its own rate: LpCS, HpCS, BpCS
// 20100 Hz, LP18*, LP18d* 21700 Hz, Mg*, Mgd* 38600 Hz, the other state-variable modes 40200 Hz,
// HP 41500 Hz, NoRes, Hq, HqM, LoM 43000 Hz, Synthi*, Vcs3* 43100 Hz, the three-pole family
// 43300 Hz and RsvBr 43400 Hz.
#include <cmath>

namespace vorlane::dsp::filter {

// Highest pitch as a fraction of the ladder's own rate (fs, or 2·fs for the oversampled modes).
// Four-pole k = 3.516399x − 0.52505x² − 1 at x = 2f/rate = 0.55 is 0.775 (stable below x 0.628).
inline constexpr double kFourPoleTop = 0.275;
// The oversampled four-pole ladders are held at x = 0.43 of 2·fs (k 0.415), just above what
// Synthi*'s top reaches at 44100 Hz (0.4204): Mgd*'s cubic term inside the loop turns a loud
// input into runaway sooner the higher k is, so a lower rate must not open the ladder further
// than 44100 Hz does.
inline constexpr double kOversampledFourPoleTop = 0.215;
// Three-pole k = 3.2x − 0.71x² − 0.9987 at x = 0.65 is 0.781 (stable below x 0.749).
inline constexpr double kThreePoleTop = 0.325;
// High-pass k = 3.6y − 1.5999y² − 1, y = 1 − x, at x = 0.8 is −0.344 (stable below x 1).
inline constexpr double kHighPassTop = 0.4;
// State-variable 2·sin(π·0.35) = 1.78: still rising, positive, and within what the damped
// sections' limits allow.
inline constexpr double kStateVariableTop = 0.35;
// The undamped sections of RsvBr (q = 1, no limit) are stable for f below 1.236; 2·sin(π·0.2) = 1.18.
inline constexpr double kUndampedTop = 0.2;

// From about 99000 Hz up the high-pass pole at the very bottom of the Cutoff range rises to 1
// and just above (1.0000484 at 12.5 Hz and 192000 Hz), where the stage would grow slowly; it is
// held just below 1. Up to 96000 Hz the table stays below this (0.9999968 there), so the limit
// is never reached.
inline constexpr float kHighPassPoleLimit = 0.999999f;

// Above every Cutoff clamp of the modes: no bound.
inline constexpr float kUnbounded = 2.0f;

// The top Cutoff position of each family at one sample rate.
struct RateBounds {
    float unbounded = kUnbounded;
    float four_pole = kUnbounded;                // NoRes, Hq, HqM, LoM
    float four_pole_oversampled = kUnbounded;    // Mg*, Mgd*, and the effective cutoff of Synthi*/Vcs3*
    float three_pole = kUnbounded;               // LP18, LP12, LP6
    float three_pole_band_pass = kUnbounded;     // BP18a … BP6b: the ladder's and the high-pass's bound
    float three_pole_oversampled = kUnbounded;   // LP18*, LP18d*
    float high_pass = kUnbounded;                // HP
    float state_variable = kUnbounded;           // SvLp … RsvBp
    float undamped_state_variable = kUnbounded;  // RsvBr
};

// A position as the modes use it, kept within 0 … kUnbounded: at absurdly low rates (below about
// 70 Hz) a bound would fall below the bottom of the tables, which every clamp starts at 0.
inline float boundedPosition(double position) {
    if (!(position > 0.0)) return 0.0f;
    return position < static_cast<double>(kUnbounded) ? static_cast<float>(position) : kUnbounded;
}

// The Cutoff position c whose pitch-group frequency 440·2^(10c − 5.152999) is f.
inline float pitchPosition(double f) { return boundedPosition((std::log2(f / 440.0) + 5.152999) / 10.0); }

// The same for the state-variable pitch 440·2^(10c − 5).
inline float statePosition(double f) { return boundedPosition((std::log2(f / 440.0) + 5.0) / 10.0); }

// The same for the three-pole pitch, bent around 9.1 V: V = 10c − 0.4, w = V + (V − 9.1)·0.093
// limited to 10 V. A frequency at or above that of 10 V sets no bound.
inline float threePolePosition(double f) {
    const double w = std::log2(f / 440.0) + 5.0;
    if (w >= 10.0) return kUnbounded;
    const double v = (w + 9.1 * 0.093) / 1.093;
    return boundedPosition((v + 0.4) / 10.0);
}

inline RateBounds rateBounds(float fs) {
    const auto rate = static_cast<double>(fs);
    RateBounds b;
    b.four_pole = pitchPosition(kFourPoleTop * rate);
    b.four_pole_oversampled = pitchPosition(kOversampledFourPoleTop * 2.0 * rate);
    b.three_pole = threePolePosition(kThreePoleTop * rate);
    b.high_pass = pitchPosition(kHighPassTop * rate);
    b.three_pole_band_pass = b.three_pole < b.high_pass ? b.three_pole : b.high_pass;
    b.three_pole_oversampled = threePolePosition(kThreePoleTop * 2.0 * rate);
    b.state_variable = statePosition(kStateVariableTop * rate);
    b.undamped_state_variable = statePosition(kUndampedTop * rate);
    return b;
}

}  // namespace vorlane::dsp::filter
