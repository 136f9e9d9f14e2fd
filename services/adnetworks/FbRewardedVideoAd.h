#pragma once
// The second network's rewarded video: like its interstitial, plus complete (the video was
// watched to the end) and did succeed (the reward was confirmed), both raised only when the viewer
// watched to the end, before did close (or after it, as the unit's rule says).

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/FbAdObject.h"

namespace services {

class FbRewardedVideoAd : public FbAdObject {
public:
    static std::shared_ptr<FbRewardedVideoAd> Create(std::string placementId);

    std::function<void()> Complete;
    std::function<void()> DidSucceed;
    std::function<void()> DidClose;

    /// Shows a valid ad; false (and nothing happens) otherwise.
    bool Show();

private:
    explicit FbRewardedVideoAd(std::string placementId) : FbAdObject(std::move(placementId)) {}
};

}  // namespace services
