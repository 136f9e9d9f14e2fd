/*
 * Draws 0 or 1 and offers it to the preference value as its default, so the draw counts only while
 * no bucket is stored.
 */
#include "game/analytics/ABTest.h"

#include <chrono>

#include "engine/core/Random.h"
#include "engine/core/World.h"

void ABTest::Init(const std::string& name) {
    m_value = std::make_unique<IntAttrValue>(name, 0);
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto millisecondPart =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    // Used only without a world; otherwise the shared generator is re-seeded, which also affects
    // later draws.
    engine::Random local;
    engine::World* world = engine::World::currentOrNull();
    engine::Random& random = world ? world->random() : local;
    random.setSeed(world ? world->seedFromClock(millisecondPart) : millisecondPart);
    float draw = random.value();
    // Must be set before Init() below: 0.73 gives 1, 0.49 gives 0.
    m_value->Default = draw >= 0.5f ? 1 : 0;
    m_value->Init();
}
