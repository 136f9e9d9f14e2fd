/*
 * Builds the members of a JSON object as text while fields are added, so a record holds just its
 * kind and one growing string. Each add overload writes the name through key(), then the value,
 * and returns the record so that calls can be chained. Names are not checked for duplicates:
 * adding one twice writes it twice.
 */
#include "engine/core/TraceRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

TraceRecord::TraceRecord(std::string_view kind) : m_kind(kind) {}

// Puts a comma before the first field too, because the fields follow "kind" in the finished line.
// Adding level with the text info gives ,"level":"info".
void TraceRecord::key(std::string_view k) {
    m_fields += ',';
    appendQuoted(m_fields, k);
    m_fields += ':';
}

TraceRecord& TraceRecord::add(std::string_view k, std::string_view value) {
    key(k);
    appendQuoted(m_fields, value);
    return *this;
}

TraceRecord& TraceRecord::add(std::string_view k, double value) {
    key(k);
    m_fields += formatNumber(value);
    return *this;
}

TraceRecord& TraceRecord::add(std::string_view k, std::int64_t value) {
    key(k);
    m_fields += std::to_string(value);
    return *this;
}

TraceRecord& TraceRecord::add(std::string_view k, bool value) {
    key(k);
    m_fields += value ? "true" : "false";
    return *this;
}

TraceRecord& TraceRecord::add(std::string_view k, const std::vector<std::string>& values) {
    key(k);
    m_fields += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) m_fields += ',';
        appendQuoted(m_fields, values[i]);
    }
    m_fields += ']';
    return *this;
}

TraceRecord& TraceRecord::addRaw(std::string_view k, std::string_view json) {
    key(k);
    m_fields += json;
    return *this;
}

void TraceRecord::appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would
        // pass the test below 0x20. As unsigned values they are 0x80 or more and are copied
        // unchanged.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::string TraceRecord::formatNumber(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no NaN or infinity
    // Whole numbers below 1e15 fit a long long exactly and print without a fraction or exponent:
    // 3.0 gives 3, and -0.0 gives 0.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[32];
    // to_chars ignores the locale and writes no terminating zero, so the end of the text comes
    // from r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace engine
