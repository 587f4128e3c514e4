/*
 * Checks a patch's outputs against the built host and turns each into a PlannedOutput.
 * planOutputs() picks the check by the output's kind; those for WAV and log also resolve pin names
 * in order, so index i means the same pin in the plan and in the patch. The first failing check
 * throws and ends the planning.
 */
#include "host/render/output_plan.h"

#include "host/outputs/wav_writer.h"
#include "host/text/readable_number.h"

namespace vorlane::host {

namespace {

std::vector<PinRef> wavPins(const PatchOutput& wav, const Patch& patch, Host& host) {
    std::vector<PinRef> pins;
    for (const std::string& reference : wav.pins) {
        const PinRef pin = host.pin(reference);
        if (pin.gui || pin.info->kind != PinKind::kAudio)
            throw HostError("outputs.wav pin \"" + reference + "\" is not an audio pin");
        pins.push_back(pin);
    }
    // Tested after the loop because the frame limit depends on the channel count.
    if (patch.durationSamples() > WavWriter::maxFrames(static_cast<int>(pins.size())))
        throw HostError("outputs.wav \"" + wav.written + "\": " + std::to_string(pins.size()) + " channels of " +
                        readableNumber(patch.duration) + " s exceed the 4 GiB a WAV file can hold");
    return pins;
}

std::vector<PinRef> logPins(const PatchOutput& log, Host& host) {
    std::vector<PinRef> pins;
    for (const std::string& reference : log.pins) {
        const PinRef pin = host.pin(reference);
        const std::string where = "outputs.log pin \"" + reference + "\"";
        // Direction is tested before kind: an audio input is refused as not being an output, and
        // an audio output gets the hint about outputs.wav.
        if (pin.gui || pin.info->direction != Direction::kOut)
            throw HostError(where + " is not an output: the log keeps what output pins send");
        if (pin.info->kind == PinKind::kAudio) throw HostError(where + " is an audio pin: outputs.wav records audio");
        pins.push_back(pin);
    }
    return pins;
}

// Asks the module's description only; the render looks for the panel object itself after start().
void checkPanel(const PatchOutput& png, Host& host) {
    const Instance& instance = host.instance(png.instance);
    if (!instance.info().has_panel)
        throw HostError("outputs.png instance \"" + png.instance + "\" (" + instance.info().name + ") has no panel");
}

}  // namespace

std::vector<PlannedOutput> planOutputs(const Patch& patch, Host& host, PendingFiles* files) {
    std::vector<PlannedOutput> plans;
    for (const PatchOutput& output : patch.outputs) {
        PlannedOutput plan;
        // Points into patch.outputs, so the patch must outlive the plans and its list must not
        // change meanwhile.
        plan.output = &output;
        switch (output.kind) {
            case OutputKind::kWav: plan.pins = wavPins(output, patch, host); break;
            case OutputKind::kLog: plan.pins = logPins(output, host); break;
            case OutputKind::kPng: checkPanel(output, host); break;
        }
        if (files != nullptr) plan.temporary = files->reserve(output.file);
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace vorlane::host
