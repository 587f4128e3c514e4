// `vorlane play` on a private JACK server with the dummy backend: the bundled synth patch played
// live, its MIDI input fed and its outputs recorded by our own JACK client; a run ended by a
// signal; and the one line a user gets without a server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/hosts/child_process.h"
#include "tests/hosts/jack_midi_recorder.h"
#include "tests/hosts/jack_server.h"
#include "tests/hosts/played_notes.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::hosts {
namespace {

const std::filesystem::path kSynthPatch = std::filesystem::path(VORLANE_LV2_BUNDLE_DIR) / "vorlane-synth.json";

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// `vorlane play` as the JACK client "player" on the test's server, and our client beside it.
class PlayOnJack {
public:
    // `ports`: how many the player shows once it plays.
    explicit PlayOnJack(std::vector<std::string> options, const std::filesystem::path& patch = kSynthPatch,
                        std::size_t ports = 3)
        : server_({48000, 256, folder_.path()}) {
        std::vector<std::string> argv{VORLANE_BINARY, "play", patch.string(), "--name", "player"};
        argv.insert(argv.end(), options.begin(), options.end());
        // Ours first, so that the player may be told to connect to it.
        recorder_ = std::make_unique<JackMidiRecorder>(server_.name(), "vorlane-test");
        player_ = std::make_unique<ChildProcess>(ChildProcess::Options{argv, server_.environment(), log(), false});
        if (!recorder_->waitForPorts("^player:", ports, std::chrono::seconds(30)))
            throw std::runtime_error("vorlane play did not show its ports\n" + logs());
    }

    std::filesystem::path log() const { return folder_ / "play.log"; }
    std::string logs() const { return player_->logTail() + server_.logTail(); }
    ChildProcess& player() { return *player_; }
    const JackServer& server() const { return server_; }
    JackMidiRecorder& recorder() { return *recorder_; }

private:
    TempFolder folder_{"vorlane-play"};
    JackServer server_;
    std::unique_ptr<ChildProcess> player_;
    std::unique_ptr<JackMidiRecorder> recorder_;
};

TEST(VorlanePlayOnJack, PlaysNotesFromAJackMidiClientAtTheirPitchesForItsDuration) {
    // Long enough for two recordings and a change of JACK's buffer size between them.
    PlayOnJack rig({"--duration", "8", "--no-connect"});
    JackMidiRecorder& recorder = rig.recorder();
    recorder.connect(recorder.midiOut(), "player:midi_in");
    recorder.connect("player:out_left", recorder.input(0));
    recorder.connect("player:out_right", recorder.input(1));
    MidiSequence sequence;
    sequence.note({57, 0.20, 0.45, 100}).note({64, 1.00, 0.45, 100});
    const Recording recording = recorder.playAndRecord(sequence.messages(), 1.8);
    SCOPED_TRACE("xruns: " + std::to_string(recorder.xruns()) + "\n" + rig.logs());

    expectSaneLevel(recording);
    expectNotesAtTheirPitches(recording, sequence.notes());
    EXPECT_LT(peakDb(recording.seconds(0, 0.0, 0.15)), -90.0);
    EXPECT_EQ(recording.channels[0], recording.channels[1]);
    keepOnFailure(recording, "play-notes.wav");

    // JACK's buffer grows to four engine blocks while it plays: the notes keep their pitches.
    ChildProcess resize(
        {{"jack_bufsize", "1024"}, rig.server().environment(), rig.log().parent_path() / "bufsize.log"});
    ASSERT_TRUE(resize.wait(std::chrono::seconds(10)));
    ASSERT_EQ(resize.exitCode(), 0) << resize.logTail();
    const Recording larger = recorder.playAndRecord(sequence.messages(), 1.8);
    expectSaneLevel(larger);
    expectNotesAtTheirPitches(larger, sequence.notes());
    keepOnFailure(larger, "play-notes-1024.wav");

    // It ends by itself after its duration, saying how long it played and how many xruns it met.
    ASSERT_TRUE(rig.player().wait(std::chrono::seconds(30))) << "still playing after its duration";
    EXPECT_EQ(rig.player().exitCode(), 0);
    const std::string log = readAll(rig.log());
    EXPECT_NE(log.find("played 8"), std::string::npos) << log;
    EXPECT_NE(log.find(" xrun"), std::string::npos) << log;
    EXPECT_NE(log.find("JACK's buffer changed to 1024 frames"), std::string::npos) << log;
    EXPECT_EQ(log.find("the audio thread did"), std::string::npos) << log;
}

// A patch without an "lv2" object plays its WAV pins, one port each, and its events at their
// times at JACK's rate (not at the patch's own): 330 Hz, then 440 Hz from 0.6 s.
TEST(VorlanePlayOnJack, PlaysTheWavPinsOfAPatchAndItsEventsAtJacksRate) {
    const TempFolder folder{"vorlane-play-patch"};
    std::ofstream(folder / "tone.json") << R"({
      "sample_rate": 192000, "duration": 10,
      "modules": [ { "name": "tone", "module": "signal", "pins": { "Frequency": 330, "Level": 0.25 } } ],
      "events": [ { "time": 0.6, "pin": "tone.Frequency", "value": 440 } ],
      "outputs": { "wav": [ { "file": "tone.wav", "pins": [ "tone.Out" ] } ] } })";
    PlayOnJack rig({"--duration", "4", "--connect", "vorlane-test:in_1"}, folder / "tone.json", 1);
    const Recording recording = rig.recorder().playAndRecord({}, 1.6);
    SCOPED_TRACE(rig.logs());
    EXPECT_NEAR(cents(pitchHz(recording.seconds(0, 1.2, 1.6), recording.rate), 440.0), 0.0, 3.0);
    EXPECT_LT(peakDb(recording.seconds(1, 0.0, 1.6)), -90.0);  // in_2: nothing goes there
    ASSERT_TRUE(rig.player().wait(std::chrono::seconds(30)));
    EXPECT_EQ(rig.player().exitCode(), 0);
    const std::string log = readAll(rig.log());
    EXPECT_NE(log.find("player:tone.Out"), std::string::npos) << log;
    EXPECT_NE(log.find("play writes no files"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder / "tone.wav"));
}

// The pins named on the command line: the MIDI input (fed from the port --midi-from names) and
// the outputs, one port each, connected in order by --connect.
TEST(VorlanePlayOnJack, TakesItsMidiInputAndOutputsFromTheCommandLine) {
    const TempFolder folder{"vorlane-play-pins"};
    std::ofstream(folder / "voice.json") << R"({ "duration": 1, "outputs": {},
      "modules": [ { "name": "mv", "module": "midi-voice" } ] })";
    PlayOnJack rig(
        {"--duration", "4", "--midi-in", "mv.MIDI In", "--out", "mv.Gate", "--out", "mv.Velocity", "--midi-from",
         "vorlane-test:midi_out", "--connect", "vorlane-test:in_1", "--connect", "vorlane-test:in_2"},
        folder / "voice.json", 3);
    MidiSequence sequence;
    sequence.note({60, 0.20, 0.50, 127});
    const Recording recording = rig.recorder().playAndRecord(sequence.messages(), 1.0);
    SCOPED_TRACE(rig.logs());
    const auto level = [&](std::size_t channel, double from, double to) {
        const std::span<const float> x = recording.seconds(channel, from, to);
        return std::make_pair(*std::min_element(x.begin(), x.end()), *std::max_element(x.begin(), x.end()));
    };
    EXPECT_EQ(level(0, 0.0, 0.15), std::make_pair(0.0f, 0.0f));   // the gate before the note
    EXPECT_EQ(level(0, 0.30, 0.65), std::make_pair(1.0f, 1.0f));  // while it is held
    EXPECT_EQ(level(0, 0.80, 1.00), std::make_pair(0.0f, 0.0f));  // after its release
    EXPECT_EQ(level(1, 0.30, 0.65), std::make_pair(1.0f, 1.0f));  // velocity 127 / 127
}

TEST(VorlanePlayOnJack, EndsCleanlyOnASignalWithItsXrunCount) {
    PlayOnJack rig({});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(rig.player().stop(), 0) << rig.logs();
    const std::string log = readAll(rig.log());
    EXPECT_NE(log.find("stopped by"), std::string::npos) << log;
    EXPECT_NE(log.find(" xrun"), std::string::npos) << log;
}

TEST(VorlanePlay, SaysInOneLineThatNoJackServerRunsAndHowToStartOne) {
    const TempFolder folder{"vorlane-play-none"};
    const std::string server = "vorlane-test-absent-" + std::to_string(getpid());
    ChildProcess play({{VORLANE_BINARY, "play", kSynthPatch.string(), "--duration", "1"},
                       {{"JACK_DEFAULT_SERVER", server}, {"JACK_NO_START_SERVER", "1"}},
                       folder / "play.log",
                       false});
    ASSERT_TRUE(play.wait(std::chrono::seconds(30)));
    EXPECT_EQ(play.exitCode(), 1);
    const std::string log = readAll(folder / "play.log");
    EXPECT_EQ(log, "vorlane: error: no JACK server named \"" + server + "\" is running; start one with `jackd -n " +
                       server + " -d alsa` (a sound card) or `jackd -n " + server + " -d dummy` (none)\n");
}

// Refused before JACK is asked: one line each, with the exit status of a bad patch (1) or of a
// wrong command line (2).
TEST(VorlanePlay, RefusesWhatCannotBePlayedBeforeReachingJack) {
    const TempFolder folder{"vorlane-play-refused"};
    std::ofstream(folder / "silent.json") << R"({ "duration": 1, "outputs": {},
      "modules": [ { "name": "tone", "module": "signal" } ] })";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {{(folder / "silent.json").string()}, 1, "nothing to play"},
        {{(folder / "missing.json").string()}, 1, "cannot read patch"},
        {{kSynthPatch.string(), "--no-connect", "--connect", "system:playback_1"}, 2, "excludes"},
        {{kSynthPatch.string(), "--duration", "0"}, 2, "--duration"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        std::vector<std::string> argv{VORLANE_BINARY, "play"};
        argv.insert(argv.end(), cases[i].arguments.begin(), cases[i].arguments.end());
        const std::filesystem::path log = folder / ("case-" + std::to_string(i) + ".log");
        ChildProcess play({argv, {{"JACK_DEFAULT_SERVER", "vorlane-test-absent"}, {"JACK_NO_START_SERVER", "1"}}, log});
        ASSERT_TRUE(play.wait(std::chrono::seconds(30)));
        EXPECT_EQ(play.exitCode(), cases[i].status);
        const std::string said = readAll(log);
        EXPECT_NE(said.find(cases[i].says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
}  // namespace vorlane::test::hosts
