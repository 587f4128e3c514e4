#pragma once
// Enumeration lists ("off=0,on=1") generated from one table of entries, so that a pin's extra
// text and the code that switches on its values cannot drift apart.
//
//   inline constexpr std::array<vorlane::EnumEntry, 2> kOnOff{{{"off", 0}, {"on", 1}}};
//   se_kit::pin<&Module::on_>("On", "1", vorlane::enumText<kOnOff>())
//   static_assert(vorlane::enumValue(kOnOff, "on") == 1);
#include <array>
#include <cstddef>
#include <string_view>

namespace vorlane {

struct EnumEntry {
    std::string_view name;
    int value;
};

namespace detail {

constexpr std::size_t decimalLength(int value) {
    std::size_t length = value < 0 ? 2 : 1;
    for (long rest = value < 0 ? -static_cast<long>(value) : value; rest >= 10; rest /= 10) ++length;
    return length;
}

template <std::size_t N>
constexpr std::size_t enumTextLength(const std::array<EnumEntry, N>& entries) {
    std::size_t length = N > 0 ? N - 1 : 0;  // the commas
    for (const EnumEntry& entry : entries) length += entry.name.size() + 1 + decimalLength(entry.value);
    return length;
}

template <const auto& Entries>
constexpr auto buildEnumText() {
    std::array<char, enumTextLength(Entries) + 1> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (i > 0) text[at++] = ',';
        for (char c : Entries[i].name) text[at++] = c;
        text[at++] = '=';
        const int value = Entries[i].value;
        long rest = value < 0 ? -static_cast<long>(value) : value;
        if (value < 0) text[at++] = '-';
        const std::size_t digits = decimalLength(value) - (value < 0 ? 1 : 0);
        for (std::size_t d = digits; d > 0; --d) {
            text[at + d - 1] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        at += digits;
    }
    text[at] = '\0';
    return text;
}

template <const auto& Entries>
inline constexpr auto kEnumTextStorage = buildEnumText<Entries>();

}  // namespace detail

// The extra text of an enumeration pin, "name=value,..." in the table's order.
template <const auto& Entries>
constexpr const char* enumText() {
    return detail::kEnumTextStorage<Entries>.data();
}

// The entries of a table whose row index is the value: each row's `name`, valued by its index.
template <class Row, std::size_t N>
constexpr std::array<EnumEntry, N> indexedEntries(const std::array<Row, N>& rows) {
    std::array<EnumEntry, N> entries{};
    for (std::size_t i = 0; i < N; ++i) entries[i] = {rows[i].name, static_cast<int>(i)};
    return entries;
}

// The value an entry name stands for; -32768 (outside any list) when there is none.
template <std::size_t N>
constexpr int enumValue(const std::array<EnumEntry, N>& entries, std::string_view name) {
    for (const EnumEntry& entry : entries)
        if (entry.name == name) return entry.value;
    return -32768;
}

}  // namespace vorlane
