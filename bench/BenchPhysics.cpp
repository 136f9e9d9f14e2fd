// Cost of one physics step of a level-sized world: a road of 40 boxes, 150 resting number balls
// and the player ball rolling at 8 m/s. BM_PhysicsStep runs it through the engine's physics
// world; BM_PhysicsStepRawBullet builds the same world with plain Bullet calls, so the ratio of
// the two is the cost of the engine's layer (pushing transforms, writing them back, contact
// tracking, seam smoothing, the pair filter).

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Awake bodies at the end of the run: both worlds must be in the same state to compare.
int awakeBodies(btDiscreteDynamicsWorld& dynamics) {
    int awake = 0;
    for (int i = 0; i < dynamics.getNumCollisionObjects(); ++i) {
        btCollisionObject* o = dynamics.getCollisionObjectArray()[i];
        awake += !o->isStaticObject() && o->isActive();
    }
    return awake;
}

constexpr int kPieces = 40;
constexpr float kPieceLength = 5.0f;
constexpr glm::vec3 kPieceSize{6.0f, 1.0f, kPieceLength};
constexpr int kBalls = 150;
constexpr float kBallRadius = 0.4f;
constexpr float kSpeed = 8.0f;
constexpr float kStep = 0.02f;
constexpr float kPlayerLane = 2.2f;
constexpr int kSettleSteps = 300;  // the number balls land and fall asleep

glm::vec3 piecePosition(int i) { return {0.0f, -0.5f, kPieceLength * (static_cast<float>(i) + 0.5f)}; }

// Rows of four balls in the middle of each piece, in the lanes left of the player's.
glm::vec3 ballPosition(int i) {
    float x = -2.4f + 0.9f * static_cast<float>(i % 4);
    const int row = i / 4;
    float z = kPieceLength * (static_cast<float>(row) + 0.5f);
    return {x, kBallRadius, z};
}

glm::vec3 playerStart() { return {kPlayerLane, kBallRadius, 1.0f}; }
float roadEnd() { return kPieceLength * kPieces - 2.0f; }

void BM_PhysicsStep(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Host host;
    engine::World& world = host.world();
    engine::PhysicsWorld& physics = host.addPhysics();
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject* o = world.createObject("Road");
        o->transform().setPosition(piecePosition(i));
        o->addComponent<engine::BoxCollider>()->setSize(kPieceSize);
    }
    auto makeBall = [&](const glm::vec3& at) {
        engine::GameObject* o = world.createObject("Ball");
        o->transform().setPosition(at);
        auto* rb = o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::SphereCollider>()->setRadius(kBallRadius);
        return rb;
    };
    for (int i = 0; i < kBalls; ++i)
        makeBall(ballPosition(i));
    engine::Rigidbody* player = makeBall(playerStart());
    for (int i = 0; i < kSettleSteps; ++i)
        physics.physicsStep(kStep);

    for (auto _ : state) {
        if (player->transform().position().z > roadEnd()) player->setPosition(playerStart());
        player->setVelocity({0.0f, std::min(player->velocity().y, 0.0f), kSpeed});
        physics.physicsStep(kStep);
    }
    benchmark::DoNotOptimize(player->transform().position());
    state.counters["awake"] = awakeBodies(physics.bulletWorld());
    state.counters["manifolds"] = physics.bulletWorld().getDispatcher()->getNumManifolds();
    state.SetLabel("40 road boxes, 150 resting balls, 1 rolling ball");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same world with Bullet alone: static rigid bodies for the road, motion states for the balls.
void BM_PhysicsStepRawBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics(&dispatcher, &broadphase, &solver, &config);
    dynamics.setGravity(btVector3(0, -9.81f, 0));

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](std::unique_ptr<btCollisionShape> shape, float mass, const glm::vec3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform start(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        motions.push_back(std::make_unique<btDefaultMotionState>(start));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape.get(), inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setFriction(std::sqrt(0.6f));  // Bullet multiplies a pair's friction; the engine takes the mean
        if (mass > 0) {
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setDamping(0.0f, 0.0488f);  // the engine's default angular drag of 0.05/s
        }
        dynamics.addRigidBody(body);
        shapes.push_back(std::move(shape));
        return body;
    };
    for (int i = 0; i < kPieces; ++i) {
        auto box = std::make_unique<btBoxShape>(btVector3(kPieceSize.x, kPieceSize.y, kPieceSize.z) * 0.5f);
        add(std::move(box), 0.0f, piecePosition(i));
    }
    for (int i = 0; i < kBalls; ++i)
        add(std::make_unique<btSphereShape>(kBallRadius), 1.0f, ballPosition(i));
    btRigidBody* player = add(std::make_unique<btSphereShape>(kBallRadius), 1.0f, playerStart());
    for (int i = 0; i < kSettleSteps; ++i)
        dynamics.stepSimulation(kStep, 0, kStep);

    btTransform at;
    for (auto _ : state) {
        player->getMotionState()->getWorldTransform(at);
        if (at.getOrigin().z() > roadEnd()) {
            glm::vec3 s = playerStart();
            btTransform back(btQuaternion::getIdentity(), btVector3(s.x, s.y, s.z));
            player->setWorldTransform(back);
            player->setInterpolationWorldTransform(back);
            player->getMotionState()->setWorldTransform(back);
        }
        btVector3 v = player->getLinearVelocity();
        player->setLinearVelocity(btVector3(0, std::min(v.y(), 0.0f), kSpeed));
        player->activate(true);
        dynamics.stepSimulation(kStep, 0, kStep);
    }
    benchmark::DoNotOptimize(at);
    state.counters["awake"] = awakeBodies(dynamics);
    state.counters["manifolds"] = dispatcher.getNumManifolds();
    for (auto& body : bodies)
        dynamics.removeRigidBody(body.get());
    state.SetLabel("the same world, Bullet calls only");
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
