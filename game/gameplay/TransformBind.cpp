/*
 * Copies the followed object's pose onto this one at each update, overwriting the position and
 * rotation it had before.
 */
#include "game/gameplay/TransformBind.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void TransformBind::onUpdate() {
    if (!m_follow) return;
    engine::GameObject* target = Target.get();
    if (!target) return;
    const engine::Transform& t = target->transform();
    transform().setPosition(t.transformPoint(Offset));
    // Rotate is the right-hand factor, so it turns about the target's own axes; swapping the
    // factors would turn about the world's.
    transform().setRotation(t.rotation() * engine::eulerToQuat(Rotate));
}

void TransformBind::Bind(engine::TypeRegistry& registry) {
    registry.component<TransformBind>("TransformBind")
        .field("Target", &TransformBind::Target)
        .field("Offset", &TransformBind::Offset)
        .field("Rotate", &TransformBind::Rotate)
        .field("m_follow", &TransformBind::m_follow);
}
