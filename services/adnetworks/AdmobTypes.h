#pragma once
// The small value types of the first network's SDK: ad sizes and positions, rewards, the response
// information of a loaded ad and the start-up status of the mediation adapters.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace services {

/// An ad size in density-independent units.
struct AdmobAdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;  // the anchored adaptive banner: as wide as the screen

    /// The standard 320 × 50 banner.
    static AdmobAdSize Banner() { return {320, 50, false}; }
    /// The 300 × 250 medium rectangle.
    static AdmobAdSize MediumRectangle() { return {300, 250, false}; }
    /// The anchored adaptive banner for the current orientation at the full width `widthDp`: about
    /// a sixth of the width high, between 50 and 90 units.
    static AdmobAdSize AnchoredAdaptiveFullWidth(int widthDp) {
        int h = static_cast<int>(std::lround(widthDp / 6.4));
        return {widthDp, std::clamp(h, 50, 90), true};
    }
};

enum class AdmobAdPosition { Top, Bottom };

/// What a rewarded ad grants.
struct AdmobReward {
    std::string Type;
    double Amount = 0.0;
};

/// About the network that filled a loaded ad.
struct AdmobResponseInfo {
    std::string MediationAdapterClassName;
};

/// One mediation adapter's state after the SDK started.
struct AdmobAdapterStatus {
    std::string Name;
    bool Ready = false;
};

using AdmobInitializationStatus = std::vector<AdmobAdapterStatus>;

}  // namespace services
