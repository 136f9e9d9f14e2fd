#pragma once
// Fades a rectangle and all its children together, and can take them out of input.

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Opacity of the group, 0..1; nested groups multiply.
    float alpha = 1.0f;
    /// Whether buttons inside react.
    bool interactable = true;
    /// Whether the group's elements catch fingers.
    bool blocksRaycasts = true;

    /// Product of the alphas of every enabled group on the object and its parents.
    static float alphaOf(const GameObject& object);
    /// False when an enabled group on the object or a parent is not interactable.
    static bool interactableAt(const GameObject& object);
    /// False when an enabled group on the object or a parent does not block raycasts.
    static bool blocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
