/*
 * Formats a double with %g, which keeps at most six significant digits.
 */
#include "host/text/readable_number.h"

#include <cstdio>

namespace vorlane::host {

std::string readableNumber(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

}  // namespace vorlane::host
