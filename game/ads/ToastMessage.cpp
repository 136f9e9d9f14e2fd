/*
 * Reaches Android's Toast class through the bridge in two stages. Init fetches the activity and
 * its context; after that, each request stores its text and posts showToast to the activity's UI
 * thread, where the stored text is read. Until Init has found an activity, requests end before
 * posting.
 */
#include "game/ads/ToastMessage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace {

// The Android device, or nullptr on any other platform (or with no device at all).
engine::Device* androidDevice() {
    engine::World* w = engine::World::currentOrNull();
    engine::Device* d = w ? w->findSystem<engine::Device>() : nullptr;
    return d && d->isAndroid() ? d : nullptr;
}

}  // namespace

ToastMessage& ToastMessage::Instance() {
    static ToastMessage instance;
    return instance;
}

void ToastMessage::Init() {
    engine::Device* d = androidDevice();
    if (!d) return;
    engine::AndroidBridge& bridge = d->bridge();
    engine::BridgeValue activity = bridge.getStatic(engine::AndroidBridge::kPlayerClass, "currentActivity");
    // A result of another kind gives a null pointer here, and the member keeps its earlier value.
    if (const auto* a = std::get_if<engine::BridgeObject>(&activity)) currentActivity = *a;
    if (currentActivity.isNull()) return;
    engine::BridgeValue ctx = bridge.call(currentActivity, "getApplicationContext");
    if (const auto* c = std::get_if<engine::BridgeObject>(&ctx)) context = *c;
}

void ToastMessage::showToastOnUiThread(const std::string& text) {
    engine::Device* d = androidDevice();
    if (!d) return;
    toastString = text;
    if (currentActivity.isNull()) return;
    // The instance is a function-local static, so the captured pointer still holds when the UI
    // thread runs the call later.
    d->bridge().call(currentActivity, "runOnUiThread", {engine::BridgeRunnable([this] { showToast(); })});
}

void ToastMessage::showToast() {
    // Looked up again because this runs later than the request, when the world or device may have
    // gone.
    engine::Device* d = androidDevice();
    if (!d) return;
    engine::Log::info("ToastMessage: Running on UI thread");
    engine::AndroidBridge& bridge = d->bridge();
    engine::BridgeObject text = bridge.newObject("java.lang.String", {toastString});
    engine::BridgeValue length = bridge.getStatic("android.widget.Toast", "LENGTH_SHORT");
    engine::BridgeValue toast = bridge.callStatic("android.widget.Toast", "makeText", {context, text, length});
    if (const auto* t = std::get_if<engine::BridgeObject>(&toast)) bridge.call(*t, "show");
}
