// The host with a version-3 module: factory return codes and interface queries, first values
// and one pinsUpdated, events splitting the block, MIDI and blob delivery, sleep and wake,
// GUI pins following DSP pins, path resolution, and text and status crossing versions.
#include <gtest/gtest.h>

#include "host/api/host.h"
#include "host/instances/instance_v3.h"
#include "host/plugins/plugin_library.h"
#include "hostbind/v3/mp_api.h"

namespace vorlane::host {
namespace {

constexpr const char* kTestModule = "Vorlane Test V3";

HostOptions testOptions(int block_size = 64) {
    HostOptions options;
    options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
    options.block_size = block_size;
    // A fixed root lets the tests state resolved paths as whole literals.
    options.data_root = "/data/root";
    return options;
}

// A host that answers only the interfaces it is given.
class PartialHost : public gmpi::IMpPluginHost, public gmpi::IMpUserInterfaceHost {
public:
    PartialHost(bool dsp_host, bool gui_host) : dsp_host_(dsp_host), gui_host_(gui_host) {}
    // The result is cleared first, so a refused query leaves null behind. The casts matter: the
    // two interfaces are separate bases, and the void pointer must point at the one that was asked
    // for.
    int32_t queryInterface(const gmpi::MpGuid& iid, void** object) override {
        *object = nullptr;
        if (dsp_host_ && iid == gmpi::MP_IID_PLUGIN_HOST) *object = static_cast<gmpi::IMpPluginHost*>(this);
        if (gui_host_ && iid == gmpi::MP_IID_USER_INTERFACE_HOST)
            *object = static_cast<gmpi::IMpUserInterfaceHost*>(this);
        return *object != nullptr ? gmpi::MP_OK : gmpi::MP_NOSUPPORT;
    }
    // The objects live on the test's stack, so the count is a constant and release never deletes.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t setPin(int32_t, int32_t, int32_t, const void*) override { return 0; }
    int32_t setPinStreaming(int32_t, int32_t, int32_t) override { return 0; }
    int32_t sleep() override { return 0; }
    int32_t getSampleRate(float*) override { return 0; }
    int32_t getBlockSize(int32_t*) override { return 0; }
    int32_t resolveFilename(const char16_t*, int32_t, char16_t*) override { return 0; }
    int32_t pinTransmit(int32_t, int32_t, const void*, int32_t) override { return 0; }

private:
    bool dsp_host_;
    bool gui_host_;
};

TEST(HostV3, FactoryReturnCodesAndInterfaceQueries) {
    auto library = PluginLibrary::load(std::filesystem::path(VORLANE_TEST_PLUGIN_DIR) / "vorlane_test_v3.so");
    gmpi::IMpFactory* factory = library->factory();
    ASSERT_NE(factory, nullptr);
    void* info_answer = nullptr;
    ASSERT_EQ(factory->queryInterface(gmpi::MP_IID_FACTORY_INFO, &info_answer), gmpi::MP_OK);
    auto* info = static_cast<gmpi::IMpFactoryInfo*>(info_answer);

    PartialHost full(true, true);
    PartialHost no_dsp_host(false, true);
    // Built exactly like full, since PartialHost has no answer for a drawing interface at all.
    // Kind 1 needs one and fails; kind 0 does not and succeeds with full.
    PartialHost no_drawing_host(true, true);  // a GUI host but no drawing host
    void* object = nullptr;
    EXPECT_EQ(factory->createModuleObject(u"No Such Id", 0, static_cast<gmpi::IMpPluginHost*>(&full), &object),
              gmpi::MP_NOSUPPORT);
    EXPECT_EQ(factory->createModuleObject(u"Vorlane Test V3", 7, static_cast<gmpi::IMpPluginHost*>(&full), &object),
              gmpi::MP_NOSUPPORT);
    // A known id and kind with an unsuitable host gives MP_FAIL and a text in lastError, unlike
    // the unknown id and kind above, which give MP_NOSUPPORT.
    EXPECT_EQ(
        factory->createModuleObject(u"Vorlane Test V3", 0, static_cast<gmpi::IMpPluginHost*>(&no_dsp_host), &object),
        gmpi::MP_FAIL);
    EXPECT_STREQ(info->lastError(), "host Interfaces not supported");
    EXPECT_EQ(factory->createModuleObject(u"Vorlane Test V3", 1, static_cast<gmpi::IMpPluginHost*>(&no_drawing_host),
                                          &object),
              gmpi::MP_FAIL);
    EXPECT_STREQ(info->lastError(), "host Interfaces not supported");
    EXPECT_EQ(object, nullptr);

    ASSERT_EQ(factory->createModuleObject(u"Vorlane Test V3", 0, static_cast<gmpi::IMpPluginHost*>(&full), &object),
              gmpi::MP_OK);
    auto* dsp = static_cast<gmpi::IMpUnknown*>(object);
    void* answer = nullptr;
    EXPECT_EQ(dsp->queryInterface(gmpi::MP_IID_UNKNOWN, &answer), gmpi::MP_OK);
    // A successful query adds a reference that has to be given back; the refused ones below add
    // none, so nothing is released after them.
    dsp->release();
    EXPECT_EQ(dsp->queryInterface(gmpi::MP_IID_PLUGIN, &answer), gmpi::MP_OK);
    dsp->release();
    EXPECT_EQ(dsp->queryInterface(gmpi::MP_IID_USER_INTERFACE, &answer), gmpi::MP_NOSUPPORT);
    EXPECT_EQ(dsp->queryInterface(gmpi::MP_IID_FACTORY, &answer), gmpi::MP_NOSUPPORT);

    // Misuse is refused as in version 2, and named.
    ASSERT_EQ(dsp->queryInterface(gmpi::MP_IID_PLUGIN, &answer), gmpi::MP_OK);
    auto* plugin = static_cast<gmpi::IMpPlugin*>(answer);
    ASSERT_EQ(dsp->queryInterface(gmpi::MP_IID_KIT_DIAGNOSTICS, &answer), gmpi::MP_OK);
    auto* diagnostics = static_cast<gmpi::IMpKitDiagnostics*>(answer);
    // No return value is checked here; the refusal shows in lastError.
    plugin->process(16, nullptr);
    EXPECT_STREQ(diagnostics->lastError(), "process: the object is not open");
    EXPECT_EQ(plugin->setBuffer(4, nullptr), gmpi::MP_FAIL);  // "Gain" is an integer pin
    EXPECT_STREQ(diagnostics->lastError(), "setBuffer: the pin is not an audio pin");
    EXPECT_EQ(plugin->open(), gmpi::MP_OK);
    EXPECT_EQ(plugin->open(), gmpi::MP_FAIL);
    EXPECT_STREQ(diagnostics->lastError(), "open: the object is open already");
    diagnostics->release();
    plugin->release();
    // Creation and the two kept queries make three references. Two are released above, so this one
    // must bring the count to 0; a leaked reference would show here.
    EXPECT_EQ(dsp->release(), 0);
}

TEST(HostV3, FirstValuesArriveWithOnePinsUpdatedBeforeProcessing) {
    Host host(testOptions());
    host.add("t", kTestModule);
    host.set("t.Text In", "abc");
    host.start();
    // Several inputs get first values, but they are announced together, so the count is 1 and not
    // one per pin.
    EXPECT_EQ(host.value("t.Updates").number, 1.0);
    EXPECT_EQ(host.value("t.Text Out").text, "got:abc");
    EXPECT_EQ(host.value("t.Path").text, "/data/root/abc");
    EXPECT_EQ(host.instance("t").processCalls(), 0);
}

TEST(HostV3, EventsSplitProcessBlockAtTheirSample) {
    Host host(testOptions(64));
    host.add("t", kTestModule);
    host.set("t.Audio In", 0.5);
    host.record("t.Audio Out");
    host.at(10, "t.Gain", 2.0);
    // Sample 70 is offset 6 of the second block. Audio Out goes 0.5 * 1, then 0.5 * 2 from 10,
    // then 0.25 * 2 from 70. Updates ends at 3: the first values plus two events.
    host.at(70, "t.Audio In", 0.25);
    host.run(128);
    const auto& out = host.recorded("t.Audio Out");
    EXPECT_EQ(out[9], 0.5f);
    EXPECT_EQ(out[10], 1.0f);
    EXPECT_EQ(out[69], 1.0f);
    EXPECT_EQ(out[70], 0.5f);
    EXPECT_EQ(out[127], 0.5f);
    EXPECT_EQ(host.value("t.Updates").number, 3.0);
}

TEST(HostV3, MidiAndBlobsTravelAlongWires) {
    Host host(testOptions());
    host.add("a", kTestModule);
    host.add("b", kTestModule);
    host.connect("a.MIDI Out", "b.MIDI In");
    host.connect("a.Blob Out", "b.Blob In");
    host.setBytes("a.Blob In", {1, 2, 3});
    // A note-on for note 60; only the bytes of the value matter. Each instance raises the note by
    // one, so a sends 61 and b 62.
    host.at(5, "a.MIDI In", PinValue{0.0, "", {0x90, 60, 100}});
    host.run(64);
    EXPECT_EQ(host.value("a.MIDI Out").bytes, (std::vector<uint8_t>{0x90, 61, 100}));
    EXPECT_EQ(host.value("b.MIDI Out").bytes, (std::vector<uint8_t>{0x90, 62, 100}));
    EXPECT_EQ(host.value("a.Blob Out").bytes, (std::vector<uint8_t>{3, 2, 1}));
    // Each instance reverses the blob, so after two the original order is back. The check on a's
    // output shows that the first reversal took place.
    EXPECT_EQ(host.value("b.Blob Out").bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(HostV3, SleepingObjectsWakeOnAnEvent) {
    Host host(testOptions(64));
    host.add("t", kTestModule);
    host.set("t.Sleep", 1.0);
    host.run(64 * 4);
    EXPECT_TRUE(host.instance("t").sleeping());  // asleep from its first values on
    EXPECT_EQ(host.instance("t").processCalls(), 0);
    // Sample 256 + 3 = 259. The event wakes the module for one process call, and it sleeps again
    // through the rest of the three blocks.
    host.at(host.clock() + 3, "t.Gain", 2.0);
    host.run(64 * 3);
    EXPECT_EQ(host.instance("t").processCalls(), 1);

    // A streaming input keeps it awake.
    Host streaming(testOptions(64));
    streaming.add("src", "signal");
    streaming.add("t", kTestModule);
    streaming.connect("src.Out", "t.Audio In");
    streaming.set("t.Sleep", 1.0);
    streaming.run(64 * 4);
    // One call for each of the four blocks, although Sleep is set.
    EXPECT_EQ(streaming.instance("t").processCalls(), 4);
}

TEST(HostV3, GuiPinsFollowTheirDspPinsAndTheGuiCanWriteBack) {
    Host host(testOptions(64));
    host.add("t", kTestModule);
    host.set("t.Text In", "abc");
    host.set("t.Audio In", 0.5);
    host.record("t.Audio Out");
    host.run(64);
    EXPECT_EQ(host.value("t.Echo").text, "got:abc");
    EXPECT_EQ(host.value("t.Echo Path").text, "/data/root/sub/file.txt");
    EXPECT_TRUE(host.instance("t").hasPanelObject());

    host.set("t.Text In", "gui");  // the GUI answers by writing 3 to Gain
    // The change makes a round trip: the text goes to the DSP side, its answer to the GUI, and the
    // GUI's Gain back to the DSP side. The last sample is then 0.5 * 3 = 1.5.
    host.run(64 * 3);
    EXPECT_EQ(host.value("t.Echo").text, "got:gui");
    EXPECT_EQ(host.value("t.Gain").number, 3.0);
    EXPECT_EQ(host.recorded("t.Audio Out").back(), 1.5f);
}

TEST(HostV3, TextAndStatusCrossBetweenVersions) {
    Host host(testOptions(64));
    host.add("src", "signal");
    host.add("v3", kTestModule);
    host.add("v2", "Vorlane Test V2");
    host.add("back", kTestModule);
    host.connect("src.Out", "v3.Audio In");
    host.connect("v3.Audio Out", "v2.In");
    host.connect("v3.Text Out", "v2.Text");
    host.connect("v2.Name out", "back.Text In");
    host.connect("v3.Updates", "v2.Mode");
    host.set("v3.Text In", "é\xE2\x82\xAC");  // two letters beyond 7 bits
    host.run(64);
    EXPECT_EQ(host.status("v2.In"), 2);
    EXPECT_EQ(host.value("v2.Text").text, "got:é\xE2\x82\xAC");
    // The text passes v3, v2 and back, and each puts "got:" in front, hence three. The letters
    // take two and three bytes in UTF-8 and must come through each conversion unchanged.
    EXPECT_EQ(host.value("back.Text Out").text, "got:got:got:é\xE2\x82\xAC");
}

TEST(HostV3, PathsResolveAgainstTheDataRoot) {
    Host host(testOptions());
    host.add("t", kTestModule);
    struct Case {
        const char* name;
        const char* full;
    };
    const Case cases[] = {
        {"QZDATAS\\Qz-Vorlane-Datas\\data.qzw", "/data/root/QZDATAS/Qz-Vorlane-Datas/data.qzw"},
        {"/abs/file.qzw", "/abs/file.qzw"},
        {"", "/data/root/"},
    };
    // Backslashes become slashes, a relative name goes below the root, and an absolute one stays
    // as it is. An empty name gives the root with its closing slash.
    for (const Case& c : cases) EXPECT_EQ(host.engine().resolvePath(c.name), c.full) << c.name;
    host.set("t.Text In", std::string(300, 'x'));  // longer than 260 characters: no path
    host.run(64);
    // Empty means that resolving failed; an empty name would have given "/data/root/" instead.
    EXPECT_EQ(host.value("t.Path").text, "");
}

}  // namespace
}  // namespace vorlane::host
