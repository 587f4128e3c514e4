#pragma once
// The modulation scalers "QZ-6-MOD" and "QZ-4-MOD": Out = Σ source k × amount k. One frame,
// one pin table per module; each plug-in's .cpp registers one of them.
//
// Pins: source/amount pairs at 0 … 2N − 1 (source k at 2k, amount k at 2k + 1), "Out" at 2N,
// "Run test" at 2N + 1. Every input is audio with flags 512, default "0" ("Run test" "10").
#include <array>
#include <cstddef>

#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::mod_scalers {

template <class Layout>
class ScalerModule final : public se_kit::WithPinTable<ScalerModule<Layout>> {
    using Base = se_kit::WithPinTable<ScalerModule<Layout>>;

public:
    using Base::Base;
    static constexpr int kSources = Layout::kSources;
    static constexpr int kOut = 2 * kSources;
    static constexpr int kRunTest = kOut + 1;

    static constexpr auto pins() { return Layout::template pins<ScalerModule>(); }

    // Rows the layouts are written with.
    static constexpr auto pairPin(const char* name) {
        return se_kit::rowPin<&ScalerModule::pairs_>(name, "0", nullptr, IO_UI_COMMUNICATION);
    }
    static constexpr auto outPin() { return se_kit::pin<&ScalerModule::out_>("Out"); }
    static constexpr auto runTestPin() {
        return se_kit::pin<&ScalerModule::run_test_>("Run test", "10", nullptr, IO_UI_COMMUNICATION);
    }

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
        if ((amount_sum == 0.0f && !amount_streams) || this->pinStatus(kRunTest) < ST_RUN) {
            silence_countdown_ = this->blockSize();
            this->transmitPinStatus(kOut, ST_ONE_OFF, this->sampleClock());
            this->setProcessRoutine(&ScalerModule::silence);
        } else {
            this->transmitPinStatus(kOut, ST_RUN, this->sampleClock());
            this->setProcessRoutine(&ScalerModule::sum);
        }
    }

    void sum(int start, int count) {
        std::array<const float*, 2 * kSources> pairs;
        for (std::size_t j = 0; j < pairs.size(); ++j) pairs[j] = pairs_[j] + start;
        vorlane::dsp::sumOfProducts<kSources>(pairs.data(), out_ + start, count);
    }

    void silence(int start, int count) {
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
        silence_countdown_ -= count;
        if (silence_countdown_ <= 0) this->requestSleep();
    }

private:
    std::array<se_kit::AudioIn, 2 * kSources> pairs_;
    se_kit::AudioOut out_;
    se_kit::AudioIn run_test_;
    int silence_countdown_ = 0;
};

// Rows 0 … 2N − 1 bind the pair inputs in order, then "Out", then "Run test".
template <class M>
constexpr bool scalerLayoutHolds() {
    constexpr auto kTable = M::pins();
    if (kTable.size() != static_cast<std::size_t>(M::kRunTest + 1)) return false;
    for (int i = 0; i < M::kOut; ++i)
        if (kTable[static_cast<std::size_t>(i)].element != se_kit::kThisRow) return false;
    return se_kit::pinNamed(kTable, M::kOut, "Out") && se_kit::pinNamed(kTable, M::kRunTest, "Run test");
}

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
static_assert(scalerLayoutHolds<SixModScaler>() && scalerLayoutHolds<FourModScaler>());

}  // namespace vorlane::mod_scalers
