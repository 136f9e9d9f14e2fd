/*
 * Replaces the normals of contacts on joins between flush static boxes, or between coplanar mesh
 * triangles, with the normal of the outer surface. Boxes sit in a dense list, and each object's
 * user index 2 holds its slot, which also selects its neighbour list. Adding or removing a box
 * marks the lists dirty, so update() has to run before correct() reads them. correct() asks
 * insideNeighbour() which faces are covered, while correctTriangle() needs no list and works from
 * the mesh's stored edge angles. Both finish in rewrite(), which keeps normal, distance and
 * contact points consistent with each other.
 */
#include "engine/physics/SeamSmoothing.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

namespace engine {
namespace {

// A point this close to a face (beyond Bullet's rounding margin) counts as on it, m.
constexpr float kFaceTolerance = 0.01f;
// How far across a face the neighbour test looks, m: small against any road piece.
constexpr float kProbe = 0.01f;

// The cast is unchecked, so each registered object must carry a btBoxShape.
const btBoxShape& boxShape(const btCollisionObject& o) {
    return static_cast<const btBoxShape&>(*o.getCollisionShape());
}

// Neighbour triangles within this angle (rad) of each other form one flat surface.
constexpr float kFlatAngle = 0.01f;

// Projects p onto the line and clamps to the ends; a zero-length segment falls back to the
// distance to a. With a = (0,0,0), b = (2,0,0) and p = (3,0,1), t is 1.5, clamped to 1, and the
// distance is about 1.41.
float distanceToSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    float t = ab.length2() > 0.0f ? btClamped((p - a).dot(ab) / ab.length2(), 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Writes a corrected normal (world, pointing from the fixed side into the other object) and
// re-measures the contact against the plane through `planePoint` (world), exactly for a sphere.
void rewrite(btManifoldPoint& cp, const btCollisionObjectWrapper& fixedWrap, const btCollisionObjectWrapper& otherWrap,
             bool fixedIsB, const btVector3& normalWorld, const btVector3* planePoint) {
    const btCollisionShape& otherShape = *otherWrap.getCollisionShape();
    btVector3 pointOnOther;
    if (otherShape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar radius = static_cast<const btSphereShape&>(otherShape).getRadius();
        // The sphere's deepest point depends on the normal, so it is found anew from the centre.
        pointOnOther = otherWrap.getWorldTransform().getOrigin() - normalWorld * radius;
    } else {
        pointOnOther = fixedIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    }
    // Negative means overlap: a sphere of radius 0.5 whose centre is 0.48 above the plane gives
    // -0.02. Without a plane, Bullet's own distance stands.
    btScalar distance = planePoint ? (pointOnOther - *planePoint).dot(normalWorld) : cp.m_distance1;
    btVector3 pointOnFixed = pointOnOther - normalWorld * distance;
    // Local points belong to the whole collision object's frame, which can differ from the
    // wrapper's frame when the shape is a child of a compound.
    const btTransform& fixedFrame = fixedWrap.getCollisionObject()->getWorldTransform();
    const btTransform& otherFrame = otherWrap.getCollisionObject()->getWorldTransform();
    cp.m_distance1 = distance;
    if (fixedIsB) {
        cp.m_normalWorldOnB = normalWorld;
        cp.m_positionWorldOnB = pointOnFixed;
        cp.m_positionWorldOnA = pointOnOther;
        // Bullet recomputes world points and distance from the local points when it refreshes a
        // manifold, so stale ones would undo the correction.
        cp.m_localPointA = otherFrame.invXform(pointOnOther);
        cp.m_localPointB = fixedFrame.invXform(pointOnFixed);
    } else {
        // Bullet's normal points from B towards A, so it is reversed when the fixed side is A.
        cp.m_normalWorldOnB = -normalWorld;
        cp.m_positionWorldOnA = pointOnFixed;
        cp.m_positionWorldOnB = pointOnOther;
        cp.m_localPointA = fixedFrame.invXform(pointOnFixed);
        cp.m_localPointB = otherFrame.invXform(pointOnOther);
    }
}

}  // namespace

void SeamSmoothing::add(btCollisionObject& box) {
    box.setUserIndex2(static_cast<int>(m_boxes.size()));
    m_boxes.push_back(&box);
    m_dirty = true;
}

void SeamSmoothing::remove(btCollisionObject& box) {
    int i = box.getUserIndex2();
    // The pointer comparison makes this a no-op for a box that is not registered, even if its
    // index happens to be in range.
    if (i < 0 || i >= static_cast<int>(m_boxes.size()) || m_boxes[static_cast<size_t>(i)] != &box) return;
    // The last box fills the gap and takes over its index, which keeps the list dense.
    m_boxes[static_cast<size_t>(i)] = m_boxes.back();
    m_boxes[static_cast<size_t>(i)]->setUserIndex2(i);
    m_boxes.pop_back();
    // Written last: when the removed box is itself the last one, the line that renumbers the moved
    // box has just given it a valid index again.
    box.setUserIndex2(-1);
    m_dirty = true;
}

// Compares each pair of boxes once and records both directions; the cost grows with the square of
// the box count, hence the dirty flag.
void SeamSmoothing::update() {
    if (!m_dirty) return;
    m_dirty = false;
    size_t n = m_boxes.size();
    std::vector<btVector3> lo(n), hi(n);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    for (size_t i = 0; i < n; ++i) {
        m_boxes[i]->getCollisionShape()->getAabb(m_boxes[i]->getWorldTransform(), lo[i], hi[i]);
        // Both boxes grow by 0.05 m, so gaps of up to 0.1 m per axis still make a pair. This is
        // only a coarse filter; insideNeighbour() decides exactly.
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

// Takes a point in self's local frame and moves it into each neighbour's frame, so rotated boxes
// are tested against their true extents, surface included.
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
    // Leaves the contact alone for a box that is unregistered, not yet covered by update(), or
    // without neighbours.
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
    // The transposed rotation is its inverse; the sign makes the normal point out of the box.
    btVector3 outward = frame.getBasis().transpose() * (boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);

    // Which faces meet at the point: -1 / +1 for the face on that side of an axis, 0 for none.
    int face[3];
    int faces = 0;
    for (int i = 0; i < 3; ++i) {
        // With a half extent of 2 and a tolerance of 0.05, 1.97 gives +1, -1.97 gives -1 and 1.9
        // gives 0.
        face[i] = std::abs(p[i]) >= h[i] - tolerance ? (p[i] > 0 ? 1 : -1) : 0;
        faces += face[i] != 0;
    }
    if (faces < 2) return;  // inside one face: Bullet's normal is already that face's

    // Components along axes with no face at the point stay zero.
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
        // Half extents (2, 0.1, 5) and a point at (1.99, 0.1, 0) touch +x and +y. The x probe
        // (2.01, 0.09, 0) lies in a level piece starting at x = 2, so x is dropped; the y probe
        // (1.99, 0.11, 0) is in open air, so y is kept and the normal turns straight up.
        probe[i] = static_cast<float>(face[i]) * (h[i] + kProbe);
        if (insideNeighbour(index, self, probe.x(), probe.y(), probe.z())) {
            dropped = true;
        } else {
            normal[i] = outward[i];
            ++kept;
            keptAxis = i;
        }
    }
    // Bullet's contact stands if no face is covered, if all are, or if too little of the normal is
    // left to normalise.
    if (!dropped || kept == 0 || normal.length2() < 1e-8f) return;
    normal.normalize();
    btVector3 normalWorld = frame.getBasis() * normal;

    // Measure against the kept face's plane; a sphere's nearest point is known exactly.
    if (kept == 1) {
        btVector3 onFace = p;
        onFace[keptAxis] = static_cast<float>(face[keptAxis]) * h[keptAxis];
        btVector3 planePoint = frame(onFace);
        rewrite(cp, boxWrap, otherWrap, boxIsB, normalWorld, &planePoint);
    } else {
        // Two outer faces still meet here, so there is no single plane to measure against.
        rewrite(cp, boxWrap, otherWrap, boxIsB, normalWorld, nullptr);
    }
}

void SeamSmoothing::correctTriangle(btManifoldPoint& cp, const btCollisionObjectWrapper& triangleWrap,
                                    const btCollisionObjectWrapper& otherWrap, int partId, int index,
                                    bool triangleIsB) {
    const auto& mesh =
        static_cast<const btBvhTriangleMeshShape&>(*triangleWrap.getCollisionObject()->getCollisionShape());
    const btTriangleInfoMap* infoMap = mesh.getTriangleInfoMap();
    if (!infoMap) return;
    // The key must pack part and triangle index just as Bullet does when it fills the map, or the
    // lookup finds nothing.
    const btTriangleInfo* info = infoMap->find(btHashInt((partId << (31 - MAX_NUM_PARTS_IN_BITS)) | index));
    if (!info) return;
    const auto& triangle = static_cast<const btTriangleShape&>(*triangleWrap.getCollisionShape());
    const btTransform& frame = triangleWrap.getWorldTransform();
    const btVector3* v = triangle.m_vertices1;
    btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
    // A degenerate triangle has no usable normal.
    if (face.length2() < 1e-12f) return;
    face.normalize();
    btVector3 outward = frame.getBasis().transpose() * (triangleIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
    if (outward.dot(face) < 0.0f) face = -face;  // the side the other object is on
    if (outward.dot(face) > 0.99999f) return;    // already the face normal

    // Every edge the point lies on must have a coplanar neighbour; a real edge keeps Bullet's normal.
    btVector3 p = frame.invXform(triangleIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA);
    const btScalar angles[3] = {info->m_edgeV0V1Angle, info->m_edgeV1V2Angle, info->m_edgeV2V0Angle};
    float tolerance = triangle.getMargin() + kFaceTolerance;
    for (int e = 0; e < 3; ++e) {
        // Bullet's default edge angle is a full turn, so an edge with no recorded neighbour counts
        // as real. A point near no edge passes the loop and takes the face normal.
        if (distanceToSegment(p, v[e], v[(e + 1) % 3]) <= tolerance && std::abs(angles[e]) > kFlatAngle) return;
    }
    btVector3 normalWorld = frame.getBasis() * face;
    // Any vertex lies in the triangle's plane.
    btVector3 planePoint = frame(v[0]);
    rewrite(cp, triangleWrap, otherWrap, triangleIsB, normalWorld, &planePoint);
}

}  // namespace engine
