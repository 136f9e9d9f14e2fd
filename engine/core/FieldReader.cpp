/*
 * Turns JSON values into C++ field values, logging a mismatch and carrying on with a fallback. The
 * readField overloads for plain values pass the field's present value as that fallback, so a bad
 * entry leaves the default in place. at() and member() step into the document and extend the path
 * that error() prints. A reader only points at its JSON value, context and asset database, so all
 * three must outlive it.
 */
#include "engine/core/FieldReader.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstantiationContext.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
// What readers of absent entries point at; it has static storage because a reader keeps only a
// pointer to its value.
const nlohmann::json kNull;
}

FieldReader::FieldReader(const nlohmann::json& value, InstantiationContext* context, AssetDatabase* assets,
                         std::string_view where)
    : m_value(&value), m_context(context), m_assets(assets), m_where(where) {}

bool FieldReader::isNull() const { return m_value->is_null(); }
bool FieldReader::isNumber() const { return m_value->is_number(); }
bool FieldReader::isBool() const { return m_value->is_boolean(); }
bool FieldReader::isString() const { return m_value->is_string(); }
bool FieldReader::isArray() const { return m_value->is_array(); }
bool FieldReader::isObject() const { return m_value->is_object(); }

void FieldReader::error(std::string_view message) const { Log::error(m_where + ": " + std::string(message)); }

// Null is a wrong kind here and is logged, whereas string() quietly gives the fallback for it.
double FieldReader::number(double fallback) const {
    if (m_value->is_number()) return m_value->get<double>();
    if (m_value->is_boolean()) return m_value->get<bool>() ? 1.0 : 0.0;
    error("expected a number");
    return fallback;
}

float FieldReader::floatNumber(float fallback) const {
    if (!m_value->is_number() && !m_value->is_boolean()) return static_cast<float>(number(fallback));
    double v = number(fallback);
    // Compared as a double before the cast: 1e39 is finite as a double but beyond float's largest
    // value.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        error("expected a number within float range, got " + m_value->dump());
        return fallback;
    }
    return static_cast<float>(v);
}

// The cast drops the fraction, so the accepted range reaches to just short of one past int's
// limits: 2147483647.5 passes and becomes 2147483647, while 2147483648 is refused.
int FieldReader::integer(int fallback) const {
    if (!m_value->is_number() && !m_value->is_boolean()) return static_cast<int>(number(fallback));
    double v = number(fallback);
    // Casting a double outside int's range is undefined; check before.
    if (!std::isfinite(v) || v <= static_cast<double>(std::numeric_limits<int>::min()) - 1.0 ||
        v >= static_cast<double>(std::numeric_limits<int>::max()) + 1.0) {
        error("expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
              std::to_string(std::numeric_limits<int>::max()) + ", got " + m_value->dump());
        return fallback;
    }
    return static_cast<int>(v);
}

bool FieldReader::boolean(bool fallback) const {
    if (m_value->is_boolean()) return m_value->get<bool>();
    if (m_value->is_number()) return m_value->get<double>() != 0.0;
    error("expected true or false");
    return fallback;
}

std::string FieldReader::string(std::string_view fallback) const {
    if (m_value->is_string()) return m_value->get<std::string>();
    if (m_value->is_null()) return std::string(fallback);
    error("expected a string");
    return std::string(fallback);
}

size_t FieldReader::size() const { return m_value->is_array() || m_value->is_object() ? m_value->size() : 0; }

// An index out of range gives a null reader that keeps the array's own path. In range the index is
// added, so element 2 of "speeds" logs as "speeds[2]".
FieldReader FieldReader::at(size_t index) const {
    if (!m_value->is_array() || index >= m_value->size()) return FieldReader(kNull, m_context, m_assets, m_where);
    return FieldReader((*m_value)[index], m_context, m_assets, m_where + "[" + std::to_string(index) + "]");
}

bool FieldReader::has(std::string_view key) const {
    return m_value->is_object() && m_value->contains(std::string(key));
}

// A missing key gives a null reader with the parent's path; a caller that must tell absent from
// null asks has() first.
FieldReader FieldReader::member(std::string_view key) const {
    if (!has(key)) return FieldReader(kNull, m_context, m_assets, m_where);
    return FieldReader((*m_value)[std::string(key)], m_context, m_assets, m_where + "." + std::string(key));
}

// An explicit null means no object and is not logged. Anything else needs a string "ref" that the
// context knows; without a context, every id is reported as not found.
GameObject* FieldReader::object() const {
    if (m_value->is_null()) return nullptr;
    if (!has("ref") || !(*m_value)["ref"].is_string()) {
        error("expected {\"ref\": \"id\"}");
        return nullptr;
    }
    std::string id = (*m_value)["ref"].get<std::string>();
    GameObject* o = m_context ? m_context->find(id) : nullptr;
    if (!o) error("no object with id " + id + " in this template");
    return o;
}

Component* FieldReader::component() const {
    GameObject* o = object();
    if (!o) return nullptr;
    if (!has("component")) {
        error("a component reference needs \"component\"");
        return nullptr;
    }
    std::string typeName = member("component").string();
    // The first component whose registered name equals the text wins. A base type's name does not
    // find a derived component registered under its own name.
    for (const auto& c : o->components()) {
        if (TypeRegistry::instance().nameOf(*c) == typeName) return c.get();
    }
    error("object " + o->name() + " has no component " + typeName);
    return nullptr;
}

std::string FieldReader::templatePath() const {
    if (m_value->is_null()) return {};
    std::string path;
    if (m_value->is_string()) {
        path = m_value->get<std::string>();
    } else if (has("template")) {
        path = member("template").string();
    } else {
        error("expected {\"template\": \"path\"}");
        return {};
    }
    // Said now, where the template and field are known, rather than when something is created from it.
    if (!path.empty() && m_assets && !m_assets->exists(path)) error("no template " + path);
    // A path that does not exist is still returned; the log line is the only sign of it, as
    // TemplateRef::valid() tests just for an empty path.
    return path;
}

std::shared_ptr<DataAsset> FieldReader::asset() const {
    if (m_value->is_null()) return nullptr;
    std::string path;
    if (m_value->is_string()) {
        path = m_value->get<std::string>();
    } else if (has("asset")) {
        path = member("asset").string();
    } else {
        error("expected {\"asset\": \"path\"}");
        return nullptr;
    }
    if (!m_assets) {
        error("no asset database to load " + path);
        return nullptr;
    }
    return m_assets->loadAsset(path);
}

void readField(const FieldReader& r, bool& out) { out = r.boolean(out); }
void readField(const FieldReader& r, int& out) { out = r.integer(out); }
void readField(const FieldReader& r, float& out) { out = r.floatNumber(out); }
void readField(const FieldReader& r, double& out) { out = r.number(out); }
void readField(const FieldReader& r, std::string& out) { out = r.string(out); }

namespace {
// The length must match exactly, or out stays untouched. A bad element keeps only its own old
// value: [1, "x", 3] read over (5, 6, 7) gives (1, 6, 3).
template <int N, class V>
void readVector(const FieldReader& r, V& out) {
    if (!r.isArray() || r.size() != N) {
        r.error("expected an array of " + std::to_string(N) + " numbers");
        return;
    }
    for (int i = 0; i < N; ++i)
        out[i] = r.at(static_cast<size_t>(i)).floatNumber(out[i]);
}
}  // namespace

void readField(const FieldReader& r, glm::vec2& out) { readVector<2>(r, out); }
void readField(const FieldReader& r, glm::vec3& out) { readVector<3>(r, out); }
void readField(const FieldReader& r, glm::vec4& out) { readVector<4>(r, out); }

void readField(const FieldReader& r, glm::quat& out) {
    if (r.isArray() && r.size() == 3) {
        // Starts from zero, not from the old rotation, so an angle that cannot be read counts as
        // 0.
        glm::vec3 e(0.0f);
        readVector<3>(r, e);
        out = eulerToQuat(e);
    } else if (r.isArray() && r.size() == 4) {
        glm::vec4 q(0.0f);
        readVector<4>(r, q);
        // glm::quat takes w first, while the JSON puts it last. Only a unit quaternion is a pure
        // rotation, so other lengths are scaled: [0, 0, 3, 4] has length 5 and becomes z 0.6, w
        // 0.8.
        out = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
    } else {
        r.error("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }
}

void readField(const FieldReader& r, Color& out) {
    if (r.isString()) {
        std::string s = r.string();
        // The lengths include the '#': 7 for six digits, 9 when two alpha digits follow.
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
                if (s.size() == 7) {
                    out = Color::hex(static_cast<unsigned>(v));
                } else {
                    // Alpha is the lowest byte: "#ff800080" shifts down to 0xff8000 for the
                    // colour, and the mask leaves 0x80, an alpha of 128/255 or about 0.5.
                    out = Color::hex(static_cast<unsigned>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
                }
                return;
            }
        }
        r.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    if (r.isArray() && (r.size() == 3 || r.size() == 4)) {
        out.r = r.at(0).floatNumber(out.r);
        out.g = r.at(1).floatNumber(out.g);
        out.b = r.at(2).floatNumber(out.b);
        // Three elements mean opaque, whatever alpha out had before; with four, an unreadable
        // alpha keeps the old one.
        out.a = r.size() == 4 ? r.at(3).floatNumber(out.a) : 1.0f;
        return;
    }
    r.error("expected a colour [r, g, b] or [r, g, b, a]");
}

// Unlike a plain field, a reference that cannot be resolved does not keep its old value: out is
// rebuilt from nullptr.
void readField(const FieldReader& r, ObjectRef& out) { out = ObjectRef(r.object()); }

void readField(const FieldReader& r, TemplateRef& out) { out.path = r.templatePath(); }

}  // namespace engine
