// When the display reads its wave again: the first input event, then only a switch-on of
// "See & Listen" at a new sample clock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/osc-display/display_rig.h"
#include "tests/osc-display/osc_display_wave_fixture.h"

namespace vorlane::test::osc_display {
namespace {

constexpr const char* kSeeAndListen = "display.See & Listen";

TEST(OscDisplayReload, FirstEventLoadsOnceEvenWithSeeAndListenOn) {
    WaveFolder folder;
    folder.write({.number = 10, .table0 = [](int) { return 0.5f; }});
    DisplayRig rig(folder.dataPath());
    rig.host.set(kSeeAndListen, 1);  // on from the start: still one load for the first values
    rig.host.run(2048);
    const auto loads = rig.loads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].clock, 0);
    EXPECT_EQ(loads[0].picture[0], expectedByte(0.5f));
    EXPECT_EQ(loads[0].text, "");
}

TEST(OscDisplayReload, OnlySwitchOnAtANewClockReloads) {
    WaveFolder folder;
    folder.write({.number = 10, .table0 = [](int) { return 0.25f; }});
    folder.write({.number = 11, .table0 = [](int) { return -0.5f; }});
    DisplayRig rig(folder.dataPath());
    rig.host.set(kSeeAndListen, 1);
    rig.host.at(1000, "display.Wave Nbr", 11);  // changes while on: no reload
    rig.host.at(1500, "display.TYPE", 0);
    rig.host.at(2000, kSeeAndListen, 0);  // switching off: no reload
    rig.host.at(3000, kSeeAndListen, 1);  // on, off, on within one clock: one reload
    rig.host.at(3000, kSeeAndListen, 0);
    rig.host.at(3000, kSeeAndListen, 1);
    rig.host.at(5000, "display.Wave Nbr", 10);  // on again, but the pin changed is not the switch
    rig.host.run(8192);

    const auto loads = rig.loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].clock, 0);
    EXPECT_EQ(loads[0].picture[100], expectedByte(0.25f));
    EXPECT_EQ(loads[1].clock, 3000);
    EXPECT_EQ(loads[1].picture[100], expectedByte(-0.5f)) << "the reload shows the wave chosen meanwhile";
}

// The two texts and the flat picture that go with them; success clears the text.
TEST(OscDisplayReload, StatusTexts) {
    struct Case {
        const char* what;
        TestWave file;  // written when `write_file`
        bool write_file;
        bool bad_data_path;
        int mode, quality, type;
        const char* text;
    };
    const auto ramp = [](int i) { return static_cast<float>(i % 64) / 64.0f; };
    const Case cases[] = {
        {"wave read", {.table0 = ramp}, true, false, 0, 1, 0, ""},
        {"data path does not open", {.table0 = ramp}, true, true, 0, 1, 0, "Path Err!"},
        {"wave file missing", {}, false, false, 0, 1, 0, "No file!"},
        {"header quality differs", {.table0 = ramp, .header_quality = 2.0f}, true, false, 0, 1, 0, "No file!"},
        {"Mode outside its list", {.table0 = ramp}, true, false, 2, 1, 0, "No file!"},
        {"Wave Quality outside its list", {.table0 = ramp}, true, false, 0, 4, 0, "No file!"},
        {"TYPE outside its list", {.table0 = ramp}, true, false, 0, 1, 5, "No file!"},
        {"OSC length past the buffer", {.table0 = ramp, .header_length = 491521.0f}, true, false, 0, 1, 0, "No file!"},
        {"LFO length past the buffer",
         {.mode = 1, .table0 = ramp, .header_length = 8193.0f},
         true,
         false,
         1,
         1,
         0,
         "No file!"},
        {"negative length", {.table0 = ramp, .header_length = -5.0f}, true, false, 0, 1, 0, "No file!"},
        {"zero length", {.table0 = ramp, .header_length = 0.0f}, true, false, 0, 1, 0, "No file!"},
        {"file shorter than its header",
         {.quality = 3, .table0 = ramp, .keep_floats = 8000},
         true,
         false,
         0,
         3,
         0,
         "No file!"},
        {"header cut short", {.table0 = ramp, .keep_floats = 100}, true, false, 0, 1, 0, "No file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFolder folder;
        if (c.write_file) folder.write(c.file);
        DisplayRig rig(c.bad_data_path ? folder.dataPath() + ".missing" : folder.dataPath(), c.mode, c.quality, c.type);
        rig.host.run(1024);
        const auto loads = rig.loads();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].text, c.text);
        EXPECT_EQ(isFlat(loads[0].picture), *c.text != '\0');
    }
}

// A FIFO in place of the wave file or the data file fails as a missing file does, at once.
TEST(OscDisplayReload, AFifoIsAFailedLoad) {
    WaveFolder folder;
    const std::string wave_fifo = folder.wavePath(0, 1, 0, 10).string();
    const std::string data_fifo = folder.wavePath(0, 1, 0, 10).parent_path().parent_path().string() + "/fifo.qzw";
    ASSERT_EQ(mkfifo(wave_fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(data_fifo.c_str(), 0600), 0);
    struct Case {
        std::string datas_path;
        const char* text;
    };
    for (const Case& c : {Case{folder.dataPath(), "No file!"}, Case{data_fifo, "Path Err!"}}) {
        DisplayRig rig(c.datas_path);
        rig.host.run(1024);
        const auto loads = rig.loads();
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].text, c.text);
        EXPECT_TRUE(isFlat(loads[0].picture));
    }
}

// A failure after a good load shows flat, not the earlier wave.
TEST(OscDisplayReload, ShortFileAfterAGoodOneShowsFlat) {
    WaveFolder folder;
    folder.write({.quality = 3, .number = 10, .table0 = [](int) { return 0.75f; }});
    folder.write({.quality = 3, .number = 11, .table0 = [](int) { return 0.75f; }, .keep_floats = 4360 + 2000});
    DisplayRig rig(folder.dataPath(), 0, 3, 0, 10);
    rig.host.at(100, "display.Wave Nbr", 11);
    rig.host.at(200, kSeeAndListen, 1);
    rig.host.run(1024);
    const auto loads = rig.loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].text, "");
    EXPECT_EQ(loads[1].text, "No file!");
    EXPECT_TRUE(isFlat(loads[1].picture));
}

}  // namespace
}  // namespace vorlane::test::osc_display
