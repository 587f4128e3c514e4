// "Vorlane Test Copy": copies its input to its output and passes the input's status on.
// The host's benchmark chains eight of these.
#include "hostbind/v2/SEModule_base.h"

namespace {

class Module : public SEModule_base {
public:
    using SEModule_base::SEModule_base;

    bool getPinProperties(int index, PinDescription* pin) override {
        switch (index) {
            case 0: *pin = {&in_, DR_IN, DT_FSAMPLE, "In", "0", "", 0, 0}; return true;
            case 1: *pin = {&out_, DR_OUT, DT_FSAMPLE, "Out", "0", "", 0, 0}; return true;
            default: return false;
        }
    }
    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::copy);
    }
    void onPinStatusChange(int pin) override {
        if (pin == 0) transmitPinStatus(1, pinStatus(0) == ST_RUN ? ST_RUN : ST_ONE_OFF, sampleClock());
    }
    void copy(int start, int count) {
        const float* in = in_ + start;
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = in[i];
    }

private:
    float* in_ = nullptr;
    float* out_ = nullptr;
};

}  // namespace

SE_DECLARE_MODULE(Module, "Vorlane Test Copy", "Vorlane Test Copy v1.0")
