/*
 * Starts an animator state at a random point, so that copies of one object need not move in step;
 * onCreate seeds the generator that onStart draws from once.
 */
#include "game/gameplay/AnimStartRandom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Animator.h"

// The multiplier is odd, so serials differing in their low 32 bits get different seeds.
void AnimStartRandom::onCreate() { m_random.setSeed(0xa11u ^ static_cast<std::uint32_t>(id().serial * 2654435761u)); }

void AnimStartRandom::onStart() {
    engine::Animator* anim = Anim ? Anim.get() : gameObject().getComponent<engine::Animator>();
    if (!anim) {
        engine::Log::warning("AnimStartRandom on " + gameObject().name() + ": no animator");
        return;
    }
    // The bounds may come in either order: 0.8 and 0.2 still draw between 0.2 and 0.8.
    const float lo = std::min(startTimeRangeMin, startTimeRangeMax);
    const float hi = std::max(startTimeRangeMin, startTimeRangeMax);
    anim->play(animName, 0, m_random.range(lo, hi));
}

void AnimStartRandom::Bind(engine::TypeRegistry& registry) {
    registry.component<AnimStartRandom>("AnimStartRandom")
        .field("Anim", &AnimStartRandom::Anim)
        .field("animName", &AnimStartRandom::animName)
        .field("startTimeRangeMin", &AnimStartRandom::startTimeRangeMin)
        .field("startTimeRangeMax", &AnimStartRandom::startTimeRangeMax);
}
