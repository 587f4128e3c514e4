// The panel in a real host: jalv's GTK host (jalv.gtk3) embeds the UI binary on a private X
// server, with the synth on a private JACK server (dummy backend). Screenshots of the screen
// (ImageMagick's import) show the panel inside jalv's window with its knobs; a knob dragged with
// xdotool writes the port (the note played afterwards is darker); notes played through our JACK
// MIDI client put a trace on the scope that silence leaves flat. Vorlane Patch opens the same
// panel with its macros, and a patch chosen through a preset shows its waves and its sound.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "lv2/ui/panel.h"
#include "tests/hosts/child_process.h"
#include "tests/hosts/jack_midi_recorder.h"
#include "tests/hosts/jack_server.h"
#include "tests/hosts/played_notes.h"
#include "tests/hosts/sound_checks.h"
#include "tests/panel/panel_rig.h"
#include "tests/panel/x_server.h"

namespace vorlane::test::panel {
namespace {

using hosts::ChildProcess;

// Runs a program to its end and returns what it printed.
std::string output(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                   const std::filesystem::path& log) {
    std::filesystem::remove(log);
    ChildProcess program({argv, env, log});
    if (!program.wait(std::chrono::seconds(20))) throw std::runtime_error(argv.front() + " did not end");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Screenshot {
    cairo_surface_t* image = nullptr;
    explicit Screenshot(const std::filesystem::path& file) : image(cairo_image_surface_create_from_png(file.c_str())) {
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("no screenshot");
    }
    ~Screenshot() { cairo_surface_destroy(image); }
    Rgb at(int x, int y) const {
        const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }
    std::size_t count(int x0, int y0, int width, int height, Rgb colour, int tolerance) const {
        std::size_t found = 0;
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x) found += near(at(x, y), colour, tolerance) ? 1 : 0;
        return found;
    }
};

// What jalv runs: the plug-in, the JACK name it takes, its MIDI input's port symbol, the title
// of its panel's window, and what jalv is told besides (a preset to load).
struct JalvPlugin {
    std::string uri = "urn:vorlane:lv2:synth";
    std::string name = "synth";
    std::string midi_in = "midi_in";
    std::string title = "Vorlane Synth";
    std::vector<std::string> options;
    std::string lv2_path_more;  // a folder of presets to look in as well
};

class JalvPanel {
public:
    explicit JalvPanel(const JalvPlugin& plugin = {}) : jack_({48000, 256, folder_.path()}), title_(plugin.title) {
        env_ = jack_.environment();
        env_["LV2_PATH"] = std::filesystem::path(VORLANE_LV2_BUNDLE).parent_path().string();
        if (!plugin.lv2_path_more.empty()) env_["LV2_PATH"] += ":" + plugin.lv2_path_more;
        env_["DISPLAY"] = x_.display();
        std::vector<std::string> argv{"stdbuf", "-oL", "jalv.gtk3", "--jack-name", plugin.name, "-x"};
        argv.insert(argv.end(), plugin.options.begin(), plugin.options.end());
        argv.push_back(plugin.uri);
        jalv_ = std::make_unique<ChildProcess>(ChildProcess::Options{argv, env_, folder_ / "jalv.log"});
        midi_ = std::make_unique<hosts::JackMidiRecorder>(jack_.name(), "vorlane-test");
        if (!midi_->waitForPorts("^" + plugin.name + ":", 3, std::chrono::seconds(30)))
            throw std::runtime_error("jalv did not show the plug-in's ports\n" + logs());
        midi_->connect(midi_->midiOut(), plugin.name + ":" + plugin.midi_in);
        midi_->connect(plugin.name + ":out_left", midi_->input(0));
        midi_->connect(plugin.name + ":out_right", midi_->input(1));
        findPanel();
    }

    // Our window inside jalv's: the one named after the plug-in at the panel's size.
    void findPanel() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            std::istringstream windows(output({"xdotool", "search", "--name", title_}, env_, folder_ / "w"));
            for (std::string id; windows >> id;) {
                std::istringstream shell(output({"xdotool", "getwindowgeometry", "--shell", id}, env_, folder_ / "g"));
                std::map<std::string, int> geometry;
                for (std::string line; std::getline(shell, line);)
                    if (const auto equals = line.find('='); equals != std::string::npos)
                        geometry[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
                if (geometry["WIDTH"] == lv2::ui::kPanelWidth && geometry["HEIGHT"] == lv2::ui::kPanelHeight) {
                    x0_ = geometry["X"];
                    y0_ = geometry["Y"];
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        throw std::runtime_error("no panel window in jalv\n" + logs());
    }

    Screenshot screenshot(const std::string& name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few of the UI's frames
        const auto file = folder_ / (name + ".png");
        output({"import", "-window", "root", file.string()}, env_, folder_ / "import.log");
        return Screenshot(file);
    }

    // Drags from (x, y) of the panel by `dy` pixels, in steps as a hand does.
    void drag(double x, double y, int dy) {
        const auto at = [&](double py) {
            return std::vector<std::string>{"mousemove", std::to_string(x0_ + static_cast<int>(x)),
                                            std::to_string(y0_ + static_cast<int>(py))};
        };
        std::vector<std::string> argv{"xdotool"};
        for (const auto& part : at(y)) argv.push_back(part);
        argv.insert(argv.end(), {"mousedown", "1"});
        for (int step = 1; step <= 10; ++step) {
            for (const auto& part : at(y + dy * step / 10.0)) argv.push_back(part);
            argv.insert(argv.end(), {"sleep", "0.03"});
        }
        argv.insert(argv.end(), {"mouseup", "1"});
        output(argv, env_, folder_ / "drag.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    hosts::Recording play(const hosts::MidiSequence& sequence, double seconds) {
        if (!jalv_->running()) throw std::runtime_error("jalv ended\n" + logs());
        return midi_->playAndRecord(sequence.messages(), seconds);
    }

    int x0() const { return x0_; }
    int y0() const { return y0_; }
    std::string logs() const { return jalv_->logTail() + jack_.logTail(); }

private:
    TempFolder folder_{"vorlane-jalv-panel"};
    XServer x_;
    hosts::JackServer jack_;
    std::map<std::string, std::string> env_;
    std::unique_ptr<ChildProcess> jalv_;
    std::unique_ptr<hosts::JackMidiRecorder> midi_;
    std::string title_;
    int x0_ = 0, y0_ = 0;
};

// Not blank: each of the panel's knobs shows its track arc on screen.
void expectKnobsShown(const JalvPanel& jalv, const lv2::ui::Panel& layout, const Screenshot& shot) {
    for (std::size_t c = 0; c < layout.ports().controls.size(); ++c) {
        const auto k = layout.knob(c);
        const int size = static_cast<int>(2 * k.radius + k.line_width) + 2;
        EXPECT_GT(shot.count(jalv.x0() + static_cast<int>(k.cx - k.radius) - 2,
                             jalv.y0() + static_cast<int>(k.cy - k.radius) - 2, size, size, kTrackArc, 10),
                  30u)
            << "knob " << c << "\n"
            << jalv.logs();
    }
}

// Pixels of an area (below its text line) that differ between two screenshots.
std::size_t changes(const JalvPanel& jalv, const lv2::ui::Rect& area, const Screenshot& a, const Screenshot& b) {
    std::size_t changed = 0;
    for (int y = static_cast<int>(area.y) + 32; y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const Rgb p = a.at(jalv.x0() + x, jalv.y0() + y);
            changed += near(p, b.at(jalv.x0() + x, jalv.y0() + y), 0) ? 0 : 1;
        }
    return changed;
}

// Pixels of an area (below its text line) bright enough to be a drawn line.
std::size_t lit(const JalvPanel& jalv, const lv2::ui::Rect& area, const Screenshot& shot) {
    std::size_t found = 0;
    for (int y = static_cast<int>(area.y) + 20; y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const Rgb p = shot.at(jalv.x0() + x, jalv.y0() + y);
            found += p.r + p.g + p.b > 300 ? 1 : 0;
        }
    return found;
}

TEST(JalvPanel, ShowsTheKnobsMovesThePortAndTheScope) {
    JalvPanel jalv;
    // The same layout as the window's, for where the knobs and the scope are.
    PanelRig layout;
    const std::size_t cutoff = layout.control("cutoff");
    const auto knob = layout.panel.knob(cutoff);
    const auto scope = layout.panel.scopeArea();

    const Screenshot first = jalv.screenshot("first");
    expectKnobsShown(jalv, layout.panel, first);

    hosts::MidiSequence note;
    note.note({45, 0.10, 0.90, 127});
    const hosts::Recording open = jalv.play(note, 1.2);

    // Cutoff dragged down from 1.2 kHz by 60 pixels: 3.15 octaves lower.
    jalv.drag(knob.cx, knob.cy, 60);
    const Screenshot dragged = jalv.screenshot("dragged");
    // The knob turned on screen: its picture changed.
    std::size_t turned = 0;
    const int reach = static_cast<int>(knob.radius + knob.line_width);
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            const int sx = jalv.x0() + static_cast<int>(knob.cx) + x;
            const int sy = jalv.y0() + static_cast<int>(knob.cy) + y;
            turned += near(first.at(sx, sy), dragged.at(sx, sy), 0) ? 0 : 1;
        }
    EXPECT_GT(turned, 50u);

    // The port moved in the plug-in: the same note through the closed filter is darker. While it
    // plays, the scope shows it.
    hosts::Recording dark;
    std::thread player([&] { dark = jalv.play(note, 1.2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Screenshot playing = jalv.screenshot("playing");
    player.join();
    EXPECT_GT(changes(jalv, scope, first, playing), 100u) << jalv.logs();
    const double open_brightness = hosts::brightness(open.seconds(0, 0.3, 0.9));
    const double dark_brightness = hosts::brightness(dark.seconds(0, 0.3, 0.9));
    EXPECT_LT(dark_brightness, 0.7 * open_brightness) << jalv.logs();
}

// Vorlane Patch in jalv with a patch chosen by a preset (its path in the plug-in's state): the
// panel shows the sixteen macro knobs, the patch's two waves, and the scope moves with the notes.
TEST(JalvPanel, ShowsVorlanePatchWithItsPatchsWavesAndSound) {
    TempFolder files("vorlane-jalv-patch");
    const std::filesystem::path bundle(VORLANE_LV2_BUNDLE);
    std::filesystem::create_directories(files / "mine");
    std::filesystem::copy(bundle / "waves", files / "mine" / "waves", std::filesystem::copy_options::recursive);
    const std::filesystem::path patch = files / "mine" / "mine.json";
    std::filesystem::copy_file(bundle / "vorlane-synth.json", patch);
    const std::filesystem::path presets = files / "presets" / "vorlane-test-patch.lv2";
    std::filesystem::create_directories(presets);
    const std::string prefixes =
        "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
    const std::string preset =
        "<urn:vorlane:test:preset:mine> a pset:Preset ;\n  lv2:appliesTo <urn:vorlane:lv2:patch> ;\n";
    std::ofstream(presets / "manifest.ttl") << prefixes << preset << "  rdfs:seeAlso <mine.ttl> .\n";
    std::ofstream(presets / "mine.ttl") << prefixes << preset << "  rdfs:label \"My patch\" ;\n"
                                        << "  state:state [ <urn:vorlane:lv2:patch#file> \"" << patch.string()
                                        << "\"^^atom:Path ] .\n";

    JalvPlugin plugin{
        "urn:vorlane:lv2:patch",     "patch", "control", "Vorlane Patch", {"-p", "urn:vorlane:test:preset:mine"},
        (files / "presets").string()};
    JalvPanel jalv(plugin);
    PanelRig layout(kPlayerUri);
    layout.panel.setPatchFile(patch);
    ASSERT_EQ(layout.panel.ports().controls.size(), 16u);
    // The patch's name reaches the panel with its first message; its waves with the patch:Get's answer.
    const Screenshot first = jalv.screenshot("first");
    expectKnobsShown(jalv, layout.panel, first);
    ASSERT_EQ(layout.panel.waveCount(), 2u);
    for (std::size_t w = 0; w < 2; ++w) EXPECT_GT(lit(jalv, layout.panel.waveArea(w), first), 20u) << "wave " << w;

    hosts::MidiSequence note;
    note.note({45, 0.10, 0.90, 127});
    hosts::Recording heard;
    std::thread player([&] { heard = jalv.play(note, 1.2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Screenshot playing = jalv.screenshot("playing");
    player.join();
    // The note at its pitch (A2, 110 Hz), as the patch plays it.
    EXPECT_GT(hosts::peakDb(heard.seconds(0, 0.3, 0.9)), -40.0) << jalv.logs();
    EXPECT_NEAR(hosts::cents(hosts::pitchHz(heard.seconds(0, 0.3, 0.9), 48000.0), 110.0), 0.0, 30.0) << jalv.logs();
    EXPECT_GT(changes(jalv, layout.panel.scopeArea(), first, playing), 100u) << jalv.logs();
}

}  // namespace
}  // namespace vorlane::test::panel
