/*
 * Parses a text into a shared tree and hands out its root as a JsonValue, or stores a message that
 * makes ok() false.
 */
#include "engine/storage/JsonDocument.h"

#include <nlohmann/json.hpp>

namespace engine {

JsonDocument JsonDocument::parse(std::string_view text) {
    JsonDocument doc;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        doc.m_error = "empty text";
        return doc;
    }
    auto root = std::make_shared<nlohmann::ordered_json>();
    try {
        *root = nlohmann::ordered_json::parse(text);
    } catch (const std::exception& e) {
        doc.m_error = e.what();
        return doc;
    }
    // Taken before the move empties `root`; the tree itself stays where it is, so the pointer
    // remains valid.
    const nlohmann::ordered_json* node = root.get();
    doc.m_root = JsonValue(std::move(root), node);
    return doc;
}

}  // namespace engine
