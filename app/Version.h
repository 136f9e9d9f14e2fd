/*
 * Wraps the TWOFOLD_VERSION macro, which must be defined before inclusion, as a typed constant.
 */
#pragma once

namespace app {
inline constexpr const char* kVersion = TWOFOLD_VERSION;
}
