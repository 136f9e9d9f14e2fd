// The effect components: the camera shake and its flash, pooled effects that go back when their
// particles stop, self-destruction, following, billboards, random animation starts, tints; and the
// controller giving a replaced level's pooled effects back.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameStatics.h"
#include "game/gameplay/AlignToView.h"
#include "game/gameplay/AnimStartRandom.h"
#include "game/gameplay/AutoDestroy.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/EffectTypes.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/ParticleModify.h"
#include "game/gameplay/PooledItem.h"
#include "game/gameplay/TransformBind.h"
#include "game/profile/Game.h"
#include "tests/game/gameplay/ControllerWorld.h"
#include "tests/support/SceneTestContext.h"

using engine::GameObject;
using testing_support::SceneTestContext;

namespace {

// Steps the effect components through real frames and checks what they leave behind in the scene,
// the pool and the materials. Tests on this fixture get a fresh context with steps of 1/60 s; they
// build objects by hand, from JSON or from the pool, let game time pass, then read the components'
// public fields. The component types have to be registered before such objects are made. The last
// two tests do without the fixture and use the whole game, one through ControllerWorld and one
// through an autoplaying Runtime.
class Effects : public ::testing::Test {
protected:
    // This has to come before a test's first object: the buoys test names Animator and
    // AnimStartRandom as strings in its JSON, and those names must be known by the time it is
    // instantiated.
    void SetUp() override {
        engine::registerRenderTypes();
        engine::registerUiTypes();
        registerEffectTypes();
        ctx.host().addTweens();  // the flash fades through a tween
    }
    SceneTestContext ctx{TWOFOLD_TEST_ASSETS, 1.0 / 60.0};
    engine::World& world() { return ctx.world(); }
    double now() { return world().time().gameTime(); }
};

struct ShakeRig {
    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
    GameObject* flash = nullptr;
};

// The order matters. The pitch is set before CameraShake is added and the amounts before the frame
// is run, because the component keeps copies: the tests later find 26 in cameraXRot and 1 in
// defaultShake.
ShakeRig makeShakeRig(SceneTestContext& ctx) {
    ShakeRig rig;
    rig.camera = ctx.world().createObject("Cam");
    rig.camera->transform().setLocalEulerAngles({26.0f, 0.0f, 0.0f});
    rig.flash = ctx.world().createObject("Flash", rig.camera);
    auto* sprite = rig.flash->addComponent<engine::SpriteRenderer>();
    // Switched off here so that an active flash later can be put down to the shake.
    rig.flash->setActive(false);
    rig.shake = rig.camera->addComponent<CameraShake>();
    rig.shake->Flash = sprite;
    rig.shake->shakeAmount = 1.0f;
    rig.shake->shakeDuration = 0.5f;
    ctx.frames(1);  // its first frame: the scene's amount and duration become the defaults
    return rig;
}

}  // namespace

TEST_F(Effects, AShakeAskedForDuringAShakeAddsUpAndTheRunningLoopGoesOnWithoutASecond) {
    ShakeRig rig = makeShakeRig(ctx);
    CameraShake& s = *rig.shake;
    EXPECT_FLOAT_EQ(s.defaultShake, 1.0f);
    EXPECT_NEAR(s.cameraXRot, 26.0f, 1e-3f);

    s.ShakeCamera();
    EXPECT_TRUE(s.isRunning);
    EXPECT_TRUE(rig.flash->activeSelf());
    ctx.frames(2);
    // Read right before the second request, since that request adds to what is left at this moment
    // and not to the original 1 and 0.5.
    const float amount = s.shakeAmount, duration = s.shakeDuration;
    s.ShakeCamera(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(s.shakeAmount, amount + 2.0f);
    EXPECT_FLOAT_EQ(s.startAmount, amount + 2.0f);
    EXPECT_FLOAT_EQ(s.startDuration, duration + 1.0f);
    ctx.frames(1);
    // One loop shortens the duration once a frame; a second loop would have done it twice.
    const float dt = 1.0f / 60.0f;
    // One pass multiplies the duration by 1 - 5.5/60, about 0.908. Two passes would give about
    // 0.825, a gap far wider than the tolerance.
    EXPECT_NEAR(s.shakeDuration, (duration + 1.0f) * (1.0f - dt * 5.5f), 1e-4f);
    EXPECT_NEAR(s.shakeAmount, amount + 2.0f, 1e-4f);  // the first frame after: the full new amount

    // It ends by itself: the flash goes, the camera keeps its last rotation and its pitch.
    for (int i = 0; i < 600 && s.isRunning; ++i)
        ctx.frames(1);
    // The wait above is capped at 600 frames, ten seconds, so a shake that does not end fails here
    // instead of hanging the test.
    EXPECT_FALSE(s.isRunning);
    EXPECT_FALSE(rig.flash->activeSelf());
    const glm::quat last = rig.camera->transform().localRotation();
    EXPECT_NEAR(engine::quatToEuler(last).x, 26.0f, 1e-2f);
    // The pitch is back at 26 but the rotation as a whole is not the plain pitch, so the shake's
    // last turn about the other axes has stayed.
    EXPECT_NE(last, engine::eulerToQuat({26.0f, 0.0f, 0.0f}));
    ctx.frames(10);
    // Exact equality is meant: a loop still running would have turned the camera within these ten
    // frames.
    EXPECT_EQ(rig.camera->transform().localRotation(), last);
}

TEST_F(Effects, ShakeItStartsAFreshShakeOfTheSceneValuesAndASwitchedOffCameraCanShakeAgain) {
    ShakeRig rig = makeShakeRig(ctx);
    CameraShake& s = *rig.shake;
    // The nines stand for values left over from some other shake. ShakeIt has to ignore them and
    // go back to the 1 and 0.5 copied on the first frame.
    s.shakeAmount = 9.0f;
    s.shakeDuration = 9.0f;
    s.ShakeIt();
    EXPECT_FLOAT_EQ(s.startAmount, 1.0f);
    EXPECT_FLOAT_EQ(s.startDuration, 0.5f);
    rig.camera->setActive(false);  // stops the sequence
    // The flag must fall together with the sequence; left true, it would report a loop that no
    // longer runs.
    EXPECT_FALSE(s.isRunning);
    rig.camera->setActive(true);
    s.ShakeIt();
    EXPECT_TRUE(s.isRunning);
}

TEST_F(Effects, APooledEffectWhoseParticlesStopIsBackInThePoolAndEnablingItClearsTheFlag) {
    GameObject* level = world().createObject("Level");
    GameObject* fx = world().pool().spawn("Fx/Merge", {0, 3, 10}, glm::quat(1, 0, 0, 0), level);
    ASSERT_NE(fx, nullptr);
    auto* item = fx->getComponent<PooledItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsDespawned);
    // No frame has run since the spawn, so the particles are already there when the pool hands the
    // effect out.
    EXPECT_GT(fx->getComponent<engine::ParticleSystem>()->particleCount(), 0);

    // Two seconds outlast the effect. Once its particles stop, the item returns itself; the test
    // makes no despawn call.
    ctx.seconds(2.0);
    EXPECT_TRUE(item->IsDespawned);
    EXPECT_FALSE(fx->activeInHierarchy());
    EXPECT_FALSE(world().pool().isSpawned(*fx));
    EXPECT_EQ(world().pool().idleCount("Fx/Merge"), 1);

    GameObject* again = world().pool().spawn("Fx/Merge", {0, 3, 20}, glm::quat(1, 0, 0, 0), level);
    // The same address shows that the idle object was reused. Its flag must be cleared on the way
    // out, or a live effect would still count as despawned.
    EXPECT_EQ(again, fx);
    EXPECT_FALSE(item->IsDespawned);
    EXPECT_GT(fx->getComponent<engine::ParticleSystem>()->particleCount(), 0);
}

TEST_F(Effects, AutoDestroyRemovesItsObjectADefaultThreeTenthsOfASecondAfterItsFirstFrame) {
    GameObject* o = world().createObject("Puff");
    auto* ad = o->addComponent<AutoDestroy>();
    EXPECT_FLOAT_EQ(ad->delay, 0.3f);
    // A weak reference, because the object is destroyed during the test and a plain pointer could
    // not be asked whether it still exists.
    engine::ObjectRef ref = o;
    ctx.frames(1);  // its first frame
    const double start = now();
    // The delay of 0.3 s is 18 frames. This loop stops after 17 of them, at about 0.283 s, with
    // the object still there; the next one allows up to 21, about 0.35 s.
    while (ref && now() - start < 0.28)
        ctx.frames(1);
    EXPECT_TRUE(ref.alive());
    while (ref && now() - start < 0.34)
        ctx.frames(1);
    EXPECT_FALSE(ref.alive());
}

TEST_F(Effects, AlignToViewPicksTheMainCameraOnceAndKeepsIt) {
    GameObject* a = world().createObject("CamA");
    auto* camA = a->addComponent<engine::Camera>();
    // The lower drawOrder makes the main camera, so A with 0 wins over B with 1.
    camA->drawOrder = 0;
    a->transform().setEulerAngles({10, 20, 0});
    GameObject* b = world().createObject("CamB");
    auto* camB = b->addComponent<engine::Camera>();
    camB->drawOrder = 1;
    GameObject* sign = world().createObject("Sign");
    auto* align = sign->addComponent<AlignToView>();
    ctx.frames(2);
    EXPECT_EQ(align->AlignToCamera.get(), camA);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(sign->transform().rotation(), a->transform().rotation())), 0.99999f);

    camB->drawOrder = -1;  // now B is the main camera; the sign stays with A
    // A is turned as well, so the sign has to keep copying it. B has no rotation: a sign that had
    // switched to B would give a dot product of about 0.71.
    a->transform().setEulerAngles({0, 90, 0});
    ctx.frames(1);
    EXPECT_EQ(align->AlignToCamera.get(), camA);
    EXPECT_GT(std::abs(glm::dot(sign->transform().rotation(), a->transform().rotation())), 0.99999f);
}

TEST_F(Effects, TransformBindFollowsTheTargetsLocalOffsetAndRotationWhileFollowing) {
    GameObject* target = world().createObject("Target");
    target->transform().setPosition({1, 0, 0});
    target->transform().setEulerAngles({0, 90, 0});
    GameObject* deco = world().createObject("Deco");
    auto* bind = deco->addComponent<TransformBind>();
    bind->Target = target;
    // The offset is in the target's own space. With the target yawed by 90 degrees, the two units
    // along its z lie along the world's x axis.
    bind->Offset = {0, 0, 2};
    bind->Rotate = {0, 0, 30};
    ctx.frames(2);
    EXPECT_LT(glm::length(deco->transform().position()), 1e-5f);  // not following yet: stays where it was made
    bind->SetFollow(true);
    ctx.frames(1);
    EXPECT_LT(glm::length(deco->transform().position() - target->transform().transformPoint({0, 0, 2})), 1e-4f);
    // The extra rotation goes on the right, which applies it in the target's frame. A yaw of 90
    // and a roll of 30 do not commute, so the other order would give a different result.
    const glm::quat want = target->transform().rotation() * engine::eulerToQuat({0, 0, 30});
    EXPECT_GT(std::abs(glm::dot(deco->transform().rotation(), want)), 0.9999f);
    const glm::vec3 kept = deco->transform().position();
    bind->SetFollow(false);
    // The target is moved after following ends, so a component still bound would carry the object
    // away from the kept position.
    target->transform().setPosition({5, 5, 5});
    ctx.frames(1);
    EXPECT_EQ(deco->transform().position(), kept);
}

TEST_F(Effects, AnimStartRandomStartsEachCopyAtItsOwnPointOfTheRange) {
    // Both children have identical clips and ranges, so a difference between them can come only
    // from separate random draws.
    ctx.writeAsset("Test/Buoys.json", R"({"objects": [{"name": "Buoys", "children": [
      {"name": "A", "components": [
        {"type": "Animator", "fields": {"states": [{"name": "Bob", "length": 10, "loop": true,
          "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [10, [0, 1, 0]]]}]}]}},
        {"type": "AnimStartRandom", "fields": {"animName": "Bob", "startTimeRangeMin": 0.25, "startTimeRangeMax": 0.75}}]},
      {"name": "B", "components": [
        {"type": "Animator", "fields": {"states": [{"name": "Bob", "length": 10, "loop": true,
          "tracks": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [10, [0, 1, 0]]]}]}]}},
        {"type": "AnimStartRandom", "fields": {"animName": "Bob", "startTimeRangeMin": 0.25, "startTimeRangeMax": 0.75}}]}
    ]}]})");
    GameObject* root = world().instantiate("Test/Buoys");
    ASSERT_NE(root, nullptr);
    ctx.frames(1);
    float t[2];
    for (int i = 0; i < 2; ++i) {
        auto* anim = root->transform().child(i)->gameObject().getComponent<engine::Animator>();
        EXPECT_EQ(anim->currentState(), "Bob");
        t[i] = anim->normalizedTime();
        EXPECT_GE(t[i], 0.25f);
        // The bound is a little above 0.75 because the clip may already have advanced by a frame:
        // 1/60 s of a 10 s clip adds about 0.002.
        EXPECT_LE(t[i], 0.76f);
    }
    EXPECT_NE(t[0], t[1]);
}

TEST_F(Effects, ParticleModifyTintsOnlyTheListedRenderersOwnMaterials) {
    GameObject* fx = world().createObject("Fx");
    fx->addComponent<engine::ParticleSystem>();
    auto* renderer = fx->addComponent<engine::ParticleRenderer>();
    auto shared = std::make_shared<engine::Material>();
    renderer->setSharedMaterial(shared);
    auto* modify = fx->addComponent<ParticleModify>();
    modify->PsrColorNeedSets.push_back(renderer);
    modify->SetColor(engine::Color::hex(0xff0000));
    EXPECT_EQ(renderer->material().color, engine::Color::hex(0xff0000));
    // Had the tint gone to the shared material, other renderers using it would have turned red
    // too.
    EXPECT_EQ(shared->color, engine::Color::white());
}

TEST(EffectsInTheGame, AReplacedLevelGivesItsPooledEffectsBackToThePool) {
    ControllerWorld cw(1);
    GamePlay& play = cw.play();
    ::Level* level = play.Level.get();
    ASSERT_NE(level, nullptr);
    // Parented to the level on purpose: destroying the level would take the effect with it unless
    // it is handed back first.
    GameObject* fx = cw.world().pool().spawn("Fx/Win", {0, 4, 20}, glm::quat(1, 0, 0, 0), &level->gameObject());
    ASSERT_NE(fx, nullptr);
    engine::ObjectRef ref = fx;

    // The controller's own list: entries that are gone are dropped, the others despawned.
    GameObject* listed = cw.world().pool().spawn("Fx/Goal", {0, 4, 20}, glm::quat(1, 0, 0, 0), &level->gameObject());
    ASSERT_NE(listed, nullptr);
    // The second entry is an empty reference, like one whose object has gone. The call must step
    // over it and still despawn the first.
    play.PooledItems = {listed->getComponent<PooledItem>(), engine::ComponentRef<PooledItem>()};
    play.DespawnAllPoolItems();
    EXPECT_TRUE(play.PooledItems.empty());
    EXPECT_TRUE(listed->getComponent<PooledItem>()->IsDespawned);
    EXPECT_EQ(cw.world().pool().idleCount("Fx/Goal"), 1);

    play.Restart();
    cw.frames(3);
    // Checked before fx is used again, since the plain pointer would dangle if the effect had died
    // with the level.
    ASSERT_TRUE(ref.alive());  // not destroyed with the level
    EXPECT_TRUE(fx->getComponent<PooledItem>()->IsDespawned);
    EXPECT_FALSE(cw.world().pool().isSpawned(*fx));
    EXPECT_EQ(cw.world().pool().idleCount("Fx/Win"), 1);
    EXPECT_NE(play.Level.get(), level);
}

TEST(EffectsInTheGame, TwentyLevelsOfTheBotLeaveThePoolAndTheSceneAsLargeAsTheyWere) {
    // The short form of the 10,000-level soak: at each level's ready moment, the objects outside
    // the level instance (scene, screens, pooled effects) stay within a small margin, and the pool
    // holds a handful of effects however many merges the levels had.
    const auto dir = std::filesystem::temp_directory_path() / ("twofold-effects-soak-" + std::to_string(::getpid()));
    // Leftovers are cleared so that the profile starts unplayed; a stored level of 21 would end
    // the loop below at once.
    std::filesystem::remove_all(dir);
    GGame::GameStaticsScope statics;
    app::AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 2;
    o.dataDir = dir / "data";
    o.assetsDir = TWOFOLD_TEST_ASSETS;
    auto runtime = std::make_unique<app::Runtime>(o);
    std::vector<int> others;
    int lastReset = -1;
    // 1200 s of game time at 60 frames a second at most: twenty levels take a fifth of that.
    for (int frame = 0; frame < 72000 && GGame::Game::User().LevelNum() < 21; ++frame) {
        runtime->runFrame();
        GamePlay* play = GamePlay::Instance();
        if (!play || !play->IsStageReady || !play->Level || play->CurrentLevel == lastReset) continue;
        // Remembering the level number gives one sample per level, taken on the first frame its
        // stage is ready.
        lastReset = play->CurrentLevel;
        int inLevel = 0;
        // Walks the level's tree with a stack of its own. The count includes the root, so the
        // subtraction below leaves just the objects outside the level.
        std::vector<engine::Transform*> walk{&play->Level->transform()};
        while (!walk.empty()) {
            engine::Transform* t = walk.back();
            walk.pop_back();
            ++inLevel;
            for (engine::Transform* c : t->children())
                walk.push_back(c);
        }
        others.push_back(runtime->world().objectCount() - inLevel);
    }
    // The loop ends when the profile reaches level 21, by which time levels 1 to 20 have each been
    // sampled once.
    ASSERT_GE(others.size(), 20u);
    EXPECT_LE(runtime->world().pool().totalCount(), 12);
    // The first three samples are left out as warm-up, while pooled effects are still being made
    // for the first time. The smallest later count is the baseline, so steady growth shows up as a
    // rise above it.
    const int settled = *std::min_element(others.begin() + 3, others.end());
    for (size_t i = 3; i < others.size(); ++i)
        EXPECT_LE(others[i], settled + 8) << "level " << i + 1;
    // The runtime goes before the folder, because its data directory lies inside.
    runtime.reset();
    std::filesystem::remove_all(dir);
}
