// "signal" with "Scale" and "Offset": Out = Scale x (Level x shape) + Offset, in single
// precision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/api/host.h"

namespace vorlane::test::sources {
namespace {

// Runs two "signal" instances side by side in one host per shape, one left at its default Scale
// and Offset, and derives the expected output of the other from the first one's recording.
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
        // Only "moved" is changed, so a plain sample of 0.8 must come out as 0.25 x 0.8 + 0.45 =
        // 0.65.
        host.set("moved.Scale", 0.25);
        host.set("moved.Offset", 0.45);  // 4.5 V
        host.run(2048);
        const std::vector<float>& plain = host.recorded("plain.Out");
        const std::vector<float>& moved = host.recorded("moved.Out");
        ASSERT_EQ(plain.size(), moved.size());
        // Exact equality, so noise passes only if both instances produce the same sequence.
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(moved[i], 0.25f * plain[i] + 0.45f) << "at sample " << i;
    }
}

}  // namespace
}  // namespace vorlane::test::sources
