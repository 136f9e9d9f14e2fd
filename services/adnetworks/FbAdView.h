#pragma once
// The second network's banner view: created for a placement id with the 50-unit-high banner size,
// loaded, shown at the bottom of the screen, disposed. Once on the screen it logs its impression,
// and it may be clicked.

#include <memory>
#include <string>

#include "services/adnetworks/FbAdObject.h"

namespace services {

class FbAdView : public FbAdObject {
public:
    /// The network's banner height, in density-independent units.
    static constexpr int kBannerHeight50 = 50;

    static std::shared_ptr<FbAdView> Create(std::string placementId, int height = kBannerHeight50);
    ~FbAdView() override;

    /// Puts the loaded view at the bottom of the screen; false when it has not loaded.
    bool Show();
    void Dispose() override;

    bool isOnScreen() const { return m_shown && loaded(); }

private:
    FbAdView(std::string placementId, int height);

    int m_height;
    int m_id;
    bool m_shown = false;
};

}  // namespace services
