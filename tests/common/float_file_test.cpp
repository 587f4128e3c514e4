// Reading float files: up to the count asked for, the rest of the buffer untouched, and only
// from regular files (never waiting on a FIFO); writing them little-endian, whole.
#include "common/float_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/wave_set.h"

namespace {

namespace fs = std::filesystem;
using vorlane::test::TempFolder;

TEST(FloatFile, ReadsUpToTheCountAndLeavesTheRestOfTheBuffer) {
    TempFolder folder;
    const fs::path path = folder / "three.qzw";
    vorlane::test::writeFloatFile(path, {1.0f, 2.0f, 3.0f});
    // The 9.0 filler reveals any write past the three floats the file holds.
    std::vector<float> buffer(5, 9.0f);
    EXPECT_EQ(vorlane::readFloats(path.string(), buffer.data(), 5), 3);
    EXPECT_EQ(buffer, (std::vector<float>{1.0f, 2.0f, 3.0f, 9.0f, 9.0f}));
    EXPECT_EQ(vorlane::readFloats(path.string(), buffer.data(), 2), 2);
    // A count of zero is a successful read of nothing, distinct from kNotOpened.
    EXPECT_EQ(vorlane::readFloats(path.string(), buffer.data(), 0), 0);

    vorlane::RegularFile file(path.string());
    ASSERT_TRUE(file);
    // The size is in bytes: three floats of four bytes each.
    EXPECT_EQ(file.size(), 12);
    float first[2] = {};
    EXPECT_EQ(file.readFloats(first, 2), 2);
    // Without a working rewind the next read would deliver the third float, 3.0, and the check on
    // first[0] would fail.
    EXPECT_TRUE(file.rewind());
    EXPECT_EQ(file.readFloats(first, 1), 1);
    EXPECT_EQ(first[0], 1.0f);
}

TEST(FloatFile, OnlyRegularFilesOpen) {
    TempFolder folder;
    // Opening a FIFO for reading normally blocks until a writer appears, and this one has none.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    vorlane::test::writeFloatFile(folder / "a", {1.0f});
    struct Case {
        const char* what;
        std::string path;
    };
    // Each path tempts a plain open in its own way. The device would deliver zeros without end,
    // and the path with the NUL byte, once cut at that byte as a C string, names the existing file
    // "a".
    const Case cases[] = {
        {"missing", (folder / "missing").string()},
        {"folder", (folder / "folder").string()},
        {"FIFO without a writer", (folder / "fifo").string()},
        {"device", "/dev/zero"},
        {"NUL byte", (folder / "a").string() + std::string(1, '\0')},
        {"empty", ""},
    };
    alarm(20);  // a read that waits fails the run instead of hanging it
    for (const Case& c : cases) {
        // The 5.0 must survive, which shows that a refused open leaves the caller's buffer alone.
        float value = 5.0f;
        EXPECT_EQ(vorlane::readFloats(c.path, &value, 1), vorlane::kNotOpened) << c.what;
        EXPECT_EQ(value, 5.0f) << c.what;
        EXPECT_FALSE(vorlane::canOpenForReading(c.path)) << c.what;
        EXPECT_FALSE(vorlane::RegularFile(c.path)) << c.what;
    }
    // Cancels the pending alarm, which would otherwise kill the process during a later test.
    alarm(0);
    // Shows that "a" itself opens, so its NUL variant was refused for the extra byte and not for a
    // missing file.
    EXPECT_TRUE(vorlane::canOpenForReading((folder / "a").string()));
}

TEST(FloatFile, WritesLittleEndianFloatsWhole) {
    TempFolder folder;
    const fs::path path = folder / "data.qzw";
    const float values[] = {1.0f, -2.5f};
    // A false result means success here, and a true one reports an error.
    ASSERT_FALSE(vorlane::replaceWithFloats(path.string(), values, 2));
    // 1.0f is 0x3F800000 and -2.5f is 0xC0200000, each stored lowest byte first.
    const unsigned char expected[] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Larger than the eight bytes expected, so surplus output would raise the count that fread
    // returns.
    unsigned char bytes[16] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), sizeof expected);
    std::fclose(file);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    // A negative count must be refused before the target is replaced; the size check below
    // confirms that the two floats are still there.
    EXPECT_TRUE(vorlane::replaceWithFloats(path.string(), values, -1));
    EXPECT_EQ(fs::file_size(path), 8u) << "a refused write leaves the file";
}

}  // namespace
