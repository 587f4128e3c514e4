/*
 * Formats text and numbers as Turtle literals, escaping quotes, backslashes and line feeds.
 */
#include "lv2/turtle.h"

#include <cstdio>

namespace vorlane::lv2 {

std::string turtleString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string turtleNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string number = text;
    // A bare "5" would read as an integer in Turtle, so it becomes "5.0"; "0.25" and "1e+10" stay.
    if (number.find_first_of(".eEn") == std::string::npos) number += ".0";
    return number;
}

}  // namespace vorlane::lv2
