// QzTonecaster.ini: the eight lines as written, the four paths as read back.
#include "common/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/temp_folder.h"

namespace {

using vorlane::test::TempFolder;

// Checks the settings text both ways: four paths become eight lines, and lines become four paths
// again. The first two tests stay in memory; the last uses a real folder, where a missing file or
// a pipe must give no result.
TEST(SettingsFile, EightLinesInTheirOrder) {
    EXPECT_EQ(vorlane::settingsFileText({"/d/data.qzw", "/d/osc-med/osc-saw-42.qzw", "/d/m2.qzw", "/d/m1.qzw"}),
              "/d/data.qzw\n/d/osc-med/osc-saw-42.qzw\n/d/m2.qzw\n/d/m1.qzw\n"
              "DO NOT ERASE:data.qzw\nFile infos:\nTonecaster SE GUI\nVersion 2.1\n");
}

TEST(SettingsFile, ReadsTheFourPathsOfWhatEverItFinds) {
    struct Case {
        const char* what;
        const char* text;
        vorlane::SettingsFilePaths expected;
    };
    // Only one carriage return is dropped before a line feed, so "a\r\r\n" leaves "a\r". Paths the
    // text does not reach come back empty.
    const Case cases[] = {
        {"as written", "a\nb\nc\nd\nDO NOT ERASE:data.qzw\nFile infos:\n", {"a", "b", "c", "d"}},
        {"Windows line ends", "a\r\nb\r\nc\r\nd\r\n", {"a", "b", "c", "d"}},
        {"one carriage return only", "a\r\r\nb\n", {"a\r", "b", "", ""}},
        {"cut short", "a\nb", {"a", "b", "", ""}},
        {"empty", "", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        const vorlane::SettingsFilePaths read = vorlane::parseSettingsFile(c.text);
        EXPECT_EQ(read.data, c.expected.data) << c.what;
        EXPECT_EQ(read.target, c.expected.target) << c.what;
        EXPECT_EQ(read.mix_wave2, c.expected.mix_wave2) << c.what;
        EXPECT_EQ(read.mix_wave1, c.expected.mix_wave1) << c.what;
    }
}

TEST(SettingsFile, ReadsARegularFileOnly) {
    TempFolder folder;
    const std::string path = (folder / "QzTonecaster.ini").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path) << vorlane::settingsFileText({"one", "two", "three", "four"});
    const auto read = vorlane::readSettingsFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mix_wave1, "four");

    EXPECT_FALSE(vorlane::readSettingsFile((folder / "missing.ini").string()));
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang here.
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    EXPECT_FALSE(vorlane::readSettingsFile((folder / "fifo.ini").string())) << "never waits for a writer";
}

}  // namespace
