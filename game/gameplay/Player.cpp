/*
 * Registers Player and its one field, so templates can bind the ball.
 */
#include "game/gameplay/Player.h"

#include "engine/core/TypeRegistry.h"
#include "game/gameplay/PlayerBall.h"

void Player::Bind(engine::TypeRegistry& registry) {
    registry.component<Player>("Player").field("PlayerBall", &Player::PlayerBall);
}
