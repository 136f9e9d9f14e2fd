/*
 * Polls the ads object for a rewarded video and switches the button's parts to match the answer.
 * The start and update hooks both go through UpdateVideoButton, which picks Enable or Disable.
 * Those two drop calls that would change nothing and leave the work to apply, the one place that
 * writes m_enable.
 */
#include "game/screens/VideoButton.h"

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Ads.h"

// Forced because m_enable starts false: an unforced Disable would return early and leave the shine
// and marker as the scene set them.
void VideoButton::onStart() { UpdateVideoButton(true); }

void VideoButton::onUpdate() {
    double now = world().time().gameTime();
    // The comparison is strict: after a poll at 10.0 an update at 10.5 does nothing, and one at
    // 10.6 polls again.
    if (now - m_lastCheckVideoTime > 0.5) {
        UpdateVideoButton(false);
        m_lastCheckVideoTime = now;
    }
}

void VideoButton::SetNum(int num) {
    if (engine::Text* text = NumText.get()) text->setText("+" + std::to_string(num));
}

void VideoButton::UpdateVideoButton(bool force) {
    Ads* ads = Ads::Instance();
    // Without an Ads instance the video counts as not ready.
    if (ads && ads->IsRewardedVideoReady(Placement)) {
        Enable(force);
    } else {
        Disable(force);
    }
}

void VideoButton::Enable(bool force) {
    if (m_enable && !force) return;
    apply(true);
}

void VideoButton::Disable(bool force) {
    if (!m_enable && !force) return;
    apply(false);
}

void VideoButton::apply(bool enable) {
    m_enable = enable;
    if (engine::GameObject* shine = Shine.get()) shine->setActive(enable);
    if (engine::GameObject* loading = Loading.get()) loading->setActive(!enable);
    if (engine::Button* button = Button.get()) button->setInteractable(enable);
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setEnabled(enable);
}

namespace {

// A placement by its name ("Revive") or its number.
void readPlacement(VideoButton& button, const engine::FieldReader& r) {
    if (!r.isString()) {
        engine::readField(r, button.Placement);
        return;
    }
    std::string name = r.string();
    // Relies on Banner and ShopVideo being the lowest and highest placements; a value outside them
    // would not be found by name.
    for (int i = static_cast<int>(AdPlacement::Banner); i <= static_cast<int>(AdPlacement::ShopVideo); ++i) {
        if (name == adPlacementName(static_cast<AdPlacement>(i))) {
            button.Placement = static_cast<AdPlacement>(i);
            return;
        }
    }
    // An unknown name leaves Placement as it was.
    r.error("no ad placement \"" + name + "\"");
}

}  // namespace

void VideoButton::Bind(engine::TypeRegistry& registry) {
    registry.component<VideoButton>("VideoButton")
        .field("Placement", readPlacement)
        .field("Button", &VideoButton::Button)
        .field("Shine", &VideoButton::Shine)
        .field("Loading", &VideoButton::Loading)
        .field("NumText", &VideoButton::NumText);
}
