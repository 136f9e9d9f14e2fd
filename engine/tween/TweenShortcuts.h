#pragma once
// Making tweens. Every function starts a frame tween from the value at its start to `to` over
// `seconds` with the default ease (OutQuad) and returns its handle for further settings:
//
//   engine::tweenMove(coin, target, 0.3f).delay(i * 0.05f).onComplete([this] { oneCoinArrived(); });
//   engine::tweenFade(coinImage, 0.0f, 0.1f).ease(engine::Ease::Linear).delay(i * 0.05f + 0.2f);
//
// Tweens of a transform, colour or fill stop quietly when their object or component is destroyed.
// Value tweens through a getter and a setter have no target; link() them to an owner.

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/FillTarget.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Any value through a getter and a setter
Tween tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
Tween tweenVec2(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set, const glm::vec2& to,
                float seconds);
Tween tweenVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& to,
                float seconds);
/// Spherical interpolation, the short way round.
Tween tweenQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set, const glm::quat& to,
                float seconds);
Tween tweenColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float seconds);

// Transforms (world units, degrees)
/// World position.
Tween tweenMove(Transform& transform, const glm::vec3& to, float seconds);
/// One axis of the world position; the other two stay free for other tweens.
Tween tweenMoveX(Transform& transform, float to, float seconds);
Tween tweenMoveY(Transform& transform, float to, float seconds);
Tween tweenMoveZ(Transform& transform, float to, float seconds);
/// Position relative to the parent.
Tween tweenLocalMove(Transform& transform, const glm::vec3& to, float seconds);
/// Local scale; the float form scales all three axes alike.
Tween tweenScale(Transform& transform, const glm::vec3& to, float seconds);
Tween tweenScale(Transform& transform, float to, float seconds);
/// World rotation to Euler angles in degrees (see Math.h), the short way round.
Tween tweenRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);
Tween tweenRotate(Transform& transform, const glm::quat& to, float seconds);
/// Rotation relative to the parent.
Tween tweenLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds);

// Colours and fills of components (renderers, UI images) that implement the target interfaces
Tween tweenColor(ColorTarget& target, const Color& to, float seconds);
/// Only the alpha of the colour.
Tween tweenFade(ColorTarget& target, float alpha, float seconds);
Tween tweenFill(FillTarget& target, float amount, float seconds);

// Sequences and stopping
/// An empty sequence that plays at once unless paused; fill it before the next tween pass.
TweenSequence tweenSequence();
/// Calls `callback` once after `seconds` (game time unless made realTime()); kill() cancels it,
/// complete() calls it now. link() it to the owner of what the callback touches.
TweenSequence tweenDelayedCall(float seconds, std::function<void()> callback);
/// Kills (or completes first) every tween of the object or its components; returns how many.
int killTweensOf(const GameObject& object, bool complete = false);
int killTweensOf(const Component& component, bool complete = false);

}  // namespace engine
