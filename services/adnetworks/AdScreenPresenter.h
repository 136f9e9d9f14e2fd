#pragma once
// Puts the sandbox networks' ads on the window: full-screen ads as an AdOverlay, banners as
// strips standing on the bottom edge, all on a canvas of their own above the game's interface.
// The canvas is made on first use and kept across scene loads. Installs itself as the sandboxes'
// presenter while it lives.

#include <map>
#include <string>

#include "engine/core/ObjectRef.h"
#include "services/adnetworks/AdPresenter.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace services {

class AdScreenPresenter final : public AdPresenter {
public:
    explicit AdScreenPresenter(engine::World& world);
    ~AdScreenPresenter() override;
    AdScreenPresenter(const AdScreenPresenter&) = delete;
    AdScreenPresenter& operator=(const AdScreenPresenter&) = delete;

    void showFullScreen(const std::string& network, const std::string& unit, bool rewarded, double seconds,
                        FullScreenHooks hooks) override;
    void showBanner(int id, const std::string& network, const std::string& unit, int width, int height,
                    std::function<void()> tapped) override;
    void hideBanner(int id) override;

    /// The banners on the screen now, by id (tests look).
    std::size_t bannerCount() const;

private:
    engine::GameObject* canvas();

    engine::World& m_world;
    engine::ObjectRef m_canvas;
    std::map<int, engine::ObjectRef> m_banners;
};

}  // namespace services
