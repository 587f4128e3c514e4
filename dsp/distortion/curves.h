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
// send NaN to an end of the range, so no input can index outside a table. The limits work on
// the bits of |u| without a branch: the shaped signal crosses ±1 at random, and a branch there
// would be mispredicted at audio rate.
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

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

// min(|u|, 1) with the sign bit of u apart: bits of non-negative floats order as their values,
// with infinity and NaN above 1, so an unsigned minimum limits |u| to 1 and sends NaN to 1.
template <class T>
struct LimitedMagnitude {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    static constexpr Bits kSign = Bits(1) << (sizeof(T) * 8 - 1);
    static constexpr Bits kOne = std::bit_cast<Bits>(T(1));

    explicit LimitedMagnitude(T u) : sign_bit(std::bit_cast<Bits>(u) & kSign) {
        const Bits magnitude = std::bit_cast<Bits>(u) & ~kSign;
        magnitude_bits = magnitude < kOne ? magnitude : kOne;
    }
    T magnitude() const { return std::bit_cast<T>(magnitude_bits); }
    T signedValue() const { return std::bit_cast<T>(magnitude_bits | sign_bit); }

    Bits sign_bit;
    Bits magnitude_bits;
};

template <class T>
inline T curveA(T u, float soft, float distortion, const ShapeTables& tables) {
    const T sign = u < T(0) ? T(-1) : T(1);
    const T c = LimitedMagnitude<T>(u).magnitude();  // NaN reads the top of the tables
    const T position = c * T(10000);
    const T e = tableLookup(tables.soft_exp, position);
    const T s = tableLookup(tables.soft_tanh, position);
    return u + ((e - c) * static_cast<T>(soft) + c) * static_cast<T>(distortion) * (s * sign - u);
}

template <class T>
inline T curveB(T u, const ShapeTables& tables) {
    const LimitedMagnitude<T> limited(u);  // NaN reads an end of the table
    const T e = limited.signedValue();
    const T t = tableLookup(tables.tanh, (e + T(1)) * T(10000));
    return u + (t - u) * limited.magnitude();
}

}  // namespace vorlane::dsp
