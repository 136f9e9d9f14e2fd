#pragma once
// The scene's look that is not tied to one object: fog towards the horizon, the sky, the ambient
// light. A scene carries one on any object; code changes its fields (a theme's fog colour and
// sky). The first active one found is used; without one there is no fog and a default sky.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class World;

class RenderSettings : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Fog: the colour things fade into between the two distances from the camera.
    bool fog = true;
    Color fogColor = Color::hex(0xcfeeff);
    float fogStart = 25.0f;  // world units; nothing fades closer than this
    float fogEnd = 90.0f;    // world units; everything from here on is fog colour

    /// The background: a material with shader "Sky"; null: a plain gradient of fogColor.
    std::shared_ptr<Material> sky;

    /// Light that reaches surfaces facing away from the sun: from above and from below.
    Color ambientSky = Color::hex(0xb8d4ee);
    Color ambientGround = Color::hex(0x8a8f80);

    /// The first active settings of the loaded scenes, or nullptr.
    static RenderSettings* find(const World& world);
};

}  // namespace engine
