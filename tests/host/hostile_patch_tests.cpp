// Patches and files a hostile user might hand `vorlane`: each is refused by `validate` and by
// `render` alike, before anything runs, with exit status 1 and one line on standard error, and
// nothing is written. The bounds themselves (nesting, block size, name length) are accepted.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "command_fixture.h"

namespace vorlane::host {
namespace {

// A 32-bit float WAV header: `channels` channels, four frames of zeros, with or without its
// data chunk.
std::string wavBytes(uint16_t channels, bool with_data = true) {
    std::string bytes;
    // Appends the low "size" bytes of "value", lowest byte first as a RIFF file needs, whatever
    // the machine's own byte order: put(8000, 4) gives 40 1F 00 00.
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Four frames of 4 bytes per channel: 32 bytes for stereo. Zero channels give 0 bytes, yet the
    // header of the data chunk is still written.
    const uint32_t data_bytes = with_data ? 16u * channels : 0u;
    bytes += "RIFF";
    // The RIFF size leaves out the 8 bytes up to and including itself: "WAVE" counts 4, the fmt
    // chunk 8 + 16, the data chunk 8 plus its contents. A stereo file states 68 and is 76 bytes
    // long.
    put(4 + 24 + (with_data ? 8 + data_bytes : 0), 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(3, 2);  // IEEE float
    put(channels, 2);
    put(8000, 4);
    put(8000u * 4u * channels, 4);
    put(4u * channels, 2);
    put(32, 2);
    if (with_data) {
        bytes += "data";
        put(data_bytes, 4);
        bytes += std::string(data_bytes, '\0');
    }
    return bytes;
}

// The brackets balance, so the text is valid JSON and only its depth can be refused: nested(3) is
// "[[[]]]".
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// Fragments without outer braces, to be joined with commas inside a patch. kWavOut records the pin
// "s.Out", so it needs kSignal beside it, which defines "s".
constexpr const char* kSignal = R"("modules": [ { "name": "s", "module": "signal" } ])";
constexpr const char* kWavOut = R"("outputs": { "wav": [ { "file": "o.wav", "pins": [ "s.Out" ] } ] })";

class HostilePatchTest : public CommandTest {
protected:
    // Both commands refuse `patch` with one line that holds `says`; the folder keeps only what
    // the test put there.
    void expectRefused(const std::string& what, const std::string& patch, const std::string& says) {
        write("bad.json", patch);
        // Listed after bad.json is written, so that the patch itself does not count as a change.
        const std::vector<std::string> before = names();
        for (const char* command : {"validate", "render -q"}) {
            const CommandResult result = vorlane(std::string(command) + " bad.json");
            EXPECT_EQ(result.status, 1) << what << ", " << command;
            EXPECT_EQ(result.out, "") << what << ", " << command;
            // The next line takes element 0, so a wrong count has to stop here. ASSERT leaves only
            // this helper: the caller's loop still goes on to its next case.
            ASSERT_EQ(result.errLines().size(), 1u) << what << ", " << command << ":\n" << result.err;
            const std::string line = result.errLines()[0];
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the line begins with this prefix.
            EXPECT_EQ(line.rfind("vorlane: error: patch \"bad.json\": ", 0), 0u) << what << ": " << line;
            EXPECT_NE(line.find(says), std::string::npos) << what << ", " << command << ": " << line;
            // This compares names alone. A file overwritten in place would pass, so a test that
            // cares about contents has to read them itself.
            EXPECT_EQ(names(), before) << what << ", " << command;
        }
    }
};

TEST_F(HostilePatchTest, MalformedDocumentsAreRefused) {
    struct Case {
        const char* what;
        std::string patch;
        std::string says;
    };
    // 64 bits hold at most 20 decimal digits. The messages quote the first 24 characters, and a
    // minus sign counts as one of them and in the length: 24 digits of 40 characters here, a sign
    // and 23 digits of 41 for the negative number.
    const std::string big = "1234567890123456789012345678901234567890";
    // The patch's own braces are the first level, so 100 brackets under "comment" reach level 101.
    // The path in the message is cut off with dots, so even 20000 levels give a short line.
    const Case cases[] = {
        {"a pin value nested 20000 deep",
         R"({ "duration": 0.1, "modules": [ { "name": "s", "module": "signal", "pins": { "Level": )" + nested(20000) +
             " } } ] }",
         "modules[].pins.Level[][][][]...: values nest deeper than 100 levels"},
        {"an event value nested 20000 deep",
         std::string(R"({ "duration": 0.1, )") + kSignal + R"(, "events": [ { "time": 0, "pin": "s.Level", "value": )" +
             nested(20000) + " } ] }",
         "events[].value[][][][][]...: values nest deeper than 100 levels"},
        {"101 levels in a comment", R"({ "duration": 0.1, "modules": [], "comment": )" + nested(100) + " }",
         "comment[][][][][][][]...: values nest deeper than 100 levels"},
        {"trailing garbage", std::string(R"({ "duration": 0.1, )") + kSignal + " } garbage",
         "not valid JSON: [json.exception.parse_error.101]"},
        {"two patches in a row",
         std::string(R"({ "duration": 0.1, )") + kSignal + R"( } { "duration": 0.1, )" + kSignal + " }",
         "expected end of input"},
        {"an integer of 40 digits",
         R"({ "duration": 0.1, "modules": [ { "name": "s", "module": "signal", "pins": { "Level": )" + big + " } } ] }",
         "modules[].pins.Level: the whole number 123456789012345678901234... (40 characters long) does not fit 64 "
         "bits"},
        {"a negative one as the block size", R"({ "duration": 0.1, "block_size": -)" + big + ", " + kSignal + " }",
         "block_size: the whole number -12345678901234567890123... (41 characters long) does not fit 64 bits"},
    };
    for (const Case& c : cases) expectRefused(c.what, c.patch, c.says);
}

TEST_F(HostilePatchTest, DurationsAndBlockSizesOutOfBoundsAreRefused) {
    struct Case {
        const char* what;
        std::string patch;
        std::string says;
    };
    // The duration goes between these two halves as the message prints it, so 1.2e15 is expected
    // as 1.2e+15. No patch here sets a sample rate, hence the 44100 Hz; 2^53 / 44100 is about
    // 2.04245e11 s.
    const std::string too_long = "\"duration\" of ";
    const std::string limit = " s is too long: at 44100 Hz a render holds at most 2^53 frames (2.04245e+11 s)";
    // 30000 s is far below the frame limit, but 30000 * 44100 frames of 4 bytes make 5292000000
    // bytes, above the 4294967296 of 4 GiB, so the WAV limit has to catch it. 8193 is one past the
    // largest block.
    const Case cases[] = {
        {"1.2e15 s with a WAV output", std::string(R"({ "duration": 1.2e15, )") + kSignal + ", " + kWavOut + " }",
         too_long + "1.2e+15" + limit},
        {"1e300 s with a panel output",
         R"({ "duration": 1e300, "modules": [ { "name": "t", "module": "Vorlane Test V2" } ],
              "outputs": { "png": [ { "file": "p.png", "instance": "t", "time": 1, "width": 9, "height": 9 } ] } })",
         too_long + "1e+300" + limit},
        {"more than 4 GiB of WAV data", std::string(R"({ "duration": 30000, )") + kSignal + ", " + kWavOut + " }",
         "outputs.wav \"o.wav\": 1 channels of 30000 s exceed the 4 GiB a WAV file can hold"},
        {"block size 8193", std::string(R"({ "duration": 0.1, "block_size": 8193, )") + kSignal + " }",
         "\"block_size\" must be a whole number from 1 to 8192 (samples per block)"},
        {"block size 2^24", std::string(R"({ "duration": 0.1, "block_size": 16777216, )") + kSignal + " }",
         "\"block_size\" must be a whole number from 1 to 8192"},
    };
    for (const Case& c : cases) expectRefused(c.what, c.patch, c.says);
}

// Names are shown with their control characters escaped, so the message stays one line and
// keeps its reason; a NUL byte in a file name is refused before any file is opened.
TEST_F(HostilePatchTest, ControlCharactersInNamesStayOnTheOneLine) {
    struct Case {
        const char* what;
        std::string patch;
        std::string says;
    };
    // 252 + 4 bytes make 256, one more than the limit.
    const std::string long_name = std::string(252, 'n') + ".wav";
    // The raw strings keep their backslashes, so it is the JSON parser that produces the control
    // characters. The expected texts are ordinary literals: "\\n" there is the visible backslash
    // and n of the message.
    const Case cases[] = {
        {"a line feed in a module", R"({ "duration": 0.1, "modules": [ { "name": "s\nx", "module": "sig\nnal" } ] })",
         "unknown module \"sig\\nnal\": no plug-in in"},
        {"a tab in a key", R"({ "duration": 0.1, "modules": [], "dura\ttion": 1 })", "unknown key \"dura\\ttion\""},
        {"an escape in a Shape",
         R"({ "duration": 0.1, "modules": [ { "name": "s", "module": "signal", "pins": { "Shape": "sine\u001b[2J" } } ] })",
         "unknown shape \"sine\\x1B[2J\""},
        {"a NUL byte in an output name",
         std::string(R"({ "duration": 0.1, )") + kSignal +
             R"(, "outputs": { "wav": [ { "file": "o.wav\u0000.x", "pins": [ "s.Out" ] } ] } })",
         "file name \"o.wav\\x00.x\" holds a NUL byte, which no file name can hold"},
        {"an output name of 256 bytes",
         std::string(R"({ "duration": 0.1, )") + kSignal + R"(, "outputs": { "wav": [ { "file": ")" + long_name +
             R"(", "pins": [ "s.Out" ] } ] } })",
         "its file name is 256 bytes long, longer than the 255 the system allows"},
    };
    write("o.wav", "earlier");  // the name in front of the NUL byte
    for (const Case& c : cases) expectRefused(c.what, c.patch, c.says);
    // A name cut at the NUL byte would be o.wav, and writing to it would leave the list of names
    // unchanged; only the contents can show that.
    EXPECT_EQ(read(folder_ / "o.wav"), "earlier");
}

// validate reads a wav-in file's header as render does, and the "Channel" must be one it has.
TEST_F(HostilePatchTest, WavInFilesAndChannelsAreCheckedByValidateToo) {
    write("garbage.wav", "garbage, not a sound file at all");
    write("nodata.wav", wavBytes(1, false));
    // In the files of 0 and 1025 channels the chunk sizes match the bytes that follow, so the
    // channel count is what sets them apart from the stereo file.
    write("none.wav", wavBytes(0));
    write("many.wav", wavBytes(1025));
    write("stereo.wav", wavBytes(2));
    ASSERT_EQ(mkfifo((folder_ / "fifo.wav").c_str(), 0600), 0);  // would block an open for reading
    struct Case {
        const char* file;
        const char* channel;
        const char* says;
    };
    // The channel is spliced in without quotes, so the patch holds it as a JSON number, 1e300
    // included. Channels count from 0: a stereo file has 0 and 1, and 2 is the first one refused.
    const Case cases[] = {
        {"garbage.wav", "0", "pin \"w.File\": cannot read \""},
        {"fifo.wav", "0", "fifo.wav\" is not a regular file that can be read"},
        {"nodata.wav", "0", "nodata.wav\" as a sound file: Error in WAV file. No 'data' chunk marker."},
        {"none.wav", "0", "none.wav\" as a sound file"},
        {"many.wav", "0", "many.wav\" as a sound file"},
        {"stereo.wav", "-1", "pin \"w.Channel\": \""},
        {"stereo.wav", "2", "stereo.wav\" has 2 channels (0..1), not 2"},
        {"stereo.wav", "1e300", "pin \"w.Channel\": 1e+300 does not fit an integer pin"},
    };
    for (const Case& c : cases) {
        const std::string patch = std::string(R"({ "duration": 0.1, "modules": [ { "name": "w", "module": "wav-in",
            "pins": { "File": ")") +
                                  c.file + R"(", "Channel": )" + c.channel + " } } ] }";
        // Three cases share stereo.wav, so the label needs the channel as well to tell them apart.
        expectRefused(std::string(c.file) + " channel " + c.channel, patch, c.says);
    }
    write("ok.json", R"({ "duration": 0.1, "modules": [ { "name": "w", "module": "wav-in",
        "pins": { "File": "stereo.wav", "Channel": 1 } } ] })");
    // The counterpart of the refusals: the same kind of patch passes with the last channel of the
    // stereo file, so the cases above fail for their file or channel and not for the way the patch
    // is built.
    EXPECT_EQ(vorlane("validate ok.json").status, 0);
}

TEST_F(HostilePatchTest, TheBoundsThemselvesAreAccepted) {
    write("deep.json", R"({ "duration": 0.1, "modules": [], "comment": )" + nested(99) + " }");
    EXPECT_EQ(vorlane("validate deep.json").status, 0) << "100 levels with the patch itself";
    // 0.5 s is 22050 frames: two full blocks of 8192 and a last one of 5666, so a partly filled
    // block is rendered too.
    write("block.json", std::string(R"({ "duration": 0.5, "block_size": 8192, )") + kSignal + ", " + kWavOut + " }");
    EXPECT_EQ(vorlane("render -q block.json").status, 0);

    // A name as long as the system allows: its temporary name is short, so it is written.
    const std::string name = std::string(251, 'n') + ".wav";
    write("long.json", std::string(R"({ "duration": 0.1, )") + kSignal + R"(, "outputs": { "wav": [ { "file": ")" +
                           name + R"(", "pins": [ "s.Out" ] } ] } })");
    // Run without -q, because the line that reports the written file is checked below.
    const CommandResult result = vorlane("render long.json");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + name + "\n");
    // 0.1 s at 44100 Hz is 4410 frames of one 4-byte sample each: 17640 bytes of sound and 58
    // around them, 17698 in all.
    EXPECT_EQ(read(folder_ / name).size(), 58u + 4410u * 4u);
}

}  // namespace
}  // namespace vorlane::host
