#pragma once
// The patch players' parameters, as the plug-in and its panel both name them: the patch file
// (set by patch:Set, reported on the notify port) and what each macro does (reported).
namespace vorlane::lv2 {

inline constexpr const char* kPlayerFileProperty = "urn:vorlane:lv2:patch#file";
inline constexpr const char* kPlayerMacroProperty = "urn:vorlane:lv2:patch#macro_";  // + 1 … 16

}  // namespace vorlane::lv2
