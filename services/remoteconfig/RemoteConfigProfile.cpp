/*
 * Turns a JSON text into the settings for one simulated run, starting from the struct's defaults
 * and overwriting only the members present. load() reads the file and hands its text to parse(),
 * which stops at the first bad member with an error text. load() logs that error and falls back to
 * a default profile, so its caller gets a usable profile either way.
 */
#include "services/remoteconfig/RemoteConfigProfile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace services {

std::optional<RemoteConfigProfile> RemoteConfigProfile::parse(std::string_view text, std::string& error) {
    // Exceptions are switched off here, so malformed text comes back as a discarded value and
    // takes the same error path as a non-object.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RemoteConfigProfile p;
    if (auto it = j.find("dependency"); it != j.end()) {
        // A member that is present but not a string, null included, is an error; only an absent
        // one keeps the default.
        auto s = it->is_string() ? parseDependencyStatus(it->get<std::string>()) : std::nullopt;
        if (!s) {
            error =
                "\"dependency\" must be one of available, unavailable_disabled, unavailable_invalid, "
                "unavailable_missing, unavailable_permission, unavailable_update_required, "
                "unavailable_updating, unavailable_other";
            return std::nullopt;
        }
        p.dependency = *s;
    }
    if (auto it = j.find("fetch"); it != j.end()) {
        auto o = it->is_string() ? parseFetchOutcome(it->get<std::string>()) : std::nullopt;
        if (!o) {
            error = "\"fetch\" must be one of success, failure, throttled, pending, cancelled, faulted";
            return std::nullopt;
        }
        p.fetch = *o;
    }
    for (const char* key : {"latency_ms", "throttle_ms"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // A day is far beyond any fetch or throttle; a larger number is a mistake that would hang the run.
        if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 86400000.0)) {
            error = std::string("\"") + key + "\" must be a number of milliseconds from 0 to 86400000";
            return std::nullopt;
        }
        // The file holds milliseconds, the profile seconds: 300 becomes 0.3.
        double seconds = it->get<double>() / 1000.0;
        (std::string_view(key) == "latency_ms" ? p.latencySeconds : p.throttleSeconds) = seconds;
    }
    if (auto it = j.find("values"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"values\" must be an object of key -> text";
            return std::nullopt;
        }
        for (const auto& [key, value] : it->items()) {
            // Strings are taken without their JSON quotes; anything else becomes its JSON text, so
            // 5 is kept as "5".
            p.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return p;
}

RemoteConfigProfile RemoteConfigProfile::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::error("remote config: cannot read the profile " + file.string() + "; the server answers plainly");
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    std::string error;
    // An empty file arrives here as an empty text, which is not valid JSON, and so ends in the
    // logged fallback.
    if (auto p = parse(s.str(), error)) return *p;
    engine::Log::error("remote config: the profile " + file.string() + " is not usable (" + error +
                       "); the server answers plainly");
    return {};
}

}  // namespace services
