#pragma once
// The remote-configuration service's vocabulary: the dependency check's answer, the state of the
// last fetch and how a fetch task ended.

#include <optional>
#include <string_view>

namespace services {

/// The answer of the platform dependency check; the numbers are the vendor's.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

/// What the last fetch left behind.
enum class LastFetchStatus { Success, Failure, Pending };

/// Why the last fetch failed (meaningful when the status is Failure).
enum class FetchFailureReason { Invalid, Throttled, Error };

/// How a fetch task ended.
enum class FetchTaskStatus { Completed, Cancelled, Faulted };

/// What the simulated server does with a fetch (the profile's "fetch").
enum class FetchOutcome { Success, Failure, Throttled, Pending, Cancelled, Faulted };

// Profile names: "available", "unavailable_disabled", ..., "unavailable_other".
const char* dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> parseDependencyStatus(std::string_view name);
// Profile names: "success", "failure", "throttled", "pending", "cancelled", "faulted".
const char* fetchOutcomeName(FetchOutcome outcome);
std::optional<FetchOutcome> parseFetchOutcome(std::string_view name);

}  // namespace services
