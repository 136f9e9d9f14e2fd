/*
 * Answers what the canvas groups around an object add up to, by walking from the object to the top
 * of its hierarchy. The three queries share one walk and differ in how they combine the groups.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The callback returns false to end the whole walk. Disabled groups count as passed without
// reaching it.
template <class F>
void forEachGroup(const GameObject& object, F&& f) {
    // Asked for every button every frame: the components are walked in place, not gathered.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool go =
            t->gameObject().eachComponent<CanvasGroup>([&](const CanvasGroup& g) { return !g.enabled() || f(g); });
        if (!go) return;
    }
}

}  // namespace

float CanvasGroup::alphaOf(const GameObject& object) {
    float a = 1.0f;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Clamped per group before multiplying: alphas of 0.5 and 2 give 0.5, not 1.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        on = g.interactable;
        // Stopping at the first group that is off keeps a group higher up from setting the result
        // back to true.
        return on;
    });
    return on;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts;
        return on;
    });
    return on;
}

void CanvasGroup::Bind(TypeRegistry& registry) {
    registry.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine
