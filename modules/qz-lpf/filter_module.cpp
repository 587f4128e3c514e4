#include "modules/qz-lpf/filter_module.h"

#include <algorithm>
#include <limits>

#include "dsp/shared_table.h"

namespace vorlane::filter {

namespace {

// A cache value that differs from v, so that the next sample recomputes the coefficients:
// v + 0.001, or NaN where v is too large in magnitude for 0.001 to change it.
float cacheBeside(float v) {
    const float beside = v + 0.001f;
    return beside != v ? beside : std::numeric_limits<float>::quiet_NaN();
}

}  // namespace

void FilterModule::open() {
    SEModule_base::open();
    buildTables();
    context_.saturating = dsp::filter::saturatingConstants(sampleRate());
    context_.bounds = dsp::filter::rateBounds(sampleRate());
    reset();
    input_status_ = pinStatus(kIn);
    if (input_status_ < ST_RUN && pinValueNow(kIn) == 0.0f) {
        goSilent();
    } else if (input_status_ == ST_RUN) {
        transmitPinStatus(kOut, ST_RUN, sampleClock());
        chooseModeRoutine();
    }
}

void FilterModule::onPinStatusChange(int pin) {
    if (pin == kVoice && voice_edge_.rises(pinValueNow(kVoice))) reset();
    const int status = pinStatus(kIn);
    if (status != input_status_) {
        if (status < ST_RUN && pinValueNow(kIn) == 0.0f) {
            input_status_ = status;
            goSilent();
        } else if (status == ST_RUN) {
            input_status_ = ST_RUN;
            reset();
            transmitPinStatus(kOut, ST_RUN, sampleClock());
            chooseModeRoutine();
        }
    }
    if (pin == kMode && status == ST_RUN) {
        reset();
        chooseModeRoutine();
    }
}

// Tables are requested in their stated order; a group is computed only when its first table is
// new (an instance that finds them all existing computes nothing).
void FilterModule::buildTables() {
    using dsp::filter::kTableEntries;
    const float fs = sampleRate();
    std::array<float*, dsp::filter::kTableCount> tables{};
    std::array<bool, dsp::filter::kTableCount> fresh{};
    for (int id = 0; id < dsp::filter::kTableCount; ++id) {
        fresh[id] = allocateSharedTable(&tables[id], kTableEntries[id].floats, kTableEntries[id].name, fs) != 0;
        context_.tables[id] = tables[id];
    }
    tables_ready_ = std::find(tables.begin(), tables.end(), nullptr) == tables.end();
    for (const dsp::filter::TableGroup& group : dsp::filter::kTableGroups) {
        if (!fresh[group.first]) continue;
        for (int id = group.first; id <= group.last; ++id) {
            const auto table_id = static_cast<dsp::filter::TableId>(id);
            dsp::fillSharedTable(tables[id], kTableEntries[id].floats,
                                 [&](int i) { return dsp::filter::tableEntry(table_id, i, fs); });
        }
    }
}

void FilterModule::reset() {
    caches_ = {cacheBeside(pinValueNow(kCutoff)), cacheBeside(pinValueNow(kRes))};
    registers_ = {};
    coefficients_.level_reduction = 0.0f;
}

void FilterModule::goSilent() {
    transmitPinStatus(kOut, ST_ONE_OFF, sampleClock());
    oneMoreBlockThenSleep(&FilterModule::writeZeros);
}

// The routine of the present Mode. A value outside the list keeps the last valid Mode's routine
// (before any valid value: mode 0, the bypass). Without its shared tables a filter mode writes zeros.
void FilterModule::chooseModeRoutine() {
    static constexpr auto kRoutines = []<std::size_t... M>(std::index_sequence<M...>) {
        return std::array<Routine, sizeof...(M)>{&FilterModule::runMode<M>...};
    }
    (std::make_index_sequence<kModeCount>{});
    const int mode = mode_;
    if (mode >= 0 && static_cast<std::size_t>(mode) < kModeCount) active_mode_ = static_cast<std::size_t>(mode);
    if (active_mode_ != 0 && !tables_ready_) return setProcessRoutine(&FilterModule::writeZeros);
    setProcessRoutine(kRoutines[active_mode_]);
}

void FilterModule::writeZeros(int start, int count) {
    float* out = out_ + start;
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
}

}  // namespace vorlane::filter
