/*
 * Maps the analytics enumerators to the fixed texts that go into traces and stored events; the
 * texts are string literals, so callers never free them.
 */
#include "services/analytics/AnalyticsEventKinds.h"

namespace services {

const char* statusText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it is then written
    // like the first one.
    return "start";
}

// Tests for Source alone, so whatever else comes in reads "Sink".
const char* flowText(ResourceFlow flow) { return flow == ResourceFlow::Source ? "Source" : "Sink"; }

const char* adActionText(AdAction action) {
    switch (action) {
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::RewardReceived:
            return "RewardReceived";
    }
    return "Request";
}

const char* adTypeText(AdType type) {
    switch (type) {
        case AdType::Banner:
            return "Banner";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
    }
    return "Banner";
}

}  // namespace services
