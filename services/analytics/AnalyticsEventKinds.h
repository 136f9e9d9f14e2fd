#pragma once
// The vocabularies of the analytics service's events, and their texts as the service writes them.

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Request, Loaded, Show, FailedShow, Clicked, RewardReceived };
enum class AdType { Banner, Interstitial, RewardedVideo };

/// "start", "complete", "fail".
const char* statusText(ProgressionStatus status);
/// "Source", "Sink".
const char* flowText(ResourceFlow flow);
/// "Request", "Loaded", "Show", "FailedShow", "Clicked", "RewardReceived".
const char* adActionText(AdAction action);
/// "Banner", "Interstitial", "RewardedVideo".
const char* adTypeText(AdType type);

}  // namespace services
