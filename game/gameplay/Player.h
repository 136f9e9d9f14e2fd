#pragma once
// The player's part of a level template: names the level's player ball.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class PlayerBall;

class Player : public engine::Component {
public:
    /// The level's player ball, bound in the template.
    engine::ComponentRef<::PlayerBall> PlayerBall;
};
