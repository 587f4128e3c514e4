#pragma once
// A fresh folder per test for patches, MIDI files and what renders write there; renders with
// the test plug-ins' folder, as `vorlane render` would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/render/render.h"
#include "host/text/host_error.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::midi {

class RenderRig : public ::testing::Test {
protected:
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

    TempFolder temp_{"vorlane-midi"};
    const std::filesystem::path& folder_ = temp_.path();
};

}  // namespace vorlane::test::midi
