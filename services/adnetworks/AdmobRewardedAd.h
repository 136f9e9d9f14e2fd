#pragma once
// The first network's rewarded ad. A shown ad raises opening, user earned reward when the viewer
// watched it to the end (before or after closed, as the unit's rule says), and closed.

#include <functional>
#include <memory>
#include <string>

#include "services/adnetworks/AdmobFullScreenAd.h"

namespace services {

class AdmobRewardedAd : public AdmobFullScreenAd {
public:
    /// What every rewarded ad of the sandbox grants.
    static AdmobReward sandboxReward() { return {"coins", 10.0}; }

    static std::shared_ptr<AdmobRewardedAd> Create(std::string unitId);

    std::function<void(const AdmobReward& reward)> OnUserEarnedReward;

    /// Shows a loaded ad; does nothing otherwise.
    void Show();

private:
    explicit AdmobRewardedAd(std::string unitId) : AdmobFullScreenAd(std::move(unitId)) {}
};

}  // namespace services
