#pragma once
// What the scalers ("QZ-6-MOD", "QZ-4-MOD") and the ALLMOD mixers ("QZ-5-ALLMOD",
// "QZ-4-ALLMOD") share: N input/amount pairs at pins 0 … 2N − 1 summed into "Out" at 2N, and
// one block of zeros before sleep once the output falls silent. Each module adds its last pin
// at 2N + 1 and its own rule for when the sum runs.
#include <array>
#include <cstddef>

#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::mod_sums {

template <class M, int N, class LastPin>
class PairSumFrame : public se_kit::WithPinTable<M> {
public:
    using se_kit::WithPinTable<M>::WithPinTable;
    static constexpr int kPairs = N;
    static constexpr int kOut = 2 * N;
    static constexpr int kLast = kOut + 1;

    // Rows the layouts are written with.
    static constexpr auto pairPin(const char* name, int flags) {
        return se_kit::rowPin<&PairSumFrame::pairs_>(name, "0", nullptr, flags);
    }
    static constexpr auto outPin(const char* default_value) {
        return se_kit::pin<&PairSumFrame::out_>("Out", default_value);
    }
    static constexpr auto lastPin(const char* name, const char* default_value, const char* extra, int flags) {
        return se_kit::pin<&PairSumFrame::last_>(name, default_value, extra, flags);
    }

    // Rows 0 … 2N − 1 bind the pairs in order, then "Out", then the last pin named `last`.
    static constexpr bool layoutHolds(const char* last) {
        constexpr auto kTable = M::pins();
        if (kTable.size() != static_cast<std::size_t>(kLast + 1)) return false;
        for (int i = 0; i < kOut; ++i)
            if (kTable[static_cast<std::size_t>(i)].element != se_kit::kThisRow) return false;
        return se_kit::pinNamed(kTable, kOut, "Out") && se_kit::pinNamed(kTable, kLast, last);
    }

protected:
    void streamSum() {
        this->transmitPinStatus(kOut, ST_RUN, this->sampleClock());
        this->setProcessRoutine(&PairSumFrame::sum);
    }

    // The output is announced silent; zeros for one block, then sleep.
    void fallSilent() {
        this->transmitPinStatus(kOut, ST_ONE_OFF, this->sampleClock());
        this->oneMoreBlockThenSleep(&PairSumFrame::writeZeros);
    }

    void sum(int start, int count) {
        std::array<const float*, 2 * N> pairs;
        for (std::size_t j = 0; j < pairs.size(); ++j) pairs[j] = pairs_[j] + start;
        vorlane::dsp::sumOfProducts<N>(pairs.data(), out_ + start, count);
    }

    void writeZeros(int start, int count) {
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
    }

    std::array<se_kit::AudioIn, 2 * N> pairs_;
    se_kit::AudioOut out_;
    LastPin last_;
};

}  // namespace vorlane::mod_sums
