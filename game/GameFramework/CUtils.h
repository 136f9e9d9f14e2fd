#pragma once
// Small helpers of the framework: opacity of sprites and images, fades of groups of screen
// elements, the tablet test on the device model, hierarchy walks and cyclic list steps.

#include <iterator>
#include <list>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class SpriteRenderer;
class Transform;
}  // namespace engine

class CUtils {
public:
    // Device
    /// The running device's model text is a tablet of the "iPad" line (see the overload).
    static bool IsIpad();
    /// The model text, lower-cased and trimmed of surrounding white space, starts with "ipad".
    static bool IsIpad(std::string_view model);

    // Opacity (0..1), keeping red, green and blue
    static void SetOpacity(engine::SpriteRenderer& sprite, float opacity);
    static void SetOpacity(engine::Graphic& image, float opacity);
    /// The object's own sprite renderer and each direct child's, where present; nothing for null.
    static void SetSpriteOpacityWithChildren(engine::GameObject* object, float opacity);

    // Fades: start them with startRoutine on the component that owns the fade
    /// Moves the group's alpha from its value at the start to `alpha` over `duration` seconds of
    /// game time: every frame t grows by the frame time and alpha = a0 + (alpha − a0) × t / duration;
    /// once t ≥ duration alpha is set exactly. The first step runs at once; a group that is gone
    /// ends the fade.
    static engine::Routine FadeIn(engine::ComponentRef<engine::CanvasGroup> group, float alpha, float duration);
    /// The same fade (both names are kept for the callers' wording).
    static engine::Routine FadeOut(engine::ComponentRef<engine::CanvasGroup> group, float alpha, float duration);

    // Hierarchy
    /// root's object and all its descendants' in the order of TransformExtension::GetAllChildren.
    static std::vector<engine::GameObject*> GetAllGameObjects(engine::Transform& root);

    // Cyclic steps in a list
    /// The node after `node`, or the list's first at the end.
    template <class T>
    static typename std::list<T>::const_iterator Next(const std::list<T>& list,
                                                      typename std::list<T>::const_iterator node) {
        auto next = std::next(node);
        return next == list.end() ? list.begin() : next;
    }
    /// The node before `node`, or the list's last at the start.
    template <class T>
    static typename std::list<T>::const_iterator Previous(const std::list<T>& list,
                                                          typename std::list<T>::const_iterator node) {
        return node == list.begin() ? std::prev(list.end()) : std::prev(node);
    }
};
