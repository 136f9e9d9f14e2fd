#pragma once
// Helpers on engine values and components: vectors, colours, animations, particle effects and
// buttons.

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class Animation;
class Button;
class SpriteRenderer;
class Transform;
}  // namespace engine

class EngineExtension {
public:
    // Animations
    /// Restarts the default clip: the component off and on again, stopped, the default clip at
    /// normalised time 0, then played by its name. Nothing without a default clip.
    static void PlayFromStart(engine::Animation& anim);
    /// Shows the default clip's pose at normalised time t (0 start … 1 end) without animating:
    /// moves there, plays, samples once and stops.
    static void MoveToNormalizedTime(engine::Animation& anim, float t);

    // Sprites
    /// Sets the drawing size to (w, old height), world units.
    static void SetWidth(engine::SpriteRenderer& sprite, float w);

    // Vectors and colours
    /// Component-wise product.
    static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b);
    /// v turned counter-clockwise by `degrees`.
    static glm::vec2 Rotate(const glm::vec2& v, float degrees);
    /// (v.x, v.z).
    static glm::vec2 XZ(const glm::vec3& v);
    /// (x, v.y, z).
    static glm::vec3 UpdateXZ(const glm::vec3& v, float x, float z);
    /// c with alpha a.
    static engine::Color SetAlpha(const engine::Color& c, float a);

    // Particle effects
    /// Plays the effect of every direct child of trans that has one.
    static void PlayParticle(engine::Transform& trans);
    /// Stops the effect of every direct child of trans that has one.
    static void StopParticle(engine::Transform& trans);
    /// When trans has an effect its local scale is multiplied by `scale`; the same for every
    /// descendant.
    static void ScaleParticle(engine::Transform& trans, float scale);

    // Buttons
    /// When the button's object has an image, its alpha goes to every image (or, failing any
    /// image, every text) of the button and all its descendants.
    static void SetInteractableColor(engine::Button& button);
};
