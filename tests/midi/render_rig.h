#pragma once
// A fresh folder per test for patches, MIDI files and what renders write there; renders with
// the test plug-ins' folder, as `vorlane render` would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/render.h"

namespace vorlane::midi_test {

class RenderRig : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("vorlane-midi-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path) << text;
        return path;
    }
    static host::RenderOptions options(bool check_only = false) {
        host::RenderOptions result;
        result.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
        result.check_only = check_only;
        return result;
    }
    void render(const std::string& patch) { host::renderPatch(write("patch.json", patch), options()); }
    // The message a bad patch is refused with (checked as `vorlane validate` does), or "".
    std::string refusal(const std::string& patch) {
        try {
            host::renderPatch(write("patch.json", patch), options(true));
        } catch (const host::HostError& problem) {
            return problem.what();
        }
        return "";
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream stream(folder_ / name, std::ios::binary);
        std::vector<std::string> result;
        for (std::string line; std::getline(stream, line);) result.push_back(line);
        return result;
    }

    std::filesystem::path folder_;
};

}  // namespace vorlane::midi_test
