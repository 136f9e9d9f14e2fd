#pragma once
// The template fields every collider shares (centre, trigger switch, friction, bounciness,
// physics material), bound by each collider type beside its own fields.

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/ViaSetter.h"

namespace engine {

template <class T>
void bindColliderFields(TypeBuilder<T> builder) {
    builder.field("center", viaSetter<Collider, const glm::vec3&>(&Collider::center, &Collider::setCenter))
        .field("isTrigger", viaSetter<Collider, bool>(&Collider::isTrigger, &Collider::setTrigger))
        .field("friction", viaSetter<Collider, float>(&Collider::friction, &Collider::setFriction))
        .field("bounciness", viaSetter<Collider, float>(&Collider::bounciness, &Collider::setBounciness))
        .field("material", [](Collider& c, const FieldReader& r) {
            AssetRef<PhysicsMaterial> material;
            readField(r, material);
            if (material) c.setMaterial(*material.get());
        });
}

}  // namespace engine
