/*
 * Mirrors the engine's bodies, colliders and constant forces into a Bullet world and steps it.
 * Solid colliders under a Rigidbody become its shape, while triggers and static colliders get a
 * collision object of their own. Each physicsStep copies changed transforms into Bullet,
 * simulates, copies moved bodies back, then turns new contact manifolds into touches and passes
 * these to the World's hooks. The synced poses kept on the components tell a change made by game
 * code from one made by Bullet. Bullet's contact hooks are process-wide, so static methods find
 * the right world from the objects involved.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyMotion.h"

namespace engine {
namespace {

// What a Bullet object's user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

// Everything is in one filter group; PairFilter alone decides which pairs collide.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
// PairFilter replaces Bullet's group test for pairs, but overlapSphere still goes through that
// test, and these two values let it find whatever is in the world.
constexpr int kMask = btBroadphaseProxy::AllFilter;

// A pair starts touching at this distance (m); it stays touching while Bullet keeps any point.
constexpr float kTouchDistance = 0.001f;

// Below these speeds for ~2 s a body falls asleep (Bullet's defaults, 0.8 m/s and 1 rad/s, stop
// slowly rolling balls).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// The kind is kept in Bullet's user index, which is -1 until set, so an object that was never
// tagged, such as the probe of overlapSphere, gives null here and in ownCollider instead of a bad
// cast.
Rigidbody* bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<Rigidbody*>(o->getUserPointer()) : nullptr;
}
Collider* ownCollider(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Bullet multiplies friction and bounciness of a pair; the engine takes their mean.
btScalar meanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // For 0.6 against 0.2 this gives 0.4, where the product would be 0.12.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar meanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // A bounciness of 0.5 on a floor with 0 gives 0.25; the product would be 0 and the bounce
    // would be lost.
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Drag in 1/s (v shrinks by 1 / (1 + drag × dt) per step) as Bullet's damping, which scales v by
// (1 - damping)^dt.
btScalar bulletDamping(float drag) {
    if (drag <= 0.0f) return 0.0f;
    // Solving (1 - damping)^dt = 1 / (1 + drag × dt) for the damping gives the line below. With
    // drag 1 and dt 0.02 the factor is 1 / 1.02 = 0.9804, its 50th power is 0.3715, and so the
    // damping is 0.6285. The match is exact for steps of 0.02 s.
    double dt = 0.02;
    return static_cast<btScalar>(1.0 - std::pow(1.0 / (1.0 + dt * drag), 1.0 / dt));
}

glm::vec3 colliderWorldPosition(const Collider& c) {
    const Transform& t = c.transform();
    // The centre is given in the collider's own space, so it has to go through the transform; a
    // zero centre is the object's position and spares that call.
    return c.center() == glm::vec3(0.0f) ? t.position() : t.transformPoint(c.center());
}

bool sameObjectAsBody(const Collider& c, const Rigidbody& rb) { return &c.gameObject() == &rb.gameObject(); }

}  // namespace

// The hook values found by the constructor, put back by the destructor. Worlds alive at the same
// time must go away in reverse order of their making: if the older one went first, it would
// restore the values from before both and leave the younger one without its hooks.
struct PhysicsWorld::BulletGlobals {
    ContactAddedCallback contactAdded = nullptr;
    ContactStartedCallback started = nullptr;
    ContactEndedCallback ended = nullptr;
    CalculateCombinedCallback friction = nullptr;
    CalculateCombinedCallback restitution = nullptr;
};

// Decides which Bullet objects may collide: never two static ones, never an ignored pair.
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(&w) {}
    // Bullet asks this when the bounds of two objects begin to overlap, not at every step, so a
    // change to the ignored pairs has to reach present pairs through refreshPair.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Kinematic bodies count as moving here, so two of them still form a pair and a trigger on
        // one can notice the other.
        if (!isMoving(a) && !isMoving(b)) return false;
        Rigidbody* ownerA = ownerOf(a);
        if (ownerA && ownerA == ownerOf(b)) return false;  // a body's trigger and the body itself
        // The emptiness test spares the walk over both collider lists while nothing is ignored.
        return world->m_ignored.empty() || !world->pairIgnored(a, b);
    }
    const PhysicsWorld* world;
};

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld(World& world)
    : m_world(world),
      m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                           m_config.get())),
      m_filter(std::make_unique<PairFilter>(*this)),
      m_savedGlobals(std::make_unique<BulletGlobals>()) {
    assert(!world.findSystem<PhysicsWorld>() && "one physics world per World");
    m_dynamics->setGravity(btVector3(0, -9.81f, 0));
    // Bounds of what sleeps or never moves are left alone: a moved static collider and a
    // teleported body get theirs refreshed where they move (syncColliders, teleport).
    m_dynamics->setForceUpdateAllAabbs(false);
    // A ball on a road piece: Bullet's sphere-box test instead of the general convex one.
    m_sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    m_boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    m_boxSphere->m_swapped = true;  // Bullet's own convention for the reversed pair
    // The order of the two types in a pair is not fixed, so both orders need an entry. The
    // dispatcher keeps bare pointers to the two functions, which this world owns.
    m_dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, m_sphereBox.get());
    m_dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, m_boxSphere.get());
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Bullet's contact hooks are process-wide; they are ours while this world lives.
    m_savedGlobals->contactAdded = gContactAddedCallback;
    m_savedGlobals->friction = gCalculateCombinedFrictionCallback;
    m_savedGlobals->restitution = gCalculateCombinedRestitutionCallback;
    m_savedGlobals->started = gContactStartedCallback;
    m_savedGlobals->ended = gContactEndedCallback;
    gContactAddedCallback = &PhysicsWorld::contactAdded;
    gContactStartedCallback = &PhysicsWorld::manifoldStarted;
    gContactEndedCallback = &PhysicsWorld::manifoldEnded;
    gCalculateCombinedFrictionCallback = &meanFriction;
    gCalculateCombinedRestitutionCallback = &meanRestitution;

    // From here on findSystem returns this world, so a component enabled later can join by itself;
    // the loops below are for those enabled before it existed.
    world.addSystem(this);
    // Whatever is already active joins: bodies first, so that colliders find them.
    for (Rigidbody* rb : world.findObjectsOfType<Rigidbody>()) {
        if (rb->isActiveAndEnabled()) addBody(*rb);
    }
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (c->isActiveAndEnabled() && !c->m_physics) addCollider(*c);
    }
    for (ConstantForce* f : world.findObjectsOfType<ConstantForce>()) {
        if (f->isActiveAndEnabled()) addConstantForce(*f);
    }
}

// Bodies go before colliders because removing a body places its colliders again, as static ones or
// under a body further up, and the last loop takes those out. The remove methods clear each
// component's m_physics, so a component disabled after this no longer reaches for the world.
PhysicsWorld::~PhysicsWorld() {
    m_world.removeSystem(this);
    while (!m_forces.empty())
        removeConstantForce(*m_forces.back());
    while (!m_bodies.empty())
        removeBody(*m_bodies.back());
    while (!m_colliders.empty())
        removeCollider(*m_colliders.back());
    m_dynamics->getPairCache()->setOverlapFilterCallback(nullptr);  // the filter goes first
    gContactAddedCallback = m_savedGlobals->contactAdded;
    gContactStartedCallback = m_savedGlobals->started;
    gContactEndedCallback = m_savedGlobals->ended;
    gCalculateCombinedFrictionCallback = m_savedGlobals->friction;
    gCalculateCombinedRestitutionCallback = m_savedGlobals->restitution;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(m_dynamics->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    m_dynamics->setGravity(toBt(g));
    // Bullet hands a new world gravity to its active bodies but passes over sleeping ones, so it
    // is set again on each body, which also wakes it.
    for (Rigidbody* rb : m_bodies)
        applyGravitySwitch(*rb);
}

// ---------------------------------------------------------------- membership

Rigidbody* PhysicsWorld::bodyFor(const Collider& c) const {
    // Takes the nearest Rigidbody going up from the collider's own object. A body that has not
    // joined this world, or has just left it, is passed over, so the search goes on to its
    // parents.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->m_physics == this) return rb;
    }
    return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.m_physics) return;
    c.m_physics = this;
    // The collider remembers its place in the list, so that removal needs no search.
    c.m_listIndex = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&c);
    place(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.m_physics != this) return;
    unplace(c, true);
    // The last entry fills the gap: removing A from [A, B, C] puts C in slot 0 and leaves [C, B].
    // Order in the list is therefore not kept.
    int i = c.m_listIndex;
    m_colliders[static_cast<size_t>(i)] = m_colliders.back();
    m_colliders[static_cast<size_t>(i)]->m_listIndex = i;
    m_colliders.pop_back();
    // Must follow the swap: when c is itself the last entry, the swap writes i back into its
    // index.
    c.m_listIndex = -1;
    c.m_physics = nullptr;
}

void PhysicsWorld::forgetCollider(const Collider& c) {
    std::uint64_t serial = c.id().serial;
    // Ignored pairs are kept by serial and outlast removeCollider, so a collider that is disabled
    // and returns still ignores the same partners. This is where they are dropped.
    std::erase_if(m_ignored, [&](const ColliderPair& p) { return p.a == serial || p.b == serial; });
}

void PhysicsWorld::replaceShape(Collider& c) {
    // The old shape is freed before the new one is made, which a mesh collider needs because it
    // reuses its arrays. The collider keeps its slot in m_colliders, so syncColliders may cause
    // this while walking the list.
    unplace(c, true);
    place(c);
}

// Gives a collider its Bullet form from scratch; it must not have one already. A solid collider
// under a body joins m_solid and the body is rebuilt around it, anything else gets an object of
// its own. The stored scale is what syncCollider later compares against, and the cleared
// m_poseCurrent makes the next step look at the collider in full.
void PhysicsWorld::place(Collider& c) {
    c.m_poseCurrent = false;
    Rigidbody* rb = bodyFor(c);
    c.m_body = rb;
    c.m_syncedScale = c.transform().lossyScale();
    c.m_sizeDirty = false;
    if (rb && !c.m_trigger) {
        c.m_shape = c.createShape(c.m_syncedScale, true);
        rb->m_solid.push_back(&c);
        rebuildBody(*rb);
    } else {
        makeOwnObject(c);
    }
}

// Reads m_body, m_trigger and m_syncedScale, so the caller must have set them. The shape is made
// as one that does not move with a body even for a trigger carried by a body, since syncCollider
// moves that object each time its pose changes.
void PhysicsWorld::makeOwnObject(Collider& c) {
    c.m_poseCurrent = false;
    c.m_shape = c.createShape(c.m_syncedScale, false);
    c.m_syncedPosition = colliderWorldPosition(c);
    c.m_syncedRotation = c.transform().rotation();
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.m_shape.get());
    o->setWorldTransform(toBt(c.m_syncedPosition, c.m_syncedRotation));
    o->setUserPointer(&c);
    o->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts of such an object but the solver does not push on them.
    if (c.m_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    int type = c.m_shape->getShapeType();
    // Bullet calls the contact-added hook just for pairs in which one object has the custom
    // material flag. Triggers push nothing and carried boxes move, so of the boxes only solid
    // static ones ask for seam smoothing.
    bool smoothBox = type == BOX_SHAPE_PROXYTYPE && !c.m_trigger && !c.m_body;
    if (smoothBox || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o->setCollisionFlags(flags);
    // A static object never wakes, so Bullet skips its pairs with sleeping bodies; a trigger
    // carried by a body stays awake to meet static colliders too.
    o->setActivationState(c.m_body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o->setFriction(c.m_friction);
    o->setRestitution(c.m_bounciness);
    m_dynamics->addCollisionObject(o.get(), kGroup, kMask);
    // A user index 2 of zero or more is read elsewhere as the sign that the object is in m_seams;
    // unplace and syncCollider rely on it.
    if (smoothBox) m_seams.add(*o);
    c.m_object = std::move(o);
}

void PhysicsWorld::unplace(Collider& c, bool rebuild) {
    if (c.m_object) {
        // Has to happen while the object is still in the broadphase, since its bounds there tell
        // which sleepers are near.
        wakeAround(*c.m_object);
        if (c.m_object->getUserIndex2() >= 0) m_seams.remove(*c.m_object);
        m_dynamics->removeCollisionObject(c.m_object.get());
        c.m_object.reset();
    } else if (c.m_body) {
        // A solid collider has no object of its own and lives on in the body's shape until that is
        // rebuilt. Without the rebuild the body must already be out of Bullet, as in removeBody.
        Rigidbody& rb = *c.m_body;
        std::erase(rb.m_solid, &c);
        if (rebuild) rebuildBody(rb);
    }
    // Freed last, once neither an object nor a body in Bullet points at it.
    c.m_shape.reset();
    c.m_body = nullptr;
    c.m_childIndex = -1;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.m_physics) return;
    // Set this early because bodyFor accepts only bodies of this world, and the search for joining
    // colliders below depends on it.
    rb.m_physics = this;
    rb.m_listIndex = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&rb);

    Transform& t = rb.transform();
    rb.m_syncedPosition = t.position();
    rb.m_syncedRotation = t.rotation();
    rb.m_motion = std::make_unique<Rigidbody::Motion>(rb, m_moved, toBt(rb.m_syncedPosition, rb.m_syncedRotation));
    rb.m_compound = std::make_unique<btCompoundShape>();
    // The empty compound stands in until rebuildBody picks the real shape, and the inertia left
    // out here is worked out by updateMass on the same path.
    btRigidBody::btRigidBodyConstructionInfo info(rb.m_mass, rb.m_motion.get(), rb.m_compound.get());
    rb.m_body = std::make_unique<btRigidBody>(info);
    rb.m_body->setUserPointer(&rb);
    rb.m_body->setUserIndex(kBodyObject);
    rb.m_body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    applyDamping(rb);
    if (rb.m_kinematic) {
        rb.m_body->setCollisionFlags(rb.m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.m_body->setActivationState(DISABLE_DEACTIVATION);
    }

    // Colliders already in the world that now belong to this body (they were static, or moved
    // with a body further up).
    std::vector<Collider*> joining;
    for (Collider* c : m_colliders) {
        if (c->m_body != &rb && bodyFor(*c) == &rb) joining.push_back(c);
    }
    for (Collider* c : joining) {
        // Takes the collider off its old body, which is rebuilt without it, or deletes its static
        // object. This clears m_body, so the new owner is written afterwards.
        unplace(*c, true);
        c->m_body = &rb;
        c->m_syncedScale = c->transform().lossyScale();
        if (c->m_trigger) {
            makeOwnObject(*c);
        } else {
            c->m_shape = c->createShape(c->m_syncedScale, true);
            rb.m_solid.push_back(c);
        }
    }
    // One rebuild after all colliders have joined; calling place for each of them would rebuild
    // the body once per collider.
    rebuildBody(rb);
    // Velocities stored in the component before it had a Bullet body take effect now. removeBody
    // zeroes them, so a body that leaves and comes back starts at rest unless given new ones.
    rb.m_body->setLinearVelocity(toBt(rb.m_pendingVelocity));
    rb.m_body->setAngularVelocity(toBt(rb.m_pendingAngularVelocity));
    capAngularSpeed(rb);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.m_physics != this) return;
    rb.m_pendingVelocity = glm::vec3(0.0f);
    rb.m_pendingAngularVelocity = glm::vec3(0.0f);
    std::vector<Collider*> leaving;
    // Gathers solids and carried triggers alike. The list is needed later because unplace clears
    // the m_body that links them to this body.
    for (Collider* c : m_colliders) {
        if (c->m_body == &rb) leaving.push_back(c);
    }
    // Out of Bullet first: the body may use a leaving collider's shape as its own.
    wakeAround(*rb.m_body);
    m_dynamics->removeRigidBody(rb.m_body.get());
    for (Collider* c : leaving)
        unplace(*c, false);
    std::erase(m_moved, &rb);
    // The Bullet body holds bare pointers to its compound and its motion state, so it goes before
    // them.
    rb.m_body.reset();
    rb.m_compound.reset();
    rb.m_motion.reset();
    rb.m_solid.clear();
    int i = rb.m_listIndex;
    m_bodies[static_cast<size_t>(i)] = m_bodies.back();
    m_bodies[static_cast<size_t>(i)]->m_listIndex = i;
    m_bodies.pop_back();
    rb.m_listIndex = -1;
    // Cleared before the colliders are placed again, so that bodyFor passes over this body and
    // looks further up.
    rb.m_physics = nullptr;
    // Its colliders fall to a body further up, or become static.
    for (Collider* c : leaving)
        place(*c);
}

void PhysicsWorld::addConstantForce(ConstantForce& f) {
    // A force is listed even if its object has no Rigidbody; syncBodies looks the body up at each
    // step, so the two components may be enabled in either order.
    if (f.m_physics) return;
    f.m_physics = this;
    f.m_listIndex = static_cast<int>(m_forces.size());
    m_forces.push_back(&f);
}

void PhysicsWorld::removeConstantForce(ConstantForce& f) {
    if (f.m_physics != this) return;
    int i = f.m_listIndex;
    m_forces[static_cast<size_t>(i)] = m_forces.back();
    m_forces[static_cast<size_t>(i)]->m_listIndex = i;
    m_forces.pop_back();
    f.m_listIndex = -1;
    f.m_physics = nullptr;
}

void PhysicsWorld::wakeAround(const btCollisionObject& o) {
    // Bullet leaves sleeping bodies where they are when what holds them moves or goes away.
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // An object that is not in the world has no bounds there, and nothing can rest on it.
    if (!proxy) return;
    struct Waker : btBroadphaseAabbCallback {
        explicit Waker(const btCollisionObject& s) : self(&s) {}
        bool process(const btBroadphaseProxy* p) override {
            auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
            Rigidbody* rb = bodyOf(other);
            // Static and kinematic objects do not sleep on a support, and the object itself is
            // left as it is.
            if (other != self && rb && !rb->m_kinematic && !other->isActive()) other->activate(true);
            return true;
        }
        const btCollisionObject* self;
    };
    Waker waker(o);
    // Resting contacts may leave a small gap, so the bounds grow by 5 cm on each side: a sleeper
    // whose bounds end 3 cm above the object is still woken.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    m_broadphase->aabbTest(proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, waker);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    // Must run after any change of m_solid. The body leaves Bullet and joins again, which drops
    // its pairs and contacts and makes PairFilter judge it anew with its present colliders.
    btRigidBody& body = *rb.m_body;
    if (body.isInWorld()) {
        wakeAround(body);
        m_dynamics->removeRigidBody(&body);
    }
    // The one collider on the body's own object, centred, is the body's shape; anything else
    // goes into a compound whose child i is m_solid[i].
    std::unique_ptr<btCompoundShape> old = std::move(rb.m_compound);
    if (rb.m_solid.size() == 1 && sameObjectAsBody(*rb.m_solid[0], rb) && rb.m_solid[0]->center() == glm::vec3(0.0f)) {
        Collider& c = *rb.m_solid[0];
        c.m_childIndex = 0;
        body.setCollisionShape(c.m_shape.get());
    } else {
        rb.m_compound = std::make_unique<btCompoundShape>();
        const Transform& bt = rb.transform();
        glm::quat inverse = glm::inverse(bt.rotation());
        glm::vec3 origin = bt.position();
        for (size_t i = 0; i < rb.m_solid.size(); ++i) {
            Collider& c = *rb.m_solid[i];
            c.m_childIndex = static_cast<int>(i);
            c.m_poseCurrent = false;
            // The child's pose relative to the body: for an unturned body at (10, 0, 0) and a
            // collider at (12, 1, 0) it is (2, 1, 0). Scale plays no part, since the shape was
            // already made at its world size.
            c.m_syncedPosition = inverse * (colliderWorldPosition(c) - origin);
            c.m_syncedRotation = inverse * c.transform().rotation();
            rb.m_compound->addChildShape(toBt(c.m_syncedPosition, c.m_syncedRotation), c.m_shape.get());
        }
        body.setCollisionShape(rb.m_compound.get());
    }
    // Kept until here because the Bullet body pointed at it up to the setCollisionShape above.
    old.reset();
    // Comes before addRigidBody, which sorts bodies into static and other ones by the flags that
    // updateMass settles.
    updateMass(rb);
    applyMaterial(rb);
    int group = kGroup;
    m_dynamics->addRigidBody(&body, group, kMask);
    // Comes after the add, since addRigidBody gives the world's gravity to a body whose no-gravity
    // flag is not set yet.
    applyGravitySwitch(rb);
    if (rb.m_kinematic) {
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.activate(true);
    }
}

void PhysicsWorld::updateMass(Rigidbody& rb) {
    btRigidBody& body = *rb.m_body;
    if (rb.m_kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet marks a massless body static, and a body added to the world while static is
        // never integrated again, even once it has mass: a kinematic body is not static.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body.getCollisionShape();
        bool empty = shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
                     static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0;
        // An empty compound keeps zero inertia, which Bullet treats as a body that no torque can
        // turn; it still moves with its mass.
        if (!empty) shape->calculateLocalInertia(rb.m_mass, inertia);
        body.setMassProps(rb.m_mass, inertia);
    }
    // setMassProps changes the local inertia alone; the world-space tensor used by the solver is
    // derived from it here.
    body.updateInertiaTensor();
}

void PhysicsWorld::applyMaterial(Rigidbody& rb) {
    // A body has one friction and bounciness: those of its first collider.
    if (rb.m_solid.empty()) return;
    // rebuildBody calls this too, so when the first collider leaves, the values of the next one
    // take over. With none left the last values stay.
    rb.m_body->setFriction(rb.m_solid[0]->m_friction);
    rb.m_body->setRestitution(rb.m_solid[0]->m_bounciness);
}

void PhysicsWorld::applyMaterial(Collider& c) {
    if (c.m_object) {
        c.m_object->setFriction(c.m_friction);
        c.m_object->setRestitution(c.m_bounciness);
    } else if (c.m_body) {
        applyMaterial(*c.m_body);
    }
}

void PhysicsWorld::applyGravitySwitch(Rigidbody& rb) {
    btRigidBody& body = *rb.m_body;
    // The flag stops Bullet from giving the body the world's gravity later, but the body also
    // stores a gravity of its own, so both have to change together. The wake at the end lets a
    // sleeping body feel the difference.
    if (rb.m_useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(m_dynamics->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.activate(true);
}

void PhysicsWorld::applyDamping(Rigidbody& rb) {
    rb.m_body->setDamping(bulletDamping(rb.m_drag), bulletDamping(rb.m_angularDrag));
}

void PhysicsWorld::setKinematic(Rigidbody& rb, bool on) {
    // Flags and mass change in place: the pair filter ignores Bullet's filter groups, so the body
    // keeps its pairs and contacts.
    btRigidBody& body = *rb.m_body;
    rb.m_kinematic = on;
    btTransform here = body.getWorldTransform();
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    if (on) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // In the next step Bullet asks the motion state where a kinematic body should be; an older
        // target would make it jump. The equal interpolation pose keeps Bullet from deriving a
        // velocity out of the switch.
        rb.m_motion->target = here;
        body.setInterpolationWorldTransform(here);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The forced form is needed because setActivationState does not leave
        // DISABLE_DEACTIVATION.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    updateMass(rb);
    // Follows updateMass because Bullet turns gravity into a force with the mass the body has at
    // that moment.
    applyGravitySwitch(rb);
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void PhysicsWorld::teleport(Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation) {
    btTransform to = toBt(position, rotation);
    // Recorded first, so that the next syncBodies does not take this pose for another change.
    rb.m_syncedPosition = position;
    rb.m_syncedRotation = rotation;
    if (rb.m_kinematic) {
        rb.m_motion->target = to;  // Bullet moves it there in the next step, pushing what is in the way
        return;
    }
    btRigidBody& body = *rb.m_body;
    // Velocities are kept. Both poses are written, as Bullet holds a second one for interpolation
    // that would otherwise still be at the old place.
    body.setWorldTransform(to);
    body.setInterpolationWorldTransform(to);
    m_dynamics->updateSingleAabb(&body);
    body.activate(true);
}

void PhysicsWorld::capAngularSpeed(Rigidbody& rb) {
    btRigidBody& body = *rb.m_body;
    btVector3 w = body.getAngularVelocity();
    btScalar speed = w.length();
    // Scaling keeps the axis of rotation: (0, 30, 40) has speed 50, and with a maximum of 25 it
    // becomes (0, 15, 20). The test for zero prevents a division by zero should the maximum be
    // negative.
    if (speed > rb.m_maxAngularVelocity && speed > 0.0f) body.setAngularVelocity(w * (rb.m_maxAngularVelocity / speed));
}

// ---------------------------------------------------------------- pair ignoring

PhysicsWorld::ColliderPair PhysicsWorld::pairOf(const Collider& a, const Collider& b) {
    std::uint64_t x = a.id().serial;
    std::uint64_t y = b.id().serial;
    // The smaller serial goes first, so 9 with 4 and 4 with 9 both give {4, 9} and one entry
    // serves both orders.
    return x < y ? ColliderPair{x, y} : ColliderPair{y, x};
}

bool PhysicsWorld::pairIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    // Objects with several colliders are ignored when every pair of their colliders is.
    auto collidersOf = [](const btCollisionObject* o, Collider* const*& first, size_t& count, Collider*& single) {
        if (Collider* c = ownCollider(o)) {
            single = c;
            first = &single;
            count = 1;
        } else if (Rigidbody* rb = bodyOf(o)) {
            first = rb->m_solid.data();
            count = rb->m_solid.size();
        } else {
            count = 0;
        }
    };
    // These live out here because the lambda may leave a list pointer aimed at them, which must
    // stay valid through the loops.
    Collider* singleA = nullptr;
    Collider* singleB = nullptr;
    Collider* const* listA = nullptr;
    Collider* const* listB = nullptr;
    size_t countA = 0;
    size_t countB = 0;
    collidersOf(a, listA, countA, singleA);
    collidersOf(b, listB, countB, singleB);
    // Without this the loops would find no pair that is still allowed and report an object with no
    // colliders as ignored.
    if (countA == 0 || countB == 0) return false;
    for (size_t i = 0; i < countA; ++i) {
        for (size_t j = 0; j < countB; ++j) {
            // One allowed pair is enough to keep the objects colliding: a body with colliders P
            // and Q still meets a floor F while only P with F is ignored.
            if (!m_ignored.contains(pairOf(*listA[i], *listB[j]))) return false;
        }
    }
    return true;
}

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    ColliderPair key = pairOf(a, b);
    // Asking for the state that already holds stops here and leaves the contacts and sleep of both
    // objects alone.
    if (ignore == m_ignored.contains(key)) return;
    // The set changes before refreshPair runs, since that and the filter it triggers both read it.
    if (ignore) {
        m_ignored.insert(key);
    } else {
        m_ignored.erase(key);
    }
    refreshPair(a, b, ignore);
}

bool PhysicsWorld::isIgnoring(const Collider& a, const Collider& b) const { return m_ignored.contains(pairOf(a, b)); }

void PhysicsWorld::refreshPair(const Collider& a, const Collider& b, bool ignore) {
    if (a.m_physics != this || b.m_physics != this) return;  // the filter applies when they join
    // A solid collider on a body is represented by that body's object, a trigger or static one by
    // its own.
    auto objectOf = [](const Collider& c) -> btCollisionObject* {
        if (c.m_object) return c.m_object.get();
        return c.m_body ? c.m_body->m_body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    // Two colliders of one body share an object and cannot form a pair, and an object outside the
    // broadphase has no pair to refresh.
    if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    // Adding a pair to the cache still goes through PairFilter, so one that remains barred for
    // another reason is not made.
    btOverlappingPairCache* cache = m_dynamics->getPairCache();
    btBroadphaseProxy* pa = oa->getBroadphaseHandle();
    btBroadphaseProxy* pb = ob->getBroadphaseHandle();
    if (ignore) {
        // An existing pair keeps its contacts; dropping it ends them.
        if (pairIgnored(oa, ob)) cache->removeOverlappingPair(pa, pb, m_dispatcher.get());
    } else if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
        // The broadphase only pairs objects when their bounds start to overlap: re-pair at once.
        cache->addOverlappingPair(pa, pb);
        oa->activate(true);
        ob->activate(true);
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::physicsStep(float step) {
    // Held bodies are settled first. Bodies are synced before colliders because a compound child's
    // pose is measured against its body's transform, and seams come after the colliders because
    // moved boxes change them.
    holdBodies();
    syncBodies();
    syncColliders();
    m_seams.update();
    // Emptied right before the simulation, so that writeBack sees just the bodies this step adds.
    m_moved.clear();
    // While this is set, manifoldEnded puts off its clean-up, since a contact may end and start
    // again within the step.
    m_stepping = true;
    // Zero substeps makes Bullet take a single step of exactly this length, with no time carried
    // over to the next call.
    m_dynamics->stepSimulation(step, 0, step);
    m_stepping = false;
    // Poses are written back before the touches go out, so the hooks find transforms that already
    // show the result of the step.
    writeBack();
    collectTouches();
    dispatchTouches();
}

void PhysicsWorld::holdBodies() {
    // Asked once for the whole step; while nothing is held, the question per object is skipped.
    const bool anyHeld = m_world.anyHeld();
    for (Rigidbody* rb : m_bodies) {
        if (!rb->m_body) continue;
        const bool held = anyHeld && m_world.isHeld(rb->gameObject());
        // Acts on changes alone, so a body that stays held or free keeps its activation state and
        // its sleep timer.
        if (held == rb->m_held) continue;
        rb->m_held = held;
        // A body out of the simulation keeps its velocities and takes them up again when let go.
        if (held) {
            rb->m_body->forceActivationState(DISABLE_SIMULATION);
        } else {
            // The forced form is the way out of DISABLE_SIMULATION: activate does not leave that
            // state, which is also why the wake calls elsewhere do not free a held body.
            rb->m_body->forceActivationState(rb->m_kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            rb->m_body->activate(true);
        }
    }
}

void PhysicsWorld::syncBodies() {
    for (Rigidbody* rb : m_bodies) {
        const Transform& t = rb->transform();
        glm::vec3 position = t.position();
        glm::quat rotation = t.rotation();
        // An exact comparison works because writeBack stores the pose as read back from the
        // Transform. A difference therefore means that something else moved the object since.
        if (position != rb->m_syncedPosition || rotation != rb->m_syncedRotation) teleport(*rb, position, rotation);
        // Kept for examine, which reports the speed of approach; after the step the solver has
        // already changed it.
        rb->m_stepStartVelocity = toGlm(rb->m_body->getLinearVelocity());
    }
    for (ConstantForce* f : m_forces) {
        // A zero force must not reach the activate below, or the body could not fall asleep.
        // Bullet clears forces after a step, so the others are applied again each time.
        if (f->force == glm::vec3(0.0f) && f->torque == glm::vec3(0.0f)) continue;
        Rigidbody* rb = f->gameObject().getComponent<Rigidbody>();
        if (!rb || !rb->m_body || rb->m_kinematic) continue;
        rb->m_body->applyCentralForce(toBt(f->force));
        rb->m_body->applyTorque(toBt(f->torque));
        rb->m_body->activate(true);
    }
}

void PhysicsWorld::syncColliders() {
    for (Collider* c : m_colliders) {
        const Transform& t = c->transform();
        // Nothing moved, turned or resized it since the last step: Bullet has it where it is.
        if (c->m_poseCurrent && !c->m_sizeDirty && t.changeCount() == c->m_syncedChanges) continue;
        if (!syncCollider(*c)) continue;  // made anew: synced again at the next step
        // Read both so that the next change to it or above it is counted (see changeCount).
        t.localToWorld();
        t.rotation();
        // Stored after a complete sync. A collider that was rebuilt skips this and keeps the
        // m_poseCurrent that place cleared, so it is examined again whatever its change count
        // says.
        c->m_syncedChanges = t.changeCount();
        c->m_poseCurrent = true;
    }
}

bool PhysicsWorld::syncCollider(Collider& c) {
    const Transform& t = c.transform();
    glm::vec3 scale = t.lossyScale();
    bool resized = c.m_sizeDirty || scale != c.m_syncedScale;
    if (resized) {
        c.m_sizeDirty = false;
        c.m_syncedScale = scale;
        // The shape is changed in place if its type allows it. If not, the collider is placed
        // anew, and returning false tells the caller that the work below does not apply to the new
        // shape.
        if (!c.resizeShape(*c.m_shape, scale)) {
            replaceShape(c);
            return false;
        }
    }
    if (c.m_object) {
        glm::vec3 position = colliderWorldPosition(c);
        glm::quat rotation = t.rotation();
        // A resize counts as a move too, since the bounds in the broadphase must grow or shrink
        // with the shape.
        if (resized || position != c.m_syncedPosition || rotation != c.m_syncedRotation) {
            c.m_syncedPosition = position;
            c.m_syncedRotation = rotation;
            if (!c.m_body) wakeAround(*c.m_object);  // what rested on it where it was
            c.m_object->setWorldTransform(toBt(position, rotation));
            m_dynamics->updateSingleAabb(c.m_object.get());
            if (!c.m_body) wakeAround(*c.m_object);  // what it now meets
            // Marks the seams as out of date; physicsStep updates them after this pass and before
            // the simulation.
            if (c.m_object->getUserIndex2() >= 0) m_seams.changed();
        }
        return true;
    }
    Rigidbody& rb = *c.m_body;
    // Without a compound the collider's shape is the body's own shape and there is no child pose
    // to update, so only a new size matters below.
    if (rb.m_compound) {
        const Transform& bt = rb.transform();
        glm::quat inverse = glm::inverse(bt.rotation());
        glm::vec3 position = inverse * (colliderWorldPosition(c) - bt.position());
        glm::quat rotation = inverse * t.rotation();
        // The relative pose comes out of two world poses and carries rounding noise as the body
        // moves; exact tests would wake it and redo its mass again and again. The absolute value
        // treats q and -q as the same turn, and the limit is about 0.16 degrees. The comparison is
        // with the last applied pose, so slow drift adds up until it is applied.
        if (resized || glm::length(position - c.m_syncedPosition) > 1e-5f ||
            std::abs(glm::dot(rotation, c.m_syncedRotation)) < 1.0f - 1e-6f) {
            c.m_syncedPosition = position;
            c.m_syncedRotation = rotation;
            rb.m_compound->updateChildTransform(c.m_childIndex, toBt(position, rotation), true);
            // A shifted child changes the inertia and bounds of the body just as a resized one
            // does, so both take the path below.
            resized = true;
        }
    }
    if (resized) {
        updateMass(rb);
        m_dynamics->updateSingleAabb(rb.m_body.get());
        rb.m_body->activate(true);
    }
    return true;
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : m_moved) {
        // Caps the spin the simulation just produced, before the hooks or the next step can see
        // it.
        capAngularSpeed(*rb);
        const btTransform& t = rb->m_body->getWorldTransform();
        Transform& tr = rb->transform();
        tr.setPosition(toGlm(t.getOrigin()));
        tr.setRotation(toGlm(t.getRotation()));
        // Read back from the Transform and not from Bullet, because a round trip through a parent
        // can alter the last digits. Storing Bullet's values would make syncBodies see a move and
        // teleport the body at the next step.
        rb->m_syncedPosition = tr.position();
        rb->m_syncedRotation = tr.rotation();
    }
}

// ---------------------------------------------------------------- contacts

Collider* PhysicsWorld::colliderAt(const btCollisionObject* o, int child) {
    // An own object stands for one collider whatever the index says; for a static mesh the index
    // is a triangle number and must not be looked up below.
    if (Collider* c = ownCollider(o)) return c;
    Rigidbody* rb = bodyOf(o);
    if (!rb || rb->m_solid.empty()) return nullptr;
    if (!rb->m_compound) return rb->m_solid[0];
    // rebuildBody gives child i of the compound the same place as m_solid[i], so Bullet's child
    // index can be used directly. An index of -1 means that Bullet named no child.
    if (child < 0 || child >= static_cast<int>(rb->m_solid.size())) return nullptr;
    return rb->m_solid[static_cast<size_t>(child)];
}

Rigidbody* PhysicsWorld::ownerOf(const btCollisionObject* o) {
    // For a trigger this is the body that carries it, which lets PairFilter keep a body and its
    // own triggers apart.
    if (Rigidbody* rb = bodyOf(o)) return rb;
    const Collider* c = ownCollider(o);
    return c ? c->m_body : nullptr;
}

bool PhysicsWorld::isMoving(const btCollisionObject* o) {
    if (bodyOf(o)) return true;
    const Collider* c = ownCollider(o);
    return c && c->m_body;  // a trigger carried by a body
}

PhysicsWorld* PhysicsWorld::worldOf(const btPersistentManifold& manifold) {
    // Looking at one of the two objects is enough, since a pair forms within a single world.
    const btCollisionObject* o = manifold.getBody0();
    if (Rigidbody* rb = bodyOf(o)) return rb->m_physics;
    if (Collider* c = ownCollider(o)) return c->m_physics;
    return nullptr;  // another Bullet world's object
}

void PhysicsWorld::manifoldStarted(btPersistentManifold* const& manifold) {
    PhysicsWorld* w = worldOf(*manifold);
    if (!w) return;
    // Called when a manifold gets its first point. Nothing is reported yet: the manifold is put on
    // the watch list, and collectTouches examines it once the step is over.
    auto [it, inserted] = w->m_manifolds.try_emplace(manifold);
    ManifoldState& state = it->second;
    if (!inserted && state.ended && state.a == manifold->getBody0() && state.b == manifold->getBody1()) {
        // Some of Bullet's algorithms (sphere against sphere) empty their manifold at every pass:
        // points gone and back within one step are the same touch.
        state.ended = false;
        return;
    }
    // Bullet reuses manifold memory, so a known address may now stand for another pair. That is
    // why both objects were compared above and why the old state is wiped here.
    state = ManifoldState{};
    state.a = manifold->getBody0();
    state.b = manifold->getBody1();
    state.watched = true;
    w->m_watch.push_back(manifold);
}

void PhysicsWorld::manifoldEnded(btPersistentManifold* const& manifold) {
    // The pair separated (or was dropped): the next touch is reported anew. Inside a step this
    // is final only if the manifold has not restarted by the end of the step.
    PhysicsWorld* w = worldOf(*manifold);
    if (!w) return;
    auto it = w->m_manifolds.find(manifold);
    if (it == w->m_manifolds.end()) return;
    // Outside a step, for instance when an object is taken out, no restart can follow within the
    // same pass, so the entry goes at once.
    if (!w->m_stepping) {
        w->m_manifolds.erase(it);
        return;
    }
    it->second.ended = true;
    w->m_ended.push_back(manifold);
}

// Reports a touch once, when it begins: a simple manifold leaves the watch list as soon as it has
// touched and returns only after it has ended and started again.
void PhysicsWorld::collectTouches() {
    m_touches.clear();
    for (const btPersistentManifold* manifold : m_ended) {
        auto it = m_manifolds.find(manifold);
        // The flag is looked at again because manifoldStarted may have cleared it after the
        // manifold was put on this list.
        if (it != m_manifolds.end() && it->second.ended) m_manifolds.erase(it);
    }
    m_ended.clear();
    // Packs the list in place: if Q in [P, Q, R] has now touched, R moves into its slot and the
    // resize leaves [P, R].
    size_t keep = 0;
    for (size_t i = 0; i < m_watch.size(); ++i) {
        const btPersistentManifold* manifold = m_watch[i];
        auto it = m_manifolds.find(manifold);
        if (it == m_manifolds.end() || !it->second.watched) continue;  // ended meanwhile
        ManifoldState& state = it->second;
        examine(*manifold, state);
        // A compound body's manifold may gain another collider pair later: keep watching it.
        if (!state.touching || !state.compound.empty()) {
            m_watch[keep++] = manifold;
        } else {
            state.watched = false;
        }
    }
    m_watch.resize(keep);
}

void PhysicsWorld::examine(const btPersistentManifold& manifold, ManifoldState& state) {
    int points = manifold.getNumContacts();
    if (points == 0) return;
    const btCollisionObject* oa = manifold.getBody0();
    const btCollisionObject* ob = manifold.getBody1();
    Rigidbody* ra = bodyOf(oa);
    Rigidbody* rbb = bodyOf(ob);
    // Without a compound on either side the points all belong to one collider pair, so a single
    // pass of the loop below covers it.
    bool compound = (ra && ra->m_compound) || (rbb && rbb->m_compound);
    // One manifold may hold points of several compound children: each collider pair once.
    for (int p = 0; p < (compound ? points : 1); ++p) {
        const btManifoldPoint& first = manifold.getContactPoint(p);
        Collider* ca = colliderAt(oa, first.m_index0);
        Collider* cb = colliderAt(ob, first.m_index1);
        // A point whose child index fits no collider cannot be reported.
        if (!ca || !cb) continue;
        ColliderPair key = pairOf(*ca, *cb);
        // The pairs already reported for this manifold are remembered until it ends, which is what
        // allows it to stay on the watch list.
        if (compound && std::find(state.compound.begin(), state.compound.end(), key) != state.compound.end()) continue;
        // A pair counts once it really touches: Bullet keeps points up to ~2 cm apart, and a
        // fast or bouncy body can be stopped by such a point before it gets any closer, so a
        // point the solver pushed on counts as well.
        const btManifoldPoint* deepest = nullptr;
        bool pushed = false;
        // Looks through the points of this pair for the closest one and for a push by the solver
        // on any of them.
        for (int q = 0; q < points; ++q) {
            const btManifoldPoint& pt = manifold.getContactPoint(q);
            if (compound && (colliderAt(oa, pt.m_index0) != ca || colliderAt(ob, pt.m_index1) != cb)) continue;
            if (!deepest || pt.getDistance() < deepest->getDistance()) deepest = &pt;
            pushed |= pt.getAppliedImpulse() > 0.0f;
        }
        // A gap of 0.0008 m counts as a touch, one of 0.004 m only if the solver pushed there.
        // Triggers get no push, so for them the distance alone decides.
        if (!deepest || (deepest->getDistance() > kTouchDistance && !pushed)) continue;
        // Marked before the check for reacting bodies, so that a pair which reports nothing is not
        // examined again at each step.
        state.touching = true;
        if (compound) state.compound.push_back(key);

        bool trigger = ca->m_trigger || cb->m_trigger;
        bool dynamicA = ra && !ra->m_kinematic;
        bool dynamicB = rbb && !rbb->m_kinematic;
        if (!trigger && !dynamicA && !dynamicB) continue;  // nothing reacts: no contact
        Touch t;
        t.trigger = trigger;
        t.colliderA = ca;
        t.colliderB = cb;
        t.objectA = &ca->gameObject();
        t.objectB = &cb->gameObject();
        // The body's object is noted only if it is not the collider's own object, which would
        // otherwise be told twice.
        if (ca->m_body && &ca->m_body->gameObject() != &ca->gameObject()) t.bodyA = &ca->m_body->gameObject();
        if (cb->m_body && &cb->m_body->gameObject() != &cb->gameObject()) t.bodyB = &cb->m_body->gameObject();
        // Halfway between the two surfaces, so that both sides are told the same point. Bullet's
        // normal points from B towards A, which is the way A is pushed; B gets the opposite when
        // the touch is sent.
        t.point = toGlm((deepest->getPositionWorldOnA() + deepest->getPositionWorldOnB()) * 0.5f);
        t.normalOnA = toGlm(deepest->m_normalWorldOnB);
        // A collider without a body is static and counts as standing still. For A falling at 5 m/s
        // onto a static B, A is told (0, -5, 0) and B (0, 5, 0).
        glm::vec3 va = ca->m_body ? ca->m_body->m_stepStartVelocity : glm::vec3(0.0f);
        glm::vec3 vb = cb->m_body ? cb->m_body->m_stepStartVelocity : glm::vec3(0.0f);
        t.velocityAMinusB = va - vb;
        m_touches.push_back(t);
    }
}

void PhysicsWorld::dispatchTouches() {
    // Hooks may switch colliders and bodies; everything they need was copied out of Bullet.
    std::vector<Touch> touches;
    touches.swap(m_touches);
    auto send = [&](const ObjectRef& target, const ObjectRef& body, auto&& hook) {
        // Asked just before each hook, because an earlier one may have destroyed the object; it is
        // then skipped.
        if (GameObject* o = target.get()) hook(*o);
        if (GameObject* o = body.get()) hook(*o);
    };
    for (const Touch& t : touches) {
        if (t.trigger) {
            // Each side is told about the other one first and its own collider last, so the two
            // records are mirror images.
            TriggerContact onA{t.objectB, t.colliderB, t.colliderA};
            TriggerContact onB{t.objectA, t.colliderA, t.colliderB};
            send(t.objectA, t.bodyA, [&](GameObject& o) { m_world.dispatchTrigger(o, onA); });
            send(t.objectB, t.bodyB, [&](GameObject& o) { m_world.dispatchTrigger(o, onB); });
        } else {
            Contact onA{t.objectB, t.colliderB, t.colliderA, t.point, t.normalOnA, t.velocityAMinusB};
            Contact onB{t.objectA, t.colliderA, t.colliderB, t.point, -t.normalOnA, -t.velocityAMinusB};
            send(t.objectA, t.bodyA, [&](GameObject& o) { m_world.dispatchContact(o, onA); });
            send(t.objectB, t.bodyB, [&](GameObject& o) { m_world.dispatchContact(o, onB); });
        }
    }
    // Hands the emptied list back with its memory, so that later steps need not allocate it again.
    m_touches.swap(touches);
    m_touches.clear();
}

bool PhysicsWorld::contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                                const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // Tries one side of the contact as the smoothed one and tells whether that side carries the
    // flag. The world is reached through the collider because the hook is static and serves all
    // worlds.
    auto smooth = [&](const btCollisionObjectWrapper* self, const btCollisionObjectWrapper* other, int partId,
                      int index, bool selfIsB) {
        const btCollisionObject* o = self->getCollisionObject();
        if (!(o->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)) return false;
        Collider* c = ownCollider(o);
        if (!c || !c->m_physics) return false;
        if (self->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            c->m_physics->m_seams.correct(cp, *self, *other, selfIsB);
        } else if (self->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
            SeamSmoothing::correctTriangle(cp, *self, *other, partId, index, selfIsB);
        }
        return true;
    };
    // The second side gets its turn only if the first was not flagged, so a contact is corrected
    // at most once.
    if (!smooth(w1, w0, partId1, index1, true)) smooth(w0, w1, partId0, index0, false);
    return false;
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                bool hitTriggers) const {
    float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    // The direction may have any length above zero: (0, 0, 2) with a distance of 10 ends 10 m
    // along z, not 20.
    glm::vec3 to = origin + direction / length * maxDistance;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, bool triggers)
            : ClosestRayResultCallback(a, b), hitTriggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Collider* c = ownCollider(o);
            // Refused before the shape is tested, so a trigger in front does not hide the solid
            // object behind it.
            if (c && c->isTrigger() && !hitTriggers) return false;
            return bodyOf(o) || c;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound this is the index of the child that was hit; a simple shape comes
            // without local information. Bullet calls this for hits closer than the last, so the
            // value left at the end belongs to the closest.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        bool hitTriggers;
        int child = -1;
    };
    Callback cb(toBt(origin), toBt(to), hitTriggers);
    m_dynamics->rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    Collider* c = colliderAt(cb.m_collisionObject, cb.child);
    if (!c) return std::nullopt;
    RaycastHit hit;
    hit.collider = c;
    hit.object = &c->gameObject();
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The fraction runs along the ray from origin to end: 0.25 of a 10 m ray is 2.5 m.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, bool hitTriggers) const {
    // A zero or negative radius becomes a tiny sphere, so such a call acts as a test of the point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // Lives on the stack and is not added to the world, so it takes part in no pairs and leaves no
    // contacts behind.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // A positive distance is a gap between the surfaces, not an overlap.
            if (cp.getDistance() > 0.0f) return 0;
            // Bullet may put the probe on either side, so the other object and its child index are
            // picked to match.
            bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
            Collider* c = colliderAt(other->getCollisionObject(), probeFirst ? index1 : index0);
            // One collider can yield several contact points but is listed once; the search through
            // the results is linear.
            if (c && (hitTriggers || !c->isTrigger()) && std::find(found.begin(), found.end(), c) == found.end()) {
                found.push_back(c);
            }
            return 0;
        }
        const btCollisionObject* probe = nullptr;
        bool hitTriggers = false;
        std::vector<Collider*> found;
    };
    Callback cb;
    cb.probe = &probe;
    cb.hitTriggers = hitTriggers;
    m_dynamics->contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
