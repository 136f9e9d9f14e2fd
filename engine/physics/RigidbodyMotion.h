#pragma once
// The motion state between a Rigidbody and Bullet (internal to engine/physics). Bullet reads a
// kinematic body's pose from it at every step and reports each dynamic body it moved; the
// position itself is read from the body afterwards.

#include <LinearMath/btMotionState.h>

#include "engine/physics/Rigidbody.h"

namespace engine {

struct Rigidbody::Motion : btMotionState {
    Motion(Rigidbody& body, std::vector<Rigidbody*>& moved, const btTransform& start)
        : owner(&body), movedList(&moved), target(start) {}

    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override { movedList->push_back(owner); }

    Rigidbody* owner;
    std::vector<Rigidbody*>* movedList;  // the physics world's, which owns this body
    btTransform target;                  // where code put a kinematic body
};

}  // namespace engine
