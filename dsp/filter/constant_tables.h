#pragma once
// The small constant tables the filter loads at open: the compensation gains of the Rsv modes
// and the saturating modes' offsets, feedback constants and output gains.
#include <array>

namespace vorlane::dsp::filter {

// Rsv compensation gains, read at Res·20.
inline constexpr std::array<float, 22> kRsvGainA{1.0f, 1.0f,  1.0f, 1.0f,  1.0f,   1.0f,  1.0f, 1.0f,
                                                 1.0f, 1.0f,  1.0f, 1.0f,  1.0f,   1.0f,  1.0f, 1.0f,
                                                 1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.125f};
inline constexpr std::array<float, 22> kRsvGainB{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.5f, 2.0f, 2.0f};

// Synthi*/Vcs3* tables, read at d·10 (TA, TB, TC) and Res·10 (GO), and the Synthi factor F.
struct SaturatingConstants {
    std::array<float, 12> ta;
    std::array<float, 12> tb;
    std::array<float, 12> tc;
    std::array<float, 12> go;
    float synthi_factor;
};

// Two entries of TC and the factor F depend on whether fs is above 44100.
constexpr SaturatingConstants saturatingConstants(float fs) {
    const bool above = fs > 44100.0f;
    const float tc_top = above ? 0.179f : 0.18146f;
    return {
        {-0.001f, -0.001f, -0.000907f, -0.000907f, -0.000873f, -0.000793f, -0.000633f, -0.000323f, 0.00015f, 0.000644f,
         -0.000317f, -0.000317f},
        {0.000868f, 0.000868f, 0.000868f, 0.000465f, 0.000049f, -0.000221f, -0.000334f, -0.000207f, 0.000185f,
         0.000645f, -0.000317f, -0.000317f},
        {0.174f, 0.174f, 0.174f, 0.174f, 0.174f, 0.173f, 0.172f, 0.171f, 0.17f, 0.17f, tc_top, tc_top},
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.05f, 1.1f, 1.05f, 1.0f, 0.5f, 0.5f},
        above ? 0.918f : 0.93f,
    };
}

}  // namespace vorlane::dsp::filter
