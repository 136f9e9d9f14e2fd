#pragma once
// The root of every level template. When a level is built it finds the level's player and goal,
// so that the game controller reaches the ball as Level.Player.PlayerBall and the goal as
// Level.Goal.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class Goal;
class Player;

class Level : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The first active Player on the level's object or its descendants; empty when there is none.
    engine::ComponentRef<::Player> Player;
    /// The first active Goal on the level's object or its descendants; empty when there is none.
    engine::ComponentRef<::Goal> Goal;

    /// Looks both up again (the creation hook does this once).
    void FindParts();

protected:
    void onCreate() override;
};
