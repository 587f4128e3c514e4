// Blob and MIDI bytes: short lists live inside the value, long ones on the heap; every way in
// and out (growing byte by byte, assigning, copying over a longer or shorter list, moving)
// keeps exactly the bytes given. Copies of a long list share its buffer until one is changed,
// and a reserved list takes long bytes in place while nothing shares it. MIDI messages are told
// from other bytes alike with and without a text saying why.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/pins/byte_list.h"
#include "host/pins/midi_message.h"

namespace vorlane::host {
namespace {

std::vector<uint8_t> counting(std::size_t size, uint8_t first) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(ByteList, KeepsTheBytesAcrossTheInlineLimit) {
    constexpr std::size_t kInline = ByteList::kInlineBytes;
    for (const std::size_t size : {std::size_t{0}, std::size_t{3}, kInline, kInline + 1, std::size_t{300}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> expected = counting(size, 7);
        ByteList grown;
        for (const uint8_t byte : expected) grown.push_back(byte);
        EXPECT_EQ(grown.toVector(), expected);

        for (const std::size_t before : {std::size_t{2}, std::size_t{200}}) {  // what the target held
            ByteList copied(counting(before, 100));
            copied = grown;
            EXPECT_EQ(copied.toVector(), expected);
            ByteList assigned(counting(before, 100));
            assigned.assign(expected);
            EXPECT_EQ(assigned, grown);
            ByteList moved(counting(before, 100));
            moved = std::move(copied);
            EXPECT_EQ(moved.toVector(), expected);
            EXPECT_TRUE(copied.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
        }
    }
}

TEST(ByteList, AShortListAfterALongOneGrowsFromItsOwnBytes) {
    ByteList list(counting(40, 0));
    list.assign(std::vector<uint8_t>{9, 8});
    for (uint8_t byte = 0; byte < 20; ++byte) list.push_back(byte);
    std::vector<uint8_t> expected{9, 8};
    for (uint8_t byte = 0; byte < 20; ++byte) expected.push_back(byte);
    EXPECT_EQ(list.toVector(), expected);
    EXPECT_NE(list, ByteList(counting(22, 0)));
}

TEST(ByteList, CopiesShareALongBufferUntilOneChanges) {
    ByteList reserved;
    reserved.reserve(100);
    ASSERT_TRUE(reserved.assignWithoutAllocating(counting(40, 0)));
    const uint8_t* room = reserved.data();
    ByteList copy = reserved;
    EXPECT_EQ(copy.data(), room);                                     // shared, not copied
    EXPECT_FALSE(reserved.assignWithoutAllocating(counting(40, 1)));  // a copy still holds it
    copy.push_back(99);                                               // the copy changes: its own buffer
    EXPECT_NE(copy.data(), room);
    EXPECT_EQ(reserved.toVector(), counting(40, 0));
    EXPECT_TRUE(reserved.assignWithoutAllocating(counting(60, 5)));  // nothing shares it now
    EXPECT_EQ(reserved.data(), room);
    EXPECT_EQ(reserved.toVector(), counting(60, 5));
    EXPECT_FALSE(reserved.assignWithoutAllocating(counting(101, 0)));  // beyond its room
    EXPECT_TRUE(reserved.assignWithoutAllocating(counting(3, 0)));     // short: in place
}

TEST(MidiMessage, ChannelAndSystemExclusiveMessagesAreToldFromOtherBytes) {
    std::vector<uint8_t> longest(kMaxSysexBytes, 0x01);
    longest.front() = 0xF0;
    longest.back() = 0xF7;
    std::vector<uint8_t> too_long = longest;
    too_long.insert(too_long.begin() + 1, 0x01);
    const std::vector<std::pair<std::vector<uint8_t>, bool>> cases = {
        {{0x90, 60, 100}, true},
        {{0xC0, 5}, true},
        {{0xF8}, true},
        {{0xF0, 0xF7}, true},
        {{0xF0, 1, 2, 0xF7}, true},
        {longest, true},
        {{}, false},
        {{60, 100}, false},
        {{0x90, 200, 0}, false},
        {{0x90, 60, 100, 0}, false},
        {{0xF0, 1, 2}, false},
        {{0xF0, 0x90, 0xF7}, false},
        {too_long, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(isMidiMessage(cases[i].first), cases[i].second);
        EXPECT_EQ(midiMessageProblem(cases[i].first).empty(), cases[i].second) << midiMessageProblem(cases[i].first);
    }
}

}  // namespace
}  // namespace vorlane::host
