// Eases by name: their ends, their mid-points and quarter points against hand-computed values.

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/tween/Ease.h"
#include "tests/support/LogCapture.h"

using engine::Ease;

namespace {

// Expected values for one ease at progress 0.25 and 0.5. The ends are the same for each ease, so
// they are checked without a column. For example InQuad is 0.25² = 0.0625, OutQuad is 1 − 0.75² =
// 0.4375 and InOutQuad is 2·0.25² = 0.125.
struct EaseCase {
    Ease ease;
    float atQuarter;
    float atHalf;
};

// Values worked out by hand from the standard formulas (Back overshoots by 1.70158, Elastic
// wobbles with a period of 0.3, Bounce has four bounces).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndPassesItsHandComputedPoints) {
    // Ties the table to the enum: an ease added without a row here fails at once instead of going
    // untested.
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(engine::kEaseCount));
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(engine::easeName(c.ease));
        EXPECT_NEAR(engine::evaluateEase(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::evaluateEase(c.ease, 1.0f), 1.0f, 1e-6f);
        // The table is rounded to about seven decimals, so these points get a wider tolerance than
        // the ends.
        EXPECT_NEAR(engine::evaluateEase(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(engine::evaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    EXPECT_FLOAT_EQ(engine::evaluateEase(Ease::OutBack, -0.5f), 0.0f);
    // Without the clamp InQuad would give 2² = 4.
    EXPECT_FLOAT_EQ(engine::evaluateEase(Ease::InQuad, 2.0f), 1.0f);
    // Non-finite progress: NaN is the start, infinities are the ends, for every ease.
    for (int i = 0; i < engine::kEaseCount; ++i) {
        // The cast needs the enum's values to run from 0 to kEaseCount − 1 without gaps.
        Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(engine::evaluateEase(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << i;
        EXPECT_FLOAT_EQ(engine::evaluateEase(e, std::numeric_limits<float>::infinity()), 1.0f) << i;
        EXPECT_FLOAT_EQ(engine::evaluateEase(e, -std::numeric_limits<float>::infinity()), 0.0f) << i;
    }
}

TEST(Ease, NamesParseBackToTheirEase) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // The round trip also shows that no two eases share a name, because parsing could return
        // only one of them.
        EXPECT_EQ(engine::parseEase(engine::easeName(e)), e) << engine::easeName(e);
    }
    EXPECT_EQ(engine::parseEase("OutQuad"), Ease::OutQuad);
    // Names must match in case as well, and an unknown name gives an empty result rather than a
    // default.
    EXPECT_FALSE(engine::parseEase("outquad").has_value());
    EXPECT_FALSE(engine::parseEase("Smooth").has_value());
}

TEST(Ease, TemplateFieldTakesANameOrAnIndexAndLogsAnythingElse) {
    testing_support::LogCapture log;
    auto read = [](const nlohmann::json& j, Ease start) {
        // The field starts with a known ease, so a refused value can be seen to leave it
        // untouched.
        Ease e = start;
        engine::readField(engine::FieldReader(j, nullptr, nullptr, "Tuning.ease"), e);
        return e;
    };
    EXPECT_EQ(read("InOutBack", Ease::Linear), Ease::InOutBack);
    EXPECT_EQ(read(static_cast<int>(Ease::OutBounce), Ease::Linear), Ease::OutBounce);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(read("Wobbly", Ease::OutQuad), Ease::OutQuad);
    EXPECT_TRUE(log.contains("Tuning.ease: unknown ease \"Wobbly\""));
    // 99 is past the last index; an unchecked cast would have produced an ease that does not
    // exist.
    EXPECT_EQ(read(99, Ease::OutQuad), Ease::OutQuad);
    // One error for the unknown name and one for the index out of range.
    EXPECT_EQ(log.errors(), 2);
}
