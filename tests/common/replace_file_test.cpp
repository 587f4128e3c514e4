// Writing whole or not at all: the target is only ever renamed over, never opened, and every
// failure (refused name, failed content, write, close or rename) leaves the folder as it was.
#include "common/replace_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using vorlane::test::TempFolder;

// Binary mode compares the exact bytes. A file that cannot be opened reads as an empty string, so
// a missing target fails the comparison instead of throwing.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Directory order is unspecified, hence the sort. Names that begin with a dot are listed too, so a
// forgotten temporary file shows up here.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, ReplacesTheTargetWholeAndLeavesNothingElse) {
    TempFolder folder;
    const fs::path target = folder / "wave.qzw";
    writeText(target, "the earlier, longer content");
    // The result is an error code, so false means success. The new content is shorter than the
    // old, which would expose a leftover tail.
    ASSERT_FALSE(vorlane::replaceFileWith(target.string(), "new", 3));
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"wave.qzw"});

    // A target without a folder part is written in the current folder.
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. The call below uses EXPECT, not ASSERT, so
    // that a failure still reaches the line that restores it.
    fs::current_path(folder.path());
    EXPECT_FALSE(vorlane::replaceFileWith("here.txt", "x", 1, vorlane::FileMode::kText));
    fs::current_path(previous);
    EXPECT_EQ(readText(folder / "here.txt"), "x");
}

TEST(ReplaceFile, ALongestNameStillGetsATemporaryFileBesideIt) {
    TempFolder folder;
    const fs::path target = folder / std::string(255, 'n');  // as long as a file name may be
    ASSERT_FALSE(vorlane::replaceFileWith(target.string(), "abc", 3));
    EXPECT_EQ(readText(target), "abc");
    EXPECT_EQ(namesIn(folder.path()).size(), 1u);

    // The largest 32-bit numbers give the longest suffix. Only the start of the target's name is
    // kept, since adding a suffix to all 255 characters would exceed the limit.
    const fs::path temporary = vorlane::temporaryNameFor(target.string(), 4294967295ul, 4294967295u);
    EXPECT_EQ(temporary.parent_path(), folder.path());
    EXPECT_EQ(temporary.filename().string(), ".nnnnnnnnnnnnnnnn-4294967295-4294967295.tmp");
    // Here nothing of the target's own name is used; a fixed stem takes its place before the two
    // numbers.
    EXPECT_EQ(fs::path(vorlane::temporaryNameFor("out/é.wav", 7, 0)).filename().string(), ".vorlane-7-0.tmp");
}

TEST(ReplaceFile, RefusesNamesItCannotWriteAndLeavesEverythingAsItWas) {
    TempFolder folder;
    fs::create_directory(folder / "taken");
    writeText(folder / "taken" / "inside", "kept");
    struct Case {
        const char* what;
        std::string target;
        std::errc expected;
    };
    // The NUL is appended as a one-character string because a literal would end at it. If the name
    // were cut there, a file "a" would appear and the folder listing would catch it.
    const Case cases[] = {
        {"empty name", "", std::errc::invalid_argument},
        {"NUL byte", (folder / "a").string() + std::string(1, '\0') + "b", std::errc::invalid_argument},
        {"a folder", (folder / "taken").string(), std::errc::is_a_directory},
        {"missing folder", (folder / "missing" / "x").string(), std::errc::no_such_file_or_directory},
    };
    for (const Case& c : cases) {
        // Two error codes are equal only when their categories match as well as their values, so
        // the function must report these in the generic category.
        EXPECT_EQ(vorlane::replaceFileWith(c.target, "x", 1), std::make_error_code(c.expected)) << c.what;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken"}) << c.what;
        EXPECT_EQ(readText(folder / "taken" / "inside"), "kept") << c.what;
    }
}

TEST(ReplaceFile, FailedContentOrRenameRemovesTheTemporaryFileAndKeepsTheTarget) {
    TempFolder folder;
    const fs::path target = folder / "panel.png";
    writeText(target, "earlier");
    // Writes something before reporting failure, so there is a partly filled temporary file to
    // clean up.
    const auto half_written = [](std::FILE* file) {
        std::fputs("half", file);
        return false;
    };
    EXPECT_TRUE(vorlane::replaceFile(target.string(), half_written));
    EXPECT_EQ(readText(target), "earlier");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"panel.png"});

    // The target turns into a folder while the file is being written: the rename fails.
    const fs::path later = folder / "later";
    std::error_code error;
    // The steps are taken one by one because the folder has to appear between creating the file
    // and renaming it, which a single replaceFile call gives no chance to do.
    vorlane::PendingFile file = vorlane::PendingFile::create(later.string(), error);
    ASSERT_TRUE(file) << error.message();
    ASSERT_TRUE(file.write("content", 7));
    fs::create_directory(later);
    writeText(later / "inside", "kept");
    // True means the commit failed. The object must be empty afterwards even so, and the listing
    // below shows that its temporary file went with it.
    EXPECT_TRUE(file.commit());
    EXPECT_FALSE(file);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"later", "panel.png"}));
    EXPECT_EQ(readText(later / "inside"), "kept");
}

// A file-size limit in a forked child process, where writes past it fail (EFBIG, the signal
// ignored); the folder is the parent's, so the parent sees what the failure left.
struct SizeLimitCase {
    const char* what;
    rlim_t limit;
    std::size_t bytes;
    // GoogleTest finds this by its name and prints the case's description instead of the raw bytes
    // of the struct.
    friend void PrintTo(const SizeLimitCase& c, std::ostream* out) { *out << c.what; }
};

// In the child: exits with 0 when the write reported its failure.
[[noreturn]] void replaceUnderLimit(const fs::path& target, rlim_t bytes, const std::string& content) {
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // code under test can report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The exit code turns the result round: a reported error exits with 0, a claimed success with
    // 1.
    std::exit(vorlane::replaceFileWith(target.string(), content.data(), content.size()) ? 0 : 1);
}

class ReplaceFileSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(ReplaceFileSizeLimit, FailsAndKeepsTheEarlierFile) {
    const SizeLimitCase& c = GetParam();
    TempFolder folder;
    const fs::path target = folder / "osc-sine-1.qzw";
    writeText(target, "earlier");
    const std::string content(c.bytes, 'x');
    // The limit is set only in the child process, so the parent can go on to read the folder and
    // run later tests without it.
    EXPECT_EXIT(replaceUnderLimit(target, c.limit, content), ::testing::ExitedWithCode(0), "")
        << "the write must report the failure";
    EXPECT_EQ(readText(target), "earlier");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"osc-sine-1.qzw"});
}

// One megabyte against a limit of 4096 is too much for the stream to hold back, so writing itself
// fails. The 100 bytes fit in the buffer and meet the limit of 16 only when flushed at close. The
// suffix goes by index, so it depends on the order of the values; the descriptions contain spaces,
// which test names may not.
INSTANTIATE_TEST_SUITE_P(Faults, ReplaceFileSizeLimit,
                         ::testing::Values(SizeLimitCase{"the write fails", 4096, 1 << 20},
                                           SizeLimitCase{"the buffered rest fails at close", 16, 100}),
                         [](const auto& test) { return std::string(test.index == 0 ? "Write" : "Close"); });

}  // namespace
