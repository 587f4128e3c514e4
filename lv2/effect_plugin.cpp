/*
 * Moves samples between the LV2 buffers and a host engine that this object owns. build() makes the
 * engine, wires its modules to a source for the host's inputs and turns the control rows into
 * controls; activate() starts it. connectPort() keeps the buffer addresses in port_data_, which
 * outlives a rebuild, so a new engine gets the same buffers. run() updates the controls, runs the
 * engine in blocks and copies the results out.
 */
#include "lv2/effect_plugin.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/text/enum_list_text.h"
#include "host/text/host_error.h"

namespace vorlane::lv2 {

namespace {

constexpr const char* kEffect = "effect";
constexpr const char* kInputs = "inputs";

}  // namespace

// ports_ points into the module's rows and module_ is a reference, so the module must outlive this
// object. port_data_ takes its size from ports_, which is declared, and so initialised, first.
EffectPlugin::EffectPlugin(const WrappedModule& module, double sample_rate, std::filesystem::path bundle, int max_block)
    : module_(module),
      ports_(effectPorts(module)),
      sample_rate_(sample_rate),
      bundle_(std::move(bundle)),
      max_block_(max_block),
      port_data_(ports_.size(), nullptr),
      failure_(module.key) {
    build();
}

// A fresh engine with the modules made anew: at construction, and when a host activates again
// after deactivating (the plug-in starts from its initial state then).
void EffectPlugin::build() {
    // What points into the old engine is dropped before the engine itself is destroyed; port_data_
    // belongs to the LV2 host and stays.
    controls_.clear();
    control_ports_.clear();
    outputs_.clear();
    inputs_.clear();
    source_ = nullptr;
    effects_.clear();
    host_.reset();

    host::HostOptions options;
    options.plugin_folder = bundle_ / kModuleFolder;
    options.sample_rate = sample_rate_;
    options.block_size = max_block_;
    options.data_root = bundle_;
    host_ = std::make_unique<host::Host>(options);
    std::vector<std::string> effect_names;
    for (int channel = 0; channel < module_.channels; ++channel) {
        effect_names.push_back(kEffect + std::to_string(channel));
        effects_.push_back(&host_->add(effect_names.back(), (options.plugin_folder / module_.file).string()));
    }

    std::vector<std::string> input_names;
    // inputs_, input_names and the source's outputs share one index. In the stereo filter, ports 0
    // and 1 become "In0" and "In1", wired to "effect0.In" and "effect1.In".
    for (uint32_t port = 0; port < ports_.size(); ++port)
        if (ports_[port].row->role == PortRole::kAudioIn) {
            input_names.push_back(ports_[port].row->pin + std::to_string(ports_[port].channel));
            inputs_.push_back(port);
        }
    auto source = std::make_unique<PortSource>(host_->engine(), kInputs, input_names);
    // The engine takes ownership on the next line, so this plain pointer is valid only until host_
    // is reset.
    source_ = source.get();
    host_->engine().add(std::move(source));
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        const EffectPort& port = ports_[inputs_[i]];
        host_->connect(std::string(kInputs) + "." + input_names[i],
                       effect_names[static_cast<std::size_t>(port.channel)] + "." + port.row->pin);
    }

    for (uint32_t port = 0; port < ports_.size(); ++port) {
        const PortRow& row = *ports_[port].row;
        const auto channel = static_cast<std::size_t>(ports_[port].channel);
        // Each channel loads the same file, so the pin index found on one instance serves for the
        // others too.
        const host::PinRef pin = host_->pin(effect_names[channel] + "." + row.pin);
        // A control drives the same pin of every channel's module.
        std::vector<ControlPort::Target> targets;
        for (host::Instance* effect : effects_) targets.emplace_back(effect, pin.index);
        switch (row.role) {
            case PortRole::kAudioIn: break;
            case PortRole::kAudioOut: outputs_.push_back({port, effects_[channel], pin.index}); break;
            case PortRole::kSignal: {
                // The port's range is in the unit the host shows, the pin's in the module's own:
                // Cutoff has about 13.75 to 19912 Hz beside 0 to 10.5 V.
                const PortRange range = portRange(row);
                controls_.emplace_back(
                    std::move(targets), row.unit, false, range.minimum, range.maximum, range.default_value,
                    ControlPort::PinRange{static_cast<double>(row.minimum), static_cast<double>(row.maximum)});
                control_ports_.push_back(port);
                break;
            }
            case PortRole::kChoice: {
                const std::optional<ChoiceRange> range = choiceRange(row, pin.info->extra);
                if (!range)
                    throw host::HostError(std::string("pin \"") + row.pin + "\" has no list of choices naming " +
                                          (row.default_choice != nullptr ? row.default_choice : "its default"));
                controls_.emplace_back(std::move(targets), row.unit, true, static_cast<float>(range->minimum),
                                       static_cast<float>(range->maximum), static_cast<float>(range->default_value));
                control_ports_.push_back(port);
                break;
            }
        }
    }
    // At construction the addresses are still null. After a rebuild they are the ones connected
    // last, since the host need not connect its ports again.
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
    // The constructor's engine serves the first activation; one that has already started belongs
    // to an earlier activation and is replaced.
    if (host_ == nullptr || host_->engine().started()) build();
    host_->start();
    // Reached only when nothing above threw, so a failed activation does not lift an earlier
    // failure.
    failure_.clear();
}

// Silence where the engine wrote nothing: all of a run without a successful activate (a host
// fault, or an activation that failed) or after a failure, and the rest of the run in which the
// engine threw.
void EffectPlugin::run(uint32_t samples) noexcept {
    // Kept outside the try so that the fill below knows where to begin: with blocks of 256, a
    // throw in the third block of a 1000-sample run leaves done at 512, and samples 512 to 999
    // become silence.
    uint32_t done = 0;
    if (host_ != nullptr && host_->engine().started() && !failure_.failed()) {
        try {
            runEngine(samples, done);
        } catch (...) {
            failure_.note();
        }
    }
    for (const Output& output : outputs_)
        if (auto* out = static_cast<float*>(port_data_[output.port])) std::fill(out + done, out + samples, 0.0f);
}

void EffectPlugin::runEngine(uint32_t samples, uint32_t& done) {
    host::Engine& engine = host_->engine();
    for (ControlPort& control : controls_) control.update(engine.clock());
    const auto block = static_cast<uint32_t>(engine.blockSize());
    while (done < samples) {
        // Blocks of 512 cut a run of 1200 samples into 512, 512 and 176.
        const uint32_t count = std::min(block, samples - done);
        source_->setOffset(done);
        engine.run(count);
        for (const Output& output : outputs_) {
            auto* out = static_cast<float*>(port_data_[output.port]);
            if (out != nullptr) std::memcpy(out + done, output.effect->audioBuffer(output.pin), count * sizeof(float));
        }
        done += count;
    }
}

}  // namespace vorlane::lv2
