// A silent output names the instances on its way whose gain or level input stays at 0 — the
// distortion at its defaults — in `render` and already in `validate`. With the real plug-ins.
#include "command_fixture.h"

namespace vorlane::host {
namespace {

TEST_F(CommandTest, ADistortionAtItsDefaultsIsNamedForASilentOutput) {
    const std::string binary = std::string("'") + VORLANE_BINARY + "' ";
    const auto patch = [](const char* dist_pins, const char* more_connections) {
        return std::string(R"({ "duration": 0.05, "modules": [ { "name": "s", "module": "signal" },
            { "name": "d", "module": "QZ-DIST5", "pins": { )") +
               dist_pins + R"( } }, { "name": "amp", "module": "QZ MM", "pins": { "Val": 0.5 } } ],
            "connections": [ [ "s.Out", "d.In" ], [ "d.Out", "amp.In" ] )" +
               more_connections + R"( ], "outputs": { "wav": [ { "file": "m.wav", "pins": [ "amp.Output" ] } ] } })";
    };
    const std::string named = "vorlane: warning: outputs.wav \"m.wav\": instance \"d\" (QZ-DIST5) holds ";
    struct Case {
        const char* name;
        std::string patch;
        std::string says;  // empty: no cause named
    };
    const Case cases[] = {
        {"defaults", patch("", ""),
         named + "\"Gain\" and \"Level\" at 0 (unwired, no event), which silences its output"},
        {"level only", patch(R"("Gain": 0.1)", ""), named + "\"Level\" at 0"},
        {"both wired", patch("", R"(, [ "s.Out", "d.Gain" ], [ "s.Out", "d.Level" ])"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("m.json", c.patch);
        for (const char* command : {"render -q m.json", "validate m.json"}) {
            const CommandResult result = run(binary + command);
            EXPECT_EQ(result.status, 0) << result.err;
            if (c.says.empty())
                EXPECT_EQ(result.err.find("QZ-DIST5"), std::string::npos) << command << result.err;
            else
                EXPECT_NE(result.err.find(c.says), std::string::npos) << command << result.err;
        }
    }
}

}  // namespace
}  // namespace vorlane::host
