#pragma once
// The analytics service's local event store: every event in the order it was sent, in the SQLite
// file <data folder>/analytics.sqlite. Events are appended in small batches, one committed,
// durable transaction each (synchronous=FULL), so an event that reached the file survives a
// killed process. A damaged file (SQLite says so, or its integrity check fails) is moved aside and
// a fresh one is started; any other failure (a full disk, a read-only folder, a lock held too long,
// a folder that cannot hold a database) leaves the file as it is and a store in memory only (logged).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace services {

class AnalyticsEventStore {
public:
    /// One event as the store keeps it.
    struct Event {
        std::string session;    // the run that sent it
        std::int64_t seq = 0;   // 1, 2, ... within the session
        double gameTime = 0.0;  // seconds of game time when it was sent
        std::string kind;       // "design", "progression", "resource", "ad", "dimension"
        std::string fields;     // the event's fields as one JSON object
    };

    static constexpr const char* kFileName = "analytics.sqlite";

    /// Opens (or creates) the store in `dataDir`. Never fails; see above.
    /// `throwaway`: the folder is deleted after the run (the level validator's runs), so commits
    /// are not synced to the disk; the game's own store is always synced.
    static std::unique_ptr<AnalyticsEventStore> open(const std::filesystem::path& dataDir, bool throwaway = false);
    /// A store that keeps events in memory only.
    static std::unique_ptr<AnalyticsEventStore> openInMemory();
    /// Opens an existing store file for reading only; nullptr (with `why`) when there is none.
    static std::unique_ptr<AnalyticsEventStore> openForReading(const std::filesystem::path& dataDir, std::string& why);
    ~AnalyticsEventStore();
    AnalyticsEventStore(const AnalyticsEventStore&) = delete;
    AnalyticsEventStore& operator=(const AnalyticsEventStore&) = delete;

    /// Appends the events in one transaction. False (logged) when the disk refused; the events
    /// are then kept and written with the next append.
    bool append(const std::vector<Event>& events);
    /// Every stored event, in the order sent (sessions in the order they started).
    std::vector<Event> readAll() const;

    /// The database file, or empty in memory.
    const std::filesystem::path& filePath() const { return m_path; }

private:
    AnalyticsEventStore() = default;
    bool openFile(bool readOnly);
    void closeFile();
    /// Keeps `message` as the failure and whether SQLite's last error says the file is damaged.
    void noteFailure(const std::string& message);
    bool exec(const char* sql);
    bool writeBatch(const std::vector<Event>& events);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    std::vector<Event> m_retry;     // refused by the disk, written with the next append
    std::vector<Event> m_inMemory;  // everything, when there is no file
    bool m_memoryOnly = false;
    bool m_throwaway = false;
    std::string m_failure;
    bool m_corrupt = false;  // the last failure says the file is damaged (not busy, full or read-only)
};

}  // namespace services
