// A render whose outputs cannot be finished: a full disk (a file-size limit on the process),
// an interrupt (SIGINT, SIGTERM, SIGHUP) or a kill. The earlier files of those names stay
// whole, and no temporary file stays behind for long: an interrupted render removes its own,
// and the next render of the same outputs removes those of a killed one.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "command_fixture.h"

namespace vorlane::host {
namespace {

// Runs for minutes unless stopped: one frame per block, a WAV and a panel output.
constexpr const char* kLongPatch = R"({ "duration": 86400, "sample_rate": 1000, "block_size": 1,
    "modules": [ { "name": "s", "module": "signal" }, { "name": "t", "module": "Vorlane Test V2" } ],
    "outputs": { "wav": [ { "file": "long.wav", "pins": [ "s.Out" ] } ],
                 "png": [ { "file": "long.png", "instance": "t", "time": 86400, "width": 20, "height": 20 } ] } })";

class OutputFaultTest : public CommandTest {
protected:
    // Starts `vorlane --plugin-dir TEST-PLUGINS ARGUMENTS` in the test's folder, with the ending
    // signals at their defaults and every file it writes capped at `file_size_limit` bytes.
    pid_t start(const std::vector<std::string>& arguments, rlim_t file_size_limit = RLIM_INFINITY) {
        std::vector<std::string> words{VORLANE_BINARY, "--plugin-dir", VORLANE_TEST_PLUGIN_DIR};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const std::string out = (folder_ / ".out").string();
        const std::string err = (folder_ / ".err").string();
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out_file < 0 || err_file < 0 || dup2(out_file, 1) < 0 || dup2(err_file, 2) < 0 ||
                chdir(folder_.path().c_str()) != 0)
                _exit(126);
            for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) signal(signal_number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            // In the sanitizer build the leak checker would add its suppression counts (fontconfig's
            // caches) after the last line; the command's own lines are what is tested.
            setenv("LSAN_OPTIONS", "print_suppressions=0", 0);
            const rlimit limit{file_size_limit, file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    // Waits for a started command; its wait status, and what it printed.
    CommandResult finish(pid_t pid, int& wait_status) {
        waitpid(pid, &wait_status, 0);
        return collect(wait_status);
    }
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : names())
            if (name.size() > 4 && name.front() == '.' && name.substr(name.size() - 4) == ".tmp") found.push_back(name);
        return found;
    }
    // Waits until the render writes: both temporary files exist and the WAV data grows.
    bool waitUntilWriting() {
        for (int i = 0; i < 2000; ++i) {
            const auto found = temporaries();
            if (found.size() == 2) {
                std::uintmax_t bytes = 0;
                for (const std::string& name : found) bytes += std::filesystem::file_size(folder_ / name);
                if (bytes > 4096) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void writeEarlierFiles() {
        write("long.wav", "earlier");
        write("long.png", "earlier");
    }
    void expectEarlierFiles(const std::string& what) {
        EXPECT_EQ(read(folder_ / "long.wav"), "earlier") << what;
        EXPECT_EQ(read(folder_ / "long.png"), "earlier") << what;
    }
};

TEST_F(OutputFaultTest, AnInterruptedRenderRemovesItsTemporaryFilesAndEndsByTheSignal) {
    write("long.json", kLongPatch);
    writeEarlierFiles();
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        const std::string what = strsignal(signal_number);
        const pid_t pid = start({"render", "-q", "long.json"});
        ASSERT_TRUE(waitUntilWriting()) << what;
        kill(pid, signal_number);
        int wait_status = 0;
        const CommandResult result = finish(pid, wait_status);
        ASSERT_TRUE(WIFSIGNALED(wait_status)) << what << ": " << result.err;
        EXPECT_EQ(WTERMSIG(wait_status), signal_number) << what;
        EXPECT_EQ(names(), (std::vector<std::string>{"long.json", "long.png", "long.wav"})) << what;
        expectEarlierFiles(what);
    }
}

// A killed render cannot clean up; the next render of the same outputs removes what it left,
// and only that: a temporary file of a process that still runs, or of another output, stays.
TEST_F(OutputFaultTest, TheNextRenderRemovesWhatAKilledOneLeft) {
    write("long.json", kLongPatch);
    writeEarlierFiles();
    const pid_t pid = start({"render", "-q", "long.json"});
    ASSERT_TRUE(waitUntilWriting());
    kill(pid, SIGKILL);
    int wait_status = 0;
    finish(pid, wait_status);
    const std::vector<std::string> left = temporaries();
    ASSERT_EQ(left.size(), 2u);
    expectEarlierFiles("after the kill");

    const std::string running = ".long-" + std::to_string(getpid()) + "-7.tmp";  // this test runs
    const std::string other = ".other-" + left[0].substr(6);                     // another output's
    write(running, "x");
    write(other, "x");
    write("short.json", R"({ "duration": 0.1,
        "modules": [ { "name": "s", "module": "signal" }, { "name": "t", "module": "Vorlane Test V2" } ],
        "outputs": { "wav": [ { "file": "long.wav", "pins": [ "s.Out" ] } ],
                     "png": [ { "file": "long.png", "instance": "t", "time": 0.1, "width": 20, "height": 20 } ] } })");
    const CommandResult result = vorlane("render -q short.json");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> expected{running, other, "long.json", "long.png", "long.wav", "short.json"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    EXPECT_NE(read(folder_ / "long.wav"), "earlier");
}

// The disk fills up half-way through a file: the render fails with one line naming the output
// and the system's reason, the earlier file stays, no temporary file is left.
TEST_F(OutputFaultTest, AFullDiskFailsTheRenderAndKeepsTheEarlierFile) {
    struct Case {
        const char* what;
        const char* outputs;
        rlim_t limit;
        const char* says;
    };
    const Case cases[] = {
        {"WAV", R"("wav": [ { "file": "long.wav", "pins": [ "s.Out" ] } ])", 64 * 1024, "long.wav\": File too large"},
        {"PNG", R"("png": [ { "file": "long.png", "instance": "t", "time": 0.5, "width": 2000, "height": 2000 } ])",
         4 * 1024, "long.png\": File too large"},
        {"log", R"("log": [ { "file": "long.txt", "pins": [ "t.Level out" ] } ])", 4 * 1024,
         "long.txt\": File too large"},
    };
    // A gain changed every few milliseconds: the test module reports each on "Level out", a log
    // of hundreds of lines.
    std::string events;
    for (int i = 0; i < 400; ++i)
        events += std::string(i == 0 ? "" : ", ") + R"({ "time": )" + std::to_string(i * 0.002) +
                  R"(, "pin": "t.Gain", "value": )" + std::to_string(i) + " }";
    for (const Case& c : cases) {
        writeEarlierFiles();
        write("long.txt", "earlier");
        write("full.json", std::string(R"({ "duration": 1,
            "modules": [ { "name": "s", "module": "signal" }, { "name": "t", "module": "Vorlane Test V2" } ],
            "events": [ )") + events +
                               " ], \"outputs\": { " + c.outputs + " } }");
        int wait_status = 0;
        const CommandResult result = finish(start({"render", "-q", "full.json"}, c.limit), wait_status);
        EXPECT_EQ(result.status, 1) << c.what;
        ASSERT_EQ(result.errLines().size(), 1u) << c.what << ":\n" << result.err;
        EXPECT_EQ(result.errLines()[0].rfind("vorlane: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.what << ": " << result.err;
        EXPECT_NE(result.err.find("cannot write \""), std::string::npos) << c.what << ": " << result.err;
        EXPECT_EQ(names(), (std::vector<std::string>{"full.json", "long.png", "long.txt", "long.wav"})) << c.what;
        expectEarlierFiles(c.what);
        EXPECT_EQ(read(folder_ / "long.txt"), "earlier") << c.what;
    }
}

}  // namespace
}  // namespace vorlane::host
