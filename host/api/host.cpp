#include "host/api/host.h"

#include "host/builtins/registry.h"
#include "host/instances/instance_v2.h"
#include "host/instances/instance_v3.h"
#include "host/pins/value_fit.h"
#include "host/text/nearest_names.h"

namespace vorlane::host {

Host::Host(HostOptions options)
    : options_(options),
      plugins_(options.plugin_folder),
      engine_(EngineSettings{options.sample_rate, options.block_size, options.data_root}) {
    engine_.onWarning(options_.on_warning);
}

Host::~Host() { engine_.stop(); }

Instance& Host::add(const std::string& instance, const std::string& module) {
    if (instance.empty() || instance.find('.') != std::string::npos)
        throw HostError("instance name \"" + instance + "\" must be non-empty and without '.'");
    if (engine_.find(instance) != nullptr) throw HostError("instance name \"" + instance + "\" is used twice");
    if (const BuiltinModule* builtin = findBuiltin(module)) return engine_.add(builtin->make(engine_, instance));
    auto library = plugins_.find(module, builtinNames());
    if (library->info().version == 3) return engine_.add(std::make_unique<InstanceV3>(engine_, instance, library));
    return engine_.add(std::make_unique<InstanceV2>(engine_, instance, library));
}

PinRef Host::pin(const std::string& reference) {
    // The instance name is the part before a '.', trying each '.' (pin names may hold dots).
    for (std::size_t dot = reference.find('.'); dot != std::string::npos; dot = reference.find('.', dot + 1)) {
        Instance* found = engine_.find(reference.substr(0, dot));
        if (found == nullptr) continue;
        const std::string name = reference.substr(dot + 1);
        if (const PinInfo* info = found->info().findPin(name)) return {found, info->index, false, info};
        if (const PinInfo* info = found->info().findGuiPin(name)) return {found, info->index, true, info};
        std::vector<std::string> pin_names;
        for (const PinInfo& pin : found->info().pins) pin_names.push_back(pin.name);
        for (const PinInfo& pin : found->info().gui_pins) pin_names.push_back(pin.name);
        throw HostError("instance \"" + found->name() + "\" (" + found->info().name + ") has no pin \"" + name + "\"" +
                        didYouMean(name, pin_names));
    }
    const std::size_t dot = reference.find('.');
    if (dot == std::string::npos) throw HostError("\"" + reference + "\" names no pin (write \"instance.pin name\")");
    const std::string instance_name = reference.substr(0, dot);
    throw HostError("\"" + reference + "\" names no instance: there is no instance \"" + instance_name + "\"" +
                    didYouMean(instance_name, instanceNames()));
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
    const PinRef to = pin(input);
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
    const PinRef target = pin(reference);
    checkValueFits("pin \"" + reference + "\"", target.info->kind, value);
    setFitting(reference, target, value);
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
    at(engine_.clock(), reference, value);
}

void Host::set(const std::string& reference, double number) {
    PinValue value;
    value.number = number;
    set(reference, value);
}

void Host::set(const std::string& reference, const std::string& text) {
    const PinRef target = pin(reference);
    checkValueFits("pin \"" + reference + "\"", target.info->kind, ValueForm::kText);  // an empty text too
    PinValue value;
    value.text = text;
    setFitting(reference, target, value);
}

void Host::setBytes(const std::string& reference, std::vector<uint8_t> bytes) {
    PinValue value;
    value.bytes = std::move(bytes);
    set(reference, value);
}

void Host::at(int64_t sample, const std::string& reference, const PinValue& value) {
    const PinRef target = pin(reference);
    checkValueFits("pin \"" + reference + "\"", target.info->kind, value);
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
