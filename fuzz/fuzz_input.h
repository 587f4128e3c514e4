#pragma once
// Takes a fuzz input apart, front to back: little-endian numbers and length-prefixed pieces.
// Past the end everything reads as zero or empty, so every input means something.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane::fuzz {

class InputReader {
public:
    InputReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }
    // Up to `count` bytes, fewer at the end.
    std::span<const uint8_t> bytes(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - at_);
        const std::span<const uint8_t> piece(data_ + at_, taken);
        at_ += taken;
        return piece;
    }
    // A piece whose length (16 bits) comes first.
    std::span<const uint8_t> piece() { return bytes(u16()); }
    std::span<const uint8_t> rest() { return bytes(size_ - at_); }
    bool done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace vorlane::fuzz
