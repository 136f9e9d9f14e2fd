#pragma once
// Starts the social SDK: reports the app's activation and switches advertiser tracking on, once
// the SDK is initialised.

#include <memory>

#include "game/analytics/IAnalysis.h"

class FBWrapper : public IAnalysis, public std::enable_shared_from_this<FBWrapper> {
public:
    /// Activation and tracking when the SDK is up already; otherwise asks it to initialise.
    /// Failures on this path are logged as warnings and go no further.
    void Init() override;
    /// The SDK finished initialising (or failed to).
    void FB_InitCallback();
    /// The SDK covers or uncovers the game; the game is not paused for it.
    void FB_OnHideUnity(bool isGameShown);
};
