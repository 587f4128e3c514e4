#pragma once
// The list of an enumeration pin, from its extra text: "LOW=1,MED=2,HI=3" (named values;
// a name without "=" takes the value after the previous one, the first 0), or an open range
// "range 0,255". An empty text allows any value.
#include <optional>
#include <string>
#include <vector>

namespace vorlane::host {

class EnumList {
public:
    struct Entry {
        std::string name;
        int value = 0;
    };

    static EnumList parse(const std::string& extra);

    bool allows(int value) const;
    // The value of a named entry: exact name first, else one that differs only in case.
    std::optional<int> valueOf(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> names() const;
    bool isRange() const { return range_.has_value(); }
    // "LOW=1, MED=2, HI=3" or "range 0..255", for messages.
    std::string describe() const;

private:
    std::vector<Entry> entries_;
    std::optional<std::pair<int, int>> range_;
};

}  // namespace vorlane::host
