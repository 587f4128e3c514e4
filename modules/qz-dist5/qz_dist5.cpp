// "QZ-DIST5": waveshapes one input with curve A or B at the host's rate or 2×/4× oversampled,
// blends it with the dry input by "Distortion" and scales the result by "Gain" and "Level".
// The three shaping tables are built once per host and shared by every instance. The sample
// work is in dsp/distortion/distortion_routines.h; this file holds the pins, the tables, the status
// rules, the reset and the choice of routine.
#include <array>
#include <cstddef>
#include <utility>

#include "common/enum_text.h"
#include "dsp/distortion/oversampling_choices.h"
#include "dsp/distortion/shaping_tables.h"
#include "dsp/shared_table.h"
#include "hostbind/v2/se_pins.h"

namespace vorlane::distortion {
namespace {

enum Pin : int { kIn, kDistortion, kLimiter, kOut, kDistOn, kGain, kLevel, kSoft, kBoostIn, kBoostOut, kOver, kVoice };

inline constexpr std::array<vorlane::EnumEntry, 2> kOnOff{{{"off", 0}, {"on", 1}}};
inline constexpr auto kOverList = vorlane::indexedEntries(vorlane::dsp::kOverChoices);

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin;
        return se_kit::pinTable(
            pin<&Module::in_>("In", "0", nullptr, IO_UI_COMMUNICATION), pin<&Module::distortion_>("Distortion", "10"),
            pin<&Module::limiter_>("Limiter", "3.33"),  // kept for its index, read by no routine
            pin<&Module::out_>("Out"), pin<&Module::dist_on_>("Dist On", "0", vorlane::enumText<kOnOff>()),
            pin<&Module::gain_>("Gain", "0"), pin<&Module::level_>("Level", "0"), pin<&Module::soft_>("Soft", "0"),
            pin<&Module::boost_in_>("Boost in", "1"),
            pin<&Module::boost_out_>("Boost out", "1"),  // kept for its index, read by no routine
            pin<&Module::over_>("over", "0", vorlane::enumText<kOverList>()), pin<&Module::voice_>("Voice", "0"));
    }

    void open() override {
        SEModule_base::open();
        buildTables();
        reset();
        first_event_ = true;
        setProcessRoutine(&Module::idle);
    }

    void onPinStatusChange(int pin) override {
        if (pin == kVoice && voice_edge_.rises(pinValueNow(kVoice))) reset();
        const int combined = combinedStatus();
        if (combined != remembered_status_ || first_event_) {
            remembered_status_ = combined;
            first_event_ = false;
            if (combined > ST_ONE_OFF) {
                reset();
                transmitPinStatus(kOut, ST_RUN, sampleClock());
                chooseRunningRoutine();
            } else {
                oneMoreBlockThenSleep(&Module::silence);
            }
        }
        if ((pin == kOver || pin == kDistOn) && combined == ST_RUN) {
            reset();
            chooseRunningRoutine();
        }
    }

    void bypass(int start, int count) { vorlane::dsp::runBypass(frame(start), count); }

    template <std::size_t kChoice>
    void shape(int start, int count) {
        vorlane::dsp::runOverChoice<kChoice>(frame(start), count, tables_, shaping_state_);
    }

    // Zeros, announced as one change on every call.
    void silence(int start, int count) {
        writeZeros(start, count);
        transmitPinStatus(kOut, ST_ONE_OFF, sampleClock());
    }

    // Runs until a valid "over" value has chosen a shaping routine, and whenever the tables are missing.
    void idle(int start, int count) { writeZeros(start, count); }

private:
    using Routine = void (Module::*)(int, int);
    // One routine per "over" value, in the order of the list.
    static constexpr auto kShapingRoutines = []<std::size_t... c>(std::index_sequence<c...>) {
        return std::array<Routine, sizeof...(c)>{&Module::shape<c>...};
    }
    (std::make_index_sequence<kOverList.size()>{});

    // c = the larger of In's and Level's status; 1 when either is not streaming and reads 0.
    int combinedStatus() {
        const int in_status = pinStatus(kIn);
        const int level_status = pinStatus(kLevel);
        int combined = in_status > level_status ? in_status : level_status;
        if (in_status < ST_RUN && pinValueNow(kIn) == 0.0f) combined = ST_ONE_OFF;
        if (level_status < ST_RUN && pinValueNow(kLevel) == 0.0f) combined = ST_ONE_OFF;
        return combined;
    }

    // "Dist On" off: the bypass. On: the routine of "over"; a value outside the list changes
    // nothing, so the last valid choice (or, before any, the idle routine) stays in force.
    void chooseRunningRoutine() {
        if (dist_on_ == 0) return setProcessRoutine(&Module::bypass);
        if (over_ >= 0 && over_ < static_cast<short>(kShapingRoutines.size()))
            shaping_ = tablesReady() ? kShapingRoutines[static_cast<std::size_t>(over_)] : &Module::idle;
        setProcessRoutine(shaping_);
    }

    // Requested in this order; both soft tables are computed when the soft tanh table is new.
    void buildTables() {
        float* soft_exp = nullptr;
        float* soft_tanh = nullptr;
        float* tanh = nullptr;
        allocateSharedTable(&soft_exp, vorlane::dsp::kSoftTableFloats, "M_QZ_S_EXP", -1.0f);
        const int soft_new = allocateSharedTable(&soft_tanh, vorlane::dsp::kSoftTableFloats, "M_QZ_S_TANH", -1.0f);
        const int tanh_new = allocateSharedTable(&tanh, vorlane::dsp::kTanhTableFloats, "M_QZ_TANH", -1.0f);
        if (soft_new != 0) {
            vorlane::dsp::fillSharedTable(soft_exp, vorlane::dsp::kSoftTableFloats, vorlane::dsp::softExpEntry);
            vorlane::dsp::fillSharedTable(soft_tanh, vorlane::dsp::kSoftTableFloats, vorlane::dsp::softTanhEntry);
        }
        if (tanh_new != 0) vorlane::dsp::fillSharedTable(tanh, vorlane::dsp::kTanhTableFloats, vorlane::dsp::tanhEntry);
        tables_ = {soft_exp, soft_tanh, tanh};
    }

    bool tablesReady() const {
        return tables_.soft_exp != nullptr && tables_.soft_tanh != nullptr && tables_.tanh != nullptr;
    }

    void reset() { shaping_state_.reset(); }

    vorlane::dsp::DistortionFrame frame(int start) const {
        return {in_ + start,   distortion_ + start, gain_ + start, level_ + start,
                soft_ + start, boost_in_ + start,   out_ + start};
    }

    void writeZeros(int start, int count) {
        float* out = out_ + start;
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
    }

    se_kit::AudioIn in_;
    se_kit::AudioIn distortion_;
    se_kit::AudioIn limiter_;
    se_kit::AudioOut out_;
    se_kit::EnumIn dist_on_;
    se_kit::AudioIn gain_;
    se_kit::AudioIn level_;
    se_kit::AudioIn soft_;
    se_kit::AudioIn boost_in_;
    se_kit::AudioIn boost_out_;
    se_kit::EnumIn over_;
    se_kit::AudioIn voice_;

    vorlane::dsp::ShapeTables tables_;
    vorlane::dsp::ShapingState shaping_state_;
    se_kit::RisingEdge voice_edge_;
    int remembered_status_ = ST_STATIC;
    bool first_event_ = true;
    Routine shaping_ = &Module::idle;
};

static_assert(se_kit::pinNamed(Module::pins(), kIn, "In") && se_kit::pinNamed(Module::pins(), kOut, "Out") &&
              se_kit::pinNamed(Module::pins(), kDistOn, "Dist On") &&
              se_kit::pinNamed(Module::pins(), kLevel, "Level") && se_kit::pinNamed(Module::pins(), kOver, "over") &&
              se_kit::pinNamed(Module::pins(), kVoice, "Voice"));
static_assert(vorlane::enumValue(kOverList, "x4 B") == 5 && vorlane::enumValue(kOnOff, "on") == 1);

}  // namespace
}  // namespace vorlane::distortion

SE_DECLARE_MODULE(vorlane::distortion::Module, "QZ-DIST5", "QZ-DIST5 v5.0")
