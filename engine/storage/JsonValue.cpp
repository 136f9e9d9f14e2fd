/*
 * Gives read access to one node of a parsed tree. A value pairs a raw node pointer with a shared
 * pointer to the whole document, and the values made from it by at(), elements(), find() and
 * members() share that ownership, so they outlive the JsonDocument they came from. Asking for the
 * wrong type gives a fallback or an empty result instead of an exception.
 */
#include "engine/storage/JsonValue.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

JsonValue::Type JsonValue::type() const {
    if (!m_node) return Type::Null;
    switch (m_node->type()) {
        case nlohmann::json::value_t::boolean:
            return Type::Boolean;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return Type::Number;
        case nlohmann::json::value_t::string:
            return Type::String;
        case nlohmann::json::value_t::array:
            return Type::Array;
        case nlohmann::json::value_t::object:
            return Type::Object;
        // The library's remaining kinds, such as binary, aren't JSON text values and are treated
        // as null.
        default:
            return Type::Null;
    }
}

const char* JsonValue::typeName() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return "boolean";
        case Type::Number:
            return "number";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Object:
            return "object";
    }
    return "null";
}

bool JsonValue::asBool(bool fallback) const { return isBool() ? m_node->get<bool>() : fallback; }

// Integers are converted too; beyond 2^53 in size the result may be rounded, so asInt() suits
// large ids better.
double JsonValue::asNumber(double fallback) const { return isNumber() ? m_node->get<double>() : fallback; }

std::int64_t JsonValue::asInt(std::int64_t fallback) const {
    if (!isNumber()) return fallback;
    if (m_node->is_number_unsigned()) {
        auto u = m_node->get<std::uint64_t>();
        // 9223372036854775808 is one more than INT64_MAX and gives the fallback instead of
        // wrapping to a negative number.
        return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u) : fallback;
    }
    if (m_node->is_number_integer()) return m_node->get<std::int64_t>();
    double d = m_node->get<double>();
    // INT64_MAX has no exact double, so the upper bound is 2^63, excluded, while -2^63 itself
    // fits. 3.0 passes and 3.5 gives the fallback.
    if (d != std::floor(d) || d < -0x1p63 || d >= 0x1p63) return fallback;
    return static_cast<std::int64_t>(d);
}

std::string JsonValue::asString(std::string_view fallback) const {
    return isString() ? m_node->get<std::string>() : std::string(fallback);
}

std::size_t JsonValue::size() const { return isArray() || isObject() ? m_node->size() : 0; }

JsonValue JsonValue::at(std::size_t index) const {
    if (!isArray() || index >= m_node->size()) return {};
    return JsonValue(m_document, &(*m_node)[index]);
}

std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> out;
    if (!isArray()) return out;
    out.reserve(m_node->size());
    // Iterates by reference because the stored pointers must point into the document, not at a
    // loop copy.
    for (const auto& e : *m_node)
        out.push_back(JsonValue(m_document, &e));
    return out;
}

// A member that is present but null comes back as a null JsonValue, whereas a missing one gives
// nullopt; at() makes no such distinction.
std::optional<JsonValue> JsonValue::find(std::string_view name) const {
    if (!isObject()) return std::nullopt;
    auto it = m_node->find(name);
    if (it == m_node->end()) return std::nullopt;
    return JsonValue(m_document, &*it);
}

std::vector<std::pair<std::string, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string, JsonValue>> out;
    if (!isObject()) return out;
    out.reserve(m_node->size());
    for (auto it = m_node->begin(); it != m_node->end(); ++it) {
        out.emplace_back(it.key(), JsonValue(m_document, &it.value()));
    }
    return out;
}

std::string JsonValue::dump() const {
    if (!m_node) return "null";
    // Replace bad UTF-8 rather than throw: the text came from outside.
    return m_node->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
