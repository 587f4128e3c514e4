#pragma once
// The distortion's two shaping curves over its shared tables, for one value u (the boosted
// input or one of its sub-samples). `T` is float for the 1× and 2× routines and double for the
// 4× routines, whose sub-samples come out of double-precision filters.
//
//   curve A: sign = −1 if u < 0 else +1; c = min(|u|, 1); E, S = the soft tables at c·10000;
//            u + ((E − c)·Soft + c)·Distortion·(S·sign − u)
//   curve B: e = u clamped to −1 … 1; T = the tanh table at (e + 1)·10000; u + (T − u)·|e|
//
// Every table position is formed from a value already limited to its range, and the limits
// send NaN to an end of the range, so no input can index outside a table.
#include <cmath>

namespace vorlane::dsp {

struct ShapeTables {
    const float* soft_exp = nullptr;   // 10001 entries and a spare 0
    const float* soft_tanh = nullptr;  // 10001 entries and a spare 0
    const float* tanh = nullptr;       // 20001 entries and a spare 0
};

// T[n] + (T[n+1] − T[n])·φ with n the integer part of `position` and φ its fraction.
// `position` lies within 0 … the last entry; at the last entry φ is 0 and the spare is read with weight 0.
template <class T>
inline T tableLookup(const float* table, T position) {
    const int n = static_cast<int>(position);
    const T fraction = position - static_cast<T>(n);
    const T low = static_cast<T>(table[n]);
    const T high = static_cast<T>(table[n + 1]);
    return low + (high - low) * fraction;
}

template <class T>
inline T curveA(T u, float soft, float distortion, const ShapeTables& tables) {
    const T sign = u < T(0) ? T(-1) : T(1);
    const T magnitude = std::fabs(u);
    const T c = magnitude < T(1) ? magnitude : T(1);  // NaN reads the top of the tables
    const T position = c * T(10000);
    const T e = tableLookup(tables.soft_exp, position);
    const T s = tableLookup(tables.soft_tanh, position);
    return u + ((e - c) * static_cast<T>(soft) + c) * static_cast<T>(distortion) * (s * sign - u);
}

template <class T>
inline T curveB(T u, const ShapeTables& tables) {
    const T e = u >= T(-1) ? (u <= T(1) ? u : T(1)) : T(-1);  // NaN reads the bottom of the table
    const T t = tableLookup(tables.tanh, (e + T(1)) * T(10000));
    return u + (t - u) * std::fabs(e);
}

}  // namespace vorlane::dsp
