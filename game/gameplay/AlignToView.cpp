/*
 * Copies the camera's rotation onto the object at each update and leaves its position alone.
 */
#include "game/gameplay/AlignToView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

void AlignToView::onUpdate() {
    // Repeats while no camera is found, so a main camera that appears later is still picked up.
    if (!AlignToCamera) AlignToCamera = engine::Camera::main(world());
    engine::Camera* camera = AlignToCamera.get();
    if (!camera) return;
    transform().setRotation(camera->transform().rotation());
}

void AlignToView::Bind(engine::TypeRegistry& registry) {
    registry.component<AlignToView>("AlignToView").field("AlignToCamera", &AlignToView::AlignToCamera);
}
