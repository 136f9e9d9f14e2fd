#pragma once
// Something with a colour that tweens can change: renderers, UI images, text. A component that
// implements it can be faded and recoloured with tweenColor and tweenFade.

#include "engine/core/Color.h"

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    /// The colour as it is now (alpha = opacity).
    virtual Color color() const = 0;
    virtual void setColor(const Color& color) = 0;
};

}  // namespace engine
