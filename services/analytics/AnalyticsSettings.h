#pragma once
// The account settings of a data folder: <data>/analytics.json
//   {"gameKey": "...", "secretKey": "...", "url": "https://collector.example/events"}
// "url" is optional (the endpoint that uploads go to). The secret only signs uploads; it is never
// logged, traced or written anywhere by the game.

#include <filesystem>
#include <optional>
#include <string>

namespace services {

struct AnalyticsSettings {
    static constexpr const char* kFileName = "analytics.json";

    std::string gameKey;
    std::string secretKey;
    std::string url;  // empty: not configured

    AnalyticsSettings() = default;
    AnalyticsSettings(const AnalyticsSettings&) = default;
    AnalyticsSettings& operator=(const AnalyticsSettings&) = default;
    ~AnalyticsSettings();  // wipes the secret

    /// Reads the settings; nothing when the file is missing (`why` says so) or not of the form
    /// above (`why` says what is wrong, without any of the file's values).
    static std::optional<AnalyticsSettings> load(const std::filesystem::path& dataDir, std::string& why);
};

}  // namespace services
