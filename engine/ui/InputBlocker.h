#pragma once
// An invisible rectangle that swallows every finger over it, so that nothing below reacts
// (a screen that must not be tapped while it closes).

#include "engine/core/Component.h"
#include "engine/ui/RaycastTarget.h"

namespace engine {

class InputBlocker : public Component, public RaycastTarget {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    bool takesPointer() const override { return isActiveAndEnabled(); }
};

}  // namespace engine
