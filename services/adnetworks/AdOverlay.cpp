/*
 * Builds a full-screen ad out of UI objects and reports what the viewer does through the hooks
 * given to present. From then on onUpdate runs the countdown, while tap and close answer the two
 * buttons. The first close sets m_closed, after which ticks, taps and further closes have no
 * effect.
 */
#include "services/adnetworks/AdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace services {
namespace {

// Anchors are fractions of the parent. Where they span an axis from 0 to 1, the size is added to
// the parent's extent, so a width of 0 means full width.
engine::RectTransform* child(engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                             glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
    engine::GameObject* o = parent.world().createObject(name, &parent);
    auto* r = o->addComponent<engine::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->sizeDelta = size;
    r->setAnchoredPosition(position);
    return r;
}

engine::Text* label(engine::GameObject& o, const std::string& text, int size, engine::Color colour) {
    auto* t = o.addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->baseColor = colour;
    // Text must not catch taps, or the "Close" label would cover the button it lies on.
    t->raycastTarget = false;
    return t;
}

}  // namespace

void AdOverlay::present(const std::string& network, bool rewarded, double seconds, AdPresenter::FullScreenHooks hooks) {
    m_rewarded = rewarded;
    m_remaining = seconds;
    m_hooks = std::move(hooks);
    engine::GameObject& root = gameObject();

    // The ad itself: every tap on it counts.
    auto* backdrop = root.addComponent<engine::Image>();
    backdrop->baseColor = engine::Color::hex(0x1d2740, 0.96f);
    auto* body = root.addComponent<engine::Button>();
    body->normalColor = engine::Color::white();
    body->pressedColor = engine::Color::hex(0xe0e0e0);
    body->onClick.addListener(this, [this] { tap(); });

    auto* title = child(root, "Network", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 260}, {0, 160});
    label(title->gameObject(), network, 110, engine::Color::white())->bold = true;
    auto* kind = child(root, "Kind", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, -20});
    label(kind->gameObject(), rewarded ? "Rewarded video" : "Interstitial ad", 60, engine::Color::hex(0xb8c4e0));
    auto* countdown = child(root, "Countdown", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {0, -200});
    m_countdown = label(countdown->gameObject(), "", 64, engine::Color::hex(0xffd54a));

    // Anchors and pivot all sit at the top right, so the button's own corner lies 40 units left of
    // and 60 below the screen's corner.
    auto* closeRect = child(root, "Close", {1, 1}, {1, 1}, {1, 1}, {260, 130}, {-40, -60});
    auto* closeImage = closeRect->gameObject().addComponent<engine::Image>();
    closeImage->baseColor = engine::Color::hex(0xf2f2f2);
    auto* closeButton = closeRect->gameObject().addComponent<engine::Button>();
    closeButton->onClick.addListener(this, [this] { close(); });
    auto* closeText = child(closeRect->gameObject(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    label(closeText->gameObject(), "Close", 56, engine::Color::hex(0x1d2740))->bold = true;
    // The countdown label was created empty, and onUpdate never fills it when the ad starts with 0
    // seconds, so the first text is set here.
    showCountdown();
}

void AdOverlay::showCountdown() {
    engine::Text* t = m_countdown.get();
    if (!t) return;
    // Rounding up keeps the count above zero until time is really over: 4.2 shows 5 and 0.3 shows
    // 1. A negative rest counts as 0.
    const int left = static_cast<int>(std::ceil(std::max(0.0, m_remaining)));
    if (left > 0)
        t->text = (m_rewarded ? "Reward in " : "Ends in ") + std::to_string(left) + " s";
    else
        t->text = m_rewarded ? "Reward earned: close the ad" : "Close the ad";
}

void AdOverlay::onUpdate() {
    if (m_closed || m_remaining <= 0.0) return;
    // The last step may pass zero, for example 0.010 - 0.016 = -0.006; close treats that as ended
    // just like 0.
    m_remaining -= world().time().unscaledDeltaTime();
    showCountdown();
}

void AdOverlay::tap() {
    if (!m_closed && m_hooks.tapped) m_hooks.tapped();
}

void AdOverlay::close() {
    if (m_closed) return;
    m_closed = true;
    // The hook and the countdown's result are taken into locals before the object is destroyed, so
    // the final call uses no member of this component.
    auto closed = std::move(m_hooks.closed);
    const bool ended = m_remaining <= 0.0;
    world().destroy(&gameObject());
    if (closed) closed(ended);
}

}  // namespace services
