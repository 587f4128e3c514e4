#include "lv2/effect_plugin.h"

#include <algorithm>
#include <cstring>

#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

constexpr const char* kEffect = "effect";
constexpr const char* kInputs = "inputs";

}  // namespace

EffectPlugin::EffectPlugin(const WrappedModule& module, double sample_rate, std::filesystem::path bundle, int max_block)
    : module_(module),
      sample_rate_(sample_rate),
      bundle_(std::move(bundle)),
      max_block_(max_block),
      port_data_(module.ports.size(), nullptr),
      failure_(module.key) {
    build();
}

// A fresh engine with the module made anew: at construction, and when a host activates again
// after deactivating (the plug-in starts from its initial state then).
void EffectPlugin::build() {
    controls_.clear();
    control_ports_.clear();
    outputs_.clear();
    inputs_.clear();
    source_ = nullptr;
    effect_ = nullptr;
    host_.reset();

    host::HostOptions options;
    options.plugin_folder = bundle_ / kModuleFolder;
    options.sample_rate = sample_rate_;
    options.block_size = max_block_;
    options.data_root = bundle_;
    host_ = std::make_unique<host::Host>(options);
    effect_ = &host_->add(kEffect, (options.plugin_folder / module_.file).string());

    std::vector<std::string> input_names;
    for (uint32_t port = 0; port < module_.ports.size(); ++port)
        if (module_.ports[port].role == PortRole::kAudioIn) {
            input_names.emplace_back(module_.ports[port].pin);
            inputs_.push_back(port);
        }
    auto source = std::make_unique<PortSource>(host_->engine(), kInputs, input_names);
    source_ = source.get();
    host_->engine().add(std::move(source));
    for (const std::string& name : input_names)
        host_->connect(std::string(kInputs) + "." + name, std::string(kEffect) + "." + name);

    for (uint32_t port = 0; port < module_.ports.size(); ++port) {
        const PortRow& row = module_.ports[port];
        const host::PinRef pin = host_->pin(std::string(kEffect) + "." + row.pin);
        switch (row.role) {
            case PortRole::kAudioIn: break;
            case PortRole::kAudioOut: outputs_.emplace_back(port, pin.index); break;
            case PortRole::kSignal:
                controls_.emplace_back(std::vector{ControlPort::Target{effect_, pin.index}}, row.unit, false,
                                       row.minimum, row.maximum, row.default_value);
                control_ports_.push_back(port);
                break;
            case PortRole::kChoice: {
                const std::optional<ChoiceRange> range = choiceRange(row, pin.info->extra);
                if (!range)
                    throw host::HostError(std::string("pin \"") + row.pin + "\" has no list of choices naming " +
                                          (row.default_choice != nullptr ? row.default_choice : "its default"));
                controls_.emplace_back(std::vector{ControlPort::Target{effect_, pin.index}}, row.unit, true,
                                       static_cast<float>(range->minimum), static_cast<float>(range->maximum),
                                       static_cast<float>(range->default_value));
                control_ports_.push_back(port);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        controls_[i].setInitialValue();
        controls_[i].connect(static_cast<const float*>(port_data_[control_ports_[i]]));
    }
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        source_->connect(i, static_cast<const float*>(port_data_[inputs_[i]]));
}

void EffectPlugin::connectPort(uint32_t port, void* data) {
    if (port >= port_data_.size()) return;
    port_data_[port] = data;
    const auto control = std::find(control_ports_.begin(), control_ports_.end(), port);
    if (control != control_ports_.end())
        controls_[static_cast<std::size_t>(control - control_ports_.begin())].connect(static_cast<const float*>(data));
    const auto input = std::find(inputs_.begin(), inputs_.end(), port);
    if (input != inputs_.end())
        source_->connect(static_cast<std::size_t>(input - inputs_.begin()), static_cast<const float*>(data));
}

void EffectPlugin::activate() {
    if (host_ == nullptr || host_->engine().started()) build();
    host_->start();
    failure_.clear();
}

// Silence where the engine wrote nothing: all of a run without a successful activate (a host
// fault, or an activation that failed) or after a failure, and the rest of the run in which the
// engine threw.
void EffectPlugin::run(uint32_t samples) noexcept {
    uint32_t done = 0;
    if (host_ != nullptr && host_->engine().started() && !failure_.failed()) {
        try {
            runEngine(samples, done);
        } catch (...) {
            failure_.note();
        }
    }
    for (const auto& [port, pin] : outputs_)
        if (auto* out = static_cast<float*>(port_data_[port])) std::fill(out + done, out + samples, 0.0f);
}

void EffectPlugin::runEngine(uint32_t samples, uint32_t& done) {
    host::Engine& engine = host_->engine();
    for (ControlPort& control : controls_) control.update(engine.clock());
    const auto block = static_cast<uint32_t>(engine.blockSize());
    while (done < samples) {
        const uint32_t count = std::min(block, samples - done);
        source_->setOffset(done);
        engine.run(count);
        for (const auto& [port, pin] : outputs_) {
            auto* out = static_cast<float*>(port_data_[port]);
            if (out != nullptr) std::memcpy(out + done, effect_->audioBuffer(pin), count * sizeof(float));
        }
        done += count;
    }
}

}  // namespace vorlane::lv2
