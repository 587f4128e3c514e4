// `vorlane play PATCH`: a patch played live on JACK until --duration has passed or a signal ends
// it. The engine is built at JACK's rate and buffer size; the ports are the patch's "lv2"
// outputs (out_left, out_right) or its WAV pins (one port each) or the pins given with --out;
// its MIDI input is the "lv2" object's or --midi-in's. Files are written by render only.
#include <dlfcn.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>

#include "host/cli/commands.h"
#include "host/engine/audio_thread_watch.h"
#include "host/jack/jack_player.h"
#include "host/live/live_declaration.h"
#include "host/live/live_patch.h"
#include "host/patch/patch_json.h"
#include "host/text/host_error.h"
#include "host/text/printable_text.h"
#include "host/text/readable_number.h"

namespace vorlane::host::cli {

namespace {

struct PlayArguments {
    std::string patch;
    double duration = 0.0;  // 0: until a signal
    std::string server;
    std::string name = "vorlane";
    std::string midi_in;
    std::vector<std::string> outputs;
    std::vector<std::string> connect;
    std::string midi_from;
    bool no_connect = false;
};

// One JACK port: its name and the patch's audio outputs summed into it.
struct PortPlan {
    std::string name;
    std::vector<std::string> pins;
};

struct PlayPlan {
    Patch patch;
    std::vector<std::string> midi_in;
    std::vector<PortPlan> ports;
};

// A JACK port name from a pin's: "osc.Mix out" plays on "osc.Mix_out".
std::string portName(const std::string& pin) {
    std::string name;
    for (const char c : pin) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name;
}

// Each pin once; two pins whose port names would meet ("a.b c", "a.b_c") get "_2", "_3", ….
std::vector<PortPlan> onePortEach(const std::vector<std::string>& pins) {
    std::vector<PortPlan> ports;
    std::set<std::string> seen_pins;
    std::set<std::string> names;
    for (const std::string& pin : pins) {
        if (!seen_pins.insert(pin).second) continue;
        std::string name = portName(pin);
        for (int n = 2; names.contains(name); ++n) name = portName(pin) + "_" + std::to_string(n);
        names.insert(name);
        ports.push_back({name, {pin}});
    }
    return ports;
}

PlayPlan planPlay(const PlayArguments& arguments) {
    PlayPlan plan{readPatch(arguments.patch), {}, {}};
    if (!arguments.midi_in.empty()) plan.midi_in.push_back(arguments.midi_in);
    std::ifstream stream(arguments.patch);
    const nlohmann::json document = readPatchJson(stream);
    try {
        if (document.contains("lv2") && document["lv2"].is_object()) {
            const LiveDeclaration declared = readLiveDeclaration(document["lv2"]);
            if (plan.midi_in.empty()) plan.midi_in = declared.midi_in;
            plan.ports = {{"out_left", declared.left}, {"out_right", declared.right}};
        } else {
            std::vector<std::string> pins;
            for (const PatchOutput& output : plan.patch.outputs)
                if (output.kind == OutputKind::kWav) pins.insert(pins.end(), output.pins.begin(), output.pins.end());
            plan.ports = onePortEach(pins);
        }
        if (!arguments.outputs.empty()) plan.ports = onePortEach(arguments.outputs);
        if (plan.ports.empty())
            throw HostError(
                "nothing to play: no \"lv2\" object names its outputs and it has no WAV output; name the audio "
                "outputs to play with --out PIN");
    } catch (const HostError& problem) {
        throw HostError("patch \"" + arguments.patch + "\": " + problem.what());
    }
    return plan;
}

std::unique_ptr<LivePatch> buildLive(PlayPlan& plan, const PlayArguments& arguments, const CommonOptions& common,
                                     const JackPlayer& jack) {
    // The patch's own rate and block are render's; live, JACK sets them (events land by JACK's rate).
    plan.patch.sample_rate = jack.sampleRate();
    plan.patch.block_size = std::min(jack.bufferSize(), kMaxBlockSize);
    HostOptions options;
    options.plugin_folder = common.plugin_folder;
    options.sample_rate = plan.patch.sample_rate;
    options.block_size = plan.patch.block_size;
    options.data_root = plan.patch.data_root;
    options.on_warning = printWarning;
    try {
        auto live = std::make_unique<LivePatch>(plan.patch, options);
        for (const std::string& input : plan.midi_in) live->addMidiInput(input);
        for (const PortPlan& port : plan.ports) live->addOutput(port.pins);
        live->start();
        // From here on warnings arise on the audio thread (a module's path that names no file):
        // the engine keeps them and they are printed once the callbacks have stopped.
        live->host().engine().onWarning({});
        return live;
    } catch (const HostError& problem) {
        throw HostError("patch \"" + arguments.patch + "\": " + problem.what());
    }
}

void connectPorts(JackPlayer& jack, const PlayArguments& arguments) {
    if (!arguments.midi_from.empty()) {
        if (jack.midiPort().empty())
            throw HostError("--midi-from: the patch has no MIDI input (give one with --midi-in PIN)");
        jack.connect(arguments.midi_from, jack.midiPort());
    }
    if (arguments.no_connect) return;
    const std::vector<std::string> outputs = jack.outputPorts();
    const bool chosen = !arguments.connect.empty();
    const std::vector<std::string> targets = chosen ? arguments.connect : jack.playbackPorts();
    if (targets.empty()) {
        std::cerr << "vorlane: note: JACK has no system playback ports; the outputs stay unconnected\n";
        return;
    }
    if (chosen && outputs.size() > 1 && targets.size() != outputs.size())
        throw HostError("--connect names " + std::to_string(targets.size()) + " ports for " +
                        std::to_string(outputs.size()) + " outputs: name one port per output, in order");
    // One output goes to every port named (both speakers); several go one to one.
    if (outputs.size() == 1) {
        for (std::size_t t = 0; t < (chosen ? targets.size() : std::min<std::size_t>(2, targets.size())); ++t)
            jack.connect(outputs.front(), targets[t]);
        return;
    }
    for (std::size_t o = 0; o < outputs.size() && o < targets.size(); ++o) jack.connect(outputs[o], targets[o]);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The plug-in file a recorded stack passes through (innermost first), or "the host".
std::string whoseStack(void* const* stack, int depth, const std::filesystem::path& plugin_folder) {
    const std::string folder = std::filesystem::absolute(plugin_folder).lexically_normal().string() + "/";
    for (int i = 0; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(stack[i], &info) == 0 || info.dli_fname == nullptr) continue;
        const std::string file = std::filesystem::absolute(info.dli_fname).lexically_normal().string();
        if (file.rfind(folder, 0) == 0) return std::filesystem::path(file).filename().string();
    }
    return "the host";
}

// What the audio thread did that it must not, if the watch saw anything: how often, and where
// the first of each kind came from.
void reportWatch(const std::filesystem::path& plugin_folder) {
    const audio_thread::Tally tally = audio_thread::take();
    if (tally.total() == 0) return;
    std::string counts;
    std::string first;
    for (int kind = 0; kind < audio_thread::kEventKinds; ++kind) {
        if (tally.counts[kind] == 0) continue;
        const char* name = audio_thread::eventName(static_cast<audio_thread::Event>(kind));
        counts += (counts.empty() ? "" : ", ") + std::to_string(tally.counts[kind]) + " " + name +
                  (tally.counts[kind] == 1 ? "" : "s");
        if (tally.first_function[kind] != nullptr)
            first += std::string("; the first ") + name + " (" + tally.first_function[kind] + ") by " +
                     whoseStack(tally.first_stack[kind], tally.first_depth[kind], plugin_folder);
    }
    printWarning("the audio thread did what a real-time thread must not: " + counts + first);
}

// Waits for a signal, the end of --duration, or the patch or server failing; returns the signal
// that ended it, 0 otherwise.
int waitForTheEnd(const JackPlayer& jack, const sigset_t& signals, int64_t end_frame) {
    const timespec tick{0, 50'000'000};
    for (;;) {
        const int signal = sigtimedwait(&signals, nullptr, &tick);
        if (signal > 0) return signal;
        if (!jack.failure().empty()) throw HostError("the patch failed while playing: " + jack.failure());
        if (jack.serverGone()) throw HostError("the JACK server stopped");
        if (jack.rateChanged())
            throw HostError("JACK's sample rate changed while playing; play the patch again at the new rate");
        if (end_frame > 0 && jack.framesPlayed() >= end_frame) return 0;
    }
}

void play(const PlayArguments& arguments, const CommonOptions& common) {
    PlayPlan plan = planPlay(arguments);
    // Blocked here, so that JACK's threads inherit the mask and the signals reach sigtimedwait.
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const bool watch = audio_thread::prepare().empty();
    JackPlayer jack(arguments.name, arguments.server);
    std::vector<std::string> port_names;
    for (const PortPlan& port : plan.ports) port_names.push_back(port.name);
    std::unique_ptr<LivePatch> live = buildLive(plan, arguments, common, jack);
    const std::size_t warned = live->host().engine().warnings().size();  // before the audio thread runs
    jack.play(std::move(live), port_names);
    connectPorts(jack, arguments);
    if (!plan.patch.outputs.empty())
        std::cerr << "vorlane: note: play writes no files; the patch's outputs are written by vorlane render\n";
    const std::string midi = jack.midiPort().empty() ? "no MIDI input" : "MIDI in " + jack.midiPort();
    std::cout << "playing " << printableText(arguments.patch) << " on JACK at " << readableNumber(jack.sampleRate())
              << " Hz, " << jack.bufferSize() << " frames a cycle: " << joined(jack.outputPorts()) << "; " << midi
              << (arguments.duration > 0.0 ? "" : "; Ctrl-C ends") << std::endl;
    const auto end_frame = static_cast<int64_t>(std::llround(arguments.duration * jack.sampleRate()));
    const auto print_later_warnings = [&] {
        jack.stop();
        const auto& warnings = jack.live().host().engine().warnings();
        for (std::size_t w = warned; w < warnings.size(); ++w) printWarning(warnings[w]);
    };
    int signal = 0;
    try {
        signal = waitForTheEnd(jack, signals, end_frame);
    } catch (const HostError&) {
        print_later_warnings();
        throw;
    }
    print_later_warnings();
    const double seconds = static_cast<double>(jack.framesPlayed()) / jack.sampleRate();
    std::cout << (signal != 0 ? std::string("stopped by ") + (signal == SIGINT ? "Ctrl-C" : strsignal(signal)) + "; "
                              : std::string())
              << "played " << readableNumber(std::round(seconds * 1000.0) / 1000.0) << " s, " << jack.xruns()
              << (jack.xruns() == 1 ? " xrun" : " xruns");
    if (jack.currentBufferSize() != jack.bufferSize())
        std::cout << "; JACK's buffer changed to " << jack.currentBufferSize()
                  << " frames (the engine kept its blocks of " << std::min(jack.bufferSize(), kMaxBlockSize) << ")";
    std::cout << std::endl;
    if (watch) reportWatch(common.plugin_folder);
}

}  // namespace

Subcommand addPlayCommand(CLI::App& app, const CommonOptions& common) {
    auto arguments = std::make_shared<PlayArguments>();
    CLI::App* command = app.add_subcommand("play", "play a patch (JSON) live on JACK, its MIDI input a JACK port");
    command->add_option("PATCH", arguments->patch, "patch file")->required();
    command->add_option("--duration", arguments->duration, "seconds to play (default: until Ctrl-C)")
        ->check(CLI::PositiveNumber);
    command->add_option("--server", arguments->server, "the JACK server's name (default: JACK's default server)");
    command->add_option("--name", arguments->name, "the JACK client's name")->capture_default_str();
    command->add_option("--midi-in", arguments->midi_in,
                        "the MIDI input pin the JACK MIDI port feeds (default: the patch's lv2.midi_in)");
    command
        ->add_option("--out", arguments->outputs,
                     "an audio output pin to play on a port of its own (repeatable; replaces the patch's outputs)")
        ->allow_extra_args(false);
    auto* connect = command->add_option(
        "--connect", arguments->connect,
        "a JACK port the outputs go to, one per output in order (repeatable; default: the system playback ports)");
    connect->allow_extra_args(false);
    command->add_flag("--no-connect", arguments->no_connect, "connect the outputs to nothing")->excludes(connect);
    command->add_option("--midi-from", arguments->midi_from, "a JACK MIDI output port to connect to the MIDI input");
    return {command, [&common, arguments] { play(*arguments, common); }};
}

}  // namespace vorlane::host::cli
