/*
 * Turns two touching number balls of equal value into one of twice the value, and lets a ball
 * thrown off by the player pass through it for a while. A contact leads to mergeWith, which marks
 * both balls, takes them out of the simulation, creates the successor hidden and plays a tween
 * that swaps them at the meeting point. Split runs separately: it switches one collision pair off
 * and leaves a routine to switch it on again. Both paths work through the references that onCreate
 * fills.
 */
#include "game/gameplay/Numbes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Level.h"

namespace {
constexpr const char* kShippedConfig = "Config/GameConfig";
}

float Numbes::Scale() const { return transform().localScale().y; }

const GameConfig* Numbes::Config(engine::World& world) {
    if (GamePlay* play = GamePlay::Instance(); play && play->GameConfig) return play->GameConfig.get();
    std::shared_ptr<GameConfig> config = world.assets().load<GameConfig>(kShippedConfig);
    return config.get();
}

void Numbes::onCreate() {
    Rigidbody = gameObject().getComponent<engine::Rigidbody>();
    Collider = gameObject().getComponent<engine::Collider>();
}

void Numbes::Split(const engine::Collider& playerCol) {
    engine::PhysicsWorld* physics = world().findSystem<engine::PhysicsWorld>();
    engine::Collider* own = Collider.get();
    if (!physics || !own) return;
    physics->ignoreCollision(playerCol, *own, true);
    startRoutine(ignorePlayerFor(engine::ComponentRef<engine::Collider>(&playerCol)));
}

// The player's collider is held as a reference over the wait, and everything is looked up again
// afterwards: a level replaced within the 3 s then ends in the null check instead of a stale
// pointer.
engine::Routine Numbes::ignorePlayerFor(engine::ComponentRef<engine::Collider> playerCol) {
    co_await engine::waitSeconds(kSplitIgnoreSeconds);
    engine::PhysicsWorld* physics = world().findSystem<engine::PhysicsWorld>();
    engine::Collider* player = playerCol.get();
    engine::Collider* own = Collider.get();
    if (physics && player && own) physics->ignoreCollision(*player, *own, false);
}

void Numbes::onContact(const engine::Contact& contact) {
    // Both partners can get a report of the same touch; the flag that mergeWith sets on the two
    // makes the second report return here. A ball of 2048 has no successor and stops here too.
    if (IsDestroy || _index > 2047) return;
    engine::GameObject* other = contact.other.get();
    if (!other || !other->compareTag("Index")) return;
    Numbes* ball = other->getComponent<Numbes>();
    if (!ball || ball == this || ball->_index != _index) return;
    // Two copies of a level may meet for a moment while one replaces the other; their balls
    // never merge, or the survivor would wait for good on a partner that is destroyed.
    if (ball->gameObject().getComponentInParent<Level>() != gameObject().getComponentInParent<Level>()) return;
    mergeWith(*ball);
}

void Numbes::mergeWith(Numbes& other) {
    const GameConfig* config = Config(world());
    if (!config) return;
    // The template one position further on is the ball of twice the value.
    const int idx = static_cast<int>(std::lround(std::log(static_cast<float>(_index)) / std::log(2.0f)));
    // Position 0 belongs to value 2, so the logarithm already points one place past the own value:
    // 8 gives 3, the place of 16. The quotient is rounded because single precision can land just
    // below the whole number, and truncation would then pick the ball's own value.
    std::optional<engine::TemplateRef> tpl = config->GetBallTemplateByIndex(idx);
    if (!tpl) return;

    IsDestroy = true;
    other.IsDestroy = true;
    const glm::vec3 m = 0.5f * (transform().position() + other.transform().position());
    for (Numbes* b : {this, &other}) {
        if (engine::Rigidbody* rb = b->Rigidbody.get()) {
            rb->setEnabled(false);  // out of the simulation now; the component goes at the frame's end
            world().destroy(rb);
        }
    }

    // The successor goes under the same parent, which keeps it in the level that onContact
    // compares before a later merge.
    engine::GameObject* parent =
        gameObject().transform().parent() ? &gameObject().transform().parent()->gameObject() : nullptr;
    engine::GameObject* born = world().instantiate(*tpl, parent);
    if (!born) return;
    float r = 0.5f;
    if (auto* sphere = born->getComponent<engine::SphereCollider>()) r = sphere->radius();
    const float s = born->transform().localScale().y;
    // Keeps the meeting point at least 5 units above the height where the new ball would rest on y
    // = 0: radius 0.5 and scale 2 give 0.5 · 2 + 5 = 6, so balls touching at y = 1 rise to 6 as
    // they close in.
    const glm::vec3 meet(m.x, std::max(m.y, r * s + 5.0f), m.z);
    born->transform().setPosition(meet);
    born->setActive(false);

    const float dura = config->BallMergeAttractDura;
    const glm::vec3 force = config->BallItemMergeForce;
    const glm::vec3 torque = config->BallTorqueForce;
    // The callback runs after the flight, when any of the three objects may be gone, so it
    // captures references and tests each one.
    engine::ObjectRef self = gameObject().ref(), mate = other.gameObject().ref(), child = born->ref();
    engine::tweenSequence()
        .append(engine::tweenMove(transform(), meet, dura))
        .join(engine::tweenMove(other.transform(), meet, dura))
        .appendCallback([self, mate, child, force, torque] {
            if (self) self->setActive(false);
            if (mate) mate->setActive(false);
            engine::GameObject* b = child.get();
            if (!b) return;
            b->setActive(true);
            if (auto* rb = b->getComponent<engine::Rigidbody>()) {
                rb->addForce(force, engine::ForceMode::Impulse);
                rb->addTorque(torque, engine::ForceMode::Impulse);
            }
        });
}

void Numbes::Bind(engine::TypeRegistry& registry) {
    registry.component<Numbes>("Numbes")
        .field("meshFilter", &Ball::meshFilter)
        .field("_index", &Numbes::_index)
        .field("IsSplited", &Numbes::IsSplited);
}
