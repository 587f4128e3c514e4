#include "host/text/nearest_names.h"

#include <algorithm>
#include <cctype>

namespace vorlane::host {

namespace {

std::string folded(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// Waveforms are spelt several ways across modules ("square" on the signal source, "sqr" on the
// loaders and oscillators, "SQR" on the designer): one spelling is a near miss of the others.
constexpr const char* kSpellings[][3] = {
    {"square", "sqr", "sq"}, {"sine", "sin", "sin"}, {"triangle", "tri", "tri"}, {"sawtooth", "saw", "saw"}};

bool sameWordSpeltOtherwise(const std::string& a, const std::string& b) {
    for (const auto& family : kSpellings) {
        const auto holds = [&family](const std::string& word) {
            return std::find(std::begin(family), std::end(family), word) != std::end(family);
        };
        if (holds(a) && holds(b)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> nearestNames(const std::string& given, const std::vector<std::string>& known) {
    const std::string wanted = folded(given);
    if (wanted.empty()) return {};
    // A slip is at most a third of the name (at least two edits), and never the whole name.
    const std::size_t allowed = std::min(std::max<std::size_t>(2, wanted.size() / 3), wanted.size() - 1);
    struct Candidate {
        std::size_t score;
        std::size_t order;
    };
    std::vector<Candidate> near;
    for (std::size_t i = 0; i < known.size(); ++i) {
        const std::string name = folded(known[i]);
        std::size_t score = editDistance(wanted, name);
        // A part of the name ("oscillator 2" for "QZ Oscillator 2") counts as one edit.
        if (score > 1 && wanted.size() >= 3 && name.find(wanted) != std::string::npos) score = 1;
        if (score > 1 && sameWordSpeltOtherwise(wanted, name)) score = 1;
        if (score <= allowed) near.push_back({score, i});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    std::vector<std::string> names;
    for (const Candidate& candidate : near) {
        if (names.size() == 3 || candidate.score > near.front().score) break;
        if (std::find(names.begin(), names.end(), known[candidate.order]) == names.end())
            names.push_back(known[candidate.order]);
    }
    return names;
}

std::string didYouMean(const std::string& given, const std::vector<std::string>& known) {
    const std::vector<std::string> names = nearestNames(given, known);
    if (names.empty()) return "";
    std::string text = " (did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += "\"" + names[i] + "\"";
    }
    return text + "?)";
}

}  // namespace vorlane::host
