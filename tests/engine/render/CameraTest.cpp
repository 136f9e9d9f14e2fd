// Projections between the screen and the world, which finger steering relies on.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/SceneTestContext.h"

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
    glm::ivec2 size;
};

TEST(Camera, ScreenToWorldAtADepthAndBackIsTheSamePoint) {
    testing_support::SceneTestContext ctx;
    auto* cam = ctx.world().createObject("Camera")->addComponent<engine::Camera>();
    for (const Pose& pose :
         {Pose{{0, 0, 0}, {0, 0, 0}, 60.0f, {540, 960}}, Pose{{0, 5.2f, -7.5f}, {24, 0, 0}, 60.0f, {540, 960}},
          Pose{{3, -1, 10}, {10, 135, 5}, 45.0f, {1920, 1080}}}) {
        cam->transform().setPosition(pose.position);
        cam->transform().setEulerAngles(pose.euler);
        cam->fieldOfView = pose.fov;
        cam->setPixelSize(pose.size.x, pose.size.y);
        for (glm::vec2 screen : {glm::vec2(0, 0), glm::vec2(100, 700), glm::vec2(pose.size) * 0.5f}) {
            for (float depth : {0.5f, 7.0f, 60.0f}) {
                glm::vec3 world = cam->screenToWorldPoint(screen, depth);
                expectNear(cam->worldToScreenPoint(world), glm::vec3(screen, depth), 2e-2f);
                // The depth is measured along the camera's forward axis.
                EXPECT_NEAR(glm::dot(world - pose.position, cam->transform().forward()), depth, 1e-3f);
            }
        }
    }
}

TEST(Camera, TheScreenIsSeenTheRightWayRound) {
    testing_support::SceneTestContext ctx;
    auto* cam = ctx.world().createObject("Camera")->addComponent<engine::Camera>();
    cam->fieldOfView = 90.0f;
    cam->setPixelSize(500, 500);
    // Looking along +z from the origin: the centre of the screen is straight ahead...
    expectNear(cam->worldToScreenPoint({0, 0, 10}), {250, 250, 10});
    // ...+x is to the right, +y is up (the origin is the bottom-left corner)...
    EXPECT_GT(cam->worldToScreenPoint({1, 0, 10}).x, 250.0f);
    EXPECT_GT(cam->worldToScreenPoint({0, 1, 10}).y, 250.0f);
    // ...and with a 90° view the edge of the screen is as far to the side as the point is ahead.
    expectNear(cam->worldToScreenPoint({10, 10, 10}), {500, 500, 10});
    expectNear(cam->screenToWorldPoint({0, 0}, 4.0f), {-4, -4, 4});
    // Something behind the camera has a negative depth.
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -3}).z, 0.0f);
}

TEST(Camera, TheRayThroughAPixelPassesThroughItsPointsAtEveryDepth) {
    testing_support::SceneTestContext ctx;
    auto* cam = ctx.world().createObject("Camera")->addComponent<engine::Camera>();
    cam->transform().setPosition({1, 2, 3});
    cam->transform().setEulerAngles({30, 20, 0});
    glm::vec3 origin, dir;
    cam->screenPointToRay({120, 800}, origin, dir);
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-5f);
    glm::vec3 far = cam->screenToWorldPoint({120, 800}, 50.0f);
    glm::vec3 along = glm::normalize(far - origin);
    expectNear(along, dir, 1e-4f);
}

TEST(Camera, TheMainCameraIsTheActiveOneDrawnFirst) {
    testing_support::SceneTestContext ctx;
    EXPECT_EQ(engine::Camera::main(ctx.world()), nullptr);
    auto* late = ctx.world().createObject("Late")->addComponent<engine::Camera>();
    late->drawOrder = 5;
    auto* early = ctx.world().createObject("Early")->addComponent<engine::Camera>();
    early->drawOrder = -1;
    EXPECT_EQ(engine::Camera::main(ctx.world()), early);
    early->gameObject().setActive(false);
    EXPECT_EQ(engine::Camera::main(ctx.world()), late);
}

TEST(Camera, TheVirtualCameraRigDrivesThePictureAndItsLens) {
    testing_support::SceneTestContext ctx;
    engine::CameraRigSystem rig{ctx.world()};
    engine::GameObject* o = ctx.world().createObject("GameCamera");
    auto* cam = o->addComponent<engine::Camera>();
    cam->fieldOfView = 60.0f;
    EXPECT_EQ(cam->lensFieldOfView(), 60.0f);
    o->addComponent<engine::CameraBrain>()->blendSeconds = 0.0f;
    EXPECT_EQ(cam->lensFieldOfView(), 60.0f);  // no live virtual camera yet: its own lens

    engine::GameObject* shot = ctx.world().createObject("CMDefault");
    shot->transform().setPosition({0, 5, -7});
    auto* virtualCamera = shot->addComponent<engine::VirtualCamera>();
    virtualCamera->fieldOfView = 40.0f;
    ctx.frames(2);
    EXPECT_NEAR(cam->lensFieldOfView(), 40.0f, 1e-4f);
    expectNear(o->transform().position(), {0, 5, -7});
    // Projections follow the driven camera: the point straight ahead is at the centre, and a
    // narrower lens spreads the same offset over more pixels.
    glm::vec3 ahead = o->transform().position() + o->transform().forward() * 10.0f;
    expectNear(cam->worldToScreenPoint(ahead), {270, 480, 10});
    float x40 = cam->worldToScreenPoint(ahead + o->transform().right()).x;
    virtualCamera->fieldOfView = 60.0f;
    ctx.frames(1);
    EXPECT_GT(x40, cam->worldToScreenPoint(ahead + o->transform().right()).x);
}

}  // namespace
