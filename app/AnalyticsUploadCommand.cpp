/*
 * Drains the event store in the data folder to a collector in one blocking loop, then reports the
 * count and the rate. Settings, endpoint and store file are checked in that order before anything
 * is sent. The uploader's last step decides the exit code.
 */
#include "app/AnalyticsUploadCommand.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "services/analytics/AnalyticsEventStore.h"
#include "services/analytics/AnalyticsSettings.h"
#include "services/analytics/AnalyticsUploader.h"

namespace app {

int runAnalyticsUpload(const std::filesystem::path& dataDir, const std::string& url, std::ostream& out,
                       std::ostream& err) {
    std::string why;
    std::optional<services::AnalyticsSettings> settings = services::AnalyticsSettings::load(dataDir, why);
    if (!settings) {
        err << "twofold analytics upload: " << why << "\n";
        return 1;
    }
    services::AnalyticsUploaderOptions o;
    // A URL from the caller wins over the one in the settings. The settings must load even then,
    // because the key and the secret come from them.
    o.url = url.empty() ? settings->url : url;
    if (o.url.empty()) {
        err << "twofold analytics upload: no endpoint: give --analytics-url or \"url\" in "
            << (dataDir / services::AnalyticsSettings::kFileName).string() << "\n";
        return 2;
    }
    o.storeFile = dataDir / services::AnalyticsEventStore::kFileName;
    // With an error code the check does not throw; a file system error counts as no store.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.storeFile, ec)) {
        err << "twofold analytics upload: no event store at " << o.storeFile.string() << "\n";
        return 1;
    }
    o.gameKey = settings->gameKey;
    o.secret = settings->secretKey;
    services::AnalyticsUploader uploader(std::move(o));

    const auto start = std::chrono::steady_clock::now();
    services::AnalyticsUploader::Step step;
    // The work is in the condition: the loop ends at the first step that is not Sent.
    while ((step = uploader.uploadOnce(&why)) == services::AnalyticsUploader::Step::Sent) {
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const services::AnalyticsUploader::Stats stats = uploader.stats();
    char rate[64];
    // 500 events in 0.25 s print as "0.25 s (2000 events/s)"; zero elapsed time prints a rate of
    // 0.
    std::snprintf(rate, sizeof rate, "%.2f s (%.0f events/s)", seconds,
                  seconds > 0 ? static_cast<double>(stats.eventsSent) / seconds : 0.0);
    out << "uploaded " << stats.eventsSent << " events in " << stats.batchesSent << " batches to "
        << uploader.endpoint() << " in " << rate << "\n";
    if (step == services::AnalyticsUploader::Step::Failed) {
        // The store path is built again because the options were moved into the uploader.
        err << "twofold analytics upload: " << why << "; "
            << services::AnalyticsUploader::unsentCount(dataDir / services::AnalyticsEventStore::kFileName)
            << " events stay queued\n";
        return 1;
    }
    return 0;
}

}  // namespace app
