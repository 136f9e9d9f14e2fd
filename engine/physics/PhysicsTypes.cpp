#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Reads a field into a copy of the current value and hands it to the setter, so that
// templates go through the same checks as code.
template <class T, class V>
std::function<void(T&, const FieldReader&)> viaSetter(V (T::*get)() const, void (T::*set)(V)) {
    return [get, set](T& object, const FieldReader& r) {
        std::remove_cvref_t<V> value = (object.*get)();
        readField(r, value);
        (object.*set)(value);
    };
}

template <class T>
void colliderFields(TypeBuilder<T> builder) {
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

}  // namespace

void registerPhysicsTypes() {
    TypeRegistry& types = TypeRegistry::instance();
    types.asset<PhysicsMaterial>("PhysicsMaterial")
        .field("friction", &PhysicsMaterial::friction)
        .field("bounciness", &PhysicsMaterial::bounciness);

    types.component<Rigidbody>("Rigidbody")
        .field("mass", viaSetter<Rigidbody, float>(&Rigidbody::mass, &Rigidbody::setMass))
        .field("drag", viaSetter<Rigidbody, float>(&Rigidbody::drag, &Rigidbody::setDrag))
        .field("angularDrag", viaSetter<Rigidbody, float>(&Rigidbody::angularDrag, &Rigidbody::setAngularDrag))
        .field("useGravity", viaSetter<Rigidbody, bool>(&Rigidbody::useGravity, &Rigidbody::setUseGravity))
        .field("isKinematic", viaSetter<Rigidbody, bool>(&Rigidbody::isKinematic, &Rigidbody::setKinematic))
        .field("maxAngularVelocity",
               viaSetter<Rigidbody, float>(&Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity));

    colliderFields(
        types.component<SphereCollider>("SphereCollider")
            .field("radius", viaSetter<SphereCollider, float>(&SphereCollider::radius, &SphereCollider::setRadius)));
    colliderFields(
        types.component<BoxCollider>("BoxCollider")
            .field("size", viaSetter<BoxCollider, const glm::vec3&>(&BoxCollider::size, &BoxCollider::setSize)));
    colliderFields(types.component<MeshCollider>("MeshCollider"));

    types.component<ConstantForce>("ConstantForce")
        .field("force", &ConstantForce::force)
        .field("torque", &ConstantForce::torque);
}

}  // namespace engine
