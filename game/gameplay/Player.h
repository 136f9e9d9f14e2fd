#pragma once
// The player's part of a level template: names the level's player ball.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class PlayerBall;

class Player : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The level's player ball, bound in the template.
    engine::ComponentRef<::PlayerBall> PlayerBall;
};
