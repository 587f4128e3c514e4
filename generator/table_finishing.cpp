/*
 * Finishes a table in place, in a fixed order. Centring and the offset move the zero crossings, so
 * they come before alignment; scaling comes last because it leaves an aligned 0.0 at zero. The
 * rotation buffer is scratch space of at least length samples.
 */
#include "generator/table_finishing.h"

#include <cmath>

namespace vorlane::generator {

namespace {
void centre(float* table, int length) {
    // Both extremes start at 0, so a table spanning 2 to 4 has middle 2 and ends up spanning 0 to
    // 2.
    float hi = 0.0f;
    float lo = 0.0f;
    for (int i = 0; i < length; ++i) {
        if (table[i] > hi) hi = table[i];
        if (table[i] < lo) lo = table[i];
    }
    const float middle = (lo + hi) * 0.5f;
    for (int i = 0; i < length; ++i) table[i] -= middle;
}

bool crosses(int direction, float cur, float next) {
    if (direction == 0) return cur <= 0.0f && next > 0.0f;
    if (direction == 1) return cur >= 0.0f && next < 0.0f;
    return false;
}

void alignOnZeroCrossing(float* table, float* rotation, int length, int direction) {
    bool found = false;
    int start = 0;
    float offset = 0.0f;
    for (int i = 0; i < length; ++i) {
        const float cur = table[i];
        // Wraps, so the last sample is compared with the first.
        const float next = table[(i + 1) % length];
        if (!found && crosses(direction, cur, next)) {
            found = true;
            offset = -cur;
            start = i;
            // The sample nearer zero becomes the start: for -0.3 then 0.1, the table starts at 0.1
            // and is lowered by 0.1.
            if (std::fabs(next) < std::fabs(cur)) {
                offset = -next;
                start = (i + 1) % length;
            }
        }
        // Runs on after a crossing is found, since the copy must be complete.
        rotation[i] = cur;
    }
    for (int j = 0; j < length; ++j) table[j] = rotation[(start + j) % length] + offset;
}
}  // namespace

void finishTable(float* table, float* rotation, int length, const FinishSettings& finish) {
    if (finish.centre) centre(table, length);
    if (finish.offset != 0.0f)
        for (int i = 0; i < length; ++i) table[i] += finish.offset;
    alignOnZeroCrossing(table, rotation, length, finish.zero_crossing);
    if (finish.multiply != 1.0f)
        for (int i = 0; i < length; ++i) table[i] *= finish.multiply;
}

}  // namespace vorlane::generator
