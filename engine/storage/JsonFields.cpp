/*
 * Turns the fields that a record lists into JSON text, or fills them from a parsed tree. When
 * reading, m_node points at the value for the current field and null stands for a missing member,
 * so each visit() falls back to zero or empty. When writing, the visits append to *m_out, and
 * m_needComma carries from one call to the next whether a comma is due.
 */
#include "engine/storage/JsonFields.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/TraceRecord.h"

namespace engine {
namespace {

// An integer member: JSON integers and integral floats (3.0) in range; anything else is 0.
template <class I>
I readInteger(const nlohmann::json* node) {
    if (!node) return 0;
    if (node->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so they are compared as unsigned.
        // For int, 3000000000 is above 2147483647 and reads as 0.
        if (node->is_number_unsigned()) {
            auto u = node->get<std::uint64_t>();
            return u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max()) ? static_cast<I>(u) : 0;
        }
        auto i = node->get<std::int64_t>();
        return i >= std::numeric_limits<I>::min() && i <= std::numeric_limits<I>::max() ? static_cast<I>(i) : 0;
    }
    if (node->is_number_float()) {
        // For int, digits is 31: -2147483648.0 is accepted, while 2147483648.0 and 2.5 give 0.
        // Without the range test the cast would be undefined behaviour.
        double d = node->get<double>();
        // The bounds are exact powers of two, so the comparisons are exact.
        if (d == std::floor(d) && d >= -std::ldexp(1.0, std::numeric_limits<I>::digits) &&
            d < std::ldexp(1.0, std::numeric_limits<I>::digits)) {
            return static_cast<I>(d);
        }
    }
    return 0;
}

// Integers count as numbers here, so a member written as 3 fills a floating-point field with 3.0.
double readNumber(const nlohmann::json* node) { return node && node->is_number() ? node->get<double>() : 0.0; }

}  // namespace

void JsonFields::visit(int& value) {
    if (m_reading) {
        value = readInteger<int>(m_node);
    } else {
        *m_out += std::to_string(value);
        m_needComma = true;
    }
}

void JsonFields::visit(std::int64_t& value) {
    if (m_reading) {
        value = readInteger<std::int64_t>(m_node);
    } else {
        *m_out += std::to_string(value);
        m_needComma = true;
    }
}

void JsonFields::visit(bool& value) {
    if (m_reading) {
        value = m_node && m_node->is_boolean() && m_node->get<bool>();
    } else {
        *m_out += value ? "true" : "false";
        m_needComma = true;
    }
}

void JsonFields::visit(float& value) {
    if (m_reading) {
        // A number beyond float's range would turn into infinity: it counts as missing, like any bad member.
        double d = readNumber(m_node);
        value = std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : 0.0f;
    } else {
        *m_out += TraceRecord::formatNumber(static_cast<double>(value));
        m_needComma = true;
    }
}

void JsonFields::visit(double& value) {
    if (m_reading) {
        value = readNumber(m_node);
    } else {
        *m_out += TraceRecord::formatNumber(value);
        m_needComma = true;
    }
}

void JsonFields::visit(std::string& value) {
    if (m_reading) {
        value = m_node && m_node->is_string() ? m_node->get<std::string>() : std::string();
    } else {
        TraceRecord::appendQuoted(*m_out, value);
        m_needComma = true;
    }
}

void JsonFields::writeKey(std::string_view name) {
    separate();
    TraceRecord::appendQuoted(*m_out, name);
    *m_out += ':';
}

// Called before each key and each list element. For [1,2] the bracket clears the flag, 1 sets it,
// and this call then writes the comma before 2. Clearing it here keeps a comma from appearing
// between a key and its value.
void JsonFields::separate() {
    if (m_needComma) *m_out += ',';
    m_needComma = false;
}

void JsonFields::openBracket(char c) {
    *m_out += c;
    m_needComma = false;
}

// A closed list or object is a finished value, so whatever follows it needs a comma, even if it
// was empty.
void JsonFields::closeBracket(char c) {
    *m_out += c;
    m_needComma = true;
}

const nlohmann::json* JsonFields::findMember(const nlohmann::json* object, std::string_view name) {
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

std::size_t JsonFields::arraySize(const nlohmann::json* node) { return isArray(node) ? node->size() : 0; }

// Does no checks: the caller must pass an array and an index below arraySize().
const nlohmann::json* JsonFields::arrayElement(const nlohmann::json* array, std::size_t index) {
    return &(*array)[index];
}

bool JsonFields::isArray(const nlohmann::json* node) { return node && node->is_array(); }

bool JsonFields::isObject(const nlohmann::json* node) { return node && node->is_object(); }

}  // namespace engine
