#pragma once
// Makes static boxes laid edge to edge behave as one flat surface for anything sliding or rolling
// over them.
//
// Why: Bullet collides each box on its own. A ball on one road piece also touches the top edge
// of the next piece (and the rounded edge of its own piece) as it nears the join; that contact's
// normal leans back against the motion, so the solver kicks the ball upward at every seam
// (measured: up to +0.94 m/s at 8 m/s).
//
// How: each contact point that Bullet adds against a static box comes here (the box's Bullet
// object carries CF_CUSTOM_MATERIAL_CALLBACK). When the point lies on an edge or corner of the
// box, each face meeting there is tested: if a neighbouring static box continues the solid just
// across that face, the face is internal and its part of the normal is dropped. What remains is
// the normal of the outer face (the road's top); the contact's distance and points are then
// measured against that face's plane, exactly for spheres. A real step or outer edge, with no
// neighbour across, keeps Bullet's normal. Neighbour lists come from the boxes' bounds and are
// rebuilt before a step whenever a static box was added, moved, resized or removed.
//
// Static meshes get the same treatment per triangle, with the edge angles of Bullet's triangle
// info (btGenerateInternalEdgeInfo): a contact on an edge whose neighbour triangle is coplanar
// takes the triangle's face normal. (Bullet's own btAdjustInternalEdgeContacts still let a driven
// ball hop 5 cm at each join of a flat mesh road; this leaves a few millimetres at worst.)

#include <vector>

class btCollisionObject;
class btCollisionObjectWrapper;
class btManifoldPoint;

namespace engine {

class SeamSmoothing {
public:
    /// Starts smoothing contacts on a static box object (a btBoxShape on a plain collision object).
    void add(btCollisionObject& box);
    void remove(btCollisionObject& box);
    /// A box moved or changed size.
    void changed() { m_dirty = true; }
    /// Rebuilds the neighbour lists if anything changed since the last call.
    void update();

    /// Corrects the contact point `cp` of the box `boxWrap` with `otherWrap`; `boxIsB` tells which
    /// side of the manifold point the box is.
    void correct(btManifoldPoint& cp, const btCollisionObjectWrapper& boxWrap,
                 const btCollisionObjectWrapper& otherWrap, bool boxIsB) const;

    /// The same for a contact on triangle `index` of part `partId` of a static mesh that has
    /// Bullet's triangle info (btGenerateInternalEdgeInfo): an edge whose neighbour triangle is
    /// coplanar is internal, and the contact takes the triangle's face normal.
    static void correctTriangle(btManifoldPoint& cp, const btCollisionObjectWrapper& triangleWrap,
                                const btCollisionObjectWrapper& otherWrap, int partId, int index, bool triangleIsB);

    int boxCount() const { return static_cast<int>(m_boxes.size()); }

private:
    bool insideNeighbour(int box, const btCollisionObject& self, float x, float y, float z) const;

    std::vector<btCollisionObject*> m_boxes;     // the object's user index 2 is its place here
    std::vector<std::vector<int>> m_neighbours;  // per box: boxes whose bounds touch its own
    bool m_dirty = false;
};

}  // namespace engine
