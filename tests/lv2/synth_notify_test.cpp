// The instrument's notify port, as the panel hears it: at most 30 messages a second, each with
// the latest output samples (exactly what left the left output), the sample rate and the
// patch's name, and nothing while the port's buffer is too small for a message.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/lv2/notify_reader.h"
#include "tests/lv2/synth_rig.h"

namespace vorlane::test::lv2 {
namespace {

TEST(SynthNotify, SendsTheLatestSamplesAtMostThirtyTimesASecond) {
    World world;
    constexpr double kRate = 48000.0;
    for (const uint32_t block : {64u, 256u, 4096u}) {
        SCOPED_TRACE(block);
        SynthRun synth(world, kRate, static_cast<int>(block));
        std::vector<float> played;
        std::size_t messages = 0;
        const std::vector<Message> note{{0, {0x90, 57, 100}}};
        for (uint32_t done = 0; done < kRate; done += block) {
            synth.runWith(done == 0 ? std::span(note) : std::span<const Message>(), block);
            played.insert(played.end(), synth.left().begin(), synth.left().begin() + block);
            for (const PanelNote& sent : panelNotes(synth)) {
                ++messages;
                EXPECT_EQ(sent.frame, 0);
                EXPECT_EQ(sent.rate, 48000.0f);
                EXPECT_EQ(sent.name, "vorlane-synth");
                EXPECT_FALSE(sent.error.has_value());
                ASSERT_EQ(sent.samples.size(), 2048u);
                // The ring's oldest samples are zeros until 2048 samples have played.
                const std::size_t known = std::min<std::size_t>(played.size(), 2048);
                EXPECT_TRUE(std::equal(played.end() - static_cast<std::ptrdiff_t>(known), played.end(),
                                       sent.samples.end() - static_cast<std::ptrdiff_t>(known)));
            }
        }
        EXPECT_LE(messages, 31u);
        EXPECT_GE(messages, block == 4096u ? 11u : 25u);  // long runs send once a run at most
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](float v) { return v != 0.0f; }));
    }
}

}  // namespace
}  // namespace vorlane::test::lv2
