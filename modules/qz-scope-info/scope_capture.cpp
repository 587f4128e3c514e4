// Processing side of "TALVERNA SCOPE INFO": while Active is 1, captures a stretch of Signal
// (its length from Time: 1.0 is 10 ms) starting at a rising zero crossing, sends it as 4800
// signed bytes on Wave and its length, sample rate and Show Info on Info, then holds off for
// at least a fifteenth of a second. The cycle: capture -> send -> hold-off -> wait for a
// negative sample -> wait for a positive one -> capture. Any other Active value stops the
// cycle, sends an empty Wave and lets the host put the object to sleep.
//
// Pins: Wave (blob out), Signal (audio, 0 V), Time (audio, 10 V = 1.0 = 10 ms), Info (blob
// out), Active (integer, 1), Show Info (integer, 1).
#include <algorithm>

#include "hostbind/v3/mp_sdk.h"
#include "modules/qz-scope-info/scope_blocks.h"

namespace vorlane::scope {
namespace {

using namespace gmpi;

enum Pin { kWave, kSignal, kTime, kInfo, kActive, kShowInfo };

class Module : public MpBase {
public:
    using MpBase::MpBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&Module::wave_>("Wave"), pin<&Module::signal_>("Signal", "0"),
                              pin<&Module::time_>("Time", "10"), pin<&Module::info_>("Info"),
                              pin<&Module::active_>("Active", "1"), pin<&Module::show_info_>("Show Info", "1"));
    }

    int32_t openPlugin() override {
        wave_.transmit(blockPosition());  // empty so far
        samples_per_ms_ = hostSampleRate() * 0.001f;
        return MpBase::openPlugin();
    }

    void pinsUpdated() override {
        if (!active_.isUpdated()) return;
        if (active_.getValue() == 1) {
            // The first capture starts at once, without waiting for a crossing.
            written_ = 0;
            selectSampleRoutine(&Module::capture);
            allowSleep(false);
        } else {
            selectSampleRoutine<Module>(nullptr);
            hostSetPin(-1, kWave, 0, capture_.data());
            allowSleep(true);
        }
    }

private:
    float signalAt(int i) const { return signal_.getValue(i); }

    void capture(int offset, int count) {
        // Worked out at every call, so a changing Time changes a capture under way.
        capture_length_ = captureLength(time_.getValue(offset), samples_per_ms_);
        const int n = std::clamp(capture_length_ - written_, 0, count);
        for (int j = 0; j < n; ++j)
            capture_[static_cast<std::size_t>(written_ + j)] = captureByte(signalAt(offset + j));
        written_ += n;
        if (written_ < capture_length_) return;
        send(offset);
        selectSampleRoutine(&Module::holdOff);
        holdOff(offset + n, count - n);
    }

    void send(int block_time) {
        const float rate = hostSampleRate();
        samples_per_ms_ = rate * 0.001f;
        info_block_ = encodeInfo({capture_length_, truncateTo<int32_t>(rate), show_info_.getValue()});
        // Sent from the module's own fixed blocks: nothing is allocated here.
        hostSetPin(block_time, kWave, kCaptureBytes, capture_.data());
        hostSetPin(block_time, kInfo, kInfoBytes, info_block_.data());
        hold_off_ = std::max(capture_length_, shortestHoldOff(rate));
    }

    void holdOff(int, int count) {
        hold_off_ -= count;
        if (hold_off_ < 0) selectSampleRoutine(&Module::waitForNegative);  // the rest of this call is not examined
    }

    // The first index in [from, end) whose sample passes `test`, or end.
    template <class Test>
    int find(int from, int end, Test test) const {
        while (from < end && !test(signalAt(from))) ++from;
        return from;
    }

    void waitForNegative(int offset, int count) {
        const int end = offset + count;
        const int negative = find(offset, end, [](float x) { return x < 0.0f; });
        if (negative == end) return;
        written_ = 0;
        selectSampleRoutine(&Module::waitForPositive);
        waitForPositive(negative, end - negative);
    }

    void waitForPositive(int offset, int count) {
        const int end = offset + count;
        const int positive = find(offset, end, [](float x) { return x > 0.0f; });
        if (positive == end) return;
        written_ = 0;
        selectSampleRoutine(&Module::capture);
        capture(positive, end - positive);
    }

    BlobOutPin wave_;
    AudioInPin signal_;
    AudioInPin time_;
    BlobOutPin info_;
    IntInPin active_;
    IntInPin show_info_;

    CaptureBlock capture_{};
    InfoBlock info_block_{};
    float samples_per_ms_ = 44.1f;
    int32_t capture_length_ = kShortestCapture;
    int32_t written_ = 0;
    int32_t hold_off_ = 0;
};

static_assert(gmpi::pinNamed(Module::pins(), kWave, "Wave"));
static_assert(gmpi::pinNamed(Module::pins(), kInfo, "Info"));

}  // namespace
}  // namespace vorlane::scope

MP_REGISTER_DSP(vorlane::scope::Module, u"TALVERNA SCOPE INFO")
