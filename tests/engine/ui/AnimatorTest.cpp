// The animator: states played by name from a normalised time, jumps, events at clip times,
// boolean parameters, and clips given as template data.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRegistration.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

using engine::Animator;
using engine::GameObject;
using ui_test::UiTestScene;

namespace {

// Counts the animation events that reach its object.
class EventSink : public engine::Component {
public:
    std::vector<std::string> calls;
    void onAnimEnd() { calls.push_back("OnAnimEnd"); }
    void onHalf() { calls.push_back("OnHalf"); }
};

void registerSink() {
    engine::registerUiTypes();
    engine::TypeRegistry::instance()
        .component<EventSink>("AnimatorTestSink")
        .operation("OnAnimEnd", &EventSink::onAnimEnd)
        .operation("OnHalf", &EventSink::onHalf);
}

// A tip that grows in 0.5 s, calls OnHalf halfway and OnAnimEnd at its end; a looping pulse; and
// two states chosen by a parameter.
const char* kTipTemplate = R"({"objects": [{"id": "tip", "name": "Tip",
  "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
    {"type": "CanvasGroup"},
    {"type": "AnimatorTestSink"},
    {"type": "Animator", "fields": {
      "defaultState": "Idle",
      "parameters": {"page_controls": false},
      "conditions": [{"parameter": "page_controls", "value": true, "state": "Controls"},
                     {"parameter": "page_controls", "value": false, "state": "Idle"}],
      "states": [
        {"name": "Idle", "length": 0},
        {"name": "Add", "length": 0.5,
         "tracks": [{"property": "scale", "keys": [[0, 0], [0.5, 2]]},
                    {"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 100]]]},
                    {"path": "Label", "property": "color", "keys": [[0, "#ff0000"], [0.5, "#0000ff"]]},
                    {"property": "alpha", "keys": [[0, 1], [0.5, 0]]}],
         "events": [{"time": 0.25, "operation": "OnHalf"}, {"time": 0.5, "operation": "OnAnimEnd"}]},
        {"name": "Pulse", "length": 0.2, "loop": true,
         "tracks": [{"path": "Label", "property": "active", "keys": [[0, 1], [0.1, 0]]}],
         "events": [{"time": 0.2, "operation": "OnAnimEnd"}]},
        {"name": "Controls", "length": 0.1, "tracks": [{"property": "rotation", "keys": [[0, 0], [0.1, 90]]}]}
      ]}}],
  "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})";

struct TipScene : UiTestScene {
    GameObject* tip = nullptr;
    Animator* anim = nullptr;
    EventSink* sink = nullptr;
    engine::Image* label = nullptr;

    TipScene() : UiTestScene({1080, 1920}) {
        registerSink();
        ctx.writeAsset("Tip.json", kTipTemplate);
        tip = ctx.world().instantiate("Tip", canvas);
        anim = tip->getComponent<Animator>();
        sink = tip->getComponent<EventSink>();
        label = tip->transform().find("Label")->gameObject().getComponent<engine::Image>();
    }
};

}  // namespace

// The usage example: play "Add" from its start; it animates for half a second and calls its
// events once each, the last one at its end.
TEST(AnimatorTest, PlaysAStateAndRunsItsEvents) {
    TipScene s;
    ASSERT_NE(s.anim, nullptr);
    EXPECT_EQ(s.anim->currentState(), "Idle");  // the default state on first enabling
    s.anim->play("Add", 0, 0.0f);
    EXPECT_TRUE(s.anim->isPlaying("Add"));
    EXPECT_FLOAT_EQ(s.tip->transform().localScale().x, 0.0f);  // applied at once
    s.ctx.seconds(0.3);
    EXPECT_EQ(s.sink->calls, (std::vector<std::string>{"OnHalf"}));
    EXPECT_NEAR(s.anim->normalizedTime(), 0.3f / 0.5f, 0.05f);
    s.ctx.seconds(0.3);
    EXPECT_EQ(s.sink->calls, (std::vector<std::string>{"OnHalf", "OnAnimEnd"}));
    EXPECT_FALSE(s.anim->isPlaying("Add"));
    EXPECT_FLOAT_EQ(s.anim->normalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(s.tip->transform().localScale().x, 2.0f);
    EXPECT_NEAR(s.tip->getComponent<engine::RectTransform>()->anchoredPosition().y, 100.0f, 1e-3f);
    EXPECT_EQ(s.label->color(), engine::Color::hex(0x0000ff));
    EXPECT_FLOAT_EQ(s.tip->getComponent<engine::CanvasGroup>()->alpha, 0.0f);
    s.ctx.seconds(1.0);
    EXPECT_EQ(s.sink->calls.size(), 2u);  // resting at the end calls nothing more
}

// Playing from a normalised time, and jumping: the values of that moment show at once and no
// event on the skipped stretch runs; playing again from the start runs them again.
TEST(AnimatorTest, PlayFromTimeAndJump) {
    TipScene s;
    s.anim->play("Add", 0, 1.0f);  // straight to the end, as a switch shows its state
    EXPECT_FLOAT_EQ(s.tip->transform().localScale().x, 2.0f);
    s.ctx.frames(3);
    EXPECT_TRUE(s.sink->calls.empty());

    s.anim->play("Add", -1, 0.0f);
    s.anim->jump(0.8f);
    EXPECT_NEAR(s.tip->transform().localScale().x, 1.6f, 1e-4f);
    s.ctx.seconds(0.2);
    EXPECT_EQ(s.sink->calls, (std::vector<std::string>{"OnAnimEnd"}));  // OnHalf was jumped over

    s.sink->calls.clear();
    s.anim->play("Add");
    s.ctx.seconds(0.6);
    EXPECT_EQ(s.sink->calls, (std::vector<std::string>{"OnHalf", "OnAnimEnd"}));

    testing_support::LogCapture log;
    s.anim->play("Missing");
    EXPECT_TRUE(log.contains("no state \"Missing\""));
    s.anim->play("Add", 2);
    EXPECT_TRUE(log.contains("is not on layer 2"));
}

// A looping state goes round, switching its child on and off, and runs its end event every round.
TEST(AnimatorTest, LoopingStateRepeatsEvents) {
    TipScene s;
    GameObject* labelObject = &s.label->gameObject();
    s.anim->play("Pulse");
    s.ctx.seconds(0.15);
    EXPECT_FALSE(labelObject->activeSelf());
    s.ctx.seconds(0.1);
    EXPECT_TRUE(labelObject->activeSelf());
    s.ctx.seconds(0.4);  // 0.65 s in all: three rounds ended
    EXPECT_EQ(s.sink->calls.size(), 3u);
    EXPECT_TRUE(s.anim->isPlaying("Pulse"));
}

// A disabled animator holds still; enabled again it goes on from where it was.
TEST(AnimatorTest, DisabledAnimatorHoldsStill) {
    TipScene s;
    s.anim->play("Add");
    s.ctx.seconds(0.1);
    s.anim->setEnabled(false);
    float held = s.tip->transform().localScale().x;
    s.ctx.seconds(1.0);
    EXPECT_FLOAT_EQ(s.tip->transform().localScale().x, held);
    EXPECT_TRUE(s.sink->calls.empty());
    s.anim->setEnabled(true);
    EXPECT_EQ(s.anim->currentState(), "Add");  // not reset to the default state
    s.ctx.seconds(0.6);
    EXPECT_EQ(s.sink->calls.size(), 2u);
}

// A boolean parameter selects the state its conditions name.
TEST(AnimatorTest, BooleanParameterSelectsAState) {
    TipScene s;
    s.anim->setBool("page_controls", true);
    EXPECT_TRUE(s.anim->getBool("page_controls"));
    EXPECT_EQ(s.anim->currentState(), "Controls");
    s.ctx.seconds(0.2);
    EXPECT_NEAR(s.tip->transform().localEulerAngles().z, 90.0f, 1e-3f);
    s.anim->setBool("page_controls", false);
    EXPECT_EQ(s.anim->currentState(), "Idle");
}

// An end event that destroys its own object (a number tip) is the last thing the animator does.
TEST(AnimatorTest, EndEventMayDestroyTheObject) {
    TipScene s;
    engine::ObjectRef tip = s.tip;
    s.anim->play("Add");
    s.ctx.seconds(0.26);
    s.sink->calls.clear();
    // Replace the sink's behaviour: the end event destroys the tip.
    engine::World& world = s.ctx.world();
    struct Destroyer : engine::Component {
        void end() { world().destroy(&gameObject()); }
    };
    engine::TypeRegistry::instance()
        .component<Destroyer>("AnimatorTestDestroyer")
        .operation("OnAnimEnd", &Destroyer::end);
    s.tip->addComponent<Destroyer>();
    s.ctx.seconds(0.3);
    EXPECT_FALSE(tip.alive());
    (void)world;
}

// An event whose operation no component of the animator's object has is reported when the
// template is read, with the state and the name, rather than only when the clip plays; the
// clip's good events still run.
TEST(AnimatorTest, AnEventNamingNoOperationIsReportedWhenTheTemplateIsRead) {
    UiTestScene scene({1080, 1920});
    registerSink();
    testing_support::LogCapture log;
    scene.ctx.writeAsset("Typo.json", R"({"objects": [{"name": "Typo", "components": [
      {"type": "RectTransform"}, {"type": "AnimatorTestSink"},
      {"type": "Animator", "fields": {"states": [{"name": "Add", "length": 0.2,
        "events": [{"time": 0.1, "operation": "OnAnimEnd"}, {"time": 0.2, "operation": "OnAnimEnnd"}]}]}}]}]})");
    GameObject* typo = scene.ctx.world().instantiate("Typo", scene.canvas);
    ASSERT_NE(typo, nullptr);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(
        log.contains("template Typo object Typo component Animator field states: state Add: no component "
                     "of Typo has an operation OnAnimEnnd"));
    typo->getComponent<Animator>()->play("Add");
    scene.ctx.seconds(0.3);
    EXPECT_EQ(typo->getComponent<EventSink>()->calls, (std::vector<std::string>{"OnAnimEnd"}));
}
