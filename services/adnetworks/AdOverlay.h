#pragma once
// A shown full-screen ad in a window: the network's name, what kind of ad it is, a countdown and
// a close button over the whole screen. The person at the window is the viewer: a tap on the ad
// counts as a tap, the close button closes it, and a rewarded ad earns its reward only when the
// countdown ended before the close. The countdown runs in real time, so a paused game does not
// stop it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Text.h"
#include "services/adnetworks/AdPresenter.h"

namespace services {

class AdOverlay : public engine::Component {
public:
    /// Builds the overlay's rectangles under its own object (the object must carry a RectTransform
    /// under a canvas).
    void present(const std::string& network, bool rewarded, double seconds, AdPresenter::FullScreenHooks hooks);
    /// Real seconds left on the countdown.
    double remaining() const { return m_remaining; }
    /// The close button: ends the ad (the object goes at the end of the frame).
    void close();
    /// A tap on the ad itself.
    void tap();

protected:
    void onUpdate() override;

private:
    void showCountdown();

    bool m_rewarded = false;
    double m_remaining = 0.0;
    bool m_closed = false;
    AdPresenter::FullScreenHooks m_hooks;
    engine::ComponentRef<engine::Text> m_countdown;
};

}  // namespace services
