// `vorlane render`: a patch rendered to WAV and read back, relative paths, panels to PNG,
// and bad patches refused before anything runs, with nothing written.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>

#include "host/patch/patch.h"
#include "host/patch/patch_build.h"
#include "host/render/render.h"
#include "host/text/host_error.h"

namespace vorlane::host {
namespace {

// Renders small JSON patches in a folder of their own and checks the files that come out, or that
// none do. A test writes its patch with write(), passes the path to render(), and reads the result
// back through libsndfile or cairo. Refused patches are expected to throw HostError, and the
// folder is then listed to show that only the patch remains. The last test runs the built program
// instead, to check its exit status and error text.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder_ =
            std::filesystem::temp_directory_path() / ("vorlane-render-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is cleared before
        // use.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Returns the paths renderPatch reports and lets its HostError through, which the tests of bad
    // patches catch.
    std::vector<std::filesystem::path> render(const std::filesystem::path& patch) {
        RenderOptions options;
        options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
        return renderPatch(patch, options);
    }
    // Frames of a WAV file, interleaved; fills rate and channels.
    static std::vector<float> readWav(const std::filesystem::path& path, SF_INFO& info) {
        // libsndfile wants the format field zero when it opens a file for reading, so whatever the
        // caller left in info is cleared.
        info = SF_INFO{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        // A file that does not open gives an empty vector, so callers check the frame count or
        // size before they index.
        if (file == nullptr) return {};
        // The buffer counts single samples while sf_readf_float counts frames: 4800 frames of 2
        // channels need 9600 floats.
        std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        return samples;
    }

    std::filesystem::path folder_;
};

// At 48000 Hz, 0.1 s is 4800 frames and the event at 0.05 s falls on frame 2400. That is 96
// samples into the tenth block of 256 (9 × 256 = 2304), so a gain applied only at block starts
// would fail here.
TEST_F(RenderTest, WritesA32BitFloatWavWithEventsAtTheirSample) {
    const auto patch = write("patch.json", R"({
        "sample_rate": 48000, "block_size": 256, "duration": 0.1,
        "modules": [ { "name": "src", "module": "signal", "pins": { "Shape": "constant", "Level": 0.5 } },
                     { "name": "t", "module": "Vorlane Test V2", "pins": { "Gain": 0.5 } } ],
        "connections": [ [ "src.Out", "t.In" ] ],
        "events": [ { "time": 0.05, "pin": "t.Gain", "value": 2 } ],
        "outputs": { "wav": [ { "file": "out/render.wav", "pins": [ "t.Out", "src.Out" ] } ] } })");
    // The output folder has to exist beforehand; a patch that names a missing one is refused, as
    // the last case of BadPatchesAreRefusedBeforeAnythingRuns shows.
    std::filesystem::create_directories(folder_ / "out");
    render(patch);
    SF_INFO info;
    const std::vector<float> samples = readWav(folder_ / "out/render.wav", info);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // An assertion that stops the test, because the indices below reach up to 2 × 4799.
    ASSERT_EQ(info.frames, 4800);
    // Channels follow the order of "pins": even indices hold t.Out, 0.5 × gain 0.5 = 0.25, and odd
    // ones hold src.Out, the plain 0.5.
    EXPECT_EQ(samples[0], 0.25f);
    EXPECT_EQ(samples[1], 0.5f);
    // Frame 2399 is the last with the old gain; frame 2400 already has 0.5 × 2 = 1.0.
    EXPECT_EQ(samples[2 * 2399], 0.25f);
    EXPECT_EQ(samples[2 * 2400], 1.0f);
    EXPECT_EQ(samples[2 * 4799], 1.0f);
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "out"))
        EXPECT_EQ(entry.path().filename(), "render.wav");  // no temporary file left behind
}

TEST_F(RenderTest, ValidateChecksWithoutRunningOrWriting) {
    const auto patch = write("patch.json", R"({ "duration": 1,
        "modules": [ { "name": "t", "module": "Vorlane Test V2" } ],
        "outputs": { "wav": [ { "file": "out.wav", "pins": [ "t.Out" ] } ] } })");
    // The options are built here because render() has no way to set check_only.
    RenderOptions options;
    options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
    options.check_only = true;
    // A check still returns the path a render would write, resolved against the patch's folder.
    EXPECT_EQ(renderPatch(patch, options), (std::vector<std::filesystem::path>{folder_ / "out.wav"}));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.wav"));
}

// Covers three uses of a relative name: the file a module reads, the WAV written, and a file-name
// pin of a plug-in. The input has three stereo frames whose right channel is the negated left, so
// the sign of a sample tells which channel was read.
TEST_F(RenderTest, RelativePathsStartAtThePatchFolder) {
    SF_INFO format{};
    format.samplerate = 44100;
    format.channels = 2;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open((folder_ / "in.wav").c_str(), SFM_WRITE, &format);
    ASSERT_NE(file, nullptr);
    const float frames[] = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    sf_writef_float(file, frames, 3);
    sf_close(file);
    const auto patch = write("patch.json", R"({ "duration": 0.001,
        "modules": [ { "name": "w", "module": "wav-in", "pins": { "File": "in.wav", "Channel": 1 } } ],
        "outputs": { "wav": [ { "file": "copy.wav", "pins": [ "w.Out" ] } ] } })");
    render(patch);
    SF_INFO info;
    const std::vector<float> samples = readWav(folder_ / "copy.wav", info);
    // 0.001 s at 44100 Hz is 44.1 frames, cut to 44; the output has one pin, so samples and frames
    // are the same number.
    ASSERT_EQ(samples.size(), 44u);
    // A file-name pin (text, flag 16) gets its relative name from the patch folder too;
    // the data root defaults to that folder.
    const Patch built = parsePatch(nlohmann::json::parse(R"({ "duration": 1,
        "modules": [ { "name": "t", "module": "Vorlane Test V2", "pins": { "File": "sub/a.wav", "Text": "sub/a.wav" } } ] })"),
                                   folder_);
    // The second patch is built into a Host without rendering, so that pin values can be read
    // directly.
    HostOptions host_options;
    host_options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
    Host host(host_options);
    buildPatch(built, host);
    // Both pins were given the same text; only the file-name pin gets the folder put in front.
    EXPECT_EQ(host.value("t.File").text, (folder_ / "sub/a.wav").string());
    EXPECT_EQ(host.value("t.Text").text, "sub/a.wav");
    EXPECT_EQ(built.data_root, folder_);
    // "Channel" counts from 0, so 1 picks the right channel: -0.1, -0.2, -0.3. From index 3 on the
    // input has ended and the output is silence.
    EXPECT_EQ(samples[0], -0.1f);
    EXPECT_EQ(samples[2], -0.3f);
    EXPECT_EQ(samples[3], 0.0f);
}

TEST_F(RenderTest, DrawsAPanelToPng) {
    const auto patch = write("patch.json", R"({ "duration": 0.1,
        "modules": [ { "name": "t", "module": "Vorlane Test V2" }, { "name": "g", "module": "Vorlane Test V3" } ],
        "outputs": { "png": [ { "file": "v2.png", "instance": "t", "time": 0.05, "width": 60, "height": 20 },
                              { "file": "v3.png", "instance": "g", "time": 0.0, "width": 30, "height": 10 } ] } })");
    render(patch);
    for (const char* name : {"v2.png", "v3.png"}) {
        cairo_surface_t* image = cairo_image_surface_create_from_png((folder_ / name).c_str());
        // On failure cairo returns a surface in an error state, not null, so the status has to be
        // checked before the pixels are used.
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << name;
        EXPECT_EQ(cairo_image_surface_get_width(image), std::string(name) == "v2.png" ? 60 : 30);
        // Both panels draw a line of the host's text colour: a light pixel on row 1 (v2) / 0 (v3).
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int row = std::string(name) == "v2.png" ? 1 : 0;
        // The stride is in bytes, so it is added before the cast; the + 5 after it steps whole
        // 32-bit pixels, to column 5 of the row.
        const auto* pixel = reinterpret_cast<const uint32_t*>(data + row * cairo_image_surface_get_stride(image)) + 5;
        // Bits 8 to 15 hold green in cairo's 32-bit pixels, whatever the byte order of the
        // machine.
        EXPECT_GT((*pixel >> 8) & 0xFF, 150u) << name;
        cairo_surface_destroy(image);
    }
}

// Each body is put into a patch of 0.1 s and holds one fault, so the message can only come from
// that fault. The event at time 9, for instance, is refused because it lies past 0.1.
TEST_F(RenderTest, BadPatchesAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* body;  // modules, connections and events around one fault
        const char* says;
    };
    const Case cases[] = {
        {R"("modules": [ { "name": "x", "module": "No Such Module" } ])", "unknown module \"No Such Module\""},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V2", "pins": { "Gane": 1 } } ])",
         "has no pin \"Gane\""},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V2", "pins": { "Gain": "loud" } } ])",
         "\"t.Gain\" takes a number"},
        {R"("modules": [ { "name": "a", "module": "Vorlane Test V2" }, { "name": "b", "module": "Vorlane Test V2" } ],
            "connections": [ [ "a.Out", "b.Out" ] ])",
         "\"b.Out\" is not an input"},
        {R"("modules": [ { "name": "a", "module": "Vorlane Test V2" }, { "name": "b", "module": "Vorlane Test V2" } ],
            "connections": [ [ "a.Out", "b.In" ], [ "a.Out", "b.In" ] ])",
         "\"b.In\" is wired twice"},
        {R"("modules": [ { "name": "a", "module": "Vorlane Test V2" }, { "name": "b", "module": "Vorlane Test V2" } ],
            "connections": [ [ "a.Out", "b.In" ], [ "b.Out", "a.In" ] ])",
         "closes a cycle"},
        {R"("modules": [ { "name": "w", "module": "wav-in", "pins": { "File": "missing.wav" } } ])",
         "missing.wav\" does not exist"},
        {R"("modules": [], "duraton": 1)", "unknown key \"duraton\""},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V2" } ], "events": [ { "time": 9, "pin": "t.Gain", "value": 1 } ])",
         "events[0].time must lie between 0 and the duration"},
        {R"("modules": [ { "name": "s", "module": "signal" } ],
            "outputs": { "png": [ { "file": "p.png", "instance": "s", "time": 0, "width": 9, "height": 9 } ] })",
         "has no panel"},
        {R"("modules": [ { "name": "s", "module": "signal" } ], "outputs": { "wav": [ { "file": "nofolder/x.wav", "pins": [ "s.Out" ] } ] })",
         "output folder"},
    };
    for (const Case& c : cases) {
        // The same name is used each time, which truncates the previous case's file and lets the
        // folder check below expect exactly one entry.
        const auto patch = write("bad.json", std::string("{ \"duration\": 0.1, ") + c.body + "}");
        try {
            render(patch);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const HostError& problem) {
            const std::string message = problem.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            // The message must also name the patch file, not just the fault.
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        }
        // Looks for anything besides the patch, which would catch a partial or temporary output
        // too.
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            EXPECT_EQ(entry.path().filename(), "bad.json") << "left behind by: " << c.body;
    }
}

// The patch itself is well formed; with "Mode" at 2 the module fails, and the error must name the
// instance, not just the module type.
TEST_F(RenderTest, AModuleThatFailsFailsTheRenderAndNothingIsWritten) {
    const auto patch = write("patch.json", R"({ "duration": 0.1,
        "modules": [ { "name": "t", "module": "Vorlane Test V2", "pins": { "Mode": 2 } } ],
        "outputs": { "wav": [ { "file": "out.wav", "pins": [ "t.Out" ] } ] } })");
    try {
        render(patch);
        ADD_FAILURE() << "a failed module went unnoticed";
    } catch (const HostError& problem) {
        EXPECT_NE(std::string(problem.what()).find("instance \"t\""), std::string::npos) << problem.what();
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.wav"));
    // The WAV was named in the patch, so this also rules out a temporary file left next to it.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename(), "patch.json");
}

TEST_F(RenderTest, TheCommandExitsNonZeroWithOneMessageLine) {
    const auto patch = write("bad.json", R"({ "duration": 1, "modules": [ { "name": "x", "module": "Nope" } ] })");
    const std::string command = std::string(VORLANE_BINARY) + " --plugin-dir " + VORLANE_TEST_PLUGIN_DIR + " render " +
                                patch.string() + " 2>" + (folder_ / "err.txt").string();
    // The value is a wait status and not the plain exit code, so it is only compared with 0.
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    std::ifstream errors(folder_ / "err.txt");
    std::string line;
    std::getline(errors, line);
    // A search from the end limited to position 0 matches only at the start of the line.
    EXPECT_EQ(line.rfind("vorlane: error: patch \"", 0), 0u) << line;
    EXPECT_NE(line.find("unknown module \"Nope\""), std::string::npos) << line;
    std::string more;
    // A second line that can be read, even an empty one, would make this fail.
    EXPECT_FALSE(std::getline(errors, more));
}

}  // namespace
}  // namespace vorlane::host
