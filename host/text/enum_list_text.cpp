/*
 * Turns an enumeration pin's extra text into an inclusive range or an ordered list of named
 * values, and answers questions about it. parse() stores at most one of the two forms, and the
 * other methods only read that result. When neither is stored, allows() accepts any value.
 */
#include "host/text/enum_list_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vorlane::host {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Accepts a value only if the number fills the whole trimmed text and fits an int: " 12 " gives
// 12, while "12x", "" and "+3" give nothing.
std::optional<int> wholeNumber(const std::string& text) {
    const std::string digits = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    return value;
}

// Keeps empty parts, so the result has one part more than there are commas: "a,,b" gives three and
// "" gives one.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// The conversion to unsigned char is required because tolower is undefined for negative char
// values other than EOF.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

EnumList EnumList::parse(const std::string& extra) {
    EnumList list;
    const std::string text = trimmed(extra);
    if (text.empty()) return list;
    // Text that starts with "range" but lacks two whole numbers after it falls through and is read
    // as names, so "range_a,range_b" is still a list.
    if (text.rfind("range", 0) == 0) {
        const std::vector<std::string> bounds = split(text.substr(5));
        if (bounds.size() == 2) {
            const auto low = wholeNumber(bounds[0]);
            const auto high = wholeNumber(bounds[1]);
            if (low && high) {
                // The bounds may come in either order: "range 255,0" is stored as 0 to 255.
                list.range_ = std::minmax(*low, *high);
                return list;
            }
        }
    }
    int next = 0;
    for (const std::string& part : split(text)) {
        const std::size_t equals = part.find('=');
        Entry entry;
        entry.name = trimmed(part.substr(0, equals));
        if (equals != std::string::npos) {
            const auto value = wholeNumber(part.substr(equals + 1));
            if (!value) return EnumList{};  // not a list this host understands: allow any value
            entry.value = *value;
        } else {
            entry.value = next;
        }
        // Numbering continues from explicit values too: "A,B=5,C" gives 0, 5 and 6.
        next = entry.value + 1;
        list.entries_.push_back(std::move(entry));
    }
    return list;
}

bool EnumList::allows(int value) const {
    if (range_) return value >= range_->first && value <= range_->second;
    if (entries_.empty()) return true;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.value == value; });
}

std::optional<int> EnumList::valueOf(const std::string& name) const {
    // Exact matches go first, so with "a=1,A=2" both spellings resolve, even though they differ
    // only in case.
    for (const Entry& entry : entries_)
        if (entry.name == name) return entry.value;
    std::optional<int> found;
    for (const Entry& entry : entries_) {
        if (!sameIgnoringCase(entry.name, name)) continue;
        // Several entries may match when case is ignored, as long as they share one value.
        if (found && *found != entry.value) return std::nullopt;  // ambiguous
        found = entry.value;
    }
    return found;
}

std::vector<std::string> EnumList::names() const {
    std::vector<std::string> result;
    for (const Entry& entry : entries_) result.push_back(entry.name);
    return result;
}

std::string EnumList::describe() const {
    if (range_) return "range " + std::to_string(range_->first) + ".." + std::to_string(range_->second);
    std::string text;
    for (const Entry& entry : entries_) {
        if (!text.empty()) text += ", ";
        text += entry.name + "=" + std::to_string(entry.value);
    }
    return text;
}

}  // namespace vorlane::host
