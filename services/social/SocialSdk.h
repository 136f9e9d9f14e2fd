#pragma once
// Stand-in for the outside social SDK: initialised or not, initialisation with a completion
// callback and a callback for the moments the SDK hides or shows the game, the app-activation
// report and the advertiser-tracking switch. Every call goes to the trace as
// {"kind":"social","call":...}. Initialisation completes on the main thread, at the next
// update() (the SocialSystem calls it at the start of every frame), never inside init().

#include <functional>
#include <string>

namespace services {

struct SocialSdkOptions {
    std::string appId = "twofold-desktop";  // the app identifier the SDK reports
    bool initSucceeds = true;               // whether an initialisation completes as initialised
};

class SocialSdk {
public:
    explicit SocialSdk(SocialSdkOptions options = {});
    ~SocialSdk();
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    // The program's one SDK
    static SocialSdk* instance();
    /// Installs the game's SDK (null removes it). An SDK that is destroyed removes itself.
    static void setInstance(SocialSdk* sdk);

    // The SDK's operations
    bool isInitialized() const { return m_initialized; }
    /// Starts initialising; `onInitComplete` runs at the next update(), `onHideGame(isGameShown)`
    /// whenever the SDK covers or uncovers the game. A call while one is pending replaces it.
    void init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame);
    /// Reports that the app was activated (opened or brought back).
    void activateApp();
    void setAdvertiserTrackingEnabled(bool enabled);
    bool advertiserTrackingEnabled() const { return m_tracking; }
    const std::string& appId() const { return m_options.appId; }

    // Stand-in controls and frame work
    /// Completes a pending initialisation (callbacks run here).
    void update();
    /// The SDK covers (false) or uncovers (true) the game: the hide callback runs.
    void showOwnScreen(bool isGameShown);
    void setInitSucceeds(bool succeeds) { m_options.initSucceeds = succeeds; }
    /// How many app activations were reported.
    int activations() const { return m_activations; }

private:
    SocialSdkOptions m_options;
    bool m_initialized = false;
    bool m_initPending = false;
    bool m_tracking = false;
    int m_activations = 0;
    std::function<void()> m_onInitComplete;
    std::function<void(bool)> m_onHideGame;
};

}  // namespace services
