#!/usr/bin/env python3
"""Writes the eleven number-ball templates assets/Ball/Ball_<v>.json (v = 2 ... 2048) and their
physics material. Each ball grows with its value: scale 0.9 + 0.13 k for the k-th value, heavier
too, so that a big ball pushes small ones aside. Run from the repository root:
    python3 tools/levelbuilder/make_balls.py
"""
import json
import os

OUT = os.path.join("assets", "Ball")
VALUES = [2 ** (k + 1) for k in range(11)]


def ball_scale(k):
    return round(0.9 + 0.13 * k, 3)


def template(k, v):
    s = ball_scale(k)
    return {"objects": [{
        "id": "ball", "name": f"Ball_{v}", "tag": "Index", "scale": [s, s, s],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": round(s * s, 3), "drag": 0.05, "angularDrag": 0.6,
                                             "maxAngularVelocity": 20}},
            {"type": "SphereCollider", "fields": {"radius": 0.5, "material": {"asset": "Ball/BallPhysics"}}},
            {"type": "MeshFilter", "fields": {"mesh": f"NumberBall/{v}"}},
            {"type": "MeshRenderer", "fields": {"material": {"asset": "Material/NumberBall"},
                                                "receiveShadows": False}},
            {"type": "BlobShadow", "fields": {"radius": 0.85, "opacity": 0.6}},
            {"type": "Numbes", "fields": {"_index": v, "meshFilter": {"ref": "ball", "component": "MeshFilter"}}},
        ]}]}


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "BallPhysics.json"), "w") as f:
        # Enough grip to roll instead of sliding, almost no bounce.
        json.dump({"type": "PhysicsMaterial", "fields": {"friction": 0.7, "bounciness": 0.05}}, f, indent=1)
        f.write("\n")
    for k, v in enumerate(VALUES):
        with open(os.path.join(OUT, f"Ball_{v}.json"), "w") as f:
            json.dump(template(k, v), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
