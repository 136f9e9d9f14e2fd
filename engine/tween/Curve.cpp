#include "engine/tween/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/FieldReader.h"

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), earlier);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float Curve::evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // NaN fails both end checks below and would send the search past the last key.
    if (std::isnan(time)) return m_keys.front().value;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // The segment [k0, k1] with k0.time <= time < k1.time.
    auto next =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // An infinite tangent on either side makes the segment a step: it holds the first key's value.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they scale with the segment's length.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void Curve::addKey(const Keyframe& key) {
    auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, earlier);
    m_keys.insert(at, key);
}

float Curve::startTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
float Curve::endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

void readField(const FieldReader& r, Curve& out) {
    if (r.isNull()) {
        out = Curve();
        return;
    }
    FieldReader list = r.isObject() ? r.member("keys") : r;
    if (!list.isArray()) {
        r.error("expected a curve: {\"keys\": [...]} or an array of keys");
        return;
    }
    std::vector<Keyframe> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        FieldReader k = list.at(i);
        if (!k.isObject()) {
            k.error("expected a key {\"time\", \"value\", \"inTangent\", \"outTangent\"}");
            continue;
        }
        auto num = [&](const char* name) {
            FieldReader m = k.member(name);
            if (m.isNull()) return 0.0f;
            if (m.isString()) {
                // JSON has no infinity; stepped keys write their tangents as text.
                std::string text = m.string();
                if (text == "Infinity" || text == "inf") return std::numeric_limits<float>::infinity();
                if (text == "-Infinity" || text == "-inf") return -std::numeric_limits<float>::infinity();
            }
            double v = m.number();
            // A number beyond float's range would become infinity and poison every segment it touches.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
                m.error("expected a finite number");
                return 0.0f;
            }
            return static_cast<float>(v);
        };
        keys.push_back({num("time"), num("value"), num("inTangent"), num("outTangent")});
    }
    out = Curve(std::move(keys));
}

}  // namespace engine
