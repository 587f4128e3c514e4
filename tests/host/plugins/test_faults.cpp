// Plug-ins with one deliberate fault each, built from this file with VORLANE_TEST_FAULT set,
// for the tests of `vorlane check`. Apart from its fault each copies "In" to "Out".
#include <cmath>
#include <cstdlib>
#include <vector>

#include "hostbind/v2/se_pins.h"

// The numbers start at 1 because the preprocessor reads an undefined name as 0: without
// VORLANE_TEST_FAULT no branch below is chosen.
#define VORLANE_FAULT_ALLOCATES 1
#define VORLANE_FAULT_NAN 2
#define VORLANE_FAULT_RANDOM 3
#define VORLANE_FAULT_CRASH 4
#define VORLANE_FAULT_HANG 5
#define VORLANE_FAULT_DESCRIPTION 6

namespace {

enum Pin : int { kIn, kOut, kLevel, kMode };

// Shared by every instance, so that two runs of the same input differ.
[[maybe_unused]] float g_drift = 0.0f;
// Volatile makes the loop read it on each pass, so the compiler may not remove the loop or assume
// that it ends.
[[maybe_unused]] volatile bool g_spin = true;

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
#if VORLANE_TEST_FAULT == VORLANE_FAULT_DESCRIPTION
        // The defaults do not suit their pins: "loud" is no number, and 7 is not in a list whose
        // second entry also lacks a name.
        return se_kit::pinTable(se_kit::pin<&Module::in_>("In", "0", ""), se_kit::pin<&Module::out_>("Out", "0", ""),
                                se_kit::pin<&Module::level_>("Level", "loud", ""),
                                se_kit::pin<&Module::mode_>("Mode", "7", "a=1,=2"));
#else
        return se_kit::pinTable(se_kit::pin<&Module::in_>("In", "0", ""), se_kit::pin<&Module::out_>("Out", "0", ""),
                                se_kit::pin<&Module::level_>("Level", "1", ""),
                                se_kit::pin<&Module::mode_>("Mode", "0", "a=0,b=1"));
#endif
    }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::process);
    }
    // A running input keeps the output running; any other status is passed on as ST_ONE_OFF.
    void onPinStatusChange(int pin) override {
        if (pin == kIn) transmitPinStatus(kOut, pinStatus(kIn) == ST_RUN ? ST_RUN : ST_ONE_OFF, sampleClock());
    }
    void process(int start, int count) {
        const float* in = in_ + start;
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = in[i];
#if VORLANE_TEST_FAULT == VORLANE_FAULT_ALLOCATES
        // A new vector replaces the old one, so each call allocates and frees instead of reusing
        // capacity; the + 1 keeps the size above zero.
        scratch_ = std::vector<float>(static_cast<std::size_t>(count) + 1, 0.0f);
#elif VORLANE_TEST_FAULT == VORLANE_FAULT_NAN
        if (count > 0) out[0] = std::nanf("");
#elif VORLANE_TEST_FAULT == VORLANE_FAULT_RANDOM
        // Overwrites the copy. The sum carries on between calls: after 0.001 to 0.004, the next
        // four samples start near 0.005.
        for (int i = 0; i < count; ++i) out[i] = g_drift += 1e-3f;
#elif VORLANE_TEST_FAULT == VORLANE_FAULT_CRASH
        // Only a block of exactly one sample triggers this; longer blocks are copied normally.
        if (count == 1) std::abort();
#elif VORLANE_TEST_FAULT == VORLANE_FAULT_HANG
        if (count == 1)
            while (g_spin) {}
#endif
    }

private:
    se_kit::AudioIn in_;
    se_kit::AudioOut out_;
    se_kit::FloatIn level_;
    se_kit::EnumIn mode_;
    std::vector<float> scratch_;
};

static_assert(se_kit::pinNamed(Module::pins(), kIn, "In") && se_kit::pinNamed(Module::pins(), kOut, "Out"));

}  // namespace

// The name must be a string literal, since the version text is joined to it at compile time.
SE_DECLARE_MODULE(Module, VORLANE_TEST_FAULT_NAME, VORLANE_TEST_FAULT_NAME " v1.0")
