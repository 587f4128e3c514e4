// The wave loaders through the host: file naming, quality check, partial reloads, blocks left
// untouched on every kind of failure, and the two builds writing their own blocks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "tests/oscillator/osc_rig.h"

namespace {

using vorlane::host::Host;
using vorlane::test::oscillator::DataFolder;
using vorlane::test::oscillator::kNotLoaded;

// Index of the first table float, the same in a wave file and in a shared block. The floats before
// it hold the header, whose float 3 carries the quality, and the reference sine.
constexpr int kTables = 4360;
// A MED load takes 60 tables of 2048 samples after the first 4360 floats, so 127240 floats. A file
// of exactly this length loads; one float less is a failed load.
constexpr long kMedFloats = 4360 + 2048L * 60;

// Every sample gets the same value, so a single float read back from a block tells which file it
// came from.
vorlane::test::oscillator::TableFill constant(float value) {
    return [value](int, int) { return value; };
}

// Members are destroyed in reverse order, so the host goes before the data folder its loader reads
// from. test() depends on the module name "ld", so addLoader() must come first.
struct LoaderRig {
    DataFolder data;
    Host host{vorlane::test::oscillator::hostAt(44100)};

    void addLoader(int quality, int waveform, int number, const std::string& module = "INIT QZ Oscillator 2 ns") {
        vorlane::test::oscillator::addLoader(host, "ld", module, data, quality, waveform, number);
    }
    // Narrowed to float so that EXPECT_EQ can compare it exactly with kNotLoaded, which is a float
    // too.
    float test(int slot) { return static_cast<float>(host.value("ld.Test" + std::to_string(slot)).number); }
    // The lookup goes through allocate(), so a block that the loader under test does not write can
    // be read as well; the two-builds test needs this to see its 0.
    const float* block(const std::string& name) { return vorlane::test::oscillator::sharedBlock(host, name); }
};

TEST(WaveLoader, LoadsTheFileNamedByQualityWaveformAndNumberIntoEachBlock) {
    LoaderRig rig;
    rig.data.write(2, 2, 42, constant(7.0f));  // osc-med/osc-saw-42.qzw
    rig.data.write(2, 0, 42, constant(9.0f));  // another waveform, same number: must not be taken
    rig.addLoader(2, 2, 42);
    rig.host.run(64);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(rig.test(slot), 1.0f) << slot;
    for (const char* name : {"QZOSC2a-wav", "QZOSC2a-wav2", "QZOSC2a-sub"}) {
        const float* block = rig.block(name);
        EXPECT_EQ(block[3], 2.0f) << "header copied";
        EXPECT_EQ(block[kTables], 7.0f) << name;
        EXPECT_EQ(block[kTables + 2048 * 60 - 1], 7.0f) << "last table sample";
        EXPECT_EQ(block[kTables + 2048 * 60], 0.0f) << "closing zeros are not copied";
    }
}

TEST(WaveLoader, TheTwoBuildsWriteTheirOwnBlocks) {
    LoaderRig rig;
    rig.data.write(1, 0, 3, constant(5.0f));
    // Without the " ns" ending, the module is the build that writes the QZOSC2b blocks. Both names
    // are looked up in one host, so a load into the wrong block would show its 5 there.
    rig.addLoader(1, 0, 3, "INIT QZ Oscillator 2");
    rig.host.run(64);
    EXPECT_EQ(rig.test(1), 1.0f);
    EXPECT_EQ(rig.block("QZOSC2b-wav")[kTables], 5.0f);
    EXPECT_EQ(rig.block("QZOSC2a-wav")[kTables], 0.0f) << "the other build's block stays empty";
}

// Failed loads: the slot reports 0.000001 and its block keeps what an earlier load put there.
struct FailureCase {
    // Also becomes the test's name once other characters are replaced, so two cases must still
    // differ after that: gtest rejects duplicate names.
    const char* what;
    int quality;
    int waveform;
    int number;
    vorlane::test::oscillator::WaveOptions file;  // how the file for (quality 2, saw, 5) is written
    const char* datas_path;                       // nullptr: the fixture's data.qzw
};

class WaveLoaderFailure : public ::testing::TestWithParam<FailureCase> {};

// The first load fills the blocks with 3 and the failing file holds 8. A 3 afterwards therefore
// means untouched, and an 8 would mean that data was copied before the failure was noticed.
TEST_P(WaveLoaderFailure, ReportsNotLoadedAndLeavesTheBlockUntouched) {
    const FailureCase& c = GetParam();
    LoaderRig rig;
    rig.data.write(2, 0, 0, constant(3.0f));          // a good earlier load
    rig.data.write(2, 2, 5, constant(8.0f), c.file);  // the file of the failing load
    rig.addLoader(2, 0, 0);
    rig.host.run(64);
    // Stops here on failure, because the checks for an unchanged block mean nothing unless the
    // first load filled it.
    ASSERT_EQ(rig.test(1), 1.0f);

    if (c.datas_path != nullptr) rig.host.set("ld.Datas Path", std::string(c.datas_path));
    rig.host.set("ld.Wave Quality", c.quality);
    for (const char* pin : {"ld.Waveform 1", "ld.Waveform 2", "ld.Sub"}) rig.host.set(pin, c.waveform);
    for (const char* pin : {"ld.Wave Number 1", "ld.Wave Number 2", "ld.Sub Number"}) rig.host.set(pin, c.number);
    rig.host.run(64);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(rig.test(slot), kNotLoaded) << c.what << ", slot " << slot;
    const float* block = rig.block("QZOSC2a-wav");
    // The header is checked along with both ends of the tables, so a copy that began and then
    // broke off shows up. In the case with header quality 3, a copied header would turn this 2
    // into a 3.
    EXPECT_EQ(block[3], 2.0f) << c.what;
    EXPECT_EQ(block[kTables], 3.0f) << c.what;
    EXPECT_EQ(block[kTables + 2048 * 60 - 1], 3.0f) << c.what;
}

// Rows with {} write a sound file for (2, saw, 5), so there the pins or the path alone cause the
// failure. The missing file is asked for with waveform 1, for which nothing was written.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaveLoaderFailure,
    ::testing::Values(FailureCase{"header quality differs from the pin", 2, 2, 5, {3, -1}, nullptr},
                      FailureCase{"file one float short", 2, 2, 5, {0, kMedFloats - 1}, nullptr},
                      FailureCase{"file shorter than its header", 2, 2, 5, {0, 5}, nullptr},
                      FailureCase{"empty file", 2, 2, 5, {0, 0}, nullptr},
                      FailureCase{"missing file", 2, 1, 5, {}, nullptr},
                      FailureCase{"quality outside 1..3", 4, 2, 5, {}, nullptr},
                      FailureCase{"quality 0", 0, 2, 5, {}, nullptr},
                      FailureCase{"waveform outside 0..4", 2, 5, 5, {}, nullptr},
                      FailureCase{"negative waveform", 2, -1, 5, {}, nullptr},
                      FailureCase{"data path that does not open", 2, 2, 5, {}, "/nonexistent/folder/data.qzw"},
                      FailureCase{"data path shorter than 9 characters", 2, 2, 5, {}, "/"}),
    [](const auto& case_info) {
        // gtest takes only letters, digits and underscores here, so "quality outside 1..3" becomes
        // "quality_outside_1__3". The cast to unsigned char is needed because isalnum is undefined
        // for negative char values.
        std::string name = case_info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A FIFO where the wave file or the data file should be is a failed load, never a wait for a
// writer that does not come.
TEST(WaveLoader, AFifoIsAFailedLoad) {
    for (const bool data_file : {false, true}) {
        LoaderRig rig;
        rig.data.write(2, 0, 0, constant(3.0f));
        rig.addLoader(2, 0, 0);
        rig.host.run(64);
        ASSERT_EQ(rig.test(1), 1.0f);
        // The first parent_path() drops the file name and the second the quality folder, which
        // puts the FIFO for the data file directly in the data folder.
        const std::string fifo = data_file
                                     ? rig.data.wavePath(2, 2, 5).parent_path().parent_path().string() + "/fifo.qzw"
                                     : rig.data.wavePath(2, 2, 5).string();
        // mkfifo creates no folders and fails if the path exists. The earlier write of (2, 0, 0)
        // has made the quality folder, and no file for (2, 2, 5) may be written in this test.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        if (data_file) rig.host.set("ld.Datas Path", fifo);
        for (const char* pin : {"ld.Waveform 1", "ld.Waveform 2", "ld.Sub"}) rig.host.set(pin, 2);
        for (const char* pin : {"ld.Wave Number 1", "ld.Wave Number 2", "ld.Sub Number"}) rig.host.set(pin, 5);
        rig.host.run(64);
        for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(rig.test(slot), kNotLoaded) << data_file << ", slot " << slot;
        EXPECT_EQ(rig.block("QZOSC2a-wav")[kTables], 3.0f);
    }
}

// A table holding a NaN or an infinity (a damaged or foreign file with a valid header) fails like
// a file of another quality, wherever in the tables it sits; the header and reference sine are
// not looked at.
TEST(WaveLoader, ATableHoldingANanOrAnInfinityIsAFailedLoad) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The positions are the last MED sample (float 127239), the first (float 4360) and one in
    // between (4360 + 30 * 2048 + 1000 = 66800), so a check that skips either end is caught.
    const struct {
        float bad;
        int table, sample;
    } cases[] = {{kNan, 59, 2047}, {kInf, 0, 0}, {-kInf, 30, 1000}};
    for (const auto& c : cases) {
        LoaderRig rig;
        rig.data.write(2, 0, 0, constant(3.0f));
        rig.data.write(2, 2, 5, [&c](int k, int i) { return k == c.table && i == c.sample ? c.bad : 8.0f; });
        rig.addLoader(2, 0, 0);
        rig.host.run(64);
        ASSERT_EQ(rig.test(1), 1.0f);
        for (const char* pin : {"ld.Waveform 1", "ld.Waveform 2", "ld.Sub"}) rig.host.set(pin, 2);
        for (const char* pin : {"ld.Wave Number 1", "ld.Wave Number 2", "ld.Sub Number"}) rig.host.set(pin, 5);
        rig.host.run(64);
        for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(rig.test(slot), kNotLoaded) << c.bad << ", slot " << slot;
        const float* block = rig.block("QZOSC2a-wav");
        // Every table float is compared, not just the ends. With the NaN in the last sample, a
        // loader that checked while copying would already have overwritten 122879 floats with 8.
        for (long i = kTables; i < kMedFloats; ++i)
            ASSERT_EQ(block[i], 3.0f) << c.bad << ": the block changed at float " << i;
    }
}

// An oscillator playing from a loader given a damaged file stays silent, never NaN; a
// well-formed file is copied float for float.
TEST(WaveLoader, AnOscillatorFedFromADamagedFileWritesNoNan) {
    vorlane::test::oscillator::OscRig rig(
        false, 44100, 2,
        [](int k, int i) {
            // The other samples climb from 0 to 63/64 and repeat, so the file holds plenty of
            // signal besides its one NaN.
            return k == 7 && i == 3 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i % 64) / 64.0f;
        },
        0.5);
    // Carries the loader's 0.000001 to the oscillator's three gain inputs, which would otherwise
    // stay at their default of 1.
    rig.wireGains();
    rig.host.run(4096);
    // The pin holds a float widened to double, so the expected value is widened the same way; the
    // double literal 0.000001 is a slightly different number.
    EXPECT_EQ(rig.host.value("ld.Test1").number, static_cast<double>(kNotLoaded));
    for (const char* pin : {"Mix out", "Wide out", "Sync out", "Delta out"})
        for (float v : rig.out(pin)) ASSERT_TRUE(std::isfinite(v)) << pin;
}

TEST(WaveLoader, AWellFormedFileIsCopiedFloatForFloat) {
    LoaderRig rig;
    // Neighbouring samples differ by 0.001 and neighbouring tables by 1, so a copy shifted by one
    // float or one table cannot match.
    const auto path = rig.data.write(2, 2, 5, [](int k, int i) { return static_cast<float>(k) - 0.001f * i; });
    rig.addLoader(2, 2, 5);
    rig.host.run(64);
    ASSERT_EQ(rig.test(1), 1.0f);
    const std::vector<float> file = vorlane::test::readFloatFile(path);
    // A file may be longer than what is copied, but a shorter one would make memcmp read past the
    // vector.
    ASSERT_GE(file.size(), static_cast<std::size_t>(kMedFloats));
    EXPECT_EQ(std::memcmp(rig.block("QZOSC2a-wav"), file.data(), kMedFloats * sizeof(float)), 0);
}

TEST(WaveLoader, AFileWithItsClosingZerosMissingStillLoads) {
    LoaderRig rig;
    rig.data.write(2, 2, 5, constant(8.0f), {0, kMedFloats});  // exactly what the loader reads
    rig.addLoader(2, 2, 5);
    rig.host.run(64);
    EXPECT_EQ(rig.test(1), 1.0f);
    EXPECT_EQ(rig.block("QZOSC2a-wav")[kTables], 8.0f);
}

TEST(WaveLoader, ChangingOneSlotReloadsThatSlotAlone) {
    LoaderRig rig;
    rig.data.write(2, 0, 1, constant(1.0f));
    rig.data.write(2, 0, 2, constant(2.0f));
    rig.addLoader(2, 0, 1);
    rig.host.run(64);
    // Rewrite the file all slots came from: only a reloaded slot can show the new content.
    rig.data.write(2, 0, 1, constant(11.0f));
    // Only the second slot's number changes. The other two must keep 1, since a reload would have
    // brought them 11.
    rig.host.set("ld.Wave Number 2", 2);
    rig.host.run(64);
    EXPECT_EQ(rig.block("QZOSC2a-wav")[kTables], 1.0f);
    EXPECT_EQ(rig.block("QZOSC2a-wav2")[kTables], 2.0f);
    EXPECT_EQ(rig.block("QZOSC2a-sub")[kTables], 1.0f);

    // The pin was already 0 from addLoader(). A reload would be visible, because the file on disk
    // now holds 11.
    rig.host.set("ld.Sub", 0.0);  // the same value again: no slot changed, nothing reloads
    rig.host.run(64);
    EXPECT_EQ(rig.block("QZOSC2a-sub")[kTables], 1.0f);
}

TEST(WaveLoader, UpdateWaveformReloadsEverySlotOnAnyEvent) {
    LoaderRig rig;
    rig.data.write(2, 0, 1, constant(1.0f));
    rig.addLoader(2, 0, 1);
    rig.host.run(64);
    rig.data.write(2, 0, 1, constant(4.0f));
    // Switching this pin on is itself an event, so the rewritten file arrives although no slot pin
    // moved.
    rig.host.set("ld.Update Waveform", 1);
    rig.host.run(64);
    for (const char* name : {"QZOSC2a-wav", "QZOSC2a-wav2", "QZOSC2a-sub"})
        EXPECT_EQ(rig.block(name)[kTables], 4.0f) << name;
    rig.data.write(2, 0, 1, constant(6.0f));
    // With "Update Waveform" still on, even this repeat reloads all three slots; with it off, a
    // repeated value reloads nothing.
    rig.host.set("ld.Sub Number", 1);  // a repeat of the same value
    rig.host.run(64);
    for (const char* name : {"QZOSC2a-wav", "QZOSC2a-wav2", "QZOSC2a-sub"})
        EXPECT_EQ(rig.block(name)[kTables], 6.0f) << name;
}

TEST(WaveLoader, SwitchingFromHighToLowQualityLeavesTheRestOfTheBlockWithHighData) {
    LoaderRig rig;
    rig.data.write(3, 0, 0, constant(3.0f));
    rig.data.write(1, 0, 0, constant(1.0f));
    rig.addLoader(3, 0, 0);
    rig.host.run(64);
    rig.host.set("ld.Wave Quality", 1);
    rig.host.run(64);
    // A LOW load writes 4360 + 512 * 30 = 19720 floats and stops. The header then says LOW while
    // the floats behind it, up to 495879, are still those of the HI file.
    const float* block = rig.block("QZOSC2a-wav");
    EXPECT_EQ(rig.test(1), 1.0f);
    EXPECT_EQ(block[3], 1.0f);
    EXPECT_EQ(block[kTables + 512 * 30 - 1], 1.0f) << "last LOW table sample (float 19719)";
    EXPECT_EQ(block[kTables + 512 * 30], 3.0f) << "float 19720 still holds HI data";
    EXPECT_EQ(block[kTables + 4096 * 120 - 1], 3.0f);
}

}  // namespace
