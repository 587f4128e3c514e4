#pragma once
// The distortion's three shaping tables: sizes and entry formulas. The module obtains them from
// host shared memory and fills a table only when it came back new (see dsp/shared_table.h).
//
//   soft exp   entries 0 … 10000: max(0, (4·exp(a − 4.771) − 0.034)·0.20018545), a = i·0.0001·5
//   soft tanh  entries 0 … 10000: tanh(a)·5·0.20001815 with the same a
//   tanh       entries 0 … 20000: tanh(i·0.0001 − 1)
//
// The exp formula is evaluated in double precision and the tanh formulas in extended precision
// (long double); each entry is rounded to float once, when it is stored.
#include <algorithm>
#include <cmath>

namespace vorlane::dsp {

inline constexpr int kSoftTableFloats = 10002;  // entries 0 … 10000 and the spare
inline constexpr int kTanhTableFloats = 20002;  // entries 0 … 20000 and the spare

// The position a = i·0.0001·5 (0 … 5) shared by both soft tables.
inline double softTablePosition(int i) { return static_cast<double>(i) * 0.0001 * 5.0; }

inline float softExpEntry(int i) {
    const double a = softTablePosition(i);
    return static_cast<float>(std::max(0.0, (4.0 * std::exp(a - 4.771) - 0.034) * 0.20018545));
}

inline float softTanhEntry(int i) {
    const auto a = static_cast<long double>(softTablePosition(i));
    return static_cast<float>(std::tanh(a) * 5.0L * static_cast<long double>(0.20001815));
}

inline float tanhEntry(int i) {
    const auto x = static_cast<long double>(static_cast<double>(i) * 0.0001 - 1.0);
    return static_cast<float>(std::tanh(x));
}

}  // namespace vorlane::dsp
