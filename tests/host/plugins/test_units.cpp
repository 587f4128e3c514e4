// "Vorlane Test Units": an audio input with a default in volts, an enumeration list and an
// open range, for the checks of patch values. "Out" = "Volt in" × "Quality" + "Steps" / 100.
#include "hostbind/v2/se_pins.h"

namespace {

enum Pin : int { kVoltIn, kQuality, kSteps, kOut };

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        return se_kit::pinTable(se_kit::pin<&Module::volt_in_>("Volt in", "5"),
                                se_kit::pin<&Module::quality_>("Quality", "2", "LOW=1,MED=2,HI=3"),
                                se_kit::pin<&Module::steps_>("Steps", "0", "range 0,7"),
                                se_kit::pin<&Module::out_>("Out", "0"));
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::run);
    }
    void onPinStatusChange(int) override { transmitPinStatus(kOut, ST_RUN, sampleClock()); }
    void run(int start, int count) {
        const float offset = static_cast<float>(steps_) / 100.0f;
        for (int i = start; i < start + count; ++i) out_[i] = volt_in_[i] * static_cast<float>(quality_) + offset;
    }

private:
    se_kit::AudioIn volt_in_;
    se_kit::EnumIn quality_;
    se_kit::EnumIn steps_;
    se_kit::AudioOut out_;
};

static_assert(se_kit::pinNamed(Module::pins(), kVoltIn, "Volt in") && se_kit::pinNamed(Module::pins(), kOut, "Out"));

}  // namespace

SE_DECLARE_MODULE(Module, "Vorlane Test Units", "Vorlane Test Units v1.0")
