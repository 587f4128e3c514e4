#pragma once
// Small helpers for writing Turtle: quoted strings and decimal literals.
#include <string>

namespace vorlane::lv2 {

// A Turtle string literal, quotes included.
std::string turtleString(const std::string& text);
// A decimal literal that reads back as the same float ("5.0", "0.25", "10.5").
std::string turtleNumber(float value);

}  // namespace vorlane::lv2
