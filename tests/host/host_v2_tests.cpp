// The host with a version-2 module: first values, status propagation, one change falling back
// to 0, pinValueNow, events splitting blocks, sleep and wake, shared tables, panel messages.
#include <gtest/gtest.h>

#include <cstring>

#include "host/api/host.h"
#include "host/instances/instance_v2.h"
#include "host/plugins/plugin_library.h"

namespace vorlane::host {
namespace {

// Runs a Host inside the test process and checks it largely through what the test module itself
// reports. The module posts tagged panel messages; two helpers pick them by tag and copy the
// payloads into structs, so a test sees which statuses and process calls reached the module, and
// in what order. Tests add instances, set values, wire pins and schedule events first, then call
// start or run, and read results last. Event times are absolute samples, while a process call's
// start counts from the beginning of its block.
constexpr const char* kTestModule = "Vorlane Test V2";

HostOptions testOptions(int block_size = 64) {
    HostOptions options;
    options.plugin_folder = VORLANE_TEST_PLUGIN_DIR;
    options.block_size = block_size;
    return options;
}

// The parameter is an array of exactly five chars, so a literal that is not four letters plus the
// closing zero fails to compile.
int32_t tagOf(const char (&letters)[5]) { return fourcc(letters); }

// Mirrors the payload of a "stat" message byte for byte: four fields of 4 bytes, 16 in all, no
// padding. Order and sizes must change together with what the module sends.
struct StatusReport {
    int32_t pin, status, clock;
    float value_now;
};

std::vector<StatusReport> statusReports(Host& host, const std::string& instance) {
    std::vector<StatusReport> reports;
    for (const PanelMessage& message : host.panelMessages(instance)) {
        if (message.tag != tagOf("stat")) continue;
        StatusReport report;
        std::memcpy(&report, message.bytes.data(), sizeof report);
        reports.push_back(report);
    }
    return reports;
}

// Payload of a "proc" message. start is an offset in the block and clock the absolute sample of
// the same moment: offset 36 in the second block of 64 gives clock 100.
struct ProcessReport {
    int32_t start, count, clock, denormals_flushed;
};

std::vector<ProcessReport> processReports(Host& host, const std::string& instance) {
    std::vector<ProcessReport> reports;
    for (const PanelMessage& message : host.panelMessages(instance)) {
        if (message.tag != tagOf("proc")) continue;
        ProcessReport report;
        std::memcpy(&report, message.bytes.data(), sizeof report);
        reports.push_back(report);
    }
    return reports;
}

// start() alone delivers the first values and runs no block, so the list of process reports must
// still be empty.
TEST(HostV2, EveryInputGetsItsFirstValueBeforeTheFirstProcessCall) {
    Host host(testOptions());
    host.add("t", kTestModule);
    host.set("t.Gain", 0.5);
    host.start();
    const auto& messages = host.panelMessages("t");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().tag, tagOf("tabl"));
    const auto reports = statusReports(host, "t");
    // Inputs In, Gain, Mode, Text, File in index order; the panel-only pin gets nothing.
    ASSERT_EQ(reports.size(), 5u);
    // The indexes have gaps because outputs share the numbering: 1, for example, is Out, which
    // gets no first value.
    const int expected_pins[] = {0, 2, 3, 4, 7};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].pin, expected_pins[i]);
        EXPECT_EQ(reports[i].status, ST_ONE_OFF);
        EXPECT_EQ(reports[i].clock, 0);
    }
    EXPECT_FLOAT_EQ(reports[1].value_now, 0.5f);
    EXPECT_TRUE(processReports(host, "t").empty());
    // The one change has fallen back to static, and outputs carry what the module sent.
    EXPECT_EQ(host.status("t.Gain"), ST_STATIC);
    // The module answers with twice its Gain: 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(static_cast<float>(host.value("t.Level out").number), 1.0f);
    EXPECT_EQ(host.value("t.Name out").text, "got:hello");
}

TEST(HostV2, StreamingSpreadsAlongWiresAndOneChangeFallsBackToStatic) {
    Host host(testOptions());
    host.add("src", "signal");
    host.add("a", kTestModule);
    host.add("b", kTestModule);
    host.connect("src.Out", "a.In");
    host.connect("a.Out", "b.In");
    host.run(64);
    EXPECT_EQ(host.status("a.In"), ST_RUN);
    EXPECT_EQ(host.status("b.In"), ST_RUN);
    EXPECT_EQ(host.pin("a.Out").instance->pin(1).status, ST_RUN);

    // A constant source: one change, which the receiver sees once and then reads as static.
    Host still(testOptions());
    still.add("src", "signal");
    still.set("src.Shape", "constant");
    still.add("a", kTestModule);
    still.connect("src.Out", "a.In");
    still.run(64);
    const auto reports = statusReports(still, "a");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().pin, 0);
    EXPECT_EQ(reports.front().status, ST_ONE_OFF);
    EXPECT_EQ(still.status("a.In"), ST_STATIC);
}

// The event at 10 cuts the first block into 10 + 54 samples. The event at 100 lies 100 - 64 = 36
// samples into the second block and cuts it into 36 + 28.
TEST(HostV2, EventsSplitTheBlockAtTheirSampleAndPinValueNowReadsThatSample) {
    Host host(testOptions(64));
    host.add("t", kTestModule);
    host.record("t.Out");
    host.at(10, "t.In", 0.25);
    host.at(100, "t.Gain", 2.0);
    host.run(128);
    const auto calls = processReports(host, "t");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].start, 0);
    EXPECT_EQ(calls[0].count, 10);
    EXPECT_EQ(calls[1].start, 10);
    EXPECT_EQ(calls[1].count, 54);
    EXPECT_EQ(calls[2].start, 0);
    EXPECT_EQ(calls[2].count, 36);
    EXPECT_EQ(calls[2].clock, 64);
    EXPECT_EQ(calls[3].start, 36);
    EXPECT_EQ(calls[3].clock, 100);
    const auto reports = statusReports(host, "t");
    // Counted from the end to skip the first values: the last report belongs to the Gain event at
    // 100, the one before it to the In event at 10.
    const StatusReport& in_event = reports[reports.size() - 2];
    EXPECT_EQ(in_event.pin, 0);
    EXPECT_EQ(in_event.clock, 10);
    EXPECT_FLOAT_EQ(in_event.value_now, 0.25f);
    const auto& out = host.recorded("t.Out");
    ASSERT_EQ(out.size(), 128u);
    // Out is In times Gain, so the steps fall on the event samples: 0 up to 9, 0.25 * 1 from 10,
    // 0.25 * 2 from 100. These values are exact in binary, which allows EXPECT_EQ.
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_EQ(out[10], 0.25f);
    EXPECT_EQ(out[99], 0.25f);
    EXPECT_EQ(out[100], 0.5f);
    EXPECT_EQ(out[127], 0.5f);
}

TEST(HostV2, ProcessingRunsWithDenormalsFlushed) {
    Host host(testOptions());
    host.add("t", kTestModule);
    host.run(64);
    const auto calls = processReports(host, "t");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().denormals_flushed, 1);
}

// Calls the module's function table directly, without a Host. A refused call on the table leaves
// its reason in last_error, which is read at once because the next refusal replaces it.
TEST(HostV2, TheKitRefusesCallsOutOfOrder) {
    auto library = PluginLibrary::load(std::filesystem::path(VORLANE_TEST_PLUGIN_DIR) / "vorlane_test_v2.so");
    auto* calls = static_cast<SEModuleCalls2*>(library->makeModule()(0, kMakeProcessing, nullptr, nullptr));
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(library->makeModule()(1, kMakeProcessing, nullptr, nullptr), nullptr);
    EXPECT_EQ(library->makeModule()(0, 3, nullptr, nullptr), nullptr);
    EXPECT_EQ(calls->process(calls, 0, 16), kCallFailed);
    EXPECT_STREQ(calls->last_error(calls), "process: the object is not open");
    EXPECT_EQ(calls->set_sample_rate(calls, 0.0f), kCallFailed);
    EXPECT_STREQ(calls->last_error(calls), "setSampleRate: the rate must be above 0");
    EXPECT_EQ(calls->set_block_size(calls, -4), kCallFailed);
    EXPECT_STREQ(calls->last_error(calls), "setBlockSize: the size must be above 0");
    EXPECT_EQ(calls->open(calls), kCallOk);
    EXPECT_EQ(calls->open(calls), kCallFailed);
    EXPECT_STREQ(calls->last_error(calls), "open: the object is open already");
    // The size of -4 was refused above, so the block size from before still holds; 1000 + 100 =
    // 1100 lies past its end.
    EXPECT_EQ(calls->process(calls, 1000, 100), kCallFailed);
    EXPECT_STREQ(calls->last_error(calls), "process: the samples asked for leave the block");
    PinDescription pin{};
    EXPECT_EQ(calls->get_pin_properties(calls, 9, &pin), 0);  // past the last pin
    EXPECT_EQ(calls->close(calls), kCallOk);
    EXPECT_EQ(calls->destroy(calls), kCallOk);
}

// With Mode at 1 the module goes to sleep after a process call, so four blocks give one call, not
// four.
TEST(HostV2, SleepStopsProcessCallsUntilAnInputChanges) {
    Host host(testOptions(64));
    host.add("t", kTestModule);
    host.set("t.Mode", 1);
    host.run(64 * 4);
    EXPECT_TRUE(host.instance("t").sleeping());
    EXPECT_EQ(host.instance("t").processCalls(), 1);
    // Event times are absolute. After four blocks the clock is at 256, so this is sample 261,
    // offset 5 of the next block.
    host.at(host.clock() + 5, "t.Gain", 3.0);
    host.run(64 * 2);
    EXPECT_EQ(host.instance("t").processCalls(), 2);  // woken at sample 5, then asleep again
    const auto calls = processReports(host, "t");
    EXPECT_EQ(calls.back().start, 5);
}

TEST(HostV2, SharedTablesAreZeroFilledWhenNewAndTheSameMemoryByName) {
    Host host(testOptions());
    host.add("a", kTestModule);
    host.add("b", kTestModule);
    host.start();
    auto table = [&](const std::string& instance) {
        // Neither expected pair contains -1, so a missing message makes the comparison fail.
        float result[2] = {-1.0f, -1.0f};
        for (const PanelMessage& message : host.panelMessages(instance))
            if (message.tag == tagOf("tabl")) std::memcpy(result, message.bytes.data(), sizeof result);
        return std::pair<float, float>{result[0], result[1]};
    };
    // The first number tells whether the block was new, the second is the counter after this
    // module added 1. The result depends on a coming before b: b finds a's 1 and makes it 2.
    EXPECT_EQ(table("a"), (std::pair<float, float>{1.0f, 1.0f}));  // new, 0 + 1
    EXPECT_EQ(table("b"), (std::pair<float, float>{0.0f, 2.0f}));  // the same block
    EXPECT_EQ(host.engine().sharedTables().size("vorlane-test-table"), 16u);
}

TEST(HostV2, PanelReceivesMessagesInOrderAndWiresCarryControlValues) {
    Host host(testOptions());
    host.add("a", kTestModule);
    host.add("b", kTestModule);
    // One block is enough for both values to cross. Gain 4 doubles to 8 in a and becomes b's Gain;
    // "x" turns into "got:x" in a and "got:got:x" in b.
    host.connect("a.Level out", "b.Gain");
    host.connect("a.Name out", "b.Text");
    host.set("a.Gain", 4.0);
    host.set("a.Text", "x");
    host.run(64);
    EXPECT_FLOAT_EQ(static_cast<float>(host.value("b.Gain").number), 8.0f);
    EXPECT_EQ(host.value("b.Text").text, "got:x");
    EXPECT_EQ(host.value("b.Name out").text, "got:got:x");
    EXPECT_TRUE(host.instance("a").hasPanelObject());
    auto& instance = dynamic_cast<InstanceV2&>(host.instance("a"));
    EXPECT_EQ(instance.panelServiceLog(), (std::vector<int>{11, 13, 3}));
    EXPECT_GT(instance.repaintRequests(), 0);
}

TEST(HostV2, AModuleThatThrowsIsStoppedAndTheRestRuns) {
    Host host(testOptions(64));
    host.add("bad", kTestModule);
    host.add("good", kTestModule);
    host.set("bad.Mode", 2.0);
    host.set("good.In", 0.5);
    host.record("good.Out");
    // Two blocks, so good is also checked in one that begins after bad has failed. Its last sample
    // is In 0.5 times Gain 1.
    host.run(128);
    EXPECT_TRUE(host.instance("bad").failed());
    EXPECT_EQ(host.instance("bad").failure(), "process: the module threw");  // the kit's words
    EXPECT_FALSE(host.instance("good").failed());
    EXPECT_EQ(host.recorded("good.Out").back(), 0.5f);
}

TEST(HostV2, BadWiringIsRefusedWithAMessageNamingIt) {
    Host host(testOptions());
    host.add("a", kTestModule);
    host.add("b", kTestModule);
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    };
    // The first two cases need this wire: repeating it is "wired twice", and b back to a would
    // close a loop.
    host.connect("a.Out", "b.In");
    const Case cases[] = {
        {"a.Out", "b.In", "wired twice"},          {"b.Out", "a.In", "cycle"},
        {"a.Out", "b.Out", "not an input"},        {"a.Out", "b.Gain", "cannot wire"},
        {"a.Nope", "b.In", "has no pin \"Nope\""}, {"zz.Out", "b.In", "names no instance"},
    };
    // b.In is taken already, yet the last two cases expect a complaint about the unknown name, so
    // names have to be looked up before the check for a second wire.
    for (const Case& c : cases) {
        try {
            host.connect(c.from, c.to);
            ADD_FAILURE() << c.from << " -> " << c.to << " was accepted";
        } catch (const HostError& problem) {
            EXPECT_NE(std::string(problem.what()).find(c.says), std::string::npos) << problem.what();
        }
    }
    EXPECT_THROW(host.add("c", "No Such Module"), HostError);
}

}  // namespace
}  // namespace vorlane::host
