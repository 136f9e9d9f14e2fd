/*
 * Runs Bind() of both analytics components on the registry's single instance, GAWrapper first.
 */
#include "game/analytics/AnalyticsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/analytics/Analysis.h"
#include "game/analytics/GAWrapper.h"

void registerAnalyticsTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    GAWrapper::Bind(registry);
    Analysis::Bind(registry);
}
