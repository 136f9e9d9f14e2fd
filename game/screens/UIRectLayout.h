#pragma once
// Moves a top-right-anchored rectangle 44 units down on a notched phone, clear of the notch.

#include "engine/core/Component.h"

class UIRectLayout : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

protected:
    void onCreate() override;
};
