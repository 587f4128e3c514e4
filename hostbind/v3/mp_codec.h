#pragma once
// How control-pin values travel between a version-3 host and a module: integers as 4 bytes
// (native order), text as UTF-16 code units without a terminating zero (byte count = twice the
// length), blobs and MIDI as the raw bytes. The kit's pins and the host share this one codec.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gmpi::codec {

inline int32_t decodeInt(int32_t size, const void* data) {
    int32_t value = 0;
    if (size >= 4 && data != nullptr) std::memcpy(&value, data, 4);
    return value;
}
inline void encodeInt(int32_t value, std::vector<uint8_t>& out) {
    out.resize(4);
    std::memcpy(out.data(), &value, 4);
}

inline std::u16string decodeText(int32_t size, const void* data) {
    std::u16string value(static_cast<std::size_t>(size > 0 && data != nullptr ? size : 0) / 2, u'\0');
    if (!value.empty()) std::memcpy(value.data(), data, value.size() * 2);
    return value;
}
inline void encodeText(const std::u16string& value, std::vector<uint8_t>& out) {
    out.resize(value.size() * 2);
    if (!value.empty()) std::memcpy(out.data(), value.data(), out.size());
}

inline std::vector<uint8_t> decodeBytes(int32_t size, const void* data) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size <= 0 || bytes == nullptr) return {};
    return std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace gmpi::codec
