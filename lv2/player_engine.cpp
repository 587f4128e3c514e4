/*
 * Turns one patch file into a running engine and feeds it block by block. The constructor does the
 * slow work: it reads, builds and checks the patch, wires the audio inputs, resolves each macro to
 * its pins and starts the engine last. After that, a caller posts MIDI and macro values and then
 * calls run; macro events carry the present clock, so they must be posted before the run that
 * should hear them.
 */
#include "lv2/player_engine.h"

#include <cmath>

#include "host/text/host_error.h"
#include "lv2/wave_set_check.h"

namespace vorlane::lv2 {

namespace {

constexpr const char* kInputs = "lv2 inputs";
constexpr std::array<const char*, 2> kInputNames{"left", "right"};

}  // namespace

PlayerEngine::PlayerEngine(const std::filesystem::path& file, const PlayerSettings& settings)
    : path_(file.string()), name_(file.stem().string()) {
    PlayerPatch player = readPlayerPatch(file);
    host::HostOptions options;
    options.plugin_folder = settings.bundle / kModuleFolder;
    options.sample_rate = settings.sample_rate;
    options.block_size = settings.max_block;
    options.data_root = player.patch.data_root;
    // Reading stays outside this block because readPlayerPatch already puts the file's name in its
    // errors; inside, the prefix would appear twice.
    try {
        live_ = std::make_unique<host::LivePatch>(player.patch, options);
        host::Host& host = live_->host();
        // Has to come before the audio inputs are connected below, because it refuses input pins
        // that are already wired.
        checkPlayerPatch(player, host);
        checkWaveSets(host);
        if (!player.left_in.empty() || !player.right_in.empty()) {
            auto source = std::make_unique<PortSource>(
                host.engine(), kInputs, std::vector<std::string>(kInputNames.begin(), kInputNames.end()));
            // The engine takes ownership on the next line, so this plain pointer is kept for run
            // to reach the source.
            source_ = source.get();
            host.engine().add(std::move(source));
            for (std::size_t side = 0; side < kInputNames.size(); ++side)
                for (const std::string& input : side == 0 ? player.left_in : player.right_in)
                    host.connect(std::string(kInputs) + "." + kInputNames[side], input);
        }
        for (const std::string& input : player.midi_in) live_->addMidiInput(input);
        live_->addOutput(player.left);
        live_->addOutput(player.right);
        // macros_ holds bound macros only, and the slots lead to them: with macros 1 and 3 bound,
        // they begin 0, -1, 1.
        macro_slot_.fill(-1);
        macros_.reserve(kMacroCount);
        for (std::size_t m = 0; m < player.macros.size(); ++m) {
            if (!player.macros[m]) continue;
            Macro macro{*player.macros[m], {}, 0.0f};
            // A pin inside a voice section names every copy of it.
            for (const std::string& reference : macro.binding.pins)
                for (const host::PinRef& pin : host.pins(reference))
                    macro.targets.emplace_back(pin.instance, pin.index);
            labels_[m] = macro.binding.label();
            macro_slot_[m] = static_cast<int>(macros_.size());
            macros_.push_back(std::move(macro));
        }
        // Room for a run's events: a macro's value on each of its pins (and the MIDI, at start).
        for (Macro& macro : macros_)
            for (const auto& [instance, pin] : macro.targets) instance->reserveEvents(host::kMidiRoom);
        live_->start();
    } catch (const host::HostError& problem) {
        throw host::HostError("patch \"" + path_ + "\": " + problem.what());
    }
}

PlayerEngine::~PlayerEngine() = default;

void PlayerEngine::postMidi(const host::ByteList& bytes, int64_t frame) { live_->postMidi(bytes, frame); }

void PlayerEngine::updateMacros(const std::array<const float*, kMacroCount>& ports, bool force) {
    const int64_t clock = live_->host().engine().clock();
    for (std::size_t m = 0; m < ports.size(); ++m) {
        if (macro_slot_[m] < 0 || ports[m] == nullptr) continue;
        Macro& macro = macros_[static_cast<std::size_t>(macro_slot_[m])];
        const float now = *ports[m];
        // NaN is dropped even when forced. As last begins at 0, a macro resting at 0 is first sent
        // by a forced call.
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
    // The buffers may differ from call to call, so the pointers are renewed before the engine
    // runs. Offset 0 means reading starts at the first sample passed in.
    if (source_ != nullptr) {
        source_->connect(0, in_left);
        source_->connect(1, in_right);
        source_->setOffset(0);
    }
    live_->run(count);
}

}  // namespace vorlane::lv2
