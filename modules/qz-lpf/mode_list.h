#pragma once
// The Mode pin's enumeration list, generated from the filter's table of 32 mode rows: a row's
// index is its value ("--=0,NoRes=1,…,Vcs3*=31").
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "dsp/filter/mode_table.h"
#include "hostbind/v2/se_enum_list.h"

namespace vorlane::filter {

inline constexpr std::size_t kModeCount = dsp::filter::kModeCount;

inline constexpr auto kModeEntries = []<std::size_t... M>(std::index_sequence<M...>) {
    return std::array<se_kit::EnumEntry, sizeof...(M)>{
        se_kit::EnumEntry{std::get<M>(dsp::filter::kModeRows).name, static_cast<int>(M)}...};
}
(std::make_index_sequence<kModeCount>{});

static_assert(se_kit::enumValue(kModeEntries, "--") == 0 && se_kit::enumValue(kModeEntries, "Vcs3*") == 31);

}  // namespace vorlane::filter
