#pragma once
// The kinds of platform the game runs on or simulates.

#include <optional>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Android, Ios };

/// "desktop", "android" or "ios".
const char* platformName(Platform platform);
/// The platform named by `name` ("desktop", "android", "ios"), if any.
std::optional<Platform> parsePlatform(std::string_view name);
/// The platform this build runs on.
Platform nativePlatform();

}  // namespace engine
