// The bundle as a user copies it: lilv loads it from the folder VORLANE_COPIED_BUNDLE names
// (copied_bundle_test.sh installs the build, copies the installed bundle elsewhere and runs this
// with LD_LIBRARY_PATH empty). This program links nothing of the project, so whatever the bundle
// needs comes from the bundle itself or from the system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>

#include "tests/hosts/sound_checks.h"
#include "tests/lv2/lilv_rig.h"
#include "tests/lv2/synth_rig.h"

namespace vorlane::test::lv2 {
namespace {

std::string copiedBundle() {
    const char* folder = std::getenv("VORLANE_COPIED_BUNDLE");
    if (folder == nullptr) throw std::runtime_error("VORLANE_COPIED_BUNDLE is not set");
    return folder;
}

// The files of the project's libraries mapped into this process.
std::vector<std::string> mappedProjectLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto path = line.find('/');
        if (path != std::string::npos && line.find("libvorlane") != std::string::npos)
            files.push_back(line.substr(path));
    }
    return files;
}

TEST(CopiedBundle, TheSynthPlaysInTuneWithTheBundlesOwnLibraries) {
    constexpr double kRate = 48000.0;
    World world(copiedBundle());
    SynthRun synth(world, kRate, 256);
    const auto [left, right] = synth.play({{0, {0x90, 69, 100}}}, 24000, [](int64_t) {});
    const std::span<const float> held(left.begin() + 4800, left.end());
    EXPECT_TRUE(hosts::allFinite(left));
    EXPECT_GT(hosts::peakDb(held), -40.0);
    EXPECT_NEAR(hosts::cents(hosts::pitchHz(held, kRate), 440.0), 0.0, 5.0);
    const std::vector<std::string> libraries = mappedProjectLibraries();
    ASSERT_FALSE(libraries.empty()) << "the bundle's binary loaded no drawing library";
    for (const std::string& file : libraries) EXPECT_EQ(file.rfind(copiedBundle(), 0), 0u) << file;
}

TEST(CopiedBundle, EveryEffectPlays) {
    constexpr double kRate = 44100.0;
    std::vector<float> tone(4410);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / kRate));
    World world(copiedBundle());
    for (const char* uri : {kFilterUri, kDistortionUri, kFilterStereoUri, kDistortionStereoUri}) {
        SCOPED_TRACE(uri);
        Running effect(world, uri, kRate, 441);
        const bool stereo = std::string(uri).ends_with("-stereo");
        const auto outputs = stereo ? effect.process({tone, tone}, {"in_left", "in_right"}, {"out_left", "out_right"},
                                                     441, [](std::size_t) {})
                                    : effect.process({tone}, {"in"}, {"out"}, 441, [](std::size_t) {});
        for (const std::vector<float>& output : outputs) EXPECT_GT(hosts::peakDb(output), -30.0);
    }
}

}  // namespace
}  // namespace vorlane::test::lv2
