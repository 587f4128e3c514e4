/*
 * Builds a disposable folder tree, fills it with the generator's input files and runs the
 * generator on it, either as a child process through bash or by a direct call. Both ways return an
 * exit status and the console text in a RunResult. The methods share nothing but the root path and
 * the files below it, which is why even those that write are const. Input files must be written
 * before a run, and each child run replaces the console and error text of the one before.
 */
#include "tests/generator/generator_folder.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "generator/generator_run.h"
#include "tests/generator/reference/reference_synthesis.h"
#include "tests/support/wave_set.h"

namespace fs = std::filesystem;

namespace vorlane::generator::test {

namespace {
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// std::system returns a wait status, not an exit code: on Linux an exit with 1 arrives as 256 and
// becomes 1 here. Anything but a normal exit gives -1, which no exit code can equal.
int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }
}  // namespace

// Creates folders only. Tests that need data.qzw or the settings file to be absent, or put a FIFO
// in its place, rely on that.
GeneratorFolder::GeneratorFolder() {
    std::string pattern = (fs::temp_directory_path() / "qz-generator-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    root_ = pattern;
    fs::create_directories(root_ / "prog");
    for (const char* folder : {"osc-low", "osc-med", "osc-hi", "lfo-low", "lfo-med", "lfo-hi"})
        fs::create_directories(root_ / "data" / folder);
}

// The error_code overload keeps a failed removal from throwing out of the destructor. remove_all
// deletes links without following them, so the built program survives.
GeneratorFolder::~GeneratorFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void GeneratorFolder::writeBlock(const vorlane::SettingsBlock& block) const {
    writeFloats(dataFile(), std::vector<float>(block.begin(), block.end()));
}

void GeneratorFolder::writeSettings(const std::string& target, const std::string& mix2, const std::string& mix1,
                                    const std::string& line_end) const {
    // The order is fixed: target, wave 2, then wave 1. Names start with a slash, so
    // "/osc-low/osc-saw-2.qzw" becomes the data folder's path followed by that name.
    writeSettingsLines(dataFile() + line_end + wavePath(target) + line_end + wavePath(mix2) + line_end +
                       wavePath(mix1) + line_end + "DO NOT ERASE:data.qzw" + line_end + "File infos:" + line_end +
                       "Tonecaster SE GUI" + line_end + "Version 2.1" + line_end);
}

void GeneratorFolder::writeSettingsLines(const std::string& text) const {
    // Binary mode and the string's own length let "\r\n" and NUL bytes reach the file unchanged.
    std::ofstream out(root_ / "prog" / "QzTonecaster.ini", std::ios::binary);
    out << text;
}

RunResult GeneratorFolder::runProgram(const std::string& program_name) const {
    return runProgramAs(programPath(program_name), program_name);
}

RunResult GeneratorFolder::runProgramAs(const std::string& argv0, const std::string& program_name,
                                        const std::string& setup) const {
    const fs::path program = root_ / "prog" / program_name;
    // symlink_status looks at the entry itself, so a copy made by installCopy, or a link from an
    // earlier run, is kept.
    if (!fs::exists(fs::symlink_status(program))) fs::create_symlink(QZ_TONECASTER_EXE, program);
    const std::string console = (root_ / "console.txt").string();
    // setup runs in the shell that exec then replaces, so a limit it sets holds for the program.
    // exec -a, which sets argv[0], is the reason for calling bash.
    const std::string command = "cd " + quoted(root_.string()) + " && " + setup + " && exec -a " + quoted(argv0) + " " +
                                quoted(program.string()) + " > " + quoted(console) + " 2> " +
                                quoted((root_ / "errors.txt").string());  // the console text is standard output
    RunResult result;
    result.status = exitStatus(std::system(("bash -c " + quoted(command)).c_str()));
    result.console = readText(console);
    return result;
}

void GeneratorFolder::installCopy(const std::string& program_name) const {
    // Call this before the first run under the same name: a link already there leads to the source
    // file, and copy_file refuses to copy a file onto itself.
    fs::copy_file(QZ_TONECASTER_EXE, root_ / "prog" / program_name, fs::copy_options::overwrite_existing);
}

std::string GeneratorFolder::errors() const { return readText((root_ / "errors.txt").string()); }

RunResult GeneratorFolder::runReference() const {
    std::FILE* console = std::tmpfile();
    if (console == nullptr) throw std::runtime_error("no temporary file");
    const reference::ReferenceSynthesizer reference;
    RunResult result;
    result.status = runGenerator(programPath(), console, reference);
    // The stream must be flushed and rewound between writing and reading. Closing it deletes the
    // temporary file.
    std::fflush(console);
    std::rewind(console);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, console)) > 0;) result.console.append(buffer, n);
    std::fclose(console);
    return result;
}

std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> readFloats(const std::string& path) { return vorlane::test::readFloatFile(path); }

void writeFloats(const std::string& path, const std::vector<float>& floats) {
    vorlane::test::writeFloatFile(path, floats);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vorlane::generator::test
