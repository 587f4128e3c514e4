// Vorlane Synth in jalv (Debian's console LV2 host) on a private JACK server with the dummy
// backend: notes from our own JACK MIDI client come back from the synth's outputs at their
// pitches, and controls set on jalv's command line and at its prompt change the sound.
#include <gtest/gtest.h>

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

constexpr const char* kSynthUri = "urn:vorlane:lv2:synth";

// jalv running the synth as the JACK client "synth", its MIDI input fed by our client and its
// two outputs recorded by it. Everything stops (by process id) when the rig goes.
class JalvSynth {
public:
    // `controls`: "symbol=value" for jalv's -c.
    explicit JalvSynth(const std::vector<std::string>& controls = {}) : server_({48000, 256, folder_.path()}) {
        // Line-buffered, so that what jalv prints reaches the log as it happens.
        std::vector<std::string> argv{"stdbuf", "-oL", "jalv", "-n", "synth", "-x"};
        for (const std::string& c : controls) argv.insert(argv.end(), {"-c", c});
        argv.push_back(kSynthUri);
        std::map<std::string, std::string> env = server_.environment();
        env["LV2_PATH"] = VORLANE_LV2_PATH;
        jalv_ = std::make_unique<ChildProcess>(ChildProcess::Options{argv, env, folder_ / "jalv.log", true});
        recorder_ = std::make_unique<JackMidiRecorder>(server_.name(), "vorlane-test");
        if (!recorder_->waitForPorts("^synth:", 3, std::chrono::seconds(30)))
            throw std::runtime_error("jalv did not show the synth's three ports\n" + logs());
        recorder_->connect(recorder_->midiOut(), "synth:midi_in");
        recorder_->connect("synth:out_left", recorder_->input(0));
        recorder_->connect("synth:out_right", recorder_->input(1));
    }

    Recording play(const MidiSequence& sequence, double seconds) {
        if (!jalv_->running()) throw std::runtime_error("jalv ended\n" + logs());
        return recorder_->playAndRecord(sequence.messages(), seconds);
    }

    // A command at jalv's prompt ("symbol = value"); returns once jalv has printed `echo`.
    void command(const std::string& line, const std::string& echo) {
        const std::size_t before = countInLog(echo);
        jalv_->writeLine(line);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (countInLog(echo) == before) {
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error("jalv did not answer \"" + line + "\"\n" + logs());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The new value reaches the plug-in at jalv's next cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::string logs() const { return jalv_->logTail() + server_.logTail(); }
    int xruns() const { return recorder_->xruns(); }

private:
    std::size_t countInLog(const std::string& text) const {
        std::ifstream in(folder_ / "jalv.log");
        std::stringstream all;
        all << in.rdbuf();
        const std::string log = all.str();
        std::size_t count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }

    TempFolder folder_{"vorlane-jalv"};
    JackServer server_;
    std::unique_ptr<ChildProcess> jalv_;
    std::unique_ptr<JackMidiRecorder> recorder_;
};

TEST(JalvOnJack, PlaysNotesFromAJackMidiClientAtTheirPitches) {
    JalvSynth synth;
    // A3, C4 and E4 one after another (each released well before the next), then the three as a chord.
    MidiSequence sequence;
    sequence.note({57, 0.20, 0.45, 100}).note({60, 1.20, 0.45, 90}).note({64, 2.20, 0.45, 110});
    for (const int key : {57, 60, 64}) sequence.note({key, 3.20, 1.00, 100});
    const Recording recording = synth.play(sequence, 4.8);
    SCOPED_TRACE("xruns: " + std::to_string(synth.xruns()));

    expectSaneLevel(recording);
    expectNotesAtTheirPitches(recording, sequence.notes());
    // Silent before the first note; both outputs carry the same sum of the voices.
    EXPECT_LT(peakDb(recording.seconds(0, 0.0, 0.15)), -90.0);
    float difference = 0.0f;
    for (std::size_t i = 0; i < recording.frames(); ++i)
        difference = std::max(difference, std::fabs(recording.channels[0][i] - recording.channels[1][i]));
    EXPECT_EQ(difference, 0.0f);
    keepOnFailure(recording, "jalv-notes.wav");
}

TEST(JalvOnJack, ControlsSetOnItsCommandLineAndAtItsPromptChangeTheSound) {
    // The voices' level at half its default (0 dB) from the start.
    JalvSynth synth({"level=-6.0206"});
    MidiSequence note;
    note.note({57, 0.10, 0.90, 100});
    const auto rms_while_held = [&](const Recording& r) { return noteLevelsDb(r, note.notes()).front(); };
    const auto brightness_while_held = [&](const Recording& r) { return brightness(r.seconds(0, 0.2, 0.98)); };

    const Recording half = synth.play(note, 1.3);
    synth.command("level = 0", "level = 0.000000");
    const Recording full = synth.play(note, 1.3);
    // The filter's cutoff from 1.2 kHz down to 220 Hz, the note's own pitch.
    synth.command("cutoff = 220", "cutoff = 220.000000");
    const Recording dark = synth.play(note, 1.3);
    SCOPED_TRACE("xruns: " + std::to_string(synth.xruns()));

    for (const Recording* r : {&half, &full, &dark}) {
        expectSaneLevel(*r);
        expectNotesAtTheirPitches(*r, note.notes());
    }
    // The level is the amplifiers' gain in dB.
    EXPECT_NEAR(rms_while_held(full) - rms_while_held(half), 20.0 * std::log10(2.0), 0.2);
    // With the filter open the note is rich in upper partials; closed on its pitch, only the
    // fundamental is left: a sine's brightness.
    const double sine = 2.0 * std::sin(std::numbers::pi * keyFrequency(57) / 48000.0);
    EXPECT_GT(brightness_while_held(full), 1.5 * sine);
    EXPECT_NEAR(brightness_while_held(dark), sine, 0.1 * sine);
    keepOnFailure(half, "jalv-level-half.wav");
    keepOnFailure(full, "jalv-level-full.wav");
    keepOnFailure(dark, "jalv-cutoff-4.wav");
}

}  // namespace
}  // namespace vorlane::test::hosts
