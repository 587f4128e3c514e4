// The wave picture's own rules, beyond what the two modules' tests show through the host: the
// byte is computed in single precision, an unknown length keeps the step, and points that would
// run past the table are refused.
#include "common/wave_picture_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vorlane::WaveKind;

TEST(WavePicture, TheByteIsTakenFromTheSinglePrecisionProduct) {
    // (1/127 as a float) * 127 is just below 1 exactly, but rounds to 1.0 in single precision.
    EXPECT_EQ(vorlane::wavePictureByte(1.0f / 127.0f), 128);
    EXPECT_EQ(vorlane::wavePictureByte(-1.0f / 127.0f), 126);
    EXPECT_EQ(vorlane::wavePictureByte(1e30f), 126) << "saturates at the largest integer, then wraps";
}

TEST(WavePicture, StepsByKindAndLength) {
    struct Case {
        WaveKind kind;
        int length;
        int step;
    };
    const Case cases[] = {{WaveKind::kOsc, 512, 1},  {WaveKind::kOsc, 2048, 4}, {WaveKind::kOsc, 4096, 8},
                          {WaveKind::kLfo, 2048, 4}, {WaveKind::kLfo, 4096, 8}, {WaveKind::kLfo, 8192, 16},
                          {WaveKind::kOsc, 8192, 3}, {WaveKind::kLfo, 512, 3},  {WaveKind::kOsc, -1, 3}};
    for (const Case& c : cases) EXPECT_EQ(vorlane::wavePictureStep(c.kind, c.length, 3), c.step) << c.length;
}

TEST(WavePicture, TakesEveryStepthSampleAndRefusesPointsPastTheTable) {
    std::vector<float> table(2045);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = i % 4 == 0 ? 0.5f : -0.5f;
    vorlane::WavePicture picture{};
    ASSERT_TRUE(vorlane::drawWavePicture(table, 4, picture));  // the last point is sample 2044
    for (const std::uint8_t byte : picture) ASSERT_EQ(byte, 190);

    picture.fill(1);
    EXPECT_FALSE(vorlane::drawWavePicture(std::span<const float>(table).first(2044), 4, picture));
    EXPECT_FALSE(vorlane::drawWavePicture(table, 0, picture));
    EXPECT_EQ(picture[0], 1) << "a refused picture is left as it was";
}

}  // namespace
