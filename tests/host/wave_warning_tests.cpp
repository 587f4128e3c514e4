// Wave loaders and oscillators meet only through shared blocks, so a wave that did not load is
// silence from both modules. `vorlane render` and `validate` name each cause: the instance, the
// file looked for and what differed. Run through the command with the real plug-ins.
#include <filesystem>
#include <limits>

#include "command_fixture.h"
#include "tests/support/wave_set.h"

namespace vorlane::host {
namespace {

// Writes a small set of wave files, builds patches with one loader and one oscillator, and reads
// the warnings that the built program prints about them. The constructor provides exactly the
// waves that the default patch needs, so each test causes a warning by changing a pin, a module or
// a file. Most texts are checked with both render and validate; the event test shows where the two
// differ.
class WaveWarningTest : public CommandTest {
protected:
    WaveWarningTest() {
        // A ramp from -0.5 upwards that crosses 0 at i = 256; the table number is ignored, so all
        // tables of a wave are alike.
        const auto ramp = [](int, int i) { return static_cast<float>(i) / 512.0f - 0.5f; };
        // Sine 0 serves the sub wave and saw 0 wave 1; the next line adds saw 1 for wave 2. All
        // are of quality 1, which is LOW.
        for (const int type : {0, 2}) waves_.writeWave({.quality = 1, .type = type, .number = 0, .sample = ramp});
        waves_.writeWave({.quality = 1, .type = 2, .number = 1, .sample = ramp});
    }
    // A loader and an oscillator of the sync pair at LOW, wave 1 saw 0, wave 2 saw 1, sub sine 0,
    // with `loader` and `oscillator` pins added (a null module leaves that instance out).
    std::string patch(const char* loader_pins, const char* osc_pins, const char* loader = "INIT QZ Oscillator 2",
                      const char* oscillator = "QZ Oscillator 2") const {
        // Added pins start with a comma and follow the defaults. A name given again, such as "Wave
        // Quality", relies on the JSON parser keeping the last of two equal keys, so the added
        // value replaces the default.
        std::string modules;
        if (loader != nullptr)
            modules += std::string(R"({ "name": "ld", "module": ")") + loader + R"(", "pins": { "Datas Path": ")" +
                       waves_.dataFile().string() +
                       R"(", "Wave Quality": "LOW", "Waveform 1": "saw", "Waveform 2": "saw", "Wave Number 2": 1)" +
                       loader_pins + " } }";
        if (oscillator != nullptr)
            modules += std::string(modules.empty() ? "" : ", ") + R"({ "name": "osc", "module": ")" + oscillator +
                       R"(", "pins": { "Wave Quality": "LOW")" + osc_pins + " } }";
        // The output refers to "osc" by name, so a patch that is to render needs the oscillator.
        return R"({ "duration": 0.05, "modules": [ )" + modules +
               R"( ], "outputs": { "wav": [ { "file": "m.wav", "pins": [ "osc.Mix out" ] } ] } })";
    }
    CommandResult vorlaneWithModules(const std::string& arguments) {
        return run(std::string("'") + VORLANE_BINARY + "' " + arguments);  // the build's own plug-in folder
    }
    test::WaveSetFolder waves_{"vorlane-wave-warnings"};
};

// The baseline for the other tests: with the default patch not even a warning may appear, so what
// they find comes from their own change.
TEST_F(WaveWarningTest, AMatchingPairWithEveryFileSaysNothing) {
    write("p.json", patch("", ""));
    const CommandResult result = vorlaneWithModules("render -q p.json");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

TEST_F(WaveWarningTest, EachCauseOfAMissingWaveIsNamed) {
    const std::string data = waves_.dataFolder().string();
    // The file lies in the folder for quality 1 while its header claims 2, so it is found but must
    // be rejected.
    waves_.writeWave({.quality = 1, .type = 3, .number = 5, .header_quality = 2.0f});
    // A single NaN, in table 2 at index 10, is enough to reject the whole wave.
    waves_.writeWave({.quality = 1, .type = 4, .number = 3, .sample = [](int table, int i) {
                          return table == 2 && i == 10 ? std::numeric_limits<float>::quiet_NaN() : 0.25f;
                      }});
    struct Case {
        const char* name;
        std::string patch;
        std::vector<std::string> said;  // each inside one warning line
    };
    // Where only the loader's quality is to be wrong, the oscillator is changed along with it;
    // otherwise the warning about differing qualities would come as well. The case "qualities
    // differ" changes the oscillator alone to get that one.
    const Case cases[] = {
        {"wave number with no file",
         patch(R"(, "Wave Number 1": 7)", ""),
         {"instance \"ld\" (INIT QZ Oscillator 2): wave 1 (\"Waveform 1\" saw (2), \"Wave Number 1\" 7, \"Wave "
          "Quality\" LOW (1)) did not load, so it is silent: no file \"" +
          data + "/osc-low/osc-saw-7.qzw\": no such file (osc-low holds saw 0, 1)"}},
        {"quality whose folder is missing",
         patch(R"(, "Wave Quality": "HI")", R"(, "Wave Quality": "HI")"),
         {"wave 1 (\"Waveform 1\" saw (2), \"Wave Number 1\" 0, \"Wave Quality\" HI (3)) did not load",
          "/osc-hi/osc-saw-0.qzw\": no such file (osc-hi holds no saw wave; saw 0 exists at LOW)",
          "the sub wave (\"Sub\" sine (0), \"Sub Number\" 0, \"Wave Quality\" HI (3)) did not load"}},
        {"header of another quality",
         patch(R"(, "Waveform 1": "sqr", "Wave Number 1": 5)", ""),
         {"wave 1 (\"Waveform 1\" sqr (3), \"Wave Number 1\" 5, \"Wave Quality\" LOW (1)) did not load, so it is "
          "silent: \"" +
          data + "/osc-low/osc-sqr-5.qzw\" says quality 2 in its header, not 1"}},
        {"tables damaged",
         patch(R"(, "Waveform 1": "free", "Wave Number 1": 3)", ""),
         {"wave 1 (\"Waveform 1\" free (4), \"Wave Number 1\" 3, \"Wave Quality\" LOW (1)) did not load, so it is "
          "silent: \"" +
          data + "/osc-low/osc-free-3.qzw\" holds a NaN or an infinity in its tables (float "}},
        {"data file missing",
         patch(R"(, "Datas Path": "elsewhere/data.qzw")", ""),
         {"instance \"ld\" (INIT QZ Oscillator 2): \"Datas Path\" \"" + (folder_ / "elsewhere/data.qzw").string() +
          "\" names no file that opens (no such file), so it loads no wave"}},
        {"qualities differ",
         patch("", R"(, "Wave Quality": "MED")"),
         {"instance \"osc\" (QZ Oscillator 2) reads its tables at \"Wave Quality\" MED (2) while \"ld\" loads LOW "
          "(1): it plays table data of the wrong length"}},
        {"no loader",
         patch("", "", nullptr),
         {"instance \"osc\" (QZ Oscillator 2) has no \"INIT QZ Oscillator 2\" to load its waves, so it plays empty "
          "tables: silence"}},
        {"loader of the other pair",
         patch("", "", "INIT QZ Oscillator 2 ns"),
         {"instance \"ld\" (INIT QZ Oscillator 2 ns) loads waves for \"QZ Oscillator 2 nosync\", but the patch has "
          "no such oscillator; \"osc\" is a \"QZ Oscillator 2\", which \"INIT QZ Oscillator 2\" feeds",
          "instance \"osc\" (QZ Oscillator 2) has no \"INIT QZ Oscillator 2\" to load its waves, so it plays empty "
          "tables: silence; \"ld\" is a \"INIT QZ Oscillator 2 ns\", which feeds \"QZ Oscillator 2 nosync\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("p.json", c.patch);
        // Both commands must name the cause and still exit with 0, as a silent wave is a warning
        // and not an error.
        for (const char* command : {"render -q p.json", "validate p.json"}) {
            const CommandResult result = vorlaneWithModules(command);
            EXPECT_EQ(result.status, 0) << command << result.err;
            for (const std::string& text : c.said)
                EXPECT_NE(result.err.find(text), std::string::npos) << command << "\n" << text << "\n" << result.err;
            // Every line on the error stream has to be a complete warning, so a message may not
            // spill onto a second line.
            for (const std::string& line : result.errLines()) EXPECT_EQ(line.rfind("vorlane: warning: ", 0), 0u);
        }
    }
}

TEST_F(WaveWarningTest, ARenderTrustsWhatTheLoaderDidOverASettingThatChangedLater) {
    // The wave number turns to a missing file by an event: validate knows only the first value,
    // the render sees where the loader ended.
    std::string text = patch("", "");
    // The events go in as a key of the patch itself, just before "outputs". At 0.02 s of 0.05 s,
    // wave 2 turns from saw 1 to saw 9, for which there is no file.
    text.insert(text.rfind(", \"outputs\""),
                R"(, "events": [ { "time": 0.02, "pin": "ld.Wave Number 2", "value": 9 } ])");
    write("p.json", text);
    // The starting values all have their files, so a check that does not run the patch has nothing
    // to report.
    EXPECT_EQ(vorlaneWithModules("validate p.json").err, "");
    EXPECT_NE(vorlaneWithModules("render -q p.json").err.find("/osc-low/osc-saw-9.qzw\": no such file"),
              std::string::npos);
}

// The list in the message gives the accepted names with their values, and the suggestion picks
// "sqr" for "square".
TEST_F(WaveWarningTest, TheSignalSourcesSpellingOfAWaveformIsSuggested) {
    write("p.json", patch(R"(, "Waveform 1": "square")", ""));
    EXPECT_NE(vorlaneWithModules("validate p.json")
                  .err.find("\"square\" is not one of sine=0, tri=1, saw=2, sqr=3, free=4 "
                            "(did you mean \"sqr\"?)"),
              std::string::npos);
}

}  // namespace
}  // namespace vorlane::host
