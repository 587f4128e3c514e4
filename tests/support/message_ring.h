#pragma once
// A queue of messages from one thread to another (a test host's worker requests and responses),
// storage reserved in advance: pushing and popping allocate nothing and take no lock. One
// thread pushes, one pops.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlane::test {

class MessageRing {
public:
    static constexpr std::size_t kMessageBytes = 4200;

    // False when the message is longer than a slot or every slot is taken.
    bool push(uint32_t size, const void* data) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (size > kMessageBytes || tail - head_.load(std::memory_order_acquire) == kSlots) return false;
        Slot& slot = slots_[tail % kSlots];
        slot.size = size;
        std::memcpy(slot.bytes.data(), data, size);
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Hands the oldest message to `take(size, data)`; false when there is none.
    template <typename Take>
    bool pop(Take take) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        const Slot& slot = slots_[head % kSlots];
        take(slot.size, slot.bytes.data());
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::size_t kSlots = 64;
    struct Slot {
        uint32_t size = 0;
        std::array<uint8_t, kMessageBytes> bytes{};
    };
    std::array<Slot, kSlots> slots_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

}  // namespace vorlane::test
