// An event to a built-in's pin is refused as the same value in the patch's "pins" would be,
// checked beside the values the patch gave the instance's other pins.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>

#include "tests/midi/render_rig.h"

namespace vorlane::test::sources {
namespace {

using BuiltinEvents = midi::RenderRig;

TEST_F(BuiltinEvents, AreCheckedAsThePatchsPinsAre) {
    SF_INFO format{};
    format.samplerate = 44100;
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open((folder_ / "in.wav").c_str(), SFM_WRITE, &format);
    ASSERT_NE(file, nullptr);
    const float frames[] = {0.1f, -0.1f};
    sf_writef_float(file, frames, 1);
    sf_close(file);
    const std::pair<std::string, std::string> cases[] = {
        {R"({ "name": "s", "module": "signal" } ], "events": [ { "time": 0.5, "pin": "s.Shape", "value": "sqare" })",
         "events[0]: pin \"s.Shape\": unknown shape \"sqare\" (did you mean \"square\"?)"},
        {R"({ "name": "s", "module": "signal" } ], "events": [ { "time": 0.5, "pin": "s.Shape", "value": "saw" })", ""},
        // The channel against the file the patch gave.
        {R"({ "name": "w", "module": "wav-in", "pins": { "File": "in.wav" } } ],
             "events": [ { "time": 0.5, "pin": "w.Channel", "value": 2 })",
         "events[0]: pin \"w.Channel\":"},
        {R"({ "name": "w", "module": "wav-in", "pins": { "File": "in.wav" } } ],
             "events": [ { "time": 0.5, "pin": "w.Channel", "value": 1 })",
         ""},
    };
    for (const auto& [patch, refused] : cases) {
        SCOPED_TRACE(patch);
        const std::string got = refusal(R"({ "duration": 1, "outputs": {}, "modules": [ )" + patch + " ] }");
        if (refused.empty())
            EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find(refused), std::string::npos) << got;
    }
}

}  // namespace
}  // namespace vorlane::test::sources
