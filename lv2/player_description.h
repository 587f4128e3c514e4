#pragma once
// The Turtle description of "Vorlane Patch" (or, with `effect`, "Vorlane Patch FX"): its
// ports, its path parameter and macro labels, the worker and state it uses.
#include <string>

namespace vorlane::lv2 {

std::string describePlayer(bool effect);

}  // namespace vorlane::lv2
