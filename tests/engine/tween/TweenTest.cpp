// Single tweens: timing, eases, delays, callbacks, kill and complete, loops, what advances them
// (frames or physics steps, game or real time) and what stops them (their target's destruction).

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using testing_support::SceneTestContext;

namespace {

// A component with a colour and a fill, as renderers and UI images have.
class Swatch : public engine::Component, public engine::ColorTarget, public engine::FillTarget {
public:
    engine::Color color() const override { return m_color; }
    void setColor(const engine::Color& c) override { m_color = c; }
    float fillAmount() const override { return m_fill; }
    void setFillAmount(float f) override { m_fill = f; }

private:
    engine::Color m_color = engine::Color::white();
    float m_fill = 1.0f;
};

// A test makes tweens through the shortcut functions, advances the context by whole frames and
// then reads the ball. The tween system holds the running tweens, so a test may drop the handle it
// gets back. It must exist before a tween is made, and ctx must stay the first member because the
// others are built from its world.
class TweenTest : public ::testing::Test {
protected:
    SceneTestContext ctx{0.1};  // ten frames a second, five physics steps a frame
    engine::TweenSystem tweens{ctx.world()};
    GameObject* ball = ctx.world().createObject("Ball");

    float x() const { return ball->transform().position().x; }
};

}  // namespace

// The usage example: move an object, watch it arrive and call back once.
TEST_F(TweenTest, HelloTween) {
    int completions = 0;
    Tween t =
        engine::tweenMove(ball->transform(), {10, 0, 0}, 1.0f).ease(Ease::Linear).onComplete([&] { ++completions; });
    EXPECT_TRUE(t.isPlaying());
    ctx.frames(5);
    EXPECT_NEAR(x(), 5.0f, 1e-4f);
    ctx.frames(5);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.alive());  // removed once complete
    ctx.frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    engine::tweenMoveX(ball->transform(), 1.0f, 1.0f);
    ctx.frames(5);
    // The out-quad curve gives 1 − (1 − t)², which is 0.75 at t = 0.5; a linear move would show
    // 0.5.
    EXPECT_NEAR(x(), 0.75f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    engine::tweenMoveX(ball->transform(), 10.0f, 1.0f).ease(Ease::Linear).delay(0.5f);
    ctx.frames(3);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    ball->transform().setPosition({2, 0, 0});  // moved by someone else during the delay
    // Two frames finish the 0.5 s delay and five run half the move. The start is read when the
    // delay ends, so the move goes from 2 to 10 and stands at 6; a start read at creation would
    // give 5.
    ctx.frames(2 + 5);
    EXPECT_NEAR(x(), 2.0f + (10.0f - 2.0f) * 0.5f, 1e-4f);
}

TEST_F(TweenTest, UpdateCallbackRunsAfterEachAdvanceWithTheNewValue) {
    std::vector<float> seen;
    engine::tweenMoveX(ball->transform(), 1.0f, 0.3f).ease(Ease::Linear).onUpdate([&] { seen.push_back(x()); });
    ctx.frames(5);
    // The tween lasts three frames, so the last two of the five add no entry. The final update
    // already sees the end value 1.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
}

TEST_F(TweenTest, KillStopsWithoutCompletion) {
    bool completed = false;
    Tween t =
        engine::tweenMoveX(ball->transform(), 10.0f, 1.0f).ease(Ease::Linear).onComplete([&] { completed = true; });
    ctx.frames(3);
    t.kill();
    EXPECT_FALSE(t.alive());
    ctx.frames(10);
    EXPECT_NEAR(x(), 3.0f, 1e-4f);  // stays where it was
    EXPECT_FALSE(completed);
    t.kill();  // a dead handle and an empty handle are harmless
    t.complete();
    Tween().complete();
    Tween().kill();
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCompletionNow) {
    float valueInCallback = -1.0f;
    int completions = 0;
    Tween t = engine::tweenScale(ball->transform(), 3.0f, 0.3f).physicsStep().onComplete([&] {
        ++completions;
        valueInCallback = ball->transform().localScale().x;
    });
    ctx.frames(1);
    EXPECT_LT(ball->transform().localScale().x, 3.0f);
    // complete() does its work inside the call, without waiting for the next physics step. It
    // writes the end value before it runs the callback, which is why the callback reads 3.
    t.complete();  // e.g. a new size change finishing the running one at once
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(valueInCallback, 3.0f);
    EXPECT_FALSE(t.alive());
    ctx.frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteBeforeTheDelayEndsStillReadsTheStartValue) {
    ball->transform().setPosition({1, 0, 0});
    // A curve ending at 0 puts the value back at its start; it must be the start, not garbage.
    engine::Curve back({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    Tween t = engine::tweenMoveX(ball->transform(), 5.0f, 1.0f).ease(back).delay(2.0f);
    // No frame has run and the 2 s delay is still pending, so complete() has to read the start
    // itself: 1 + (5 − 1) × 0 = 1 at the curve's end.
    t.complete();
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        engine::LoopType type;
        float at07;  // value after 0.7 s of 0.5 s loops, linear 0 → 1
        float end;   // value after both loops
    };
    // 0.7 s is one pass of 0.5 s plus 0.2 s, or 0.4 of the second pass. Restart begins again from
    // 0 and shows 0.4; Yoyo runs back from 1 and shows 0.6, and after its second pass rests at 0.
    for (Case c : {Case{engine::LoopType::Restart, 0.4f, 1.0f}, Case{engine::LoopType::Yoyo, 0.6f, 0.0f}}) {
        GameObject* o = ctx.world().createObject("Looper");
        int completions = 0;
        engine::tweenMoveX(o->transform(), 1.0f, 0.5f).ease(Ease::Linear).loops(2, c.type).onComplete([&] {
            ++completions;
        });
        ctx.frames(7);
        EXPECT_NEAR(o->transform().position().x, c.at07, 1e-4f);
        ctx.frames(3);
        EXPECT_NEAR(o->transform().position().x, c.end, 1e-5f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteOnAForwardPass) {
    Tween t = engine::tweenMoveX(ball->transform(), 1.0f, 0.5f).ease(Ease::Linear).loops(-1, engine::LoopType::Yoyo);
    ctx.frames(100);
    EXPECT_TRUE(t.isPlaying());
    // 10.7 s holds 21 full passes of 0.5 s and 0.2 s more. The first pass goes forward, so the
    // 22nd goes back and stands at 1 − 0.4 = 0.6.
    ctx.frames(7);  // 10.7 s: inside a backward pass
    EXPECT_NEAR(x(), 0.6f, 1e-3f);
    // An endless tween has no last pass to jump to, so complete() takes the end of a forward pass,
    // the target value 1, even while running backward.
    t.complete();
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FALSE(t.alive());
}

TEST_F(TweenTest, AKeptTweenStaysAfterCompletionAndRestarts) {
    int completions = 0;
    // With autoKill(false) the finished tween stays in the system, neither playing nor removed, so
    // that restart() can use it again. It then has to be killed by hand, as at the end of this
    // test.
    Tween t = engine::tweenMoveX(ball->transform(), 2.0f, 0.2f).ease(Ease::Linear).autoKill(false).onComplete([&] {
        ++completions;
    });
    ctx.frames(3);
    EXPECT_TRUE(t.alive());
    EXPECT_TRUE(t.isComplete());
    EXPECT_FALSE(t.isPlaying());
    // The tween keeps the start it first read, 0, so this move to 7 must not become the new start.
    ball->transform().setPosition({7, 0, 0});
    t.restart();
    EXPECT_FLOAT_EQ(x(), 0.0f);  // back to the start value read at its first start
    ctx.frames(1);
    EXPECT_NEAR(x(), 1.0f, 1e-5f);
    ctx.frames(1);
    EXPECT_EQ(completions, 2);
    t.kill();
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween t = engine::tweenMoveX(ball->transform(), 1.0f, 1.0f).ease(Ease::Linear);
    ctx.frames(2);
    t.pause();
    ctx.frames(5);
    EXPECT_NEAR(x(), 0.2f, 1e-5f);
    t.play();
    ctx.frames(3);
    EXPECT_NEAR(x(), 0.5f, 1e-5f);
}

TEST(TweenTiming, PhysicsStepTweensAdvanceOnlyInPhysicsSteps) {
    SceneTestContext ctx(0.01);  // a physics step every second frame
    engine::TweenSystem tweens(ctx.world());
    GameObject* ball = ctx.world().createObject("Ball");
    int completions = 0;
    engine::tweenScale(ball->transform(), 2.0f, 0.3f).ease(Ease::Linear).physicsStep().onComplete([&] {
        ++completions;
    });
    ctx.frames(1);
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 1.0f);  // no step yet
    ctx.frames(1);
    EXPECT_NEAR(ball->transform().localScale().x, 1.0f + 0.02f / 0.3f, 1e-5f);
    ctx.frames(27);  // 14 steps
    EXPECT_EQ(completions, 0);
    ctx.frames(1);  // the 15th step of 0.02 s ends the 0.3 s exactly
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 2.0f);
}

TEST(TweenTiming, StepTweensWriteAfterTheStepHooksOfTheirStep) {
    SceneTestContext ctx(0.02);  // one physics step a frame
    engine::TweenSystem tweens(ctx.world());
    struct Probe : engine::Component {
        std::vector<float> seen;
        void onPhysicsStep() override { seen.push_back(transform().localScale().x); }
    };
    GameObject* ball = ctx.world().createObject("Ball");
    Probe* probe = ball->addComponent<Probe>();
    ctx.frames(1);  // the probe starts
    engine::tweenScale(ball->transform(), 2.0f, 0.04f).ease(Ease::Linear).physicsStep();
    ctx.frames(3);
    // The tween needs two steps of 0.02 s, writing 1.5 and then 2. The hook sees 1 first because
    // the tween writes later in the same step; the other order would give 1.5, 2, 2.
    EXPECT_EQ(probe->seen, (std::vector<float>{1.0f, 1.5f, 2.0f}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    GameObject* other = ctx.world().createObject("Other");
    engine::tweenMoveX(ball->transform(), 1.0f, 1.0f).ease(Ease::Linear);
    engine::tweenMoveX(other->transform(), 1.0f, 1.0f).ease(Ease::Linear).realTime();
    GameObject* stepper = ctx.world().createObject("Stepper");
    engine::tweenMoveX(stepper->transform(), 1.0f, 1.0f).ease(Ease::Linear).physicsStep();
    ctx.frames(2);
    // Until here the three tweens run alike, to 0.2. The five frozen frames add 0.5 s of real time
    // alone, giving 0.7, and the two frames at half scale add 0.1 s of game time but 0.2 s of real
    // time.
    ctx.world().time().setTimeScale(0.0f);
    ctx.frames(5);
    EXPECT_NEAR(x(), 0.2f, 1e-5f);
    EXPECT_NEAR(stepper->transform().position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(other->transform().position().x, 0.7f, 1e-5f);
    ctx.world().time().setTimeScale(0.5f);
    ctx.frames(2);
    EXPECT_NEAR(x(), 0.3f, 1e-5f);
    EXPECT_NEAR(other->transform().position().x, 0.9f, 1e-5f);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensQuietly) {
    bool called = false;
    engine::tweenMove(ball->transform(), {5, 5, 5}, 1.0f).onUpdate([&] { called = true; }).onComplete([&] {
        called = true;
    });
    ctx.world().destroy(ball);
    ctx.frames(1);  // destruction happens at the end of this frame; the tween still ran in it
    called = false;
    ctx.frames(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, ALinkedOwnerStopsAValueTween) {
    float value = 0.0f;
    Swatch* owner = ctx.world().createObject("Owner")->addComponent<Swatch>();
    bool completed = false;
    // A tween over a getter and a setter has no object of its own to watch. link() gives it one,
    // so that the owner's destruction stops it. The lambdas refer to local variables, which must
    // outlive the tween.
    engine::tweenFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .ease(Ease::Linear)
        .link(owner)
        .onComplete([&] { completed = true; });
    ctx.frames(2);
    ctx.world().destroy(static_cast<engine::Component*>(owner));
    ctx.frames(20);
    EXPECT_NEAR(value, 0.3f, 1e-5f);  // the frame of the destruction request still ran
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ColourFadeAndFillOfComponents) {
    Swatch* swatch = ball->addComponent<Swatch>();
    engine::tweenColor(*swatch, engine::Color{1, 0, 0, 1}, 1.0f).ease(Ease::Linear);
    engine::tweenFill(*swatch, 0.0f, 1.0f).ease(Ease::Linear);
    ctx.frames(5);
    EXPECT_NEAR(swatch->color().g, 0.5f, 1e-5f);
    EXPECT_NEAR(swatch->fillAmount(), 0.5f, 1e-5f);
    ctx.frames(5);
    EXPECT_EQ(swatch->color(), (engine::Color{1, 0, 0, 1}));

    engine::tweenFade(*swatch, 0.0f, 0.2f).ease(Ease::Linear);
    ctx.frames(1);
    EXPECT_NEAR(swatch->color().a, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(swatch->color().r, 1.0f);  // a fade leaves the colour alone
    ctx.world().destroy(static_cast<engine::Component*>(swatch));
    ctx.frames(2);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, KillTweensOfATarget) {
    GameObject* other = ctx.world().createObject("Other");
    Swatch* swatch = ball->addComponent<Swatch>();
    int completions = 0;
    auto count = [&] { ++completions; };
    engine::tweenMove(ball->transform(), {1, 1, 1}, 1.0f).onComplete(count);
    engine::tweenScale(ball->transform(), 2.0f, 1.0f).onComplete(count);
    engine::tweenFade(*swatch, 0.0f, 1.0f).onComplete(count);
    Tween kept = engine::tweenMove(other->transform(), {1, 1, 1}, 1.0f);
    // Aimed at the component, the call finds just the fade and stops it without completion. The
    // call for the object then finds the two transform tweens, so the completions add up to 2 and
    // not 3.
    EXPECT_EQ(engine::killTweensOf(*swatch), 1);
    EXPECT_EQ(engine::killTweensOf(*ball, true), 2);  // completed first
    EXPECT_EQ(completions, 2);
    EXPECT_FLOAT_EQ(ball->transform().localScale().y, 2.0f);
    EXPECT_TRUE(kept.alive());
    EXPECT_EQ(tweens.count(), 1);
}

TEST_F(TweenTest, CompletingTheTargetsTweensFromAnUpdateCallbackCompletesThem) {
    int completions = 0;
    // The callback completes the tween that is being advanced at that moment. The tween has to
    // finish once, at its end value, and the outer advance must not complete or move it again.
    engine::tweenMoveX(ball->transform(), 1.0f, 1.0f)
        .onUpdate([&] { engine::killTweensOf(*ball, true); })
        .onComplete([&] { ++completions; });
    ctx.frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    engine::tweenRotate(ball->transform(), glm::vec3(0, 90, 0), 1.0f).ease(Ease::Linear);
    ctx.frames(5);
    // Halfway is 45; the long way round, from 0 to −270, would pass −135 at this point.
    EXPECT_NEAR(ball->transform().eulerAngles().y, 45.0f, 1e-3f);
    ctx.frames(5);
    EXPECT_NEAR(ball->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TweenTest, ATweenMadeByACallbackFirstAdvancesInTheNextPass) {
    Tween second;
    engine::tweenMoveX(ball->transform(), 1.0f, 0.1f).ease(Ease::Linear).onComplete([&] {
        second = engine::tweenMoveY(ball->transform(), 1.0f, 0.2f).ease(Ease::Linear);
    });
    // The first tween ends within this frame and its callback makes the second, which stays at 0
    // until the next frame and then shows 0.1 / 0.2 = 0.5.
    ctx.frames(1);
    EXPECT_TRUE(second.alive());
    EXPECT_FLOAT_EQ(ball->transform().position().y, 0.0f);
    ctx.frames(1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    testing_support::LogCapture log;
    // The exception is caught and logged inside the frame, so it does not reach the caller of
    // frames(). The tween's end value stands in spite of the throw, and x is 1.
    engine::tweenMoveX(ball->transform(), 1.0f, 0.1f).onComplete([] { throw std::runtime_error("boom"); });
    ctx.frames(2);
    EXPECT_TRUE(log.contains("exception in a tween completion: boom"));
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, KillingItselfFromItsOwnUpdateIsSafe) {
    // The callback captures the handle by reference, so the handle must exist before the tween is
    // made. It is filled by the assignment below, before the first frame runs the callback.
    Tween t;
    int updates = 0;
    t = engine::tweenMoveX(ball->transform(), 1.0f, 1.0f).onUpdate([&] {
        ++updates;
        t.kill();
    });
    ctx.frames(3);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(t.alive());
}
