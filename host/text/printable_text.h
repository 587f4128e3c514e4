#pragma once
// Text from patches and files shown inside one line of a message: control characters (a line
// feed, a NUL byte, an escape ...) are written as \n, \r, \t or \xNN, so that a name can neither
// break the line nor cut it short. Text without control characters comes back unchanged.
#include <string>
#include <string_view>

namespace vorlane::host {

std::string printableText(std::string_view text);

}  // namespace vorlane::host
