#pragma once
// The mixers "QZ-5-ALLMOD" and "QZ-4-ALLMOD": Out = Σ input k × amount k behind an on/off
// switch. One frame, one pin table per module; each plug-in's .cpp registers one of them.
//
// Pins: input/amount pairs at 0 … 2N − 1 (input k at 2k, amount k at 2k + 1; audio, default
// "0"), "Out" at 2N (audio, default "0"), "On" at 2N + 1 (enumeration "off=0,on=1", default "1").
#include <array>

#include "common/enum_text.h"
#include "modules/qz-mod-sums/pair_sum_frame.h"

namespace vorlane::allmod {

inline constexpr std::array<vorlane::EnumEntry, 2> kOnOff{{{"off", 0}, {"on", 1}}};

template <class Layout>
class AllmodMixer final : public mod_sums::PairSumFrame<AllmodMixer<Layout>, Layout::kInputs, se_kit::EnumIn> {
    using Frame = mod_sums::PairSumFrame<AllmodMixer<Layout>, Layout::kInputs, se_kit::EnumIn>;

public:
    using Frame::Frame;
    static constexpr int kInputs = Layout::kInputs;
    static constexpr int kOn = Frame::kLast;

    static constexpr auto pins() { return Layout::template pins<AllmodMixer>(); }

    // Rows the layouts are written with.
    static constexpr auto pairPin(const char* name) { return Frame::pairPin(name, 0); }
    static constexpr auto outPin() { return Frame::outPin("0"); }
    static constexpr auto onPin() { return Frame::lastPin("On", "1", vorlane::enumText<kOnOff>(), 0); }

    void open() override {
        SEModule_base::open();
        this->setProcessRoutine(&AllmodMixer::sum);
    }

    // Any input: the sum runs while "On" is 1 and at least one input streams; the amounts'
    // statuses and values take no part.
    void onPinStatusChange(int) override {
        bool input_streams = false;
        for (int k = 0; k < kInputs; ++k) input_streams = input_streams || this->pinStatus(2 * k) == ST_RUN;
        if (this->last_ != 1 || !input_streams)
            this->fallSilent();
        else
            this->streamSum();
    }
};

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
static_assert(FiveAllmod::layoutHolds("On") && FourAllmod::layoutHolds("On"));

}  // namespace vorlane::allmod
