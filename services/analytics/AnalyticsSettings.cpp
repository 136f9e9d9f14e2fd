/*
 * Reads the account file of a data folder into a settings object, accepting it whole or not at
 * all, and overwrites the temporary copies of the secret it handles.
 */
#include "services/analytics/AnalyticsSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "services/http/HmacSignature.h"

namespace services {

AnalyticsSettings::~AnalyticsSettings() { wipeSecret(secretKey); }

std::optional<AnalyticsSettings> AnalyticsSettings::load(const std::filesystem::path& dataDir, std::string& why) {
    std::filesystem::path path = dataDir / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no settings file " + path.string();
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The raw file text holds the secret too, so it is wiped as soon as the parsed document
    // exists.
    wipeSecret(text);
    auto textMember = [&doc](const char* name) { return doc.contains(name) && doc[name].is_string(); };
    std::optional<AnalyticsSettings> out;
    // The shape is tested before members are read, so the reads below cannot throw over a wrong
    // type.
    if (doc.is_discarded() || !doc.is_object() || !textMember("gameKey") || !textMember("secretKey") ||
        doc["gameKey"].get_ref<const std::string&>().empty() || (doc.contains("url") && !textMember("url"))) {
        why = path.string() + " is not {\"gameKey\": text, \"secretKey\": text, \"url\": text (optional)}";
    } else {
        out.emplace();
        out->gameKey = doc["gameKey"].get<std::string>();
        out->secretKey = doc["secretKey"].get<std::string>();
        if (doc.contains("url")) out->url = doc["url"].get<std::string>();
    }
    // Runs for rejected files as well: one with an empty game key can still have put a secret into
    // the document.
    if (doc.is_object() && textMember("secretKey")) wipeSecret(doc["secretKey"].get_ref<std::string&>());
    return out;
}

}  // namespace services
