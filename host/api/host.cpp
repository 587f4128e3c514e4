#include "host/api/host.h"

#include <algorithm>

#include "host/builtins/registry.h"
#include "host/instances/instance_v2.h"
#include "host/instances/instance_v3.h"
#include "host/pins/value_fit.h"
#include "host/text/nearest_names.h"

namespace vorlane::host {

Host::Host(HostOptions options)
    : options_(options),
      plugins_(options.plugins ? options.plugins : std::make_shared<PluginFolder>(options.plugin_folder)),
      engine_(EngineSettings{options.sample_rate, options.block_size, options.data_root}) {
    engine_.onWarning(options_.on_warning);
}

Host::~Host() { engine_.stop(); }

std::unique_ptr<Instance> Host::make(const std::string& instance, const std::string& module) {
    if (const BuiltinModule* builtin = findBuiltin(module)) return builtin->make(engine_, instance);
    auto library = plugins_->find(module, builtinNames());
    if (library->info().version == 3) return std::make_unique<InstanceV3>(engine_, instance, library);
    return std::make_unique<InstanceV2>(engine_, instance, library);
}

Instance& Host::add(const std::string& instance, const std::string& module) {
    if (instance.empty() || instance.find('.') != std::string::npos)
        throw HostError("instance name \"" + instance + "\" must be non-empty and without '.'");
    if (engine_.find(instance) != nullptr) throw HostError("instance name \"" + instance + "\" is used twice");
    return engine_.add(make(instance, module));
}

std::string Host::copyName(const std::string& section, const std::string& member, int voice) {
    return section + "." + member + "[" + std::to_string(voice) + "]";
}

VoiceSection& Host::voices(const std::string& section) {
    auto* found = dynamic_cast<VoiceSection*>(engine_.find(section));
    if (found == nullptr) throw HostError("there is no voice section \"" + section + "\"");
    return *found;
}

VoiceSection& Host::addVoices(const std::string& section, int count, const std::vector<std::string>& sums) {
    if (section.empty() || section.find_first_of(".[]") != std::string::npos)
        throw HostError("voice section name \"" + section + "\" must be non-empty and without '.', '[' or ']'");
    if (engine_.find(section) != nullptr) throw HostError("instance name \"" + section + "\" is used twice");
    auto& made = static_cast<VoiceSection&>(engine_.add(std::make_unique<VoiceSection>(engine_, section, count, sums)));
    voice_members_[section] = {"note"};
    for (int v = 0; v < count; ++v)
        addCopy(made, v, "note", std::make_unique<VoiceNote>(engine_, copyName(section, "note", v + 1)));
    return made;
}

Instance& Host::addCopy(VoiceSection& section, int voice, const std::string& /*name*/, std::unique_ptr<Instance> made) {
    Instance& added = engine_.add(std::move(made));
    section.addMember(voice, added);
    return added;
}

void Host::addToVoices(const std::string& section, const std::string& member, const std::string& module) {
    VoiceSection& target = voices(section);
    if (member.empty() || member.find_first_of(".[]") != std::string::npos)
        throw HostError("instance name \"" + section + "." + member +
                        "\" must be non-empty and without '.', '[' or ']'");
    std::vector<std::string>& members = voice_members_[section];
    if (std::find(members.begin(), members.end(), member) != members.end())
        throw HostError("instance name \"" + section + "." + member + "\" is used twice" +
                        (member == "note" ? " (every voice has its \"note\")" : ""));
    for (int v = 0; v < target.count(); ++v) addCopy(target, v, member, make(copyName(section, member, v + 1), module));
    members.push_back(member);
}

std::optional<PinRef> Host::voicePin(VoiceSection& section, const std::string& reference, int voice) {
    const std::vector<std::string>& members = voice_members_[section.name()];
    for (std::size_t dot = reference.find('.'); dot != std::string::npos; dot = reference.find('.', dot + 1)) {
        const std::string member = reference.substr(0, dot);
        if (std::find(members.begin(), members.end(), member) == members.end()) continue;
        Instance& copy = instance(copyName(section.name(), member, voice + 1));
        const std::string name = reference.substr(dot + 1);
        if (const PinInfo* info = copy.info().findPin(name)) return PinRef{&copy, info->index, false, info};
        if (const PinInfo* info = copy.info().findGuiPin(name)) return PinRef{&copy, info->index, true, info};
        std::vector<std::string> pin_names;
        for (const PinInfo& pin : copy.info().pins) pin_names.push_back(pin.name);
        for (const PinInfo& pin : copy.info().gui_pins) pin_names.push_back(pin.name);
        throw HostError("instance \"" + section.name() + "." + member + "\" (" + copy.info().name + ") has no pin \"" +
                        name + "\"" + didYouMean(name, pin_names));
    }
    return std::nullopt;
}

void Host::connectInVoices(const std::string& section, const std::string& output, const std::string& input) {
    VoiceSection& target = voices(section);
    for (int v = 0; v < target.count(); ++v) {
        const std::optional<PinRef> inside = voicePin(target, output, v);
        const PinRef from = inside ? *inside : pin(output);
        const std::optional<PinRef> to = voicePin(target, input, v);
        if (!to) {
            const std::string name = input.substr(0, input.find('.'));
            throw HostError("\"" + input + "\" names no instance of voice section \"" + section + "\"" +
                            didYouMean(name, voice_members_[section]));
        }
        const std::string where = inside ? section + "." + output : output;
        connectPins(from, where, *to, section + "." + input);
    }
}

void Host::sumInVoices(const std::string& section, const std::string& sum, const std::string& output) {
    VoiceSection& target = voices(section);
    const PinInfo* sum_pin = target.info().findPin(sum);
    if (sum_pin == nullptr || sum_pin->index < VoiceSection::kFirstSum)
        throw HostError("voice section \"" + section + "\" has no sum \"" + sum + "\"");
    for (int v = 0; v < target.count(); ++v) {
        const std::optional<PinRef> from = voicePin(target, output, v);
        if (!from)
            throw HostError("sum \"" + section + "." + sum + "\": \"" + output + "\" names no instance of the voice");
        if (from->gui || from->info->direction != Direction::kOut || from->info->kind != PinKind::kAudio)
            throw HostError("sum \"" + section + "." + sum + "\": \"" + section + "." + output +
                            "\" is not an audio output");
        target.addSum(sum_pin->index - VoiceSection::kFirstSum, v, *from->instance, from->index);
    }
}

PinRef Host::pin(const std::string& reference) {
    // The instance name is the part before a '.', trying each '.' (pin names may hold dots;
    // copies in a voice section hold one: "voice.osc[2]").
    const Instance* section = nullptr;
    for (std::size_t dot = reference.find('.'); dot != std::string::npos; dot = reference.find('.', dot + 1)) {
        Instance* found = engine_.find(reference.substr(0, dot));
        if (found == nullptr) continue;
        const std::string name = reference.substr(dot + 1);
        if (const PinInfo* info = found->info().findPin(name)) return {found, info->index, false, info};
        if (const PinInfo* info = found->info().findGuiPin(name)) return {found, info->index, true, info};
        if (dynamic_cast<const VoiceSection*>(found) != nullptr) {
            section = found;
            continue;
        }
        std::vector<std::string> pin_names;
        for (const PinInfo& pin : found->info().pins) pin_names.push_back(pin.name);
        for (const PinInfo& pin : found->info().gui_pins) pin_names.push_back(pin.name);
        throw HostError("instance \"" + found->name() + "\" (" + found->info().name + ") has no pin \"" + name + "\"" +
                        didYouMean(name, pin_names));
    }
    if (section != nullptr) {
        const std::string rest = reference.substr(section->name().size() + 1);
        const std::string member = rest.substr(0, rest.find('.'));
        const std::vector<std::string>& members = voice_members_[section->name()];
        if (std::find(members.begin(), members.end(), member) != members.end())
            throw HostError("\"" + reference + "\" is a pin of every voice: name one copy (\"" +
                            copyName(section->name(), member, 1) + rest.substr(member.size()) + "\") or a sum of \"" +
                            section->name() + "\"");
        std::vector<std::string> pin_names;
        for (const PinInfo& pin : section->info().pins) pin_names.push_back(pin.name);
        throw HostError("voice section \"" + section->name() + "\" has no pin or instance \"" + rest + "\"" +
                        didYouMean(rest, pin_names));
    }
    const std::size_t dot = reference.find('.');
    if (dot == std::string::npos) throw HostError("\"" + reference + "\" names no pin (write \"instance.pin name\")");
    const std::string instance_name = reference.substr(0, dot);
    throw HostError("\"" + reference + "\" names no instance: there is no instance \"" + instance_name + "\"" +
                    didYouMean(instance_name, instanceNames()));
}

std::vector<PinRef> Host::pins(const std::string& reference) {
    const std::size_t dot = reference.find('.');
    if (dot != std::string::npos) {
        if (auto* section = dynamic_cast<VoiceSection*>(engine_.find(reference.substr(0, dot)))) {
            if (section->info().findPin(reference.substr(dot + 1)) == nullptr) {
                std::vector<PinRef> every;
                for (int v = 0; v < section->count(); ++v) {
                    const std::optional<PinRef> copy = voicePin(*section, reference.substr(dot + 1), v);
                    if (!copy) break;
                    every.push_back(*copy);
                }
                if (!every.empty()) return every;
            }
        }
    }
    return {pin(reference)};
}

std::vector<std::string> Host::instanceNames() const {
    std::vector<std::string> names;
    for (const auto& instance : engine_.instances()) names.push_back(instance->name());
    return names;
}

Instance& Host::instance(const std::string& name) {
    Instance* found = engine_.find(name);
    if (found == nullptr) throw HostError("no instance named \"" + name + "\"" + didYouMean(name, instanceNames()));
    return *found;
}

void Host::connect(const std::string& output, const std::string& input) {
    const PinRef from = pin(output);
    for (const PinRef& to : pins(input)) connectPins(from, output, to, input);
}

void Host::connectPins(const PinRef& from, const std::string& output, const PinRef& to, const std::string& input) {
    if (from.gui || to.gui) throw HostError("\"" + (from.gui ? output : input) + "\" is a GUI pin and cannot be wired");
    if (from.info->direction != Direction::kOut) throw HostError("\"" + output + "\" is not an output");
    if (to.info->direction != Direction::kIn)
        throw HostError("\"" + input + "\" is not an input (output wired to output)");
    if (!kindsCompatible(from.info->kind, to.info->kind))
        throw HostError("cannot wire \"" + output + "\" (" + kindName(from.info->kind) + ") to \"" + input + "\" (" +
                        kindName(to.info->kind) + ")");
    engine_.connect(*from.instance, from.index, *to.instance, to.index);
}

void Host::set(const std::string& reference, const PinValue& value) {
    for (const PinRef& target : pins(reference)) {
        checkValueFits("pin \"" + reference + "\"", target.info->kind, value);
        setFitting(reference, target, value);
    }
}

void Host::setFitting(const std::string& reference, const PinRef& target, const PinValue& value) {
    if (target.info->direction != Direction::kIn && !target.gui) throw HostError("\"" + reference + "\" is an output");
    if (!target.gui && target.instance->pin(target.index).connected)
        throw HostError("\"" + reference + "\" is wired; its value comes from its source");
    // A MIDI message is no lasting value: given before start, it is delivered at the first sample.
    if (!engine_.started() && target.info->kind != PinKind::kMidi) {
        if (target.gui)
            target.instance->setInitialGuiValue(target.index, value);
        else
            target.instance->setInitialValue(target.index, value);
        return;
    }
    atFitting(engine_.clock(), reference, target, value);
}

void Host::set(const std::string& reference, double number) {
    PinValue value;
    value.number = number;
    set(reference, value);
}

void Host::set(const std::string& reference, const std::string& text) {
    PinValue value;
    value.text = text;
    for (const PinRef& target : pins(reference)) {
        checkValueFits("pin \"" + reference + "\"", target.info->kind, ValueForm::kText);  // an empty text too
        setFitting(reference, target, value);
    }
}

void Host::setBytes(const std::string& reference, std::vector<uint8_t> bytes) {
    PinValue value;
    value.bytes = std::move(bytes);
    set(reference, value);
}

void Host::at(int64_t sample, const std::string& reference, const PinValue& value) {
    for (const PinRef& target : pins(reference)) {
        checkValueFits("pin \"" + reference + "\"", target.info->kind, value);
        atFitting(sample, reference, target, value);
    }
}

void Host::atFitting(int64_t sample, const std::string& reference, const PinRef& target, const PinValue& value) {
    if (target.info->direction != Direction::kIn && !target.gui) throw HostError("\"" + reference + "\" is an output");
    if (!target.gui && target.instance->pin(target.index).connected)
        throw HostError("\"" + reference + "\" is wired; events can only drive an unwired input");
    if (sample < engine_.clock()) throw HostError("event for \"" + reference + "\" lies in the past");
    PinEvent event;
    event.clock = sample;
    event.pin = target.index;
    event.value = value;
    if (target.gui)
        target.instance->postGui(std::move(event));
    else
        target.instance->post(std::move(event));
}

void Host::at(int64_t sample, const std::string& reference, double number) {
    PinValue value;
    value.number = number;
    at(sample, reference, value);
}

void Host::at(int64_t sample, const std::string& reference, const std::string& text) {
    PinValue value;
    value.text = text;
    at(sample, reference, value);
}

void Host::record(const std::string& output) {
    const PinRef source = pin(output);
    if (source.gui || source.info->kind != PinKind::kAudio) throw HostError("\"" + output + "\" is not an audio pin");
    std::vector<float>& recording = recordings_[output];
    engine_.record(*source.instance, source.index, [&recording](const float* samples, int count) {
        recording.insert(recording.end(), samples, samples + count);
    });
}

void Host::start() { engine_.start(); }

void Host::run(int64_t samples) { engine_.run(samples); }

const std::vector<float>& Host::recorded(const std::string& output) const {
    auto found = recordings_.find(output);
    if (found == recordings_.end()) throw HostError("\"" + output + "\" is not recorded (call record before running)");
    return found->second;
}

const float* Host::buffer(const std::string& reference) {
    const PinRef target = pin(reference);
    if (target.gui || target.info->kind != PinKind::kAudio)
        throw HostError("\"" + reference + "\" is not an audio pin");
    return target.instance->audioBuffer(target.index);
}

PinValue Host::value(const std::string& reference) {
    const PinRef target = pin(reference);
    if (target.gui) return target.instance->guiValue(target.index);
    return target.instance->pin(target.index).value;
}

int Host::status(const std::string& reference) {
    const PinRef target = pin(reference);
    return target.instance->pin(target.index).status;
}

const std::vector<PanelMessage>& Host::panelMessages(const std::string& name) { return instance(name).panelMessages(); }

bool Host::paint(const std::string& name, void* device_context, int width, int height) {
    return instance(name).paintPanel(device_context, width, height);
}

}  // namespace vorlane::host
