// Particle effects simulated headless: bursts, continuous emission, lifetimes, the stopped
// notice, and the per-renderer material the colour setter needs.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/SceneTestContext.h"

namespace {

// Counts the stopped message the effect sends to its object.
class StopCounter : public engine::Component {
public:
    int stopped = 0;
    void onStopped() { ++stopped; }
};

struct Fixture {
    testing_support::SceneTestContext ctx;
    engine::ParticleSystem* ps = nullptr;
    StopCounter* counter = nullptr;

    Fixture() {
        engine::registerRenderTypes();
        engine::TypeRegistry::instance()
            .component<StopCounter>("StopCounter")
            .operation("OnParticlesStopped", &StopCounter::onStopped);
        engine::GameObject* o = ctx.world().createObject("Effect");
        counter = o->addComponent<StopCounter>();
        ps = o->addComponent<engine::ParticleSystem>();
    }
};

TEST(ParticleSystem, ABurstLivesItsLifetimeThenTheStoppedNoticeComesOnce) {
    Fixture f;
    f.ps->playOnEnable = false;
    f.ps->duration = 0.5f;
    f.ps->bursts = {{0.0f, 30}, {0.25f, 10}};
    f.ps->lifetime = {1.0f, 1.0f};
    int listened = 0;
    f.ps->addStoppedListener([&] { ++listened; });

    f.ps->play();
    EXPECT_TRUE(f.ps->isPlaying());
    EXPECT_EQ(f.ps->particleCount(), 30);  // the first burst leaves at once
    f.ps->simulate(0.3f);
    EXPECT_EQ(f.ps->particleCount(), 40);
    f.ps->simulate(0.3f);  // the run is over: no more emission, particles still fly
    EXPECT_FALSE(f.ps->isPlaying());
    EXPECT_TRUE(f.ps->isAlive());
    EXPECT_EQ(listened, 0);
    f.ps->simulate(0.45f);  // the first burst has died (age 1.05), the second not yet
    EXPECT_EQ(f.ps->particleCount(), 10);
    f.ps->simulate(0.3f);
    EXPECT_FALSE(f.ps->isAlive());
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(f.counter->stopped, 1);
    f.ps->simulate(1.0f);
    EXPECT_EQ(listened, 1);
}

TEST(ParticleSystem, StopEndsEmissionAndStopWithClearEndsEverythingAtOnce) {
    Fixture f;
    f.ps->playOnEnable = false;
    f.ps->looping = true;
    f.ps->rate = 100.0f;
    f.ps->lifetime = {5.0f, 5.0f};
    f.ps->play();
    f.ps->simulate(0.5f);
    EXPECT_NEAR(f.ps->particleCount(), 50, 1);
    f.ps->simulate(1.0f);  // looping: the run starts again and emission goes on
    EXPECT_NEAR(f.ps->particleCount(), 150, 1);
    f.ps->stop();
    f.ps->simulate(0.5f);
    EXPECT_NEAR(f.ps->particleCount(), 150, 1);
    EXPECT_EQ(f.counter->stopped, 0);
    f.ps->stop(true);
    EXPECT_EQ(f.ps->particleCount(), 0);
    EXPECT_EQ(f.counter->stopped, 1);
}

TEST(ParticleSystem, ParticlesFallWithGravityAndChangeOverTheirLife) {
    Fixture f;
    f.ps->playOnEnable = false;
    f.ps->shape = engine::ParticleShape::Point;
    f.ps->speed = {0.0f, 0.0f};
    f.ps->gravity = 1.0f;
    f.ps->lifetime = {2.0f, 2.0f};
    f.ps->size = {1.0f, 1.0f};
    f.ps->lifeSizeEnd = 0.0f;
    f.ps->lifeColorEnd = engine::Color{1, 0, 0, 0};
    f.ps->emit(1);
    for (int i = 0; i < 100; ++i)
        f.ps->simulate(0.01f);
    const auto& p = f.ps->particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.06f);
    EXPECT_NEAR(f.ps->sizeOf(p), 0.5f, 1e-4f);
    EXPECT_NEAR(f.ps->colorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(f.ps->colorOf(p).a, 0.5f, 1e-4f);
}

TEST(ParticleSystem, PlaysWhenItsObjectBecomesActiveAndRunsInGameTime) {
    Fixture f;
    f.ps->gameObject().setActive(false);
    f.ps->playOnEnable = true;
    f.ps->duration = 10.0f;
    f.ps->rate = 60.0f;
    f.ps->gameObject().setActive(true);
    EXPECT_TRUE(f.ps->isPlaying());
    f.ctx.frames(30);  // half a second
    EXPECT_NEAR(f.ps->particleCount(), 30, 1);
    f.ctx.world().time().setTimeScale(0.0f);
    f.ctx.frames(30);
    EXPECT_NEAR(f.ps->particleCount(), 30, 1);
}

TEST(Drawable, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    testing_support::SceneTestContext ctx;
    auto shared = std::make_shared<engine::Material>();
    shared->color = engine::Color::white();
    auto* a = ctx.world().createObject("A")->addComponent<engine::ParticleRenderer>();
    auto* b = ctx.world().createObject("B")->addComponent<engine::ParticleRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    a->material().color = engine::Color{1, 0, 0, 1};
    EXPECT_EQ(shared->color, engine::Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial()->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(a->hasOwnMaterial());
    // Taken again, the same own material: changes add up on one copy.
    a->material().color.a = 0.5f;
    EXPECT_EQ(a->material().color, (engine::Color{1, 0, 0, 0.5f}));
    // Without any material, the renderer's default is copied (the soft round particle).
    auto* c = ctx.world().createObject("C")->addComponent<engine::ParticleRenderer>();
    EXPECT_EQ(c->material().texture, "Particle");
    EXPECT_TRUE(c->material().transparent);
}

}  // namespace

TEST(ParticleSystem, AnyStepEndsWithinTheFrame) {
    // Steps that once went round a short looping run for ever (NaN, infinity) or a billion times.
    struct Case {
        float step;
        float duration;
        float rate;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {
             Case{std::numeric_limits<float>::quiet_NaN(), 1.0f, 10.0f}, Case{inf, 1.0f, 10.0f},
             Case{-inf, 1.0f, 10.0f}, Case{1e6f, 1e-6f, 10.0f}, Case{1e30f, 0.5f, 10.0f},
             Case{0.1f, 1.0f, 1e38f},  // more particles at once than an int holds
         }) {
        Fixture f;
        f.ps->playOnEnable = false;
        f.ps->looping = true;
        f.ps->duration = c.duration;
        f.ps->rate = c.rate;
        f.ps->bursts = {{0.0f, 3}};
        f.ps->play();
        f.ps->simulate(c.step);
        EXPECT_TRUE(std::isfinite(f.ps->time())) << c.step;
        EXPECT_LE(f.ps->time(), c.duration) << c.step;
        EXPECT_LE(f.ps->particleCount(), f.ps->maxParticles) << c.step;
        EXPECT_TRUE(f.ps->isPlaying()) << c.step;
        f.ps->simulate(0.1f);  // and it goes on as before
        EXPECT_TRUE(std::isfinite(f.ps->time())) << c.step;
    }
}
