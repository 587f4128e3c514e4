/*
 * Carries one run from the program's path to a finished wave file: the path gives the settings
 * file, that file gives the data block and the target, and the block gives sizes, mix and
 * synthesis settings. Two zeroed buffers of the same layout hold the wave being built and the
 * second mix wave. The first wave is either read from a file or synthesised, then each table is
 * blended with its counterpart and finished in place. The target is written only as the last step,
 * and the result is 0 only when that write succeeded. Sizes are checked before any table is
 * computed.
 */
#include "generator/generator_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/float_file.h"
#include "common/paths.h"
#include "common/settings_block.h"
#include "common/settings_file.h"
#include "common/wave_file.h"
#include "dsp/harmonic/angles.h"
#include "generator/harmonic_list.h"
#include "generator/mixing.h"
#include "generator/run_settings.h"
#include "generator/table_finishing.h"
#include "generator/target_folder.h"
#include "generator/wave_writer.h"

namespace vorlane::generator {

using dsp::harmonic::kTwoPi;

namespace {

// Both capacities are in floats, header included: 4368 + 491520 = 495888 for the oscillator, 264 +
// 8192 = 8456 for the LFO.
constexpr long kOscBufferFloats = vorlane::kSharedWaveBlockFloats;  // 4368 + 120 x 4096
constexpr long kLfoBufferFloats = vorlane::kLfoFileMaxFloats;       // 264 + 8192
constexpr int kOscMaxLength = 4096;
constexpr int kLfoMaxLength = 8192;

using Buffers = RunStorage::Buffers;

// A zeroed piece of `storage`, `count` floats long (the storage grows to hold it).
std::span<float> zeroed(std::vector<float>& storage, std::size_t count) {
    // Both branches leave the first `count` floats at zero, since assign replaces the old content
    // too. The vector never shrinks, so a small run after a large one clears and uses only its
    // front part. Growing moves the data, which invalidates spans handed out earlier.
    if (storage.size() < count)
        storage.assign(count, 0.0f);
    else
        std::memset(storage.data(), 0, count * sizeof(float));
    return {storage.data(), count};
}

class Console {
public:
    explicit Console(std::FILE* out) : out_(out) {}
    void line(const std::string& text) { std::fprintf(out_, "%s\n", text.c_str()); }
    void blankLine() { std::fputs("\n\n", out_); }  // "\n" followed by an end of line
    void raw(const char* text) { std::fputs(text, out_); }
    void flush() { std::fflush(out_); }

private:
    std::FILE* out_;
};

// Reads up to `count` floats from the start of a file (a short file leaves the rest as it was);
// false when it is not a regular file that opens.
bool readFloats(const std::string& path, float* into, long count) {
    return vorlane::readFloats(path, into, count) != vorlane::kNotOpened;
}

// A negative count, possible with odd sizes in the block, becomes 0, so nothing is read.
long clampCount(long count, long capacity) { return std::clamp(count, 0L, capacity); }

// Fills both buffers for a mix run. A wave file that does not open is only reported: its buffer
// keeps its zeros and the run goes on.
void loadMixSources(const vorlane::SettingsBlock& block, const BlockSizes& sizes, const MixSettings& mix,
                    const vorlane::SettingsFilePaths& paths, const Buffers& buffers, Console& console) {
    // Both buffers come zeroed (RunStorage::prepare): what a short file leaves unread stays 0.
    auto copy = [&](int from, int to) {
        for (int i = from; i <= to; ++i) buffers.output[i] = block[i];
    };
    // The ranges are inclusive, 6 + 19 + 2 = 27 floats. They go in before the file is read,
    // because waveform 1 is loaded from index 0 and replaces them; they survive where no file is
    // read or the file ends early.
    copy(0, 5);
    copy(103, 121);
    copy(254, 255);

    // The counts follow the block's own N and L; the buffers bound them.
    const long wanted = sizes.osc_family
                            ? vorlane::kOscTablesStart + static_cast<long>(sizes.table_count) * sizes.length
                            : vorlane::kLfoTableStart + static_cast<long>(sizes.length) + 8;
    // This runs before sizesFit has seen the sizes, so the clamp alone keeps the reads inside the
    // buffers. A block asking for 200 tables of 4096 wants over 819200 floats and gets 495888.
    const long count = clampCount(wanted, static_cast<long>(buffers.output.size()));
    if (mix.read_file) {
        if (readFloats(paths.mix_wave1, buffers.output.data(), count))
            console.line("MIX WF ON -> Mix WF waveform 1 loaded!");
        else
            console.line("MIX WF ON -> ERROR: Mix WF waveform 1, no file");
    } else {
        // Nothing is loaded here; the tables stay zero until the synthesizer adds its harmonics to
        // them.
        console.line("MIX WF ON -> Mix WF waveform 1 = current setting");
    }
    if (readFloats(paths.mix_wave2, buffers.mix.data(), count))
        console.line("MIX WF ON -> Mix WF waveform 2 loaded!");
    else
        console.line("MIX-WF ON -> ERROR: Mix WF waveform 2, no file");
}

// One full cycle when omega is 2 pi / length. The angle and the product are computed in double and
// narrowed once, at the store. With length 4 and level 1 the samples are about 0, 1, 0, -1.
void writeReferenceSine(float* out, int length, float omega, float level) {
    for (int i = 0; i < length; ++i)
        out[i] = static_cast<float>(std::sin(i * static_cast<double>(omega)) * static_cast<double>(level));
}

// The length limits also protect the reference sine and the rotation buffer, not just the tables.
// The oscillator product is taken as long so that it cannot wrap, and it is the total that counts:
// 240 tables of 2048 make 491520 and pass, 241 do not. At least one table is required because the
// caller looks at the last one.
bool sizesFit(bool osc, const RunSizes& sizes) {
    if (osc)
        return sizes.table_count >= 1 && sizes.osc_length >= 1 && sizes.osc_length <= kOscMaxLength &&
               static_cast<long>(sizes.table_count) * sizes.osc_length <= 120L * kOscMaxLength;
    return sizes.lfo_length >= 1 && sizes.lfo_length <= kLfoMaxLength;
}

// The return value is the run's own result, 0 for written and 1 for failed.
int finishWithFile(const std::string& target, const float* data, long count, Console& console) {
    if (!writeWaveFile(target, data, count)) {
        console.line("ERROR -> cannot write the wave file " + target);
        return 1;
    }
    console.blankLine();
    console.line("*** OK ! ***");
    console.line("Your file is ready for use!");
    return 0;
}

}  // namespace

// Clearing on each call is required, not just tidy: synthesis accumulates with += into the output,
// so leftovers of an earlier run would be added to the new wave. The spans point into this object
// and hold until a later call.
RunStorage::Buffers RunStorage::prepare(bool osc) {
    const auto length = static_cast<std::size_t>(osc ? kOscBufferFloats : kLfoBufferFloats);
    const auto rotation = static_cast<std::size_t>(osc ? kOscMaxLength + 2 : kLfoMaxLength + 2);
    return {zeroed(output_, length), zeroed(mix_, length), zeroed(rotation_, rotation)};
}

// For a single run; a caller doing many can pass its own storage and reuse the allocations.
int runGenerator(std::string_view program_path, std::FILE* out, const Synthesizer& synthesizer) {
    RunStorage storage;
    return runGenerator(program_path, out, synthesizer, storage);
}

int runGenerator(std::string_view program_path, std::FILE* out, const Synthesizer& synthesizer, RunStorage& storage) {
    Console console(out);
    console.line("Qz-Tonecaster - TALVERNA");
    console.line("Version 2.1 SSE2 - 03 2014");
    std::fprintf(out, "%s \n", std::string(program_path).c_str());

    const auto program_folder = vorlane::programFolderOf(program_path);
    if (!program_folder) {
        console.line("ERROR -> program path shorter than QzTonecaster.exe, cannot find QzTonecaster.ini!");
        return 1;
    }
    // Plain concatenation, so the folder must bring its own trailing separator. An empty folder
    // gives a bare file name, looked up in the working directory.
    const std::string settings_path = *program_folder + vorlane::kSettingsFileName;
    console.line(settings_path);

    const std::optional<vorlane::SettingsFilePaths> read = vorlane::readSettingsFile(settings_path);
    // A missing settings file does not end the run here; the data file check further down does,
    // after the reason has been printed.
    const vorlane::SettingsFilePaths paths = read.value_or(vorlane::SettingsFilePaths{});  // empty when it did not open
    if (read) {
        console.line(paths.data);
        console.line(paths.target);
        console.line(paths.mix_wave2);
        console.line(paths.mix_wave1);
    } else {
        // Standard output keeps the program's own console text; the reason goes to standard error.
        const int reason = errno;  // as the settings file's opening left it
        // errno is saved before this point because the filesystem call may change it. Passing an
        // error_code keeps absolute() from throwing.
        std::error_code error;
        const std::filesystem::path searched = std::filesystem::absolute(
            program_folder->empty() ? std::filesystem::path(".") : std::filesystem::path(*program_folder), error);
        std::fprintf(stderr,
                     "QzTonecaster: cannot read the settings file %s: %s; searched the program's own folder %s "
                     "(the designer's export writes %s beside the program it names in \"Exe Path\")\n",
                     settings_path.c_str(), reason != 0 ? std::strerror(reason) : "not a readable file",
                     searched.lexically_normal().string().c_str(), vorlane::kSettingsFileName);
    }

    // Starts at zero so that a data file shorter than the block, which counts as read, leaves
    // defined values in the rest.
    vorlane::SettingsBlock block{};
    if (!readFloats(paths.data, block.data(), vorlane::kSettingsCount)) {
        console.blankLine();
        console.line("ERROR -> bad data.qzw path!");
        return 1;
    }
    // Only a warning: the run still writes to that target.
    if (!targetInsideDataFolder(paths.data, paths.target))
        std::fprintf(stderr,
                     "QzTonecaster: warning: the target %s lies outside the folder of the data file %s; %s holds "
                     "full paths, so a data folder copied elsewhere still writes into the one it was exported "
                     "from (export again from the copy's designer)\n",
                     paths.target.c_str(), paths.data.c_str(), settings_path.c_str());

    const BlockSizes block_sizes = readBlockSizes(block);
    const MixSettings mix = readMixSettings(block);
    console.blankLine();

    const Buffers buffers = storage.prepare(block_sizes.osc_family);
    // Without mixing, the whole block becomes the start of the output file.
    if (mix.mode == 0) {
        std::copy(block.begin(), block.end(), buffers.output.begin());
        console.line("MIX WF OFF -> Off or Mix WF levels=0");
    } else {
        loadMixSources(block, block_sizes, mix, paths, buffers, console);
    }

    console.blankLine();
    console.line("Please wait !");
    // Pushes the text out before the long computation, as a buffered stream could otherwise show
    // it only afterwards.
    console.flush();

    const SynthesisSettings synthesis = readSynthesisSettings(block);
    const FinishSettings finish = readFinishSettings(block);
    const RunSizes sizes = resolveSizes(block_sizes);
    const HarmonicList list = buildHarmonicList(block, synthesis);

    if (block_sizes.mode != 0 && block_sizes.mode != 1) return 1;  // no synthesis path for this mode
    const bool osc = block_sizes.mode == 0;
    if (!sizesFit(osc, sizes)) {
        console.line("ERROR -> table sizes in data.qzw do not fit the wave buffers!");
        return 1;
    }

    // Holds a pointer to `list`, which must outlive the synthesis calls.
    const SynthesisSetup setup{&list,           synthesis, mix.phase_shift, sizes.table_count, sizes.osc_length,
                               sizes.lfo_length};
    ProgressMarks marks(out, sizes.osc_length);
    MixRamp ramp(mix);

    if (osc) {
        const int n = sizes.table_count;
        const int length = sizes.osc_length;
        const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));
        float* tables = buffers.output.data() + vorlane::kOscTablesStart;
        float* mix_tables = buffers.mix.data() + vorlane::kOscTablesStart;
        writeReferenceSine(buffers.output.data() + vorlane::kReferenceSineStart, length, omega, synthesis.level);
        // The phase shift is applied once, by one of two routes. Loaded tables are already summed,
        // so they are rotated; synthesised ones get the shift in each harmonic's phase through
        // `setup`. Rotating those as well would shift them twice.
        if (mix.read_file) {
            if (mix.phase_shift != 0.0f)
                for (int t = 0; t < n; ++t)
                    rotateTable(tables + static_cast<long>(t) * length, buffers.rotation.data(), length, omega,
                                mix.phase_shift);
        } else {
            // Fresh for each run, so the notch filters' remembered harmonic passes between tables
            // but not between runs.
            FilterMemory memory;
            synthesizer.oscTables(setup, memory, tables, marks);
        }
        // Blending comes first so that finishing acts on the mixed wave. All tables share the one
        // rotation buffer as work space, so they are handled one after another.
        for (int t = 0; t < n; ++t) {
            float* table = tables + static_cast<long>(t) * length;
            blendTable(table, mix_tables + static_cast<long>(t) * length, length, mix, ramp.levelForOscTable(t));
            finishTable(table, buffers.rotation.data(), length, finish);
        }
        // Looks at the first sample of the last table after finishing; with 64 tables of 2048 that
        // is index 129024. The comparison is exact, so even a tiny offset, or a NaN, ends the run
        // with no file written.
        if (tables[static_cast<long>(n - 1) * length] != 0.0f) {
            console.blankLine();
            console.line("*** ? ***");
            console.line("Bad offset value! The OSC waveform must be positive and negative...");
            return 1;
        }
        return finishWithFile(paths.target, buffers.output.data(), vorlane::oscFileFloats(length, n), console);
    }

    // The LFO has a single table and takes the same steps, without a reference sine or the
    // zero-start check.
    const int length = sizes.lfo_length;
    float* table = buffers.output.data() + vorlane::kLfoTableStart;
    if (mix.read_file) {
        if (mix.phase_shift != 0.0f) {
            const float omega = static_cast<float>(static_cast<double>(kTwoPi) / static_cast<double>(length));
            rotateTable(table, buffers.rotation.data(), length, omega, mix.phase_shift);
        }
    } else {
        synthesizer.lfoTable(setup, table, marks);
    }
    blendTable(table, buffers.mix.data() + vorlane::kLfoTableStart, length, mix, ramp.levelForLfo());
    finishTable(table, buffers.rotation.data(), length, finish);
    return finishWithFile(paths.target, buffers.output.data(), vorlane::lfoFileFloats(length), console);
}

}  // namespace vorlane::generator
