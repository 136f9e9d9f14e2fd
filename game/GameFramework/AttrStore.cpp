/*
 * Forwards typed reads and writes of player values to the preference store, which store() looks up
 * afresh on every call. With no store installed, reads give back the fallback, key checks answer
 * false and writes are dropped, so callers need no null test.
 */
#include "game/GameFramework/AttrStore.h"

#include <atomic>

#include "engine/core/Log.h"

namespace attr_store {

engine::PreferenceStore* store() {
    engine::PreferenceStore* s = engine::PreferenceStore::instance();
    static std::atomic<bool> warned{false};
    // The flag is exchanged only when the store is missing, and the atomic exchange lets just one
    // of several threads log.
    if (!s && !warned.exchange(true)) {
        engine::Log::warning("no preference store is installed: player values are kept in memory only");
    }
    return s;
}

int getInt(std::string_view key, int fallback) {
    engine::PreferenceStore* s = store();
    return s ? s->getInt(key, fallback) : fallback;
}

std::string getString(std::string_view key, std::string_view fallback) {
    engine::PreferenceStore* s = store();
    return s ? s->getString(key, fallback) : std::string(fallback);
}

bool hasKey(std::string_view key) {
    engine::PreferenceStore* s = store();
    return s && s->hasKey(key);
}

void setInt(std::string_view key, int value) {
    if (engine::PreferenceStore* s = store()) s->setInt(key, value);
}

void setString(std::string_view key, std::string_view value) {
    if (engine::PreferenceStore* s = store()) s->setString(key, value);
}

}  // namespace attr_store
