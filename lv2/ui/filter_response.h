#pragma once
// The filter's magnitude response at the panel's cutoff, resonance and mode, measured by the
// project's response measurement (host/response: sine tones through the filter's own plug-in
// file in the bundle) on a thread of its own, off the drawing path. The newest setting wins:
// settings asked for while a measurement runs replace each other, and the panel draws the last
// finished curve.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/response/response.h"

namespace vorlane::lv2::ui {

struct FilterSetting {
    float cutoff_volts = 5.0f;
    float resonance = 0.0f;
    int mode = 12;
    bool operator==(const FilterSetting&) const = default;
};

struct FilterCurve {
    FilterSetting setting;
    std::vector<host::ResponsePoint> points;  // empty with `error` when the measurement failed
    std::string error;
};

class FilterResponse {
public:
    explicit FilterResponse(std::filesystem::path plugin_folder);
    ~FilterResponse();
    FilterResponse(const FilterResponse&) = delete;
    FilterResponse& operator=(const FilterResponse&) = delete;

    // Asks for the curve of a setting (nothing happens when it is the last one asked for).
    void request(const FilterSetting& setting);
    // The last finished curve, once, when it is newer than the one taken before.
    std::optional<FilterCurve> takeFinished();
    // Waits until the last request is measured (tests and offscreen pictures).
    void waitIdle();

    // The measurement itself, as the thread runs it.
    static FilterCurve measure(const FilterSetting& setting, const std::filesystem::path& plugin_folder);

private:
    void work();

    std::filesystem::path plugin_folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<FilterSetting> asked_;
    std::optional<FilterSetting> last_asked_;
    std::optional<FilterCurve> finished_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// The frequency of a cutoff in volts: 1 V per octave, 5 V = 440 Hz.
double cutoffHz(float volts);

}  // namespace vorlane::lv2::ui
