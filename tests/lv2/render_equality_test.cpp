// Each effect through lilv equals `vorlane render` of the same module sample for sample: at
// several block sizes and sample rates, with control ports that keep their defaults for a few
// blocks and then change at a run boundary (an event in the patch at that sample). The cutoff in
// Hz reaches the module as its volts; each channel of a stereo effect is the mono effect.
#include <gtest/gtest.h>

#include <lv2/units/units.h>

#include <cmath>

#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/render_reference.h"

namespace vorlane::test::lv2 {
namespace {

// A port symbol and the plain float written to that port; the unit matters only when the same
// value goes into the patch.
struct Setting {
    const char* symbol;
    float value;
};

// `block` is both the maximum length announced to the plug-in and the length of each run. With no
// settings the defaults hold throughout.
struct EqualityCase {
    const char* name;
    const char* uri;
    double rate;
    int block;
    std::size_t samples;
    std::size_t change_at_block;  // the settings take effect at the start of this run call
    std::vector<Setting> settings;
};

const std::vector<EqualityCase>& cases() {
    static const std::vector<EqualityCase> kAll{
        {"FilterLp12At256", kFilterUri, 48000.0, 256, 256 * 40, 3, {{"cutoff", 1244.5079f}, {"res", 0.5f}}},
        {"FilterSvBandOneSampleBlocks",
         kFilterUri,
         44100.0,
         1,
         3000,
         700,
         {{"mode", 21.0f}, {"svf_poles", 0.5f}, {"cutoff", 261.62558f}}},
        {"FilterVcs3OddBlocks96k",
         kFilterUri,
         96000.0,
         333,
         333 * 30,
         5,
         {{"mode", 31.0f}, {"cutoff", 1760.0f}, {"res", 0.8f}}},
        {"FilterMgLargestBlocks", kFilterUri, 44100.0, 8192, 8192 * 3, 1, {{"mode", 5.0f}, {"cutoff", 110.0f}}},
        // Beyond the port's range: held at its ends, 10.5 V and 0 V.
        {"FilterCutoffAboveItsRange", kFilterUri, 48000.0, 128, 128 * 30, 2, {{"cutoff", 30000.0f}, {"res", 0.3f}}},
        {"FilterCutoffBelowItsRange", kFilterUri, 48000.0, 128, 128 * 30, 2, {{"cutoff", 1.0f}, {"mode", 3.0f}}},
        {"FilterDefaultsOnly", kFilterUri, 22050.0, 64, 64 * 50, 0, {}},
        {"DistortionX4A",
         kDistortionUri,
         48000.0,
         64,
         64 * 100,
         10,
         {{"over", 2.0f}, {"distortion", 0.7f}, {"soft", 0.3f}, {"boost_in", 2.0f}, {"gain", -2.0f}}},
        {"DistortionX2B88k", kDistortionUri, 88200.0, 512, 512 * 20, 4, {{"over", 4.0f}, {"boost_in", 3.0f}}},
        {"DistortionSwitchedOff", kDistortionUri, 44100.0, 128, 128 * 30, 6, {{"dist_on", 0.0f}, {"gain", 6.0f}}},
        {"DistortionLevelToSilence", kDistortionUri, 32000.0, 100, 100 * 40, 7, {{"level", -200.0f}}},
        {"DistortionLevelsBeyondTheirRanges",
         kDistortionUri,
         44100.0,
         64,
         64 * 40,
         3,
         {{"gain", 30.0f}, {"level", 5.0f}}},
        {"DistortionLevelsInside", kDistortionUri, 44100.0, 64, 64 * 40, 3, {{"gain", 9.5f}, {"level", -13.25f}}},
    };
    return kAll;
}

class RenderEquality : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RenderEquality, OutputEqualsVorlaneRender) {
    const EqualityCase& c = cases()[GetParam()];
    World world;
    Running plugin(world, c.uri, c.rate, c.block);
    const std::vector<float> input = testSignal(c.samples, c.rate);

    // The patch: every control pin at its port's default, then the case's settings as events.
    RenderRun run;
    run.module = moduleOf(c.uri);
    run.rate = c.rate;
    run.block = c.block;
    const LilvPlugin* description = world.plugin(c.uri);
    LilvNode* control = lilv_new_uri(world.get(), LV2_CORE__ControlPort);
    LilvNode* unit = lilv_new_uri(world.get(), LV2_UNITS__unit);
    LilvNode* symbol_of_unit = lilv_new_uri(world.get(), LV2_UNITS__symbol);
    enum class Scale { kPlain, kVolts, kHertz, kDecibels };
    std::map<std::string, std::pair<std::string, Scale>> pin_of;  // symbol -> pin name, scale
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports(description); ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(description, i);
        if (!lilv_port_is_a(description, port, control)) continue;
        const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(description, port));
        LilvNode* name = lilv_port_get_name(description, port);
        Scale scale = Scale::kPlain;
        if (LilvNode* unit_node = lilv_port_get(description, port, unit)) {
            if (lilv_node_is_uri(unit_node) && std::string(lilv_node_as_uri(unit_node)) == LV2_UNITS__hz)
                scale = Scale::kHertz;
            if (lilv_node_is_uri(unit_node) && std::string(lilv_node_as_uri(unit_node)) == LV2_UNITS__db)
                scale = Scale::kDecibels;
            if (LilvNode* unit_symbol = lilv_world_get(world.get(), unit_node, symbol_of_unit, nullptr)) {
                if (std::string(lilv_node_as_string(unit_symbol)) == "V") scale = Scale::kVolts;
                lilv_node_free(unit_symbol);
            }
            lilv_node_free(unit_node);
        }
        pin_of[symbol] = {lilv_node_as_string(name), scale};
        lilv_node_free(name);
    }
    const auto value_of = [&](const std::string& symbol, float value) {
        const auto& [pin, scale] = pin_of.at(symbol);
        if (scale == Scale::kDecibels) return nlohmann::json(levelFactor(value, pin == "Gain" ? 4.0 : 1.0));
        return scale == Scale::kHertz ? cutoffVolts(value) : patchValue(value, scale == Scale::kVolts);
    };
    for (const auto& [symbol, pin] : pin_of) run.pins[pin.first] = value_of(symbol, plugin.control(symbol));
    lilv_node_free(control);
    lilv_node_free(unit);
    lilv_node_free(symbol_of_unit);
    const auto change_sample = static_cast<int64_t>(c.change_at_block) * c.block;
    for (const Setting& setting : c.settings) {
        run.events.push_back(
            event(change_sample, c.rate, pin_of.at(setting.symbol).first, value_of(setting.symbol, setting.value)));
    }

    const std::vector<float> through_lv2 = plugin.process(input, c.block, [&](std::size_t block) {
        if (block == c.change_at_block)
            for (const Setting& setting : c.settings) plugin.control(setting.symbol) = setting.value;
    });
    const std::vector<float> rendered = renderThroughVorlane(run, input);

    ASSERT_EQ(through_lv2.size(), rendered.size());
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i)
        if (through_lv2[i] != rendered[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at sample " << first << ": " << through_lv2[first] << " vs " << rendered[first];
    // The output is not trivially equal: the module did something audible after the change.
    double energy = 0.0;
    for (std::size_t i = change_sample > 0 ? static_cast<std::size_t>(change_sample) : 0; i < rendered.size(); ++i)
        energy += static_cast<double>(rendered[i]) * static_cast<double>(rendered[i]);
    if (std::string(c.name) != "DistortionLevelToSilence") {
        EXPECT_GT(energy, 1.0);
    }
}

// The parameter is an index into cases(), and the case's name becomes the test's suffix, as in
// Effects/RenderEquality.OutputEqualsVorlaneRender/FilterLp12At256. Names must therefore be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Effects, RenderEquality, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) { return cases()[param.param].name; });

// The cutoff's Hz as the module's volts, the pins written by hand: 440 Hz is exactly 5 V, each
// octave a volt, and the port's ends 0 V and 10.5 V.
TEST(CutoffInHertz, ReachesTheFilterAsItsVolts) {
    const std::pair<float, const char*> table[] = {
        {440.0f, "5 V"}, {880.0f, "6 V"}, {55.0f, "2 V"}, {13.75f, "0 V"}, {19912.1289f, "10.5 V"}};
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 300;
    const std::vector<float> input = testSignal(kBlock * 10, kRate);
    World world;
    for (const auto& [hertz, volts] : table) {
        SCOPED_TRACE(volts);
        Running plugin(world, kFilterUri, kRate, kBlock);
        plugin.control("cutoff") = hertz;
        plugin.control("res") = 0.6f;
        RenderRun run;
        run.module = moduleOf(kFilterUri);
        run.rate = kRate;
        run.block = kBlock;
        run.pins = {{"Cutoff", volts}, {"Res", 0.6}, {"Mode", 12}, {"SVF Poles", 0.0}};
        EXPECT_EQ(plugin.process(input, kBlock, [](std::size_t) {}), renderThroughVorlane(run, input));
    }
}

// A stereo effect is two of the mono effect, one per channel, under the same controls: each
// channel equals the mono plug-in fed that channel, sample for sample, controls moving too.
TEST(StereoEffects, EachChannelIsTheMonoEffect) {
    struct Pair {
        const char* mono;
        const char* stereo;
        std::vector<Setting> settings;
    };
    const Pair pairs[] = {
        {kFilterUri, kFilterStereoUri, {{"mode", 26.0f}, {"cutoff", 1500.0f}, {"res", 0.7f}}},
        {kDistortionUri, kDistortionStereoUri, {{"over", 2.0f}, {"boost_in", 3.0f}, {"soft", 0.4f}}},
    };
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 200;
    const std::vector<float> left = testSignal(kBlock * 20, kRate);
    std::vector<float> reversed(left.rbegin(), left.rend());
    for (float& sample : reversed) sample *= 0.5f;
    const std::vector<float> right = reversed;
    World world;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.stereo);
        const auto settle = [&](Running& plugin) {
            return [&plugin, &pair](std::size_t block) {
                if (block == 7)
                    for (const Setting& setting : pair.settings) plugin.control(setting.symbol) = setting.value;
            };
        };
        Running stereo(world, pair.stereo, kRate, kBlock);
        const auto both =
            stereo.process({left, right}, {"in_left", "in_right"}, {"out_left", "out_right"}, kBlock, settle(stereo));
        for (const auto& [channel, input] : {std::pair{0, &left}, std::pair{1, &right}}) {
            Running mono(world, pair.mono, kRate, kBlock);
            const std::vector<float> alone = mono.process(*input, kBlock, settle(mono));
            EXPECT_EQ(both[static_cast<std::size_t>(channel)], alone) << "channel " << channel;
        }
        EXPECT_NE(both[0], both[1]);
    }
}

}  // namespace
}  // namespace vorlane::test::lv2
