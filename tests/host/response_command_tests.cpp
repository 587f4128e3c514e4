// `vorlane response` reads its --pins as a patch reads pin values (volts, entry names, the same
// suggestions) and says when what it measured is no response: a module oscillating by itself.
#include "command_fixture.h"

namespace vorlane::host {
namespace {

// Runs the built program's response command on one module with three points and short settle and
// measure times, varying only the pin text. The tests compare its output, exit status and
// messages: equal levels for two spellings of a value, status 1 for a refused value, and status 0
// with a warning for a doubtful one.
class ResponseCommandTest : public CommandTest {
protected:
    // The single quotes keep a value with a space, such as "6 V", in one shell argument; pins must
    // therefore hold no single quote.
    CommandResult response(const std::string& pins) {
        return run(std::string("'") + VORLANE_BINARY +
                   "' response qz-lpf --points 3 --settle 0.2 --measure 0.1 --pins '" + pins + "'");
    }
};

TEST_F(ResponseCommandTest, PinValuesAreReadAsInAPatch) {
    const CommandResult volts = response("Mode=LP12,Cutoff=6 V");
    ASSERT_EQ(volts.status, 0) << volts.err;
    EXPECT_EQ(volts.err, "");
    // Ten volts are 1.0 as a sample value, so "6 V" and 0.6 set the same cutoff.
    const CommandResult sample = response("Mode=LP12,Cutoff=0.6");
    // The same levels: only the curve's label differs.
    EXPECT_EQ(volts.out.substr(volts.out.find('\n')), sample.out.substr(sample.out.find('\n')));

    struct Refused {
        const char* pins;
        const char* says;
    };
    // "Mode=LP24" appears twice to check the start and the end of one message without spelling out
    // the list between them.
    const Refused refused[] = {
        {"Mode=LP24", "vorlane: error: curve \"Mode=LP24\": pin \"Mode\": \"LP24\" is not one of --=0, "},
        {"Mode=LP24", "(did you mean \"LP18\", \"LP12\" or \"LP6\"?)"},
        {"Cutof=0.5",
         "vorlane: error: curve \"Cutof=0.5\": module \"QZ-LPF over Vorlane\" has no input \"Cutof\" "
         "(did you mean \"Cutoff\"?)"},
        {"Cutoff=six", "takes a sample value (0.5) or volts (\"5 V\"), not \"six\""},
    };
    for (const Refused& r : refused) {
        const CommandResult result = response(r.pins);
        EXPECT_EQ(result.status, 1) << r.pins;
        EXPECT_NE(result.err.find(r.says), std::string::npos) << result.err;
    }
    // A bare 6 is still taken as a sample value, with only a warning.
    EXPECT_NE(
        response("Cutoff=6").err.find("vorlane: warning: curve \"Cutoff=6\": pin \"Cutoff\": 6 is a sample value"),
        std::string::npos);
}

TEST_F(ResponseCommandTest, ASelfOscillatingSettingIsNamedAsNoResponse) {
    const CommandResult oscillating = response("Mode=LP12,Cutoff=0.5,Res=1.0");
    EXPECT_EQ(oscillating.status, 0);
    EXPECT_NE(oscillating.err.find("vorlane: warning: curve \"Mode=LP12,Cutoff=0.5,Res=1.0\": at "), std::string::npos)
        << oscillating.err;
    EXPECT_NE(oscillating.err.find("the module oscillates by itself"), std::string::npos) << oscillating.err;
    // The same filter with less resonance must print nothing, which shows that the warning depends
    // on the setting.
    EXPECT_EQ(response("Mode=LP12,Cutoff=0.5,Res=0.5").err, "");
}

}  // namespace
}  // namespace vorlane::host
