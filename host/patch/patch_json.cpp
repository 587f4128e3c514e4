#include "host/patch/patch_json.h"

#include <string>
#include <vector>

#include "host/text/host_error.h"

namespace vorlane::host {

namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// A long number is shown by its start and its count of digits.
std::string shortened(const std::string& digits) {
    constexpr std::size_t kShown = 24;
    if (digits.size() <= kShown) return digits;
    return digits.substr(0, kShown) + "... (" + std::to_string(digits.size()) + " characters long)";
}

// Builds the document as nlohmann's own reader does, with the depth and number checks on the way.
// Its methods carry the names nlohmann's reader calls.
class CheckedBuilder {
public:
    explicit CheckedBuilder(json& document) : builder_(document) {}

    // NOLINTBEGIN(readability-identifier-naming): nlohmann's names
    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(json::number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(json::number_float_t value, const std::string& text) {
        // The reader gives a whole number beyond 64 bits as a float; its text tells it apart.
        if (text.find_first_of(".eE") == std::string::npos)
            throw HostError(where() + "the whole number " + shortened(text) + " does not fit 64 bits");
        return builder_.number_float(value, text);
    }
    bool string(std::string& value) { return builder_.string(value); }
    bool binary(json::binary_t& value) { return builder_.binary(value); }
    bool start_object(std::size_t count) {
        enter();
        return builder_.start_object(count);
    }
    bool key(std::string& value) {
        path_.back() = "." + value;
        return builder_.key(value);
    }
    bool end_object() {
        path_.pop_back();
        return builder_.end_object();
    }
    bool start_array(std::size_t count) {
        enter();
        path_.back() = "[]";
        return builder_.start_array(count);
    }
    bool end_array() {
        path_.pop_back();
        return builder_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& problem) {
        return builder_.parse_error(position, token, problem);
    }
    // NOLINTEND(readability-identifier-naming)

private:
    void enter() {
        if (path_.size() >= static_cast<std::size_t>(kMaxPatchDepth))
            throw HostError(where() + "values nest deeper than " + std::to_string(kMaxPatchDepth) + " levels");
        path_.emplace_back();
    }
    // Where the reader is, as keys and list marks from the top: "modules[].pins.Level: ".
    std::string where() const {
        constexpr std::size_t kLevelsShown = 8;
        std::string text;
        for (std::size_t i = 0; i < path_.size() && i < kLevelsShown; ++i) text += path_[i];
        if (path_.size() > kLevelsShown) text += "...";
        if (!text.empty() && text.front() == '.') text.erase(0, 1);
        return text.empty() ? std::string() : text + ": ";
    }

    DomBuilder builder_;
    std::vector<std::string> path_;  // per open object its current key, per open list "[]"
};

}  // namespace

json readPatchJson(std::istream& stream) {
    json document;
    CheckedBuilder builder(document);
    try {
        // Strict: the patch must be the whole file, so trailing text or a second object is refused.
        json::sax_parse(stream, &builder, json::input_format_t::json, true);
    } catch (const json::exception& problem) {
        throw HostError(std::string("not valid JSON: ") + problem.what());
    }
    return document;
}

}  // namespace vorlane::host
