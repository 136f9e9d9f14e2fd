#!/usr/bin/env python3
"""Builds level templates (assets/Level/<name>.json) from compact level descriptions
(tools/levelbuilder/levels/<name>.lvl). Run from the repository root:

    python3 tools/levelbuilder/build_levels.py            # every description
    python3 tools/levelbuilder/build_levels.py Level_3    # one

A description is one command per line; '#' starts a comment. Lengths and positions are world
units; z runs along the road from the player's start at 0, x across it. The road is laid piece
after piece from a cursor that starts at z = -6:

    width W                  half width of the road pieces that follow (default 4.5)
    offset X                 centre (world x) of the road pieces that follow (default 0)
    road L [W]               a road piece of length L (half width W)
    gap L                    open water of length L
    bridge L [SPAN] [BAR]    two rails SPAN apart (centre to centre, default 4.6), BAR wide (default 1.2),
                             over a gap of length L: a ball wider than the space between them rides
                             across, a smaller one drops through
    ramp L SCALE             a road piece that hangs on its own gravity (SCALE × -9.81) and sags
                             under the ball: a loose platform over a gap of length L
    ball V X Z               a lying number ball of value V
    row V Z X0 X1 N          N balls of value V across the road from X0 to X1
    cluster V X Z N          N balls of value V packed around (X, Z)
    pair V X Z               two balls of value V that touch and merge by themselves
    trap Z X0 X1 [L]         a trap flush with the road from X0 to X1, L long (default 1)
    slider Z X0 X1 W T       a trap W wide (1 long) that slides from X0 to X1 and back (centres) every
                             T seconds, starting at X0
    goal                     the goal at the cursor: its trigger, 11 holes and the wall

The dead line lies under the whole level, the road's top surface is at y = 3.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ROAD_TOP = 3.0
VALUES = [2 ** (k + 1) for k in range(11)]


def ball_size(v):
    return round(0.9 + 0.13 * VALUES.index(v), 3)


def vec(x, y, z):
    return [round(x, 4), round(y, 4), round(z, 4)]


def mesh(name, material):
    return [{"type": "MeshFilter", "fields": {"mesh": name}},
            {"type": "MeshRenderer", "fields": {"material": material}}]


def solid_box(name, centre, size, material, extra=()):
    return {"name": name, "position": vec(*centre), "scale": vec(*size),
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}] + mesh("RoundedBox", material)
            + list(extra)}


ROAD = {"asset": "Material/Road"}
STRIPE = {"asset": "Material/RoadStripe"}
TRAP = {"color": "#e8413c", "glossiness": 0.6, "specular": 0.5}
HOLE = {"color": "#3b4252"}
WALL = {"color": "#ffd84d", "glossiness": 0.7, "specular": 0.4}


class Level:
    def __init__(self, name):
        self.name = name
        self.children = []
        self.cursor = -6.0
        self.width = 4.5
        self.offset = 0.0
        self.count = 0
        self.ids = 0

    def uid(self, prefix):
        self.ids += 1
        return f"{prefix}{self.ids}"

    # Road pieces
    def road(self, length, width=None):
        w = self.width if width is None else width
        z0, z1 = self.cursor, self.cursor + length
        self.count += 1
        c = self.offset
        piece = solid_box(f"Road_{self.count}", (c, ROAD_TOP - 0.5, (z0 + z1) / 2), (2 * w, 1, length), ROAD)
        self.children.append(piece)
        # Edge stripes: a look only.
        for side in (-1, 1):
            self.children.append({"name": "Stripe", "position": vec(c + side * (w - 0.15), ROAD_TOP + 0.01, (z0 + z1) / 2),
                                  "scale": vec(0.2, 0.02, length), "components": mesh("Box", STRIPE)})
        self.cursor = z1

    def gap(self, length):
        self.cursor += length

    def bridge(self, length, span=4.6, bar=1.2):
        z0, z1 = self.cursor, self.cursor + length
        bid = self.uid("bridge")
        bars = []
        for side, name in ((-1, "Left"), (1, "Right")):
            bars.append({"id": f"{bid}{name}", "name": name, "position": vec(side * span / 2, -0.5, 0),
                         "scale": vec(bar, 1, length),
                         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
                         + mesh("RoundedBox", ROAD)})
        self.children.append({"name": "Bridge", "position": vec(self.offset, ROAD_TOP, (z0 + z1) / 2),
                              "components": [{"type": "TwinBarBridge", "fields": {
                                  "left": {"ref": f"{bid}Left"}, "right": {"ref": f"{bid}Right"}, "Width": span}}],
                              "children": bars})
        self.cursor = z1

    def ramp(self, length, scale):
        # A loose platform held up by a rigid body of its own gravity: light gravity lets it sag slowly
        # under the ball, so it is crossed quickly or not at all.
        z0, z1 = self.cursor, self.cursor + length
        rid = self.uid("ramp")
        self.children.append({"id": rid, "name": "Ramp", "position": vec(self.offset, ROAD_TOP - 0.25, (z0 + z1) / 2),
                              "scale": vec(2 * self.width, 0.5, length),
                              "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                                             {"type": "Rigidbody", "fields": {"mass": 40, "drag": 2,
                                                                              "angularDrag": 5}},
                                             {"type": "CustomGravity", "fields": {
                                                 "Rigidbody": {"ref": rid, "component": "Rigidbody"},
                                                 "gravityScale": scale}}] + mesh("RoundedBox", ROAD)})
        self.cursor = z1

    # Content on the road
    def ball(self, v, x, z):
        s = ball_size(v)
        self.children.append({"template": f"Ball/Ball_{v}", "position": vec(x, ROAD_TOP + s / 2 + 0.01, z)})

    def row(self, v, z, x0, x1, n):
        for i in range(n):
            self.ball(v, x0 + (x1 - x0) * i / max(1, n - 1), z)

    def cluster(self, v, x, z, n):
        s = ball_size(v) * 1.05
        for i in range(n):
            a = 2 * math.pi * i / max(1, n)
            r = 0 if n == 1 else s / (2 * math.sin(math.pi / n)) if n > 1 else 0
            self.ball(v, x + r * math.cos(a), z + r * math.sin(a))

    def pair(self, v, x, z):
        s = ball_size(v)
        for side in (-1, 1):
            self.ball(v, x + side * (s / 2 - 0.02), z)

    def trap(self, z, x0, x1, length=1.0):
        self.children.append({"name": "Trap", "tag": "Trap", "position": vec((x0 + x1) / 2, ROAD_TOP - 0.5, z + length / 2),
                              "scale": vec(x1 - x0, 1, length),
                              "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Trap"}],
                              "children": [{"name": "Spikes", "position": vec(0, 0.52, 0), "scale": vec(1, 0.06, 0.8),
                                            "components": mesh("Box", TRAP)}]})

    def slider(self, z, x0, x1, w, period):
        # A trap moved by a looping clip of its position: out to X1 in half the period, back in the other.
        y, zc = ROAD_TOP - 0.5, z + 0.5
        keys = [[0, x0, y, zc], [period / 2, x1, y, zc], [period, x0, y, zc]]
        self.children.append({"name": "SlidingTrap", "tag": "Trap", "position": vec(x0, y, zc), "scale": vec(w, 1, 1),
                              "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, {"type": "Trap"},
                                             {"type": "Animation", "fields": {"clips": [
                                                 {"name": "Slide", "length": period, "loop": True,
                                                  "position": [[round(v, 4) for v in k] for k in keys]}]}}],
                              "children": [{"name": "Spikes", "position": vec(0, 0.52, 0), "scale": vec(1, 0.06, 0.8),
                                            "components": mesh("Box", TRAP)}]})

    def goal(self):
        self.offset = 0.0
        z = self.cursor + 1.0
        self.road(3.0)
        self.children.append({"name": "GoalTrigger", "tag": "Goal", "position": vec(0, ROAD_TOP + 1, z),
                              "scale": vec(2 * self.width + 2, 2, 1),
                              "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": True}}]})
        holes, refs = [], []
        for k, v in enumerate(VALUES):
            hid = f"hole{k}"
            refs.append({"ref": hid, "component": "GoalHole"})
            holes.append({"id": hid, "name": f"Hole_{k}", "position": vec(0, 0, 5.0 + 5.0 * k),
                          "components": [{"type": "GoalHole", "fields": {
                              "number": v, "bottomCollider": {"ref": f"{hid}floor", "component": "BoxCollider"}}}],
                          "children": [
                              {"id": f"{hid}floor", "name": "Floor", "position": vec(0, -0.8, 0), "scale": vec(4, 0.5, 4),
                               "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
                               + mesh("RoundedBox", HOLE)},
                              {"name": "Rim", "position": vec(0, -0.3, 2.4), "scale": vec(6, 0.6, 0.8),
                               "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                                              {"type": "GoalCollider", "fields": {"index": k}}]
                               + mesh("RoundedBox", ROAD)},
                              {"name": "Number", "position": vec(0, -0.5, 0), "scale": vec(1.6, 1.6, 1.6),
                               "components": mesh(f"NumberBall/{v}", {"asset": "Material/NumberBall"})}]})
        holes.append({"name": "WallRoot", "position": vec(0, 0, 7.5), "children": [
            {"id": "wall", "name": "Wall", "children": [
                {"name": "WallMesh", "position": vec(0, 1.5, 0), "scale": vec(6, 3, 0.4),
                 "components": mesh("RoundedBox", WALL)}]}]})
        self.children.append({"name": "Goal", "position": vec(0, ROAD_TOP, z),
                              "components": [{"type": "Goal", "fields": {"holes": refs, "wallTransform": {"ref": "wall"},
                                                                         "unitSize": 5}}],
                              "children": holes})
        self.cursor = z + 60

    def player(self):
        ref = lambda i, c: {"ref": i, "component": c}  # noqa: E731
        ball = {"id": "pb", "name": "PlayerBall", "position": vec(0, ROAD_TOP + 0.6, 0),
                "components": [
                    {"type": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.05}},
                    {"type": "SphereCollider", "fields": {"radius": 0.5, "material": {"asset": "Ball/BallPhysics"}}},
                    {"type": "ConstantForce"},
                    {"type": "BlobShadow", "fields": {"radius": 0.85, "opacity": 0.6}},
                    {"type": "PlayerBall", "fields": {
                        "_speed": 8, "xDrag": 2, "_angleSpeed": 10,
                        "_rigidBody": ref("pb", "Rigidbody"), "Collider": ref("pb", "SphereCollider"),
                        "_constantForce": ref("pb", "ConstantForce"), "BallTransform": {"ref": "pb"},
                        "BallPivot": {"ref": "pivot"}, "meshFilter": ref("mesh", "MeshFilter"),
                        "GameConfig": {"asset": "Config/GameConfig"}}}],
                "children": [{"id": "pivot", "name": "Pivot", "children": [
                    {"id": "mesh", "name": "Mesh", "components": mesh("NumberBall/2", {"asset": "Material/NumberBall"})}]}]}
        return {"name": "Player", "components": [{"type": "Player", "fields": {"PlayerBall": ref("pb", "PlayerBall")}}],
                "children": [ball]}

    def template(self):
        length = self.cursor + 20
        dead = {"name": "DeadLine", "tag": "Trap", "position": vec(0, 0, length / 2 - 10),
                "scale": vec(400, 1, length + 40),
                "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1], "isTrigger": True}}]}
        return {"objects": [{"name": self.name, "components": [{"type": "Level"}],
                             "children": [self.player()] + self.children + [dead]}]}


def parse(name, text):
    level = Level(name)
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        cmd, args = line[0], line[1:]
        try:
            nums = [float(a) for a in args]
            if cmd == "width":
                level.width = nums[0]
            elif cmd == "offset":
                level.offset = nums[0]
            elif cmd == "slider":
                level.slider(*nums)
            elif cmd in ("road", "narrow"):
                level.road(*nums)
            elif cmd == "gap":
                level.gap(*nums)
            elif cmd == "bridge":
                level.bridge(*nums)
            elif cmd == "ramp":
                level.ramp(*nums)
            elif cmd == "ball":
                level.ball(int(nums[0]), nums[1], nums[2])
            elif cmd == "row":
                level.row(int(nums[0]), nums[1], nums[2], nums[3], int(nums[4]))
            elif cmd == "cluster":
                level.cluster(int(nums[0]), nums[1], nums[2], int(nums[3]))
            elif cmd == "pair":
                level.pair(int(nums[0]), nums[1], nums[2])
            elif cmd == "trap":
                level.trap(*nums)
            elif cmd == "goal":
                level.goal()
            else:
                raise ValueError(f"unknown command {cmd}")
        except (ValueError, IndexError, TypeError) as e:
            sys.exit(f"{name}.lvl:{n}: {e}")
    return level


def main(names):
    src = os.path.join(HERE, "levels")
    if not names:
        names = sorted(f[:-4] for f in os.listdir(src) if f.endswith(".lvl"))
    for name in names:
        with open(os.path.join(src, name + ".lvl")) as f:
            level = parse(name, f.read())
        out = os.path.join(ROOT, "assets", "Level", name + ".json")
        with open(out, "w") as f:
            json.dump(level.template(), f, indent=1)
            f.write("\n")
        print(f"{name}: road to z {level.cursor:.0f}, {len(level.children)} objects -> {os.path.relpath(out, ROOT)}")


if __name__ == "__main__":
    main(sys.argv[1:])
