#pragma once
// Puts the simulated networks' ads on the screen of a windowed run, for the person in front of
// it, who then takes the place of the profile's viewer. A headless run has no presenter. Every
// call and every hook runs on the main thread.

#include <functional>
#include <string>

namespace services {

class AdPresenter {
public:
    virtual ~AdPresenter() = default;

    struct FullScreenHooks {
        std::function<void()> tapped;                     // the viewer tapped the ad
        std::function<void(bool countdownEnded)> closed;  // the close button; whether the countdown had ended
    };
    /// A full-screen overlay with the network's name, a countdown of `seconds` and a close button.
    virtual void showFullScreen(const std::string& network, const std::string& unit, bool rewarded, double seconds,
                                FullScreenHooks hooks) = 0;

    /// Shows (or moves) banner `id` at the bottom of the screen, `width` × `height` pixels.
    virtual void showBanner(int id, const std::string& network, const std::string& unit, int width, int height,
                            std::function<void()> tapped) = 0;
    virtual void hideBanner(int id) = 0;
};

}  // namespace services
