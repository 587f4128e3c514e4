// `vorlane check` on plug-ins with one deliberate fault each: every fault is found, named under
// its aspect, and printed with the seed and the command line that repeats it; a sound plug-in
// passes.
#include "command_fixture.h"

namespace vorlane::host {
namespace {

// The faulty plug-ins are handed to the command by file path, not looked up by name.
const std::string kFaults = VORLANE_FAULT_PLUGIN_DIR;

struct FaultCase {
    // Forms the file name, the plug-in's printed name and the test's name suffix, so it may hold
    // only characters that GoogleTest allows in test names.
    const char* fault;
    // Each text must occur somewhere in the standard output; their order is not checked.
    std::vector<std::string> expected;
};

class CheckFaultTest : public CommandTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CheckFaultTest, IsFoundAndRepeatable) {
    const FaultCase& fault = GetParam();
    const std::string file = kFaults + "/vorlane_test_fault_" + fault.fault + ".so";
    // The short timeout keeps the hang case quick, and that case's expected "2 s" must change with
    // it.
    const CommandResult result = vorlane("check --level 1 --seed 5 --timeout 2 '" + file + "'");
    // Status 1 also shows that the command outlives a plug-in that crashes or hangs, and exits by
    // itself.
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("FAIL  \"Vorlane Test Fault " + std::string(fault.fault) + "\""), std::string::npos)
        << result.out;
    for (const std::string& text : fault.expected) EXPECT_NE(result.out.find(text), std::string::npos) << result.out;
    // The path must follow the seed directly, unquoted and with no timeout between them.
    EXPECT_NE(result.out.find("repeat: vorlane check --level 1 --seed 5 " + file), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("failed the check (seed 5)"), std::string::npos) << result.err;
}

// A new fault needs a plug-in built under the matching file name as well as an entry here.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckFaultTest,
    ::testing::Values(FaultCase{"allocates",
                                {"audio thread: ", "allocation inside a process call", "free inside a process call",
                                 "vorlane_test_fault_allocates.so+"}},
                      FaultCase{"nan", {"output: output \"Out\" is nan from finite input"}},
                      FaultCase{"random", {"determinism: the same input gave different output"}},
                      FaultCase{"crash", {"input: crashed with SIGABRT during: "}},
                      FaultCase{"hang", {"input: no progress for 2 s, stopped (a hang) during: "}},
                      FaultCase{"description",
                                {"description: pin \"Level\": default \"loud\" is not a number",
                                 "description: pin \"Mode\": an entry without a name in \"a=1,=2\""}}),
    [](const ::testing::TestParamInfo<FaultCase>& test) { return std::string(test.param.fault); });

// Found by name through the fixture's plug-in folder. The expected text spans two lines, so the ok
// line must come right after a header that counts one plug-in.
TEST_F(CommandTest, CheckPassesASoundPlugIn) {
    const CommandResult result = vorlane("check --level 2 --seed 9 \"Vorlane Test Copy\"");
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("vorlane check: level 2, seed 9, 1 plug-in\nok    \"Vorlane Test Copy\""),
              std::string::npos)
        << result.out;
}

// 0 and 6 lie just outside the range and x is no number; all three give status 2, distinct from
// the 1 of a failed check.
TEST_F(CommandTest, CheckRefusesLevelsOutsideOneToFive) {
    for (const char* level : {"0", "6", "x"})
        EXPECT_EQ(vorlane(std::string("check --level ") + level).status, 2) << level;
    EXPECT_EQ(vorlane("check \"signal\"").status, 1);  // a built-in is no plug-in
}

}  // namespace
}  // namespace vorlane::host
