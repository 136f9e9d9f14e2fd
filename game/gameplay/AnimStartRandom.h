#pragma once
// Starts a looping animation at a random point, so that many copies of one decoration (buoys,
// flags) do not move in step.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"

namespace engine {
class Animator;
}

class AnimStartRandom : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Animator> Anim;  // the animator (this object's when unset)
    std::string animName;                         // the state played on layer 0
    float startTimeRangeMin = 0.0f;               // normalised start time drawn from [min, max]
    float startTimeRangeMax = 1.0f;

protected:
    void onCreate() override;
    void onStart() override;

private:
    // A generator of its own: decorations do not shift the game's seeded sequence.
    engine::Random m_random{0xa11u};
};
