/*
 * Tries display numbers in turn, starting Xvfb on one whose socket and lock file are both absent,
 * then polls with real client connections until it answers; a number that fails is given up for
 * the next.
 */
#include "tests/panel/x_server.h"

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace vorlane::test::panel {

namespace {

bool displayFree(int number) {
    // The error_code overload does not throw, and a path that cannot be examined reads as absent.
    std::error_code error;
    return !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), error) &&
           !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", error);
}

bool answers(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return false;
    XCloseDisplay(connection);
    return true;
}

}  // namespace

XServer::XServer(int width, int height) {
    for (int number = 90; number < 190 && display_.empty(); ++number) {
        if (!displayFree(number)) continue;
        const std::string display = ":" + std::to_string(number);
        process_ = std::make_unique<hosts::ChildProcess>(hosts::ChildProcess::Options{
            {"Xvfb", display, "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
             "tcp", "-noreset"},
            {},
            folder_ / "xvfb.log"});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Ends early when the process exits, so a lost number does not cost the full 15 seconds.
        while (process_->running() && std::chrono::steady_clock::now() < until && !answers(display))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // An answer alone is not enough: it may come from the other server that holds this number.
        if (process_->running() && answers(display)) display_ = display;
        // Another server took the number first: the next one.
    }
    if (display_.empty()) throw std::runtime_error("no X server could be started\n" + process_->logTail());
}

XServer::~XServer() { process_->stop(); }

}  // namespace vorlane::test::panel
