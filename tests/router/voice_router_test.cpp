// The router's kernel alone, for what the host does not carry: messages of the wrong length.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/midi/voice_router.h"

namespace vorlane::router_test {
namespace {

using Bytes = std::vector<uint8_t>;

struct Collect {
    std::vector<Bytes>* sent;
    void operator()(const uint8_t* bytes, int size) const { sent->emplace_back(bytes, bytes + size); }
};

TEST(VoiceRouterKernel, LongMessagesAreIgnoredShortOnesReadMissingBytesAsZero) {
    dsp::VoiceRouter router;
    std::vector<Bytes> sent;
    const dsp::RouterSettings settings;
    const auto receive = [&](Bytes message) {
        router.receive(settings, message.data(), static_cast<int>(message.size()), Collect{&sent});
    };
    router.reset(Collect{&sent});
    receive({0x90, 60, 100, 0});     // four bytes: ignored, though it starts like a note-on
    receive({0xF0, 1, 2, 3, 0xF7});  // system exclusive
    receive({0x90, 60});             // velocity missing: a note-on of velocity 0 for a note not held
    receive({0x90});
    receive({});
    receive({0x90, 61, 100});
    receive({0x90, 61});  // releases 61, sent with the size it came with
    receive({0xB0, 123});
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x90, 61, 100}, {0x90, 61}, {0xB0, 123}}));
    EXPECT_EQ(router.voices()[0].busy, 0);
}

}  // namespace
}  // namespace vorlane::router_test
