#pragma once
// The host as a library, for tests and tools. A test loads the real plug-in files:
//
//   vorlane::host::Host host;                          // plug-ins from the build's folder
//   host.add("osc", "QZ Oscillator 2");                // module name or id, or a plug-in path
//   host.add("src", "signal");                         // built-ins: "signal", "wav-in" (host/builtins/)
//   host.set("osc.Wave Quality", 3);                   // before start: the first value
//   host.connect("src.Out", "osc.Volt in");            // output -> input
//   host.at(512, "osc.Gate", 1.0);                     // an event at sample 512
//   host.record("osc.Mix out");                        // keep every sample of an audio output
//   host.run(4096);                                    // starts on first use, then runs 4096 samples
//   const std::vector<float>& out = host.recorded("osc.Mix out");
//   host.value("loader.Test1").number;                 // present value of a control pin
//   host.status("flt.In");                             // present status 0/1/2
//   host.panelMessages("designer");                    // what the processing side sent its panel
//   host.paint("designer", dc, 384, 66);               // draw the panel into a gdi device context
//
// Voice sections (host/engine/voice_section.h):
//
//   host.addVoices("voice", 8, {"Out"});               // the section: "voice.MIDI In", "voice.Out"
//   host.addToVoices("voice", "osc", "QZ Oscillator 2 nosync");  // copies voice.osc[1] … voice.osc[8]
//   host.connectInVoices("voice", "note.Pitch", "osc.Volt in");  // inside every voice
//   host.connectInVoices("voice", "ld.Test1", "osc.Test1");      // from a shared instance
//   host.sumInVoices("voice", "Out", "osc.Mix out");
//   host.set("voice.osc.Wide mod", 0.25);              // every copy; "voice.osc[2].Wide mod" one
//
// Each voice holds "note" (outputs "Pitch", "Gate", "Velocity", "Active"), numbered from 1 as
// its copies are.
//
// Pins are named "instance.pin name" with the exact pin text. Version-3 GUI pins that have no
// processing pin of the same name are reached the same way. Errors throw HostError with a
// message naming the culprit.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/engine/engine.h"
#include "host/engine/voice_section.h"
#include "host/plugins/plugin_folder.h"
#include "host/text/host_error.h"

namespace vorlane::host {

struct HostOptions {
    std::filesystem::path plugin_folder = defaultPluginFolder();
    // Set: the plug-in files come from this folder, shared with other hosts, so that each file
    // is loaded and described once for all of them (plugin_folder is then not read).
    std::shared_ptr<PluginFolder> plugins = nullptr;
    double sample_rate = 44100.0;
    int block_size = 1024;
    std::filesystem::path data_root;  // empty: names resolve against the working folder
    // Hears each problem that does not stop the run (a module that failed, a path that names
    // no file); they are kept in engine().warnings() as well.
    std::function<void(const std::string&)> on_warning = {};
};

struct PinRef {
    Instance* instance = nullptr;
    int index = 0;
    bool gui = false;  // a version-3 GUI-only pin
    const PinInfo* info = nullptr;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();

    Instance& add(const std::string& instance, const std::string& module);
    VoiceSection& addVoices(const std::string& section, int count, const std::vector<std::string>& sums);
    void addToVoices(const std::string& section, const std::string& member, const std::string& module);
    // `output` names a pin of the voice ("osc.Mix out") or of a shared instance; `input` one of the voice.
    void connectInVoices(const std::string& section, const std::string& output, const std::string& input);
    void sumInVoices(const std::string& section, const std::string& sum, const std::string& output);
    VoiceSection& voices(const std::string& section);
    void connect(const std::string& output, const std::string& input);
    // Before start: the pin's first value. After start: an event at the present clock.
    void set(const std::string& pin, const PinValue& value);  // MIDI: a message at the present clock
    void set(const std::string& pin, double number);
    void set(const std::string& pin, int number) { set(pin, static_cast<double>(number)); }  // so that 0 is a number
    void set(const std::string& pin, const std::string& text);
    void set(const std::string& pin, const char* text) { set(pin, std::string(text)); }
    void setBytes(const std::string& pin, std::vector<uint8_t> bytes);
    // An event at a sample clock (not earlier than the present clock once running).
    void at(int64_t sample, const std::string& pin, const PinValue& value);
    void at(int64_t sample, const std::string& pin, double number);
    void at(int64_t sample, const std::string& pin, int number) { at(sample, pin, static_cast<double>(number)); }
    void at(int64_t sample, const std::string& pin, const std::string& text);
    void record(const std::string& output);

    void start();
    void run(int64_t samples);
    int64_t clock() const { return engine_.clock(); }

    const std::vector<float>& recorded(const std::string& output) const;
    const float* buffer(const std::string& pin);  // the last block of an audio pin
    PinValue value(const std::string& pin);
    int status(const std::string& pin);
    const std::vector<PanelMessage>& panelMessages(const std::string& instance);
    bool paint(const std::string& instance, void* device_context, int width, int height);

    Instance& instance(const std::string& name);
    std::vector<std::string> instanceNames() const;
    PinRef pin(const std::string& reference);
    // A pin, or the same pin of every copy when the reference names a voice's instance
    // ("voice.osc.Cutoff").
    std::vector<PinRef> pins(const std::string& reference);
    // The name of one copy: "voice.osc[3]" (voices count from 1).
    static std::string copyName(const std::string& section, const std::string& member, int voice);
    Engine& engine() { return engine_; }

private:
    // set() once the value is known to fit the pin.
    void setFitting(const std::string& reference, const PinRef& target, const PinValue& value);
    void connectPins(const PinRef& from, const std::string& output, const PinRef& to, const std::string& input);
    void atFitting(int64_t sample, const std::string& reference, const PinRef& target, const PinValue& value);
    // A voice's pin by its name inside the voice ("osc.Mix out"), in copy `voice`; null when
    // `reference` names no instance of the voice. Errors name "section.member".
    std::optional<PinRef> voicePin(VoiceSection& section, const std::string& reference, int voice);
    Instance& addCopy(VoiceSection& section, int voice, const std::string& name, std::unique_ptr<Instance> made);
    std::unique_ptr<Instance> make(const std::string& instance, const std::string& module);

    HostOptions options_;
    std::shared_ptr<PluginFolder> plugins_;
    Engine engine_;
    std::map<std::string, std::vector<float>> recordings_;
    std::map<std::string, std::vector<std::string>> voice_members_;  // section: its instances' names
};

}  // namespace vorlane::host
