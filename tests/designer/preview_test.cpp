// The preview of the target wave file: when it refreshes, which table it shows, its 512 bytes
// and its status text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "designer_rig.h"

namespace vorlane::test::designer {
namespace {

// Each case lets the first refresh happen, then sends one event at clock 300 and counts again.
// "See & Listen" refreshes on 1 but not on 0, with "PC On" at 0 as well as 1; the mode, type and
// wave pins need "PC On" at 1; at 0.5 neither route works.
TEST(DesignerPreview, RefreshRules) {
    struct Case {
        double pc_on;
        const char* pin;
        double value;
        bool refreshes;
    };
    const Case cases[] = {
        {0.0, "See & Listen", 1, true},  {0.0, "See & Listen", 0, false}, {0.0, "Mode", 1, false},
        {0.0, "Wave Nbr", 30, false},    {1.0, "Mode", 1, true},          {1.0, "Wave Quality", 3, true},
        {1.0, "TYPE", 2, true},          {1.0, "Wave Nbr", 30, true},     {1.0, "Wave Nbr off", 3, true},
        {1.0, "See & Listen", 1, true},  {1.0, "Volt Disp", 3, false},    {1.0, "Gibbs", 0.5, false},
        {0.5, "See & Listen", 1, false}, {0.5, "Mode", 1, false},
    };
    for (const Case& c : cases) {
        DesignerFolder folder;
        Designer designer(folder);
        designer.set("PC On", c.pc_on);
        designer.run(100);
        ASSERT_EQ(designer.refreshes().size(), 1u) << "the first pin event refreshes";
        designer.at(300, c.pin, c.value);
        designer.run(1000);
        const auto refreshes = designer.refreshes();
        EXPECT_EQ(refreshes.size(), c.refreshes ? 2u : 1u) << "PC On " << c.pc_on << ", " << c.pin << " = " << c.value;
        // A failed EXPECT_EQ does not stop the test, so the size is tested again before index 1 is
        // read.
        if (c.refreshes && refreshes.size() == 2) {
            EXPECT_EQ(refreshes[1].clock, 300);
        }
    }
}

// Two events at clock 300 share one refresh, while an event one sample later gets its own; with
// the refresh of the first run that makes three.
TEST(DesignerPreview, OneRefreshPerSampleClock) {
    DesignerFolder folder;
    Designer designer(folder);
    designer.set("PC On", 1.0);
    designer.run(100);
    designer.at(300, "Mode", 1);
    designer.at(300, "TYPE", 3);
    designer.at(301, "TYPE", 2);
    designer.run(1000);
    const auto refreshes = designer.refreshes();
    ASSERT_EQ(refreshes.size(), 3u);
    EXPECT_EQ(refreshes[1].clock, 300);
    EXPECT_EQ(refreshes[2].clock, 301);
    // Both changes must show: Mode 1 gives lfo and TYPE 2 gives saw. Quality and number are not
    // set here, so med and 255 come from the starting values.
    EXPECT_EQ(refreshes[2].name, "/lfo-med/lfo-saw-255.qzw");
}

// Table k of a MED file holds (k + 1) / 1000 after a zero first sample, so the status text's
// largest value names the table shown.
TEST(DesignerPreview, VoltDispChoosesTheTable) {
    struct Case {
        int quality;
        double volt_disp;
        const char* status;
    };
    // The table is the whole part of volts * N / 10 after clamping: 9.9 V with N = 30 gives 29.7,
    // so table 29. The text shows samples times 10, and Mul is 5 divided by the largest shown:
    // table 30 holds 0.031, printed as 0.31000, and 5 / 0.31 = 16.12903.
    const Case cases[] = {
        {2, 5.0, "5.0v=0.31000 0.00000 Mul=16.12903 0"},    // N = 60: table 30
        {2, 12.0, "10.0v=0.60000 0.00000 Mul=8.33333 0"},   // 9.999999 V: the top table, 59
        {2, -3.0, "0.0v=0.01000 0.00000 Mul=499.99997 0"},  // table 0 (0.001f)
        {1, 9.9, "9.9v=0.30000 0.00000 Mul=16.66667 0"},    // N = 30: table 29
    };
    for (const Case& c : cases) {
        DesignerFolder folder;
        // Type and number must agree with the "TYPE" and "Wave Nbr" pins set below, or the
        // designer looks for another file.
        folder.writeWave({.mode = 0, .quality = c.quality, .type = 1, .number = 42, .sample = [](int k, int i) {
                              return i == 0 ? 0.0f : static_cast<float>(k + 1) / 1000.0f;
                          }});
        Designer designer(folder);
        designer.set("Wave Quality", c.quality);
        designer.set("TYPE", 1);
        designer.set("Wave Nbr", 42);
        designer.set("Volt Disp", c.volt_disp);
        designer.run(100);
        const Refresh refresh = designer.lastRefresh();
        EXPECT_EQ(refresh.status, c.status) << "Volt Disp " << c.volt_disp;
        EXPECT_EQ(refresh.name, c.quality == 2 ? "/osc-med/osc-tri-42.qzw" : "/osc-low/osc-tri-42.qzw");
    }
}

// Bytes are trunc(sample * 127) + 127 kept to 8 bits: 1.5 wraps to 61, a negative spike.
TEST(DesignerPreview, BytesWrapAroundOutsideMinusOneToOne) {
    DesignerFolder folder;
    const float pattern[] = {0.0f, 1.0f, -1.0f, 1.5f, -1.5f, 0.5f, -0.25f};
    // Truncation is toward zero, so -0.25 gives -31 + 127 = 96. Out of range, 1.5 gives 190 + 127
    // = 317, less 256 is 61, and -1.5 gives -190 + 127 = -63, which wraps to 193.
    const int expected[] = {127, 254, 0, 61, 193, 190, 96};
    // Quality 1 has a step of 1, so byte j is sample j. The table index is ignored, so the bytes
    // do not depend on "Volt Disp".
    folder.writeWave({.mode = 0, .quality = 1, .sample = [&](int, int i) { return pattern[i % 7]; }});
    Designer designer(folder);
    designer.set("Wave Quality", 1);
    designer.set("Wave Nbr", 20);
    designer.run(100);
    const Refresh refresh = designer.lastRefresh();
    for (int j = 0; j < 512; ++j)
        ASSERT_EQ(refresh.bytes[static_cast<std::size_t>(j)], expected[j % 7]) << "byte " << j;
}

// Every table is a ramp i / L; byte j shows sample j * step, the step following the length.
// An LFO file's table starts at float 256, an OSC file's at 4360 + table * L.
TEST(DesignerPreview, DecimationStepFollowsTheLength) {
    struct Case {
        int mode;
        int quality;
        int length;
        int step;
        const char* name;
    };
    // In each row length = 512 * step, so the 512 bytes span the whole table. The same quality
    // means different lengths in the two modes: 1 is 512 samples for OSC but 2048 for LFO.
    const Case cases[] = {
        {0, 1, 512, 1, "/osc-low/osc-sine-20.qzw"},  {0, 2, 2048, 4, "/osc-med/osc-sine-20.qzw"},
        {0, 3, 4096, 8, "/osc-hi/osc-sine-20.qzw"},  {1, 1, 2048, 4, "/lfo-low/lfo-sine-20.qzw"},
        {1, 2, 4096, 8, "/lfo-med/lfo-sine-20.qzw"}, {1, 3, 8192, 16, "/lfo-hi/lfo-sine-20.qzw"},
    };
    for (const Case& c : cases) {
        DesignerFolder folder;
        const float length = static_cast<float>(c.length);
        folder.writeWave({.mode = c.mode, .quality = c.quality, .sample = [&](int, int i) {
                              return static_cast<float>(i) / length;
                          }});
        Designer designer(folder);
        designer.set("Mode", c.mode);
        designer.set("Wave Quality", c.quality);
        designer.set("Wave Nbr", 20);
        designer.run(100);
        const Refresh refresh = designer.lastRefresh();
        EXPECT_EQ(refresh.name, c.name);
        for (int j = 0; j < 512; ++j) {
            // The lengths are powers of two, so the division is exact before the cast drops the
            // fraction. In a 2048 ramp byte 100 is sample 400: 400 / 2048 * 127 = 24.8, so 24 +
            // 127 = 151.
            const int scaled = static_cast<int>(static_cast<float>(c.step * j) / length * 127.0f);
            ASSERT_EQ(refresh.bytes[static_cast<std::size_t>(j)], scaled + 127) << c.name << " byte " << j;
        }
    }
}

// An LFO preview's status shows the voltage of the last OSC preview (0.0 before any).
TEST(DesignerPreview, LfoStatusKeepsTheLastOscVoltage) {
    DesignerFolder folder;
    // The status covers all 2048 samples, not just the 512 shown: with a step of 4 the last one
    // shown is 2044, which would read 9.98047 instead of 9.99512.
    folder.writeWave({.mode = 1, .quality = 1, .sample = [](int, int i) { return static_cast<float>(i) / 2048.0f; }});
    folder.writeWave({.mode = 0, .quality = 1});
    Designer designer(folder);
    designer.set("Mode", 1);
    designer.set("Wave Quality", 1);
    designer.set("Wave Nbr", 20);
    // Set before the first refresh, yet the first status still reads 0.0v, because only an OSC
    // preview takes the voltage over.
    designer.set("Volt Disp", 3.0);
    designer.set("PC On", 1.0);
    designer.run(100);
    // Largest 2047/2048.
    EXPECT_EQ(designer.lastRefresh().status, "0.0v=9.99512 0.00000 Mul=0.50024 0");
    designer.at(200, "Mode", 0);
    designer.at(300, "Mode", 1);
    designer.run(300);
    const auto refreshes = designer.refreshes();
    ASSERT_EQ(refreshes.size(), 3u);
    EXPECT_EQ(refreshes[1].status, "3.0v=0.00000 0.00000 Mul=0.00000 0");
    EXPECT_EQ(refreshes[2].status, "3.0v=9.99512 0.00000 Mul=0.50024 0");
}

TEST(DesignerPreview, StatusTexts) {
    struct Case {
        const char* what;
        std::function<float(int, int)> sample;
        const char* status;
    };
    // The largest value does not fall below 0, so a constant -0.25 reports 0.00000 beside
    // -2.50000, and a largest of 0 gives Mul 0 instead of a division by zero. The last digit is 1
    // when the first sample is not zero.
    const Case cases[] = {
        {"a sine peaking at 0.5",
         [](int, int i) { return static_cast<float>(std::sin(2.0 * 3.141592653589793 * i / 512.0) * 0.5); },
         "5.0v=5.00000 -5.00000 Mul=1.00000 0"},
        {"a silent table", [](int, int) { return 0.0f; }, "5.0v=0.00000 0.00000 Mul=0.00000 0"},
        {"a table starting off zero", [](int, int) { return -0.25f; }, "5.0v=0.00000 -2.50000 Mul=0.00000 1"},
    };
    for (const Case& c : cases) {
        DesignerFolder folder;
        folder.writeWave({.quality = 1, .sample = c.sample});
        Designer designer(folder);
        designer.set("Wave Quality", 1);
        designer.set("Wave Nbr", 20);
        designer.run(100);
        EXPECT_EQ(designer.lastRefresh().status, c.status) << c.what;
    }
}

// Everything that leaves no picture: a flat preview and a short text.
TEST(DesignerPreview, FailuresShowFlatWithText) {
    struct Case {
        const char* what;
        std::function<void(DesignerFolder&, Designer&)> arrange;
        const char* status;
        const char* name;
    };
    // The name is empty when the data file fails or a selector is outside its list. In the other
    // cases the target is named although no picture comes from it.
    const Case cases[] = {
        {"data file missing", [](DesignerFolder& f, Designer&) { fs::remove(f.dataFile()); }, "data.qzw path error!",
         ""},
        {"target missing", [](DesignerFolder&, Designer&) {}, "No file!", "/osc-low/osc-sine-20.qzw"},
        {"quality of another folder",
         [](DesignerFolder& f, Designer&) { f.writeWave({.quality = 1, .header_quality = 2.0f}); }, "No file!",
         "/osc-low/osc-sine-20.qzw"},
        {"header sizes past the image",
         [](DesignerFolder& f, Designer&) {
             f.writeWave({.quality = 1, .header_count = 120.0f, .header_length = 8192.0f});
         },
         "No file!", "/osc-low/osc-sine-20.qzw"},
        {"shown table past the file's tables",
         [](DesignerFolder& f, Designer&) {
             // Quality 1 spreads the voltage over 30 tables, so the starting 5.0 V asks for table
             // 15 while the header promises only one.
             f.writeWave({.quality = 1, .header_count = 1.0f, .header_length = 256.0f});
         },
         "No file!", "/osc-low/osc-sine-20.qzw"},
        {"file shorter than its header promises",
         [](DesignerFolder& f, Designer&) {
             // A full file has 4360 + 30 * 512 = 19720 floats. Table 15, chosen at 5.0 V, starts
             // at 4360 + 15 * 512 = 12040, already past the 10000 kept.
             f.writeWave({.quality = 1, .sample = [](int, int) { return 0.5f; }, .keep_floats = 10000});
         },
         "No file!", "/osc-low/osc-sine-20.qzw"},
        {"target a FIFO",
         [](DesignerFolder& f, Designer&) { ASSERT_EQ(mkfifo(f.wavePath(0, 1, 0, 20).c_str(), 0600), 0); }, "No file!",
         "/osc-low/osc-sine-20.qzw"},
        {"data file a FIFO",
         [](DesignerFolder& f, Designer&) {
             // mkfifo fails on an existing path, so the regular file has to go first. A plain
             // blocking open of a FIFO for reading waits for a writer and would hang the test.
             fs::remove(f.dataFile());
             ASSERT_EQ(mkfifo(f.dataFile().c_str(), 0600), 0);
         },
         "data.qzw path error!", ""},
        {"mode outside its list", [](DesignerFolder&, Designer& d) { d.set("Mode", 4); }, "No file!", ""},
        {"quality outside its list", [](DesignerFolder&, Designer& d) { d.set("Wave Quality", 0); }, "No file!", ""},
        {"waveform outside its list", [](DesignerFolder&, Designer& d) { d.set("TYPE", 5); }, "No file!", ""},
    };
    for (const Case& c : cases) {
        DesignerFolder folder;
        Designer designer(folder);
        designer.set("Wave Quality", 1);
        designer.set("Wave Nbr", 20);
        // This runs after the pins are set and before the first refresh, so a case can override a
        // selector or take a file away in time.
        c.arrange(folder, designer);
        designer.run(100);
        const Refresh refresh = designer.lastRefresh();
        EXPECT_TRUE(isFlat(refresh.bytes)) << c.what;
        EXPECT_EQ(refresh.status, c.status) << c.what;
        EXPECT_EQ(refresh.name, c.name) << c.what;
    }
}

// A file cut short after a good preview does not show a picture stitched from the old image.
TEST(DesignerPreview, ShortFileAfterAGoodOneIsFlat) {
    DesignerFolder folder;
    folder.writeWave({.quality = 1, .sample = [](int, int) { return 0.5f; }});
    Designer designer(folder);
    designer.set("Wave Quality", 1);
    designer.set("Wave Nbr", 20);
    designer.run(100);
    EXPECT_EQ(designer.lastRefresh().bytes[10], 190);

    // The cut falls 256 samples into table 0, while the table shown at 5.0 V starts at float
    // 12040, so nothing of it is left. Bytes kept from the first read would still show 190.
    folder.writeWave({.quality = 1, .sample = [](int, int) { return 0.25f; }, .keep_floats = 4360 + 256});
    designer.at(200, "See & Listen", 1);
    designer.run(200);
    const Refresh refresh = designer.lastRefresh();
    EXPECT_TRUE(isFlat(refresh.bytes));
    EXPECT_EQ(refresh.status, "No file!");
}

}  // namespace
}  // namespace vorlane::test::designer
