#pragma once
// Reads one scene-set field of a template or data asset. Wraps a JSON value without exposing the
// JSON library, and resolves references: {"ref": "id"} to an object of the same template,
// {"ref": "id", "component": "Type"} to a component, {"template": "Path"} to a template and
// {"asset": "Path"} to a data asset. Problems are logged with the template and field named.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class AssetDatabase;
class DataAsset;
class InstantiationContext;

/// A template path, instantiated on demand with World::instantiate.
struct TemplateRef {
    std::string path;
    bool valid() const { return !path.empty(); }
};

/// A shared data asset of type T.
template <class T>
struct AssetRef {
    std::shared_ptr<T> ptr;
    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

class FieldReader {
public:
    FieldReader(const nlohmann::json& value, InstantiationContext* context, AssetDatabase* assets,
                std::string_view where);

    // What it holds
    bool isNull() const;
    bool isNumber() const;
    bool isBool() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // Plain values (a wrong kind logs and gives the fallback)
    double number(double fallback = 0.0) const;
    /// A number that fits a float (finite, at most about 3.4e38 in size); otherwise logs and gives the fallback.
    float floatNumber(float fallback = 0.0f) const;
    /// A whole number that fits an int; a fraction is cut, anything else logs and gives the fallback.
    int integer(int fallback = 0) const;
    bool boolean(bool fallback = false) const;
    std::string string(std::string_view fallback = {}) const;
    size_t size() const;
    FieldReader at(size_t index) const;
    bool has(std::string_view key) const;
    FieldReader member(std::string_view key) const;

    // References
    /// The object named by {"ref": id}, or nullptr (null value, unknown id: logged).
    GameObject* object() const;
    /// The component named by {"ref": id, "component": "Type"}; without "component", nullptr.
    Component* component() const;
    /// {"template": "Path"} or a plain string.
    std::string templatePath() const;
    /// {"asset": "Path"} or a plain string, loaded (or taken from the cache).
    std::shared_ptr<DataAsset> asset() const;

    /// Logs "<where>: <message>".
    void error(std::string_view message) const;
    const std::string& where() const { return m_where; }
    const nlohmann::json& json() const { return *m_value; }

private:
    const nlohmann::json* m_value;
    InstantiationContext* m_context;
    AssetDatabase* m_assets;
    std::string m_where;
};

// Readers of every field type a template may set. Types elsewhere in the engine (curves,
// materials) add overloads of readField beside their own declarations.
void readField(const FieldReader& r, bool& out);
void readField(const FieldReader& r, int& out);
void readField(const FieldReader& r, float& out);
void readField(const FieldReader& r, double& out);
void readField(const FieldReader& r, std::string& out);
void readField(const FieldReader& r, glm::vec2& out);
void readField(const FieldReader& r, glm::vec3& out);
void readField(const FieldReader& r, glm::vec4& out);
/// [x, y, z] Euler degrees or [x, y, z, w] quaternion.
void readField(const FieldReader& r, glm::quat& out);
/// [r, g, b], [r, g, b, a] in 0..1 or "#rrggbb" / "#rrggbbaa".
void readField(const FieldReader& r, Color& out);
void readField(const FieldReader& r, ObjectRef& out);
void readField(const FieldReader& r, TemplateRef& out);

template <class T>
void readField(const FieldReader& r, ComponentRef<T>& out) {
    Component* c = r.component();
    T* typed = c ? dynamic_cast<T*>(c) : nullptr;
    if (c && !typed) r.error("the referenced component has another type");
    out = ComponentRef<T>(typed);
}

template <class T>
void readField(const FieldReader& r, AssetRef<T>& out) {
    std::shared_ptr<DataAsset> a = r.asset();
    out.ptr = std::dynamic_pointer_cast<T>(a);
    if (a && !out.ptr) r.error("the referenced asset has another type");
}

template <class E>
void readField(const FieldReader& r, std::vector<E>& out) {
    out.clear();
    if (r.isNull()) return;
    if (!r.isArray()) {
        r.error("expected an array");
        return;
    }
    out.resize(r.size());
    for (size_t i = 0; i < out.size(); ++i)
        readField(r.at(i), out[i]);
}

}  // namespace engine

namespace engine {

/// Enumerations are written as their integer values.
template <class E>
requires std::is_enum_v<E>
void readField(const FieldReader& r, E& out) { out = static_cast<E>(r.integer(static_cast<int>(out))); }

}  // namespace engine
