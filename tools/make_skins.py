#!/usr/bin/env python3
"""Makes the skins of the player's ball: for each skin its icon, its surface pattern and its
template, plus the skin table and the vehicle configuration that name them.

A skin is a look of the ball: a pattern on its surface (a function of the longitude u and the
latitude v, both 0..1), a material (gloss, highlight, rim) and a trail of particles behind it.

    assets/CarSkinIcon/<Icon>.png      128 × 128: the ball lit from the upper left, its trail
    assets/cars/Patterns/<Icon>.png    256 × 128: the pattern wrapped round the ball's sphere
    assets/cars/<TemplateName>.json    the template: sphere, material, blob shadow, trail
    assets/Table/CarSkinTable.json     the skin records (the catalogue's list)
    assets/Config/VehicleConfig.json   the templates by the profile's car index

Only the standard library (and tools/make_icons.py for its shapes and PNG writer).

    python3 tools/make_skins.py [asset folder]
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icons  # noqa: E402  (shapes)

ICON = 128
PATTERN_W, PATTERN_H = 256, 128
SAMPLES = 3


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


# --- the patterns: (u, v) -> (r, g, b), u round the ball, v from the top pole to the bottom ----

def classic(u, v):
    band = smooth(0.035, 0.02, abs(v - 0.5))  # one white band round the middle
    return mix(hexc("ff9a1f"), (255, 255, 255), band)


def ocean(u, v):
    wave = 0.5 + 0.5 * math.sin(u * math.pi * 2 * 6 + math.sin(v * math.pi * 8) * 1.2)
    crest = smooth(0.82, 0.95, wave) * (0.5 + 0.5 * math.sin(v * math.pi * 10))
    base = mix(hexc("0b4f9c"), hexc("2fa8e0"), v)
    return mix(base, hexc("d9f6ff"), crest)


def lava(u, v):
    # Glowing cracks between dark plates: distance to the nearest of a few moving lines.
    d = min(abs(math.sin(u * math.pi * 2 * 3 + v * 7.0)), abs(math.sin(v * math.pi * 5 + u * 9.0)),
            abs(math.sin((u + v) * math.pi * 4)))
    glow = smooth(0.22, 0.0, d)
    return mix(hexc("2a0d08"), mix(hexc("ff4a00"), hexc("ffd23a"), glow), glow)


def candy(u, v):
    stripe = (u * 8 + v * 3) % 1.0
    pink = stripe < 0.5
    return hexc("ff5fa2") if pink else hexc("fff3f8")


def jungle(u, v):
    base = mix(hexc("1f7a34"), hexc("58c255"), 0.5 + 0.5 * math.sin(v * math.pi * 6 + u * 11))
    # Round leaf spots on a fixed grid, each a little off its place.
    gu, gv = u * 10, v * 5
    cu, cv = math.floor(gu) + 0.5, math.floor(gv) + 0.5
    jitter = math.sin(cu * 12.9898 + cv * 78.233) * 0.25
    d = math.hypot((gu - cu - jitter) * 1.0, (gv - cv + jitter) * 2.0)
    return mix(base, hexc("c6f26b"), smooth(0.42, 0.3, d))


_STARS = [(random.Random(7 + i).random(), random.Random(99 + i).random(), random.Random(3 * i).random())
          for i in range(70)]


def galaxy(u, v):
    base = mix(hexc("140a3a"), hexc("5a1f8c"), 0.5 + 0.5 * math.sin(u * math.pi * 4 + v * 5))
    base = mix(base, hexc("e05bd0"), smooth(0.8, 1.0, math.sin(u * math.pi * 2 + v * 9) * 0.5 + 0.5) * 0.5)
    light = 0.0
    for su, sv, size in _STARS:
        du = min(abs(u - su), 1 - abs(u - su)) * 2.0
        d = math.hypot(du, v - sv)
        light = max(light, smooth(0.012 + 0.012 * size, 0.0, d))
    return mix(base, (255, 255, 255), light)


def zebra(u, v):
    s = math.sin(u * math.pi * 2 * 7 + math.sin(v * math.pi * 3) * 2.0)
    return hexc("161616") if s > 0.15 else hexc("f4f4f4")


def gold(u, v):
    sheen = 0.5 + 0.5 * math.sin(v * math.pi * 3 + u * math.pi * 2)
    return mix(hexc("b07a12"), hexc("ffe27a"), sheen)


# Each skin: id, names, pattern, material, trail. The first is the look every player has.
SKINS = [
    {"id": 1, "name": "Classic", "pattern": classic, "unlocked": True,
     "material": {"glossiness": 0.8, "specular": 0.6, "rim": 0.2},
     "trail": {"colors": ("#ffffff", "#ffd9a8"), "additive": False, "size": (0.12, 0.2)}},
    {"id": 2, "name": "Ocean", "pattern": ocean,
     "material": {"glossiness": 0.9, "specular": 0.8, "rim": 0.35},
     "trail": {"colors": ("#bdefff", "#5fd3e8"), "additive": False, "size": (0.1, 0.22)}},
    {"id": 3, "name": "Lava", "pattern": lava,
     "material": {"glossiness": 0.4, "specular": 0.3, "rim": 0.45},
     "trail": {"colors": ("#ffd23a", "#ff4a00"), "additive": True, "size": (0.18, 0.3)}},
    {"id": 4, "name": "Candy", "pattern": candy,
     "material": {"glossiness": 0.95, "specular": 0.9, "rim": 0.15},
     "trail": {"colors": ("#ffb3d4", "#fff3f8"), "additive": False, "size": (0.12, 0.2)}},
    {"id": 5, "name": "Jungle", "pattern": jungle,
     "material": {"glossiness": 0.5, "specular": 0.35, "rim": 0.2},
     "trail": {"colors": ("#c6f26b", "#58c255"), "additive": False, "size": (0.12, 0.22)}},
    {"id": 6, "name": "Galaxy", "pattern": galaxy,
     "material": {"glossiness": 0.85, "specular": 0.7, "rim": 0.5},
     "trail": {"colors": ("#ffffff", "#b48cff"), "additive": True, "size": (0.08, 0.16)}},
    {"id": 7, "name": "Zebra", "pattern": zebra,
     "material": {"glossiness": 0.6, "specular": 0.4, "rim": 0.1},
     "trail": {"colors": ("#e0e0e0", "#7a7a7a"), "additive": False, "size": (0.12, 0.2)}},
    {"id": 8, "name": "Gold", "pattern": gold,
     "material": {"glossiness": 0.97, "specular": 1.0, "rim": 0.3},
     "trail": {"colors": ("#fff1b0", "#ffc425"), "additive": True, "size": (0.1, 0.18)}},
]


def template_name(skin):
    return "Skin_" + skin["name"]


# --- pictures ----------------------------------------------------------------------------------

def pattern_rows(pattern):
    rows = []
    for py in range(PATTERN_H):
        row = bytearray()
        for px in range(PATTERN_W):
            r, g, b = pattern((px + 0.5) / PATTERN_W, (py + 0.5) / PATTERN_H)
            row += bytes((round(r), round(g), round(b), 255))
        rows.append(bytes(row))
    return rows


def ball_sample(skin, x, y, cx, cy, radius):
    """Colour of the lit ball at (x, y) in pixels (y down), or None outside it."""
    nx, ny = (x - cx) / radius, (cy - y) / radius
    rr = nx * nx + ny * ny
    if rr > 1.0:
        return None
    nz = math.sqrt(1.0 - rr)
    # Turned a little so that the pattern's middle faces the viewer, tilted towards the top.
    tilt = math.radians(20)
    ty, tz = ny * math.cos(tilt) - nz * math.sin(tilt), ny * math.sin(tilt) + nz * math.cos(tilt)
    u = (math.atan2(nx, tz) / (2 * math.pi) + 0.5) % 1.0
    v = math.acos(max(-1.0, min(1.0, ty))) / math.pi
    base = skin["pattern"](u, v)
    m = skin["material"]
    lx, ly, lz = -0.45, 0.6, 0.66  # light from the upper left, towards the viewer
    diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
    hx, hy, hz = lx, ly, lz + 1.0
    hl = math.sqrt(hx * hx + hy * hy + hz * hz)
    shine = max(0.0, (nx * hx + ny * hy + nz * hz) / hl) ** (8 + 120 * m["glossiness"]) * m["specular"]
    rim = (1.0 - nz) ** 3 * m["rim"]
    shade = 0.35 + 0.75 * diffuse
    return tuple(min(255.0, c * shade + 255 * (shine + rim * 0.6)) for c in base)


def icon_rows(skin):
    """The ball, right of the centre, with its trail of fading spots to the lower left."""
    cx, cy, radius = 74.0, 56.0, 40.0
    trail_a, trail_b = hexc(skin["trail"]["colors"][0]), hexc(skin["trail"]["colors"][1])
    spots = []
    for k in range(5):
        t = k / 4.0
        spots.append((make_icons.circle(cx - 42 - 8 * k, cy + 26 + 10 * k, 11 - 1.6 * k),
                      mix(trail_a, trail_b, t), 0.9 - 0.15 * k))
    rows = []
    step = 1.0 / SAMPLES
    n = SAMPLES * SAMPLES
    for py in range(ICON):
        row = bytearray()
        for px in range(ICON):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    c = ball_sample(skin, x, y, cx, cy, radius)
                    alpha = 1.0
                    if c is None:
                        for shape, colour, opacity in spots:
                            if shape(x, y):
                                c, alpha = colour, opacity
                                break
                    if c is not None:
                        r += c[0] * alpha
                        g += c[1] * alpha
                        b += c[2] * alpha
                        a += alpha
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


# --- content -----------------------------------------------------------------------------------

def skin_template(skin):
    trail = skin["trail"]
    c0, c1 = trail["colors"]
    material = {"texture": "cars/Patterns/" + skin["name"]}
    material.update(skin["material"])
    return {"objects": [{
        "id": "skin", "name": template_name(skin),
        "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
            {"type": "MeshRenderer", "fields": {"material": material, "receiveShadows": False}},
            {"type": "BlobShadow", "fields": {"radius": 0.85, "opacity": 0.6}},
        ],
        "children": [{
            "name": "Trail", "position": [0, -0.3, -0.45],
            "components": [
                {"type": "ParticleSystem", "fields": {
                    "looping": True, "duration": 1.0, "rate": 40, "lifetime": [0.4, 0.7],
                    "speed": [0.2, 0.6], "size": list(trail["size"]), "startColor": c0, "startColor2": c1,
                    "lifeColorStart": "#ffffff", "lifeColorEnd": "#ffffff00", "lifeSizeStart": 1.0,
                    "lifeSizeEnd": 0.3, "shape": "Sphere", "shapeRadius": 0.25, "worldSpace": True}},
                {"type": "ParticleRenderer", "fields": {"material": {
                    "texture": "Particle", "lit": False, "transparent": True, "additive": trail["additive"]}}},
            ],
        }],
    }]}


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    icons = os.path.join(assets, "CarSkinIcon")
    cars = os.path.join(assets, "cars")
    patterns = os.path.join(cars, "Patterns")
    for folder in (icons, patterns, os.path.join(assets, "Table"), os.path.join(assets, "Config")):
        os.makedirs(folder, exist_ok=True)
    records = []
    for skin in SKINS:
        make_icons.write_png(os.path.join(icons, skin["name"] + ".png"), icon_rows(skin))
        make_icons.write_png(os.path.join(patterns, skin["name"] + ".png"), pattern_rows(skin["pattern"]))
        write_json(os.path.join(cars, template_name(skin) + ".json"), skin_template(skin))
        records.append({"SkinId": skin["id"], "TemplateName": template_name(skin), "Path": "",
                        "Icon": skin["name"], "Invaild": False, "IsUnlock": bool(skin.get("unlocked"))})
    write_json(os.path.join(assets, "Table", "CarSkinTable.json"),
               {"type": "CarSkinTable", "fields": {"SkinList": records}})
    # Car index 0 (nothing chosen yet) is the classic look; index k is the skin of id k, so a
    # skin reward that sets the car index to its skin's id shows that skin.
    by_index = [SKINS[0]] + sorted(SKINS, key=lambda s: s["id"])
    write_json(os.path.join(assets, "Config", "VehicleConfig.json"),
               {"type": "VehicleConfig", "fields": {"playerCars": [
                   {"template": "cars/" + template_name(s)} for s in by_index]}})
    print("wrote", len(SKINS), "skins (icons, patterns, templates), the skin table and the vehicle configuration to",
          os.path.normpath(assets))


if __name__ == "__main__":
    main()
