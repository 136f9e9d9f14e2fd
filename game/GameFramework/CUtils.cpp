/*
 * Sets the alpha of sprites, images and canvas groups, recognises a tablet from the model text and
 * collects the objects of a hierarchy. FadeIn and FadeOut hand their arguments to one shared
 * coroutine, so the direction of a fade comes only from the target alpha. The device test reads
 * the model from the current world's Device system and answers false when either is absent.
 */
#include "game/GameFramework/CUtils.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/GameFramework/TransformExtension.h"

namespace {

// The reference is tested again after each wait, because the group can be destroyed between
// frames. The step is computed from the starting alpha, not the current one: from 1 to 0 over 2
// seconds, t = 0.5 gives 1 + (0 − 1) × 0.5 / 2 = 0.75.
engine::Routine fade(engine::ComponentRef<engine::CanvasGroup> group, float alpha, float duration) {
    if (!group) co_return;
    const float a0 = group->alpha;
    float t = 0.0f;
    // A duration of zero or less skips the loop, so there is no division by zero and the target is
    // set at once.
    while (t < duration) {
        t += engine::World::current().time().deltaTime();
        if (!group) co_return;
        group->alpha = a0 + (alpha - a0) * t / duration;
        co_await engine::endOfFrame();
    }
    if (group) group->alpha = alpha;
}

}  // namespace

bool CUtils::IsIpad() {
    engine::World* world = engine::World::currentOrNull();
    engine::Device* device = world ? world->findSystem<engine::Device>() : nullptr;
    return device && IsIpad(device->model());
}

bool CUtils::IsIpad(std::string_view model) {
    // The cast matters: isspace and tolower are undefined for negative values other than EOF,
    // which a plain char can hold.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!model.empty() && space(model.front()))
        model.remove_prefix(1);
    if (model.size() < 4) return false;
    // Only the first four characters are lowered and compared, so "  iPad7,1" matches and "My
    // iPad" does not.
    std::string head(model.substr(0, 4));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return head == "ipad";
}

void CUtils::SetOpacity(engine::SpriteRenderer& sprite, float opacity) {
    sprite.color = sprite.color.withAlpha(opacity);
}

void CUtils::SetOpacity(engine::Graphic& image, float opacity) { image.baseColor = image.baseColor.withAlpha(opacity); }

void CUtils::SetSpriteOpacityWithChildren(engine::GameObject* object, float opacity) {
    if (!object) return;
    if (auto* s = object->getComponent<engine::SpriteRenderer>()) SetOpacity(*s, opacity);
    for (engine::Transform* child : object->transform().children()) {
        if (auto* s = child->gameObject().getComponent<engine::SpriteRenderer>()) SetOpacity(*s, opacity);
    }
}

engine::Routine CUtils::FadeIn(engine::ComponentRef<engine::CanvasGroup> group, float alpha, float duration) {
    return fade(group, alpha, duration);
}

engine::Routine CUtils::FadeOut(engine::ComponentRef<engine::CanvasGroup> group, float alpha, float duration) {
    return fade(group, alpha, duration);
}

std::vector<engine::GameObject*> CUtils::GetAllGameObjects(engine::Transform& root) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* t : TransformExtension::GetAllChildren(root))
        out.push_back(&t->gameObject());
    return out;
}
