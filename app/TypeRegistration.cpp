/*
 * Calls the register functions of the game, its ad adapters and the engine one after another, at
 * most once per process however often it is asked. Scenes and templates can name these types only
 * after it has run, so callers such as the effect benchmarks call it before they create their
 * World.
 */
#include "app/TypeRegistration.h"

#include "engine/audio/AudioRegistration.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameFramework/ObjectHelperTypes.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdsRegistration.h"
#include "game/ads/FBAd.h"
#include "game/ads/UnityAd.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/audio/GameAudioTypes.h"
#include "game/gameplay/EffectTypes.h"
#include "game/gameplay/GamePlayTypes.h"
#include "game/gameplay/GameplayDataTypes.h"
#include "game/gameplay/RoadTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/SkinTypes.h"
#include "services/adnetworks/AdSandboxShowcase.h"

namespace app {

void registerAllTypes() {
    // The flag is set before the work begins, so a later call returns at once, as does a nested
    // one. It has no lock: the first call must finish before another thread makes one.
    static bool done = false;
    if (done) return;
    done = true;
    // Each subsystem adds its own register call here as it lands.
    registerAnalyticsTypes();
    registerGameplayDataTypes();
    registerRoadTypes();
    registerObjectHelperTypes();
    registerGameAudioTypes();
    registerGamePlayTypes();
    registerEffectTypes();
    registerScreenTypes();
    registerSkinTypes();
    registerShopTypes();
    registerAdsTypes();
    // The ad manager creates the network adapters in this order.
    AdMob::RegisterAdapter();
    FBAd::RegisterAdapter();
    UnityAd::RegisterAdapter();
    services::registerAdSandboxTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    engine::registerAudioTypes();
    engine::registerPhysicsTypes();
    engine::registerCameraRigTypes();
}

}  // namespace app
