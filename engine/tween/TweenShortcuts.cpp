/*
 * Builds tweens out of a getter, a setter and an end value. The public functions wrap what they
 * animate in such a pair, and make() packs it into a GetSetValue that the TweenSystem owns and
 * drives: begin() once at the start, then apply() as the tween advances. Tweens of transforms,
 * colours and fills also carry a target, by which the system notices destruction; the plain value
 * tweens carry none. Without a running TweenSystem the functions hand back null handles.
 */
#include "engine/tween/TweenShortcuts.h"

#include <cassert>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Unclamped, so that Back and Elastic eases overshoot.
float mixValue(float a, float b, float k) { return a + (b - a) * k; }
glm::vec2 mixValue(const glm::vec2& a, const glm::vec2& b, float k) { return a + (b - a) * k; }
glm::vec3 mixValue(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }
// slerp takes the shorter arc. Normalizing keeps the result a unit rotation despite rounding and
// fractions outside 0 to 1.
glm::quat mixValue(const glm::quat& a, const glm::quat& b, float k) { return glm::normalize(glm::slerp(a, b, k)); }
Color mixValue(const Color& a, const Color& b, float k) { return lerp(a, b, k); }

// Adapts a getter and setter pair to TweenValue for one type. m_from holds a copy of the end value
// until begin() reads the real start; if the getter throws there, that copy stays and apply()
// blends the end value with itself.
template <class T>
class GetSetValue : public TweenValue {
public:
    GetSetValue(std::function<T()> get, std::function<void(const T&)> set, const T& to)
        : m_get(std::move(get)), m_set(std::move(set)), m_from(to), m_to(to) {}
    void begin() override { m_from = m_get(); }
    void apply(float fraction) override { m_set(mixValue(m_from, m_to, fraction)); }

private:
    std::function<T()> m_get;
    std::function<void(const T&)> m_set;
    T m_from;
    T m_to;
};

// The common path of the single tweens here. The end value is fixed now, while the getter is first
// called when the system begins the tween, so a delayed tween starts from whatever the value is by
// then.
template <class T>
Tween make(std::function<T()> get, std::function<void(const T&)> set, const T& to, float seconds,
           const TweenTarget& target) {
    // Asserts stop a debug run here; with asserts compiled out the error is logged and the null
    // handle lets the caller's chained settings run without effect.
    TweenSystem* system = TweenSystem::current();
    assert(system && "no TweenSystem registered on the running world");
    if (!system) {
        Log::error("a tween was asked for with no tween system running; nothing moves");
        return Tween();
    }
    return Tween(system->create(std::make_unique<GetSetValue<T>>(std::move(get), std::move(set), to), seconds, target));
}

// Only the object id is set: a transform tween lives as long as its game object.
TweenTarget targetOf(const Transform& t) { return {t.gameObject().id(), ObjectId{}}; }

// A tween of one transform value through its getter and setter.
template <class T, class Get, class Set>
Tween transformTween(Transform& transform, Get get, Set set, const T& to, float seconds) {
    ObjectRef o = &transform.gameObject();
    // The transform is looked up through the object on each call instead of being captured. get
    // and set are member function pointers, and T(...) makes a value of whatever the getter
    // returns.
    return make<T>([o, get] { return T((o->transform().*get)()); }, [o, set](const T& v) { (o->transform().*set)(v); },
                   to, seconds, targetOf(transform));
}

// Fills in both ids, so the tween stops with the component and is also found by killTweensOf() on
// the object. With asserts compiled out, null gives an unset target, which counts as alive.
TweenTarget componentTarget(const Component* c) {
    assert(c && "colour and fill targets are components");
    return c ? TweenTarget{c->gameObject().id(), c->id()} : TweenTarget{};
}

// One axis of the world position.
Tween moveAxis(Transform& transform, int axis, float to, float seconds) {
    ObjectRef o = &transform.gameObject();
    return make<float>([o, axis] { return o->transform().position()[axis]; },
                       [o, axis](const float& v) {
                           // The whole position is read again at every step and one axis replaced.
                           // With tweens of x and y running together, the y step keeps the x
                           // written just before it.
                           glm::vec3 p = o->transform().position();
                           p[axis] = v;
                           o->transform().setPosition(p);
                       },
                       to, seconds, targetOf(transform));
}

}  // namespace

Tween tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds) {
    // The empty target means that no destruction stops this tween unless link() names an owner;
    // the same holds for the other getter and setter tweens below.
    return make<float>(std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, seconds, {});
}

Tween tweenVec2(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set, const glm::vec2& to,
                float seconds) {
    return make<glm::vec2>(std::move(get), std::move(set), to, seconds, {});
}

Tween tweenVec3(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, const glm::vec3& to,
                float seconds) {
    return make<glm::vec3>(std::move(get), std::move(set), to, seconds, {});
}

Tween tweenQuat(std::function<glm::quat()> get, std::function<void(const glm::quat&)> set, const glm::quat& to,
                float seconds) {
    return make<glm::quat>(std::move(get), std::move(set), to, seconds, {});
}

Tween tweenColor(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float seconds) {
    return make<Color>(std::move(get), std::move(set), to, seconds, {});
}

Tween tweenMove(Transform& transform, const glm::vec3& to, float seconds) {
    return transformTween(transform, &Transform::position, &Transform::setPosition, to, seconds);
}

Tween tweenMoveX(Transform& transform, float to, float seconds) { return moveAxis(transform, 0, to, seconds); }
Tween tweenMoveY(Transform& transform, float to, float seconds) { return moveAxis(transform, 1, to, seconds); }
Tween tweenMoveZ(Transform& transform, float to, float seconds) { return moveAxis(transform, 2, to, seconds); }

Tween tweenLocalMove(Transform& transform, const glm::vec3& to, float seconds) {
    return transformTween(transform, &Transform::localPosition, &Transform::setLocalPosition, to, seconds);
}

Tween tweenScale(Transform& transform, const glm::vec3& to, float seconds) {
    return transformTween(transform, &Transform::localScale, &Transform::setLocalScale, to, seconds);
}

Tween tweenScale(Transform& transform, float to, float seconds) {
    return tweenScale(transform, glm::vec3(to), seconds);
}

Tween tweenRotate(Transform& transform, const glm::quat& to, float seconds) {
    return transformTween(transform, &Transform::rotation, &Transform::setRotation, to, seconds);
}

Tween tweenRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds) {
    // The angles become one quaternion up front, so whole turns are lost: going from 0 to 270
    // degrees about one axis turns 90 degrees the other way.
    return tweenRotate(transform, eulerToQuat(eulerDegrees), seconds);
}

Tween tweenLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float seconds) {
    return transformTween(transform, &Transform::localRotation, &Transform::setLocalRotation, eulerToQuat(eulerDegrees),
                          seconds);
}

Tween tweenColor(ColorTarget& target, const Color& to, float seconds) {
    // The target interface is separate from Component, so a cross cast finds the component side of
    // the same object, whose id gives the reference and the tween target.
    const Component* c = dynamic_cast<const Component*>(&target);
    auto ref = ComponentRef<ColorTarget>::fromId(c ? c->id() : ObjectId{});
    return make<Color>([ref] { return ref->color(); }, [ref](const Color& v) { ref->setColor(v); }, to, seconds,
                       componentTarget(c));
}

Tween tweenFade(ColorTarget& target, float alpha, float seconds) {
    const Component* c = dynamic_cast<const Component*>(&target);
    auto ref = ComponentRef<ColorTarget>::fromId(c ? c->id() : ObjectId{});
    return make<float>([ref] { return ref->color().a; },
                       [ref](const float& a) { ref->setColor(ref->color().withAlpha(a)); }, alpha, seconds,
                       componentTarget(c));
}

Tween tweenFill(FillTarget& target, float amount, float seconds) {
    const Component* c = dynamic_cast<const Component*>(&target);
    auto ref = ComponentRef<FillTarget>::fromId(c ? c->id() : ObjectId{});
    return make<float>([ref] { return ref->fillAmount(); }, [ref](const float& v) { ref->setFillAmount(v); }, amount,
                       seconds, componentTarget(c));
}

TweenSequence tweenSequence() {
    TweenSystem* system = TweenSystem::current();
    assert(system && "no TweenSystem registered on the running world");
    if (!system) {
        Log::error("a tween sequence was asked for with no tween system running; nothing plays");
        return TweenSequence();
    }
    return TweenSequence(system->createSequence());
}

TweenSequence tweenDelayedCall(float seconds, std::function<void()> callback) {
    // The interval moves the end of the empty sequence, and the callback lands on that end: with
    // 1.5 s the callback sits at 1.5. Negative seconds count as 0, so it then runs at the first
    // advance.
    return tweenSequence().appendInterval(seconds).appendCallback(std::move(callback));
}

int killTweensOf(const GameObject& object, bool complete) {
    TweenSystem* system = TweenSystem::current();
    // With no system there are no tweens, hence 0.
    return system ? system->killTweensOf(object, complete) : 0;
}

int killTweensOf(const Component& component, bool complete) {
    TweenSystem* system = TweenSystem::current();
    return system ? system->killTweensOf(component, complete) : 0;
}

}  // namespace engine
