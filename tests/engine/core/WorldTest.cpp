// The scene-object runtime: objects, components, hooks, deferred destruction and look-ups.

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "tests/engine/core/HookRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Component;
using engine::GameObject;
using engine::ObjectRef;
using testing_support::HookRecorder;
using testing_support::SceneTestContext;

namespace {

// A component that spins its object a little every frame.
class Spinner : public Component {
public:
    // At 90 degrees a second, sixty frames of 1/60 s add up to the quarter turn that HelloWorld
    // checks.
    float degreesPerSecond = 90.0f;

protected:
    // Scaling by the frame's delta time ties the turn to elapsed time, not to the number of
    // frames: 90 * 1/60 is 1.5 degrees a frame.
    void onUpdate() override { transform().rotate({0, 1, 0}, degreesPerSecond * world().time().deltaTime()); }
};

// Filters a journal down to the entries that start with the prefix and keeps their order. A short
// prefix can match more than one hook: "r.d" takes both "r.disable" and "r.destroy".
std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the very start of the string, so a prefix found
    // further in does not count.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    return out;
}

}  // namespace

// The usage example: make a world, add objects and components, run frames, destroy, see hooks fire.
TEST(World, HelloWorld) {
    SceneTestContext ctx;
    engine::World& world = ctx.world();

    GameObject* ball = world.createObject("Ball");
    ball->transform().setPosition({0, 1, 0});
    Spinner* spin = ball->addComponent<Spinner>();
    // The recorder keeps a pointer to this journal, which is declared after the context and so
    // dies before it. The destroy and the extra frame at the end take the recorder away while the
    // journal still exists.
    std::vector<std::string> journal;
    ball->addComponent<HookRecorder>(&journal);

    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));  // at once on an active object
    ctx.frames(60);                                                          // one second
    EXPECT_NEAR(ball->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(journal[2], "r.start");  // the first frame starts it
    // Index 5 follows from the order: create 0, enable 1, then the first frame's start 2, update 3
    // and late 4.
    EXPECT_EQ(journal[5], "r.step");   // the second frame has the first 0.02 s physics step
    EXPECT_EQ(only(journal, "r.start").size(), 1u);

    ObjectRef ref = ball;
    // The call only marks the object. The hooks that end it run when the next frame closes, which
    // is why "r.destroy" is the last entry only after frames(1).
    world.destroy(ball);
    EXPECT_TRUE(ref.alive());  // until the end of the frame
    ctx.frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(journal.back(), "r.destroy");
    (void)spin;
}

TEST(World, LifecycleOrderOverAFrame) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs hooks
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("O");
    o->addComponent<HookRecorder>(&journal);
    ctx.frames(2);  // 1/60 s per frame: no step in the first frame, one in the second (0.0333 s)
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late", "r.step",
                                                 "r.update", "r.late"}));
    // Emptied so that the second list holds only what happens from here on.
    journal.clear();
    // Switching off and on again gives disable and enable, but no second create or start: those
    // two come once in a component's life.
    o->setActive(false);
    o->setActive(true);
    ctx.world().setAppPaused(true);
    // Destroyed before the frame begins, the object still gets that frame's update and late hooks;
    // disable and destroy follow them.
    ctx.world().destroy(o);
    ctx.frames(1);  // a paused app gets no game time: no physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"r.disable", "r.enable", "r.pause", "r.update", "r.late", "r.disable",
                                                 "r.destroy"}));
}

TEST(World, AwakeOnlyWhenFirstActiveAndEnableFollowsTheFlag) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs hooks
    SceneTestContext ctx;
    GameObject* parent = ctx.world().createObject("Parent");
    // Parent is switched off before the child exists, so the recorder joins an object that is
    // inactive through its parent and no hook fires yet.
    parent->setActive(false);
    GameObject* child = ctx.world().createObject("Child", parent);
    auto* rec = child->addComponent<HookRecorder>(&journal);
    // The component's own flag is cleared as well, so that activating the parent shows create
    // without enable.
    rec->setEnabled(false);
    EXPECT_TRUE(journal.empty());
    // Create needs only an active object, while enable needs the active object and the component's
    // own flag.
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create"}));  // disabled: created, not enabled
    rec->setEnabled(true);
    EXPECT_EQ(journal.back(), "r.enable");
    EXPECT_TRUE(rec->isActiveAndEnabled());
    // The child's own flag and the recorder's flag stay set; the parent alone is enough to disable
    // the recorder.
    parent->setActive(false);
    EXPECT_FALSE(rec->isActiveAndEnabled());
    EXPECT_EQ(journal.back(), "r.disable");
}

TEST(World, CreatedAndDestroyedInOneFrameNeverStarts) {
    // Makes and destroys an object inside an update, in the middle of a frame. The done flag
    // limits this to one object, however many frames run.
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void onUpdate() override {
            if (done) return;
            done = true;
            GameObject* o = world().createObject("Brief");
            o->addComponent<HookRecorder>(journal);
            world().destroy(o);
        }
    };
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs hooks
    SceneTestContext ctx;
    // The journal is set after addComponent, which is early enough because onUpdate reads it only
    // once frames run.
    ctx.world().createObject("Spawner")->addComponent<Spawner>()->journal = &journal;
    // The two further frames would show a start or an update that came late.
    ctx.frames(3);
    // Create and enable come at once from addComponent, disable and destroy from the clean-up at
    // the end of the frame. Start is missing because the object is already marked as destroyed
    // when its turn would come.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.destroy"}));
}

TEST(World, DestroyedObjectStaysUntilTheFrameEnds) {
    SceneTestContext ctx;
    GameObject* parent = ctx.world().createObject("Parent");
    GameObject* child = ctx.world().createObject("Child", parent);
    GameObject* grandchild = ctx.world().createObject("Grandchild", child);
    ObjectRef childRef = child;
    ObjectRef grandRef = grandchild;

    // Only the middle object is destroyed, so the checks cover the parent that stays, the object
    // itself and a descendant that nobody named.
    ctx.world().destroy(child);
    EXPECT_EQ(parent->transform().childCount(), 1);  // still counted among the children
    EXPECT_TRUE(childRef.alive());
    EXPECT_EQ(ctx.world().find("Grandchild"), grandchild);
    ctx.frames(1);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_FALSE(childRef.alive());
    EXPECT_FALSE(grandRef.alive());  // children go with it
    EXPECT_EQ(ctx.world().find("Grandchild"), nullptr);
    // Of the three objects only Parent is left.
    EXPECT_EQ(ctx.world().objectCount(), 1);
}

TEST(World, AStaleHandleNeverResolvesToANewObjectInTheSameSlot) {
    SceneTestContext ctx;
    GameObject* a = ctx.world().createObject("A");
    ObjectRef stale = a;
    ctx.world().destroy(a);
    ctx.frames(1);
    GameObject* b = ctx.world().createObject("B");  // reuses the slot
    // Both ids have the same index, so the index alone cannot tell A from B. The handle has to
    // compare something more, or stale would now lead to B.
    EXPECT_EQ(b->id().index, stale.id().index);
    EXPECT_FALSE(stale.alive());
}

TEST(World, RemovingAComponentIsDeferredToo) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs hooks
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("O");
    auto* rec = o->addComponent<HookRecorder>(&journal);
    engine::ComponentRef<HookRecorder> ref = rec;
    // One frame runs first, so the component removed below has already started.
    ctx.frames(1);
    ctx.world().destroy(rec);
    // Until the frame ends, the object still hands out the component that is to go.
    EXPECT_EQ(o->getComponent<HookRecorder>(), rec);
    ctx.frames(1);
    EXPECT_EQ(o->getComponent<HookRecorder>(), nullptr);
    EXPECT_FALSE(ref.alive());
    // The object itself stays; only the component goes, and its destroy hook runs once.
    EXPECT_EQ(only(journal, "r.destroy").size(), 1u);
}

TEST(World, DestroyHookThatDestroysMoreIsFlushedInTheSameFrame) {
    // Asks for another object's destruction from within its own destroy hook, that is, while the
    // world is already clearing away destroyed objects.
    struct Chain : Component {
        ObjectRef next;
        void onDestroy() override { world().destroy(next); }
    };
    SceneTestContext ctx;
    GameObject* a = ctx.world().createObject("A");
    GameObject* b = ctx.world().createObject("B");
    a->addComponent<Chain>()->next = b;
    ObjectRef refB = b;
    ctx.world().destroy(a);
    // One frame has to remove both. If the clean-up took only what was queued when it began, b
    // would live on until the next frame.
    ctx.frames(1);
    EXPECT_FALSE(refB.alive());
}

TEST(World, LookUpsByTypeNameTagAndHierarchy) {
    SceneTestContext ctx;
    engine::World& w = ctx.world();
    GameObject* root = w.createObject("Canvas");
    GameObject* screen = w.createObject("GameScreen", root);
    GameObject* button = w.createObject("BtnReset", screen);
    button->setTag("Clear");
    button->addComponent<Spinner>();
    GameObject* hidden = w.createObject("Hidden", root);
    hidden->addComponent<Spinner>();
    hidden->setActive(false);

    EXPECT_EQ(w.find("Canvas/GameScreen/BtnReset"), button);
    // A bare name is found at any depth, here two levels below the root; a name with slashes is
    // followed as a path.
    EXPECT_EQ(w.find("BtnReset"), button);
    EXPECT_EQ(w.find("Hidden"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(w.findWithTag("Clear"), button);
    // Without an argument the search skips inactive objects and finds only the button's Spinner;
    // passing true adds the one on Hidden.
    EXPECT_EQ(root->getComponentsInChildren<Spinner>().size(), 1u);
    EXPECT_EQ(root->getComponentsInChildren<Spinner>(true).size(), 2u);
    // The search upwards begins with the object itself, so the button's own Spinner is the answer.
    EXPECT_EQ(button->getComponentInParent<Spinner>(), button->getComponent<Spinner>());
    EXPECT_EQ(w.findObjectsOfType<Spinner>(true).size(), 2u);
    EXPECT_EQ(button->path(), "Canvas/GameScreen/BtnReset");
}

TEST(World, HookExceptionsAreLoggedAndTheLoopGoesOn) {
    struct Throws : Component {
        int updates = 0;
        void onUpdate() override {
            // Counted before the throw, so the count includes calls that end in an exception.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    testing_support::LogCapture log;
    SceneTestContext ctx;
    auto* t = ctx.world().createObject("T")->addComponent<Throws>();
    ctx.frames(3);
    // A hook that throws does not disable its component: it is called again in each of the three
    // frames, and each exception is logged.
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(log.count("boom"), 3);
}

TEST(World, EnablingDuringAFrameStartsNextFrame) {
    // Enables another component from its own update. The reference is looked up on each call, so a
    // missing target is skipped.
    struct Enabler : Component {
        engine::ComponentRef<HookRecorder> target;
        void onUpdate() override {
            if (auto* t = target.get()) t->setEnabled(true);
        }
    };
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs hooks
    SceneTestContext ctx;
    GameObject* o = ctx.world().createObject("O");
    auto* e = o->addComponent<Enabler>();
    auto* rec = o->addComponent<HookRecorder>(&journal);
    rec->setEnabled(false);
    e->target = rec;
    ctx.frames(1);  // Enabler starts and enables the recorder during the update phase
    // The first two entries come from addComponent, the third from setEnabled(false) and the
    // fourth from Enabler during the frame. There is no start yet, although the recorder was
    // enabled before the frame ended.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.enable"}));
    ctx.frames(1);
    // With four entries from before, index 4 is the first hook of the second frame.
    EXPECT_EQ(journal[4], "r.start");
}

TEST(World, LookUpsByTypeFollowEveryChangeOfTheHierarchy) {
    SceneTestContext ctx;
    engine::World& w = ctx.world();
    GameObject* a = w.createObject("A");
    a->addComponent<Spinner>();
    EXPECT_EQ(w.findObjectsOfType<Spinner>().size(), 1u);  // the look-up is cached from here on
    GameObject* b = w.createObject("B");
    auto* spinB = b->addComponent<Spinner>();
    // Each change from here on must make the cached result invalid, or the count would stay at the
    // old value. Adding a component is the first such change.
    EXPECT_EQ(w.findObjectsOfType<Spinner>().size(), 2u);
    // The default look-up drops an inactive object's component, while the look-up with true still
    // counts it.
    b->setActive(false);
    EXPECT_EQ(w.findObjectsOfType<Spinner>().size(), 1u);
    EXPECT_EQ(w.findObjectsOfType<Spinner>(true).size(), 2u);
    b->setActive(true);
    b->transform().setParent(&a->transform());
    a->transform().setSiblingIndex(0);
    EXPECT_EQ(w.findObjectsOfType<Spinner>()[1], spinB);  // hierarchy order: A, then its child B
    w.destroy(spinB);
    ctx.frames(1);
    EXPECT_EQ(w.findObjectsOfType<Spinner>().size(), 1u);
    // B is now a child of A and goes with it, and no Spinner is left in the world.
    w.destroy(a);
    ctx.frames(1);
    EXPECT_TRUE(w.findObjectsOfType<Spinner>().empty());
    EXPECT_EQ(w.findObjectOfType<Spinner>(), nullptr);
}

TEST(World, WallTimeCountsWhatTheFrameClockCappedAway) {
    // A bare world is used here because the test hands runFrame its own seconds.
    engine::World world;
    world.runFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(world.time().wallTime(), world.time().realTime()) << "a clock without a wall: the frame's seconds";
    // The first argument is the frame's length after the cap, the second the time that really
    // passed. Real time adds 0.25 and wall time adds 600, so the two part by 599.75 s.
    world.runFrame(0.25, 600.0);  // back from ten minutes in the background
    EXPECT_DOUBLE_EQ(world.time().realTime(), 1.0 / 60.0 + 0.25);
    EXPECT_DOUBLE_EQ(world.time().wallTime(), 1.0 / 60.0 + 600.0);

    // The window's clock caps a long frame and keeps what it measured.
    engine::RealClock clock(0.005);
    // The result is not needed. The sleep has to lie between two calls for the second one to
    // measure it.
    clock.nextFrameSeconds();
    // Four times the cap of 5 ms. sleep_for waits at least as long as asked, so the wall time has
    // a firm lower bound but no upper one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_DOUBLE_EQ(clock.nextFrameSeconds(), 0.005);
    // An assertion that stops the test, because the next line dereferences the optional.
    ASSERT_TRUE(clock.lastWallSeconds());
    EXPECT_GE(*clock.lastWallSeconds(), 0.02);
    EXPECT_FALSE(engine::FixedClock().lastWallSeconds());
}
