#pragma once
// `twofold analytics report [--data-dir D] [--csv]`: what players did, from the local analytics
// event store — a per-level funnel (starts, first starts, completes, fails, first fails) and the
// most frequent design events.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "services/analytics/AnalyticsEventStore.h"

namespace app {

struct AnalyticsReport {
    struct Level {
        int starts = 0;      // progression start game:level:N
        int people = 0;      // start game:people:N, a player's first start of the level
        int completes = 0;   // complete game:level:N
        int fails = 0;       // fail game:level:N
        int firstFails = 0;  // fail game:people:N, a player's first failure at the level
    };
    std::map<int, Level> levels;                            // by level number
    std::vector<std::pair<std::string, int>> designEvents;  // by count, most first; ties by id
    int events = 0;                                         // every event read
    int sessions = 0;                                       // runs that sent them

    /// How many design events the report lists.
    static constexpr size_t kTopDesignEvents = 15;
};

/// Counts the events (in any order); events it cannot read are skipped.
AnalyticsReport buildAnalyticsReport(const std::vector<services::AnalyticsEventStore::Event>& events);
/// Aligned columns for a terminal.
void printAnalyticsReport(const AnalyticsReport& report, std::ostream& out);
/// Two CSV tables, the funnel and the design events, separated by an empty line.
void printAnalyticsReportCsv(const AnalyticsReport& report, std::ostream& out);

/// Runs `analytics report [--csv]` over the store in `dataDir`; returns the exit code (0 done,
/// 1 no event store, 2 bad arguments).
int runAnalyticsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                        std::ostream& err);

}  // namespace app
