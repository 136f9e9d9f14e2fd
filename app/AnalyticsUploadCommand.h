#pragma once
// `twofold analytics upload [--data-dir D] [--analytics-url URL]`: sends every stored event that
// the collector has not yet confirmed, batch after batch, in the foreground, then says how many
// went and how fast. A studio's way to empty a device's store; the figure for the uploader's
// throughput.

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

/// Exit code: 0 everything confirmed, 1 a batch failed (its events stay queued) or no settings
/// or store, 2 no endpoint.
int runAnalyticsUpload(const std::filesystem::path& dataDir, const std::string& url, std::ostream& out,
                       std::ostream& err);

}  // namespace app
