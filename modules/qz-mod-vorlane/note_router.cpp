// "QZ-MOD VORLANE": routes the note messages of one channel (or all) through the voice table of
// dsp/midi/voice_router.h, or copies them onto channels 1..3, and passes All Notes Off. Any
// change of a setting (or Enable set to 0) frees every voice and, after the first time, sends
// All Notes Off on channel 1. Messages leave at the time of the message or setting that
// caused them.
//
// Pins: MIDI In, MIDI Out; integers Mode (0), Voices (8), Rotate (0), Steal (0),
// Filtered Controller (0), Controller Filter (0), Enable (1), Channel (-1).
#include "dsp/midi/voice_router.h"
#include "hostbind/v3/mp_sdk.h"

namespace vorlane::note_router {
namespace {

using namespace gmpi;

enum Pin {
    kMidiIn,
    kMidiOut,
    kMode,
    kVoices,
    kRotate,
    kSteal,
    kFilteredController,
    kControllerFilter,
    kEnable,
    kChannel
};

class MidiModule : public MpBase {
public:
    using MpBase::MpBase;
    static constexpr auto pins() {
        using gmpi::pin;
        return gmpi::pinTable(pin<&MidiModule::midi_in_>("MIDI In"), pin<&MidiModule::midi_out_>("MIDI Out"),
                              pin<&MidiModule::mode_>("Mode", "0"), pin<&MidiModule::voices_>("Voices", "8"),
                              pin<&MidiModule::rotate_>("Rotate", "0"), pin<&MidiModule::steal_>("Steal", "0"),
                              pin<&MidiModule::filtered_controller_>("Filtered Controller", "0"),
                              pin<&MidiModule::controller_filter_>("Controller Filter", "0"),
                              pin<&MidiModule::enable_>("Enable", "1"), pin<&MidiModule::channel_>("Channel", "-1"));
    }

    void receiveMidi(int, const unsigned char* bytes, int size) override {
        router_.receive(settings(), bytes, size, Sender{*this});
    }

    void pinsUpdated() override {
        const bool setting = mode_.isUpdated() || voices_.isUpdated() || rotate_.isUpdated() || steal_.isUpdated() ||
                             filtered_controller_.isUpdated() || controller_filter_.isUpdated() || channel_.isUpdated();
        if (setting || (enable_.isUpdated() && enable_.getValue() == 0)) router_.reset(Sender{*this});
    }

private:
    // Every message goes out at the present block position.
    struct Sender {
        MidiModule& module;
        void operator()(const uint8_t* bytes, int size) const { module.midi_out_.send(bytes, size); }
    };

    dsp::RouterSettings settings() const {
        return {mode_, voices_, rotate_, steal_, filtered_controller_, controller_filter_, enable_, channel_};
    }

    MidiInPin midi_in_;
    MidiOutPin midi_out_;
    IntInPin mode_;
    IntInPin voices_;
    IntInPin rotate_;
    IntInPin steal_;
    IntInPin filtered_controller_;
    IntInPin controller_filter_;
    IntInPin enable_;
    IntInPin channel_;
    dsp::VoiceRouter router_;
};

static_assert(gmpi::pinNamed(MidiModule::pins(), kMidiOut, "MIDI Out"));
static_assert(gmpi::pinNamed(MidiModule::pins(), kChannel, "Channel"));

}  // namespace
}  // namespace vorlane::note_router

MP_REGISTER_DSP(vorlane::note_router::MidiModule, u"QZ-MOD VORLANE")
