/*
 * Builds the engine objects that stand for simulated ads on the window. Full-screen ads and banner
 * strips all hang under one canvas, which canvas() makes when first needed. An AdOverlay runs the
 * full-screen kind through the hooks it is given, while banners are kept by id so that a later
 * call can replace or remove them.
 */
#include "services/adnetworks/AdScreenPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/adnetworks/AdOverlay.h"
#include "services/adnetworks/AdSandbox.h"

namespace services {
namespace {

// Above every canvas of the game.
constexpr int kSortOrder = 10000;

}  // namespace

AdScreenPresenter::AdScreenPresenter(engine::World& world) : m_world(world) { AdSandbox::setPresenter(this); }

AdScreenPresenter::~AdScreenPresenter() {
    // Another presenter may have been installed since; clearing the slot without this test would
    // remove that one.
    if (AdSandbox::presenter() == this) AdSandbox::setPresenter(nullptr);
}

engine::GameObject* AdScreenPresenter::canvas() {
    // The reference yields null once the object is destroyed, and a new canvas is then made in its
    // place.
    if (engine::GameObject* c = m_canvas.get()) return c;
    engine::GameObject* c = m_world.createObject("AdNetworkCanvas");
    c->addComponent<engine::RectTransform>();
    c->addComponent<engine::Canvas>()->sortOrder = kSortOrder;
    m_world.surviveSceneLoads(c);
    m_canvas = c;
    return c;
}

void AdScreenPresenter::showFullScreen(const std::string& network, const std::string& /*unit*/, bool rewarded,
                                       double seconds, FullScreenHooks hooks) {
    engine::GameObject* o = m_world.createObject("AdOverlay", canvas());
    o->addComponent<engine::RectTransform>()->stretchToParent();
    o->addComponent<AdOverlay>()->present(network, rewarded, seconds, std::move(hooks));
}

void AdScreenPresenter::showBanner(int id, const std::string& network, const std::string& /*unit*/, int width,
                                   int height, std::function<void()> tapped) {
    // Showing an id that is already up replaces its strip; without this the old object would stay
    // on the screen with no entry left to remove it by.
    hideBanner(id);
    engine::GameObject* c = canvas();
    auto* canvasComponent = c->getComponent<engine::Canvas>();
    const float scale = canvasComponent ? canvasComponent->scaleFactor() : 1.0f;
    // Width and height come in pixels, but the layout counts canvas units: at a scale of 1.5, 960
    // pixels become 640 units. A scale of zero falls back to 1 rather than dividing by it.
    const float unitsPerPixel = scale > 0.0f ? 1.0f / scale : 1.0f;
    engine::GameObject* o = m_world.createObject("AdBanner", c);
    auto* r = o->addComponent<engine::RectTransform>();
    r->anchorMin = {0.5f, 0.0f};
    r->anchorMax = {0.5f, 0.0f};
    r->pivot = {0.5f, 0.0f};
    r->sizeDelta = {static_cast<float>(width) * unitsPerPixel, static_cast<float>(height) * unitsPerPixel};
    r->setAnchoredPosition({0.0f, 0.0f});
    auto* image = o->addComponent<engine::Image>();
    image->baseColor = engine::Color::hex(0xfafafa);
    auto* button = o->addComponent<engine::Button>();
    button->onClick.addListener(nullptr, std::move(tapped));
    engine::GameObject* textObject = m_world.createObject("Label", o);
    textObject->addComponent<engine::RectTransform>()->stretchToParent();
    auto* text = textObject->addComponent<engine::Text>();
    text->text = network + " - test ad";
    text->bestFit = true;
    text->maxSize = 48;
    text->baseColor = engine::Color::hex(0x303846);
    text->raycastTarget = false;
    m_banners[id] = o;
}

void AdScreenPresenter::hideBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    m_world.destroy(it->second);
    m_banners.erase(it);
}

std::size_t AdScreenPresenter::bannerCount() const {
    std::size_t n = 0;
    // A strip destroyed by other means keeps its entry until hideBanner(), so only references that
    // are still alive add one.
    for (const auto& [id, ref] : m_banners)
        n += ref.alive();
    return n;
}

}  // namespace services
