// The instrument through lilv: described as an instrument with a MIDI input, a stereo output
// and the bundled patch's controls, and playing a MIDI sequence exactly as `vorlane render`
// plays the bundled patch with the same messages as events, at the same block size.
#include <gtest/gtest.h>

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/units/units.h>

#include <array>
#include <fstream>

#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/render_reference.h"

namespace vorlane::test::lv2 {
namespace {

constexpr const char* kSynthUri = "urn:vorlane:lv2:synth";

struct Message {
    int64_t at;  // sample
    std::array<uint8_t, 3> bytes;
};

// The synth run by lilv with a MIDI sequence built per run call, as a host does.
class SynthRun {
public:
    SynthRun(World& world, double rate, int block) : block_(block) {
        const LilvPlugin* plugin = world.plugin(kSynthUri);
        int32_t max_block = block;
        LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, map_.map(LV2_BUF_SIZE__maxBlockLength),
                                         sizeof(int32_t), map_.map(LV2_ATOM__Int), &max_block},
                                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        const LV2_Feature options_feature{LV2_OPTIONS__options, options};
        const LV2_Feature* features[] = {map_.feature(), &options_feature, nullptr};
        instance_ = lilv_plugin_instantiate(plugin, rate, features);
        if (instance_ == nullptr) throw std::runtime_error("cannot instantiate the synth");
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        controls_.assign(ports, 0.0f);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, controls_.data());
        left_.assign(static_cast<std::size_t>(block), 0.0f);
        right_.assign(static_cast<std::size_t>(block), 0.0f);
        for (uint32_t i = 0; i < ports; ++i) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            symbols_[symbol] = i;
            if (symbol == "midi_in")
                lilv_instance_connect_port(instance_, i, sequence_.data());
            else if (symbol == "out_left")
                lilv_instance_connect_port(instance_, i, left_.data());
            else if (symbol == "out_right")
                lilv_instance_connect_port(instance_, i, right_.data());
            else
                lilv_instance_connect_port(instance_, i, &controls_[i]);
        }
        lilv_instance_activate(instance_);
    }
    ~SynthRun() {
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    SynthRun(const SynthRun&) = delete;
    SynthRun& operator=(const SynthRun&) = delete;

    float& control(const std::string& symbol) { return controls_[symbols_.at(symbol)]; }

    // Plays `samples` samples; before the run that starts at block `b`, `before(b)` may change
    // controls. Returns left and right.
    template <typename BeforeBlock>
    std::pair<std::vector<float>, std::vector<float>> play(const std::vector<Message>& messages, int64_t samples,
                                                           BeforeBlock before) {
        std::vector<float> left, right;
        auto next = messages.begin();
        for (int64_t start = 0, b = 0; start < samples; start += block_, ++b) {
            const auto count = static_cast<uint32_t>(std::min<int64_t>(block_, samples - start));
            before(b);
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(sequence_.data());
            sequence->atom.type = map_.map(LV2_ATOM__Sequence);
            lv2_atom_sequence_clear(sequence);
            for (; next != messages.end() && next->at < start + count; ++next) {
                struct {
                    LV2_Atom_Event event;
                    uint8_t bytes[8];
                } midi{};
                midi.event.time.frames = next->at - start;
                midi.event.body.type = map_.map(LV2_MIDI__MidiEvent);
                midi.event.body.size = 3;
                std::copy(next->bytes.begin(), next->bytes.end(), midi.bytes);
                lv2_atom_sequence_append_event(sequence, kSequenceBytes, &midi.event);
            }
            lilv_instance_run(instance_, count);
            left.insert(left.end(), left_.begin(), left_.begin() + count);
            right.insert(right.end(), right_.begin(), right_.begin() + count);
        }
        return {left, right};
    }

private:
    static constexpr uint32_t kSequenceBytes = 4096;
    int block_;
    UridMap map_;
    LilvInstance* instance_ = nullptr;
    std::array<uint64_t, kSequenceBytes / 8> sequence_{};  // 8-byte aligned, as atoms need
    std::vector<float> controls_;
    std::vector<float> left_, right_;
    std::map<std::string, uint32_t> symbols_;
};

// Chords of up to five notes, messages inside and across blocks, note-offs and a velocity-0 note-on.
std::vector<Message> melody(double rate) {
    auto at = [rate](double seconds) { return static_cast<int64_t>(seconds * rate); };
    return {
        {at(0.010), {0x90, 60, 100}}, {at(0.010), {0x90, 64, 90}},  {at(0.0503), {0x90, 67, 80}},
        {at(0.120), {0x90, 72, 110}}, {at(0.1507), {0x90, 76, 70}}, {at(0.200), {0x80, 60, 0}},
        {at(0.230), {0x90, 64, 0}},   {at(0.260), {0x90, 55, 127}}, {at(0.330), {0x80, 67, 0}},
        {at(0.380), {0x80, 72, 0}},   {at(0.381), {0x80, 76, 0}},   {at(0.400), {0x80, 55, 0}},
    };
}

TEST(Synth, PlaysAMidiSequenceAsVorlaneRenderPlaysTheBundledPatch) {
    struct Case {
        double rate;
        int block;
    };
    for (const Case c : {Case{48000.0, 256}, Case{44100.0, 100}}) {
        SCOPED_TRACE(c.block);
        World world;
        SynthRun synth(world, c.rate, c.block);
        const std::vector<Message> messages = melody(c.rate);
        const auto samples = static_cast<int64_t>(0.5 * c.rate);
        const int64_t change_block = 30;  // cutoff and mode change at the start of this run call
        const auto [left, right] = synth.play(messages, samples, [&](int64_t b) {
            if (b != change_block) return;
            synth.control("cutoff") = 4.5f;
            synth.control("filter_mode") = 21.0f;
        });

        // The same patch for `vorlane render`, its relative paths kept by a link to the wave set.
        TempFolder folder("vorlane-synth");
        std::filesystem::create_directory_symlink(std::string(VORLANE_LV2_BUNDLE) + "/waves", folder / "waves");
        nlohmann::json patch =
            nlohmann::json::parse(std::ifstream(std::string(VORLANE_LV2_BUNDLE) + "/vorlane-synth.json"));
        patch["sample_rate"] = c.rate;
        patch["block_size"] = c.block;
        patch["duration"] = static_cast<double>(samples) / c.rate;
        nlohmann::json events = nlohmann::json::array();
        for (const Message& m : messages)
            events.push_back({{"time", static_cast<double>(m.at) / c.rate},
                              {"pin", "router.MIDI In"},
                              {"value", nlohmann::json::array({m.bytes[0], m.bytes[1], m.bytes[2]})}});
        const double change_time = static_cast<double>(change_block * c.block) / c.rate;
        for (const nlohmann::json& pin : patch["lv2"]["controls"][0]["pins"])
            events.push_back({{"time", change_time}, {"pin", pin}, {"value", patchValue(4.5f, true)}});
        for (const nlohmann::json& pin : patch["lv2"]["controls"][2]["pins"])
            events.push_back({{"time", change_time}, {"pin", pin}, {"value", 21}});
        patch["events"] = events;
        patch["outputs"]["wav"][0]["file"] = (folder / "voices.wav").string();
        std::ofstream(folder / "synth.json") << patch.dump(1);
        const std::string command = std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_LV2_BUNDLE +
                                    "/modules' render -q '" + (folder / "synth.json").string() + "'";
        ASSERT_EQ(runCommand(command), 0) << command;

        // The voices' channels summed in the order the patch lists them, as the plug-in sums.
        SF_INFO format{};
        SNDFILE* sound = sf_open((folder / "voices.wav").c_str(), SFM_READ, &format);
        ASSERT_NE(sound, nullptr);
        std::vector<float> frames(static_cast<std::size_t>(format.frames * format.channels));
        sf_readf_float(sound, frames.data(), format.frames);
        sf_close(sound);
        ASSERT_EQ(format.frames, samples);
        std::vector<float> mixed(static_cast<std::size_t>(format.frames));
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            float sum = frames[i * static_cast<std::size_t>(format.channels)];
            for (int ch = 1; ch < format.channels; ++ch)
                sum += frames[i * static_cast<std::size_t>(format.channels) + static_cast<std::size_t>(ch)];
            mixed[i] = sum;
        }

        std::size_t differing = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) differing += left[i] != mixed[i] || right[i] != mixed[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        // It sounds while notes are held, below clipping, and falls silent before the first note.
        float peak = 0.0f;
        for (const float s : left) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LT(peak, 1.0f);
        EXPECT_EQ(left[static_cast<std::size_t>(messages.front().at) - 1], 0.0f);
    }
}

TEST(Synth, IsDescribedAsAnInstrumentWithTheBundledPatchsControls) {
    World world;
    const LilvPlugin* plugin = world.plugin(kSynthUri);
    ASSERT_TRUE(lilv_plugin_verify(plugin));
    LilvNode* name = lilv_plugin_get_name(plugin);
    EXPECT_STREQ(lilv_node_as_string(name), "Vorlane Synth");
    lilv_node_free(name);
    EXPECT_TRUE(lilv_world_ask(world.get(), lilv_plugin_get_uri(plugin), world.uri(LILV_NS_RDF "type"),
                               world.uri(LV2_CORE__InstrumentPlugin)));
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, world.uri(LV2_ATOM__AtomPort), world.uri(LV2_CORE__InputPort),
                                                 nullptr),
              1u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, world.uri(LV2_CORE__AudioPort),
                                                 world.uri(LV2_CORE__OutputPort), nullptr),
              2u);
    LilvNode* midi_symbol = lilv_new_string(world.get(), "midi_in");
    const LilvPort* midi = lilv_plugin_get_port_by_symbol(plugin, midi_symbol);
    lilv_node_free(midi_symbol);
    ASSERT_NE(midi, nullptr);
    EXPECT_TRUE(lilv_port_supports_event(plugin, midi, world.uri(LV2_MIDI__MidiEvent)));

    // The controls the patch declares, in its order, with their ranges.
    const std::vector<std::string> expected{"cutoff", "resonance", "filter_mode", "drive", "level"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(3 + i));
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(lilv_node_as_string(lilv_port_get_symbol(plugin, port)), expected[i]);
    }
    LilvNode* mode_symbol = lilv_new_string(world.get(), "filter_mode");
    const LilvPort* mode = lilv_plugin_get_port_by_symbol(plugin, mode_symbol);
    lilv_node_free(mode_symbol);
    LilvScalePoints* points = lilv_port_get_scale_points(plugin, mode);
    EXPECT_EQ(lilv_scale_points_size(points), 32u);
    lilv_scale_points_free(points);
}

}  // namespace
}  // namespace vorlane::test::lv2
