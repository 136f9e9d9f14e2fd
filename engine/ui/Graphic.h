#pragma once
// Base of the drawn elements (images, texts): a colour, a tint that buttons set, and the switch
// that makes the element catch fingers. Tweens change its colour through ColorTarget.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/tween/ColorTarget.h"
#include "engine/ui/RaycastTarget.h"

namespace engine {

class RectTransform;

class Graphic : public Component, public ColorTarget, public RaycastTarget {
public:
    /// The element's colour; alpha is its opacity.
    Color baseColor = Color::white();
    /// Whether the element catches fingers.
    bool raycastTarget = true;

    // ColorTarget
    Color color() const override { return baseColor; }
    void setColor(const Color& c) override { baseColor = c; }

    /// A multiplier set by a button for its pressed or disabled look (white: none).
    Color tint = Color::white();
    /// Colour × tint × the group alpha of its parents: what is drawn.
    Color drawColor() const;

    bool takesPointer() const override { return raycastTarget && isActiveAndEnabled(); }

    /// The element's rectangle (nullptr when the object has none: a content fault, logged once).
    RectTransform* rectTransform() const;
};

}  // namespace engine
