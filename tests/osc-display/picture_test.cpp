// What the 512 display bytes hold: every step-th sample of the first table (OSC) or of the
// LFO table, as trunc(point * 127) + 127 wrapped to 8 bits.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/osc-display/display_rig.h"
#include "tests/osc-display/osc_display_wave_fixture.h"

namespace vorlane::test::osc_display {
namespace {

std::vector<uint8_t> pictureOf(const TestWave& wave) {
    WaveFolder folder;
    folder.write(wave);
    DisplayRig rig(folder.dataPath(), wave.mode, wave.quality, wave.type, wave.number);
    rig.host.run(1024);
    const auto loads = rig.loads();
    EXPECT_EQ(loads.size(), 1u);
    if (loads.empty()) return {};
    EXPECT_EQ(loads[0].text, "");
    return loads[0].picture;
}

TEST(OscDisplayPicture, BytesWrapModulo256) {
    const float points[] = {1.0f, -1.0f, 1.1f, 0.0f, 0.5f, -0.5f, NAN};
    const int bytes[] = {254, 0, 10, 127, 190, 64, 127};
    const auto picture = pictureOf({.quality = 1, .table0 = [&](int i) { return i < 7 ? points[i] : 0.0f; }});
    ASSERT_EQ(picture.size(), 512u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(picture[static_cast<std::size_t>(i)], bytes[i]) << "point " << points[i];
}

TEST(OscDisplayPicture, PointStepFollowsModeAndLength) {
    struct Case {
        int mode, quality, step;
    };
    const Case cases[] = {{0, 1, 1}, {0, 2, 4}, {0, 3, 8}, {1, 1, 4}, {1, 2, 8}, {1, 3, 16}};
    // Every sample distinct enough that a wrong step or a wrong table shows.
    const auto sample = [](int i) { return static_cast<float>(i % 251) / 256.0f - 0.49f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == 0 ? "OSC" : "LFO") << " quality " << c.quality);
        const auto picture = pictureOf({.mode = c.mode, .quality = c.quality, .table0 = sample});
        ASSERT_EQ(picture.size(), 512u);
        int wrong = 0;
        for (int j = 0; j < 512; ++j) wrong += picture[static_cast<std::size_t>(j)] != expectedByte(sample(j * c.step));
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace vorlane::test::osc_display
