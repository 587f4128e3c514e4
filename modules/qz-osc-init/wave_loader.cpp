// Wave loader: copies the three wave files chosen on its pins (waveform 1, waveform 2, sub) from the
// wave set into three shared wave blocks that every instance of the matching oscillator reads.
// It makes no sound: all work happens in the input handler, and the process routine only sleeps.
#include <bit>
#include <cstdio>
#include <string>

#include "common/float_to_int.h"
#include "common/paths.h"
#include "common/quality.h"
#include "common/settings_block.h"
#include "common/wave_file.h"
#include "common/wave_names.h"
#include "hostbind/v2/SEModule_base.h"
#include "modules/qz-osc-init/loader_names.h"

static_assert(std::endian::native == std::endian::little, "wave files hold little-endian floats read as they are");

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

// A file is read whole or not at all; closed on every path out.
struct File {
    std::FILE* handle;
    explicit File(const char* path) : handle(std::fopen(path, "rb")) {}
    ~File() {
        if (handle != nullptr) std::fclose(handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    explicit operator bool() const { return handle != nullptr; }
    long size() {
        if (std::fseek(handle, 0, SEEK_END) != 0) return -1;
        const long bytes = std::ftell(handle);
        std::rewind(handle);
        return bytes;
    }
};

}  // namespace

class Module : public SEModule_base {
public:
    using SEModule_base::SEModule_base;

    bool getPinProperties(int index, PinDescription* pin) override {
        switch (index) {
            case kDatasPath:
                return describePin(pin, &datas_path_, DR_IN, DT_TEXT, "Datas Path", nullptr, "qzw", IO_FILENAME);
            case kUpdateWaveform:
                return describePin(pin, &update_waveform_, DR_IN, DT_ENUM, "Update Waveform", "0", "off=0,on=1");
            case kWaveQuality:
                return describePin(pin, &wave_quality_, DR_IN, DT_ENUM, "Wave Quality", "2", "LOW=1,MED=2,HI=3");
            case kWaveform1:
                return describePin(pin, &slots_[0].waveform, DR_IN, DT_ENUM, "Waveform 1", "0", kWaveformList);
            case kWaveNumber1:
                return describePin(pin, &slots_[0].number, DR_IN, DT_ENUM, "Wave Number 1", "0", "range 0,255");
            case kWaveform2:
                return describePin(pin, &slots_[1].waveform, DR_IN, DT_ENUM, "Waveform 2", "0", kWaveformList);
            case kWaveNumber2:
                return describePin(pin, &slots_[1].number, DR_IN, DT_ENUM, "Wave Number 2", "0", "range 0,255");
            case kSubWaveform: return describePin(pin, &slots_[2].waveform, DR_IN, DT_ENUM, "Sub", "0", kWaveformList);
            case kSubNumber:
                return describePin(pin, &slots_[2].number, DR_IN, DT_ENUM, "Sub Number", "0", "range 0,255");
            case kTest1: return describePin(pin, &slots_[0].gain, DR_OUT, DT_FLOAT, "Test1", "0");
            case kTest2: return describePin(pin, &slots_[1].gain, DR_OUT, DT_FLOAT, "Test2", "0");
            case kTest3: return describePin(pin, &slots_[2].gain, DR_OUT, DT_FLOAT, "Test3", "0");
            case kReadSend: return describePin(pin, &read_send_, DR_OUT, DT_FSAMPLE, "Read Send", "0");
            default: return false;
        }
    }

    void open() override {
        SEModule_base::open();
        for (Slot& slot : slots_) {
            char name[32];
            std::snprintf(name, sizeof name, "%s", slot.block_name);
            allocateSharedTable(&slot.block, vorlane::kSharedWaveBlockFloats, name, -1.0f);
        }
        first_event_seen_ = false;
        setProcessRoutine(&Module::sleep);
        for (int pin : {kTest1, kTest2, kTest3, kReadSend}) transmitPinStatus(pin, ST_ONE_OFF, sampleClock());
    }

    // Which pin changed is not examined: every event compares all inputs with their latched copies.
    void onPinStatusChange(int) override {
        if (!first_event_seen_) {
            latched_quality_ = wave_quality_;
            for (Slot& slot : slots_) latch(slot);
            first_event_seen_ = true;
            loadAll();
        }
        if (update_waveform_ == 1) loadAll();
        if (wave_quality_ != latched_quality_) {
            latched_quality_ = wave_quality_;
            loadAll();
        }
        for (int s = 0; s < kSlots; ++s) {
            Slot& slot = slots_[s];
            if (slot.waveform != slot.latched_waveform || slot.number != slot.latched_number) {
                latch(slot);
                load(s);
            }
        }
    }

    void sleep(int, int) { requestSleep(); }

private:
    static constexpr int kSlots = 3;

    struct Slot {
        const char* block_name;
        int gain_pin;
        short waveform = 0;  // pin variables
        short number = 0;
        float gain = kNotLoaded;  // no wave until the first input event
        short latched_waveform = 0;
        short latched_number = 0;
        float header[kHeaderPeekFloats] = {};
        float* block = nullptr;
    };

    static void latch(Slot& slot) {
        slot.latched_waveform = slot.waveform;
        slot.latched_number = slot.number;
    }

    void loadAll() {
        for (int s = 0; s < kSlots; ++s) load(s);
    }

    void load(int s) {
        Slot& slot = slots_[s];
        slot.gain = copyWaveFile(slot) ? kLoaded : kNotLoaded;
        transmitPinStatus(slot.gain_pin, ST_ONE_OFF, sampleClock());
    }

    // Copies the slot's wave file into its block. Anything short of a complete file of the pin's
    // quality leaves the block as it was: an unknown quality or waveform, a data path that does not
    // open or is too short to hold "/data.qzw", a missing file, another quality in the header, or
    // fewer floats than the quality's tables need.
    bool copyWaveFile(Slot& slot) {
        const auto quality = vorlane::qualityFor(wave_quality_);
        if (!quality || slot.block == nullptr) return false;
        const char* data_path = datas_path_ != nullptr ? datas_path_ : "";
        if (!File(data_path)) return false;  // proves only that the data folder is there
        const auto folder = vorlane::dataFolderOf(data_path);
        if (!folder) return false;
        char relative[64];
        if (!vorlane::formatWaveName(relative, sizeof relative, kOscMode, wave_quality_, slot.waveform,
                                     static_cast<unsigned short>(slot.number)))
            return false;
        const std::string wave_path = *folder + relative;

        const long floats = vorlane::kOscTablesStart + static_cast<long>(quality->osc_length) * quality->table_count;
        {
            File peek(wave_path.c_str());
            if (!peek) return false;
            const long bytes = peek.size();
            std::fread(slot.header, sizeof(float), kHeaderPeekFloats, peek.handle);
            if (vorlane::truncateTo<int>(slot.header[vorlane::settings::kQuality]) != wave_quality_) return false;
            if (bytes < floats * static_cast<long>(sizeof(float))) return false;
        }
        File whole(wave_path.c_str());
        if (!whole) return false;
        // A file that shrank since the size check would leave a partly written block: report it as failed.
        return std::fread(slot.block, sizeof(float), static_cast<std::size_t>(floats), whole.handle) ==
               static_cast<std::size_t>(floats);
    }

    char* datas_path_ = nullptr;
    short update_waveform_ = 0;
    short wave_quality_ = 2;
    float* read_send_ = nullptr;  // announced, never written
    Slot slots_[kSlots] = {
        {QZ_OSC_INIT_BLOCK("wav"), kTest1},
        {QZ_OSC_INIT_BLOCK("wav2"), kTest2},
        {QZ_OSC_INIT_BLOCK("sub"), kTest3},
    };
    short latched_quality_ = 0;
    bool first_event_seen_ = false;
};

SE_DECLARE_MODULE(Module, QZ_OSC_INIT_NAME, QZ_OSC_INIT_ABOUT)
