// The module notes as a user meets them through `vorlane` and the real plug-ins: what `info`
// and `list` say, the warning for an integer value outside its range, and the settings a
// silent output is blamed on.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/command_fixture.h"

namespace vorlane::host {

namespace {

class ReferenceTest : public CommandTest {
protected:
    // `vorlane` with the build's own plug-ins, found beside the program.
    CommandResult real(const std::string& arguments) {
        // The single quotes keep a program path with spaces in one piece.
        return run(std::string("'") + VORLANE_BINARY + "' " + arguments);
    }
};

TEST_F(ReferenceTest, InfoSaysWhatTheModuleAndEachPinAreFor) {
    struct Case {
        const char* module;
        std::vector<std::string> shown;
    };
    // Each text is looked for anywhere in the output, so order is not checked, but spacing is: the
    // blanks after "purpose:" belong to the match, and changing the column width breaks these
    // cases.
    const std::vector<Case> cases = {
        {"QZ-MOD VORLANE",
         {"purpose:   MIDI note router", "sleeps:    ", "what the pins do:\n", "\"Mode\"", "blocks every note",
          "other ", "\"Voices\"", "above 8", "acts as 8", "releases the oldest voice", "round robin"}},
        {"QZ-DIST5", {"At its default 0 the module is silent", "the default 1 V is x0.1", "x4 B"}},
        {"TonecasterGUI-DRAW", {"harmonic n gets this value / n", "\"Grp4 P10\""}},
        {"QZ MM", {"Output = (1 - Mod On) x Val x In + Mod On x Mod x Val x In"}},
        {"envelope", {"purpose:   attack-decay-sustain-release", "\"Release\""}},
    };
    for (const Case& c : cases) {
        // Double quotes, because a module name may contain a space, as "QZ MM" does.
        const CommandResult result = real(std::string("info \"") + c.module + "\"");
        EXPECT_EQ(result.status, 0) << c.module << "\n" << result.err;
        for (const std::string& text : c.shown)
            EXPECT_NE(result.out.find(text), std::string::npos) << c.module << ": " << text << "\n" << result.out;
    }
    // Every line of the pin meanings belongs to a pin of the table: the designer's 129 pins,
    // numbered ones included, all have theirs.
    const CommandResult designer = real("info TonecasterGUI-DRAW");
    // Without the heading, find returns npos and substr throws out_of_range, so the test fails
    // here and not at the count.
    const std::string meanings = designer.out.substr(designer.out.find("what the pins do:\n"));
    std::size_t pin_lines = 0;
    // Counts the lines that begin with two blanks and a quote. The heading's own newline is part
    // of the text, so the first pin line is matched too; lines indented in another way are not
    // counted.
    for (std::size_t at = meanings.find("\n  \""); at != std::string::npos; at = meanings.find("\n  \"", at + 1))
        ++pin_lines;
    EXPECT_EQ(pin_lines, 129u) << meanings;
}

TEST_F(ReferenceTest, ListShowsEachModulesPurpose) {
    const CommandResult result = real("list");
    EXPECT_EQ(result.status, 0) << result.err;
    std::istringstream lines(result.out);
    // The header is taken off first, so that it does not become a row.
    std::string header;
    std::getline(lines, header);
    EXPECT_NE(header.find(" purpose"), std::string::npos) << header;
    std::map<std::string, std::string> rows;
    // The key is the quoted name with both quotes: for "QZ-DIST5" the closing quote is at index 9,
    // so the first 10 characters are kept. In a line without a quote followed by a blank, npos + 1
    // wraps to 0 and the key is empty.
    for (std::string line; std::getline(lines, line);) rows[line.substr(0, line.find("\" ") + 1)] = line;
    // A missing row reads as an empty string through operator[], so the search fails and the whole
    // listing is printed.
    EXPECT_NE(rows["\"QZ-DIST5\""].find("waveshaping distortion"), std::string::npos) << result.out;
    EXPECT_NE(rows["\"signal\""].find("built-in"), std::string::npos) << result.out;
    EXPECT_NE(rows["\"signal\""].find("a test signal"), std::string::npos) << result.out;
}

TEST_F(ReferenceTest, AnIntegerOutsideItsRangeWarnsOnceWithTheRangeAndWhatTheValuesDo) {
    // Mode 2, Voices 99 and the first Rotate event lie outside their ranges; Steal 2, Channel -1
    // and the second event must pass without a warning.
    write("router.json", R"({
      "duration": 0.1,
      "modules": [ { "name": "router", "module": "QZ-MOD VORLANE",
                     "pins": { "Mode": 2, "Voices": 99, "Steal": 2, "Channel": -1 } } ],
      "events": [ { "time": 0.05, "pin": "router.Rotate", "value": 5 },
                  { "time": 0.06, "pin": "router.Rotate", "value": 1 } ],
      "outputs": {}
    })");
    // Checking and rendering must give the same warnings, and neither may fail because of them.
    for (const char* command : {"validate router.json", "render -q router.json"}) {
        const CommandResult result = real(command);
        EXPECT_EQ(result.status, 0) << command << "\n" << result.err;
        const std::vector<std::string> expected = {
            "vorlane: warning: pin \"router.Mode\": 2 is outside 0..1 (0 voice management on the incoming channel; "
            "1 copies every note onto channels 1..3 (as many as Voices, at most 3); other blocks every note)",
            "vorlane: warning: pin \"router.Voices\": 99 is outside 0..8 (0 no note passes; 1..8 that many voices; "
            "above 8 acts as 8)",
            "vorlane: warning: events[0] (router.Rotate): 5 is outside 0..1 (0 the lowest free voice; 1 round robin; "
            "other as 0)",
        };
        // The full list is compared, so an extra, repeated or reordered line fails as well.
        EXPECT_EQ(result.errLines(), expected) << command;
    }
}

TEST_F(ReferenceTest, ASilentOutputNamesTheStaticSettingsUpstreamThatSilenceIt) {
    struct Case {
        const char* name;
        // Spliced in after a trailing comma, so at least one module is required.
        const char* modules;
        // Follows the first connection directly: either empty or starting with its own comma.
        const char* connections;
        const char* blamed;  // the second warning line's end, or null: no cause named
    };
    // The first case leaves both Gain and Level at 0, and one line names the two together. In the
    // second, Gain is wired and Level is 1, so the blame moves upstream to the source's Level. In
    // the third, Gain and Level are 1 and the output is still silent, but no setting is named.
    const std::vector<Case> cases = {
        {"distortion at its defaults", R"({ "name": "dist", "module": "QZ-DIST5", "pins": { "Dist On": "on" } })", "",
         "instance \"dist\" (QZ-DIST5) holds \"Gain\" and \"Level\" at 0 (unwired, no event), which silences its "
         "output"},
        {"a gain wired from a source held at 0",
         R"({ "name": "dist", "module": "QZ-DIST5", "pins": { "Level": 1 } },
            { "name": "zero", "module": "signal", "pins": { "Level": 0 } })",
         R"(, [ "zero.Out", "dist.Gain" ])",
         "instance \"zero\" (signal) holds \"Level\" at 0 (unwired, no event), which silences its output"},
        {"nothing the host can tell",
         R"({ "name": "dist", "module": "QZ-DIST5", "pins": { "Dist On": "on", "Gain": 1, "Level": 1, "Boost in": 0 } })",
         "", nullptr},
    };
    // The tone plays at level 0.5 in every case, so the silence does not come from the input of
    // "dist".
    for (const Case& c : cases) {
        // A distortion beside the path, at its silent defaults, is no cause.
        write("silent.json", std::string(R"({ "duration": 0.1, "modules": [
              { "name": "tone", "module": "signal", "pins": { "Level": 0.5 } },
              { "name": "spare", "module": "QZ-DIST5" }, )") +
                                 c.modules + R"( ],
            "connections": [ [ "tone.Out", "dist.In" ] )" +
                                 c.connections + R"( ],
            "outputs": { "wav": [ { "file": "out.wav", "pins": [ "dist.Out" ] } ] } })");
        const CommandResult result = real("render -q silent.json");
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.err;
        const auto lines = result.errLines();
        // An assertion that stops the test, because the lines are indexed below.
        ASSERT_EQ(lines.size(), c.blamed != nullptr ? 2u : 1u) << c.name << "\n" << result.err;
        EXPECT_EQ(lines[0], "vorlane: warning: outputs.wav \"out.wav\" is silent: every sample is 0") << c.name;
        if (c.blamed != nullptr) {
            EXPECT_EQ(lines[1], std::string("vorlane: warning: outputs.wav \"out.wav\": ") + c.blamed) << c.name;
        }
        // "spare" has the same zero defaults as the first case but no connection, so its name may
        // not appear anywhere in the error output.
        EXPECT_EQ(result.err.find("spare"), std::string::npos) << c.name << "\n" << result.err;
    }
}

}  // namespace

}  // namespace vorlane::host
