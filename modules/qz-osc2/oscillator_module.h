#pragma once
// The module frame of both wavetable oscillators: "QZ Oscillator 2" (kWithSync) and its no-sync
// master "QZ Oscillator 2 nosync". Pins, attachment to the shared wave blocks, quality setup, the
// reaction to input changes, routine choice and the switched-off state. The sample work is in
// osc_routines.h; each plug-in's .cpp instantiates this template once and registers it.
#include <array>
#include <cmath>

#include "common/float_to_int.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "hostbind/v2/SEModule_base.h"
#include "modules/qz-osc2/osc_routines.h"

namespace qz_osc {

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

template <bool kWithSync>
class OscillatorModule : public SEModule_base {
public:
    using SEModule_base::SEModule_base;

    static constexpr int kVoice = kWithSync ? int(kVoiceSync) : int(kVoiceMaster);
    static constexpr int kTest1 = kWithSync ? int(kTest1Sync) : int(kTest1Master);
    static constexpr Order kOrder = kWithSync ? Order::kAdvanceThenRead : Order::kReadThenAdvance;

    bool getPinProperties(int index, PinDescription* pin) override {
        switch (index) {
            case kVoltIn: return describePin(pin, &volt_in_, DR_IN, DT_FSAMPLE, "Volt in", "5");
            case kPhaseMod: return describePin(pin, &phase_mod_, DR_IN, DT_FSAMPLE, "Phase Mod", "0", "5,-5,5,-5");
            case kGate: return describePin(pin, &gate_, DR_IN, DT_FSAMPLE, "Gate", "0");
            case kWideMod: return describePin(pin, &wide_mod_, DR_IN, DT_FSAMPLE, "Wide mod", "0", "5,-5,5,-5");
            case kSyncOn:
                if constexpr (kWithSync)
                    return describePin(pin, &sync_on_, DR_IN, DT_ENUM, "Sync On", "0", "off=0,on=1");
                else
                    return describePin(pin, &sync_on_audio_, DR_IN, DT_FSAMPLE, "Sync On", "0");
            case kSyncIn: return describePin(pin, &sync_in_, DR_IN, DT_FSAMPLE, "Sync in", "0");
            case kDeltaSyncIn: return describePin(pin, &delta_sync_in_, DR_IN, DT_FSAMPLE, "Delta sync in", "0");
            case kMixWav: return describePin(pin, &mix_wav_, DR_IN, DT_FSAMPLE, "Mix wav", "0", "5,-5,5,-5");
            case kMixSub: return describePin(pin, &mix_sub_, DR_IN, DT_FSAMPLE, "Mix Sub", "0");
            case kSoftSync: return describePin(pin, &soft_sync_, DR_IN, DT_ENUM, "Soft Sync", "0", "Off=0,On=1");
            case kInterpolation:
                return describePin(pin, &interpolation_, DR_IN, DT_ENUM, "Interpolation lookup", "0", "Off=0,On=1");
            case kWaveform1: return describePin(pin, &waveform1_, DR_IN, DT_ENUM, "Waveform 1", "0", kWaveformList);
            case kWaveNumber1:
                return describePin(pin, &wave_number1_, DR_IN, DT_ENUM, "Wave Number 1", "0", "range 0,255");
            case kWaveform2: return describePin(pin, &waveform2_, DR_IN, DT_ENUM, "Waveform 2", "0", kWaveformList);
            case kWaveNumber2:
                return describePin(pin, &wave_number2_, DR_IN, DT_ENUM, "Wave Number 2", "0", "range 0,255");
            case kMixOut: return describePin(pin, &mix_out_, DR_OUT, DT_FSAMPLE, "Mix out", "0");
            case kWideOut: return describePin(pin, &wide_out_, DR_OUT, DT_FSAMPLE, "Wide out", "0");
            case kPhSyncOut: return describePin(pin, &ph_sync_out_, DR_IN, DT_ENUM, "Ph>Sync out", "0", "Off=0,On=1");
            case kSyncOut: return describePin(pin, &sync_out_, DR_OUT, DT_FSAMPLE, "Sync out", "0");
            case kDeltaOut: return describePin(pin, &delta_out_, DR_OUT, DT_FSAMPLE, "Delta out", "0");
            case kWaveQuality:
                return describePin(pin, &wave_quality_, DR_IN, DT_ENUM, "Wave Quality", "2", "LOW=1,MED=2,HI=3");
            case kDatasPath:
                return describePin(pin, &datas_path_, DR_IN, DT_TEXT, "Datas Path", nullptr, "qzw", IO_FILENAME);
            case kSeeListen: return describePin(pin, &see_listen_, DR_IN, DT_ENUM, "See & Listen", "0", "off=0,on=1");
            case kSubWaveform: return describePin(pin, &sub_waveform_, DR_IN, DT_ENUM, "Sub", "0", kWaveformList);
            case kSubNumber: return describePin(pin, &sub_number_, DR_IN, DT_ENUM, "Sub Number", "0", "range 0,255");
            case kSubPitch: return describePin(pin, &sub_pitch_, DR_IN, DT_FSAMPLE, "Sub Pitch", "0");
            case kGateOn:
                return describePin(pin, &gate_on_, DR_IN, DT_ENUM, "Gate On", "0",
                                   "Free=0,Gate=1,Gate S=10,Gate M=50,Gate L=150");
            case kOn: return describePin(pin, &on_, DR_IN, DT_ENUM, "On", "1", "off=0,on=1");
            default: break;
        }
        if constexpr (kWithSync) {
            switch (index) {
                case kSyncRP: return describePin(pin, &sync_rp_, DR_IN, DT_FSAMPLE, "Sync RP", "0");
                case kKwIn: return describePin(pin, &kw_in_, DR_IN, DT_FSAMPLE, "kw in", "0");
                case kVhIn: return describePin(pin, &vh_in_, DR_IN, DT_FSAMPLE, "vh in", "0");
                case kSyncBLT:
                    return describePin(pin, &sync_blt_, DR_IN, DT_ENUM, "Sync BLT", "0",
                                       "Sync 0=0,Sync 1=4,Sync 2=3,Sync 3=2,Sync 4=1");
                default: break;
            }
        } else {
            switch (index) {
                case kKwOut: return describePin(pin, &kw_out_, DR_OUT, DT_FSAMPLE, "kw out", "0");
                case kVhOut: return describePin(pin, &vh_out_, DR_OUT, DT_FSAMPLE, "vh out", "0");
                default: break;
            }
        }
        if (index == kVoice) return describePin(pin, &voice_, DR_IN, DT_FSAMPLE, "Voice", "0");
        if (index == kTest1) return describePin(pin, &test1_, DR_IN, DT_FLOAT, "Test1", "1");
        if (index == kTest1 + 1) return describePin(pin, &test2_, DR_IN, DT_FLOAT, "Test2", "1");
        if (index == kTest1 + 2) return describePin(pin, &test3_, DR_IN, DT_FLOAT, "Test3", "1");
        return false;
    }

    void open() override {
        SEModule_base::open();
        allocateSharedTable(&wav_, vorlane::kSharedWaveBlockFloats, kBlockNames[0], -1.0f);
        allocateSharedTable(&wav2_, vorlane::kSharedWaveBlockFloats, kBlockNames[1], -1.0f);
        allocateSharedTable(&sub_, vorlane::kSharedWaveBlockFloats, kBlockNames[2], -1.0f);
        state_.restart();
        state_.samples_per_ms = vorlane::truncateTo<int>(sampleRate() * 0.001f);
        gate_state_ = 0;
        last_voice_ = 0.0f;
        setupQuality();
    }

    void onPinStatusChange(int pin) override {
        if (pin == kVoice) {
            const float voice = pinValueNow(kVoice);
            if (voice != last_voice_) {
                if (last_voice_ <= 0.0f && voice > 0.0f) {
                    state_.main_phase = 0.0f;
                    state_.sub_phase = 0.0f;
                }
                last_voice_ = voice;
            }
        }
        if (pin == kGate && pinValueNow(kGate) > 0.0f && gate_state_ == 0 && gate_on_ != 0) {
            state_.gate_trigger = true;
            gate_state_ = 1;
        }
        if (pinValueNow(kGate) <= 0.0f) gate_state_ = 0;
        if (pin == kWaveQuality) setupQuality();
        const bool routine_pin = pin == kOn || pin == kGateOn || (kWithSync && pin == kSyncOn);
        if (on_ == 1 && routine_pin) {
            announceOutputs(ST_RUN);
            chooseRoutine();
        }
        if (on_ == 0 && pin == kOn) {
            state_.restart();
            sleep_countdown_ = blockSize();
            setProcessRoutine(&OscillatorModule::silence);
        }
    }

    void runFree(int start, int count) { run<false>(start, count); }
    void runGate(int start, int count) { run<true>(start, count); }

    void runSync(int start, int count) requires kWithSync {
        if (!blocks().attached()) return writeZeros(start, count);
        const SyncFrame link{sync_in_ + start, delta_sync_in_ + start, kw_in_ + start,
                             vh_in_ + start,   sync_rp_ + start,       soft_sync_,
                             sync_blt_};
        qz_osc::runSync(state_, geometry_, blocks(), frame(start), link, count);
    }

    void silence(int start, int count) {
        writeZeros(start, count);
        announceOutputs(ST_ONE_OFF);
        sleep_countdown_ -= count;
        if (sleep_countdown_ <= 0) requestSleep();
    }

private:
    static constexpr const char* kBlockNames[3] = {
        kWithSync ? "QZOSC2b-wav" : "QZOSC2a-wav",
        kWithSync ? "QZOSC2b-wav2" : "QZOSC2a-wav2",
        kWithSync ? "QZOSC2b-sub" : "QZOSC2a-sub",
    };
    static constexpr int kOutputCount = kWithSync ? 4 : 6;
    static constexpr int kAllAudioOutputs[6] = {kMixOut, kWideOut, kSyncOut, kDeltaOut, kKwOut, kVhOut};

    // Status on every audio output, in index order.
    void announceOutputs(int status) {
        for (int i = 0; i < kOutputCount; ++i) transmitPinStatus(kAllAudioOutputs[i], status, sampleClock());
    }

    template <bool kGateRoutine>
    void run(int start, int count) {
        if (!blocks().attached()) return writeZeros(start, count);
        qz_osc::runFree<kGateRoutine, kOrder>(state_, geometry_, blocks(), frame(start), count);
    }

    // Quality setup: L, N, e and the pitch table at the present sample rate; Δ is recomputed next sample.
    void setupQuality() {
        geometry_.setup(wave_quality_, sampleRate());
        state_.pitch.invalidate();
        state_.sync.cached_vh = NAN;  // the bounded "vh in" base and its next table depend on L and N
    }

    void chooseRoutine() {
        if constexpr (kWithSync) {
            if (sync_on_ != 0) return setProcessRoutine(&OscillatorModule::runSync);
        }
        if (gate_on_ != 0)
            setProcessRoutine(&OscillatorModule::runGate);
        else
            setProcessRoutine(&OscillatorModule::runFree);
    }

    Blocks blocks() const { return {wav_, wav2_, sub_}; }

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

    void writeZeros(int start, int count) {
        for (float* out : outputBuffers())
            for (int n = 0; n < count; ++n) out[start + n] = 0.0f;
    }

    std::array<float*, kOutputCount> outputBuffers() const {
        if constexpr (kWithSync)
            return {mix_out_, wide_out_, sync_out_, delta_out_};
        else
            return {mix_out_, wide_out_, sync_out_, delta_out_, kw_out_, vh_out_};
    }

    // Pin variables.
    float* volt_in_ = nullptr;
    float* phase_mod_ = nullptr;
    float* gate_ = nullptr;
    float* wide_mod_ = nullptr;
    short sync_on_ = 0;
    float* sync_on_audio_ = nullptr;  // master: offered, not read
    float* sync_in_ = nullptr;
    float* delta_sync_in_ = nullptr;
    float* mix_wav_ = nullptr;
    float* mix_sub_ = nullptr;
    short soft_sync_ = 0;
    short interpolation_ = 0;
    short waveform1_ = 0, wave_number1_ = 0, waveform2_ = 0, wave_number2_ = 0;  // not read
    float* mix_out_ = nullptr;
    float* wide_out_ = nullptr;
    short ph_sync_out_ = 0;  // not read
    float* sync_out_ = nullptr;
    float* delta_out_ = nullptr;
    short wave_quality_ = 2;
    char* datas_path_ = nullptr;                                // not read
    short see_listen_ = 0, sub_waveform_ = 0, sub_number_ = 0;  // not read
    float* sub_pitch_ = nullptr;
    short gate_on_ = 0;
    short on_ = 1;
    float* sync_rp_ = nullptr;
    float* kw_in_ = nullptr;
    float* vh_in_ = nullptr;
    short sync_blt_ = 0;
    float* kw_out_ = nullptr;
    float* vh_out_ = nullptr;
    float* voice_ = nullptr;
    float test1_ = 1.0f, test2_ = 1.0f, test3_ = 1.0f;

    // Shared wave blocks (host-owned, kept for the module's lifetime).
    float* wav_ = nullptr;
    float* wav2_ = nullptr;
    float* sub_ = nullptr;

    Geometry geometry_;
    OscState state_;
    int gate_state_ = 0;
    float last_voice_ = 0.0f;
    int sleep_countdown_ = 0;
};

}  // namespace qz_osc
