// "QZ Folder Recall" through the host: names resolved against the data root, fallback to each
// default file, the GUI side's pin copies, and a path sent only when it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/api/host.h"

namespace {

namespace fs = std::filesystem;
using vorlane::host::Host;
using vorlane::host::HostOptions;

constexpr const char* kDataFile = "QZDATAS\\Qz-Vorlane-Datas\\data.qzw";
constexpr const char* kProgram = "QZDATAS\\QzTonecaster.exe";
constexpr const char* kHelpPage = "Vorlane-Help\\Qz-Vorlane-Help.htm";

// A data root holding the three default files, one ordinary file and one folder.
class DataRoot {
public:
    DataRoot() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("vorlane-folder-recall-" + std::string(test->name()));
        fs::remove_all(root_);
        for (const char* name : {kDataFile, kProgram, kHelpPage, "sub\\mine.txt"}) touch(full(name));
        fs::create_directories(root_ / "a-folder");
    }
    ~DataRoot() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    // The path the host resolves a name to.
    std::string full(std::string name) const {
        for (char& c : name)
            if (c == '\\') c = '/';
        return (root_ / name).string();
    }

private:
    static void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    fs::path root_;
};

struct Rig {
    Host host;
    explicit Rig(const DataRoot& data, const std::string& file_name, int default_file)
        : host(HostOptions{.data_root = data.root()}) {
        host.add("recall", "QZ Folder Recall");
        host.set("recall.File Name", file_name);
        host.set("recall.Default File", default_file);
    }
    std::string dsp(const char* pin) { return host.value(std::string("recall.") + pin).text; }
    std::string gui(int pin) { return host.instance("recall").guiValue(pin).text; }
};

vorlane::host::PinValue textValue(const std::string& text) {
    vorlane::host::PinValue value;
    value.text = text;
    return value;
}

enum GuiPin { kFileName = 0, kDefaultFile = 1, kFullPath = 4, kFileNameIn = 5, kFileNameEcho = 6 };

TEST(FolderRecall, FallsBackToTheChosenDefaultFile) {
    DataRoot data;
    const std::string too_long(300, 'n');  // its full path exceeds 260 characters: used as given
    struct Case {
        std::string file_name;
        int default_file;
        std::string full_path;   // what the DSP and GUI sides put on `Full Path`
        std::string name_after;  // the GUI's `File Name`, `File Name In` and `File Name Echo`
    };
    const Case cases[] = {
        {"sub\\mine.txt", 1, data.full("sub/mine.txt"), "sub\\mine.txt"},
        {"missing.txt", 0, data.full(kDataFile), kDataFile},
        {"missing.txt", 1, data.full(kProgram), kProgram},
        {"missing.txt", 2, data.full(kHelpPage), kHelpPage},
        {"missing.txt", 3, data.full("missing.txt"), "missing.txt"},
        {"missing.txt", -1, data.full("missing.txt"), "missing.txt"},
        {"a-folder", 2, data.full(kHelpPage), kHelpPage},
        {"", 1, data.full(kProgram), kProgram},
        {too_long, 7, too_long, too_long},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.file_name.substr(0, 20) << "\" with default " << c.default_file);
        Rig rig(data, c.file_name, c.default_file);
        rig.host.run(2048);
        EXPECT_EQ(rig.dsp("Full Path"), c.full_path);
        EXPECT_EQ(rig.gui(kFullPath), c.full_path);
        EXPECT_EQ(rig.gui(kFileName), c.name_after);
        EXPECT_EQ(rig.gui(kFileNameIn), c.name_after);
        EXPECT_EQ(rig.gui(kFileNameEcho), c.name_after);
    }
}

TEST(FolderRecall, LinkPinsCopyEachOther) {
    DataRoot data;
    Rig rig(data, "sub\\mine.txt", 0);
    rig.host.run(1024);
    rig.host.set("recall.Link A", "alpha");
    rig.host.run(1024);
    EXPECT_EQ(rig.dsp("Link B"), "alpha");
    rig.host.set("recall.Link B", "beta");
    rig.host.run(1024);
    EXPECT_EQ(rig.dsp("Link A"), "beta");
    EXPECT_EQ(rig.dsp("Full Path"), data.full("sub/mine.txt")) << "a link runs no update";
}

TEST(FolderRecall, FileNameInAndDefaultFileInRunTheGuiUpdate) {
    DataRoot data;
    Rig rig(data, "sub\\mine.txt", 3);
    rig.host.run(1024);

    rig.host.set("recall.File Name In", "missing.txt");  // no fallback with default 3
    rig.host.run(1024);
    EXPECT_EQ(rig.gui(kFileName), "missing.txt");
    EXPECT_EQ(rig.gui(kFileNameEcho), "missing.txt");
    EXPECT_EQ(rig.gui(kFullPath), data.full("missing.txt"));

    rig.host.set("recall.Default File In", 1);  // now the generator program
    rig.host.run(2048);
    EXPECT_EQ(rig.host.instance("recall").guiValue(kDefaultFile).number, 1);
    EXPECT_EQ(rig.gui(kFileName), kProgram);
    EXPECT_EQ(rig.gui(kFileNameIn), kProgram);
    EXPECT_EQ(rig.gui(kFileNameEcho), kProgram);
    EXPECT_EQ(rig.gui(kFullPath), data.full(kProgram));
    // The GUI's pins reach the DSP side, which comes to the same path.
    EXPECT_EQ(rig.dsp("File Name"), kProgram);
    EXPECT_EQ(rig.dsp("Full Path"), data.full(kProgram));
}

// A peer counts what reaches it: "Vorlane Test V3" counts its pinsUpdated calls on "Updates".
TEST(FolderRecall, SameInputTwiceSendsFullPathOnce) {
    DataRoot data;
    Rig rig(data, "sub\\mine.txt", 0);
    rig.host.add("peer", VORLANE_TEST_V3_PLUGIN);
    rig.host.connect("recall.Full Path", "peer.Text In");
    rig.host.run(2048);
    ASSERT_EQ(rig.host.value("peer.Text In").text, data.full("sub/mine.txt"));
    const double before = rig.host.value("peer.Updates").number;

    rig.host.at(3000, "recall.File Name", textValue("missing.txt"));  // falls back: one send
    rig.host.at(4000, "recall.File Name", textValue("missing.txt"));  // same input: none
    rig.host.at(5000, "recall.Default File", 0.0);                    // same path: none
    rig.host.run(4096);
    EXPECT_EQ(rig.host.value("peer.Text In").text, data.full(kDataFile));
    EXPECT_EQ(rig.host.value("peer.Updates").number, before + 1);
}

}  // namespace
