#pragma once
// A revive pop-up template the screen manager holds; it does nothing by itself.

#include "engine/core/Component.h"

class ReviveScreen : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);
};
