#pragma once
// What an instrument tells its panel through the notify port: one atom object per message,
//
//   [ a vl:Scope ; vl:samples <float vector: the latest output samples, oldest first> ;
//                  vl:rate <float: the sample rate> ; vl:name "<the patch's name>" ;
//                  vl:error "<what failed, in words>" (only after a failure that silenced it) ;
//                  vl:problem "<what it last refused, in words>" (only while it plays on after one) ]
//
// at most kPanelMessagesPerSecond times a second. The patch players send their patch:Set
// messages (the patch file, what each macro does) on the same port. Both sides take the URIs
// from here.
#include <cstddef>

namespace vorlane::lv2 {

inline constexpr const char* kPanelMessage = "urn:vorlane:lv2:panel#Scope";
inline constexpr const char* kPanelSamples = "urn:vorlane:lv2:panel#samples";
inline constexpr const char* kPanelRate = "urn:vorlane:lv2:panel#rate";
inline constexpr const char* kPanelName = "urn:vorlane:lv2:panel#name";
inline constexpr const char* kPanelError = "urn:vorlane:lv2:panel#error";
inline constexpr const char* kPanelProblem = "urn:vorlane:lv2:panel#problem";

inline constexpr int kPanelMessagesPerSecond = 30;
// Samples per message: enough for the scope to find a rising crossing and capture 10 ms.
inline constexpr std::size_t kPanelTapSamples = 2048;
// The notify port's buffer: one message with room to spare.
inline constexpr std::size_t kPanelPortBytes = 16384;

inline constexpr const char* kUiUri = "urn:vorlane:lv2:ui";
inline constexpr const char* kUiBinary = "vorlane_ui.so";

}  // namespace vorlane::lv2
