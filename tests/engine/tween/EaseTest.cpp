/*
 * Checks every easing curve by its configured name against one table of known midpoints, then
 * walks each curve in small steps to find gaps between its pieces. The table drives both tests, so
 * a curve added to it is covered by the two of them.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct EaseCase {
    const char* name;
    float mid;  // the curve at t = 0.5
};

// Every curve by its config name: the name round-trips, the ends are exact, the midpoint is the
// textbook value (Back overshoots with 1.70158).
const EaseCase kCases[] = {
    {"Linear", 0.5f},       {"InSine", 0.2928932f},    {"OutSine", 0.7071068f},
    {"InOutSine", 0.5f},    {"InQuad", 0.25f},         {"OutQuad", 0.75f},
    {"InOutQuad", 0.5f},    {"InCubic", 0.125f},       {"OutCubic", 0.875f},
    {"InOutCubic", 0.5f},   {"InQuart", 0.0625f},      {"OutQuart", 0.9375f},
    {"InOutQuart", 0.5f},   {"InQuint", 0.03125f},     {"OutQuint", 0.96875f},
    {"InOutQuint", 0.5f},   {"InExpo", 0.03125f},      {"OutExpo", 0.96875f},
    {"InOutExpo", 0.5f},    {"InCirc", 0.1339746f},    {"OutCirc", 0.8660254f},
    {"InOutCirc", 0.5f},    {"InBack", -0.0876975f},   {"OutBack", 1.0876975f},
    {"InOutBack", 0.5f},    {"InElastic", -0.015625f}, {"OutElastic", 1.015625f},
    {"InOutElastic", 0.5f}, {"InBounce", 0.234375f},   {"OutBounce", 0.765625f},
    {"InOutBounce", 0.5f},
};

TEST(Ease, EveryCurveByNameHasExactEndsAndItsMidpoint) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto ease = EaseFromName(c.name);
        ASSERT_TRUE(ease.has_value());
        EXPECT_EQ(EaseName(*ease), c.name);
        // The ends are compared exactly, because a tween must land on its target value without a
        // rounding error, while the midpoint is allowed 1e-5.
        EXPECT_EQ(Evaluate(*ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(*ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(*ease, 0.5f), c.mid, 1e-5f);
    }
}

TEST(Ease, CurvesHaveNoJumps) {
    // Piecewise curves (InOut halves, Bounce's arcs) must meet where the pieces join.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Dereferenced without a check, so each name in the table must be known.
        Ease ease = *EaseFromName(c.name);
        float prev = Evaluate(ease, 0);
        for (int i = 1; i <= 10000; ++i) {
            float v = Evaluate(ease, i / 10000.0f);
            // The limit leaves room for steep but unbroken curves. OutCirc rises fastest at its
            // start: its first step of 0.0001 goes from 0 to sqrt(1 - 0.9999^2), about 0.014,
            // which still passes.
            ASSERT_LT(std::abs(v - prev), 0.02f) << "at t=" << i / 10000.0f;
            prev = v;
        }
    }
}

TEST(Ease, NamesIgnoreCaseAndUnknownNamesAreRejected) {
    EXPECT_EQ(EaseFromName("outback"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("INOUTCIRC"), Ease::InOutCirc);
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
