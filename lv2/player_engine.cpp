#include "lv2/player_engine.h"

#include <cmath>
#include <span>

#include "host/patch/patch_build.h"
#include "host/text/host_error.h"
#include "lv2/wave_set_check.h"

namespace vorlane::lv2 {

namespace {

constexpr const char* kInputs = "lv2 inputs";
constexpr std::array<const char*, 2> kInputNames{"left", "right"};

PinAt pinAt(host::Host& host, const std::string& reference) {
    const host::PinRef pin = host.pin(reference);
    return {pin.instance, pin.index};
}

}  // namespace

PlayerEngine::PlayerEngine(const std::filesystem::path& file, const PlayerSettings& settings) : path_(file.string()) {
    PlayerPatch player = readPlayerPatch(file);
    host::HostOptions options;
    options.plugin_folder = settings.bundle / kModuleFolder;
    options.sample_rate = settings.sample_rate;
    options.block_size = settings.max_block;
    options.data_root = player.patch.data_root;
    host_ = std::make_unique<host::Host>(options);
    try {
        host::buildPatch(player.patch, *host_);
        checkPlayerPatch(player, *host_);
        checkWaveSets(*host_);
        if (!player.left_in.empty() || !player.right_in.empty()) {
            auto source = std::make_unique<PortSource>(
                host_->engine(), kInputs, std::vector<std::string>(kInputNames.begin(), kInputNames.end()));
            source_ = source.get();
            host_->engine().add(std::move(source));
            for (std::size_t side = 0; side < kInputNames.size(); ++side)
                for (const std::string& input : side == 0 ? player.left_in : player.right_in)
                    host_->connect(std::string(kInputs) + "." + kInputNames[side], input);
        }
        for (const std::string& input : player.midi_in) midi_in_.push_back(pinAt(*host_, input));
        for (const std::string& output : player.left) left_.push_back(pinAt(*host_, output));
        for (const std::string& output : player.right) right_.push_back(pinAt(*host_, output));
        macro_slot_.fill(-1);
        macros_.reserve(kMacroCount);
        for (std::size_t m = 0; m < player.macros.size(); ++m) {
            if (!player.macros[m]) continue;
            Macro macro{*player.macros[m], {}, 0.0f};
            // A pin inside a voice section names every copy of it.
            for (const std::string& reference : macro.binding.pins)
                for (const host::PinRef& pin : host_->pins(reference))
                    macro.targets.emplace_back(pin.instance, pin.index);
            labels_[m] = macro.binding.label();
            macro_slot_[m] = static_cast<int>(macros_.size());
            macros_.push_back(std::move(macro));
        }
        // Room for a run's events: MIDI through the patch, and a macro's value on each of its pins.
        reserveMidiRoom(host_->engine(), kMidiRoom);
        for (Macro& macro : macros_)
            for (const auto& [instance, pin] : macro.targets) instance->reserveEvents(kMidiRoom);
        host_->start();
    } catch (const host::HostError& problem) {
        throw host::HostError("patch \"" + path_ + "\": " + problem.what());
    }
    left_out_.assign(static_cast<std::size_t>(settings.max_block), 0.0f);
    right_out_.assign(static_cast<std::size_t>(settings.max_block), 0.0f);
}

PlayerEngine::~PlayerEngine() {
    if (host_ != nullptr) host_->engine().stop();
}

void PlayerEngine::postMidi(const uint8_t* bytes, uint32_t size, int64_t frame) {
    for (const auto& [instance, pin] : midi_in_) {
        host::PinEvent message;
        message.clock = host_->engine().clock() + frame;
        message.pin = pin;
        message.value.bytes.assign(std::span(bytes, size));
        instance->post(std::move(message));
    }
}

void PlayerEngine::updateMacros(const std::array<const float*, kMacroCount>& ports, bool force) {
    const int64_t clock = host_->engine().clock();
    for (std::size_t m = 0; m < ports.size(); ++m) {
        if (macro_slot_[m] < 0 || ports[m] == nullptr) continue;
        Macro& macro = macros_[static_cast<std::size_t>(macro_slot_[m])];
        const float now = *ports[m];
        if (std::isnan(now) || (!force && now == macro.last)) continue;
        macro.last = now;
        const double value = macro.binding.pinValue(now);
        for (const auto& [instance, pin] : macro.targets) {
            host::PinEvent event;
            event.clock = clock;
            event.pin = pin;
            event.value.number = value;
            instance->post(std::move(event));
        }
    }
}

void PlayerEngine::run(uint32_t count, const float* in_left, const float* in_right) {
    if (source_ != nullptr) {
        source_->connect(0, in_left);
        source_->connect(1, in_right);
        source_->setOffset(0);
    }
    host_->engine().run(count);
    sumPins(left_, left_out_.data(), count);
    sumPins(right_, right_out_.data(), count);
}

}  // namespace vorlane::lv2
