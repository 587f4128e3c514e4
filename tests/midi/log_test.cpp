// The log output: one line per value an output pin sends, in time order, numbers as %.9g, MIDI
// and blobs as hex bytes, text as JSON; integer and MIDI values in patches; bad values and
// pins refused as a bad patch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/midi/render_rig.h"

namespace vorlane::test::midi {
namespace {

using Log = RenderRig;

// "Vorlane Test V3" counts its pinsUpdated calls on "Updates", reverses "Blob In" onto "Blob
// Out", echoes MIDI with data 1 raised by one; "Vorlane Test V2" sends "Level out" = 2 x Gain.
const std::string kPatch = R"({ "sample_rate": 1000, "block_size": 16, "duration": 0.06,
    "modules": [ { "name": "t3", "module": "Vorlane Test V3", "pins": { "Text In": "a \"b\"\tc", "Gain": 2 } },
                 { "name": "t2", "module": "Vorlane Test V2", "pins": { "Gain": 0.1 } } ],
    "events": [ { "time": 0.010, "pin": "t3.Blob In", "value": [1, 171, 255] },
                { "time": 0.005, "pin": "t2.Gain", "value": 0.25 },
                { "time": 0.020, "pin": "t3.Blob In", "value": [] },
                { "time": 0.030, "pin": "t3.Gain", "value": 2 },
                { "time": 0.030, "pin": "t3.Sleep", "value": 0 },
                { "time": 0.030, "pin": "t3.MIDI In", "value": [144, 60, 100] },
                { "time": 0.040, "pin": "t3.MIDI In", "value": [192, 5] },
                { "time": 0.050, "pin": "t3.Gain", "value": 2 } ],
    "outputs": { "log": [ { "file": "log.txt", "pins": [ "t3.Updates", "t3.Blob Out", "t3.MIDI Out",
                                                         "t3.Text Out", "t2.Level out", "t2.Name out" ] } ] } })";

TEST_F(Log, OneLinePerValueSentInTimeOrder) {
    render(kPatch);
    const std::vector<std::string> expected = {
        // Values sent as the modules open and take their first values.
        "0\tt3.Text Out\t\"\"", "0\tt3.Updates\t0", "0\tt3.Blob Out\t", "0\tt3.Updates\t1",
        "0\tt3.Text Out\t\"got:a \\\"b\\\"\\tc\"", "0\tt3.Blob Out\t", "0\tt2.Level out\t0.200000003",
        "0\tt2.Name out\t\"got:hello\"",
        // t2 runs after t3 within each block, yet its value at sample 5 comes first.
        "5\tt2.Level out\t0.5", "10\tt3.Updates\t2", "10\tt3.Blob Out\tff ab 01", "20\tt3.Updates\t3",
        "20\tt3.Blob Out\t",  // an empty blob: nothing after the tab
        // Two settings at one sample: one pinsUpdated; the values are those the pins held.
        "30\tt3.MIDI Out\t90 3d 64", "30\tt3.Updates\t4",
        "40\tt3.MIDI Out\tc0 06",  // two bytes in, two out
        "50\tt3.Updates\t5",       // an unchanged value still counts as received
    };
    EXPECT_EQ(lines("log.txt"), expected);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"log.txt", "patch.json"}));  // no temporary file left
}

// System exclusive of any length up to the limit reaches a MIDI input at its sample, in order
// with the channel messages around it (the test module echoes it unchanged).
TEST_F(Log, SystemExclusiveMessagesTravelInOrderAtTheirTimes) {
    std::string long_message = "[240";
    for (int i = 0; i < 98; ++i) long_message += ", " + std::to_string(i);
    long_message += ", 247]";
    render(R"({ "sample_rate": 1000, "block_size": 16, "duration": 0.05,
        "modules": [ { "name": "t3", "module": "Vorlane Test V3" } ],
        "events": [ { "time": 0.010, "pin": "t3.MIDI In", "value": [240, 126, 1, 247] },
                    { "time": 0.020, "pin": "t3.MIDI In", "value": [144, 60, 100] },
                    { "time": 0.020, "pin": "t3.MIDI In", "value": )" +
           long_message + R"( },
                    { "time": 0.020, "pin": "t3.MIDI In", "value": [128, 60, 0] } ],
        "outputs": { "log": [ { "file": "log.txt", "pins": [ "t3.MIDI Out" ] } ] } })");
    std::string long_hex = "f0";
    for (int i = 0; i < 98; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", i);
        long_hex += hex;
    }
    long_hex += " f7";
    EXPECT_EQ(lines("log.txt"),
              (std::vector<std::string>{"10\tt3.MIDI Out\tf0 7e 01 f7", "20\tt3.MIDI Out\t90 3d 64",
                                        "20\tt3.MIDI Out\t" + long_hex, "20\tt3.MIDI Out\t80 3d 00"}));
}

TEST_F(Log, BadValuesAndPinsAreABadPatch) {
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    };
    const Case cases[] = {
        {"[144, 60, 100]", "[]", "a MIDI message is 1 to 3 bytes, not 0"},
        {"[144, 60, 100]", "[144, 60, 100, 0]", "a MIDI message is 1 to 3 bytes, not 4"},
        {"[144, 60, 100]", "[60, 100]", "starts with a status byte (128..255), not 60"},
        {"[144, 60, 100]", "[144, 200, 0]", "byte 2 is 200: after the status byte come data bytes (0..127)"},
        {"[144, 60, 100]", "[240, 126, 1]", "a system-exclusive message (240 …) ends with 247"},
        {"[144, 60, 100]", "[240, 126, 144, 247]", "byte 3 of a system-exclusive message is 144"},
        {"[144, 60, 100]", "[144, 256, 0]", "every byte must be a whole number 0..255"},
        {"[144, 60, 100]", "\"90 3c 64\"", "takes a list of bytes"},
        {"t3.Gain\", \"value\": 2 }", "t3.Gain\", \"value\": 2.5 }", "takes a whole number (integer)"},
        {"\"Gain\": 2 }", "\"Gain\": 1.5 }", "takes a whole number (integer)"},
        {"\"t3.Updates\", \"t3.Blob Out\"", "\"t3.Updates\", \"t3.Gain\"", "\"t3.Gain\" is not an output"},
        {"\"t3.Updates\", \"t3.Blob Out\"", "\"t3.Updates\", \"t3.Audio Out\"", "\"t3.Audio Out\" is an audio pin"},
        {"\"t3.Updates\", \"t3.Blob Out\"", "\"t3.Updates\", \"t3.Blob Ou\"", "(did you mean \"Blob Out\"?)"},
    };
    ASSERT_EQ(refusal(kPatch), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string patch = kPatch;
        const std::size_t at = patch.find(c.from);
        ASSERT_NE(at, std::string::npos);
        patch.replace(at, std::string(c.from).size(), c.to);
        EXPECT_NE(refusal(patch).find(c.says), std::string::npos) << refusal(patch);
    }
}

}  // namespace
}  // namespace vorlane::test::midi
