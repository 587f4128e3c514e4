/*
 * Measures filter curves on a background thread, so a caller can ask for one and collect it later.
 * The newest setting waits in a single place, the worker takes it out, measures with the mutex
 * released, and leaves the curve in a second single place for pickup. One mutex guards both places
 * and the flags.
 */
#include "lv2/ui/filter_response.h"

#include <cmath>
#include <exception>

namespace vorlane::lv2::ui {

namespace {

constexpr const char* kFilterModule = "QZ-LPF over Vorlane";

}  // namespace

// Each volt doubles the frequency: 6 V gives 440 * 2 = 880 Hz, 4 V gives 220 Hz.
double cutoffHz(float volts) { return 440.0 * std::exp2(static_cast<double>(volts) - 5.0); }

// The thread starts in the initializer list; thread_ is declared last, so the mutex and flags
// exist before work uses them.
FilterResponse::FilterResponse(std::filesystem::path plugin_folder)
    : plugin_folder_(std::move(plugin_folder)), thread_([this] { work(); }) {}

FilterResponse::~FilterResponse() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FilterResponse::request(const FilterSetting& setting) {
    {
        std::lock_guard lock(mutex_);
        if (last_asked_ == setting) return;
        last_asked_ = setting;
        asked_ = setting;
    }
    wake_.notify_all();
}

std::optional<FilterCurve> FilterResponse::takeFinished() {
    std::lock_guard lock(mutex_);
    std::optional<FilterCurve> curve = std::move(finished_);
    finished_.reset();
    return curve;
}

void FilterResponse::waitIdle() {
    std::unique_lock lock(mutex_);
    // asked_ is emptied before measuring begins, so busy_ has to cover the measurement itself.
    wake_.wait(lock, [this] { return !asked_ && !busy_; });
}

FilterCurve FilterResponse::measure(const FilterSetting& setting, const std::filesystem::path& plugin_folder) {
    host::ResponsePlan plan;
    plan.module = kFilterModule;
    plan.sample_rate = 48000.0;
    plan.from_hz = 20.0;
    plan.to_hz = 20000.0;
    plan.points = 64;
    plan.settle_seconds = 0.05;
    plan.measure_seconds = 0.05;
    host::ResponseCurve curve;
    curve.label = "panel";
    // A bare number on an audio pin is a sample value: a tenth of the volts.
    curve.pins = {{"Cutoff", std::to_string(static_cast<double>(setting.cutoff_volts) * 0.1)},
                  {"Res", std::to_string(setting.resonance)},
                  {"Mode", std::to_string(setting.mode)}};
    plan.panels.push_back({"panel", {curve}});
    FilterCurve result;
    result.setting = setting;
    try {
        std::vector<host::MeasuredCurve> measured = host::measureResponse(plan, plugin_folder);
        if (!measured.empty()) result.points = std::move(measured.front().points);
    } catch (const std::exception& error) {
        result.error = std::string("filter response: ") + error.what();
    }
    return result;
}

void FilterResponse::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || asked_.has_value(); });
        // Tested before asked_, so shutdown drops a waiting setting; a measurement already running
        // still finishes before join returns.
        if (stop_) return;
        const FilterSetting setting = *asked_;
        asked_.reset();
        busy_ = true;
        lock.unlock();
        FilterCurve curve = measure(setting, plugin_folder_);
        lock.lock();
        finished_ = std::move(curve);
        busy_ = false;
        // The worker and waitIdle share this condition variable; this call is for waitIdle.
        wake_.notify_all();
    }
}

}  // namespace vorlane::lv2::ui
