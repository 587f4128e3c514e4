// Plug-ins with one deliberate fault each, for the tests of `vorlane check`. Apart from its fault
// each copies "In" to "Out". This file is compiled once; each plug-in adds a generated entry file
// (fault_entry.h) naming its fault.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "hostbind/v2/se_pins.h"
#include "tests/host/plugins/fault_entry.h"

namespace {

using vorlane::test::Fault;

// Builds copy modules that each misbehave in one way, the fault being a template argument so that
// the other faults' code is not compiled into that module. A generated entry file calls
// makeFaultModule, whose switch turns the run-time Fault into a Module type. After open() has set
// the process routine, each call first copies "In" to "Out" and then applies the fault,
// overwriting samples or not returning. The enumerators here are pin indices and must keep the
// order of the table in pins().
enum Pin : int { kIn, kOut, kLevel, kMode };

// Shared by every instance, so that two runs of the same input differ.
[[maybe_unused]] float g_drift = 0.0f;
// Volatile makes the loop read it on every pass, so the wait cannot be optimised away; nothing
// here sets it to false.
[[maybe_unused]] volatile bool g_spin = true;

template <Fault kFault>
class Module final : public se_kit::WithPinTable<Module<kFault>> {
public:
    using se_kit::WithPinTable<Module>::WithPinTable;

    static constexpr auto pins() {
        // "loud" is no number for a float pin, "7" is no value in the list, and "=2" is an entry
        // without a name.
        if constexpr (kFault == Fault::kDescription)
            return se_kit::pinTable(
                se_kit::pin<&Module::in_>("In", "0", ""), se_kit::pin<&Module::out_>("Out", "0", ""),
                se_kit::pin<&Module::level_>("Level", "loud", ""), se_kit::pin<&Module::mode_>("Mode", "7", "a=1,=2"));
        else
            return se_kit::pinTable(
                se_kit::pin<&Module::in_>("In", "0", ""), se_kit::pin<&Module::out_>("Out", "0", ""),
                se_kit::pin<&Module::level_>("Level", "1", ""), se_kit::pin<&Module::mode_>("Mode", "0", "a=0,b=1"));
    }

    void open() override {
        SEModule_base::open();
        this->setProcessRoutine(&Module::process);
    }
    void onPinStatusChange(int pin) override {
        if (pin == kIn)
            this->transmitPinStatus(kOut, this->pinStatus(kIn) == ST_RUN ? ST_RUN : ST_ONE_OFF, this->sampleClock());
    }
    void process(int start, int count) {
        const float* in = in_ + start;
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = in[i];
        if constexpr (kFault == Fault::kAllocates) {
            // A fresh vector is built on each call and the old one released; the added 1 keeps the
            // size above zero, so even an empty block asks for memory.
            scratch_ = std::vector<float>(static_cast<std::size_t>(count) + 1, 0.0f);
        } else if constexpr (kFault == Fault::kNan) {
            // An empty block has no first sample to overwrite.
            if (count > 0) out[0] = std::nanf("");
        } else if constexpr (kFault == Fault::kRandom) {
            // The sum carries on from the previous run instead of restarting at 0.
            for (int i = 0; i < count; ++i) out[i] = g_drift += 1e-3f;
        } else if constexpr (kFault == Fault::kCrash) {
            // Blocks of other lengths are copied normally, so the fault shows only when a block of
            // one sample is tried.
            if (count == 1) std::abort();
        } else if constexpr (kFault == Fault::kHang) {
            if (count == 1)
                while (g_spin) {}
        }
    }

private:
    se_kit::AudioIn in_;
    se_kit::AudioOut out_;
    se_kit::FloatIn level_;
    se_kit::EnumIn mode_;
    std::vector<float> scratch_;
};

static_assert(se_kit::pinNamed(Module<Fault::kNan>::pins(), kIn, "In") &&
              se_kit::pinNamed(Module<Fault::kNan>::pins(), kOut, "Out"));

template <Fault kFault>
void* makeFor(seaudioMasterCallback2 callback, void* host_handle) {
    return se_kit::makeProcessing([&]() -> SEModule_base* { return new Module<kFault>(callback, host_handle); });
}

}  // namespace

namespace vorlane::test {

void* makeFaultModule(Fault fault, int32_t index, int32_t kind, seaudioMasterCallback2 callback, void* host_handle) {
    if (index != 0 || kind != kMakeProcessing) return nullptr;
    switch (fault) {
        case Fault::kAllocates: return makeFor<Fault::kAllocates>(callback, host_handle);
        case Fault::kNan: return makeFor<Fault::kNan>(callback, host_handle);
        case Fault::kRandom: return makeFor<Fault::kRandom>(callback, host_handle);
        case Fault::kCrash: return makeFor<Fault::kCrash>(callback, host_handle);
        case Fault::kHang: return makeFor<Fault::kHang>(callback, host_handle);
        case Fault::kDescription: return makeFor<Fault::kDescription>(callback, host_handle);
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

int32_t faultModuleProperties(const char* name, const char* about, int32_t index, ModuleProperties* properties) {
    return se_kit::fillProperties(index, properties, name, about, false);
}

}  // namespace vorlane::test
