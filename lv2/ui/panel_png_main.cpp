// vorlane_panel_png: the panel of a plug-in of the bundle drawn offscreen into a PNG file, as the
// window would show it.
//
//   vorlane_panel_png <bundle> <plugin URI> <out.png> [width height [scale]] [--tone HZ]
//                     [--set symbol=value ...] [--patch NAME] [--patch-file FILE] [--macro N=LABEL ...]
//
// --tone feeds the scope a sine of that frequency at half scale, as the instrument would send it;
// --patch-file and --macro tell a player's panel what it plays, as the player would.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "common/replace_file.h"
#include "lv2/ui/panel.h"

namespace {

// Cairo hands over the PNG in pieces. A short write becomes a Cairo error, which makes the writing
// callback in run() return false.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// Returns 2 for a call with too few arguments and 0 on success; other failures are thrown and
// reported by main().
int run(int argc, char** argv) {
    using namespace vorlane::lv2::ui;
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: vorlane_panel_png <bundle> <plugin URI> <out.png> [width height [scale]] [--tone HZ] "
                     "[--set symbol=value ...] [--patch NAME] [--patch-file FILE] [--macro N=LABEL ...]\n");
        return 2;
    }
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, float>> settings;
    double tone = 0.0;
    std::string patch;
    std::string patch_file;
    std::vector<std::pair<int, std::string>> macros;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tone" && i + 1 < argc) {
            tone = std::atof(argv[++i]);
        } else if (arg == "--patch" && i + 1 < argc) {
            patch = argv[++i];
        } else if (arg == "--patch-file" && i + 1 < argc) {
            patch_file = argv[++i];
        } else if (arg == "--macro" && i + 1 < argc) {
            const std::string setting = argv[++i];
            // Splits at the first '=', so a label may contain more of them. A macro number that
            // cannot be read makes std::stoi throw, which ends the run as an error.
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos) throw std::runtime_error("--macro needs N=LABEL");
            macros.emplace_back(std::stoi(setting.substr(0, equals)), setting.substr(equals + 1));
        } else if (arg == "--set" && i + 1 < argc) {
            const std::string setting = argv[++i];
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos) throw std::runtime_error("--set needs symbol=value");
            settings.emplace_back(setting.substr(0, equals), std::stof(setting.substr(equals + 1)));
        } else {
            positional.push_back(arg);
        }
    }
    // The scale counts only as the third value after width and height: "1520 1088 2" draws the
    // default layout at double size. With fewer than two values the scale is 1 and the size 760 by
    // 544.
    const double scale = positional.size() >= 3 ? std::atof(positional[2].c_str()) : 1.0;
    const int width = positional.size() >= 2 ? std::atoi(positional[0].c_str()) : std::lround(kPanelWidth * scale);
    const int height = positional.size() >= 2 ? std::atoi(positional[1].c_str()) : std::lround(kPanelHeight * scale);

    // atoi and atof give 0 for text that is no number, so such arguments are caught here too. The
    // negated test also refuses a scale that is not a number.
    if (width <= 0 || height <= 0 || !(scale > 0.0))
        throw std::runtime_error("width, height and scale must be positive");
    // No write callback is needed, as there is no host to tell.
    Panel panel(argv[1], argv[2], nullptr);
    panel.setScale(scale);
    panel.setSize(width, height);
    panel.setPatchName(patch);
    if (!patch_file.empty()) panel.setPatchFile(patch_file);
    for (const auto& [macro, label] : macros) panel.setMacroLabel(macro, label);
    // Settings go in as host values, so they are fitted to the port's range and start a new
    // response measurement. A symbol that no control has is passed over.
    for (const auto& [symbol, value] : settings)
        for (const PanelPort& port : panel.ports().controls)
            if (port.symbol == symbol) panel.portValue(port.index, value);
    if (tone > 0.0) {
        constexpr float kRate = 48000.0f;
        std::vector<float> samples(2048);
        // Four blocks of 2048 samples, about 0.17 s at 48 kHz. Counting samples across the blocks
        // keeps the sine's phase continuous, so the scope sees no jump where one block meets the
        // next.
        for (int message = 0; message < 4; ++message) {
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    static_cast<float>(0.5 * std::sin(2.0 * M_PI * tone * static_cast<double>(message * 2048 + i) /
                                                      static_cast<double>(kRate)));
            panel.scopeSamples(samples, kRate);
        }
    }
    // Must follow all settings and come before draw(): the curve is measured apart from drawing,
    // and without this wait the picture could lack it or show an older one.
    panel.waitForResponse();

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    panel.draw(cr);
    cairo_destroy(cr);
    // The surface has to outlive this call, since the callback encodes it into the file it is
    // given; it is destroyed before the error is thrown, so neither path leaks it.
    const std::error_code error = vorlane::replaceFile(argv[3], [image](std::FILE* file) {
        return cairo_surface_write_to_png_stream(image, writeToFile, file) == CAIRO_STATUS_SUCCESS;
    });
    cairo_surface_destroy(image);
    if (error) throw std::runtime_error(std::string("cannot write \"") + argv[3] + "\": " + error.message());
    return 0;
}

}  // namespace

// Turns exceptions into a message and exit status 1, so a script can tell them from the 2 of a
// wrong call.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane_panel_png: %s\n", error.what());
        return 1;
    }
}
