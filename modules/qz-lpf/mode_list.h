#pragma once
// The Mode pin's enumeration list, generated from the filter's table of 32 mode rows: a row's
// index is its value ("--=0,NoRes=1,…,Vcs3*=31").
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "common/enum_text.h"
#include "dsp/filter/mode_table.h"

namespace vorlane::filter {

inline constexpr std::size_t kModeCount = dsp::filter::kModeCount;

inline constexpr auto kModeEntries = []<std::size_t... M>(std::index_sequence<M...>) {
    return std::array<vorlane::EnumEntry, sizeof...(M)>{
        vorlane::EnumEntry{std::get<M>(dsp::filter::kModeRows).name, static_cast<int>(M)}...};
}
(std::make_index_sequence<kModeCount>{});

static_assert(vorlane::enumValue(kModeEntries, "--") == 0 && vorlane::enumValue(kModeEntries, "Vcs3*") == 31);

}  // namespace vorlane::filter
