// Blob and MIDI bytes: short lists live inside the value, long ones on the heap; every way in
// and out (growing byte by byte, assigning, copying over a longer or shorter list, moving)
// keeps exactly the bytes given.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host/pins/byte_list.h"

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

}  // namespace
}  // namespace vorlane::host
