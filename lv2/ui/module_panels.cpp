/*
 * Reads which waves a patch's loader plays and paints module panels into cairo images. The waves
 * come from the patch's JSON or from a patch read by the host library, and each becomes one
 * display module in a host that is built on the first paint and dropped when the waves change. The
 * scope has a separate host, fed through a tap with blocks of samples and rebuilt when the sample
 * rate changes. Both hosts paint through the same function, which draws into a GDI surface and
 * copies the pixels out.
 */
#include "lv2/ui/module_panels.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "host/patch/patch.h"
#include "host/patch/patch_values.h"
#include "hostbind/gdi/gdi_surface.h"
#include "lv2/port_source.h"
#include "lv2/port_table.h"

namespace vorlane::lv2::ui {

namespace {

constexpr const char* kScope = "scope";
constexpr const char* kTap = "tap";
constexpr int kScopeBlock = 256;

// Any other name, "MED" included, gives the middle quality 2.
int quality(const std::string& name) {
    if (name == "LOW") return 1;
    if (name == "HI") return 3;
    return 2;
}

// The result is the position in kTypes after lowering the case, so "SAW" gives 2; an unknown name
// falls back to 0, the sine.
int waveType(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    constexpr const char* kTypes[] = {"sine", "tri", "saw", "sqr", "free"};
    for (int i = 0; i < 5; ++i)
        if (name == kTypes[i]) return i;
    return 0;
}

// Counts from the position in the list of waves, not from the loader's pin number: when a loader
// names only its second wave, that wave is still shown as "wave1".
std::string displayName(std::size_t wave) { return "wave" + std::to_string(wave + 1); }

bool isLoader(const std::string& module) {
    return module == "INIT QZ Oscillator 2 ns" || module == "INIT QZ Oscillator 2";
}

// A loader's waves as its pins name them; a wave whose form or number the pins leave to the
// loader's defaults or to a wire is not shown.
void addLoaderWaves(const nlohmann::json& pins, const std::filesystem::path& folder, std::vector<WaveShown>& waves) {
    if (!pins.is_object() || !pins.contains("Datas Path") || !pins["Datas Path"].is_string()) return;
    const std::filesystem::path datas(pins["Datas Path"].get<std::string>());
    // Stays at medium when the pin is absent or is neither a string nor an integer.
    int quality_shown = 2;
    if (pins.contains("Wave Quality")) {
        const auto& given = pins["Wave Quality"];
        if (given.is_string()) quality_shown = quality(given.get<std::string>());
        if (given.is_number_integer()) quality_shown = given.get<int>();
    }
    for (const char* n : {"1", "2"}) {
        const std::string form = std::string("Waveform ") + n;
        const std::string number = std::string("Wave Number ") + n;
        if (!pins.contains(form) || !pins.contains(number) || !pins[number].is_number_integer()) continue;
        WaveShown wave;
        // Resolved against the patch's own folder here, because the list of waves keeps no record
        // of which patch it came from.
        wave.datas_path = host::patchPath(folder, datas.string()).string();
        wave.quality = quality_shown;
        if (pins[form].is_string()) wave.type = waveType(pins[form].get<std::string>());
        if (pins[form].is_number_integer()) wave.type = pins[form].get<int>();
        wave.number = pins[number].get<int>();
        waves.push_back(wave);
    }
}

}  // namespace

std::vector<WaveShown> wavesOfPatch(const std::filesystem::path& bundle, const std::string& patch) {
    std::vector<WaveShown> waves;
    std::ifstream in(bundle / patch);
    if (!in) return waves;
    // With exceptions turned off, broken JSON yields a discarded value, which fails the is_object
    // test below and leads to an empty list.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("modules") || !document["modules"].is_array()) return waves;
    for (const auto& module : document["modules"]) {
        if (!module.is_object() || module.value("module", "") != "INIT QZ Oscillator 2 ns") continue;
        const auto& pins = module.value("pins", nlohmann::json::object());
        for (const char* n : {"1", "2"}) {
            const std::string form = std::string("Waveform ") + n;
            const std::string number = std::string("Wave Number ") + n;
            if (!pins.contains(form) || !pins.contains(number) || !pins[number].is_number()) continue;
            WaveShown wave;
            wave.datas_path = pins.value("Datas Path", "waves/data.qzw");
            wave.quality = quality(pins.value("Wave Quality", "MED"));
            wave.type = pins[form].is_string() ? waveType(pins[form].get<std::string>()) : 0;
            wave.number = pins[number].get<int>();
            waves.push_back(wave);
        }
        // Only the first matching loader counts, even when it named no complete wave.
        break;
    }
    return waves;
}

std::vector<WaveShown> wavesOfPatchFile(const std::filesystem::path& file) {
    std::vector<WaveShown> waves;
    try {
        const host::Patch patch = host::readPatch(file);
        // Shared modules go in before those of the voices, so a shared loader wins over one in a
        // voice. The pointers refer into patch, which outlives the loop below.
        std::vector<const host::PatchModule*> modules;
        for (const host::PatchModule& module : patch.modules) modules.push_back(&module);
        for (const host::PatchVoice& voice : patch.voices)
            for (const host::PatchModule& module : voice.modules) modules.push_back(&module);
        for (const host::PatchModule* module : modules) {
            if (!isLoader(module->module)) continue;
            addLoaderWaves(module->pins, patch.folder, waves);
            if (!waves.empty()) break;  // the first loader that names its waves
        }
    } catch (const std::exception&) {
        waves.clear();  // the player has said why it refused the file
    }
    return waves;
}

ModulePanels::ModulePanels(std::filesystem::path bundle, std::vector<WaveShown> waves)
    : bundle_(std::move(bundle)), waves_(std::move(waves)) {}

void ModulePanels::setWaves(std::vector<WaveShown> waves) {
    waves_ = std::move(waves);
    // The next paintWave finds no host and builds one from the new list.
    displays_.reset();
}

ModulePanels::~ModulePanels() = default;

void ModulePanels::makeScope(float sample_rate) {
    // The scope's host owns the tap, so the plain pointer is cleared along with it and cannot
    // outlive it.
    scope_.reset();
    tap_ = nullptr;
    host::HostOptions options;
    options.plugin_folder = bundle_ / kModuleFolder;
    options.sample_rate = static_cast<double>(sample_rate);
    options.block_size = kScopeBlock;
    options.data_root = bundle_;
    auto scope = std::make_unique<host::Host>(options);
    scope->add(kScope, "TALVERNA SCOPE INFO");
    auto tap = std::make_unique<PortSource>(scope->engine(), kTap, std::vector<std::string>{"Out"});
    // Kept before the move, since the engine takes over ownership of the tap.
    PortSource* tap_at = tap.get();
    scope->engine().add(std::move(tap));
    scope->connect(std::string(kTap) + ".Out", std::string(kScope) + ".Signal");
    scope->start();
    // Stored only after everything above has succeeded: if a step throws, scope_ stays null and
    // the next feed or paint tries again.
    scope_ = std::move(scope);
    tap_ = tap_at;
    scope_rate_ = sample_rate;
}

void ModulePanels::feed(std::span<const float> samples, float sample_rate) {
    if (scope_ == nullptr || sample_rate != scope_rate_) makeScope(sample_rate);
    tap_->connect(0, samples.data());
    // The samples go through in pieces of at most kScopeBlock, the block size the host was made
    // with: 600 samples run as 256, 256 and 88, at offsets 0, 256 and 512.
    for (std::size_t done = 0; done < samples.size();) {
        const std::size_t count = std::min<std::size_t>(kScopeBlock, samples.size() - done);
        tap_->setOffset(static_cast<uint32_t>(done));
        scope_->run(static_cast<int64_t>(count));
        done += count;
    }
    // The samples belong to the caller and may be gone after this call, so the tap must not keep
    // their address.
    tap_->connect(0, nullptr);
}

void ModulePanels::makeWaves() {
    host::HostOptions options;
    options.plugin_folder = bundle_ / kModuleFolder;
    options.data_root = bundle_;
    options.block_size = 64;
    auto displays = std::make_unique<host::Host>(options);
    for (std::size_t i = 0; i < waves_.size(); ++i) {
        const std::string name = displayName(i);
        displays->add(name, "OSC-GUI-DRAW");
        // The display opens the path as it is given: made whole against the bundle.
        const std::filesystem::path path(waves_[i].datas_path);
        displays->set(name + ".Datas Path", (path.is_absolute() ? path : bundle_ / path).string());
        displays->set(name + ".Wave Quality", waves_[i].quality);
        displays->set(name + ".TYPE", waves_[i].type);
        displays->set(name + ".Wave Nbr", waves_[i].number);
    }
    displays->run(64);  // the first values load the waves and send them to the panels
    // Kept only once the displays are set up and have run, so a throw on the way leaves displays_
    // null and the next paint starts over.
    displays_ = std::move(displays);
}

cairo_surface_t* ModulePanels::paintScope(int width, int height) {
    // Lets the panel be painted before any samples have arrived; a later feed at another rate
    // replaces this host.
    if (scope_ == nullptr) makeScope(48000.0f);
    return paintModulePanel(*scope_, kScope, width, height);
}

cairo_surface_t* ModulePanels::paintWave(std::size_t wave, int width, int height) {
    // Checked first, so an empty list never builds a host.
    if (wave >= waves_.size()) return nullptr;
    if (displays_ == nullptr) makeWaves();
    return paintModulePanel(*displays_, displayName(wave), width, height);
}

cairo_surface_t* paintModulePanel(host::Host& host, const std::string& instance, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    HDC dc = gdi_surface_create(width, height, RGB(0, 0, 0));
    if (dc == nullptr) return nullptr;
    cairo_surface_t* image = nullptr;
    if (host.paint(instance, dc, width, height)) {
        image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < height; ++y) {
            // Rows are found by the stride in bytes, since cairo may pad each row beyond its width
            // * 4 bytes.
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                const COLORREF bgr = gdi_surface_pixel(dc, x, y);
                // COLORREF keeps red in the low byte, while cairo's RGB24 keeps blue there, so the
                // outer bytes swap and green stays: 0x00332211 becomes 0x00112233.
                row[x] = (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
            }
        }
        // Cairo has to be told that the pixels were written directly, or it may go on using cached
        // contents.
        cairo_surface_mark_dirty(image);
    }
    // Reached whether or not the module painted; when it did not, image is still null.
    gdi_surface_destroy(dc);
    return image;
}

}  // namespace vorlane::lv2::ui
