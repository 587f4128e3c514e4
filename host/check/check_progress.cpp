/*
 * Publishes the running step and the module's name on a board that useProgressBoard must set
 * first.
 */
#include "host/check/check_progress.h"

#include <cstdarg>
#include <cstdio>

namespace vorlane::host::check {

namespace {
ProgressBoard* g_board = nullptr;
}  // namespace

void useProgressBoard(ProgressBoard* board) { g_board = board; }

void progressStep(const char* format, ...) {
    if (g_board == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(g_board->step, sizeof g_board->step, format, arguments);
    va_end(arguments);
    // Counted after the text is written, with release order, to pair with the watchdog's acquire
    // load.
    g_board->beats.fetch_add(1, std::memory_order_release);
}

void progressModule(const char* name) {
    if (g_board != nullptr) std::snprintf(g_board->module, sizeof g_board->module, "%s", name);
}

}  // namespace vorlane::host::check
