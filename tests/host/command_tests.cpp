// The `vorlane` command as a user meets it: help, version and usage errors, the module list,
// info on plug-ins and built-ins, suggestions for names that match nothing, patch values in
// volts and by list entry, warnings about results that are silent or clip, and files that are
// the same bytes every time.
#include <cmath>
#include <cstring>

#include "command_fixture.h"
#include "host/outputs/wav_writer.h"

namespace vorlane::host {
namespace {

// This is the folder that vorlane() hands to --plugin-dir, kept as a std::string so that tests can
// join a file name or a command line to it. The list test expects the path printed for a plug-in
// to begin with exactly this text.
const std::string kPlugins = VORLANE_TEST_PLUGIN_DIR;

// The rows fix three exit statuses: 0 for help and version, 2 for a command line that cannot be
// understood, and 1 for a command that was understood but whose patch or module cannot be used.
TEST_F(CommandTest, HelpVersionAndUsageErrors) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // standard output holds this
        const char* err;  // the one line on standard error starts with this ("" for none)
    };
    // Each arguments string passes through the shell, so the quotes around No Such Module keep
    // three words together as one name. The "." in one row is the test's own folder, because run()
    // changes into it first.
    const Case cases[] = {
        {"", 0, "Usage: vorlane", ""},
        {"--help", 0, "Exit status: 0 done", ""},
        {"--version", 0, "vorlane " VORLANE_VERSION "\n", ""},
        {"render --help", 0, "-q,--quiet", ""},
        {"rendr x.json", 2, "",
         "vorlane: error: unknown command \"rendr\" (did you mean \"render\"?); vorlane --help lists the commands"},
        {"lst", 2, "", "vorlane: error: unknown command \"lst\" (did you mean \"list\"?)"},
        {"render", 2, "", "vorlane: error: PATCH is required; see vorlane render --help"},
        {"render a.json b.json", 2, "", "vorlane: error: The following argument was not expected: b.json"},
        {"--frobnicate", 2, "", "vorlane: error: The following argument was not expected: --frobnicate"},
        {"render missing.json", 1, "", "vorlane: error: cannot read patch \"missing.json\": does not exist"},
        {"render .", 1, "", "vorlane: error: cannot read patch \".\": is a folder, not a file"},
        {"info \"No Such Module\"", 1, "", "vorlane: error: unknown module \"No Such Module\""},
    };
    for (const Case& c : cases) {
        const CommandResult result = vorlane(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        // A newline in the expected text asks for an exact match of the whole output, so anything
        // printed besides the version fails that row. Without one the text is just searched for,
        // and since an empty string is found at position 0 of any output, the error rows leave
        // standard output unchecked.
        if (std::strchr(c.out, '\n') != nullptr)
            EXPECT_EQ(result.out, c.out) << c.arguments;
        else
            EXPECT_NE(result.out.find(c.out), std::string::npos) << c.arguments << ":\n" << result.out;
        // An empty expectation is strict here, unlike the one for standard output: a successful
        // command that prints even a warning fails.
        if (*c.err == '\0') {
            EXPECT_EQ(result.err, "") << c.arguments;
        } else {
            // This has to be an ASSERT, because the next line indexes the first element and would
            // read past an empty vector if nothing was printed. A failure ends the whole test, so
            // the rows after it are not run.
            ASSERT_EQ(result.errLines().size(), 1u) << c.arguments << ":\n" << result.err;
            // rfind with position 0 can match only at the start, which makes it a prefix test. The
            // expected text may therefore stop early, as the "lst" row does after its suggestion,
            // where the "rendr" row goes on to the hint about --help.
            EXPECT_EQ(result.errLines()[0].rfind(c.err, 0), 0u) << c.arguments << ":\n" << result.err;
        }
    }
}

// The header line is taken off first, so the rows that follow hold modules alone. A second run
// then checks that a plug-in folder that does not exist costs a warning, while the command still
// succeeds and lists the built-ins.
TEST_F(CommandTest, ListShowsEveryPlugInAndBuiltIn) {
    const CommandResult result = vorlane("list");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    std::istringstream lines(result.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("name ", 0), 0u) << header;
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    // Finds a module's row by its quoted name at the start of the line. The closing quote and
    // space belong to the match, so "Vorlane Test V2" cannot pick up a longer name such as
    // "Vorlane Test V22". For an unknown name it returns an empty string, in which every later
    // find fails, so the expectation reports it with the full output.
    const auto row = [&](const std::string& name) {
        for (const std::string& line : rows)
            if (line.rfind("\"" + name + "\" ", 0) == 0) return line;
        return std::string();
    };
    // The spaces on both sides of the digit matter: they match a column holding 2 alone, and not
    // the 2 in the module's name or in its file name, which would make the check pass whatever the
    // column says.
    EXPECT_NE(row("Vorlane Test V2").find(" 2 "), std::string::npos) << result.out;
    EXPECT_NE(row("Vorlane Test V2").find(kPlugins + "/vorlane_test_v2.so"), std::string::npos) << result.out;
    EXPECT_NE(row("Vorlane Test V3").find(" 3 "), std::string::npos) << result.out;
    EXPECT_NE(row("signal").find("built-in"), std::string::npos) << result.out;
    EXPECT_NE(row("wav-in").find("built-in"), std::string::npos) << result.out;

    // Goes through run() because vorlane() puts in its own --plugin-dir with the test plug-ins.
    // The name "nowhere" is relative to the test's folder, where nothing has created it.
    const CommandResult nowhere = run(std::string("'") + VORLANE_BINARY + "' list --plugin-dir nowhere");
    EXPECT_EQ(nowhere.status, 0);
    EXPECT_EQ(nowhere.err, "vorlane: warning: plug-in folder \"nowhere\" does not exist: only built-ins\n");
    EXPECT_NE(nowhere.out.find("\"signal\""), std::string::npos);
}

TEST_F(CommandTest, InfoDescribesBuiltInsAndShowsAudioDefaultsInBothUnits) {
    const CommandResult builtin = vorlane("info wav-in");
    EXPECT_EQ(builtin.status, 0);
    EXPECT_NE(builtin.out.find("interface: built-in"), std::string::npos) << builtin.out;
    EXPECT_NE(builtin.out.find("\"File\""), std::string::npos) << builtin.out;

    // A voice section and the note each voice has, though no file or registry holds them.
    const CommandResult voices = vorlane("info \"voice section\" \"voice note\"");
    // Both names were given to a single info call, so this status and the texts below cover the
    // two descriptions together.
    EXPECT_EQ(voices.status, 0);
    for (const char* shown : {"\"MIDI In\"", "\"Channel\"", "one audio output per name of the section's \"sums\"",
                              "\"Pitch\"", "\"Gate\"", "\"Velocity\"", "\"Active\""})
        EXPECT_NE(voices.out.find(shown), std::string::npos) << shown << "\n" << voices.out;

    const CommandResult units = vorlane("info \"Vorlane Test Units\"");
    EXPECT_EQ(units.status, 0);
    std::istringstream lines(units.out);
    // Keeps the row of this one pin, so that the default checked below cannot be found in some
    // other pin's row. If no line names the pin it stays empty and the check fails.
    std::string volt_row;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"Volt in\"") != std::string::npos) volt_row = line;
    // The default appears in both units: a sample value is a tenth of the voltage, so 5 V is 0.5.
    EXPECT_NE(volt_row.find(" 0.5 (5 V) "), std::string::npos) << units.out;
    EXPECT_NE(units.out.find("pitch 1 V per octave, 5 V = 440 Hz"), std::string::npos) << units.out;

    // Version-3 kinds: each row with its datatype code, and how a patch writes such values.
    const CommandResult v3 = vorlane("info \"Vorlane Test V3\"");
    // Expected texts that begin with a newline match only at the start of a line, which tells the
    // explanatory notes from the same words inside a pin's row.
    EXPECT_EQ(v3.status, 0);
    for (const char* shown :
         {"\"MIDI In\"", "2 MIDI", "10 blob", "8 integer", "\nMIDI: a patch event carries one message",
          "\nblob: a patch takes a list of bytes", "\ninteger: a patch takes a whole number"})
        EXPECT_NE(v3.out.find(shown), std::string::npos) << shown << "\n" << v3.out;
}

// Each row has one mistake, and validate must answer with one error line that holds the given
// text. Wrong case counts as a mistake for a module name, as "Signal" for "signal" shows.
TEST_F(CommandTest, NamesThatMatchNothingGetTheNearestKnownOnes) {
    struct Case {
        const char* patch_body;
        const char* says;
    };
    // The first two rows use the same patch to check two separate pieces of one message: its
    // beginning, and the suggestion that follows the plug-in folder's path.
    const Case cases[] = {
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V22" } ])",
         "unknown module \"Vorlane Test V22\": no plug-in in"},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V22" } ])", "(did you mean \"Vorlane Test V2\"?)"},
        {R"("modules": [ { "name": "s", "module": "Signal" } ])", "(did you mean \"signal\"?)"},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V2", "pins": { "Gane": 1 } } ])",
         "has no pin \"Gane\" (did you mean \"Gain\"?)"},
        {R"("modules": [ { "name": "t", "module": "Vorlane Test V2" } ], "conections": [])",
         "unknown key \"conections\" (did you mean \"connections\"?)"},
        {R"("modules": [ { "name": "osc", "module": "Vorlane Test V2" } ], "connections": [ [ "oc.Out", "osc.In" ] ])",
         "there is no instance \"oc\" (did you mean \"osc\"?)"},
        {R"("modules": [ { "name": "s", "module": "signal", "pins": { "Shape": "sin" } } ])",
         "unknown shape \"sin\" (did you mean \"sine\"?)"},
        {R"("modules": [ { "name": "s", "module": "signal", "pins": { "Shape": "sqr" } } ])",
         "unknown shape \"sqr\" (did you mean \"square\"?)"},  // the oscillators' spelling
        {R"("modules": [ { "name": "t", "module": "Vorlane Test Units", "pins": { "Quality": "HIGH" } } ])",
         "\"HIGH\" is not one of LOW=1, MED=2, HI=3 (did you mean \"HI\"?)"},
    };
    for (const Case& c : cases) {
        // The body is set between the duration and the closing brace, so each row must be a list
        // of complete top-level keys without a trailing comma. The file is written anew on every
        // round, replacing the last row's patch.
        write("bad.json", std::string("{ \"duration\": 0.1, ") + c.patch_body + " }");
        const CommandResult result = vorlane("validate bad.json");
        EXPECT_EQ(result.status, 1) << c.patch_body;
        // A single patch gives its error without a closing count, so one line is the right number
        // here; several patches would add a summary line.
        ASSERT_EQ(result.errLines().size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
}

// The list test shows this plug-in's file as vorlane_test_v2.so. Its name without the extension
// must work like the module's own name, both as an argument to info and as "module" in a patch.
TEST_F(CommandTest, APlugInFilesStemNamesItsModule) {
    const CommandResult info = vorlane("info vorlane_test_v2");
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("name:      \"Vorlane Test V2\""), std::string::npos) << info.out;
    write("stem.json",
          R"({ "duration": 0.01, "modules": [ { "name": "t", "module": "vorlane_test_v2" } ], "outputs": {} })");
    EXPECT_EQ(vorlane("validate stem.json").status, 0);
}

// "Out" = "Volt in" × "Quality" + "Steps" / 100, read back from the WAV.
TEST_F(CommandTest, PatchValuesInVoltsAndByListEntry) {
    struct Accepted {
        const char* pins;
        float out;
    };
    // Worked through the formula above, the second row is -2.5 V = -0.25 times HI = 3, giving
    // -0.75, and the third is 0.25 × 1 + 7 / 100 = 0.32. The first row leaves "Quality" out yet
    // expects a factor of 2, so it also pins the default to MED. The lower-case "low" shows that
    // entries match whatever their case.
    const Accepted accepted[] = {
        {R"("Volt in": "5 V")", 0.5f * 2.0f},
        {R"("Volt in": "-2.5V", "Quality": "HI")", -0.25f * 3.0f},
        {R"("Volt in": 0.25, "Quality": "low", "Steps": 7)", 0.25f * 1.0f + 7.0f / 100.0f},
        {R"("Quality": 3)", 0.5f * 3.0f},  // the default 5 V is 0.5
    };
    for (const Accepted& c : accepted) {
        write("ok.json", std::string(R"({ "duration": 0.01,
            "modules": [ { "name": "t", "module": "Vorlane Test Units", "pins": { )") +
                             c.pins +
                             R"( } } ], "outputs": { "wav": [ { "file": "ok.wav", "pins": [ "t.Out" ] } ] } })");
        const CommandResult result = vorlane("render -q ok.json");
        ASSERT_EQ(result.status, 0) << c.pins << ": " << result.err;
        const std::string bytes = read(folder_ / "ok.wav");
        ASSERT_GT(bytes.size(), 60u);
        float first = 0.0f;
        // The bytes are copied out rather than read through a float pointer, because offset 58 is
        // not a multiple of 4 and such a read would be misaligned.
        std::memcpy(&first, bytes.data() + 58, 4);  // the first sample, after the 58-byte header
        EXPECT_EQ(first, c.out) << c.pins;
    }
    // An event in volts lands at its sample.
    write("event.json", R"({ "duration": 0.01, "sample_rate": 1000,
        "modules": [ { "name": "t", "module": "Vorlane Test Units", "pins": { "Quality": 1 } } ],
        "events": [ { "time": 0.005, "pin": "t.Volt in", "value": "1 V" } ],
        "outputs": { "wav": [ { "file": "event.wav", "pins": [ "t.Out" ] } ] } })");
    ASSERT_EQ(vorlane("render -q event.json").status, 0);
    const std::string event_bytes = read(folder_ / "event.wav");
    // 0.01 s at 1000 samples per second makes 10 samples, and the event's 0.005 s falls on index
    // 5.
    float samples[10];
    // The exact size, 58 + 40 = 98 bytes, also guards the copy below, which reads 40 bytes after
    // the header.
    ASSERT_EQ(event_bytes.size(), 58u + sizeof samples);
    std::memcpy(samples, event_bytes.data() + 58, sizeof samples);
    // Just before the event the pin still has its default of 5 V, so the output is 0.5 × 1. From
    // index 5 on, 1 V gives 0.1 × 1.
    EXPECT_EQ(samples[4], 0.5f);
    EXPECT_EQ(samples[5], 0.1f);

    struct Refused {
        const char* pins;
        const char* says;
    };
    // The numbers sit just outside what is allowed: 0 is below the list's 1 to 3, and 8 is one
    // above the range 0..7. The others have the wrong form: a fraction or a name where a whole
    // number belongs, a foreign unit, and a unit without a number.
    const Refused refused[] = {
        {R"("Quality": 7)", "pin \"t.Quality\": 7 is not one of LOW=1, MED=2, HI=3"},
        {R"("Quality": 0)", "pin \"t.Quality\": 0 is not one of LOW=1, MED=2, HI=3"},
        {R"("Steps": 8)", "pin \"t.Steps\": 8 is outside its range 0..7"},
        {R"("Steps": "HI")", "pin \"t.Steps\" takes a whole number (range 0..7), not \"HI\""},
        {R"("Quality": 2.5)", "takes a whole number"},
        {R"("Volt in": "5 Hz")", "pin \"t.Volt in\" takes a sample value (0.5) or volts (\"5 V\"), not \"5 Hz\""},
        {R"("Volt in": "V")", "takes a sample value (0.5) or volts"},
    };
    for (const Refused& c : refused) {
        write("bad.json", std::string(R"({ "duration": 0.01,
            "modules": [ { "name": "t", "module": "Vorlane Test Units", "pins": { )") +
                              c.pins +
                              R"( } } ], "outputs": { "wav": [ { "file": "bad.wav", "pins": [ "t.Out" ] } ] } })");
        const CommandResult result = vorlane("render bad.json");
        EXPECT_EQ(result.status, 1) << c.pins;
        ASSERT_EQ(result.errLines().size(), 1u) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // A refused patch must leave nothing behind, so the error has to come before the WAV file
        // is created.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "bad.wav")) << c.pins;
    }
}

// A suspicious result is still a result: every row must exit with status 0, and the warnings must
// match in number, order and opening words.
TEST_F(CommandTest, SilentClippingOrMissingResultsEndWithAWarning) {
    struct Case {
        const char* patch;
        std::vector<const char*> warnings;  // each on a line of its own, in order
    };
    // The third row mixes a silent channel with one that is too loud, so the warning names the
    // channel instead of calling the whole file silent. In the row with "Volt in" at 5, the number
    // is taken as a sample value, and the default factor of 2 turns it into the peak of 10.
    const Case cases[] = {
        {R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal", "pins": { "Level": 0 } } ],
              "outputs": { "wav": [ { "file": "x.wav", "pins": [ "s.Out" ] } ] } })",
         {"vorlane: warning: outputs.wav \"x.wav\" is silent: every sample is 0",
          "vorlane: warning: outputs.wav \"x.wav\": instance \"s\" (signal) holds \"Level\" at 0 (unwired, no event), "
          "which "
          "silences its output"}},
        {R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal", "pins": { "Level": 0 } } ],
              "events": [ { "time": 0.005, "pin": "s.Level", "value": 0 } ],
              "outputs": { "wav": [ { "file": "x.wav", "pins": [ "s.Out" ] } ] } })",
         {"vorlane: warning: outputs.wav \"x.wav\" is silent: every sample is 0"}},  // sent an event: not static
        {R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal", "pins": { "Level": 1.5 } },
                                                { "name": "z", "module": "signal", "pins": { "Level": 0 } } ],
              "outputs": { "wav": [ { "file": "x.wav", "pins": [ "z.Out", "s.Out" ] } ] } })",
         {"vorlane: warning: outputs.wav \"x.wav\": channel 1 (\"z.Out\") is silent",
          "vorlane: warning: outputs.wav \"x.wav\": instance \"z\" (signal) holds \"Level\" at 0",
          "vorlane: warning: outputs.wav \"x.wav\" peaks at 1.5 on channel 2 (\"s.Out\"): above 1.0, it clips"}},
        {R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal" } ] })",
         {"vorlane: warning: patch \"x.json\" has no outputs: the render writes no WAV, PNG or log file"}},
        {R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal" } ], "outputs": {} })", {}},  // meant
        {R"({ "duration": 0.01, "modules": [ { "name": "t", "module": "Vorlane Test Units", "pins": { "Volt in": 5 } } ],
              "outputs": { "wav": [ { "file": "x.wav", "pins": [ "t.Out" ] } ] } })",
         {"vorlane: warning: pin \"t.Volt in\": 5 is a sample value (50 V); for volts write \"5 V\"",
          "vorlane: warning: outputs.wav \"x.wav\" peaks at 10 on channel 1"}},
        {R"({ "duration": 0.01, "data_root": "data",
              "modules": [ { "name": "g", "module": "Vorlane Test V3", "pins": { "Text In": "sub\\missing.qzw", "Audio In": 0.5 } } ],
              "outputs": { "wav": [ { "file": "x.wav", "pins": [ "g.Audio Out" ] } ] } })",
         {"vorlane: warning: instance \"g\" asked for \"sub\\missing.qzw\", which resolves to no file: tried \"",
          "vorlane: warning: instance \"g\" asked for \"sub\\file.txt\""}},  // the test module's GUI asks too
    };
    // The last row has to stay last: the check after the loop renders x.json once more and relies
    // on the patch that row left there.
    for (const Case& c : cases) {
        write("x.json", c.patch);
        const CommandResult result = vorlane("render -q x.json");
        EXPECT_EQ(result.status, 0) << c.patch << result.err;
        const std::vector<std::string> lines = result.errLines();
        // Comparing the counts first makes an extra warning fail, and keeps the loop below from
        // indexing past the end of the expected list.
        ASSERT_EQ(lines.size(), c.warnings.size()) << result.err;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.warnings[i], 0), 0u) << lines[i];
    }
    // The tried path is the full one, under the data root.
    EXPECT_NE(vorlane("render -q x.json").err.find((folder_ / "data/sub/missing.qzw\"").string()), std::string::npos);
}

TEST_F(CommandTest, ValidateChecksEveryPatchAndARenderWithoutOutputsSaysItRan) {
    write("good.json", R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal" } ], "outputs": {} })");
    write("bad.json", R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "sgnal" } ], "outputs": {} })");
    // The bad patch stands in the middle to show that checking goes on after a failure. The good
    // file is named twice and counted twice, which is why the summary says 1 of 3.
    const CommandResult both = vorlane("validate good.json bad.json good.json");
    EXPECT_EQ(both.status, 1);
    // Good patches are reported on standard output and bad ones on standard error, so each stream
    // can be compared without the other's lines.
    EXPECT_EQ(both.out, "good.json: ok\ngood.json: ok\n");
    const std::vector<std::string> lines = both.errLines();
    ASSERT_EQ(lines.size(), 2u) << both.err;
    EXPECT_EQ(lines[0].rfind("vorlane: error: patch \"bad.json\": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "vorlane: error: 1 of 3 patches are bad");
    EXPECT_EQ(vorlane("validate bad.json").errLines().size(), 1u);  // one patch: its error alone

    const CommandResult rendered = vorlane("render good.json");
    EXPECT_EQ(rendered.status, 0);
    EXPECT_EQ(rendered.out, "good.json: rendered, no outputs of its own\n");
    // With -q even the line saying that the patch was rendered goes away.
    EXPECT_EQ(vorlane("render -q good.json").out, "");
}

// One output has a noise channel, so equal bytes also require the noise to repeat exactly from one
// run to the next.
TEST_F(CommandTest, TheSameRenderGivesTheSameBytesAndSoxReadsThemWithoutAWarning) {
    write("p.json", R"({ "duration": 0.05, "sample_rate": 48000,
        "modules": [ { "name": "a", "module": "signal", "pins": { "Level": 0.5 } },
                     { "name": "b", "module": "signal", "pins": { "Shape": "noise", "Level": 0.25 } } ],
        "outputs": { "wav": [ { "file": "mono.wav", "pins": [ "a.Out" ] },
                              { "file": "three.wav", "pins": [ "a.Out", "b.Out", "a.Out" ] } ] } })");
    ASSERT_EQ(vorlane("render -q p.json").status, 0);
    const std::string mono = read(folder_ / "mono.wav");
    const std::string three = read(folder_ / "three.wav");
    sleep(1);  // a time stamp in the file would change now
    ASSERT_EQ(vorlane("render -q p.json").status, 0);
    EXPECT_EQ(read(folder_ / "mono.wav"), mono);
    EXPECT_EQ(read(folder_ / "three.wav"), three);
    // 0.05 s at 48000 samples per second is 2400 samples of 4 bytes each, so the mono file is 58 +
    // 9600 = 9658 bytes.
    EXPECT_EQ(mono.size(), 58u + 2400u * 4u);
    for (const char* file : {"mono.wav", "three.wav"}) {
        const CommandResult info = run(std::string("sox --i ") + file);
        EXPECT_EQ(info.status, 0) << "sox is needed by this test (scripts/setup installs it)";
        EXPECT_EQ(info.err, "") << file;
        EXPECT_NE(info.out.find("Sample Rate    : 48000"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("32-bit Floating Point PCM"), std::string::npos) << info.out;
        // The -n makes sox discard the audio, and its stat effect reports on standard error. That
        // stream is therefore never empty here, so the checks look for the word WARN in it, and
        // for the sample count as proof that the data was read.
        const CommandResult stat = run(std::string("sox ") + file + " -n stat");
        EXPECT_EQ(stat.status, 0);
        EXPECT_EQ(stat.err.find("WARN"), std::string::npos) << file << ": " << stat.err;
        EXPECT_NE(stat.err.find("Samples read:"), std::string::npos) << stat.err;
    }
}

// The "../out/a.wav" in the patch is resolved from the patch's own folder, patches, which leads to
// out/a.wav in the test's folder whichever folder the command runs in. Only the printed name
// depends on the working folder.
TEST_F(CommandTest, WrittenFilesAreNamedFromTheWorkingFolder) {
    write("patches/p.json", R"({ "duration": 0.01, "modules": [ { "name": "s", "module": "signal" } ],
        "outputs": { "wav": [ { "file": "../out/a.wav", "pins": [ "s.Out" ] } ] } })");
    std::filesystem::create_directories(folder_ / "out");
    const CommandResult inside = vorlane("render patches/p.json");
    EXPECT_EQ(inside.status, 0);
    EXPECT_EQ(inside.out, "wrote out/a.wav\n");
    // run() has already changed into the test's folder, so this second cd is relative to it. The
    // output is still captured, because run() redirects to full paths. From patches the file lies
    // outside the working folder, and so its full path is printed.
    const CommandResult outside =
        run("cd patches && '" + std::string(VORLANE_BINARY) + "' --plugin-dir '" + kPlugins + "' render p.json");
    EXPECT_EQ(outside.out, "wrote " + (folder_ / "out/a.wav").string() + "\n");
}

TEST_F(CommandTest, TheGeneratorWithoutItsSettingsFileSaysSoOnStandardError) {
    const std::filesystem::path program = folder_ / "QzTonecaster.exe";
    // The program looks for its settings beside itself, so it is copied into the test's folder,
    // where no such file exists. Running it where it was built could find one.
    std::filesystem::copy_file(VORLANE_GENERATOR_BINARY, program);
    // Adds read, write and execute for the owner and keeps the other permission bits, so that the
    // shell can start the copy.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    const CommandResult result = run("'" + program.string() + "'");
    const std::string settings = (folder_ / "QzTonecaster.ini").string();
    // The whole output is compared, including the space after the program's path and the blank
    // lines. The path appears in full because the command below the banner was started by its full
    // path.
    EXPECT_EQ(result.out, "Qz-Tonecaster - TALVERNA\nVersion 2.1 SSE2 - 03 2014\n" + program.string() + " \n" +
                              settings + "\n\n\nERROR -> bad data.qzw path!\n");
    // The detailed reason goes to standard error alone, leaving the text on standard output as it
    // is. "No such file or directory" is the system's own wording for a missing file.
    EXPECT_EQ(result.err, "QzTonecaster: cannot read the settings file " + settings +
                              ": No such file or directory; searched the program's own folder " +
                              folder_.path().string() +
                              "/ (the designer's export writes QzTonecaster.ini beside the program it names in "
                              "\"Exe Path\")\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace vorlane::host
