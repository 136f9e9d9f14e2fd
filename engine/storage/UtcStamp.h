#pragma once
// The current time as a compact UTC stamp ("20261223T154500Z"), for the names of files that are
// set aside.

#include <ctime>
#include <string>

namespace engine {

inline std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace engine
