#pragma once
// What an instance does when its engine throws inside run: no exception may cross into the LV2
// host, so the run catches it, notes it here and answers silence from that sample on, and every
// later run stays silent until the host activates the instance again (which builds it anew).
// Noting copies the exception's text into a fixed buffer and prints it once to standard error,
// as instantiate reports a plug-in that cannot be made.
#include <array>

namespace vorlane::lv2 {

class RunFailure {
public:
    // `who` names the plug-in in the message; it must outlive this object.
    explicit RunFailure(const char* who) : who_(who) {}

    bool failed() const { return failed_; }
    // The text of the exception noted, empty before one.
    const char* text() const { return text_.data(); }
    // Call from a catch block: notes the exception being handled.
    void note() noexcept;
    // At activation: the instance runs again.
    void clear() noexcept { failed_ = false; }

private:
    const char* who_;
    std::array<char, 256> text_{};
    bool failed_ = false;
};

}  // namespace vorlane::lv2
