#include "lv2/bundle_writer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "host/patch/patch_build.h"
#include "host/plugins/plugin_folder.h"
#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"
#include "lv2/patch_player.h"
#include "lv2/player_description.h"
#include "lv2/plugin_credits.h"
#include "lv2/port_table.h"
#include "lv2/synth_patch.h"
#include "lv2/synth_plugin.h"
#include "lv2/turtle.h"
#include "lv2/ui_description.h"

namespace vorlane::lv2 {

namespace {

// The volt has no LV2 unit of its own: it is described where it is used.
constexpr const char* kVoltUnit = "[ a units:Unit ; rdfs:label \"volt\" ; units:symbol \"V\" ; units:render \"%f V\" ]";

constexpr const char* kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix work: <http://lv2plug.in/ns/ext/worker#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n\n";

// The unit of a control port, and the properties that come with it.
std::string unitLines(PortUnit unit) {
    switch (unit) {
        case PortUnit::kVolt: return std::string("        units:unit ") + kVoltUnit + "\n";
        case PortUnit::kHertz: return "        lv2:portProperty pprops:logarithmic ;\n        units:unit units:hz\n";
        case PortUnit::kDecibel: return "        units:unit units:db\n";
        case PortUnit::kCoefficient: return "        units:unit units:coef\n";
        case PortUnit::kSecond: return "        lv2:portProperty pprops:logarithmic ;\n        units:unit units:s\n";
        case PortUnit::kOctave: return "        units:unit units:oct\n";
        case PortUnit::kSemitone: return "        units:unit units:semitone12TET\n";
        case PortUnit::kNone: break;
    }
    return "";
}

std::string pluginUri(const WrappedModule& module) { return std::string(kUriBase) + module.key; }

// The condition is worked out by the caller before the call, so a check that reads through the pin
// must come after the check that the pin exists.
void expect(bool condition, const WrappedModule& module, const PortRow& row, const char* what) {
    if (!condition)
        throw host::HostError(std::string("plug-in \"") + module.key + "\": pin \"" + row.pin + "\" " + what);
}

std::string describePort(const WrappedModule& module, const EffectPort& effect_port, const host::PinInfo* pin,
                         uint32_t index) {
    const PortRow& row = *effect_port.row;
    expect(pin != nullptr, module, row, "is not a pin of the module");
    const bool audio_in = pin->kind == host::PinKind::kAudio && pin->direction == host::Direction::kIn;
    std::ostringstream port;
    port << "[\n        lv2:index " << index << " ;\n        lv2:symbol "
         << turtleString(effectPortSymbol(module, effect_port)) << " ;\n        lv2:name "
         << turtleString(effectPortName(module, effect_port, pin->name)) << " ;\n";
    switch (row.role) {
        case PortRole::kAudioIn:
            expect(audio_in, module, row, "is not an audio input");
            port << groupMembership(pluginUri(module), true, module.channels, effect_port.channel)
                 << "        a lv2:AudioPort, lv2:InputPort\n";
            break;
        case PortRole::kAudioOut:
            expect(pin->kind == host::PinKind::kAudio && pin->direction == host::Direction::kOut, module, row,
                   "is not an audio output");
            port << groupMembership(pluginUri(module), false, module.channels, effect_port.channel)
                 << "        a lv2:AudioPort, lv2:OutputPort\n";
            break;
        case PortRole::kSignal: {
            expect(audio_in, module, row, "is not an audio input");
            expect(row.minimum <= row.default_value && row.default_value <= row.maximum, module, row,
                   "has its default outside its range");
            const PortRange range = portRange(row);
            port << "        a lv2:ControlPort, lv2:InputPort ;\n        lv2:default "
                 << turtleNumber(range.default_value) << " ;\n        lv2:minimum " << turtleNumber(range.minimum)
                 << " ;\n        lv2:maximum " << turtleNumber(range.maximum) << " ;\n"
                 << unitLines(row.unit);
            break;
        }
        case PortRole::kChoice: {
            expect(pin->kind == host::PinKind::kEnum && pin->direction == host::Direction::kIn, module, row,
                   "is not an enumeration input");
            const std::optional<ChoiceRange> range = choiceRange(row, pin->extra);
            expect(range.has_value(), module, row, "has no list of choices naming its default entry");
            expect(!row.toggle || (range->minimum == 0 && range->maximum == 1), module, row, "is not an off/on list");
            port << "        a lv2:ControlPort, lv2:InputPort ;\n        lv2:portProperty lv2:integer, "
                 << (row.toggle ? "lv2:toggled" : "lv2:enumeration") << " ;\n        lv2:default "
                 << turtleNumber(static_cast<float>(range->default_value)) << " ;\n        lv2:minimum "
                 << range->minimum << " ;\n        lv2:maximum " << range->maximum << " ;\n        lv2:scalePoint";
            const host::EnumList list = host::EnumList::parse(pin->extra);
            const char* separator = " ";
            for (const auto& entry : list.entries()) {
                port << separator << "[ rdfs:label " << turtleString(entry.name) << " ; rdf:value " << entry.value
                     << " ]";
                separator = ",\n            ";
            }
            port << "\n";
            break;
        }
    }
    port << "    ]";
    return port.str();
}

// The instrument: its ports from the "lv2" object of the bundled patch, checked against the
// patch built with the bundle's modules.
std::string describeSynth(const std::filesystem::path& bundle) {
    SynthPatch synth = readSynthPatch(bundle / kSynthPatch);
    host::HostOptions options;
    options.plugin_folder = bundle / kModuleFolder;
    options.data_root = synth.patch.data_root;
    host::Host host(options);
    host::buildPatch(synth.patch, host);
    checkSynthPatch(synth, host);

    const std::string uri = std::string(kUriBase) + kSynthKey;
    std::ostringstream plugin;
    plugin << kPrefixes << projectDescription() << portGroup(uri, false, 2, false) << "<" << uri
           << ">\n    a lv2:Plugin, lv2:InstrumentPlugin ;\n"
           << pluginCredits("Vorlane Synth")
           << "    rdfs:comment \"The bundled Vorlane patch: MIDI through the note router into its voices\" ;\n"
              "    pg:mainOutput <"
           << uri
           << "#out> ;\n"
              "    lv2:requiredFeature urid:map ;\n"
              "    lv2:optionalFeature lv2:hardRTCapable, opts:options, work:schedule ;\n"
              "    lv2:extensionData work:interface ;\n"
              "    opts:supportedOption bufsz:maxBlockLength ;\n    lv2:port [\n        lv2:index "
           << kSynthMidiPort
           << " ;\n        lv2:symbol \"midi_in\" ;\n        lv2:name \"MIDI In\" ;\n"
              "        a atom:AtomPort, lv2:InputPort ;\n        atom:bufferType atom:Sequence ;\n"
              "        atom:supports midi:MidiEvent ;\n        lv2:designation lv2:control\n    ]";
    for (const auto& [index, symbol, name, channel] :
         {std::tuple{kSynthLeftPort, "out_left", "Left", 0}, std::tuple{kSynthRightPort, "out_right", "Right", 1}})
        plugin << ", [\n        lv2:index " << index << " ;\n        lv2:symbol \"" << symbol
               << "\" ;\n        lv2:name \"" << name << "\" ;\n"
               << groupMembership(uri, false, 2, channel) << "        a lv2:AudioPort, lv2:OutputPort\n    ]";
    uint32_t index = kSynthFirstControl;
    for (const SynthControl& control : synth.controls) {
        plugin << ", [\n        lv2:index " << index++ << " ;\n        lv2:symbol " << turtleString(control.symbol)
               << " ;\n        lv2:name " << turtleString(control.name)
               << " ;\n        a lv2:ControlPort, lv2:InputPort ;\n        lv2:default "
               << turtleNumber(control.default_value) << " ;\n        lv2:minimum " << turtleNumber(control.minimum)
               << " ;\n        lv2:maximum " << turtleNumber(control.maximum) << " ;\n";
        if (control.unit == PortUnit::kNone) {
            const host::PinInfo& pin = *host.pins(control.pins.front()).front().info;
            plugin << "        lv2:portProperty lv2:integer, lv2:enumeration ;\n        lv2:scalePoint";
            const char* separator = " ";
            const host::EnumList list = host::EnumList::parse(pin.extra);
            for (const auto& entry : list.entries()) {
                plugin << separator << "[ rdfs:label " << turtleString(entry.name) << " ; rdf:value " << entry.value
                       << " ]";
                separator = ",\n            ";
            }
            plugin << "\n    ]";
        } else {
            plugin << unitLines(control.unit) << "    ]";
        }
    }
    if (!synth.sounds.empty()) {
        plugin << ", [\n        lv2:index " << index++ << " ;\n        lv2:symbol " << turtleString(kSoundSymbol)
               << " ;\n        lv2:name \"Sound\" ;\n        a lv2:ControlPort, lv2:InputPort ;\n"
                  "        lv2:default 0 ;\n        lv2:minimum 0 ;\n        lv2:maximum "
               << synth.sounds.size() - 1
               << " ;\n        lv2:portProperty lv2:integer, lv2:enumeration ;\n        lv2:scalePoint";
        const char* separator = " ";
        for (std::size_t s = 0; s < synth.sounds.size(); ++s) {
            plugin << separator << "[ rdfs:label " << turtleString(synth.sounds[s].name) << " ; rdf:value " << s
                   << " ]";
            separator = ",\n            ";
        }
        plugin << "\n    ]";
    }
    plugin << ", " << notifyPortTurtle(index) << uiLinkTurtle() << " .\n";
    return plugin.str();
}

std::string presetUri(const SynthPreset& preset) {
    return std::string(kUriBase) + kSynthKey + "#preset-" + portSymbol(preset.label);
}

std::string presetFile(const SynthPreset& preset) { return "preset-" + portSymbol(preset.label) + ".ttl"; }

// One preset: the sound and a value for every control (its default where the preset names none).
std::string describePreset(const SynthPatch& synth, const SynthPreset& preset) {
    std::ostringstream text;
    text << kPrefixes << "<" << presetUri(preset) << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << kUriBase
         << kSynthKey << "> ;\n    rdfs:label " << turtleString(preset.label)
         << " ;\n    lv2:port [\n        lv2:symbol " << turtleString(kSoundSymbol) << " ;\n        pset:value "
         << preset.sound << ".0\n    ]";
    for (const SynthControl& control : synth.controls) {
        float value = control.default_value;
        for (const auto& [symbol, given] : preset.values)
            if (symbol == control.symbol) value = given;
        text << ", [\n        lv2:symbol " << turtleString(control.symbol) << " ;\n        pset:value "
             << turtleNumber(value) << "\n    ]";
    }
    text << " .\n";
    return text.str();
}

// Replaces an existing file. Binary mode keeps the line ends the same on every platform.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing comes before the test because buffered text may fail only when it is flushed. The
    // one test then covers a failed open, write or close.
    out.close();
    if (!out) throw host::HostError("cannot write \"" + file.string() + "\"");
}

}  // namespace

void writeBundleDescription(const std::filesystem::path& bundle) {
    host::PluginFolder modules(bundle / kModuleFolder);
    std::ostringstream manifest;
    manifest << kPrefixes << "<" << kUriBase << kSynthKey << ">\n    a lv2:Plugin ;\n    lv2:binary <" << kBinary
             << "> ;\n    rdfs:seeAlso <" << kSynthKey << ".ttl> .\n\n"
             << uiManifestTurtle();
    writeFile(bundle / "ui.ttl", uiTurtle({std::string(kUriBase) + kSynthKey, std::string(kUriBase) + kPlayerKey,
                                           std::string(kUriBase) + kPlayerFxKey}));
    writeFile(bundle / (std::string(kSynthKey) + ".ttl"), describeSynth(bundle));
    const SynthPatch synth = readSynthPatch(bundle / kSynthPatch);
    for (const SynthPreset& preset : synth.presets) {
        manifest << "<" << presetUri(preset) << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << kUriBase << kSynthKey
                 << "> ;\n    rdfs:seeAlso <" << presetFile(preset) << "> .\n\n";
        writeFile(bundle / presetFile(preset), describePreset(synth, preset));
    }
    for (const char* key : {kPlayerKey, kPlayerFxKey}) {
        manifest << "<" << kUriBase << key << ">\n    a lv2:Plugin ;\n    lv2:binary <" << kBinary
                 << "> ;\n    rdfs:seeAlso <" << key << ".ttl> .\n\n";
        writeFile(bundle / (std::string(key) + ".ttl"), describePlayer(std::string(key) == kPlayerFxKey));
    }
    for (const WrappedModule& module : wrappedModules()) {
        const auto library = modules.find((bundle / kModuleFolder / module.file).string());
        const host::ModuleInfo& info = library->info();
        if (info.name != module.module)
            throw host::HostError(std::string("plug-in \"") + module.key + "\": \"" + module.file + "\" holds \"" +
                                  info.name + "\", not \"" + module.module + "\"");
        const std::string ttl = std::string(module.key) + ".ttl";
        manifest << "<" << pluginUri(module) << ">\n    a lv2:Plugin ;\n    lv2:binary <" << kBinary
                 << "> ;\n    rdfs:seeAlso <" << ttl << "> .\n\n";

        const std::string uri = pluginUri(module);
        std::ostringstream plugin;
        plugin << kPrefixes << projectDescription() << portGroup(uri, true, module.channels, false)
               << portGroup(uri, false, module.channels, true) << "<" << uri
               << ">\n    a lv2:Plugin, lv2:" << module.lv2_class << " ;\n"
               << pluginCredits(module.name) << "    rdfs:comment " << turtleString(info.about)
               << " ;\n    pg:mainInput <" << uri << "#in> ;\n    pg:mainOutput <" << uri
               << "#out> ;\n    lv2:optionalFeature lv2:hardRTCapable, urid:map, opts:options ;\n"
                  "    opts:supportedOption bufsz:maxBlockLength ;\n    lv2:port ";
        const std::vector<EffectPort> ports = effectPorts(module);
        for (uint32_t index = 0; index < ports.size(); ++index)
            plugin << (index == 0 ? "" : ", ")
                   << describePort(module, ports[index], info.findPin(ports[index].row->pin), index);
        plugin << " .\n";
        writeFile(bundle / ttl, plugin.str());
    }
    writeFile(bundle / "manifest.ttl", manifest.str());
}

}  // namespace vorlane::lv2
