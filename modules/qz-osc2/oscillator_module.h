/*
 * Connects a wavetable oscillator kernel to a host's pins and block calls. open() requests three
 * shared tables and prepares the geometry, pin events then select a per-block routine, and that
 * routine hands the kernel a bundle of buffer pointers plus the state kept between blocks. Pin
 * events and sample routines meet in that state: an event resets phases, sets the gate trigger or
 * invalidates cached pitch, and the next kernel call works from the result. Pin numbers are
 * positions in the pin table, so the enumerations and the table must change together; a
 * compile-time check at the end covers the indices used here.
 */
#pragma once
// The module frame of both wavetable oscillators: "QZ Oscillator 2" (kWithSync) and its no-sync
// master "QZ Oscillator 2 nosync". Pins, attachment to the shared wave blocks, quality setup, the
// reaction to input changes, routine choice and the switched-off state. The sample work is in
// dsp/oscillator/oscillator_routines.h; each plug-in's .cpp instantiates this template once and registers it.
#include <array>
#include <cmath>

#include "common/enum_text.h"
#include "common/float_to_int.h"
#include "common/wave_blocks.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "dsp/oscillator/oscillator_routines.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::osc {

using namespace vorlane::dsp::osc;

// Pins 0..27, the same in both oscillators (pin 4 is an enumeration in qz-osc2, audio in the master).
enum CommonPin {
    kVoltIn,
    kPhaseMod,
    kGate,
    kWideMod,
    kSyncOn,
    kSyncIn,
    kDeltaSyncIn,
    kMixWav,
    kMixSub,
    kSoftSync,
    kInterpolation,
    kWaveform1,
    kWaveNumber1,
    kWaveform2,
    kWaveNumber2,
    kMixOut,
    kWideOut,
    kPhSyncOut,
    kSyncOut,
    kDeltaOut,
    kWaveQuality,
    kDatasPath,
    kSeeListen,
    kSubWaveform,
    kSubNumber,
    kSubPitch,
    kGateOn,
    kOn,
};
// qz-osc2 from pin 28.
enum SyncPin { kSyncRP = 28, kKwIn, kVhIn, kSyncBLT, kVoiceSync, kTest1Sync };
// qz-osc2-ns from pin 28.
enum MasterPin { kKwOut = 28, kVhOut, kVoiceMaster, kTest1Master };

inline constexpr const char* kWaveformList = vorlane::kWaveformPinList;
inline constexpr std::array<vorlane::EnumEntry, 2> kOffOnLower{{{"off", 0}, {"on", 1}}};
inline constexpr std::array<vorlane::EnumEntry, 2> kOffOn{{{"Off", 0}, {"On", 1}}};
// "Gate On": the value is the gate crossfade length in milliseconds (0 free-running, 1 a hard restart).
inline constexpr std::array<vorlane::EnumEntry, 5> kGateModes{
    {{"Free", 0}, {"Gate", 1}, {"Gate S", 10}, {"Gate M", 50}, {"Gate L", 150}}};
// "Sync BLT": the value is the divisor of the blend into the unsynced copy (0: no blend).
inline constexpr std::array<vorlane::EnumEntry, 5> kSyncBlendWidths{
    {{"Sync 0", 0}, {"Sync 1", 4}, {"Sync 2", 3}, {"Sync 3", 2}, {"Sync 4", 1}}};

// Every pin variable exists in both instantiations, even those only one of them lists in its pin
// table. That lets the shared rows and the frame code name them without a second class; the
// differences are settled at compile time through kWithSync.
template <bool kWithSync>
class OscillatorModule final : public se_kit::WithPinTable<OscillatorModule<kWithSync>> {
    using Base = se_kit::WithPinTable<OscillatorModule<kWithSync>>;
    // The kit's services, named here because the base depends on the template parameter.
    using Base::allocateSharedTable, Base::oneMoreBlockThenSleep, Base::pinValueNow, Base::sampleClock,
        Base::sampleRate, Base::setProcessRoutine, Base::transmitPinStatus;

public:
    using Base::Base;

    // The two variants have different numbers of rows between the common pins and Voice, so the
    // index differs: 28 + 4 = 32 with sync, 28 + 2 = 30 without. Test1 follows directly, at 33 or
    // 31.
    static constexpr int kVoice = kWithSync ? int(kVoiceSync) : int(kVoiceMaster);
    static constexpr int kTest1 = kWithSync ? int(kTest1Sync) : int(kTest1Master);
    // Only run() passes this order to the kernel; runSync() hands over no order argument.
    static constexpr Order kOrder = kWithSync ? Order::kAdvanceThenRead : Order::kReadThenAdvance;

    // Row order defines the pin index. A row inserted or moved here shifts all later pins, so the
    // enumerations above have to follow.
    static constexpr auto pins() {
        using M = OscillatorModule;
        using se_kit::pin;
        constexpr auto kCommonRows = [] {
            return std::array{
                pin<&M::volt_in_>("Volt in", "5"),
                pin<&M::phase_mod_>("Phase Mod", "0", "5,-5,5,-5"),
                pin<&M::gate_>("Gate", "0"),
                pin<&M::wide_mod_>("Wide mod", "0", "5,-5,5,-5"),
                kWithSync ? pin<&M::sync_on_>("Sync On", "0", vorlane::enumText<kOffOnLower>())
                          : pin<&M::sync_on_audio_>("Sync On", "0"),
                pin<&M::sync_in_>("Sync in", "0"),
                pin<&M::delta_sync_in_>("Delta sync in", "0"),
                pin<&M::mix_wav_>("Mix wav", "0", "5,-5,5,-5"),
                pin<&M::mix_sub_>("Mix Sub", "0"),
                pin<&M::soft_sync_>("Soft Sync", "0", vorlane::enumText<kOffOn>()),
                pin<&M::interpolation_>("Interpolation lookup", "0", vorlane::enumText<kOffOn>()),
                pin<&M::waveform1_>("Waveform 1", "0", kWaveformList),
                pin<&M::wave_number1_>("Wave Number 1", "0", "range 0,255"),
                pin<&M::waveform2_>("Waveform 2", "0", kWaveformList),
                pin<&M::wave_number2_>("Wave Number 2", "0", "range 0,255"),
                pin<&M::mix_out_>("Mix out", "0"),
                pin<&M::wide_out_>("Wide out", "0"),
                pin<&M::ph_sync_out_>("Ph>Sync out", "0", vorlane::enumText<kOffOn>()),
                pin<&M::sync_out_>("Sync out", "0"),
                pin<&M::delta_out_>("Delta out", "0"),
                pin<&M::wave_quality_>("Wave Quality", "2", vorlane::kQualityPinList),
                pin<&M::datas_path_>("Datas Path", nullptr, "qzw", IO_FILENAME),
                pin<&M::see_listen_>("See & Listen", "0", vorlane::enumText<kOffOnLower>()),
                pin<&M::sub_waveform_>("Sub", "0", kWaveformList),
                pin<&M::sub_number_>("Sub Number", "0", "range 0,255"),
                pin<&M::sub_pitch_>("Sub Pitch", "0"),
                pin<&M::gate_on_>("Gate On", "0", vorlane::enumText<kGateModes>()),
                pin<&M::on_>("On", "1", vorlane::enumText<kOffOnLower>()),
            };
        };
        // These four rows close both tables, after the variant's own rows, which is why their
        // indices are not in CommonPin.
        constexpr auto kGainRows = std::array{pin<&M::voice_>("Voice", "0"), pin<&M::test1_>("Test1", "1"),
                                              pin<&M::test2_>("Test2", "1"), pin<&M::test3_>("Test3", "1")};
        if constexpr (kWithSync) {
            return se_kit::concat(
                kCommonRows(),
                std::array{pin<&M::sync_rp_>("Sync RP", "0"), pin<&M::kw_in_>("kw in", "0"),
                           pin<&M::vh_in_>("vh in", "0"),
                           pin<&M::sync_blt_>("Sync BLT", "0", vorlane::enumText<kSyncBlendWidths>())},
                kGainRows);
        } else {
            return se_kit::concat(
                kCommonRows(), std::array{pin<&M::kw_out_>("kw out", "0"), pin<&M::vh_out_>("vh out", "0")}, kGainRows);
        }
    }

    // Requests the three blocks and brings the state to its start, but selects no sample routine.
    // That is left to onPinStatusChange(), on an event of a pin that affects the choice.
    void open() override {
        Base::open();
        allocateSharedTable(&wav_, vorlane::kSharedWaveBlockFloats, kBlockNames[0], -1.0f);
        allocateSharedTable(&wav2_, vorlane::kSharedWaveBlockFloats, kBlockNames[1], -1.0f);
        allocateSharedTable(&sub_, vorlane::kSharedWaveBlockFloats, kBlockNames[2], -1.0f);
        state_.restart();
        // Truncated to whole samples: 44100 Hz gives 44.1, kept as 44.
        state_.samples_per_ms = vorlane::truncateTo<int>(sampleRate() * 0.001f);
        gate_state_ = 0;
        voice_edge_ = {};
        setupQuality();
    }

    // The steps run in a fixed order for each event. Quality is set up before a routine may be
    // chosen, and the gate is re-armed whichever pin changed.
    void onPinStatusChange(int pin) override {
        // The edge detector is consulted only for events of the Voice pin, because && stops at the
        // first test. A rising edge restarts both phases together, so the main and sub waves begin
        // aligned.
        if (pin == kVoice && voice_edge_.rises(pinValueNow(kVoice))) {
            state_.main_phase = 0.0f;
            state_.sub_phase = 0.0f;
        }
        // One trigger per gate: with Gate On at 10, a gate going 0, 5, 3 triggers at 5 and not at
        // 3, since gate_state_ is then 1. It must return to zero or below before it can trigger
        // again. In Free mode gate_state_ stays 0, so a positive gate event after a mode is chosen
        // can still trigger.
        if (pin == kGate && pinValueNow(kGate) > 0.0f && gate_state_ == 0 && gate_on_ != 0) {
            state_.gate_trigger = true;
            gate_state_ = 1;
        }
        if (pinValueNow(kGate) <= 0.0f) gate_state_ = 0;
        if (pin == kWaveQuality) setupQuality();
        // Without sync, the Sync On pin is an audio input and has no part in the choice, so its
        // events must not reselect the routine.
        const bool routine_pin = pin == kOn || pin == kGateOn || (kWithSync && pin == kSyncOn);
        // While the module is off, changes of Gate On or Sync On leave the silent routine in
        // place. Switching On to 1 later reads their current values, so nothing is lost.
        if (on_ == 1 && routine_pin) {
            announceOutputs(ST_RUN);
            chooseRoutine();
        }
        // Restarting the state here means the next switch-on does not resume from the old phases.
        if (on_ == 0 && pin == kOn) {
            state_.restart();
            oneMoreBlockThenSleep(&OscillatorModule::silence);
        }
    }

    void runFree(int start, int count) { run<false>(start, count); }
    void runGate(int start, int count) { run<true>(start, count); }

    void runSync(int start, int count) requires kWithSync {
        // The pointers are looked at again on every call, so sound begins with the first call
        // after all blocks are attached; until then the outputs get zeros instead of stale buffer
        // contents.
        if (!blocks().attached()) return writeZeros(start, count);
        // All link inputs are shifted by start, just as frame() shifts its own, so the kernel
        // counts both from 0.
        const SyncFrame link{sync_in_ + start, delta_sync_in_ + start, kw_in_ + start,
                             vh_in_ + start,   sync_rp_ + start,       soft_sync_,
                             sync_blt_};
        vorlane::dsp::osc::runSync(state_, geometry_, blocks(), frame(start), link, count);
    }

    // Zeros on every audio output, announced as one change on every call.
    void silence(int start, int count) {
        writeZeros(start, count);
        announceOutputs(ST_ONE_OFF);
    }

private:
    static constexpr vorlane::WaveBlockNames kBlockNames =
        kWithSync ? vorlane::kWaveBlocksSync : vorlane::kWaveBlocksNoSync;
    // The count also protects input pins: entries 5 and 6 of the list below are indices 28 and 29,
    // which are Sync RP and kw in in the sync variant. Only the first 4 may be announced there.
    static constexpr int kOutputCount = kWithSync ? 4 : 6;
    static constexpr int kAllAudioOutputs[6] = {kMixOut, kWideOut, kSyncOut, kDeltaOut, kKwOut, kVhOut};

    // Status on every audio output, in index order.
    void announceOutputs(int status) {
        for (int i = 0; i < kOutputCount; ++i) transmitPinStatus(kAllAudioOutputs[i], status, sampleClock());
    }

    // Shared body of runFree() and runGate(). The gate choice is a template argument, so it is
    // made once per routine and not tested for every sample.
    template <bool kGateRoutine>
    void run(int start, int count) {
        if (!blocks().attached()) return writeZeros(start, count);
        vorlane::dsp::osc::runFree<kGateRoutine, kOrder>(state_, geometry_, blocks(), frame(start), count);
    }

    // Quality setup: L, N, e and the pitch table at the present sample rate; Δ is recomputed next sample.
    void setupQuality() {
        geometry_.setup(wave_quality_, sampleRate());
        state_.pitch.invalidate();
        // NaN compares unequal to every value, itself included, so no incoming "vh in" can equal
        // this cached one.
        state_.sync.cached_vh = NAN;  // the bounded "vh in" base and its next table depend on L and N
    }

    void chooseRoutine() {
        if constexpr (kWithSync) {
            // Sync takes precedence over the gate: with Sync On set, Gate On does not change the
            // routine, though its value still reaches the kernel through frame().
            if (sync_on_ != 0) return setProcessRoutine(&OscillatorModule::runSync);
        }
        if (gate_on_ != 0)
            setProcessRoutine(&OscillatorModule::runGate);
        else
            setProcessRoutine(&OscillatorModule::runFree);
    }

    Blocks blocks() const { return {wav_, wav2_, sub_}; }

    // Built afresh for each call. With start at 32, f.volt[0] is volt_in_[32], so the kernel needs
    // no offset of its own. The gains and switches are copied as single values and hold for the
    // whole call.
    Frame frame(int start) const {
        Frame f;
        f.volt = volt_in_ + start;
        f.phase_mod = phase_mod_ + start;
        f.wide_mod = wide_mod_ + start;
        f.mix_wav = mix_wav_ + start;
        f.mix_sub = mix_sub_ + start;
        f.sub_pitch = sub_pitch_ + start;
        f.mix_out = mix_out_ + start;
        f.wide_out = wide_out_ + start;
        f.sync_out = sync_out_ + start;
        f.delta_out = delta_out_ + start;
        // The sync variant has no such pins, so its kw_out_ and vh_out_ are bound to no row and
        // are not handed on.
        if constexpr (!kWithSync) {
            f.kw_out = kw_out_ + start;
            f.vh_out = vh_out_ + start;
        }
        f.gain1 = test1_;
        f.gain2 = test2_;
        f.gain3 = test3_;
        f.interpolation = interpolation_ == 1;
        f.gate_on = gate_on_;
        return f;
    }

    // Uses the unshifted buffers and adds start itself, unlike the pointers from frame(). Adding
    // start in both places would write past the intended range.
    void writeZeros(int start, int count) {
        for (float* out : outputBuffers())
            for (int n = 0; n < count; ++n) out[start + n] = 0.0f;
    }

    // Has to list the same outputs as the first kOutputCount entries of kAllAudioOutputs, or a pin
    // would be announced without being cleared.
    std::array<float*, kOutputCount> outputBuffers() const {
        if constexpr (kWithSync)
            return {mix_out_, wide_out_, sync_out_, delta_out_};
        else
            return {mix_out_, wide_out_, sync_out_, delta_out_, kw_out_, vh_out_};
    }

    // Pin variables.
    se_kit::AudioIn volt_in_;
    se_kit::AudioIn phase_mod_;
    se_kit::AudioIn gate_;
    se_kit::AudioIn wide_mod_;
    // Bound to pin 4 in the sync variant only; the master binds sync_on_audio_ there.
    se_kit::EnumIn sync_on_;
    se_kit::AudioIn sync_on_audio_;  // master: offered, not read
    se_kit::AudioIn sync_in_;
    se_kit::AudioIn delta_sync_in_;
    se_kit::AudioIn mix_wav_;
    se_kit::AudioIn mix_sub_;
    se_kit::EnumIn soft_sync_;
    se_kit::EnumIn interpolation_;
    se_kit::EnumIn waveform1_, wave_number1_, waveform2_, wave_number2_;  // not read
    se_kit::AudioOut mix_out_;
    se_kit::AudioOut wide_out_;
    se_kit::EnumIn ph_sync_out_;  // not read
    se_kit::AudioOut sync_out_;
    se_kit::AudioOut delta_out_;
    se_kit::EnumIn wave_quality_{2};
    se_kit::TextIn datas_path_;                              // not read
    se_kit::EnumIn see_listen_, sub_waveform_, sub_number_;  // not read
    se_kit::AudioIn sub_pitch_;
    se_kit::EnumIn gate_on_;
    se_kit::EnumIn on_{1};
    se_kit::AudioIn sync_rp_;
    se_kit::AudioIn kw_in_;
    se_kit::AudioIn vh_in_;
    se_kit::EnumIn sync_blt_;
    se_kit::AudioOut kw_out_;
    se_kit::AudioOut vh_out_;
    se_kit::AudioIn voice_;
    se_kit::FloatIn test1_{1.0f}, test2_{1.0f}, test3_{1.0f};

    // Shared wave blocks (host-owned, kept for the module's lifetime).
    float* wav_ = nullptr;
    float* wav2_ = nullptr;
    float* sub_ = nullptr;

    Geometry geometry_;
    OscState state_;
    // 1 after a gate has triggered, 0 once the gate is at zero or below and a new trigger is
    // allowed.
    int gate_state_ = 0;
    se_kit::RisingEdge voice_edge_;
};

// The indices the frame uses name the rows they mean.
template <bool kWithSync>
constexpr bool indicesNameTheirRows() {
    constexpr auto kTable = OscillatorModule<kWithSync>::pins();
    using se_kit::pinNamed;
    constexpr int kVoice = OscillatorModule<kWithSync>::kVoice;
    constexpr int kTest1 = OscillatorModule<kWithSync>::kTest1;
    // The size test catches a row added after Test3, which the name tests alone would miss: 33 + 3
    // = 36 rows with sync, 31 + 3 = 34 without.
    bool named = pinNamed(kTable, kVoltIn, "Volt in") && pinNamed(kTable, kGate, "Gate") &&
                 pinNamed(kTable, kSyncOn, "Sync On") && pinNamed(kTable, kMixOut, "Mix out") &&
                 pinNamed(kTable, kWideOut, "Wide out") && pinNamed(kTable, kSyncOut, "Sync out") &&
                 pinNamed(kTable, kDeltaOut, "Delta out") && pinNamed(kTable, kWaveQuality, "Wave Quality") &&
                 pinNamed(kTable, kGateOn, "Gate On") && pinNamed(kTable, kOn, "On") &&
                 pinNamed(kTable, kVoice, "Voice") && pinNamed(kTable, kTest1, "Test1") &&
                 pinNamed(kTable, kTest1 + 2, "Test3") && kTable.size() == static_cast<std::size_t>(kTest1 + 3);
    if constexpr (kWithSync)
        named = named && pinNamed(kTable, kSyncRP, "Sync RP") && pinNamed(kTable, kSyncBLT, "Sync BLT");
    else
        named = named && pinNamed(kTable, kKwOut, "kw out") && pinNamed(kTable, kVhOut, "vh out");
    return named;
}
// Both variants are checked wherever this header is included, so a change that breaks the other
// oscillator's table stops the build of either one.
static_assert(indicesNameTheirRows<true>() && indicesNameTheirRows<false>());

}  // namespace vorlane::osc
