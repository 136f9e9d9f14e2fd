/*
 * Holds the pointer to the installed SDK, finishes start-up through the sandbox's timer and
 * derives density figures from the screen width in pixels. The pointer does not own the SDK; ads
 * look it up on each use and do nothing when it is null.
 */
#include "services/adnetworks/AdmobSdk.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace services {
namespace {

AdmobSdk* g_instance = nullptr;

// A phone of 1080 pixels across counts 360 units: the usual density buckets.
constexpr float kUnitsAcross = 360.0f;
constexpr int kDefaultScreenWidth = 540;

int screenWidthPixels() {
    if (engine::World* w = engine::World::currentOrNull()) {
        if (auto* d = w->findSystem<engine::Device>(); d && d->screenWidth() > 0) return d->screenWidth();
    }
    return kDefaultScreenWidth;
}

}  // namespace

AdmobSdk::~AdmobSdk() {
    // Destroying an SDK that was already replaced leaves its successor installed.
    if (g_instance == this) g_instance = nullptr;
}

AdmobSdk* AdmobSdk::instance() { return g_instance; }

void AdmobSdk::setInstance(AdmobSdk* sdk) { g_instance = sdk; }

void AdmobSdk::Initialize(std::function<void(const AdmobInitializationStatus&)> onComplete) {
    // Set at once, so initialized() is true while `onComplete` is still waiting.
    m_initialized = true;
    m_sandbox.after(m_sandbox.rule("").latencySeconds, [this, onComplete = std::move(onComplete)] {
        AdmobInitializationStatus status{{kAdapterClassName, true}};
        m_sandbox.raise("", "initComplete", [&] {
            if (onComplete) onComplete(status);
        });
    });
}

// A width of 1080 gives 3, and 800 gives 2.22, rounded to 2.25. Anything narrower than 360 is held
// at 1.
float AdmobSdk::DeviceScale() {
    float scale = static_cast<float>(screenWidthPixels()) / kUnitsAcross;
    // Densities come in steps of a quarter.
    scale = std::round(scale * 4.0f) / 4.0f;
    return scale < 1.0f ? 1.0f : scale;
}

int AdmobSdk::ScreenWidthDp() {
    // The rounded scale makes this differ from 360 at times: 800 / 2.25 gives 356.
    return static_cast<int>(std::lround(static_cast<float>(screenWidthPixels()) / DeviceScale()));
}

}  // namespace services
