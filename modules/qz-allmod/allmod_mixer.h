#pragma once
// The mixers "QZ-5-ALLMOD" and "QZ-4-ALLMOD": Out = Σ input k × amount k behind an on/off
// switch. One frame, one pin table per module; each plug-in's .cpp registers one of them.
//
// Pins: input/amount pairs at 0 … 2N − 1 (input k at 2k, amount k at 2k + 1; audio, default
// "0"), "Out" at 2N (audio, default "0"), "On" at 2N + 1 (enumeration "off=0,on=1", default "1").
#include <array>
#include <cstddef>

#include "common/enum_list.h"
#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::allmod {

inline constexpr std::array<vorlane::EnumEntry, 2> kOnOff{{{"off", 0}, {"on", 1}}};

template <class Layout>
class AllmodMixer final : public se_kit::WithPinTable<AllmodMixer<Layout>> {
    using Base = se_kit::WithPinTable<AllmodMixer<Layout>>;

public:
    using Base::Base;
    static constexpr int kInputs = Layout::kInputs;
    static constexpr int kOut = 2 * kInputs;
    static constexpr int kOn = kOut + 1;

    static constexpr auto pins() { return Layout::template pins<AllmodMixer>(); }

    // Rows the layouts are written with.
    static constexpr auto pairPin(const char* name) { return se_kit::rowPin<&AllmodMixer::pairs_>(name, "0"); }
    static constexpr auto outPin() { return se_kit::pin<&AllmodMixer::out_>("Out", "0"); }
    static constexpr auto onPin() { return se_kit::pin<&AllmodMixer::on_>("On", "1", vorlane::enumText<kOnOff>()); }

    void open() override {
        SEModule_base::open();
        this->setProcessRoutine(&AllmodMixer::sum);
    }

    // Any input: the sum runs while "On" is 1 and at least one input streams; the amounts'
    // statuses and values take no part.
    void onPinStatusChange(int) override {
        bool input_streams = false;
        for (int k = 0; k < kInputs; ++k) input_streams = input_streams || this->pinStatus(2 * k) == ST_RUN;
        if (on_ != 1 || !input_streams) {
            this->transmitPinStatus(kOut, ST_ONE_OFF, this->sampleClock());
            silence_countdown_ = this->blockSize();
            this->setProcessRoutine(&AllmodMixer::silence);
        } else {
            this->transmitPinStatus(kOut, ST_RUN, this->sampleClock());
            this->setProcessRoutine(&AllmodMixer::sum);
        }
    }

    void sum(int start, int count) {
        std::array<const float*, 2 * kInputs> pairs;
        for (std::size_t j = 0; j < pairs.size(); ++j) pairs[j] = pairs_[j] + start;
        vorlane::dsp::sumOfProducts<kInputs>(pairs.data(), out_ + start, count);
    }

    void silence(int start, int count) {
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
        silence_countdown_ -= count;
        if (silence_countdown_ <= 0) this->requestSleep();
    }

private:
    std::array<se_kit::AudioIn, 2 * kInputs> pairs_;
    se_kit::AudioOut out_;
    se_kit::EnumIn on_;
    int silence_countdown_ = 0;
};

// Rows 0 … 2N − 1 bind the pair inputs in order, then "Out", then "On".
template <class M>
constexpr bool allmodLayoutHolds() {
    constexpr auto kTable = M::pins();
    if (kTable.size() != static_cast<std::size_t>(M::kOn + 1)) return false;
    for (int i = 0; i < M::kOut; ++i)
        if (kTable[static_cast<std::size_t>(i)].element != se_kit::kThisRow) return false;
    return se_kit::pinNamed(kTable, M::kOut, "Out") && se_kit::pinNamed(kTable, M::kOn, "On");
}

struct FiveInputs {
    static constexpr int kInputs = 5;
    template <class M>
    static constexpr auto pins() {
        return se_kit::pinTable(M::pairPin("In 1"), M::pairPin("1"), M::pairPin("In 2"), M::pairPin("2"),
                                M::pairPin("In 3"), M::pairPin("3"), M::pairPin("In 4"), M::pairPin("4"),
                                M::pairPin("In 5"), M::pairPin("5"), M::outPin(), M::onPin());
    }
};

struct FourInputs {
    static constexpr int kInputs = 4;
    template <class M>
    static constexpr auto pins() {
        return se_kit::pinTable(M::pairPin("In 1"), M::pairPin("1"), M::pairPin("In 2"), M::pairPin("2"),
                                M::pairPin("In 3"), M::pairPin("3"), M::pairPin("In 4"), M::pairPin("4"), M::outPin(),
                                M::onPin());
    }
};

using FiveAllmod = AllmodMixer<FiveInputs>;
using FourAllmod = AllmodMixer<FourInputs>;
static_assert(allmodLayoutHolds<FiveAllmod>() && allmodLayoutHolds<FourAllmod>());

}  // namespace vorlane::allmod
