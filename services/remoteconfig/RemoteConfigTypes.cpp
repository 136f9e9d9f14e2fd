/*
 * Maps the dependency and fetch enums to their profile names and back. Each enum has one table
 * that serves both directions by a linear search, so a name that is written can also be parsed.
 */
#include "services/remoteconfig/RemoteConfigTypes.h"

#include <array>
#include <utility>

namespace services {
namespace {

// The array size must equal the number of rows. With too few, the rest would be zeroed pairs whose
// null names the parser would compare against. A new name also belongs in the error text of
// RemoteConfigProfile::parse().
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kDependencyNames{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "unavailable_disabled"},
    {DependencyStatus::UnavailableInvalid, "unavailable_invalid"},
    {DependencyStatus::UnavailableMissing, "unavailable_missing"},
    {DependencyStatus::UnavailablePermission, "unavailable_permission"},
    {DependencyStatus::UnavailableUpdateRequired, "unavailable_update_required"},
    {DependencyStatus::UnavailableUpdating, "unavailable_updating"},
    {DependencyStatus::UnavailableOther, "unavailable_other"},
}};

constexpr std::array<std::pair<FetchOutcome, const char*>, 6> kOutcomeNames{{
    {FetchOutcome::Success, "success"},
    {FetchOutcome::Failure, "failure"},
    {FetchOutcome::Throttled, "throttled"},
    {FetchOutcome::Pending, "pending"},
    {FetchOutcome::Cancelled, "cancelled"},
    {FetchOutcome::Faulted, "faulted"},
}};

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kDependencyNames) {
        if (s == status) return name;
    }
    // Reached only by a value outside the table, such as a number cast to the enum.
    return "unavailable_other";
}

std::optional<DependencyStatus> parseDependencyStatus(std::string_view name) {
    for (const auto& [s, n] : kDependencyNames) {
        // The match is exact, including case: "Available" finds nothing, and the profile parser
        // then rejects the text.
        if (name == n) return s;
    }
    return std::nullopt;
}

const char* fetchOutcomeName(FetchOutcome outcome) {
    for (const auto& [o, name] : kOutcomeNames) {
        if (o == outcome) return name;
    }
    return "failure";
}

std::optional<FetchOutcome> parseFetchOutcome(std::string_view name) {
    for (const auto& [o, n] : kOutcomeNames) {
        if (name == n) return o;
    }
    return std::nullopt;
}

}  // namespace services
