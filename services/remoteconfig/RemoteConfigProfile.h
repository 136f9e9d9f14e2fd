#pragma once
// What the simulated remote-configuration server does in one run (--remote-config FILE), a JSON
// object:
//   {"dependency": "available", "fetch": "success", "latency_ms": 300, "throttle_ms": 60000,
//    "values": {"ad_banner": "{\"default\": \"a1\"}", ...}}
// Every member is optional. A value that is not a string is kept as its compact JSON text, so a
// remote order text may be written as a nested object.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/remoteconfig/RemoteConfigTypes.h"

namespace services {

struct RemoteConfigProfile {
    DependencyStatus dependency = DependencyStatus::Available;
    FetchOutcome fetch = FetchOutcome::Success;
    double latencySeconds = 0.3;                             // real seconds from a fetch to its answer
    double throttleSeconds = 60.0;                           // how long a throttled fetch blocks further fetches
    std::map<std::string, std::string, std::less<>> values;  // the server's values by key

    /// Reads a profile text; nothing (and `error` set) when it is not a valid profile.
    static std::optional<RemoteConfigProfile> parse(std::string_view text, std::string& error);
    /// Reads the profile file; a missing or bad file is logged and gives the plain profile.
    static RemoteConfigProfile load(const std::filesystem::path& file);
};

}  // namespace services
