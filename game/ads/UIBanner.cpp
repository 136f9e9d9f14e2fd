/*
 * Keeps one banner strip alive across scene loads and sizes it from the height shared in
 * Ads::BannerHeight. ResetSize(int) writes that height and calls ResetSize(), which starts a
 * routine that runs UpdateSize() one frame later. Both the shared height and the strip's own
 * margin scale with GetDeviceScale(), which asks a replaceable callback and falls back to 1.
 */
#include "game/ads/UIBanner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/Ads.h"

// The static is local to the function, so it is constructed on first use and can be set even
// during static initialisation.
std::function<float()>& UIBanner::deviceScaleSource() {
    static std::function<float()> source;
    return source;
}

void UIBanner::SetDeviceScaleSource(std::function<float()> source) { deviceScaleSource() = std::move(source); }

float UIBanner::GetDeviceScale() {
    const std::function<float()>& source = deviceScaleSource();
    if (!source) return 1.0f;
    try {
        float scale = source();
        // A factor of 0 would make BannerHeight 0, so anything closer to 0 than 0.0001 counts as
        // 1.
        return std::abs(scale) < 0.0001f ? 1.0f : scale;
    } catch (const std::exception& e) {
        engine::Log::error(std::string("UIBanner: the device scale could not be read: ") + e.what());
    } catch (...) {
        engine::Log::error("UIBanner: the device scale could not be read");
    }
    return 1.0f;
}

void UIBanner::onCreate() {
    if (Instance() && Instance() != this) {
        world().destroy(BannerCanvas);
        return;
    }
    s_instance = this;
    if (engine::GameObject* canvas = BannerCanvas.get()) {
        world().surviveSceneLoads(canvas);
    } else {
        engine::Log::warning("UIBanner: no banner canvas is set; the strip goes with the scene");
    }
}

void UIBanner::onStart() {
    // A duplicate never became s_instance, so it leaves the shared Ads::BannerHeight alone.
    if (s_instance.get() == this) ResetSize(0);
}

void UIBanner::onDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}

void UIBanner::Show() {
    if (engine::RectTransform* b = Banner.get()) b->gameObject().setActive(true);
}

void UIBanner::Hide() {
    if (engine::RectTransform* b = Banner.get()) b->gameObject().setActive(false);
}

void UIBanner::ResetSize(int /*pd*/) {
    Ads::BannerHeight = GetDeviceScale() * 50.0f;
    ResetSize();
}

void UIBanner::ResetSize() {
    engine::RectTransform* b = Banner.get();
    if (!b || !b->gameObject().activeInHierarchy()) return;
    // Drops a resize that is still waiting, so several calls within one frame end in one
    // UpdateSize().
    stopRoutine(m_resetSize);
    m_resetSize = startRoutine(ResetSizeCo());
}

engine::Routine UIBanner::ResetSizeCo() {
    co_await engine::nextFrame();
    UpdateSize();
}

void UIBanner::UpdateSize() {
    engine::RectTransform* b = Banner.get();
    if (!b) return;
    // Scale 2 with BannerHeight 100 gives 2 × 5 + 100 = 110; an iOS inset of 34 makes it 144 and
    // the position below 72.
    float h = GetDeviceScale() * 5.0f + Ads::BannerHeight;
    engine::World* w = engine::World::currentOrNull();
    engine::Device* d = w ? w->findSystem<engine::Device>() : nullptr;
    if (d && d->isIos()) h += static_cast<float>(std::max(0, d->safeArea().y));
    b->setSize({b->size().x, h});
    b->setAnchoredPosition({0.0f, h * 0.5f});
}

void UIBanner::Bind(engine::TypeRegistry& registry) {
    registry.component<UIBanner>("UIBanner")
        .field("BannerCanvas", &UIBanner::BannerCanvas)
        .field("Banner", &UIBanner::Banner);
}
