#pragma once
// The controls a panel shows, read from the plug-in's own description in its bundle (its .ttl
// file): every control input port with its range, default, unit and scale points, and the
// notify output the panel listens to. Nothing about the ports is written into the panel itself,
// so any plug-in of the bundle that names the UI gets its knobs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::lv2::ui {

struct ScalePoint {
    float value = 0.0f;
    std::string label;
};

struct PanelPort {
    uint32_t index = 0;
    std::string symbol;
    std::string name;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float default_value = 0.0f;
    std::string unit;  // the symbol shown after the value ("V"), empty for none
    bool integer = false;
    bool toggled = false;
    bool logarithmic = false;              // a frequency: its knob turns by ratios
    std::vector<ScalePoint> scale_points;  // enumerations: in value order

    // A switch rather than a knob: a toggle, or an enumeration of two.
    bool isSwitch() const { return toggled || (integer && scale_points.size() == 2); }
    // The value held in range, whole for integer ports.
    float fit(float value) const;
    // The value in words: its scale point's label, or the number in its unit.
    std::string text(float value) const;
};

struct PanelPorts {
    std::string plugin_name;
    std::vector<PanelPort> controls;       // in index order
    std::optional<uint32_t> notify_port;   // the atom output named "notify"
    std::optional<uint32_t> control_port;  // the atom input named "control", for patch messages
};

// Reads `<bundle>/<file>` where the manifest says the plug-in is described; throws
// std::runtime_error naming the file when it cannot be read or does not describe `plugin_uri`.
PanelPorts readPanelPorts(const std::filesystem::path& bundle, const std::string& plugin_uri);

}  // namespace vorlane::lv2::ui
