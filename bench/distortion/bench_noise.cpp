// "Vorlane Bench Noise": a streaming source for the benchmarks that costs next to nothing, so
// that what a benchmark times is the modules it feeds. It plays a fixed 4096-sample noise of
// ±1.3 round and round, and announces its output as streaming when it opens.
#include <array>
#include <cstdint>

#include "hostbind/v2/se_pins.h"

namespace {

constexpr int kLength = 4096;

std::array<float, kLength> makeNoise() {
    std::array<float, kLength> noise{};
    uint32_t state = 22222u;
    for (float& x : noise) {
        state = state * 1664525u + 1013904223u;
        x = (static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f) * 1.3f;
    }
    return noise;
}

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() { return se_kit::pinTable(se_kit::pin<&Module::out_>("Out")); }

    void open() override {
        SEModule_base::open();
        setProcessRoutine(&Module::play);
        transmitPinStatus(0, ST_RUN, sampleClock());
    }

    void play(int start, int count) {
        static const std::array<float, kLength> kNoise = makeNoise();
        float* out = out_ + start;
        std::size_t at = position_;
        for (int i = 0; i < count; ++i) {
            out[i] = kNoise[at];
            at = (at + 1) & (kLength - 1);
        }
        position_ = at;
    }

private:
    se_kit::AudioOut out_;
    std::size_t position_ = 0;
};

}  // namespace

SE_DECLARE_MODULE(Module, "Vorlane Bench Noise", "Vorlane Bench Noise v1.0")
