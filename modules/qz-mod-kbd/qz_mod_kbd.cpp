// "QZ-MOD KBD": scales a modulation amount by keyboard position. Out = mod·e, where the factor e
// grows with "Pitch In" above the reference note chosen on "Note", by "Kbd Val" (formula in
// dsp/modulation/formulas.h).
#include <array>

#include "common/enum_text.h"
#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::keyboard_scaler {
namespace {

enum Pin : int { kPitchIn, kKbdVal, kOut, kNote, kMod };

// Reference notes; the offset added to "Pitch In" is the value × 0.1 (0.1 is one volt, one octave).
inline constexpr std::array<vorlane::EnumEntry, 9> kNotes{
    {{"A-2", 0}, {"A-1", -1}, {"A0", -2}, {"A1", -3}, {"A2", -4}, {"A3", -5}, {"A4", -6}, {"A5", -7}, {"A6", -8}}};

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(
            pin<&Module::pitch_in_>("Pitch In", "0"), pin<&Module::kbd_val_>("Kbd Val", "0"), pin<&Module::out_>("Out"),
            pin<&Module::note_>("Note", "-5", vorlane::enumText<kNotes>()), pin<&Module::mod_>("mod", "0"));
    }

    // Any input: the output streams while "mod" streams (or is static but not 0).
    void onPinStatusChange(int) override {
        note_offset_ = static_cast<float>(note_) * 0.1f;
        int status = pinStatus(kMod);
        if (status < ST_RUN && pinValueNow(kMod) == 0.0f) status = ST_ONE_OFF;
        transmitPinStatus(kOut, status, sampleClock());
        if (status > ST_ONE_OFF) {
            setProcessRoutine(&Module::scale);
        } else {
            // The output is still computed for one more block, then the module sleeps.
            oneMoreBlockThenSleep(&Module::scale);
        }
    }

    void scale(int start, int count) {
        const float* pitch_in = pitch_in_ + start;
        const float* kbd_val = kbd_val_ + start;
        const float* mod = mod_ + start;
        float* __restrict out = out_ + start;
        const float note_offset = note_offset_;
        for (int i = 0; i < count; ++i)
            out[i] = mod[i] * vorlane::dsp::keyboardFactor(pitch_in[i], note_offset, kbd_val[i]);
    }

private:
    se_kit::AudioIn pitch_in_;
    se_kit::AudioIn kbd_val_;
    se_kit::AudioOut out_;
    se_kit::EnumIn note_;
    se_kit::AudioIn mod_;
    float note_offset_ = 0.0f;
};

static_assert(se_kit::pinNamed(Module::pins(), kOut, "Out") && se_kit::pinNamed(Module::pins(), kNote, "Note") &&
              se_kit::pinNamed(Module::pins(), kMod, "mod"));
static_assert(vorlane::enumValue(kNotes, "A3") == -5);

}  // namespace
}  // namespace vorlane::keyboard_scaler

SE_DECLARE_MODULE(vorlane::keyboard_scaler::Module, "QZ-MOD KBD", "QZ-MOD KBD v1.0")
