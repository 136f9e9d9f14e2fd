/*
 * Parses the text for JsonRecord::read() and sorts the outcome into an object to read, nothing to
 * read, or an error.
 */
#include "engine/storage/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<const nlohmann::json> JsonRecord::parseObject(std::string_view text, JsonReadResult& result) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result = JsonReadResult::empty();
        return nullptr;
    }
    auto root = std::make_shared<nlohmann::json>();
    try {
        *root = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        result = JsonReadResult::failed(e.what());
        return nullptr;
    }
    // A bare null counts as no record at all, so the caller's record keeps its values.
    if (root->is_null()) {
        result = JsonReadResult::empty();
        return nullptr;
    }
    if (!root->is_object()) {
        result = JsonReadResult::failed(std::string("expected a JSON object, found ") + root->type_name());
        return nullptr;
    }
    // JsonFields walks this tree through raw pointers, so the caller must hold the result until
    // its visit ends.
    return root;
}

}  // namespace engine
