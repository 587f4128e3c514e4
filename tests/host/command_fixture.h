#pragma once
// Runs the real programs (`vorlane`, `QzTonecaster.exe`) in a fresh folder and keeps what they
// printed and how they exited.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace vorlane::host {

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream stream(err);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }
};

class CommandTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    static std::string read(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    // `command_line` is given to the shell as it stands, run in the test's folder.
    CommandResult run(const std::string& command_line) {
        const std::string full = "cd '" + folder_.path().string() + "' && " + command_line + " >'" +
                                 (folder_ / ".out").string() + "' 2>'" + (folder_ / ".err").string() + "'";
        return collect(std::system(full.c_str()));
    }
    // The result of a command that wrote its output to .out and .err in the test's folder.
    CommandResult collect(int wait_status) {
        CommandResult result;
        result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        result.out = read(folder_ / ".out");
        result.err = read(folder_ / ".err");
        std::filesystem::remove(folder_ / ".out");
        std::filesystem::remove(folder_ / ".err");
        return result;
    }
    // Every file name of the test's folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // `vorlane` with the test plug-ins.
    CommandResult vorlane(const std::string& arguments) {
        return run(std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_TEST_PLUGIN_DIR + "' " + arguments);
    }

    vorlane::test::TempFolder folder_{"vorlane-command"};
};

}  // namespace vorlane::host
