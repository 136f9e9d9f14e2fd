/*
 * Offers stateless helpers that act directly on the components and values passed in. The animation
 * helpers address the default clip by name and do nothing without one. The particle and button
 * helpers walk the transform hierarchy, and they differ in how deep they go.
 */
#include "game/GameFramework/EngineExtension.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void EngineExtension::PlayFromStart(engine::Animation& anim) {
    const engine::AnimationClip* clip = anim.defaultClipPtr();
    if (!clip) return;
    // The name is copied so that the calls below do not depend on the clip pointer while the
    // component is switched off and on.
    const std::string name = clip->name;
    anim.setEnabled(false);
    anim.setEnabled(true);
    anim.stop();
    anim.setNormalizedTime(name, 0.0f);
    anim.play(name);
}

void EngineExtension::MoveToNormalizedTime(engine::Animation& anim, float t) {
    const engine::AnimationClip* clip = anim.defaultClipPtr();
    if (!clip) return;
    const std::string name = clip->name;
    anim.setNormalizedTime(name, t);
    anim.play(name);
    // play restarts the clip, so the time is set again before the pose is taken.
    anim.setNormalizedTime(name, t);
    // The pose is taken while the clip is still playing at t; stop comes last so that nothing
    // advances afterwards.
    anim.sample();
    anim.stop();
}

void EngineExtension::SetWidth(engine::SpriteRenderer& sprite, float w) { sprite.size = {w, sprite.size.y}; }

glm::vec3 EngineExtension::Multiply(const glm::vec3& a, const glm::vec3& b) { return a * b; }

glm::vec2 EngineExtension::Rotate(const glm::vec2& v, float degrees) {
    // cos and sin take radians, so degrees are multiplied by π / 180. Turning (1, 0) by 90 gives
    // about (0, 1).
    const float theta = degrees * 0.017453292f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

glm::vec2 EngineExtension::XZ(const glm::vec3& v) { return {v.x, v.z}; }

glm::vec3 EngineExtension::UpdateXZ(const glm::vec3& v, float x, float z) { return {x, v.y, z}; }

engine::Color EngineExtension::SetAlpha(const engine::Color& c, float a) { return c.withAlpha(a); }

// An effect on trans itself is not played, nor one deeper than its direct children; ScaleParticle,
// by contrast, covers both.
void EngineExtension::PlayParticle(engine::Transform& trans) {
    for (engine::Transform* child : trans.children()) {
        if (auto* p = child->gameObject().getComponent<engine::ParticleSystem>()) p->play();
    }
}

void EngineExtension::StopParticle(engine::Transform& trans) {
    for (engine::Transform* child : trans.children()) {
        if (auto* p = child->gameObject().getComponent<engine::ParticleSystem>()) p->stop();
    }
}

void EngineExtension::ScaleParticle(engine::Transform& trans, float scale) {
    // The factor applies to the present scale, so calls accumulate: scaling by 2 twice gives 4
    // times the first size. A node without an effect keeps its scale, but its children are still
    // visited.
    if (trans.gameObject().getComponent<engine::ParticleSystem>()) trans.setLocalScale(trans.localScale() * scale);
    for (engine::Transform* child : trans.children())
        ScaleParticle(*child, scale);
}

void EngineExtension::SetInteractableColor(engine::Button& button) {
    // The button's own image is the source of the alpha; without one nothing is changed.
    const auto* own = button.gameObject().getComponent<engine::Image>();
    if (!own) return;
    const float alpha = own->baseColor.a;
    auto images = button.gameObject().getComponentsInChildren<engine::Image>();
    if (!images.empty()) {
        for (engine::Image* image : images)
            image->baseColor = image->baseColor.withAlpha(alpha);
        return;
    }
    for (engine::Text* text : button.gameObject().getComponentsInChildren<engine::Text>())
        text->baseColor = text->baseColor.withAlpha(alpha);
}
