#pragma once
// A flat picture in the scene: a rectangle in the object's x–y plane, facing −z, tinted by
// `color`, drawn unlit and transparent (a camera's white flash, signs, decals).

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Drawable.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Picture: a built-in texture name or a picture's asset path; empty: a plain rectangle.
    std::string sprite;
    /// Multiplies the picture and the material's colour; its alpha fades the sprite.
    Color color = Color::white();
    /// Drawing size in world units (before the object's scale).
    glm::vec2 size{1.0f, 1.0f};

protected:
    std::shared_ptr<Material> defaultMaterial() const override;
};

}  // namespace engine
