#pragma once
// One value inside a parsed untyped JSON document (see JsonDocument): an object, array, string,
// number, boolean or null. Cheap to copy; it keeps its document alive. Object members keep the
// order in which the text lists them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonValue {
public:
    enum class Type { Null, Boolean, Number, String, Array, Object };

    /// A null value that belongs to no document.
    JsonValue() = default;

    Type type() const;
    /// "null", "boolean", "number", "string", "array" or "object".
    const char* typeName() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Reading scalars: the value when it has that type, otherwise the fallback.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0.0) const;
    /// Integral numbers in range only (3 and 3.0, not 3.5).
    std::int64_t asInt(std::int64_t fallback = 0) const;
    std::string asString(std::string_view fallback = {}) const;

    // Arrays and objects
    /// Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    /// Element `index` of an array; null when out of range or not an array.
    JsonValue at(std::size_t index) const;
    std::vector<JsonValue> elements() const;
    /// The member `name` of an object (names compare exactly), if there is one.
    std::optional<JsonValue> find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name).has_value(); }
    /// The members of an object in text order.
    std::vector<std::pair<std::string, JsonValue>> members() const;

    /// Compact JSON text of this value.
    std::string dump() const;

private:
    friend class JsonDocument;
    JsonValue(std::shared_ptr<const nlohmann::ordered_json> document, const nlohmann::ordered_json* node)
        : m_document(std::move(document)), m_node(node) {}

    std::shared_ptr<const nlohmann::ordered_json> m_document;
    const nlohmann::ordered_json* m_node = nullptr;
};

}  // namespace engine
