// "signal" with "Scale" and "Offset": Out = Scale x (Level x shape) + Offset, in single
// precision; an event to "Shape" passes the same check as the patch's pins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api/host.h"
#include "tests/midi/render_rig.h"

namespace vorlane::test::sources {
namespace {

using Signal = midi::RenderRig;

TEST(SignalScale, ScaleThenOffsetOnEveryShape) {
    for (const char* shape : {"sine", "saw", "square", "noise", "constant"}) {
        SCOPED_TRACE(shape);
        host::Host host;
        for (const char* name : {"plain", "moved"}) {
            host.add(name, "signal");
            host.set(std::string(name) + ".Shape", shape);
            host.set(std::string(name) + ".Level", 0.8);
            host.record(std::string(name) + ".Out");
        }
        host.set("moved.Scale", 0.25);
        host.set("moved.Offset", 0.45);  // 4.5 V
        host.run(2048);
        const std::vector<float>& plain = host.recorded("plain.Out");
        const std::vector<float>& moved = host.recorded("moved.Out");
        ASSERT_EQ(plain.size(), moved.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(moved[i], 0.25f * plain[i] + 0.45f) << "at sample " << i;
    }
}

TEST_F(Signal, AnEventWithAnUnknownShapeIsABadPatch) {
    const std::string refused = refusal(R"({ "duration": 1, "modules": [ { "name": "s", "module": "signal" } ],
        "events": [ { "time": 0.5, "pin": "s.Shape", "value": "sqare" } ], "outputs": {} })");
    EXPECT_NE(refused.find("events[0]: pin \"s.Shape\": unknown shape \"sqare\" (did you mean \"square\"?)"),
              std::string::npos)
        << refused;
}

}  // namespace
}  // namespace vorlane::test::sources
