// "QZ MM": multiplies an input by an amount and, by "Mod On", by a further modulation:
// Output = (1 − Mod On)·(Val·In) + Mod On·(Mod·Val·In).
#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::multiplier {
namespace {

enum Pin : int { kIn, kVal, kMod, kModOn, kOutput };

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(pin<&Module::in_>("In", "0"), pin<&Module::val_>("Val", "0"),
                                pin<&Module::mod_>("Mod", "10"), pin<&Module::mod_on_>("Mod On", "0"),
                                pin<&Module::output_>("Output"));
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::multiply);
    }

    // Any input: the output streams while "In" streams and "Val" is not held at 0. A streaming
    // "Val" (an envelope) is read at one instant, so it silences the output only while static.
    void onPinStatusChange(int) override {
        int status = pinStatus(kIn);
        if (pinStatus(kVal) < ST_RUN && pinValueNow(kVal) == 0.0f) status = ST_ONE_OFF;
        transmitPinStatus(kOutput, status, sampleClock());
        if (status > ST_ONE_OFF) {
            setProcessRoutine(&Module::multiply);
        } else {
            // The output is still computed for one more block, then the module sleeps.
            oneMoreBlockThenSleep(&Module::multiply);
        }
    }

    void multiply(int start, int count) {
        const float* in = in_ + start;
        const float* val = val_ + start;
        const float* mod = mod_ + start;
        const float* mod_on = mod_on_ + start;
        float* __restrict output = output_ + start;
        for (int i = 0; i < count; ++i)
            output[i] = vorlane::dsp::multipliedModulation(in[i], val[i], mod[i], mod_on[i]);
    }

private:
    se_kit::AudioIn in_;
    se_kit::AudioIn val_;
    se_kit::AudioIn mod_;
    se_kit::AudioIn mod_on_;
    se_kit::AudioOut output_;
};

static_assert(se_kit::pinNamed(Module::pins(), kIn, "In") && se_kit::pinNamed(Module::pins(), kVal, "Val") &&
              se_kit::pinNamed(Module::pins(), kOutput, "Output"));

}  // namespace
}  // namespace vorlane::multiplier

SE_DECLARE_MODULE(vorlane::multiplier::Module, "QZ MM", "QZ MM")
