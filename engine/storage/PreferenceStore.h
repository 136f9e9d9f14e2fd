#pragma once
// The player's key-value store: named integers and named strings that persist by themselves.
//
// The whole store lives in memory; reads never touch the disk. Every write is one committed,
// durable SQLite transaction (synchronous=FULL) in <data folder>/prefs.sqlite before the call
// returns. A key holds one entry of one kind: writing the other kind replaces it, and reading it
// as the other kind answers the fallback. A store file that cannot be used is renamed aside
// (prefs.sqlite.corrupt-<time>) and a fresh one starts; a write the disk refuses keeps the value
// in memory and is retried with the next write. Nothing here throws or crashes on file content.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    enum class Kind { Int, String };
    /// How a write reaches the disk. The game's store is always Durable (each write synced before
    /// the call returns). Throwaway is for data folders that are deleted after the run (the level
    /// validator's runs): the same file and schema, but SQLite never waits for the disk.
    enum class Durability { Durable, Throwaway };

    /// One entry as the store holds it.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;       // when kind is Int
        std::string textValue;  // when kind is String
    };

    /// The store file's name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    /// Opens (or creates) the store in `dataDir`, creating the folder when needed. Never fails:
    /// a file that is not a store of this schema is set aside and a fresh store starts; a file
    /// that cannot be read for now (another program holds it locked) is left as it is, and so
    /// is a folder that cannot hold a database: the store then lives in memory only (logged).
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dataDir,
                                                 Durability durability = Durability::Durable);
    /// A store that is never written to disk (tools and tests of code that only needs a store).
    static std::unique_ptr<PreferenceStore> openInMemory();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The game's one store
    /// The store the running game uses; null until its owner (the program) installs one.
    static PreferenceStore* instance();
    /// Installs the game's store (null removes it). A store that is destroyed removes itself.
    static void setInstance(PreferenceStore* store);

    // Reading (from memory)
    /// The integer under `key`, or `fallback` when there is none or the key holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The string under `key`, or `fallback` when there is none or the key holds an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    /// Whether `key` holds an entry of either kind.
    bool hasKey(std::string_view key) const;
    /// The entry under `key`, if any.
    std::optional<Entry> entry(std::string_view key) const;
    /// Every entry, sorted by key (byte order).
    std::vector<Entry> entries() const;

    // Writing (durable before returning)
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    /// Removes the entry under `key`; nothing happens when there is none.
    void deleteKey(std::string_view key);
    /// Removes every entry.
    void deleteAll();

    // State of the file
    /// The database file, or empty for a store in memory only.
    const std::filesystem::path& filePath() const { return m_path; }
    /// Whether every value in memory is also on disk (false after a write the disk refused).
    bool allSaved() const { return m_db != nullptr && m_unsaved.empty() && !m_unsavedDeleteAll; }
    Durability durability() const { return m_durability; }

private:
    struct Value {
        Kind kind = Kind::Int;
        int intValue = 0;
        std::string textValue;
    };

    PreferenceStore() = default;
    bool openFile();
    bool checkAndLoad();
    bool createSchema();
    void closeDb();
    void setAside();
    void persist(const std::string& what);
    bool writePending();
    bool exec(const char* sql);
    bool dbFailure();
    void trace(const std::string& key, const Value* value) const;

    std::filesystem::path m_path;
    Durability m_durability = Durability::Durable;
    sqlite3* m_db = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
    // Keys whose memory value (or absence) is not yet on disk, written with the next write.
    std::set<std::string, std::less<>> m_unsaved;
    bool m_unsavedDeleteAll = false;
    std::string m_failure;   // why the last file operation failed, for the log
    bool m_badFile = false;  // the last open failed because of what the file holds
};

}  // namespace engine
