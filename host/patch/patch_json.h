#pragma once
// The JSON text of a patch, read strictly: one value and nothing after it, values nested at
// most kMaxPatchDepth levels deep (so that no later walk over them can run out of stack), and
// whole numbers that fit 64 bits (a longer one would silently turn into a rounded float).
#include <istream>

#include <nlohmann/json.hpp>

namespace vorlane::host {

inline constexpr int kMaxPatchDepth = 100;

// Throws HostError saying what is wrong, without the file's name.
nlohmann::json readPatchJson(std::istream& stream);

}  // namespace vorlane::host
