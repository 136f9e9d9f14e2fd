#pragma once
// The physics world of a running game, over Bullet. It registers itself with the World as a
// system and is stepped inside each fixed 0.02 s physics step, after the components' step hooks:
//
//   1. bodies: transforms that code moved are pushed (kinematic bodies through their motion
//      state, dynamic ones teleported); constant forces are applied
//   2. colliders: static and trigger objects follow their transforms; changed sizes are applied
//   3. Bullet steps once (stepSimulation(0.02, 0, 0.02)), gravity (0, -9.81, 0)
//   4. dynamic bodies that moved write position and rotation back; angular speeds are capped
//   5. contacts: pairs that started touching in this step are taken from Bullet's manifolds,
//      then the begin-contact and trigger-entry hooks of both objects run (no game code runs
//      inside Bullet). A pair is reported once until it separates.
//
// Colliders and rigid bodies join the world when they are enabled on an active object and leave
// when disabled, deactivated or destroyed. The world must be destroyed before its World.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SeamSmoothing.h"

struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionObjectWrapper;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btManifoldPoint;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class ConstantForce;
class Rigidbody;
class World;

class PhysicsWorld : public System {
public:
    /// Creates the world and registers it with `world`; colliders and bodies already active there join.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Simulation
    void physicsStep(float step) override;
    /// After the step tweens, so that what they move is simulated in the same step.
    SystemOrder order() const override { return SystemOrder::Physics; }
    /// m/s², default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Pair ignoring
    /// Two colliders pass through each other (or collide again) from the next step on.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool isIgnoring(const Collider& a, const Collider& b) const;

    // Queries
    /// The nearest collider along the ray within maxDistance (world units); triggers only on request.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1000.0f,
                                      bool hitTriggers = false) const;
    /// Every collider that overlaps the sphere; valid until colliders change.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, bool hitTriggers = false) const;

    // Inspection (tests, benchmarks, tools)
    int bodyCount() const { return static_cast<int>(m_bodies.size()); }
    int colliderCount() const { return static_cast<int>(m_colliders.size()); }
    /// The Bullet world itself.
    btDiscreteDynamicsWorld& bulletWorld() { return *m_dynamics; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConstantForce;
    struct PairFilter;
    struct ColliderPair {
        std::uint64_t a = 0;  // component serials, a < b
        std::uint64_t b = 0;
        auto operator<=>(const ColliderPair&) const = default;
    };
    struct ColliderPairHash {
        size_t operator()(const ColliderPair& p) const {
            return std::hash<std::uint64_t>()(p.a * 0x9E3779B97F4A7C15ull ^ p.b);
        }
    };
    // A Bullet manifold that has contact points (from Bullet's started to its ended callback).
    struct ManifoldState {
        bool touching = false;                 // its pair was reported
        bool ended = false;                    // lost its last point in this step (final unless it restarts)
        const btCollisionObject* a = nullptr;  // its objects, to tell a restart from a reused manifold
        const btCollisionObject* b = nullptr;
        bool watched = false;                // listed in m_watch
        std::vector<ColliderPair> compound;  // pairs reported, when a compound body takes part
    };
    struct Touch {
        bool trigger = false;
        ComponentRef<Component> colliderA, colliderB;
        ObjectRef objectA, objectB;  // the colliders' objects
        ObjectRef bodyA, bodyB;      // their rigid bodies' objects, when other objects
        glm::vec3 point{0.0f};
        glm::vec3 normalOnA{0.0f};  // from B towards A
        glm::vec3 velocityAMinusB{0.0f};
    };

    // Membership (called by the components)
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void forgetCollider(const Collider& c);
    void replaceShape(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addConstantForce(ConstantForce& f);
    void removeConstantForce(ConstantForce& f);

    // Placement of colliders in Bullet
    Rigidbody* bodyFor(const Collider& c) const;
    void place(Collider& c);
    void unplace(Collider& c, bool rebuildBody);
    void makeOwnObject(Collider& c);
    void rebuildBody(Rigidbody& rb);
    void wakeAround(const btCollisionObject& o);
    void updateMass(Rigidbody& rb);
    void applyMaterial(Rigidbody& rb);
    void applyMaterial(Collider& c);

    // Body state (called by Rigidbody)
    void setKinematic(Rigidbody& rb, bool on);
    void applyGravitySwitch(Rigidbody& rb);
    void applyDamping(Rigidbody& rb);
    void teleport(Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation);
    void capAngularSpeed(Rigidbody& rb);

    // The step's phases
    /// Takes the bodies of held objects out of the simulation, and puts let-go ones back.
    void holdBodies();
    void syncBodies();
    void syncColliders();
    /// Brings one collider's Bullet pose and size up to date; false when its shape was made anew.
    bool syncCollider(Collider& c);
    void writeBack();
    void collectTouches();
    void examine(const btPersistentManifold& manifold, ManifoldState& state);
    void dispatchTouches();

    // Bullet callbacks
    static void manifoldStarted(btPersistentManifold* const& manifold);
    static void manifoldEnded(btPersistentManifold* const& manifold);
    static PhysicsWorld* worldOf(const btPersistentManifold& manifold);
    static bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                             const btCollisionObjectWrapper* w1, int partId1, int index1);
    static Collider* colliderAt(const btCollisionObject* o, int child);
    static bool isMoving(const btCollisionObject* o);
    /// The rigid body a Bullet object moves with, if any.
    static Rigidbody* ownerOf(const btCollisionObject* o);
    static ColliderPair pairOf(const Collider& a, const Collider& b);
    bool pairIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    void refreshPair(const Collider& a, const Collider& b, bool ignore);

    World& m_world;
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_sphereBox;  // outlive the dispatcher that uses them
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_boxSphere;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;
    std::unique_ptr<PairFilter> m_filter;
    SeamSmoothing m_seams;

    // Registered components; each knows its index here. The links are cleared from both sides.
    std::vector<Rigidbody*> m_bodies;
    std::vector<Collider*> m_colliders;
    std::vector<ConstantForce*> m_forces;
    std::vector<Rigidbody*> m_moved;  // bodies Bullet moved in this step

    std::unordered_set<ColliderPair, ColliderPairHash> m_ignored;
    // Contact tracking costs nothing for resting pairs: Bullet says when a manifold gains its
    // first point and loses its last; only manifolds with points that do not touch yet (and
    // those of compound bodies) are examined after a step.
    std::unordered_map<const btPersistentManifold*, ManifoldState> m_manifolds;
    std::vector<const btPersistentManifold*> m_watch;
    std::vector<const btPersistentManifold*> m_ended;  // ended inside this step
    bool m_stepping = false;                           // inside Bullet's step
    std::vector<Touch> m_touches;                      // new this step, to dispatch

    struct BulletGlobals;
    std::unique_ptr<BulletGlobals> m_savedGlobals;  // Bullet's global callbacks, restored at the end
};

}  // namespace engine
