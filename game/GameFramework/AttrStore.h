#pragma once
// Where the persistent values read and write: the game's preference store. Without one (a tool
// or a test that installed none) the values live in memory only, which is logged once.

#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace attr_store {

/// The game's store, or nullptr (logged once per process).
engine::PreferenceStore* store();

int getInt(std::string_view key, int fallback);
std::string getString(std::string_view key, std::string_view fallback);
bool hasKey(std::string_view key);
void setInt(std::string_view key, int value);
void setString(std::string_view key, std::string_view value);

}  // namespace attr_store
