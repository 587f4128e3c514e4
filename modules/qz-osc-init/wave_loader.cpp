// Wave loader: copies the three wave files chosen on its pins (waveform 1, waveform 2, sub) from the
// wave set into three shared wave blocks that every instance of the matching oscillator reads.
// It makes no sound: all work happens in the input handler, and the process routine only sleeps.
#include <string>

#include "common/enum_text.h"
#include "common/float_file.h"
#include "common/float_to_int.h"
#include "common/paths.h"
#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_blocks.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "hostbind/v2/se_pins.h"
#include "modules/qz-osc-init/loader_names.h"

namespace vorlane::wave_loader {
namespace {

constexpr float kLoaded = 1.0f;
constexpr float kNotLoaded = 0.000001f;  // bits 0x358637BD, what the oscillators take as "no wave"
constexpr int kHeaderPeekFloats = 8;
constexpr int kOscMode = 0;

enum Pin {
    kDatasPath,
    kUpdateWaveform,
    kWaveQuality,
    kWaveform1,
    kWaveNumber1,
    kWaveform2,
    kWaveNumber2,
    kSubWaveform,
    kSubNumber,
    kTest1,
    kTest2,
    kTest3,
    kReadSend,
};

constexpr const char* kWaveformList = vorlane::kWaveformPinList;

inline constexpr std::array<vorlane::EnumEntry, 2> kOffOn{{{"off", 0}, {"on", 1}}};

class Module final : public se_kit::WithPinTable<Module> {
public:
    using WithPinTable::WithPinTable;

    static constexpr auto pins() {
        using se_kit::pin, se_kit::pinAt;
        return se_kit::pinTable(pin<&Module::datas_path_>("Datas Path", nullptr, "qzw", IO_FILENAME),
                                pin<&Module::update_waveform_>("Update Waveform", "0", vorlane::enumText<kOffOn>()),
                                pin<&Module::wave_quality_>("Wave Quality", "2", vorlane::kQualityPinList),
                                pinAt<&Module::waveform_>(0, "Waveform 1", "0", kWaveformList),
                                pinAt<&Module::number_>(0, "Wave Number 1", "0", "range 0,255"),
                                pinAt<&Module::waveform_>(1, "Waveform 2", "0", kWaveformList),
                                pinAt<&Module::number_>(1, "Wave Number 2", "0", "range 0,255"),
                                pinAt<&Module::waveform_>(2, "Sub", "0", kWaveformList),
                                pinAt<&Module::number_>(2, "Sub Number", "0", "range 0,255"),
                                pinAt<&Module::gain_>(0, "Test1", "0"), pinAt<&Module::gain_>(1, "Test2", "0"),
                                pinAt<&Module::gain_>(2, "Test3", "0"), pin<&Module::read_send_>("Read Send", "0"));
    }

    void open() override {
        SEModule_base::open();
        for (int s = 0; s < kSlots; ++s)
            allocateSharedTable(&slots_[s].block, vorlane::kSharedWaveBlockFloats, kLoaderNames.blocks[s], -1.0f);
        first_event_seen_ = false;
        setProcessRoutine(&Module::sleep);
        for (int pin : {kTest1, kTest2, kTest3, kReadSend}) transmitPinStatus(pin, ST_ONE_OFF, sampleClock());
    }

    // Which pin changed is not examined: every event compares all inputs with their latched copies.
    void onPinStatusChange(int) override {
        if (!first_event_seen_) {
            latched_quality_ = wave_quality_;
            for (int s = 0; s < kSlots; ++s) latch(s);
            first_event_seen_ = true;
            loadAll();
        }
        if (update_waveform_ == 1) loadAll();
        if (wave_quality_ != latched_quality_) {
            latched_quality_ = wave_quality_;
            loadAll();
        }
        for (int s = 0; s < kSlots; ++s) {
            const Slot& slot = slots_[s];
            if (waveform_[s] != slot.latched_waveform || number_[s] != slot.latched_number) {
                latch(s);
                load(s);
            }
        }
    }

    void sleep(int, int) { requestSleep(); }

private:
    static constexpr int kSlots = 3;

    struct Slot {
        short latched_waveform = 0;
        short latched_number = 0;
        float header[kHeaderPeekFloats] = {};
        float* block = nullptr;
    };

    void latch(int s) {
        slots_[s].latched_waveform = waveform_[s];
        slots_[s].latched_number = number_[s];
    }

    void loadAll() {
        for (int s = 0; s < kSlots; ++s) load(s);
    }

    void load(int s) {
        gain_[s] = copyWaveFile(s) ? kLoaded : kNotLoaded;
        transmitPinStatus(kTest1 + s, ST_ONE_OFF, sampleClock());
    }

    // Copies the slot's wave file into its block. Anything short of a complete file of the pin's
    // quality leaves the block as it was: an unknown quality or waveform, a data path that does not
    // open or is too short to hold "/data.qzw", a missing file, another quality in the header,
    // fewer floats than the quality's tables need, or a table sample that is not a finite number.
    bool copyWaveFile(int s) {
        Slot& slot = slots_[s];
        const auto quality = vorlane::qualityFor(wave_quality_);
        if (!quality || slot.block == nullptr) return false;
        const char* data_path = datas_path_.text != nullptr ? datas_path_.text : "";
        if (!vorlane::canOpenForReading(data_path)) return false;  // proves only that the data folder is there
        const auto folder = vorlane::dataFolderOf(data_path);
        if (!folder) return false;
        char relative[64];
        if (!vorlane::formatWaveName(relative, sizeof relative, kOscMode, wave_quality_, waveform_[s],
                                     static_cast<unsigned short>(number_[s])))
            return false;
        const std::string wave_path = *folder + relative;

        const long floats = vorlane::kOscTablesStart + static_cast<long>(quality->osc_length) * quality->table_count;
        {
            vorlane::RegularFile peek(wave_path);
            if (!peek) return false;
            const long bytes = peek.size();
            peek.readFloats(slot.header, kHeaderPeekFloats);
            if (vorlane::truncateTo<int>(slot.header[vorlane::settings::kQuality]) != wave_quality_) return false;
            if (bytes < floats * static_cast<long>(sizeof(float))) return false;
        }
        // Tables holding a NaN or an infinity (a damaged or foreign file) fail like another quality:
        // the oscillators would pass them on to every module after them. The same open file is
        // looked at and then copied, so what was looked at is what is copied.
        vorlane::RegularFile whole(wave_path);
        if (!whole || vorlane::firstNonFinite(whole, vorlane::kOscTablesStart, floats) != vorlane::kAllFinite ||
            !whole.rewind())
            return false;
        // A file that shrank since the size check would leave a partly written block: report it as failed.
        return whole.readFloats(slot.block, floats) == floats;
    }

    // Pin variables.
    se_kit::TextIn datas_path_;
    se_kit::EnumIn update_waveform_;
    se_kit::EnumIn wave_quality_{2};
    std::array<se_kit::EnumIn, kSlots> waveform_{};
    std::array<se_kit::EnumIn, kSlots> number_{};
    std::array<se_kit::FloatOut, kSlots> gain_{
        {{kNotLoaded}, {kNotLoaded}, {kNotLoaded}}};  // no wave until the first event
    se_kit::AudioOut read_send_;                      // announced, never written

    Slot slots_[kSlots] = {};
    short latched_quality_ = 0;
    bool first_event_seen_ = false;
};

static_assert(se_kit::pinNamed(Module::pins(), kTest1, "Test1") && se_kit::pinNamed(Module::pins(), kTest3, "Test3") &&
              se_kit::pinNamed(Module::pins(), kReadSend, "Read Send"));

}  // namespace
}  // namespace vorlane::wave_loader

SE_DECLARE_MODULE(vorlane::wave_loader::Module, vorlane::wave_loader::kLoaderNames.module_name,
                  vorlane::wave_loader::kLoaderNames.about)
