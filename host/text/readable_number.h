#pragma once
// A number as people read it in a message ("0.5", "440", "1e-06").
#include <string>

namespace vorlane::host {

std::string readableNumber(double number);

}  // namespace vorlane::host
