// Keyframed curves: Hermite values worked out by hand, clamping outside the keys, loading from a
// tuning asset, and use as a tween's ease.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldReader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Curve.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Curve;
using engine::Keyframe;

namespace {

// A tuning asset with curves, as the game's configuration holds them.
class CurveTuning : public engine::DataAsset {
public:
    Curve pointer;
    Curve scale;
};

// Reads a curve the way a field of an asset is read; the last argument is the path that appears in
// logged errors.
Curve read(const nlohmann::json& j) {
    Curve c;
    engine::readField(engine::FieldReader(j, nullptr, nullptr, "Tuning.curve"), c);
    return c;
}

}  // namespace

TEST(Curve, FlatTangentsGiveTheSmoothStep) {
    // A key is written as time, value, incoming slope, outgoing slope. With both slopes 0 only the
    // values count: at 0.25, 3·0.0625 − 2·0.015625 = 0.15625.
    Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3s² − 2s³
    EXPECT_FLOAT_EQ(c.evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(0.75f), 0.84375f);
}

TEST(Curve, TangentsAreSlopesScaledByTheSegmentLength) {
    // Segment of length 2 from (0, 0) leaving with slope 2 to (2, 1) arriving with slope −1.
    // At t = 0.5, s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = −0.046875;
    // value = 0.140625·2·2 + 0.15625·1 + (−0.046875)·2·(−1) = 0.8125.
    Curve c({{0, 0, 0, 2}, {2, 1, -1, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.8125f);
    // At t = 1, s = 0.5: 0.125·2·2 + 0.5·1 + (−0.125)·2·(−1) = 1.25 (the curve overshoots its end key).
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.25f);
}

TEST(Curve, ThreeKeysUseTheirOwnSegmentAndClampOutside) {
    // The segments have lengths 1 and 2, so progress must be scaled for each: time 3 is (3 − 2) /
    // 2 = 0.5 of the second one, giving 4 + 0.5·(0 − 4) = 2.
    Curve c({{1, 2, 0, 0}, {2, 4, 0, 0}, {4, 0, 0, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(-3.0f), 2.0f);  // before the first key
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 3.0f);  // smooth step between 2 and 4
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.evaluate(3.0f), 2.0f);  // mid-way down the second segment
    EXPECT_FLOAT_EQ(c.evaluate(9.0f), 0.0f);  // after the last key
}

TEST(Curve, KeysAreKeptInTimeOrder) {
    Curve c({{2, 4, 0, 0}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(c.startTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.endTime(), 2.0f);
    // The new key belongs between the two others, so it must land at index 1 and not at the end.
    c.addKey({1, 10, 0, 0});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.keys()[1].value, 10.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 10.0f);
}

TEST(Curve, EdgeShapes) {
    // Without keys a curve is 0 everywhere, and with a single key it is that key's value at any
    // time, here before it.
    EXPECT_FLOAT_EQ(Curve().evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Curve({{3, 7, 0, 0}}).evaluate(-1.0f), 7.0f);
    // The slope is (5 − 1) / (2 − 0) = 2, so time 0.5 gives 1 + 2·0.5 = 2 and time 1.5 gives 4.
    Curve line = Curve::linear(0, 1, 2, 5);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 4.0f);
}

TEST(Curve, ReadsFromKeysObjectOrPlainArray) {
    testing_support::LogCapture log;
    Curve a = read(nlohmann::json::parse(
        R"({"keys":[{"time":0,"value":0,"inTangent":1,"outTangent":1},{"time":1,"value":1,"inTangent":1,"outTangent":1}]})"));
    EXPECT_EQ(a, Curve::linear(0, 0, 1, 1));
    Curve b = read(nlohmann::json::parse(R"([{"time":1,"value":3},{"time":0}])"));
    EXPECT_EQ(b, Curve({{0, 0, 0, 0}, {1, 3, 0, 0}}));  // missing members are 0, order restored
    EXPECT_EQ(log.errors(), 0);

    Curve c = read(nlohmann::json::parse(R"({"keys":[{"time":0,"value":1}, 5]})"));
    // A bad element is dropped and logged with its index; the good key before it stays.
    EXPECT_EQ(c.keys().size(), 1u);
    EXPECT_TRUE(log.contains("Tuning.curve.keys[1]: expected a key"));
    read(nlohmann::json::parse(R"("steep")"));
    // One error for the bad key and one for a text where a curve was expected.
    EXPECT_EQ(log.errors(), 2);
}

TEST(Curve, InfiniteTangentsMakeSteps) {
    // JSON has no literal for infinity, so it is written as a string.
    Curve c = read(nlohmann::json::parse(
        R"([{"time":0,"value":1,"outTangent":"Infinity"},{"time":1,"value":5,"inTangent":"Infinity"},{"time":2,"value":7}])"));
    // An ordinary segment would already be close to 5 here; the step stays at 1 and changes
    // exactly at time 1.
    EXPECT_FLOAT_EQ(c.evaluate(0.9f), 1.0f);  // holds until the next key
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 5.0f);
    // The infinite slope belongs to the arriving side of the middle key only. Its missing outgoing
    // slope is 0, so the way from 5 to 7 is a smooth step with 6 in the middle.
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 6.0f);  // an ordinary segment after it
}

TEST(Curve, LoadsAsAFieldOfATuningAsset) {
    testing_support::SceneTestContext ctx;
    // The type and its fields have to be registered before the load, since the JSON refers to them
    // by these strings.
    engine::TypeRegistry::instance()
        .asset<CurveTuning>("CurveTuning")
        .field("CameraPointerCurve", &CurveTuning::pointer)
        .field("BallMergeScaleCurve", &CurveTuning::scale);
    ctx.writeAsset("Tuning/Curves.json", R"({"type":"CurveTuning","fields":{
        "CameraPointerCurve":{"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0.5},
                                      {"time":4,"value":2,"inTangent":0.5,"outTangent":0}]},
        "BallMergeScaleCurve":[{"time":0,"value":0},{"time":0.5,"value":1.2},{"time":1,"value":1}]}})");
    auto tuning = ctx.world().assets().load<CurveTuning>("Tuning/Curves");
    ASSERT_TRUE(tuning);
    // The line through (0, 0) and (4, 2) has slope 0.5, equal to both inner tangents, so the
    // segment is straight and time 2 gives 1.
    EXPECT_FLOAT_EQ(tuning->pointer.evaluate(2.0f), 1.0f);  // a straight line through its keys
    EXPECT_FLOAT_EQ(tuning->pointer.evaluate(10.0f), 2.0f);
    EXPECT_FLOAT_EQ(tuning->scale.evaluate(0.5f), 1.2f);
}

TEST(Curve, AsAnEaseItIsEvaluatedAtTheTweensProgress) {
    testing_support::SceneTestContext ctx(0.1);
    engine::TweenSystem tweens(ctx.world());
    engine::GameObject* ball = ctx.world().createObject("Ball");
    // Out to the target and back again: a bump.
    Curve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    engine::tweenMoveX(ball->transform(), 4.0f, 1.0f).ease(bump);
    ctx.frames(3);
    // Three frames of 0.1 s in a tween of 1 s make a progress of 0.3. That is 0.6 of the first
    // segment, where the curve is 3·0.36 − 2·0.216 = 0.648, so x is about 2.592.
    EXPECT_NEAR(ball->transform().position().x, 4.0f * bump.evaluate(0.3f), 1e-5f);
    ctx.frames(2);
    EXPECT_NEAR(ball->transform().position().x, 4.0f, 1e-5f);
    ctx.frames(5);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-5f);  // the curve's end value, not the target
    // The tween has run its full second and must be gone, even though the object ended away from
    // the target.
    EXPECT_EQ(tweens.count(), 0);
}

TEST(Curve, AnEmptyCurveDoesNotReplaceTheEase) {
    testing_support::SceneTestContext ctx(0.1);
    engine::TweenSystem tweens(ctx.world());
    testing_support::LogCapture log;
    engine::GameObject* ball = ctx.world().createObject("Ball");
    // The second call must be refused and leave Linear in force: five frames of 0.1 s bring x to
    // 0.5. An empty curve in use would evaluate to 0 and hold the ball still.
    engine::tweenMoveX(ball->transform(), 1.0f, 1.0f).ease(engine::Ease::Linear).ease(Curve());
    EXPECT_TRUE(log.contains("a curve without keys cannot be an ease"));
    ctx.frames(5);
    EXPECT_NEAR(ball->transform().position().x, 0.5f, 1e-5f);
}

TEST(Curve, ANonFiniteTimeGivesAnEndValueNeverAReadPastTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    Curve c({{0, 1, 0, 0}, {0.5f, 3, 0, 0}, {1, 2, 0, 0}});
    struct Case {
        float time;
        float value;
    };
    // NaN compares false with everything, so a search by time alone could run past the last key;
    // it has to give the first key's value. The largest finite float clamps just like infinity.
    for (const Case& k : {Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}, Case{inf, 2.0f}, Case{-inf, 1.0f},
                          Case{std::numeric_limits<float>::max(), 2.0f}}) {
        EXPECT_FLOAT_EQ(c.evaluate(k.time), k.value) << k.time;
    }
}

TEST(Curve, KeyNumbersBeyondFloatRangeAreLoggedAndReadAsZero) {
    testing_support::LogCapture log;
    // These numbers fit a double but not a float, whose largest value is about 3.4e38, so they
    // parse as JSON and are caught only on the way into the key.
    auto j = nlohmann::json::parse(R"([{"time":0,"value":1e39},{"time":1e300,"value":2,"inTangent":-1e39}])");
    Curve c;
    engine::readField(engine::FieldReader(j, nullptr, nullptr, "Tuning.curve"), c);
    ASSERT_EQ(c.keys().size(), 2u);
    EXPECT_EQ(c.keys()[0].value, 0.0f);
    EXPECT_EQ(c.keys()[1].time, 0.0f);
    EXPECT_EQ(c.keys()[1].inTangent, 0.0f);
    EXPECT_EQ(log.count("expected a finite number"), 3);
    // With its time read as 0, the second key shares the first one's time, which leaves a segment
    // of zero length. Dividing by that length would give NaN or infinity.
    EXPECT_TRUE(std::isfinite(c.evaluate(0.5f)));
}
