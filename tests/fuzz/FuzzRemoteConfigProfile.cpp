// Remote-configuration profiles (--remote-config): any text is a profile or an error.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "services/remoteconfig/RemoteConfigProfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);  // errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto profile = services::RemoteConfigProfile::parse(text, error);
    if (!profile && error.empty()) __builtin_trap();
    if (profile && !(std::isfinite(profile->latencySeconds) && profile->latencySeconds >= 0.0)) __builtin_trap();
    return 0;
}
