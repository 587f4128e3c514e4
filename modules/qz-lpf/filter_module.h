/*
 * Runs one sample loop per Mode value over the pin buffers. open() prepares the tables and the
 * rate-dependent constants first, since the loops read both through the shared context. After that
 * the status of In decides: streaming resets the state and starts the loop of the present mode,
 * while a stopped input at 0 gives zeros and then sleep. Registers, coefficients and caches carry
 * over from block to block until reset().
 */
#pragma once
// "QZ-LPF over Vorlane": the multimode filter's module frame. Pins, the shared coefficient
// tables, the reaction to input status changes, the reset and the choice of process routine;
// the sample work is in dsp/filter/.
#include <array>
#include <cstddef>

#include "dsp/filter/mode_loop.h"
#include "hostbind/v2/se_pins.h"
#include "modules/qz-lpf/mode_list.h"

namespace vorlane::filter {

// Each value is the row of that pin in pins(), so both orders must change together.
enum Pin : int { kIn, kCutoff, kRes, kOut, kMode, kVoice, kSvfPoles };

class FilterModule final : public se_kit::WithPinTable<FilterModule> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(pin<&FilterModule::in_>("In", "0"), pin<&FilterModule::cutoff_>("Cutoff", "5"),
                                pin<&FilterModule::res_>("Res", "0"), pin<&FilterModule::out_>("Out", "0"),
                                pin<&FilterModule::mode_>("Mode", "0", vorlane::enumText<kModeEntries>()),
                                pin<&FilterModule::voice_>("Voice", "0"),
                                pin<&FilterModule::svf_poles_>("SVF Poles", "0"));
    }

    void open() override;
    void onPinStatusChange(int pin) override;

private:
    using Routine = void (FilterModule::*)(int, int);

    template <std::size_t M>
    void runMode(int start, int count) {
        const dsp::filter::Frame frame{in_ + start, cutoff_ + start, res_ + start, svf_poles_ + start, out_ + start};
        dsp::filter::runMode<dsp::filter::kModeRow<M>>(registers_, coefficients_, caches_, context_, frame, count);
    }
    void writeZeros(int start, int count);

    void buildTables();
    void reset();
    void goSilent();
    void chooseModeRoutine();

    se_kit::AudioIn in_;
    se_kit::AudioIn cutoff_;
    se_kit::AudioIn res_;
    se_kit::AudioOut out_;
    se_kit::EnumIn mode_;
    se_kit::AudioIn voice_;
    se_kit::AudioIn svf_poles_;

    // Stays at ST_RUN when In stops at a value other than 0, so the loop keeps running and a
    // restart brings no reset.
    int input_status_ = ST_STATIC;  // the remembered status of In
    se_kit::RisingEdge voice_edge_;
    // With 32 modes, a Mode of 40 after 3 leaves this at 3.
    std::size_t active_mode_ = 0;  // the last valid Mode value chosen
    bool tables_ready_ = false;

    dsp::filter::Context context_;
    dsp::filter::FilterRegisters registers_;
    dsp::filter::Coefficients coefficients_;
    // reset() sets these slightly off the present pin values, for example about 5.001 for a Cutoff
    // of 5, to force new coefficients.
    dsp::filter::ControlCaches caches_;
};

static_assert(se_kit::pinNamed(FilterModule::pins(), kIn, "In") &&
              se_kit::pinNamed(FilterModule::pins(), kCutoff, "Cutoff") &&
              se_kit::pinNamed(FilterModule::pins(), kRes, "Res") &&
              se_kit::pinNamed(FilterModule::pins(), kOut, "Out") &&
              se_kit::pinNamed(FilterModule::pins(), kMode, "Mode") &&
              se_kit::pinNamed(FilterModule::pins(), kVoice, "Voice") &&
              se_kit::pinNamed(FilterModule::pins(), kSvfPoles, "SVF Poles"));

}  // namespace vorlane::filter
