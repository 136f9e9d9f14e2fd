/*
 * Converts between the reference resolution and the real screen. The scale factor comes from both
 * sizes, the canvas size follows from it, and applyToTransform writes the result into the root's
 * Transform, which elements below inherit.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

glm::vec2 Canvas::screenSize() const {
    if (UiSystem* ui = UiSystem::current()) return ui->screenSize();
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    glm::vec2 screen = screenSize();
    // Keeps zero or negative sizes away from the division and the logarithm.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    // Halfway on a logarithmic scale, so that doubling one side and halving the other cancel.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 1080×1920, screen 2160×960 and a match of 0.5, the logarithms are 1 and -1,
    // their middle is 0 and the factor is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

bool Canvas::placesOnScreen() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().getComponent<RectTransform>();
}

void Canvas::applyToTransform() const {
    if (!placesOnScreen()) return;  // nested in an interface: laid out as a rectangle
    glm::vec2 screen = screenSize();
    float s = scaleFactor();
    Transform& t = transform();
    // The canvas' origin is its centre, hence half the screen size.
    t.setLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale({s, s, 1.0f});
}

void Canvas::Bind(TypeRegistry& registry) {
    registry.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
