/*
 * Runs the player ball as a set of engine callbacks around a few shared flags. The first contact
 * sets m_isStart, which lets onPhysicsStep drive and steer the ball; later contacts go to split or
 * merge, which change Num, m_targetGoalIdx and m_ballScale together before starting a size tween.
 * The goal trigger sets m_isEnterGoal, after which a tween sequence moves the ball until
 * OnGoalMoveComplete hands it back to physics for the drop. Level, goal and tuning asset are
 * looked up at each use and may be null, so callers test them.
 */
#include "game/gameplay/PlayerBall.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/audio/Vibrator.h"
#include "game/gameplay/GameConfig.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Goal.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Numbes.h"
#include "game/gameplay/Trap.h"

namespace {

// The top value: a ball at 2048 merges no further, which keeps hole indices within 0 to 10, and it
// takes the fast goal run.
constexpr int kMaxNum = 2048;

/// round(log2 v), in single precision as the value's hole index is defined.
int log2Round(int v) { return static_cast<int>(std::lround(std::log(static_cast<float>(v)) / std::log(2.0f))); }

/// The current pointer position: the first finger's, when one is down.
std::optional<glm::vec2> pointerPosition(engine::World& world) {
    engine::Input* input = world.findSystem<engine::Input>();
    // No input system and no finger down both give an empty result, so callers keep the last known
    // position instead of jumping to zero.
    if (!input) return std::nullopt;
    std::vector<engine::Finger> fingers = input->fingers(false);
    if (fingers.empty()) return std::nullopt;
    return fingers.front().position;
}

}  // namespace

// ---- Look-ups ----

const GameConfig* PlayerBall::config() const {
    if (GameConfig) return GameConfig.get();
    return Numbes::Config(world());
}

Level* PlayerBall::level() const {
    // The ball's own level, never the controller's: while a level is being replaced the two differ.
    return gameObject().getComponentInParent<::Level>();
}

Goal* PlayerBall::goal() const {
    ::Level* l = level();
    // Null both when the ball has no level above it and when the level names no goal; value
    // changes then simply skip the wall.
    return l ? l->Goal.get() : nullptr;
}

engine::Transform* PlayerBall::ballTransform() const {
    engine::GameObject* o = BallTransform.get();
    return o ? &o->transform() : nullptr;
}

void PlayerBall::trace(const char* event) const {
    // Records Num as it is at the call, so split and merge trace after the change and report the
    // new value.
    engine::Trace::write(engine::TraceRecord("ball").add("event", event).add("num", Num));
}

void PlayerBall::fail() {
    if (GamePlay* play = GamePlay::Instance()) {
        play->GameFail();
    } else {
        engine::Log::warning("PlayerBall: no game controller to report the lost run to");
    }
}

// ---- Creation and presses ----

void PlayerBall::onStart() {
    Num = 2;
    float s = m_ballScale;
    // ChangeBall writes s only when it finds a look, so s is seeded with the current size and
    // keeps it otherwise.
    ChangeBall(2, s);
    m_lastBallScale = m_ballScale = s;
    if (engine::Transform* t = ballTransform()) t->setLocalScale(glm::vec3(s));
    // A value's hole index is log2(value) - 1, so the starting value 2 belongs to hole 0. The wall
    // and m_targetGoalIdx must change together.
    if (Goal* g = goal()) g->SetWallPosByIndex(0);
    m_targetGoalIdx = 0;
}

void PlayerBall::OnPress() {
    if (auto pos = pointerPosition(world())) LastScreenPos = *pos;
}

// On failure both the mesh and `scale` stay as they were. The size is only reported here; applying
// it, at once or by tween, is left to the caller.
void PlayerBall::ChangeBall(int num, float& scale) {
    const ::GameConfig* c = config();
    if (!c) {
        engine::Log::error("PlayerBall: no tuning asset for the look of " + std::to_string(num));
        return;
    }
    std::optional<Look> look = LookOf(world().assets(), c->GetBallTemplateByNum(num));
    if (!look) return;
    if (engine::MeshFilter* f = meshFilter.get()) f->mesh = look->mesh;
    scale = look->scale;
}

// ---- Physics step ----

void PlayerBall::onPhysicsStep() {
    engine::Rigidbody* rb = _rigidBody.get();
    engine::ConstantForce* cf = _constantForce.get();
    const ::GameConfig* c = config();
    if (!rb || !c) return;
    const glm::vec3 p = rb->position();

    // 1. Motion regime
    if (m_isEnterGoal) {
        // During the hops no force acts, as the tweens place the ball. Once IsEnterHole is set,
        // the downward force pulls it into the hole.
        if (cf) {
            cf->force = IsEnterHole ? glm::vec3(0.0f, -c->HoleForceDown, 0.0f) : glm::vec3(0.0f);
            cf->torque = glm::vec3(0.0f);
        }
    } else if (m_isStart && std::abs(p.x) < c->RoadMaxX) {
        if (cf) cf->force = glm::vec3(0.0f);
        // The cap is set before the spin is compared with it: the xDrag torque acts only while the
        // ball spins at _angleSpeed or faster.
        rb->setMaxAngularVelocity(_angleSpeed);
        if (cf)
            cf->torque =
                glm::length(rb->angularVelocity()) >= _angleSpeed ? glm::vec3(xDrag, 0.0f, 0.0f) : glm::vec3(0.0f);
        const glm::vec3 v = rb->velocity();
        // Forward speed is imposed anew each step, so collisions can't slow the run for long.
        // Upward speed is cut to zero so bumps don't launch the ball, while falling is kept.
        // Sideways speed is zero because steer moves the position directly.
        rb->setVelocity(glm::vec3(0.0f, std::min(v.y, 0.0f), _speed));
    } else {
        if (cf) {
            cf->force = glm::vec3(0.0f);
            cf->torque = glm::vec3(0.0f);
        }
        const glm::vec3 v = rb->velocity();
        // Before the first touch, or beyond the road's edge, only the forward motion stops; x and
        // y stay with physics so the ball can drop.
        rb->setVelocity(glm::vec3(v.x, v.y, 0.0f));
    }

    // 2. Steering; 3. the pointer position
    steer(p);
    if (auto pos = pointerPosition(world())) LastScreenPos = *pos;

    // 4. The water-fall camera takes over low down
    GamePlay* play = GamePlay::Instance();
    if (p.y <= c->FallDeadCameraY) {
        const glm::vec3 v = rb->velocity();
        // Below the camera height the ball may only sink or stay level; rises of up to 0.01 are
        // left alone.
        if (v.y > 0.01f) rb->setVelocity(glm::vec3(v.x, 0.0f, v.z));
        if (play && play->CMFallDead && play->CMFallDead->priority <= 5) play->SetFallDeadCamera();
    }

    // 5. Coming to rest in the water after the dead line
    if (!m_isEnterWater && play && play->IsFallDead && p.y <= c->FallDeadCameraMinY) {
        const glm::vec3 v = rb->velocity();
        rb->setVelocity(glm::vec3(v.x, v.y, 0.0f));
        // From here the tween alone moves the ball; a dynamic body would keep falling under
        // gravity against it.
        rb->setKinematic(true);
        const float scaleY = ballTransform() ? ballTransform()->localScale().y : 1.0f;
        // The resting height depends on size: with a y scale of 1.5 the ball's origin settles 0.3
        // below FallDeadCameraMinY.
        engine::tweenMoveY(transform(), c->FallDeadCameraMinY - 0.2f * scaleY, c->FallDeadBuoyancyDura)
            .ease(c->FallDeadBuoyancyCurve);
        m_isEnterWater = true;
        playEffect({}, c->SplashFx, glm::vec3(p.x, c->FallDeadCameraMinY, p.z));
        trace("water");
    }
}

void PlayerBall::steer(const glm::vec3& p) {
    if (m_isEnterGoal || !m_isStart) return;
    engine::Input* input = world().findSystem<engine::Input>();
    if (!input) return;
    std::vector<engine::Finger> fingers = input->fingers(false);
    if (fingers.empty()) return;
    const ::GameConfig* c = config();
    // The test uses the position before this step's move, so a drag can carry the ball over the
    // edge; after that steering stops.
    if (std::abs(p.x) > c->RoadMaxX) return;

    GamePlay* play = GamePlay::Instance();
    engine::Camera* camera = play && play->GameCamera ? play->GameCamera.get() : engine::Camera::main(world());
    if (!camera) return;
    // The same finger movement in pixels covers more world distance further from the camera, so
    // the conversion needs the ball's distance.
    const float d = glm::distance(camera->transform().position(), p);
    const float dx = engine::Input::worldStepDelta(fingers.front(), *camera, d).x;

    if (engine::Rigidbody* rb = _rigidBody.get()) rb->setPosition(glm::vec3(p.x + dx * InputFactorX, p.y, p.z));
    if (engine::GameObject* pivot = BallPivot.get())
        pivot->transform().rotate(glm::vec3(0, 0, 1), dx * c->BallDragRotate, true);
}

// ---- Contacts ----

void PlayerBall::onContact(const engine::Contact& contact) {
    if (!m_isStart) {
        if (auto pos = pointerPosition(world())) LastScreenPos = *pos;
        m_isStart = true;  // the first touch, normally the road, starts the run
    }
    engine::GameObject* other = contact.other.get();
    if (!other) return;
    if (!other->getComponent<Numbes>()) {
        engine::Component* otherCollider = contact.otherCollider.get();
        // The trap is looked for on the object of the collider that was touched, which may differ
        // from the contact's main object; that object serves when no collider is given.
        engine::GameObject& colliderObject = otherCollider ? otherCollider->gameObject() : *other;
        // IsSpliting makes repeated contacts with a trap count once: further touches are ignored
        // until the shrink ends.
        if (colliderObject.getComponent<Trap>() && !IsSpliting) {
            // The smallest value can't be halved. This check also guarantees split a value of at
            // least 4, so its hole index never goes below 0.
            if (Num <= 2) {
                fail();
                return;
            }
            split();
        }
        return;
    }
    merge(*other);
}

void PlayerBall::split() {
    // For Num 8, a is 3: the value becomes 4 and the wall moves to index 1, the hole of 4.
    const int a = log2Round(Num);
    Num = 1 << (a - 1);
    if (Goal* g = goal()) g->SetWallPosByIndex(a - 2);
    m_targetGoalIdx = a - 2;
    float s = m_ballScale;
    ChangeBall(Num, s);
    IsSpliting = true;
    // Stored before the tween starts, because starting it may complete the previous tween, whose
    // callback reads m_ballScale and Num.
    m_ballScale = s;
    startScaleTween(s, true);
    Vibrator::VibratorMedium();
    playEffect(_splitParticle, config() ? config()->SplitFx : engine::TemplateRef{}, transform().position());
    trace("split");
}

void PlayerBall::merge(engine::GameObject& numberBall) {
    Numbes* ball = numberBall.getComponent<Numbes>();
    if (!ball || ball->IsSplited || ball->IsDestroy) return;
    if (numberBall.getComponentInParent<::Level>() != level()) return;  // a ball of another level instance
    // The cap is tested first, so two balls of 2048 stay obstacles to each other.
    if (Num >= kMaxNum || ball->_index != Num) return;                  // another value: an ordinary obstacle
    // Switched off before the value changes, so the absorbed ball is out of play when the new
    // value takes effect.
    numberBall.setActive(false);
    // For Num 4, a is 2: the value becomes 8 and the wall moves to index 2. The last merge, 1024
    // to 2048, gives index 10.
    const int a = log2Round(Num);
    Num = 1 << (a + 1);
    if (Goal* g = goal()) g->SetWallPosByIndex(a);
    m_targetGoalIdx = a;
    float s = m_ballScale;
    ChangeBall(Num, s);
    m_ballScale = s;
    startScaleTween(s, false);
    playEffect(_mergeParticle, config() ? config()->MergeFx : engine::TemplateRef{}, transform().position());
    Vibrator::VibratorMedium();
    trace("merge");
}

void PlayerBall::startScaleTween(float scale, bool splitting) {
    // Only one size tween runs: the previous one ends now, its end callback with the new value.
    if (m_scaleTweener.alive()) m_scaleTweener.complete();
    engine::Transform* t = ballTransform();
    const ::GameConfig* c = config();
    if (!t || !c) return;
    // Advances with the physics steps, since the object being scaled also carries the collider.
    // The callbacks capture this, hence the link to the component.
    m_scaleTweener = engine::tweenScale(*t, scale, splitting ? c->BallSplitDura : c->BallScaleDura)
                         .ease(splitting ? c->BallSplitScaleCurve : c->BallMergeScaleCurve)
                         .physicsStep()
                         .link(this)
                         .onUpdate([this] { OnBallScaleUpdate(); })
                         .onComplete([this, splitting] {
                             if (splitting) {
                                 OnBallSplitComplete();
                             } else {
                                 OnBallScaleComplete();
                             }
                         });
}

void PlayerBall::OnBallScaleComplete() { m_lastBallScale = m_ballScale; }

// Ends the trap immunity first, so it is lifted even when no ball can be thrown off. The thrown
// ball's value is read from Num now, not when the split began.
void PlayerBall::OnBallSplitComplete() {
    IsSpliting = false;
    const ::GameConfig* c = config();
    if (!c) return;
    engine::TemplateRef tpl = c->GetBallTemplateByNum(Num);
    if (!tpl.valid()) return;
    ::Level* l = level();
    engine::GameObject* thrown = world().instantiate(tpl, l ? &l->gameObject() : nullptr);
    if (!thrown) return;
    thrown->transform().setPosition(transform().position());
    Numbes* ball = thrown->getComponent<Numbes>();
    if (!ball) return;
    ball->IsSplited = true;  // the player can never merge it back
    // The new ball starts at the player's own position, so their colliders overlap; ignoring the
    // pair comes before the impulse so that contact doesn't push them apart.
    if (engine::SphereCollider* own = Collider.get()) ball->Split(*own);
    if (engine::Rigidbody* rb = ball->Rigidbody.get()) {
        rb->setPosition(transform().position());
        rb->addForce(c->BallSplitForce, engine::ForceMode::Impulse);
        rb->addTorque(c->BallTorqueForce, engine::ForceMode::Impulse);
    }
}

// ---- Triggers and the goal run ----

void PlayerBall::onTriggerEnter(const engine::TriggerContact& entry) {
    engine::GameObject* volume = entry.other.get();
    if (!volume) return;
    if (volume->compareTag("Trap")) {
        // Other volumes tagged Trap do nothing here; ordinary traps act through onContact.
        if (volume->name() != "DeadLine") return;
        if (GamePlay* play = GamePlay::Instance()) play->IsFallDead = true;
        trace("fall");
        fail();
    } else if (volume->compareTag("Goal")) {
        if (volume->getComponentInParent<::Level>() != level()) return;  // the goal of another level instance
        if (!m_isEnterGoal) enterGoal();
    }
}

void PlayerBall::setCollidersEnabled(bool on) {
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>())
        c->setEnabled(on);
}

void PlayerBall::enterGoal() {
    const ::GameConfig* c = config();
    Goal* g = goal();
    engine::Transform* ball = ballTransform();
    // Checked before any state changes, so a goal run that can't start leaves the ball running as
    // before.
    if (!c || !g || !ball) {
        engine::Log::error("PlayerBall: the goal run needs the tuning asset, the level's goal and BallTransform");
        return;
    }
    m_isEnterGoal = true;
    trace("goal");
    // With the body kinematic and the colliders off, the tweens pass the ball through whatever
    // stands between the landing spots and the hole.
    if (engine::Rigidbody* rb = _rigidBody.get()) rb->setKinematic(true);
    setCollidersEnabled(false);

    const int t = m_targetGoalIdx;
    const bool fast = Num >= kMaxNum;
    const int step = fast ? 4 : 1;
    const float speed = fast ? c->GoalSpeedFast : c->GoalSpeed;
    const engine::Curve& yEase = fast ? c->GoalMoveYFastCurve : c->GoalMoveYCurve;
    m_goalMoveSeq = engine::tweenSequence();
    m_goalMoveSeq.link(this);
    glm::vec3 prev = ball->position();
    int i = 0;
    bool arrived = false;
    // Value 8 has t = 2 and hops to landing spots 0 and 1, then hole 2. Value 2048 has t = 10 and
    // step 4: spots 0, 4 and 8, then hole 10. There i jumps from 8 to 12, past t, and only the
    // arrived test keeps the loop going for the final hop.
    do {
        glm::vec3 target;
        if (i < t) {
            target = g->GetLandPos(i);
        } else {
            target = g->GetHolePos(t);
            arrived = true;
        }
        // Lifts the ball's centre by half its scale above the spot, so a scale of 2 gives 1 unit.
        target.y += ball->localScale().y * 0.5f;
        // The time follows from straight-line distance, so long and short hops keep one pace: 6
        // units at speed 12 take 0.5 s.
        const float duration = glm::distance(prev, target) / speed;
        // The three axes run together as one hop, with y on its own curve to shape the arc. The
        // roll hangs on the z tween alone so it is applied once per update.
        m_goalMoveSeq
            .append(engine::tweenMoveZ(*ball, target.z, duration).ease(c->GoalMoveZCurve).onUpdate([this] {
                OnGoalMoveUpdate();
            }))
            .join(engine::tweenMoveY(*ball, target.y, duration).ease(yEase))
            .join(engine::tweenMoveX(*ball, target.x, duration).ease(engine::Ease::Linear))
            .appendCallback([] { Vibrator::VibratorMedium(); });
        prev = target;
        i += step;
    } while (i <= t || !arrived);
    m_goalMoveSeq.appendCallback([this] { OnGoalMoveComplete(); });
    Vibrator::VibratorMedium();
}

void PlayerBall::OnGoalMoveUpdate() {
    // The ball rolls over while it hops.
    const ::GameConfig* c = config();
    if (!c) return;
    transform().rotate(glm::vec3(1, 0, 0), world().time().deltaTime() * c->GoalRoateSpeed, false);
}

void PlayerBall::OnGoalMoveComplete() {
    // Switches onPhysicsStep from no force to the downward pull; m_isEnterGoal stays set, so
    // neither running nor steering resumes.
    IsEnterHole = true;
    setCollidersEnabled(true);
    if (engine::Rigidbody* rb = _rigidBody.get()) {
        // Made dynamic before the speeds are set, as a kinematic body isn't driven by velocity.
        // The spin is cleared so the ball drops straight.
        rb->setKinematic(false);
        const ::GameConfig* c = config();
        rb->setVelocity(glm::vec3(0.0f, c ? -c->HoleStartSpeedY : 0.0f, 0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
    trace("hole");
    if (Goal* g = goal()) startRoutine(PlayGoalFx(g->GetHolePos(m_targetGoalIdx)));
    if (GamePlay* play = GamePlay::Instance()) {
        play->GameSuccess();
    } else {
        engine::Log::warning("PlayerBall: no game controller to report the won run to");
    }
}

// `pos` is taken by value because the routine outlives the call that started it.
engine::Routine PlayerBall::PlayGoalFx(glm::vec3 pos) {
    const ::GameConfig* c = config();
    co_await engine::waitSeconds(c ? c->GoalFxDelay : 0.0f);
    const glm::vec3 at = pos + glm::vec3(0.0f, c ? c->GoalFxOffsetY : 0.0f, 0.0f);
    // playEffect plays the level's own effect wherever it stands, so it has to be moved to the
    // hole first.
    if (engine::ParticleSystem* fx = _goalParticle.get()) fx->transform().setPosition(at);
    playEffect(_goalParticle, c ? c->GoalFx : engine::TemplateRef{}, at);
}

void PlayerBall::playEffect(const engine::ComponentRef<engine::ParticleSystem>& own, const engine::TemplateRef& pooled,
                            const glm::vec3& pos) {
    if (engine::ParticleSystem* fx = own.get()) {
        fx->play();
        return;
    }
    // Callers without a tuning asset pass an empty reference, which ends here with no effect.
    if (!pooled.valid()) return;
    ::Level* lvl = level();
    world().pool().spawn(pooled.path, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), lvl ? &lvl->gameObject() : nullptr);
}

void PlayerBall::Bind(engine::TypeRegistry& registry) {
    // Templates refer to these strings, not to the C++ members, so a changed string no longer
    // matches existing templates. meshFilter is inherited from Ball and registered here with the
    // rest.
    registry.component<PlayerBall>("PlayerBall")
        .field("meshFilter", &Ball::meshFilter)
        .field("xDrag", &PlayerBall::xDrag)
        .field("_speed", &PlayerBall::_speed)
        .field("_angleSpeed", &PlayerBall::_angleSpeed)
        .field("_goalParticle", &PlayerBall::_goalParticle)
        .field("_mergeParticle", &PlayerBall::_mergeParticle)
        .field("_splitParticle", &PlayerBall::_splitParticle)
        .field("_rigidBody", &PlayerBall::_rigidBody)
        .field("Collider", &PlayerBall::Collider)
        .field("_constantForce", &PlayerBall::_constantForce)
        .field("BallTransform", &PlayerBall::BallTransform)
        .field("BallPivot", &PlayerBall::BallPivot)
        .field("GameConfig", &PlayerBall::GameConfig)
        .field("InputFactorX", &PlayerBall::InputFactorX)
        .operation("OnBallScaleComplete", &PlayerBall::OnBallScaleComplete)
        .operation("OnBallSplitComplete", &PlayerBall::OnBallSplitComplete)
        .operation("OnGoalMoveComplete", &PlayerBall::OnGoalMoveComplete);
}
