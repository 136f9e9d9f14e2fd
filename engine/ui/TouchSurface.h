#pragma once
// A rectangle (usually stretched over the whole screen, under every control) that takes the
// presses no control took and tells its listeners of each press, release, drag and tap. It draws
// nothing.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastTarget.h"

namespace engine {

class TouchSurface : public Component, public PointerHandler, public RaycastTarget {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    using Listener = std::function<void(const PointerEvent&)>;
    enum class Kind { Down, Up, Drag, Click };

    /// Whether the surface catches fingers.
    bool raycastTarget = true;
    bool takesPointer() const override { return raycastTarget && isActiveAndEnabled(); }

    /// Calls `listener` on every event of the kind while `owner` lives (nullptr: always).
    void addListener(Kind kind, const Component* owner, Listener listener);

    void onPointerDown(const PointerEvent& event) override { emit(Kind::Down, event); }
    void onPointerUp(const PointerEvent& event) override { emit(Kind::Up, event); }
    void onDrag(const PointerEvent& event) override { emit(Kind::Drag, event); }
    void onPointerClick(const PointerEvent& event) override { emit(Kind::Click, event); }

private:
    struct Entry {
        Kind kind;
        bool owned;
        ComponentRef<Component> owner;
        Listener listener;
    };
    void emit(Kind kind, const PointerEvent& event);
    std::vector<Entry> m_listeners;
};

}  // namespace engine
