// A user's command line: lv2apply (lilv's own tool) filters a WAV file through the Vorlane
// filter found on LV2_PATH, with controls set by symbol (the cutoff in Hz); the file equals
// `vorlane render` of the filter with the same pin values (the cutoff's volts), run one sample
// per block as lv2apply runs it. And lv2info lists Vorlane Synth's presets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/render_reference.h"

namespace vorlane::test::lv2 {
namespace {

TEST(Lv2apply, FiltersAFileAsVorlaneRenderDoes) {
    TempFolder folder("vorlane-lv2apply");
    constexpr double kRate = 44100.0;
    const std::vector<float> input = testSignal(4000, kRate);
    writeWav(folder / "in.wav", input, static_cast<int>(kRate));

    const std::filesystem::path bundle_parent = std::filesystem::path(VORLANE_LV2_BUNDLE).parent_path();
    const std::string command = std::string(LV2APPLY_ENVIRONMENT) + "LV2_PATH='" + bundle_parent.string() +
                                "' lv2apply -i '" + (folder / "in.wav").string() + "' -o '" +
                                (folder / "out.wav").string() + "' -c mode 26 -c cutoff 1000 -c res 0.75 " + kFilterUri;
    ASSERT_EQ(runCommand(command), 0) << command;
    const std::vector<float> applied = readWav(folder / "out.wav");

    RenderRun run;
    run.module = moduleOf(kFilterUri);
    run.rate = kRate;
    run.block = 1;
    run.pins = {{"Mode", 26}, {"Cutoff", cutoffVolts(1000.0f)}, {"Res", 0.75}, {"SVF Poles", 0.0}};
    const std::vector<float> rendered = renderThroughVorlane(run, input);

    ASSERT_EQ(applied.size(), rendered.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < rendered.size(); ++i) differing += applied[i] != rendered[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    double energy = 0.0;
    for (const float sample : rendered) energy += static_cast<double>(sample) * static_cast<double>(sample);
    EXPECT_GT(energy, 1.0);
}

TEST(Lv2info, ListsTheSynthsPresets) {
    TempFolder folder("vorlane-lv2info");
    const std::filesystem::path bundle_parent = std::filesystem::path(VORLANE_LV2_BUNDLE).parent_path();
    const std::string command = std::string(LV2APPLY_ENVIRONMENT) + "LV2_PATH='" + bundle_parent.string() +
                                "' lv2info urn:vorlane:lv2:synth > '" + (folder / "info.txt").string() + "'";
    ASSERT_EQ(runCommand(command), 0) << command;
    std::stringstream text;
    text << std::ifstream(folder / "info.txt").rdbuf();
    const std::string info = text.str();
    const std::size_t presets = info.find("Presets:");  // then one label a line, indented
    ASSERT_NE(presets, std::string::npos) << info;
    for (const char* label :
         {"Bass", "Lead", "Pad", "Pluck", "Organ", "Bell", "Strings", "Brass", "Flute", "Clav", "Choir", "Sub Bass"})
        EXPECT_NE(info.find(std::string("  ") + label + "\n", presets), std::string::npos) << label;
}

}  // namespace
}  // namespace vorlane::test::lv2
