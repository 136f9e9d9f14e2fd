#pragma once
// Removes its own scene object: after a delay once it is enabled, on an animation's signal, or
// when it is switched off — whichever its scene-set switches ask for.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AutoDesactive : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    float Delay = 1.0f;                 // seconds until the object is destroyed
    bool IgnoreTimeScale = false;       // the delay runs in real time (through pauses)
    bool DismissByAnimEvent = false;    // an animation's finish signal destroys the object
    bool DismissWhenInvisible = false;  // being switched off destroys the object

    /// Starts the countdown DestorySelf: Delay seconds (real time when IgnoreTimeScale, else game
    /// time, which stops while the time scale is 0), then the object is destroyed. Runs each time
    /// the component is enabled.
    void Init();
    /// Deactivates the object (it is not destroyed).
    void Desactive();
    /// An animation finished (its id plays no part): destroys the object when DismissByAnimEvent.
    void OnAnimationPlayFinished(int animId);
    void OnAnimationPlayFinished2(const std::string& animId);
    /// The same signal without an id: what the animation events of templates call, under both
    /// operation names "OnAnimationPlayFinished" and "OnAnimationPlayFinished2".
    void AnimationPlayFinished();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine DestorySelf();
};
