#pragma once
// "Did you mean ...": the known names nearest to a name that matched none.
#include <string>
#include <vector>

namespace vorlane::host {

// The closest known names (case-insensitive edit distance, or the given name found inside a
// known one), best first, at most three; empty when none is close enough to be a likely slip.
std::vector<std::string> nearestNames(const std::string& given, const std::vector<std::string>& known);

// " (did you mean "a"?)", " (did you mean "a" or "b"?)", or "" when nothing is near.
std::string didYouMean(const std::string& given, const std::vector<std::string>& known);

}  // namespace vorlane::host
