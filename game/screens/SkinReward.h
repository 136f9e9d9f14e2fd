#pragma once
// The skin reward: offers the skin attached to the level just won for watching a rewarded video,
// with a decline button that shows at once when no video is ready and otherwise after two
// seconds. It is the screen of the scene "SkinReward", which the game controller loads on top of
// the main scene while its success sequence waits; taking or declining closes that scene through
// the controller, and the sequence goes on to the success screen. The screen manager can also make
// it as a pop-up, which then removes itself on closing.
//
// The offered skin's icon shows in a place of its own (SkinIcon); the holder CarSkinParent is
// emptied at opening and left empty.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VideoButton;

namespace engine {
class Image;
}

class SkinReward : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ObjectRef BtnNoThank;     // the decline button
    engine::ObjectRef CarSkinParent;  // holder (its transform) of the skin's display; emptied at opening
    engine::ObjectRef TouchMask;      // input blocker while the screen closes
    engine::ComponentRef<::VideoButton> VideoButton;  // the take-by-video button
    engine::ComponentRef<engine::Image> SkinIcon;     // the offered skin's icon

    /// The take-by-video button: a rewarded video; once it is watched, the skin becomes the
    /// profile's CarSkin and the screen closes. A video that fails or is not watched to the end
    /// leaves the offer open.
    void OnClickGet();
    /// The decline button: the screen closes; CarSkin stays.
    void OnClickNoThank();
    void ShowNoThank();
    void OnOpenAnimFinish() {}
    /// Closes the reward through the game controller.
    void NextLevel();

    /// The skin offered (the level record's RewardCarSkin).
    int SkinId() const { return m_skinId; }

protected:
    /// Traced as the screen "SkinReward" opening and closing, whatever object carries it.
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    void showOfferedSkin();

    int m_skinId = 0;
};
