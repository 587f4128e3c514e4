// "Vorlane Test Copy": copies its input to its output and passes the input's status on.
// The host's benchmark chains eight of these.
#include "hostbind/v2/se_pins.h"

namespace {

enum Pin : int { kIn, kOut };

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        return se_kit::pinTable(se_kit::pin<&Module::in_>("In", "0", ""), se_kit::pin<&Module::out_>("Out", "0", ""));
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::copy);
    }
    void onPinStatusChange(int pin) override {
        if (pin == kIn) transmitPinStatus(kOut, pinStatus(kIn) == ST_RUN ? ST_RUN : ST_ONE_OFF, sampleClock());
    }
    void copy(int start, int count) {
        const float* in = in_ + start;
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = in[i];
    }

private:
    se_kit::AudioIn in_;
    se_kit::AudioOut out_;
};

static_assert(se_kit::pinNamed(Module::pins(), kIn, "In") && se_kit::pinNamed(Module::pins(), kOut, "Out"));

}  // namespace

SE_DECLARE_MODULE(Module, "Vorlane Test Copy", "Vorlane Test Copy v1.0")
