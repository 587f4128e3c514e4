#pragma once
// Runs the real programs (`vorlane`, `QzTonecaster.exe`) in a fresh folder and keeps what they
// printed and how they exited.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("vorlane-command-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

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
        const std::string full = "cd '" + folder_.string() + "' && " + command_line + " >'" +
                                 (folder_ / ".out").string() + "' 2>'" + (folder_ / ".err").string() + "'";
        const int raw = std::system(full.c_str());
        CommandResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read(folder_ / ".out");
        result.err = read(folder_ / ".err");
        std::filesystem::remove(folder_ / ".out");
        std::filesystem::remove(folder_ / ".err");
        return result;
    }
    // `vorlane` with the test plug-ins.
    CommandResult vorlane(const std::string& arguments) {
        return run(std::string("'") + VORLANE_BINARY + "' --plugin-dir '" + VORLANE_TEST_PLUGIN_DIR + "' " + arguments);
    }

    std::filesystem::path folder_;
};

}  // namespace vorlane::host
