#pragma once
// A running World with a physics world, stepped one 0.02 s physics step per frame, and helpers
// that build the usual bodies: boxes for the road, balls, and a component that records contacts.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/SceneTestContext.h"

namespace testing_support {

/// Records the contact and trigger hooks its object receives.
class ContactRecorder : public engine::Component {
public:
    std::vector<engine::Contact> contacts;
    std::vector<engine::TriggerContact> triggers;
    std::vector<double> contactTimes;  // game time of each contact hook

protected:
    void onContact(const engine::Contact& c) override {
        contacts.push_back(c);
        contactTimes.push_back(world().time().physicsTime());
    }
    void onTriggerEnter(const engine::TriggerContact& t) override { triggers.push_back(t); }
};

class PhysicsTestScene {
public:
    /// The context's Host owns the physics world: the bodies go before it.
    PhysicsTestScene() : m_physics(m_context.host().addPhysics()) {}

    engine::World& world() { return m_context.world(); }
    engine::PhysicsWorld& physics() { return m_physics; }
    SceneTestContext& context() { return m_context; }
    /// Runs n physics steps (one frame each).
    void steps(int n) { m_context.frames(n); }

    /// A static box collider centred at `center`.
    engine::BoxCollider* box(const glm::vec3& center, const glm::vec3& size, const char* name = "Box") {
        engine::GameObject* o = world().createObject(name);
        o->transform().setPosition(center);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        return c;
    }
    /// A dynamic ball: a rigid body with a sphere collider.
    engine::Rigidbody* ball(const glm::vec3& at, float radius = 0.5f, float mass = 1.0f, const char* name = "Ball") {
        engine::GameObject* o = world().createObject(name);
        o->transform().setPosition(at);
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->setMass(mass);
        o->addComponent<engine::SphereCollider>()->setRadius(radius);
        return rb;
    }

private:
    SceneTestContext m_context{0.02};
    engine::PhysicsWorld& m_physics;
};

}  // namespace testing_support
