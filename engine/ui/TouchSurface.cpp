/*
 * Stores listeners with the event kind they want and passes each pointer event to the matching
 * ones in the order added.
 */
#include "engine/ui/TouchSurface.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void TouchSurface::addListener(Kind kind, const Component* owner, Listener listener) {
    // Remembers whether an owner was given, so emit drops only listeners whose owner died.
    m_listeners.push_back({kind, owner != nullptr, ComponentRef<Component>(owner), std::move(listener)});
}

void TouchSurface::emit(Kind kind, const PointerEvent& event) {
    std::erase_if(m_listeners, [](const Entry& e) { return e.owned && !e.owner.alive(); });
    std::vector<Entry> snapshot = m_listeners;  // a listener may add listeners or destroy this surface
    for (const Entry& e : snapshot) {
        // Asked again because an earlier listener may have destroyed this owner.
        if (e.kind != kind || (e.owned && !e.owner.alive())) continue;
        e.listener(event);
    }
}

void TouchSurface::Bind(TypeRegistry& registry) {
    registry.component<TouchSurface>("TouchSurface").field("raycastTarget", &TouchSurface::raycastTarget);
}

}  // namespace engine
