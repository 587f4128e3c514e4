#pragma once
// What a check found in one plug-in: one line per fault, each under the aspect it concerns.
#include <set>
#include <string>
#include <vector>

namespace vorlane::host::check {

enum class Aspect { kDescription, kLife, kInput, kOutput, kAudioThread, kDeterminism, kSleep };

const char* aspectName(Aspect aspect);

struct Finding {
    Aspect aspect = Aspect::kDescription;
    std::string text;
};

class Findings {
public:
    // Adds a finding; with a key, only the first finding of that key (one report per fault,
    // not one per block).
    void add(Aspect aspect, std::string text, const std::string& key = "");
    const std::vector<Finding>& all() const { return findings_; }
    bool empty() const { return findings_.empty(); }
    std::size_t size() const { return findings_.size(); }

private:
    std::vector<Finding> findings_;
    std::set<std::string> keys_;
};

}  // namespace vorlane::host::check
