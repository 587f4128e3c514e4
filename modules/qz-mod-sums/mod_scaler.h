#pragma once
// The modulation scalers "QZ-6-MOD" and "QZ-4-MOD": Out = Σ source k × amount k. One frame,
// one pin table per module; each plug-in's .cpp registers one of them.
//
// Pins: source/amount pairs at 0 … 2N − 1 (source k at 2k, amount k at 2k + 1), "Out" at 2N,
// "Run test" at 2N + 1. Every input is audio with flags 512, default "0" ("Run test" "10").
#include "modules/qz-mod-sums/pair_sum_frame.h"

namespace vorlane::mod_scalers {

template <class Layout>
class ScalerModule final : public mod_sums::PairSumFrame<ScalerModule<Layout>, Layout::kSources, se_kit::AudioIn> {
    using Frame = mod_sums::PairSumFrame<ScalerModule<Layout>, Layout::kSources, se_kit::AudioIn>;

public:
    using Frame::Frame;
    static constexpr int kSources = Layout::kSources;
    static constexpr int kRunTest = Frame::kLast;

    static constexpr auto pins() { return Layout::template pins<ScalerModule>(); }

    // Rows the layouts are written with.
    static constexpr auto pairPin(const char* name) { return Frame::pairPin(name, IO_UI_COMMUNICATION); }
    static constexpr auto outPin() { return Frame::outPin(nullptr); }
    static constexpr auto runTestPin() { return Frame::lastPin("Run test", "10", nullptr, IO_UI_COMMUNICATION); }

    // Any input: silence unless "Run test" streams and the amounts do not add up to 0. Amounts
    // that stream are read at one instant, so they take part in the sum only while all amounts
    // are static (otherwise a moving amount that passes 0 would put the module to sleep).
    void onPinStatusChange(int) override {
        float amount_sum = this->pinValueNow(1);
        bool amount_streams = this->pinStatus(1) == ST_RUN;
        for (int k = 1; k < kSources; ++k) {
            amount_sum = amount_sum + this->pinValueNow(2 * k + 1);
            amount_streams = amount_streams || this->pinStatus(2 * k + 1) == ST_RUN;
        }
        if ((amount_sum == 0.0f && !amount_streams) || this->pinStatus(kRunTest) < ST_RUN)
            this->fallSilent();
        else
            this->streamSum();
    }
};

struct SixSources {
    static constexpr int kSources = 6;
    template <class M>
    static constexpr auto pins() {
        return se_kit::pinTable(M::pairPin("In Lfo1"), M::pairPin("Val Lfo1"), M::pairPin("In Lfo2"),
                                M::pairPin("Val Lfo2"), M::pairPin("In Lfo1 Dir"), M::pairPin("Val Lfo1 Dir"),
                                M::pairPin("In Lfo2 dir"),  // lower-case "dir" beside "Val Lfo2 Dir"
                                M::pairPin("Val Lfo2 Dir"), M::pairPin("In SH"), M::pairPin("Val SH"),
                                M::pairPin("In EG4"), M::pairPin("Val EG4"), M::outPin(), M::runTestPin());
    }
};

struct FourSources {
    static constexpr int kSources = 4;
    template <class M>
    static constexpr auto pins() {
        return se_kit::pinTable(M::pairPin("In Noise"), M::pairPin("Val Noise"), M::pairPin("In EG1"),
                                M::pairPin("Val EG1"), M::pairPin("In EG2"), M::pairPin("Val EG2"),
                                M::pairPin("In EG3"), M::pairPin("Val EG3"), M::outPin(), M::runTestPin());
    }
};

using SixModScaler = ScalerModule<SixSources>;
using FourModScaler = ScalerModule<FourSources>;
static_assert(SixModScaler::layoutHolds("Run test") && FourModScaler::layoutHolds("Run test"));

}  // namespace vorlane::mod_scalers
