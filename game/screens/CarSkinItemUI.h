#pragma once
// One cell of a skin grid: shows a skin of the catalogue with its own icon when the player owns
// it, or the lock picture when not; a frame marks the chosen skin and a highlight the cell a
// random pick is passing over. A tap hands the cell to whoever set onClick.
//
//   CarSkinItemUI* cell = world.instantiate("Screens/CarSkinItem", grid)->getComponent<CarSkinItemUI>();
//   cell->onClick = [](CarSkinItemUI& item) { choose(item.Data->SkinId); };
//   cell->Setup(catalogue.SkinList[i]);

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class CarSkinInfo;

namespace engine {
class Animator;
class Image;
}  // namespace engine

class CarSkinItemUI : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Image> Icon;
    std::string UnlockSprite;                     // picture of a locked skin
    engine::ObjectRef BgSelect;                   // the chosen skin's frame
    engine::ObjectRef BgRandoming;                // the highlight during a random pick
    engine::ComponentRef<engine::Animator> Anim;  // the unlock effect, with a state "Play"

    /// The skin shown (a record of the catalogue's list, shared with it).
    std::shared_ptr<CarSkinInfo> Data;
    /// Called with the cell when it is tapped.
    std::function<void(CarSkinItemUI&)> onClick;

    /// Shows `data`: its icon, the frame when it is the catalogue's current skin, no highlight.
    void Setup(std::shared_ptr<CarSkinInfo> data);
    /// The skin's own picture when unlocked, else UnlockSprite (the skin's picture is then not loaded).
    void RefreshIcon();
    void SetSelect(bool sel);
    void SetRandoming(bool b);
    /// Switches the unlock effect on and plays it from its start.
    void PlayunlockAnim();
    /// The tap: onClick with this cell, when set.
    void OnClick();

protected:
    void onStart() override;
};
