#pragma once
// A private X server (Xvfb) for one test, on the first free display number from :90 on, that
// does not reset when its last client leaves (a reset refuses connections for a moment); the
// constructor returns once it accepts clients, the destructor stops it by its process id.
#include <memory>
#include <string>

#include "tests/hosts/child_process.h"
#include "tests/support/temp_folder.h"

namespace vorlane::test::panel {

class XServer {
public:
    XServer(int width = 1280, int height = 1024);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }
    std::string logTail() const { return process_->logTail(); }

private:
    TempFolder folder_{"vorlane-xvfb"};
    std::string display_;
    std::unique_ptr<hosts::ChildProcess> process_;
};

}  // namespace vorlane::test::panel
