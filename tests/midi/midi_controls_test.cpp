// "midi-controls": pitch bend (scaled by "Bend Range"), mod wheel, sustain pedal and expression
// as held control levels that change at their message's sample, the channel filter, Reset All
// Controllers, and ranges outside the pins' own refused.
#include <gtest/gtest.h>

#include <string>

#include "host/api/host.h"
#include "tests/midi/render_rig.h"
#include "tests/midi/smf_bytes.h"

namespace vorlane::test::midi {
namespace {

using MidiControls = RenderRig;

TEST_F(MidiControls, ControllersBecomeLevelsAtTheirSample) {
    writeBytes(folder_ / "song.mid", smfBytes(0, 1000,
                                              {{{0, tempo(1000000)},
                                                {10, {0xE0, 0x7F, 0x7F}},  // 10: full bend up
                                                {1, {0xB0, 1, 127}},       // 11: mod wheel up
                                                {1, {0xB0, 64, 64}},       // 12: pedal down
                                                {1, {0xB0, 11, 0}},        // 13: expression off
                                                {7, {0xE1, 0, 0}},         // 20: channel 2, not followed
                                                {10, {0xE0, 0, 0}},        // 30: full bend down
                                                {10, {0xB0, 64, 63}},      // 40: pedal up
                                                {10, {0xB0, 121, 0}}}}));  // 50: every controller to rest
    host::HostOptions options;
    options.sample_rate = 1000.0;
    options.block_size = 16;
    host::Host host(options);
    host.add("mf", "midi-file");
    host.set("mf.File", (folder_ / "song.mid").string());
    host.add("ctl", "midi-controls");
    host.connect("mf.Out", "ctl.MIDI In");
    host.set("ctl.Channel", 0);
    host.set("ctl.Bend Range", 12.0);
    for (const char* output : {"ctl.Bend", "ctl.Mod Wheel", "ctl.Sustain", "ctl.Expression"}) host.record(output);
    host.run(64);

    struct Expect {
        int at;
        float bend, wheel, pedal, expression;
    };
    const float full_up = static_cast<float>(8191.0 / 8192.0 * 12.0 / 12.0 / 10.0);  // just under an octave: 1 V
    const Expect expected[] = {
        {0, 0.0f, 0.0f, 0.0f, 1.0f},     {9, 0.0f, 0.0f, 0.0f, 1.0f},     {10, full_up, 0.0f, 0.0f, 1.0f},
        {13, full_up, 1.0f, 1.0f, 0.0f}, {29, full_up, 1.0f, 1.0f, 0.0f}, {30, -0.1f, 1.0f, 1.0f, 0.0f},
        {40, -0.1f, 1.0f, 0.0f, 0.0f},   {50, 0.0f, 0.0f, 0.0f, 1.0f},    {63, 0.0f, 0.0f, 0.0f, 1.0f}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(testing::Message() << "at " << e.at);
        const auto at = static_cast<std::size_t>(e.at);
        EXPECT_EQ(host.recorded("ctl.Bend").at(at), e.bend);
        EXPECT_EQ(host.recorded("ctl.Mod Wheel").at(at), e.wheel);
        EXPECT_EQ(host.recorded("ctl.Sustain").at(at), e.pedal);
        EXPECT_EQ(host.recorded("ctl.Expression").at(at), e.expression);
    }
}

TEST_F(MidiControls, ChannelAndBendRangeOutsideTheirRangesAreABadPatch) {
    for (const char* pins : {R"("Channel": 16)", R"("Bend Range": -1)", R"("Bend Range": 49)"}) {
        SCOPED_TRACE(pins);
        const std::string refused = refusal(std::string(R"({ "duration": 1, "modules": [
            { "name": "c", "module": "midi-controls", "pins": { )") +
                                            pins + " } } ] }");
        EXPECT_NE(refused.find("pin \"c."), std::string::npos) << refused;
    }
}

}  // namespace
}  // namespace vorlane::test::midi
