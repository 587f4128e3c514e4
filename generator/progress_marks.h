#pragma once
// The "|" marks written while tables are synthesised. Within a table of `samples`, with c
// counting from 1, a mark follows sample i when i / (step * c) == 1 in integer division,
// step being a tenth of the OSC table length of the quality (at least 1).
#include <cstdio>

namespace vorlane::generator {

class ProgressMarks {
public:
    ProgressMarks(std::FILE* console, int osc_length)
        : console_(console), step_(osc_length / 10 < 1 ? 1 : osc_length / 10) {}

    int step() const { return step_; }

    // The number of marks one table of `samples` samples writes.
    long perTable(int samples) const {
        long marks = 0;
        long c = 1;
        for (long i = 0; i < samples; ++i) {
            if (i / (step_ * c) == 1) {
                ++marks;
                ++c;
            }
        }
        return marks;
    }

    void write(long count) {
        for (long j = 0; j < count; ++j) std::fputc('|', console_);
        if (count > 0) std::fflush(console_);
    }

private:
    std::FILE* console_;
    long step_;
};

}  // namespace vorlane::generator
