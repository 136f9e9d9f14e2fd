// Timed sequences and delayed calls: waits, nesting, stopping, time scale.

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Component;
using engine::GameObject;
using engine::Routine;
using testing_support::SceneTestContext;

namespace {

// Records the frame at which each step of its sequences ran.
class Stepper : public Component {
public:
    std::vector<std::string> steps;

    void mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(world().time().frameCount())); }

    // At 1/60 s a frame: the next frame is 1, 0.1 s of game time is 6 more (7), 0.05 s of real
    // time 3 more (10), and the end of the frame still belongs to frame 10.
    Routine waits() {
        mark("begin");
        co_await engine::nextFrame();
        mark("next");
        co_await engine::waitSeconds(0.1);  // 6 frames of 1/60 s
        mark("game");
        co_await engine::waitRealSeconds(0.05);
        mark("real");
        co_await engine::endOfFrame();
        mark("end");
    }

    // With frames 0 the loop never suspends and both marks fall within one call; with 2, begun in
    // frame 0, the end comes in frame 2.
    Routine child(const std::string& name, int frames) {
        mark(name + ".begin");
        for (int i = 0; i < frames; ++i)
            co_await engine::nextFrame();
        mark(name + ".end");
    }

    Routine parent() {
        mark("parent.begin");
        // The parent goes on in the same frame in which the child ends, here frame 2, without
        // losing one.
        co_await child("a", 2);
        mark("parent.after-a");
        co_await child("b", 0);  // ends at once: the parent does not suspend
        mark("parent.after-b");
    }

    // Has no end of its own, so it runs until it is stopped from outside. The first tick comes at
    // the start, before any wait.
    Routine forever() {
        for (;;) {
            mark("tick");
            co_await engine::nextFrame();
        }
    }

    Routine gameWait(double s) {
        co_await engine::waitSeconds(s);
        mark("game-done");
    }
    Routine realWait(double s) {
        co_await engine::waitRealSeconds(s);
        mark("real-done");
    }

    int calls = 0;
    void Ping() {
        ++calls;
        mark("ping");
    }
};

// Needed only where delayed calls look up an operation by name. The registry is shared by the
// process and several tests call this, so registering again must be accepted.
void registerStepper() {
    engine::TypeRegistry::instance().component<Stepper>("TestStepper").operation("Ping", &Stepper::Ping);
}

// rfind from position 0 matches only at the start, so "tick" counts "tick@1" and "tick@2" alike,
// whatever the frame.
int countPrefix(const std::vector<std::string>& v, const std::string& prefix) {
    int n = 0;
    for (const auto& s : v)
        n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(Routine, WaitsResumeOnTheRightFrames) {
    SceneTestContext ctx;
    auto* s = ctx.world().createObject("S")->addComponent<Stepper>();
    s->startRoutine(s->waits());  // runs at once up to the first wait (frame 0)
    ctx.frames(20);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin@0", "next@1", "game@7", "real@10", "end@10"}));
}

TEST(Routine, NestedSequencesRunToTheirEnd) {
    SceneTestContext ctx;
    auto* s = ctx.world().createObject("S")->addComponent<Stepper>();
    s->startRoutine(s->parent());
    ctx.frames(5);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"parent.begin@0", "a.begin@0", "a.end@2", "parent.after-a@2",
                                                  "b.begin@2", "b.end@2", "parent.after-b@2"}));
}

TEST(Routine, StopByHandleAndOnDeactivationAndDestruction) {
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("S");
    auto* s = o->addComponent<Stepper>();
    engine::RoutineHandle h = s->startRoutine(s->forever());
    ctx.frames(2);
    s->stopRoutine(h);
    ctx.frames(2);
    EXPECT_EQ(countPrefix(s->steps, "tick"), 3);
    EXPECT_FALSE(ctx.world().routines().isRunning(h));

    s->startRoutine(s->forever());
    ctx.frames(1);
    o->setActive(false);  // deactivation stops the object's sequences
    // Switching back on does not revive the sequence: of the 5 ticks below, 3 are from before, one
    // from the restart and one from the single frame.
    o->setActive(true);
    ctx.frames(3);
    EXPECT_EQ(countPrefix(s->steps, "tick"), 5);

    s->startRoutine(s->parent());  // a parent waiting on a child
    ctx.world().destroy(o);
    ctx.frames(3);
    // Zero means that the child the parent waits on is gone too, not just the parent.
    EXPECT_EQ(ctx.world().routines().runningCount(), 0);
}

TEST(Routine, StartOnAnInactiveObjectIsRefused) {
    testing_support::LogCapture log;
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("S");
    auto* s = o->addComponent<Stepper>();
    o->setActive(false);
    EXPECT_TRUE(s->startRoutine(s->forever()).isNull());
    EXPECT_TRUE(log.contains("inactive"));
}

TEST(Routine, TimeScaleZeroStopsGameTimeButNotRealTime) {
    SceneTestContext ctx;
    auto* s = ctx.world().createObject("S")->addComponent<Stepper>();
    int steps = 0;
    struct StepCount : Component {
        int* n = nullptr;
        void onPhysicsStep() override { ++*n; }
    };
    ctx.world().createObject("P")->addComponent<StepCount>()->n = &steps;
    // Brings the count to frame 1, so the real wait of 6 frames ends in frame 7.
    ctx.frames(1);
    ctx.world().time().setTimeScale(0.0f);
    s->startRoutine(s->gameWait(0.1));
    s->startRoutine(s->realWait(0.1));
    int before = steps;
    ctx.frames(30);
    EXPECT_EQ(steps, before);  // no physics steps
    EXPECT_EQ(s->steps, (std::vector<std::string>{"real-done@7"}));
    ctx.world().time().setTimeScale(1.0f);
    ctx.frames(7);
    // Frame 31 is where the scale comes back, and 31 + 6 = 37; the seventh frame is one to spare.
    EXPECT_EQ(s->steps.back(), "game-done@37");  // 6 frames of game time after the scale came back
    EXPECT_GT(steps, before);
}

TEST(Routine, PhysicsStepsAreFixedAtTwoHundredthsOfGameTime) {
    SceneTestContext ctx(0.05);  // slow frames: 2 or 3 steps each
    int steps = 0;
    struct StepCount : Component {
        int* n = nullptr;
        void onPhysicsStep() override { ++*n; }
    };
    ctx.world().createObject("P")->addComponent<StepCount>()->n = &steps;
    ctx.frames(1);  // the first frame starts the component; its steps came before
    steps = 0;
    ctx.frames(20);  // 1 s of game time
    // 1 s / 0.02 s = 50. A frame of 0.05 s holds 2.5 steps, so the rest of one frame has to carry
    // over to the next; at half scale the same frames give 25.
    EXPECT_EQ(steps, 50);
    ctx.world().time().setTimeScale(0.5f);
    steps = 0;
    ctx.frames(20);
    EXPECT_EQ(steps, 25);
}

TEST(DelayedCalls, RunOnceAfterGameSecondsAndCancelByName) {
    registerStepper();
    SceneTestContext ctx;
    auto* s = ctx.world().createObject("S")->addComponent<Stepper>();
    s->invoke("Ping", 0.5);
    EXPECT_TRUE(s->isInvoking("Ping"));
    // 29 frames are 0.483 s, just short; two more reach 0.517 s. Frame 30 lies on the limit, where
    // rounding decides, and is not tested.
    ctx.frames(29);
    EXPECT_EQ(s->calls, 0);
    ctx.frames(2);
    EXPECT_EQ(s->calls, 1);
    EXPECT_FALSE(s->isInvoking("Ping"));

    s->invoke("Ping", 0.1);
    s->invoke("Ping", 0.2);
    s->cancelInvoke("Ping");  // cancels every scheduling of that name
    ctx.frames(30);
    EXPECT_EQ(s->calls, 1);

    s->invokeRepeating("Ping", 0.1, 0.1);
    ctx.frames(31);  // about 0.5 s
    // The one call from before, and those at 0.1, 0.2, 0.3, 0.4 and 0.5 s: 1 + 5 = 6.
    EXPECT_EQ(s->calls, 6);
    ctx.world().time().setTimeScale(0.0f);
    ctx.frames(60);
    EXPECT_EQ(s->calls, 6);  // game time is stopped
}

TEST(DelayedCalls, UnknownOperationIsRefusedAndDestructionCancels) {
    registerStepper();
    testing_support::LogCapture log;
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("S");
    auto* s = o->addComponent<Stepper>();
    s->invoke("Nope", 0.1);
    // The name is checked when the call is scheduled, not when it falls due.
    EXPECT_TRUE(log.contains("no such operation"));
    s->invoke("Ping", 0.1);
    ctx.world().destroy(o);
    ctx.frames(20);
    EXPECT_EQ(ctx.world().delayedCalls().count(), 0);
}

// A held object (and its children) gets no frame hooks, and its sequences and delayed calls wait
// out the hold: a wait of seconds ends that much later. Another object goes on meanwhile.
TEST(Routine, AHeldObjectsSequencesAndDelayedCallsWaitOutTheHold) {
    registerStepper();
    SceneTestContext ctx;  // 1/60 s frames
    GameObject* root = ctx.world().createObject("Root");
    auto* held = ctx.world().createObject("Child", root)->addComponent<Stepper>();
    auto* free = ctx.world().createObject("Free")->addComponent<Stepper>();
    held->startRoutine(held->gameWait(0.5));
    held->startRoutine(held->realWait(0.5));
    held->startRoutine(held->forever());
    held->invoke("Ping", 0.5);
    free->startRoutine(free->gameWait(0.5));
    ctx.frames(6);  // 0.1 s
    // The hold is set on the root while the sequences run on its child, which must inherit it.
    ctx.world().setHeld(root, true);
    EXPECT_TRUE(ctx.world().isHeld(held->gameObject()));
    const int ticks = countPrefix(held->steps, "tick");
    ctx.frames(60);  // 1 s held
    EXPECT_EQ(countPrefix(held->steps, "tick"), ticks) << "no frame of its own";
    EXPECT_EQ(countPrefix(held->steps, "game-done"), 0);
    // The real-time wait stands still as well: a hold stops both kinds of wait for the object,
    // unlike a time scale of 0.
    EXPECT_EQ(countPrefix(held->steps, "real-done"), 0);
    EXPECT_EQ(held->calls, 0);
    EXPECT_EQ(countPrefix(free->steps, "game-done"), 1) << "the rest of the world goes on";

    ctx.world().setHeld(root, false);
    ctx.frames(23);  // 0.1 + 0.38 s of the 0.5 s waits: not yet
    EXPECT_EQ(countPrefix(held->steps, "game-done"), 0);
    EXPECT_EQ(held->calls, 0);
    ctx.frames(3);
    // 6 + 23 + 3 = 32 frames outside the hold, about 0.53 s; the 60 held frames do not count
    // towards the wait.
    EXPECT_EQ(countPrefix(held->steps, "game-done"), 1);
    EXPECT_EQ(countPrefix(held->steps, "real-done"), 1);
    EXPECT_EQ(held->calls, 1);
    EXPECT_GT(countPrefix(held->steps, "tick"), ticks);
}
