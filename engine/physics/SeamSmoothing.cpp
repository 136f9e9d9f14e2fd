#include "engine/physics/SeamSmoothing.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// A point this close to a face (beyond Bullet's rounding margin) counts as on it, m.
constexpr float kFaceTolerance = 0.01f;
// How far across a face the neighbour test looks, m: small against any road piece.
constexpr float kProbe = 0.01f;

const btBoxShape& boxShape(const btCollisionObject& o) {
    return static_cast<const btBoxShape&>(*o.getCollisionShape());
}

}  // namespace

void SeamSmoothing::add(btCollisionObject& box) {
    box.setUserIndex2(static_cast<int>(m_boxes.size()));
    m_boxes.push_back(&box);
    m_dirty = true;
}

void SeamSmoothing::remove(btCollisionObject& box) {
    int i = box.getUserIndex2();
    if (i < 0 || i >= static_cast<int>(m_boxes.size()) || m_boxes[static_cast<size_t>(i)] != &box) return;
    m_boxes[static_cast<size_t>(i)] = m_boxes.back();
    m_boxes[static_cast<size_t>(i)]->setUserIndex2(i);
    m_boxes.pop_back();
    box.setUserIndex2(-1);
    m_dirty = true;
}

void SeamSmoothing::update() {
    if (!m_dirty) return;
    m_dirty = false;
    size_t n = m_boxes.size();
    std::vector<btVector3> lo(n), hi(n);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    for (size_t i = 0; i < n; ++i) {
        m_boxes[i]->getCollisionShape()->getAabb(m_boxes[i]->getWorldTransform(), lo[i], hi[i]);
        lo[i] -= slack;
        hi[i] += slack;
    }
    m_neighbours.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (TestAabbAgainstAabb2(lo[i], hi[i], lo[j], hi[j])) {
                m_neighbours[i].push_back(static_cast<int>(j));
                m_neighbours[j].push_back(static_cast<int>(i));
            }
        }
    }
}

bool SeamSmoothing::insideNeighbour(int box, const btCollisionObject& self, float x, float y, float z) const {
    btVector3 world = self.getWorldTransform()(btVector3(x, y, z));
    for (int j : m_neighbours[static_cast<size_t>(box)]) {
        const btCollisionObject& other = *m_boxes[static_cast<size_t>(j)];
        btVector3 local = other.getWorldTransform().invXform(world);
        btVector3 h = boxShape(other).getHalfExtentsWithMargin();
        if (std::abs(local.x()) <= h.x() && std::abs(local.y()) <= h.y() && std::abs(local.z()) <= h.z()) return true;
    }
    return false;
}

void SeamSmoothing::correct(btManifoldPoint& cp, const btCollisionObjectWrapper& boxWrap,
                            const btCollisionObjectWrapper& otherWrap, bool boxIsB) const {
    const btCollisionObject& self = *boxWrap.getCollisionObject();
    int index = self.getUserIndex2();
    if (index < 0 || index >= static_cast<int>(m_neighbours.size()) ||
        m_neighbours[static_cast<size_t>(index)].empty()) {
        return;
    }
    const btBoxShape& box = boxShape(self);
    const btTransform& frame = self.getWorldTransform();
    btVector3 h = box.getHalfExtentsWithMargin();
    float tolerance = box.getMargin() + kFaceTolerance;

    btVector3 pointOnBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    btVector3 p = frame.invXform(pointOnBox);
    btVector3 outward = frame.getBasis().transpose() * (boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);

    // Which faces meet at the point: -1 / +1 for the face on that side of an axis, 0 for none.
    int face[3];
    int faces = 0;
    for (int i = 0; i < 3; ++i) {
        face[i] = std::abs(p[i]) >= h[i] - tolerance ? (p[i] > 0 ? 1 : -1) : 0;
        faces += face[i] != 0;
    }
    if (faces < 2) return;  // inside one face: Bullet's normal is already that face's

    btVector3 normal(0, 0, 0);
    int kept = 0;
    int keptAxis = -1;
    bool dropped = false;
    for (int i = 0; i < 3; ++i) {
        if (!face[i]) continue;
        // Just across face i, just inside the other faces that meet here.
        btVector3 probe = p;
        for (int j = 0; j < 3; ++j) {
            if (face[j]) probe[j] = static_cast<float>(face[j]) * (h[j] - kProbe);
        }
        probe[i] = static_cast<float>(face[i]) * (h[i] + kProbe);
        if (insideNeighbour(index, self, probe.x(), probe.y(), probe.z())) {
            dropped = true;
        } else {
            normal[i] = outward[i];
            ++kept;
            keptAxis = i;
        }
    }
    if (!dropped || kept == 0 || normal.length2() < 1e-8f) return;
    normal.normalize();
    btVector3 normalWorld = frame.getBasis() * normal;

    // Measure against the kept face's plane; a sphere's nearest point is known exactly.
    const btCollisionShape& otherShape = *otherWrap.getCollisionShape();
    btVector3 pointOnOther;
    btScalar distance = cp.m_distance1;
    if (otherShape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar radius = static_cast<const btSphereShape&>(otherShape).getRadius();
        pointOnOther = otherWrap.getWorldTransform().getOrigin() - normalWorld * radius;
    } else {
        pointOnOther = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    }
    if (kept == 1) {
        int k = keptAxis;
        distance = frame.invXform(pointOnOther)[k] * static_cast<float>(face[k]) - h[k];
    }
    pointOnBox = pointOnOther - normalWorld * distance;

    const btCollisionObject& other = *otherWrap.getCollisionObject();
    cp.m_distance1 = distance;
    if (boxIsB) {
        cp.m_normalWorldOnB = normalWorld;
        cp.m_positionWorldOnB = pointOnBox;
        cp.m_positionWorldOnA = pointOnOther;
        cp.m_localPointA = other.getWorldTransform().invXform(pointOnOther);
        cp.m_localPointB = frame.invXform(pointOnBox);
    } else {
        cp.m_normalWorldOnB = -normalWorld;
        cp.m_positionWorldOnA = pointOnBox;
        cp.m_positionWorldOnB = pointOnOther;
        cp.m_localPointA = frame.invXform(pointOnBox);
        cp.m_localPointB = other.getWorldTransform().invXform(pointOnOther);
    }
}

}  // namespace engine
