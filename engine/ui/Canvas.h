#pragma once
// The root of a user interface drawn over the 3D scene in screen space. Its rectangle covers the
// screen; its units are those of the reference resolution, scaled to the window by matching width
// and height in the given proportion (0 = width only, 1 = height only, 0.5 = halfway, on a
// logarithmic scale). Its Transform places canvas units on screen pixels: world positions of its
// elements are screen pixels (origin bottom-left, y up).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Canvas units of the screen the interface is laid out for.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 matches the width, 1 the height, 0.5 both by half.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw (and take input) in increasing order; equal orders keep hierarchy order.
    int sortOrder = 0;

    /// Canvas units per screen pixel inverse: screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas' size in canvas units.
    glm::vec2 size() const;
    /// The screen size in pixels this canvas covers (the UI system's, or the reference resolution
    /// when there is none).
    glm::vec2 screenSize() const;
    /// False for a canvas inside another rectangle, which lays out as a plain rectangle.
    bool placesOnScreen() const;
    /// Places and scales the root's Transform for the current screen.
    void applyToTransform() const;

protected:
    void onEnable() override { applyToTransform(); }
};

}  // namespace engine
