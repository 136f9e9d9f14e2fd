/*
 * Reads, checks and writes the save record of a catalogue, kept as JSON text in the attribute
 * store under the catalogue's name. ParseSave reads the text twice, once into the typed record and
 * once as a document whose shape is checked, and returns the record only if both succeed. Load and
 * WriteSave share m_save, which holds the record last loaded or written.
 */
#include "game/shop/ShopData.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/JsonRecord.h"
#include "game/GameFramework/AttrStore.h"

void ShopData::SaveData::describe(engine::JsonFields& f) { f.field("Datas", Datas); }

namespace {

// "" when `item` has the shape of one saved item; otherwise what is wrong with it. Members that
// are not part of the format are allowed (and ignored); the known ones must have their type,
// since a mistyped member would read as 0 or false and unlock or lock items at random.
std::string itemShape(const engine::JsonValue& item, int depth) {
    if (!item.isObject()) return std::string("an item is a ") + item.typeName() + ", not an object";
    for (const char* number : {"Index", "VideoWatched"}) {
        // A missing member passes; only one that is present with another type is refused.
        if (auto v = item.find(number); v && !v->isNumber()) return std::string("\"") + number + "\" is not a number";
    }
    for (const char* flag : {"Used", "Lock"}) {
        if (auto v = item.find(flag); v && !v->isBool()) return std::string("\"") + flag + "\" is not true or false";
    }
    if (auto subs = item.find("SubSaves")) {
        if (!subs->isArray()) return "\"SubSaves\" is not an array";
        // Depth 0 is a catalogue item and depth 1 a colour, so the recursion ends after one level.
        // An empty array must pass at depth 1, because ShopCarData::GetSave writes one for each
        // colour.
        if (depth > 0 && subs->size() > 0) return "a colour carries sub-records";
        for (const engine::JsonValue& sub : subs->elements()) {
            if (std::string why = itemShape(sub, depth + 1); !why.empty()) return why;
        }
    }
    return "";
}

std::string saveShape(const engine::JsonValue& root) {
    if (!root.isObject()) return std::string("the text is a ") + root.typeName() + ", not an object";
    auto datas = root.find("Datas");
    if (!datas) return "";  // an empty record
    if (!datas->isArray()) return "\"Datas\" is not an array";
    for (const engine::JsonValue& item : datas->elements()) {
        if (std::string why = itemShape(item, 0); !why.empty()) return why;
    }
    return "";
}

}  // namespace

ShopData::SaveData ShopData::ParseSave(std::string_view key, std::string_view text) {
    SaveData record;
    const std::string where = "shop save \"" + std::string(key) + "\": ";
    engine::JsonReadResult read = engine::JsonRecord::read(text, record);
    // An empty read is no error, so it gives a fresh record without a log entry.
    if (read.isEmpty()) return SaveData{};
    if (read.failed()) {
        engine::Log::error(where + "not readable (" + read.error() + "); a fresh record replaces it");
        return SaveData{};
    }
    engine::JsonDocument doc = engine::JsonDocument::parse(text);
    // The root is examined only when the parse succeeded; otherwise the parse error itself becomes
    // the reason.
    if (std::string why = doc.ok() ? saveShape(doc.root()) : doc.error(); !why.empty()) {
        engine::Log::error(where + "not a shop save (" + why + "); a fresh record replaces it");
        return SaveData{};
    }
    return record;
}

// Changes only m_save: a refused text stays in the store until WriteSave replaces it.
void ShopData::Load(std::string_view name) { m_save = ParseSave(name, attr_store::getString(name, "")); }

void ShopData::WriteSave(std::string_view name, std::vector<ShopItemData::Save> entries) {
    // Replaces the whole list, so `entries` must hold every item and not just the changed ones.
    m_save.Datas = std::move(entries);
    attr_store::setString(name, engine::JsonRecord::write(m_save));
}
