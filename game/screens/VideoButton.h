#pragma once
// A rewarded-video button: enabled (interactable, shine on, waiting marker off, its animator
// running) only while a rewarded video for its placement is ready, disabled otherwise. It checks
// before its first frame and then every half second of game time at most, so a frozen game time
// (time scale 0) keeps its state. It only shows availability: the screen that carries it handles
// the click.
//
//   template: {"type": "VideoButton", "Placement": "Revive", "Button": {"ref": ...}, ...}

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/ads/AdPlacement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class VideoButton : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    AdPlacement Placement = AdPlacement::Revive;  // written by name ("Revive") or number
    engine::ComponentRef<engine::Button> Button;
    engine::ObjectRef Shine;    // highlight shown while enabled
    engine::ObjectRef Loading;  // waiting marker shown while disabled
    engine::ComponentRef<engine::Text> NumText;

    /// Whether the button is enabled now.
    bool IsEnable() const { return m_enable; }
    /// The amount label reads "+num".
    void SetNum(int num);
    /// Enables the button when a rewarded video for Placement is ready, disables it otherwise.
    void UpdateVideoButton(bool force);
    /// Shine on, marker off, interactable, animator on; nothing when already enabled unless forced.
    void Enable(bool force);
    /// Shine off, marker on, not interactable, animator off; nothing when already disabled unless forced.
    void Disable(bool force);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void apply(bool enable);

    bool m_enable = false;
    double m_lastCheckVideoTime = 0.0;  // game seconds of the last readiness poll
};
