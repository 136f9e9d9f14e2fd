#pragma once
// What the third network reports about its placements, to every listener added to its SDK.

#include <string>

namespace services {

enum class UnityAdsShowResult { Failed, Skipped, Finished };

class UnityAdsListener {
public:
    virtual ~UnityAdsListener() = default;
    /// The placement has an ad ready to show.
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    /// A show of the placement ended: failed, skipped (closed early) or finished (watched to the end).
    virtual void OnUnityAdsDidFinish(const std::string& placementId, UnityAdsShowResult result) = 0;
};

}  // namespace services
