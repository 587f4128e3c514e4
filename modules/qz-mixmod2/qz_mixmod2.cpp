// "QZ-MIX-MOD2": scales a modulation signal by a blend of a second one,
// m = ((Mod − 1)·"Mix Mod" + 1)·in, and hands m to three destinations, each by its own weight.
#include "dsp/modulation/formulas.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::mix_mod2 {
namespace {

enum Pin : int { kIn, kMod, kVcf1, kVcf2, kVca, kMixMod, kOutputVcf1, kOutputVcf2, kOutputVca };

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(pin<&Module::in_>("in", "0"), pin<&Module::mod_>("Mod", "0"),
                                pin<&Module::vcf1_>("vcf1", "0"), pin<&Module::vcf2_>("vcf2", "0"),
                                pin<&Module::vca_>("vca", "0"), pin<&Module::mix_mod_>("Mix Mod", "10"),
                                pin<&Module::output_vcf1_>("Output vcf1"), pin<&Module::output_vcf2_>("Output vcf2"),
                                pin<&Module::output_vca_>("Output vca"));
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::mix);
    }

    // Any input: the outputs stream while "in" streams (or is static but not 0) and some weight
    // is not 0. Weights that stream are read at one instant, so they count as 0 only while all
    // three are static (otherwise weights passing 0 together would put the module to sleep).
    void onPinStatusChange(int) override {
        int status = pinStatus(kIn);
        if (status < ST_RUN && pinValueNow(kIn) == 0.0f) status = ST_ONE_OFF;
        const bool weights_stream =
            pinStatus(kVcf1) == ST_RUN || pinStatus(kVcf2) == ST_RUN || pinStatus(kVca) == ST_RUN;
        if (!weights_stream && pinValueNow(kVcf1) == 0.0f && pinValueNow(kVcf2) == 0.0f && pinValueNow(kVca) == 0.0f)
            status = ST_ONE_OFF;
        for (int output : {kOutputVcf1, kOutputVcf2, kOutputVca}) transmitPinStatus(output, status, sampleClock());
        if (status > ST_ONE_OFF) {
            setProcessRoutine(&Module::mix);
        } else {
            // The outputs are still computed for one more block, then the module sleeps.
            oneMoreBlockThenSleep(&Module::mix);
        }
    }

    void mix(int start, int count) {
        vorlane::dsp::distributeModulation(in_ + start, mod_ + start, mix_mod_ + start, vcf1_ + start, vcf2_ + start,
                                           vca_ + start, output_vcf1_ + start, output_vcf2_ + start,
                                           output_vca_ + start, count);
    }

private:
    se_kit::AudioIn in_;
    se_kit::AudioIn mod_;
    se_kit::AudioIn vcf1_;
    se_kit::AudioIn vcf2_;
    se_kit::AudioIn vca_;
    se_kit::AudioIn mix_mod_;
    se_kit::AudioOut output_vcf1_;
    se_kit::AudioOut output_vcf2_;
    se_kit::AudioOut output_vca_;
};

static_assert(se_kit::pinNamed(Module::pins(), kIn, "in") && se_kit::pinNamed(Module::pins(), kVcf1, "vcf1") &&
              se_kit::pinNamed(Module::pins(), kVcf2, "vcf2") && se_kit::pinNamed(Module::pins(), kVca, "vca") &&
              se_kit::pinNamed(Module::pins(), kOutputVcf1, "Output vcf1") &&
              se_kit::pinNamed(Module::pins(), kOutputVcf2, "Output vcf2") &&
              se_kit::pinNamed(Module::pins(), kOutputVca, "Output vca"));

}  // namespace
}  // namespace vorlane::mix_mod2

SE_DECLARE_MODULE(vorlane::mix_mod2::Module, "QZ-MIX-MOD2", "QZ-MIX-MOD2 v2.0")
