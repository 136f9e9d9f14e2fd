#pragma once
// Marks a stretch of calls into the GL driver (window and context creation, shader compilation)
// whose allocations the driver keeps for the life of the process. Under LeakSanitizer they are
// left out of the leak report: once the driver is unloaded at exit its frames cannot be named,
// so a suppression by library name does not reach them. Wrap driver calls only, never our own
// allocations. Without the sanitizer it does nothing.

// GCC says __SANITIZE_ADDRESS__; Clang 14 only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TWOFOLD_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWOFOLD_LSAN 1
#endif
#endif

#if defined(TWOFOLD_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class DriverAllocations {
public:
#if defined(TWOFOLD_LSAN)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    // User-provided, so that a scope marker is not an "unused variable".
    DriverAllocations() {}   // NOLINT(modernize-use-equals-default)
    ~DriverAllocations() {}  // NOLINT(modernize-use-equals-default)
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine
