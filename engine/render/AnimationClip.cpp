/*
 * Reads keyframe clips from template data and evaluates them at a given time. readField() sorts
 * each channel's keys by time, which locate() relies on to find the pair around a moment. apply()
 * then blends position, rotation and scale separately, so their keys need not share times.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The two keys around `t` and the fraction between them.
bool locate(const std::vector<AnimationKey>& keys, float t, size_t& a, size_t& b, float& f) {
    if (keys.empty()) return false;
    if (t <= keys.front().time || keys.size() == 1) {
        a = b = 0;
        f = 0.0f;
        return true;
    }
    if (t >= keys.back().time) {
        a = b = keys.size() - 1;
        f = 0.0f;
        return true;
    }
    // Finds the first key later than t; the checks above ensure it exists and has a predecessor.
    // For keys at 0, 0.25 and 0.5 and t = 0.3, b is 2, a is 1 and f is 0.05 / 0.25 = 0.2.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const AnimationKey& k) { return time < k.time; });
    b = static_cast<size_t>(it - keys.begin());
    a = b - 1;
    float span = keys[b].time - keys[a].time;
    f = span > 0.0f ? (t - keys[a].time) / span : 1.0f;
    return true;
}

void readKeys(const FieldReader& r, std::vector<AnimationKey>& out) {
    out.clear();
    if (r.isNull()) return;
    if (!r.isArray()) {
        r.error("expected keys [[time, x, y, z], …]");
        return;
    }
    for (size_t i = 0; i < r.size(); ++i) {
        FieldReader k = r.at(i);
        // A malformed key is reported and skipped; the others still load.
        if (!k.isArray() || k.size() != 4) {
            k.error("expected a key [time, x, y, z]");
            continue;
        }
        AnimationKey key;
        key.time = k.at(0).floatNumber();
        key.value = {k.at(1).floatNumber(), k.at(2).floatNumber(), k.at(3).floatNumber()};
        out.push_back(key);
    }
    // Keys with equal times stay in written order, so two at one moment make a jump from the first
    // to the second.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimationKey& x, const AnimationKey& y) { return x.time < y.time; });
}

}  // namespace

void AnimationClip::apply(Transform& t, float seconds) const {
    size_t a = 0, b = 0;
    float f = 0.0f;
    if (locate(position, seconds, a, b, f)) {
        t.setLocalPosition(position[a].value + (position[b].value - position[a].value) * f);
    }
    if (locate(rotation, seconds, a, b, f)) {
        // Converted before blending, since slerp works on quaternions rather than angles.
        glm::quat qa = eulerToQuat(rotation[a].value), qb = eulerToQuat(rotation[b].value);
        t.setLocalRotation(glm::slerp(qa, qb, f));
    }
    if (locate(scale, seconds, a, b, f)) t.setLocalScale(scale[a].value + (scale[b].value - scale[a].value) * f);
}

void readField(const FieldReader& r, AnimationClip& out) {
    if (!r.isObject()) {
        r.error("expected a clip {\"name\": …, \"length\": …, \"position\": […]}");
        return;
    }
    if (r.has("name")) out.name = r.member("name").string();
    if (r.has("loop")) out.loop = r.member("loop").boolean();
    readKeys(r.member("position"), out.position);
    readKeys(r.member("rotation"), out.rotation);
    readKeys(r.member("scale"), out.scale);
    float last = 0.0f;
    for (const auto* keys : {&out.position, &out.rotation, &out.scale}) {
        // The keys are sorted, so the last one is the channel's latest. Without a given length,
        // channels ending at 0.5 and 0.8 make a clip of 0.8 s.
        if (!keys->empty()) last = std::max(last, keys->back().time);
    }
    out.length = r.has("length") ? r.member("length").floatNumber(last) : last;
}

}  // namespace engine
