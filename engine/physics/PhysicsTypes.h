#pragma once
// Registers the physics components and the physics material with the TypeRegistry, so that
// templates can declare them:
//   {"type": "Rigidbody", "fields": {"mass": 2, "isKinematic": false}}
//   {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": false, "friction": 0.4, "bounciness": 0}}
//   {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [4, 1, 10], "material": {"asset":
//   "Physics/Road"}}}

namespace engine {

/// Safe to call more than once.
void registerPhysicsTypes();

}  // namespace engine
