/*
 * Maps platforms to their lower-case names and back, and reports the platform chosen at compile
 * time.
 */
#include "engine/device/Platform.h"

namespace engine {

const char* platformName(Platform platform) {
    switch (platform) {
        case Platform::Desktop:
            return "desktop";
        case Platform::Android:
            return "android";
        case Platform::Ios:
            return "ios";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "desktop";
}

// The match is exact, so "iOS" or an empty string gives nullopt.
std::optional<Platform> parsePlatform(std::string_view name) {
    if (name == "desktop") return Platform::Desktop;
    if (name == "android") return Platform::Android;
    if (name == "ios") return Platform::Ios;
    return std::nullopt;
}

Platform nativePlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return Platform::Ios;
#else
    return Platform::Desktop;
#endif
}

}  // namespace engine
