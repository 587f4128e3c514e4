// `vorlane play` on a private JACK server with the dummy backend: the bundled synth patch played
// live, its MIDI input fed and its outputs recorded by our own JACK client; a run ended by a
// signal; and the one line a user gets without a server.
#include <gtest/gtest.h>

#include <unistd.h>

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
    explicit PlayOnJack(std::vector<std::string> options) : server_({48000, 256, folder_.path()}) {
        std::vector<std::string> argv{VORLANE_BINARY, "play", kSynthPatch.string(), "--name", "player"};
        argv.insert(argv.end(), options.begin(), options.end());
        player_ = std::make_unique<ChildProcess>(ChildProcess::Options{argv, server_.environment(), log(), false});
        recorder_ = std::make_unique<JackMidiRecorder>(server_.name(), "vorlane-test");
        if (!recorder_->waitForPorts("^player:", 3, std::chrono::seconds(30)))
            throw std::runtime_error("vorlane play did not show its three ports\n" + logs());
    }

    std::filesystem::path log() const { return folder_ / "play.log"; }
    std::string logs() const { return player_->logTail() + server_.logTail(); }
    ChildProcess& player() { return *player_; }
    JackMidiRecorder& recorder() { return *recorder_; }

private:
    TempFolder folder_{"vorlane-play"};
    JackServer server_;
    std::unique_ptr<ChildProcess> player_;
    std::unique_ptr<JackMidiRecorder> recorder_;
};

TEST(VorlanePlayOnJack, PlaysNotesFromAJackMidiClientAtTheirPitchesForItsDuration) {
    PlayOnJack rig({"--duration", "6", "--no-connect"});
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

    // It ends by itself after its duration, saying how long it played and how many xruns it met.
    ASSERT_TRUE(rig.player().wait(std::chrono::seconds(30))) << "still playing after its duration";
    EXPECT_EQ(rig.player().exitCode(), 0);
    const std::string log = readAll(rig.log());
    EXPECT_NE(log.find("played 6"), std::string::npos) << log;
    EXPECT_NE(log.find(" xrun"), std::string::npos) << log;
    EXPECT_EQ(log.find("the audio thread did"), std::string::npos) << log;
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

}  // namespace
}  // namespace vorlane::test::hosts
