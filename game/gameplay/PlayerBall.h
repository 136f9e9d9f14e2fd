#pragma once
// The ball the player steers. It carries a value `Num` (a power of two from 2 to 2048) and looks
// like the number ball of that value. Every physics step it rolls forward at `_speed` once it has
// touched the road, moves sideways with the finger, and watches its height for the fall into the
// water. Touching a number ball of its own value doubles the value and grows the ball; a trap
// halves it, shrinks the ball and throws off a number ball of the new value (at value 2 the run is
// lost). Entering the goal's trigger starts the goal run: hops along the goal's landing spots to
// the hole of its value and a drop into it, which wins the run. Every value change moves the
// goal's wall to the hole of the new value.
//
// Hierarchy of a level's ball: this component on the object with the Rigidbody, SphereCollider
// and ConstantForce; `BallTransform` is that object (its uniform scale is the ball's size);
// `BallPivot` a child that tilts while steering and holds the mesh.
//
// Trace: {"kind":"ball","event":"merge|split|goal|hole|water|fall","num":N}.

#include <glm/glm.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "game/gameplay/Ball.h"

namespace engine {
class ConstantForce;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
}  // namespace engine

class GameConfig;
class Goal;
class Level;

class PlayerBall : public Ball {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Set in the template
    float xDrag = 0.0f;         // torque about world x while the ball spins at its angular-speed cap
    float _speed = 8.0f;        // u/s forward (+z) while running
    float _angleSpeed = 10.0f;  // rad/s: cap of the angular speed while running; threshold of xDrag
    engine::ComponentRef<engine::ParticleSystem> _goalParticle;   // played at the hole after the drop
    engine::ComponentRef<engine::ParticleSystem> _mergeParticle;  // played at a merge
    engine::ComponentRef<engine::ParticleSystem> _splitParticle;  // played at a split
    engine::ComponentRef<engine::Rigidbody> _rigidBody;
    engine::ComponentRef<engine::SphereCollider> Collider;       // a thrown-off number ball ignores it for 3 s
    engine::ComponentRef<engine::ConstantForce> _constantForce;  // rewritten every physics step
    engine::ObjectRef BallTransform;  // the visible ball: its uniform scale is the size; the goal run moves it
    engine::ObjectRef BallPivot;      // tilts about its forward axis while steering
    engine::AssetRef<::GameConfig> GameConfig;  // the tuning asset (the controller's when unset)
    float InputFactorX = 1.0f;                  // finger movement in world units → sideways movement

    // Run-time state
    int Num = 2;                    // current value
    bool IsSpliting = false;        // a shrink tween runs; traps are ignored meanwhile
    bool IsEnterHole = false;       // dropped into its hole (the controller freezes the camera target)
    glm::vec2 LastScreenPos{0.0f};  // pixels: last known pointer position

    // Read-only views of the run-time state (the controller, tests, the bot)
    bool IsStarted() const { return m_isStart; }
    bool IsEnterGoal() const { return m_isEnterGoal; }
    bool IsEnterWater() const { return m_isEnterWater; }
    int TargetGoalIdx() const { return m_targetGoalIdx; }
    float BallScale() const { return m_ballScale; }
    float LastBallScale() const { return m_lastBallScale; }

    /// The controller's report of an accepted press: stores the pointer position.
    void OnPress();
    /// Shows the mesh of the template of value `num` and gives that template's size in `scale`.
    void ChangeBall(int num, float& scale);

    // Tween callbacks
    void OnBallScaleUpdate() {}
    void OnBallScaleComplete();
    void OnBallSplitComplete();
    void OnGoalMoveUpdate();
    void OnGoalMoveComplete();

    /// Waits GoalFxDelay, then plays the goal effect at `pos` raised by GoalFxOffsetY.
    engine::Routine PlayGoalFx(glm::vec3 pos);

protected:
    void onStart() override;
    void onPhysicsStep() override;
    void onContact(const engine::Contact& contact) override;
    void onTriggerEnter(const engine::TriggerContact& entry) override;

private:
    const ::GameConfig* config() const;
    ::Level* level() const;
    ::Goal* goal() const;
    engine::Transform* ballTransform() const;
    void steer(const glm::vec3& p);
    void split();
    void merge(engine::GameObject& numberBall);
    void startScaleTween(float scale, bool splitting);
    void enterGoal();
    void setCollidersEnabled(bool on);
    void fail();
    void trace(const char* event) const;
    /// Plays the level's own effect when the template set one; otherwise spawns the pooled effect
    /// `pooled` at `pos` (world units) under the ball's level, which gives it back when replaced.
    void playEffect(const engine::ComponentRef<engine::ParticleSystem>& own, const engine::TemplateRef& pooled,
                    const glm::vec3& pos);

    float m_ballScale = 1.0f;
    float m_lastBallScale = 1.0f;
    bool m_isStart = false;
    engine::Tween m_scaleTweener;
    int m_targetGoalIdx = 0;
    bool m_isEnterGoal = false;
    engine::TweenSequence m_goalMoveSeq;
    bool m_isEnterWater = false;
};
