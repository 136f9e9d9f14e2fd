/*
 * Tests the model prefix first and the pixel size second. The data comes from the current world's
 * Device system; without either the answer is false.
 */
#include "game/GameFramework/DeviceUtil.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"

bool DeviceUtil::IsIphoneXDevice() {
    engine::World* world = engine::World::currentOrNull();
    engine::Device* device = world ? world->findSystem<engine::Device>() : nullptr;
    return device && IsIphoneXDevice(device->model(), device->screenWidth(), device->screenHeight());
}

bool DeviceUtil::IsIphoneXDevice(std::string_view model, int screenWidth, int screenHeight) {
    if (model.starts_with("iPhone10") || model.starts_with("iPhone11")) return true;
    struct Size {
        int w, h;
    };
    // Width and height are compared in order and exactly, so each size is listed in both
    // orientations.
    for (Size s : {Size{2436, 1125}, Size{1125, 2436}, Size{720, 1560}, Size{1560, 720}}) {
        if (screenWidth == s.w && screenHeight == s.h) return true;
    }
    return false;
}
