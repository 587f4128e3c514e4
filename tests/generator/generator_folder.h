#pragma once
// A throw-away installation of the generator: a program folder holding QzTonecaster.exe (a
// link to the built program) and QzTonecaster.ini, and a data folder holding data.qzw and the
// six wave-set folders. Runs the real program, or the reference loops in-process.
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings_block.h"

namespace vorlane::generator::test {

struct RunResult {
    int status = -1;
    std::string console;
};

class GeneratorFolder {
public:
    GeneratorFolder();
    ~GeneratorFolder();
    GeneratorFolder(const GeneratorFolder&) = delete;
    GeneratorFolder& operator=(const GeneratorFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string dataFolder() const { return (root_ / "data").string(); }
    std::string dataFile() const { return dataFolder() + "/data.qzw"; }
    // A path inside the data folder from a relative wave name such as "/osc-low/osc-sine-1.qzw".
    std::string wavePath(const std::string& name) const { return dataFolder() + name; }

    void writeBlock(const vorlane::SettingsBlock& block) const;
    // Writes the eight lines the designer writes; line_end "\r\n" imitates a Windows file.
    void writeSettings(const std::string& target, const std::string& mix2, const std::string& mix1,
                       const std::string& line_end = "\n") const;
    void writeSettingsLines(const std::string& text) const;

    // Installs the program under another file name (default: QzTonecaster.exe) and runs it.
    RunResult runProgram(const std::string& program_name = "QzTonecaster.exe") const;
    // Runs the program with argv[0] set to `argv0`, after the shell command `setup` (e.g. a ulimit).
    RunResult runProgramAs(const std::string& argv0, const std::string& program_name = "QzTonecaster.exe",
                           const std::string& setup = "true") const;
    // Puts a copy of the program (not a link) into the program folder, so that the program's
    // own file, as /proc/self/exe names it, lies there.
    void installCopy(const std::string& program_name = "QzTonecaster.exe") const;
    // What the last run wrote to standard error.
    std::string errors() const;
    // The same run in-process with the reference synthesis loops.
    RunResult runReference() const;

    std::string programPath(const std::string& program_name = "QzTonecaster.exe") const {
        return (root_ / "prog" / program_name).string();
    }

private:
    std::filesystem::path root_;
};

std::vector<char> readBytes(const std::string& path);
std::vector<float> readFloats(const std::string& path);
void writeFloats(const std::string& path, const std::vector<float>& floats);
std::string readText(const std::string& path);

}  // namespace vorlane::generator::test
