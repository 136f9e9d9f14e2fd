#pragma once
// The JSON reader for untyped documents (remote configuration texts and the like): parse a
// text once, then walk its values. Bad text is an error value with its message, never a throw.

#include <string>
#include <string_view>

#include "engine/storage/JsonValue.h"

namespace engine {

class JsonDocument {
public:
    /// Parses `text`. Empty or white-space text is an error too ("empty text").
    static JsonDocument parse(std::string_view text);

    bool ok() const { return m_error.empty(); }
    /// Why the text could not be read; empty when ok().
    const std::string& error() const { return m_error; }
    /// The top-level value (null when not ok()).
    const JsonValue& root() const { return m_root; }

private:
    JsonDocument() = default;
    JsonValue m_root;
    std::string m_error;
};

}  // namespace engine
