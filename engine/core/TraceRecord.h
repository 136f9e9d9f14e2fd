#pragma once
// One line of the run's trace: a flat JSON object built field by field, in the order added.
// Kept free of any JSON library so that every subsystem can include it cheaply.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TraceRecord {
public:
    /// Starts a record of the given kind ("log", "pref", "sound", ...).
    explicit TraceRecord(std::string_view kind);

    TraceRecord& add(std::string_view key, std::string_view value);
    TraceRecord& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    TraceRecord& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }
    TraceRecord& add(std::string_view key, double value);
    TraceRecord& add(std::string_view key, float value) { return add(key, static_cast<double>(value)); }
    TraceRecord& add(std::string_view key, int value) { return add(key, static_cast<std::int64_t>(value)); }
    TraceRecord& add(std::string_view key, std::int64_t value);
    TraceRecord& add(std::string_view key, bool value);
    TraceRecord& add(std::string_view key, const std::vector<std::string>& values);
    /// Adds a value that is already JSON text (an array or object built elsewhere).
    TraceRecord& addRaw(std::string_view key, std::string_view json);

    const std::string& kind() const { return m_kind; }
    /// The fields after "kind", as JSON members without braces: "\"level\":\"info\",...".
    const std::string& fields() const { return m_fields; }

    /// Appends s to out as a JSON string literal, quotes included.
    static void appendQuoted(std::string& out, std::string_view s);
    /// The shortest text that reads back as the same double; deterministic.
    static std::string formatNumber(double value);

private:
    void key(std::string_view k);
    std::string m_kind;
    std::string m_fields;
};

}  // namespace engine
