#pragma once
// The bytes of a blob or MIDI value. Short lists (every channel message) live inside the object,
// so copying, queueing and routing a message never touches the heap: the audio thread of a
// plug-in host may carry MIDI through the engine. Longer lists (system exclusive, blobs) live in
// one heap buffer that copies share (a copy costs a reference count, never an allocation) and
// that is copied only when a list sharing it is changed. A list given room with `reserve`
// takes bytes up to that room without allocating as long as no copy shares its buffer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace vorlane::host {

class ByteList {
public:
    // The standard library's names, so that algorithms take a ByteList as they take a container.
    // Its iterators are read-only: the bytes change through assign and push_back.
    using value_type = uint8_t;             // NOLINT(readability-identifier-naming)
    using iterator = const uint8_t*;        // NOLINT(readability-identifier-naming)
    using const_iterator = const uint8_t*;  // NOLINT(readability-identifier-naming)
    static constexpr std::size_t kInlineBytes = 16;

    ByteList() = default;
    ByteList(std::span<const uint8_t> bytes) { assign(bytes); }  // NOLINT: a vector converts as it did
    ByteList(const std::vector<uint8_t>& bytes) : ByteList(std::span<const uint8_t>(bytes)) {}  // NOLINT
    ByteList(std::initializer_list<uint8_t> bytes) : ByteList(std::span<const uint8_t>(bytes.begin(), bytes.size())) {}
    // Copies only the bytes in use: a list that once held a long blob copies short.
    // Copies only the bytes in use: a list that once held a long blob copies short.
    ByteList(const ByteList& other) : inline_(other.inline_), size_(other.size_) {
        if (other.size_ > kInlineBytes) heap_ = other.heap_;
    }
    ByteList& operator=(const ByteList& other) {
        if (this == &other) return *this;
        if (other.size_ > kInlineBytes) {
            heap_ = other.heap_;
        } else if (other.size_ > 0) {
            std::memcpy(inline_.data(), other.inline_.data(), other.size_);
        }
        size_ = other.size_;
        return *this;
    }
    ByteList(ByteList&& other) noexcept { take(other); }
    ByteList& operator=(ByteList&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    ~ByteList() = default;

    void assign(std::span<const uint8_t> bytes) {
        if (bytes.size() <= kInlineBytes) {
            if (!bytes.empty()) std::memcpy(inline_.data(), bytes.data(), bytes.size());
        } else {
            if (!ownsBuffer()) heap_ = std::make_shared<std::vector<uint8_t>>();
            heap_->assign(bytes.begin(), bytes.end());
        }
        size_ = bytes.size();
    }
    // assign, when that needs no allocation (a short list, or a long one that fits the room of a
    // buffer no copy shares); false, the list unchanged, otherwise.
    bool assignWithoutAllocating(std::span<const uint8_t> bytes) {
        if (bytes.size() > kInlineBytes && !(ownsBuffer() && heap_->capacity() >= bytes.size())) return false;
        assign(bytes);
        return true;
    }
    // Room for `count` bytes in a buffer of the list's own.
    void reserve(std::size_t count) {
        if (count <= kInlineBytes) return;
        if (!ownsBuffer()) {
            auto own = std::make_shared<std::vector<uint8_t>>();
            if (size_ > kInlineBytes) own->assign(heap_->begin(), heap_->end());
            heap_ = std::move(own);
        }
        heap_->reserve(count);
    }
    void push_back(uint8_t byte) {  // NOLINT(readability-identifier-naming): reads like a vector
        if (size_ < kInlineBytes) {
            inline_[size_] = byte;
        } else {
            if (size_ == kInlineBytes) {
                if (!ownsBuffer()) heap_ = std::make_shared<std::vector<uint8_t>>();
                heap_->assign(inline_.begin(), inline_.end());
            } else if (!ownsBuffer()) {
                heap_ = std::make_shared<std::vector<uint8_t>>(heap_->begin(), heap_->end());
            }
            heap_->push_back(byte);
        }
        ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* data() const { return size_ <= kInlineBytes ? inline_.data() : heap_->data(); }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t operator[](std::size_t i) const { return data()[i]; }
    std::span<const uint8_t> span() const { return {data(), size_}; }
    std::vector<uint8_t> toVector() const { return {begin(), end()}; }

    friend bool operator==(const ByteList& a, const ByteList& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void take(ByteList& other) {
        inline_ = other.inline_;
        heap_ = std::move(other.heap_);
        size_ = other.size_;
        other.size_ = 0;
    }

    bool ownsBuffer() const { return heap_ != nullptr && heap_.use_count() == 1; }

    std::array<uint8_t, kInlineBytes> inline_{};
    std::shared_ptr<std::vector<uint8_t>> heap_;  // holds the bytes only while size_ > kInlineBytes
    std::size_t size_ = 0;
};

}  // namespace vorlane::host
