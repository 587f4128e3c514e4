#include "lv2/run_failure.h"

#include <cstdio>
#include <exception>

namespace vorlane::lv2 {

void RunFailure::note() noexcept {
    const char* what = "an exception that is not a std::exception";
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {}
    // Text past 255 characters is cut.
    std::snprintf(text_.data(), text_.size(), "%s", what);
    std::fprintf(stderr, "vorlane.lv2: %s: run: %s; silent until activated again\n", who_, text_.data());
    failed_ = true;
}

}  // namespace vorlane::lv2
