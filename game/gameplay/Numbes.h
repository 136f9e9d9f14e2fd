#pragma once
// A number ball on the road: it shows a power of two (`_index`), the player ball absorbs it when
// the values match, and two lying number balls of one value that touch fly to their midpoint and
// become one ball of twice the value. Its object carries the tag "Index", a rigid body and a
// sphere collider. The templates of GameConfig.BallTemplates are number balls.

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/gameplay/Ball.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class GameConfig;

class Numbes : public Ball {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// How long a thrown-off ball passes through the player ball, s.
    static constexpr double kSplitIgnoreSeconds = 3.0;

    int _index = 2;          // the ball's value (2, 4, … 2048), set on each template
    bool IsDestroy = false;  // being merged away: it takes part in nothing else
    bool IsSplited = false;  // thrown off by a split of the player ball: the player never absorbs it
    engine::ComponentRef<engine::Rigidbody> Rigidbody;  // its own, looked up on creation
    engine::ComponentRef<engine::Collider> Collider;    // its own, looked up on creation

    /// The size the player ball adopts for this value: the y of the local scale.
    float Scale() const;
    /// Thrown off by the player ball: passes through `playerCol` for 3 s, then collides again.
    void Split(const engine::Collider& playerCol);

    /// The tuning asset of the run: the controller's, else the shipped one.
    static const GameConfig* Config(engine::World& world);

protected:
    void onCreate() override;
    void onContact(const engine::Contact& contact) override;

private:
    engine::Routine ignorePlayerFor(engine::ComponentRef<engine::Collider> playerCol);
    void mergeWith(Numbes& other);
};
