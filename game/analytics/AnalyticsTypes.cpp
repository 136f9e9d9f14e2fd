#include "game/analytics/AnalyticsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/analytics/Analysis.h"
#include "game/analytics/GAWrapper.h"

void registerAnalyticsTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.component<GAWrapper>("GAWrapper")
        .operation("InitABTest", &GAWrapper::InitABTest)
        .operation("DE_Enter", &GAWrapper::DE_Enter)
        .operation("DE_Sound", &GAWrapper::DE_Sound)
        .operation("DE_Vibrate", &GAWrapper::DE_Vibrate)
        .operation("DE_Shop", &GAWrapper::DE_Shop);
    registry.component<Analysis>("Analysis").operation("Init", &Analysis::Init);
}
