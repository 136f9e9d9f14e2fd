// The framework's object helpers: clearing children at the end of the frame, the device tests,
// fades, animation poses, and the two small components AnimationEvent and AutoDesactive.

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/device/Device.h"
#include "engine/render/Animation.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameFramework/AnimationEvent.h"
#include "game/GameFramework/AutoDesactive.h"
#include "game/GameFramework/CUtils.h"
#include "game/GameFramework/DeviceUtil.h"
#include "game/GameFramework/EngineExtension.h"
#include "game/GameFramework/ObjectHelperTypes.h"
#include "game/GameFramework/TransformExtension.h"
#include "tests/support/SceneTestContext.h"

using testing_support::SceneTestContext;

namespace {

// Counts the calls of its operation "Hit".
class HitCounter : public engine::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// SetUp runs for every test but the type registry is shared by the whole process, so the static
// flag lets the registration happen once. "HitCounter" and "Hit" are the names the template in the
// AnimationEvent test refers to.
void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerRenderTypes();
    registerObjectHelperTypes();
    engine::TypeRegistry::instance().component<HitCounter>("HitCounter").operation("Hit", &HitCounter::Hit);
}

class ObjectHelpers : public ::testing::Test {
protected:
    void SetUp() override { registerOnce(); }
    // The step behind the numbers in these tests: ctx.frames(n) moves time on by n * 0.1 s, so a
    // delay of 1 s takes about ten frames.
    SceneTestContext ctx{0.1};  // ten frames a second
    engine::World& world() { return ctx.world(); }
};

}  // namespace

// --- TransformExtension ------------------------------------------------------------------------

TEST_F(ObjectHelpers, DestroyChildrenTakesEffectAtTheEndOfTheFrame) {
    engine::GameObject* top = world().createObject("Top");
    TransformExtension::DestroyChildren(top->transform());  // no children: nothing happens
    // References are kept instead of pointers because they can still be asked about an object
    // after it has been freed.
    std::vector<engine::ObjectRef> children;
    for (const char* name : {"A", "B", "C"})
        children.push_back(world().createObject(name, top)->ref());
    engine::ObjectRef grandchild = world().createObject("A1", children[0].get())->ref();

    TransformExtension::DestroyChildren(top->transform());
    EXPECT_EQ(top->transform().childCount(), 3) << "still counted until the frame ends";
    for (const auto& c : children)
        EXPECT_TRUE(c.alive());
    ctx.frames(1);
    EXPECT_EQ(top->transform().childCount(), 0);
    for (const auto& c : children)
        EXPECT_FALSE(c.alive());
    // Only the direct children were asked to go; A1 goes along with its parent A.
    EXPECT_FALSE(grandchild.alive());
    EXPECT_TRUE(top->ref().alive());
}

TEST_F(ObjectHelpers, GetAllChildrenWalksAStackSoSiblingsComeOutLastFirst) {
    engine::GameObject* root = world().createObject("Root");
    engine::GameObject* a = world().createObject("A", root);
    world().createObject("A1", a);
    world().createObject("A2", a);
    world().createObject("B", root);
    std::vector<std::string> names;
    for (engine::GameObject* o : CUtils::GetAllGameObjects(root->transform()))
        names.push_back(o->name());
    // Root is taken first and pushes A, then B. B comes off the top, then A, which pushes A1 and
    // A2, so A2 precedes A1. A parent still comes before its own children.
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "B", "A", "A2", "A1"}));
}

TEST_F(ObjectHelpers, OneCoordinateSettersKeepTheOthers) {
    engine::GameObject* parent = world().createObject("Parent");
    parent->transform().setPosition({10, 0, 0});
    engine::GameObject* child = world().createObject("Child", parent);
    child->transform().setLocalPosition({1, 2, 3});
    TransformExtension::SetLocalX(child->transform(), -4);
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(-4, 2, 3));
    // The parent stands at x = 10, so world x 0 becomes local x -10, while y and z stay as they
    // were.
    TransformExtension::SetWorldX(child->transform(), 0);
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(-10, 2, 3));
    // An offset adds to the coordinate instead of replacing it: 3 + 0.5 = 3.5.
    TransformExtension::SetLocalZOffset(child->transform(), 0.5f);
    EXPECT_EQ(child->transform().localPosition(), glm::vec3(-10, 2, 3.5f));
    TransformExtension::SetScaleY(child->transform(), 2);
    EXPECT_EQ(child->transform().localScale(), glm::vec3(1, 2, 1));
}

// --- Device tests ------------------------------------------------------------------------------

TEST(DeviceTests, IsIpadLooksAtTheTrimmedLowerCasedModel) {
    struct Case {
        const char* model;
        bool ipad;
    };
    // The trimmed, lower-cased model must begin with "ipad": the leading space and tab do no harm,
    // "Apple iPad" has the word in the wrong place, and "iPa" is too short.
    for (Case c : {Case{" iPad7,5", true}, Case{"iPad", true}, Case{"\tIPAD Pro ", true}, Case{"Apple iPad", false},
                   Case{"iPhone10,3", false}, Case{"iPa", false}, Case{"", false}}) {
        EXPECT_EQ(CUtils::IsIpad(c.model), c.ipad) << '"' << c.model << '"';
    }
}

TEST(DeviceTests, IsIphoneXDeviceByModelOrByScreen) {
    struct Case {
        const char* model;
        int w, h;
        bool notch;
    };
    // Either the model or the screen is enough. Models are compared with their case, so
    // "iphone10,3" fails on a 750x1334 screen. Sizes must match exactly but count in both
    // orientations: 2436x1125 and 1125x2436 pass, 1125x2437 does not. The last case shows that
    // 828x1792 alone is not accepted, so "iPhone11,8" passes by its model.
    for (Case c :
         {Case{"iPhone10,3", 750, 1334, true}, Case{"iPhone11,8", 828, 1792, true},
          Case{"iphone10,3", 750, 1334, false}, Case{"Google Pixel 4", 1560, 720, true},
          Case{"Google Pixel 4", 720, 1560, true}, Case{"Other", 2436, 1125, true}, Case{"Other", 1125, 2436, true},
          Case{"Other", 1125, 2437, false}, Case{"iPhone12,1", 828, 1792, false}}) {
        EXPECT_EQ(DeviceUtil::IsIphoneXDevice(c.model, c.w, c.h), c.notch) << c.model << " " << c.w << "x" << c.h;
    }
}

TEST(DeviceTests, TheRunningDeviceIsAsked) {
    SceneTestContext ctx;
    // Must come before addDevice below, as the overloads without arguments ask the device that is
    // present at the time of the call.
    EXPECT_FALSE(CUtils::IsIpad()) << "no device: no tablet";
    engine::DeviceOptions options;
    options.platform = "ios";
    options.deviceModel = " iPad7,5";
    options.screenWidth = 1560;
    options.screenHeight = 720;
    ctx.host().addDevice(options);
    EXPECT_TRUE(CUtils::IsIpad());
    // The model is an iPad's, so it is the 1560x720 screen that makes this true.
    EXPECT_TRUE(DeviceUtil::IsIphoneXDevice());
}

// --- CUtils ------------------------------------------------------------------------------------

TEST_F(ObjectHelpers, FadeInReachesItsAlphaExactlyAfterItsDuration) {
    engine::GameObject* panel = world().createObject("Panel");
    auto* group = panel->addComponent<engine::CanvasGroup>();
    auto* owner = panel->addComponent<HitCounter>();
    group->alpha = 0.0f;
    // startRoutine runs the first step at once, before any frame, which is why the alpha can be
    // checked on the next line.
    owner->startRoutine(CUtils::FadeIn(group, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the first step adds this frame's time, 0 before any frame";
    // A rise of 1 over 0.5 s is 0.2 for each frame of 0.1 s, so two frames give 0.4.
    ctx.frames(2);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    // Six frames make 0.6 s, past the duration of 0.5 s; the alpha must stop at 1 and not run on
    // to 1.2.
    ctx.frames(4);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    group->alpha = 1.0f;
    owner->startRoutine(CUtils::FadeOut(group, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f) << "duration 0 sets the alpha at once";
}

TEST_F(ObjectHelpers, AFadeWhoseGroupIsGoneEnds) {
    engine::GameObject* panel = world().createObject("Panel");
    // The routine's owner sits on another object, so it outlives the panel and the fade itself has
    // to notice that its group is gone.
    auto* owner = world().createObject("Owner")->addComponent<HitCounter>();
    auto* group = panel->addComponent<engine::CanvasGroup>();
    owner->startRoutine(CUtils::FadeIn(group, 1.0f, 1.0f));
    // Only 0.2 s of the 1 s fade has passed, so the routine is still running when the panel is
    // destroyed.
    ctx.frames(2);
    world().destroy(panel);
    ctx.frames(20);  // must not touch the dead group (ASan would say so)
    SUCCEED();
}

TEST(CyclicSteps, NextAndPreviousWrapAround) {
    std::list<int> list{1, 2, 3};
    auto last = std::prev(list.end());
    // `last` points at 3, the final element, so its successor is the first one again; Previous
    // wraps the same way from the first element to 3.
    EXPECT_EQ(*CUtils::Next(list, std::list<int>::const_iterator(last)), 1);
    EXPECT_EQ(*CUtils::Next(list, list.cbegin()), 2);
    EXPECT_EQ(*CUtils::Previous(list, list.cbegin()), 3);
    EXPECT_EQ(*CUtils::Previous(list, std::list<int>::const_iterator(last)), 2);
}

// --- EngineExtension ---------------------------------------------------------------------------

TEST_F(ObjectHelpers, MoveToNormalizedTimeShowsAPoseWithoutAnimating) {
    engine::GameObject* counter = world().createObject("Counter");
    auto* anim = counter->addComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = "Count";
    clip.length = 1.0f;
    // The x position runs from 0 to 10 over one second, so a normalized time t shows x = 10 * t.
    clip.position = {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}};
    anim->clips.push_back(clip);
    anim->play();
    ctx.frames(5);
    EXPECT_GT(counter->transform().localPosition().x, 1.0f);

    // The pose is applied within the call: the position is checked before another frame runs.
    // Playback stops too, which the three frames below confirm.
    EngineExtension::MoveToNormalizedTime(*anim, 0.0f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(counter->transform().localPosition(), glm::vec3(0.0f));
    ctx.frames(3);
    EXPECT_EQ(counter->transform().localPosition(), glm::vec3(0.0f)) << "not animating";

    // Works on a stopped animation as well: half of the clip gives x = 5.
    EngineExtension::MoveToNormalizedTime(*anim, 0.5f);
    EXPECT_NEAR(counter->transform().localPosition().x, 5.0f, 1e-4f);

    // Starts from the pose at x = 5, so the zero checked below proves that the clip was rewound
    // and its first pose applied without waiting for a frame.
    EngineExtension::PlayFromStart(*anim);
    EXPECT_TRUE(anim->isPlaying("Count"));
    EXPECT_EQ(counter->transform().localPosition(), glm::vec3(0.0f));
}

TEST(VectorHelpers, RotateTurnsCounterClockwise) {
    // The angle is in degrees: (1, 0) turned by 90 becomes (cos 90, sin 90) = (0, 1). The
    // tolerance is there because the float cosine need not be exactly 0.
    glm::vec2 r = EngineExtension::Rotate({1.0f, 0.0f}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
}

TEST_F(ObjectHelpers, SetInteractableColorSpreadsTheButtonImagesAlpha) {
    engine::GameObject* button = world().createObject("Button");
    auto* image = button->addComponent<engine::Image>();
    // The alpha of 0.4 is the value to be spread: the icon below the button must take it over,
    // while the label keeps its own 1 because an image was found.
    image->baseColor = engine::Color::hex(0xff0000, 0.4f);
    auto* b = button->addComponent<engine::Button>();
    auto* icon = world().createObject("Icon", button)->addComponent<engine::Image>();
    auto* label = world().createObject("Label", button)->addComponent<engine::Text>();
    EngineExtension::SetInteractableColor(*b);
    EXPECT_FLOAT_EQ(icon->baseColor.a, 0.4f);
    EXPECT_FLOAT_EQ(icon->baseColor.r, 1.0f);
    EXPECT_FLOAT_EQ(label->baseColor.a, 1.0f) << "texts only when there is no image";
}

// --- AnimationEvent ----------------------------------------------------------------------------

TEST_F(ObjectHelpers, AnimationEventCallsItsListsAndDropsDeadListeners) {
    // The listener's target is the template's own object, named by its id "fx", so the new
    // instance calls the HitCounter that stands beside its AnimationEvent.
    ctx.writeAsset("Fx.json", R"({"objects": [{"id": "fx", "name": "Fx", "components": [
      {"type": "HitCounter"},
      {"type": "AnimationEvent", "fields": {"onAnimFinished": [
        {"target": {"ref": "fx", "component": "HitCounter"}, "operation": "Hit"}]}}]}]})");
    engine::GameObject* fx = world().instantiate("Fx");
    ASSERT_TRUE(fx);
    auto* events = fx->getComponent<AnimationEvent>();
    // sendMessage returns how many operations it reached: only AnimationEvent answers to this
    // name, and it passes the call on to Hit.
    EXPECT_EQ(fx->sendMessage("OnAnimFinished"), 1) << "an animation event's operation";
    EXPECT_EQ(fx->getComponent<HitCounter>()->hits, 1);

    auto* listener = world().createObject("Listener")->addComponent<HitCounter>();
    std::vector<int> ids;
    std::vector<std::string> texts;
    events->onAnimFinishedMsgid.AddListener(listener, [&](const int& id) { ids.push_back(id); });
    // A listener with a null owner is tied to no component's life and is still called.
    events->onAnimFinishedMsg.AddListener(nullptr, [&](const std::string& t) { texts.push_back(t); });
    events->OnAnimFinishedMsgid(7);
    events->OnAnimFinishedMsg("open");
    EXPECT_EQ(ids, std::vector<int>{7});
    EXPECT_EQ(texts, std::vector<std::string>{"open"});

    world().destroy(&listener->gameObject());
    ctx.frames(1);
    // The 8 must not reach the lambda, whose owner was freed at the end of the frame before.
    events->OnAnimFinishedMsgid(8);
    EXPECT_EQ(ids, std::vector<int>{7}) << "a listener whose owner is gone is not called";
    EXPECT_EQ(events->onAnimFinishedMsgid.Count(), 0);
}

// --- AutoDesactive -----------------------------------------------------------------------------

TEST_F(ObjectHelpers, AutoDesactiveInRealTimeGoesEvenWhileTheGameIsPaused) {
    engine::GameObject* fx = world().createObject("Fx");
    auto* auto_ = fx->addComponent<AutoDesactive>();
    auto_->IgnoreTimeScale = true;
    auto_->Delay = 1.0f;
    auto_->Init();
    // With game time at a standstill only real time can use up the delay: the object is still
    // there after 0.9 s and gone after 1.1 s.
    world().time().setTimeScale(0.0f);
    engine::ObjectRef ref = fx->ref();
    ctx.frames(9);
    EXPECT_TRUE(ref.alive());
    ctx.frames(2);
    EXPECT_FALSE(ref.alive());
}

TEST_F(ObjectHelpers, AutoDesactiveInGameTimeWaitsOutThePause) {
    engine::GameObject* fx = world().createObject("Fx");
    auto* auto_ = fx->addComponent<AutoDesactive>();  // its countdown starts when it is enabled
    auto_->Delay = 1.0f;
    engine::ObjectRef ref = fx->ref();
    ctx.frames(5);  // 0.5 s of game time
    world().time().setTimeScale(0.0f);
    // Three seconds pass here in real time, far more than the delay, but none of it in game time.
    ctx.frames(30);
    EXPECT_TRUE(ref.alive()) << "game time stands still";
    world().time().setTimeScale(1.0f);
    // Game time reaches 0.5 + 0.4 = 0.9 s here and the object stays; three more frames bring it to
    // 1.2 s, past the delay of 1 s.
    ctx.frames(4);
    EXPECT_TRUE(ref.alive());
    ctx.frames(3);
    EXPECT_FALSE(ref.alive());
}

TEST_F(ObjectHelpers, AutoDesactiveSignalsAndSwitches) {
    struct Case {
        bool byAnimEvent;
        bool whenInvisible;
        bool signal;     // the animation's finish signal comes
        bool switchOff;  // the object is deactivated
        bool destroyed;
    };
    // Each switch answers only to its own trigger. The finish signal destroys the object with
    // DismissByAnimEvent and is ignored without it; deactivation destroys it with
    // DismissWhenInvisible and otherwise leaves it alive. The last case has the switch set but no
    // trigger, so nothing happens.
    for (Case c : {Case{true, false, true, false, true}, Case{false, false, true, false, false},
                   Case{false, true, false, true, true}, Case{false, false, false, true, false},
                   Case{false, true, false, false, false}}) {
        engine::GameObject* fx = world().createObject("Fx");
        auto* a = fx->addComponent<AutoDesactive>();
        // Keeps the countdown out of the way: a case runs for two frames, 0.2 s in all.
        a->Delay = 100.0f;
        a->DismissByAnimEvent = c.byAnimEvent;
        a->DismissWhenInvisible = c.whenInvisible;
        engine::ObjectRef ref = fx->ref();
        if (c.signal) fx->sendMessage("OnAnimationPlayFinished");
        if (c.switchOff) fx->setActive(false);
        EXPECT_TRUE(ref.alive()) << "destruction waits for the end of the frame";
        ctx.frames(1);
        EXPECT_EQ(!ref.alive(), c.destroyed) << c.byAnimEvent << c.whenInvisible << c.signal << c.switchOff;
        // Goes through the reference because `fx` already points to a freed object in the cases
        // that destroyed it. The surviving objects are removed here, so no case leaves one behind
        // for the next.
        world().destroy(ref);  // switched off by its own destruction: asking again is harmless
        ctx.frames(1);
        EXPECT_FALSE(ref.alive());
    }
}

TEST_F(ObjectHelpers, DesactiveOnlyDeactivates) {
    engine::GameObject* fx = world().createObject("Fx");
    auto* a = fx->addComponent<AutoDesactive>();
    a->Desactive();
    // Destruction takes effect at the end of a frame, so one frame has to pass before being alive
    // proves anything.
    ctx.frames(1);
    ASSERT_TRUE(fx->ref().alive());
    EXPECT_FALSE(fx->activeSelf());
}
