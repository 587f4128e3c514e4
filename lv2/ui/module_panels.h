#pragma once
// The modules' own panels on the UI side: "TALVERNA SCOPE INFO" (processing and GUI side) runs
// in a host of the panel's own on the samples the instrument sends, and two "OSC-GUI-DRAW"
// displays show the waves the instrument's wave loader plays; each paints through the drawing
// layer into an image that the panel puts on screen. Everything here runs on the UI thread.
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/api/host.h"

namespace vorlane::lv2 {
class PortSource;
}

namespace vorlane::lv2::ui {

// A wave the oscillator display shows: the display's pin values.
struct WaveShown {
    std::string datas_path;  // relative to the bundle, or whole
    int quality = 2;         // 1 LOW, 2 MED, 3 HI
    int type = 0;            // 0 sine .. 4 free
    int number = 0;
};

// The waves of the bundled patch's wave loader ("Waveform 1"/"Wave Number 1", then 2), from
// `<bundle>/<patch>`; none when the file or the loader is missing.
std::vector<WaveShown> wavesOfPatch(const std::filesystem::path& bundle, const std::string& patch);
// The waves of the first wave loader of a patch file ("INIT QZ Oscillator 2" or its "ns" twin,
// shared or in the voice) whose pins name its data file and waves, the data file's path made
// whole as the patch's file-name pins are (against the patch's folder); none when the file does
// not read.
std::vector<WaveShown> wavesOfPatchFile(const std::filesystem::path& file);

class ModulePanels {
public:
    ModulePanels(std::filesystem::path bundle, std::vector<WaveShown> waves);
    ~ModulePanels();

    // The instrument's latest samples: the scope's processing side runs over them. Throws
    // HostError when the scope cannot be made.
    void feed(std::span<const float> samples, float sample_rate);
    std::size_t waveCount() const { return waves_.size(); }
    // Other waves to show (a player's new patch): the displays are made again when next painted.
    void setWaves(std::vector<WaveShown> waves);

    // The panel as an image of that size (the caller destroys it), null when it cannot paint.
    cairo_surface_t* paintScope(int width, int height);
    cairo_surface_t* paintWave(std::size_t wave, int width, int height);

private:
    void makeScope(float sample_rate);
    void makeWaves();

    std::filesystem::path bundle_;
    std::vector<WaveShown> waves_;
    std::unique_ptr<host::Host> scope_;
    PortSource* tap_ = nullptr;
    float scope_rate_ = 0.0f;
    std::unique_ptr<host::Host> displays_;
};

// Paints `instance`'s panel into a width x height image through the drawing layer.
cairo_surface_t* paintModulePanel(host::Host& host, const std::string& instance, int width, int height);

}  // namespace vorlane::lv2::ui
