/*
 * Replaces the engine's gravity on the referenced body: onStart turns the built-in pull off, and
 * each physics step then adds a vertical acceleration of globalGravity times gravityScale, so
 * -9.81 with a scale of 2 gives -19.62.
 */
#include "game/gameplay/CustomGravity.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void CustomGravity::onStart() {
    if (engine::Rigidbody* rb = Rigidbody.get()) rb->setUseGravity(false);
}

void CustomGravity::onPhysicsStep() {
    // An acceleration, so that heavy and light bodies fall alike.
    if (engine::Rigidbody* rb = Rigidbody.get())
        rb->addForce(glm::vec3(0.0f, globalGravity * gravityScale, 0.0f), engine::ForceMode::Acceleration);
}

void CustomGravity::Bind(engine::TypeRegistry& registry) {
    registry.component<CustomGravity>("CustomGravity")
        .field("Rigidbody", &CustomGravity::Rigidbody)
        .field("gravityScale", &CustomGravity::gravityScale)
        .field("globalGravity", &CustomGravity::globalGravity);
}
