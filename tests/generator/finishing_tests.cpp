// Table finishing: centring, offset, zero-crossing alignment and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "generator/table_finishing.h"

namespace vorlane::generator::test {
namespace {

std::vector<float> finished(std::vector<float> table, FinishSettings finish) {
    std::vector<float> rotation(table.size() + 2);
    finishTable(table.data(), rotation.data(), static_cast<int>(table.size()), finish);
    return table;
}

constexpr FinishSettings kPlain{false, 0.0f, 0, 1.0f};

TEST(Finishing, SineStartingAtZeroIsLeftAlone) {
    std::vector<float> sine(64);
    for (int i = 0; i < 64; ++i) sine[i] = static_cast<float>(std::sin(i * 2 * M_PI / 64));
    sine[0] = 0.0f;
    EXPECT_EQ(finished(sine, kPlain), sine);
}

TEST(Finishing, AlignsOnTheSampleNearerToZero) {
    // Rising: -0.4 -> 0.1 at index 1; 0.1 is nearer to zero, so the table starts there.
    const std::vector<float> table{0.5f, -0.4f, 0.1f, 0.6f};
    EXPECT_EQ(finished(table, kPlain), (std::vector<float>{0.1f - 0.1f, 0.6f - 0.1f, 0.5f - 0.1f, -0.4f - 0.1f}));
    // Falling: 0.5 -> -0.4 at index 0; -0.4 is nearer.
    const FinishSettings falling{false, 0.0f, 1, 1.0f};
    EXPECT_EQ(finished(table, falling), (std::vector<float>{-0.4f + 0.4f, 0.1f + 0.4f, 0.6f + 0.4f, 0.5f + 0.4f}));
}

TEST(Finishing, PositiveTableIsNotMoved) {
    const std::vector<float> table{0.5f, 0.2f, 0.9f};
    EXPECT_EQ(finished(table, kPlain), table);
}

TEST(Finishing, JumpFromMinusOneToOneStartsOnTheLowSample) {
    // A falling ramp whose only rising crossing is the wrap from -1.0 to +1.0.
    const std::vector<float> ramp{1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
    EXPECT_EQ(finished(ramp, kPlain), (std::vector<float>{0.0f, 2.0f, 1.5f, 1.0f, 0.5f}));
}

TEST(Finishing, CentringUsesExtremesThroughZero) {
    // Between 0.2 and 0.8: lo = 0, hi = 0.8, shifted by -0.4; then aligned.
    const FinishSettings centre{true, 0.0f, 2, 1.0f};  // no alignment for this check
    const float middle = (0.0f + 0.8f) * 0.5f;
    EXPECT_EQ(finished({0.2f, 0.8f, 0.5f}, centre), (std::vector<float>{0.2f - middle, 0.8f - middle, 0.5f - middle}));
}

TEST(Finishing, OffsetThenScale) {
    const FinishSettings finish{false, 0.1f, 2, 2.0f};
    EXPECT_EQ(finished({0.0f, 0.25f}, finish), (std::vector<float>{(0.0f + 0.1f) * 2.0f, (0.25f + 0.1f) * 2.0f}));
    const FinishSettings zero{false, 0.0f, 0, 0.0f};
    EXPECT_EQ(finished({0.5f, -0.4f, 0.1f, 0.6f}, zero), (std::vector<float>(4, 0.0f)));
}

}  // namespace
}  // namespace vorlane::generator::test
