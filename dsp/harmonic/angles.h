#pragma once
// The angle constants of harmonic synthesis: single-precision values that take part in double
// arithmetic (they are promoted, never recomputed in double).
namespace vorlane::dsp::harmonic {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831855f;

}  // namespace vorlane::dsp::harmonic
