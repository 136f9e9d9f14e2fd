#!/usr/bin/env python3
"""Draws the shop's pictures as PNG files under assets/UI/Shop/, and writes the shop catalogues
(assets/Table/ShopCars.json, assets/Table/ShopControls.json), the paint materials
(assets/Material/Paint_*.json) and the car templates (assets/Vehicles/*.json) that name them.

Cars are looks of the player's ball: a pattern in a main and a second colour, shaded as a sphere.
Each colour of a car is the same pattern in another pair of colours. Controls are a steering
wheel, a gear rail and a gear stick each. Shapes come from tools/make_icons.py; pictures are
sampled 3 x 3 times per pixel. Only the standard library.

    python3 tools/make_shop_pictures.py            # writes into the repository's assets/
    python3 tools/make_shop_pictures.py OUT_DIR    # the same tree under OUT_DIR
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import arc, capsule, circle, minus, polygon, rect, ring, union, write_png  # noqa: E402

SIZE = 128
SAMPLES = 3

# --- paints ---------------------------------------------------------------------------------------

PAINTS = {
    "Red": (229, 57, 53), "Orange": (251, 140, 0), "Yellow": (253, 216, 53), "Lime": (156, 204, 101),
    "Green": (67, 160, 71), "Teal": (0, 150, 136), "Cyan": (38, 198, 218), "Blue": (30, 136, 229),
    "Navy": (40, 53, 147), "Purple": (142, 36, 170), "Pink": (236, 64, 122), "White": (245, 245, 245),
    "Black": (48, 48, 56), "Gold": (255, 193, 7), "Silver": (176, 190, 197), "Brown": (141, 110, 99),
}

# --- ball patterns: functions (u, v) -> bool on the unit disc (u right, v down) ----------------------


def p_solid(u, v):
    return False


def p_stripe(u, v):
    return abs(v) < 0.22


def p_dots(u, v):
    return any((u - a) ** 2 + (v - b) ** 2 < 0.05 for a, b in ((0, 0), (-0.5, -0.45), (0.5, -0.45), (-0.5, 0.45),
                                                                (0.5, 0.45)))


def p_ring(u, v):
    return 0.38 < math.hypot(u, v) < 0.62


def p_half(u, v):
    return v > 0.05 * math.sin(u * 6)


def p_star(u, v):
    a = math.atan2(v, u)
    r = math.hypot(u, v)
    return r < 0.28 + 0.3 * (0.5 + 0.5 * math.cos(5 * (a + math.pi / 2)))


def p_checker(u, v):
    return (math.floor((u + 1) * 2.5) + math.floor((v + 1) * 2.5)) % 2 == 0


def p_beach(u, v):
    return math.floor((math.atan2(v, u) + math.pi) / (math.pi / 3)) % 2 == 0


def p_eye(u, v):
    return math.hypot(u + 0.1, v + 0.1) < 0.4 and not math.hypot(u + 0.1, v + 0.1) < 0.18


def p_planet(u, v):
    return abs(v + 0.35 * u) < 0.12


def p_swirl(u, v):
    r, a = math.hypot(u, v), math.atan2(v, u)
    return math.sin(a * 2 + r * 9) > 0.3


def p_cross(u, v):
    return abs(u) < 0.16 or abs(v) < 0.16


def p_zigzag(u, v):
    return abs(v - 0.25 * abs(((u * 3) % 2) - 1) + 0.12) < 0.14


def p_moon(u, v):
    return math.hypot(u + 0.15, v) < 0.55 and math.hypot(u + 0.35, v - 0.1) > 0.45


CARS = [  # name, pattern, colours (main, second) ... ; price, video count (0: bought with coins)
    ("Classic", p_solid, [("Orange", "Orange"), ("Red", "Red"), ("Blue", "Blue")], 0, 0),
    ("Stripe", p_stripe, [("Blue", "White"), ("Red", "White"), ("Green", "Yellow")], 200, 0),
    ("Dots", p_dots, [("Yellow", "Red"), ("Pink", "White"), ("Teal", "Navy"), ("Black", "Gold")], 300, 0),
    ("Ring", p_ring, [("Purple", "Gold"), ("Navy", "Cyan")], 0, 1),
    ("Half", p_half, [("Red", "Navy"), ("Lime", "Teal"), ("Black", "White")], 400, 0),
    ("Star", p_star, [("Navy", "Gold"), ("Red", "Yellow"), ("Black", "Silver")], 500, 0),
    ("Checker", p_checker, [("Black", "White"), ("Red", "Black"), ("Blue", "Cyan")], 0, 2),
    ("Beach", p_beach, [("White", "Red"), ("Yellow", "Blue"), ("Lime", "Pink"), ("Orange", "Teal")], 600, 0),
    ("Eye", p_eye, [("White", "Teal"), ("Yellow", "Brown")], 700, 0),
    ("Planet", p_planet, [("Orange", "Brown"), ("Cyan", "White"), ("Purple", "Pink")], 0, 3),
    ("Swirl", p_swirl, [("Pink", "Purple"), ("Cyan", "Blue"), ("Gold", "Orange")], 800, 0),
    ("Cross", p_cross, [("Red", "White"), ("Green", "White")], 900, 0),
    ("Zigzag", p_zigzag, [("Teal", "Yellow"), ("Navy", "Orange"), ("Black", "Lime")], 1000, 0),
    ("Moon", p_moon, [("Navy", "Yellow"), ("Black", "Silver"), ("Purple", "White")], 0, 2),
]

COLOUR_PRICE = 150  # every colour after the first

CONTROLS = [  # name, wheel colour, spokes, rail style, knob style, knob colour, price, video count
    ("Street", (60, 60, 70), 3, "straight", "ball", (229, 57, 53), 0, 0),
    ("Sport", (229, 57, 53), 2, "h", "ball", (40, 40, 40), 250, 0),
    ("Rally", (30, 136, 229), 3, "zigzag", "cylinder", (255, 193, 7), 0, 1),
    ("Classic", (141, 110, 99), 4, "h", "ball", (245, 245, 245), 400, 0),
    ("Racer", (253, 216, 53), 2, "straight", "t", (40, 40, 40), 550, 0),
    ("Truck", (67, 160, 71), 4, "zigzag", "cylinder", (60, 60, 70), 0, 2),
    ("Neon", (236, 64, 122), 3, "h", "t", (38, 198, 218), 700, 0),
    ("Chrome", (176, 190, 197), 5, "straight", "ball", (30, 136, 229), 0, 3),
    ("Gold", (255, 193, 7), 3, "zigzag", "t", (142, 36, 170), 900, 0),
]

# --- drawing ----------------------------------------------------------------------------------------


def shade(c, k):
    return tuple(max(0, min(255, round(x * k))) for x in c)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def rasterize(colour_at):
    """colour_at(x, y) -> (r, g, b, a) or None, x and y in pixels with y down. Returns RGBA rows."""
    rows = []
    step = 1.0 / SAMPLES
    n = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                    if c:
                        w = c[3] / 255.0 if len(c) > 3 else 1.0
                        acc[0] += c[0] * w
                        acc[1] += c[1] * w
                        acc[2] += c[2] * w
                        acc[3] += w
            if acc[3]:
                row += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                              round(255 * acc[3] / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def ball_picture(pattern, main, second):
    """A shaded sphere with its pattern and a small shadow below it."""
    cx, cy, r = 64.0, 60.0, 50.0

    def colour_at(x, y):
        u, v = (x - cx) / r, (y - cy) / r
        d2 = u * u + v * v
        if d2 <= 1.0:
            base = second if pattern(u, v) else main
            z = math.sqrt(1.0 - d2)
            light = max(0.0, (-0.45 * u - 0.55 * v + 0.7 * z))
            c = shade(base, 0.45 + 0.7 * light)
            glint = max(0.0, math.hypot(u + 0.35, v + 0.4))
            if glint < 0.22:
                c = mix(c, (255, 255, 255), 0.75 * (1 - glint / 0.22))
            return c + (255,)
        sx, sy = (x - 64) / 40.0, (y - 116) / 7.0
        if sx * sx + sy * sy <= 1.0:
            return (0, 0, 0, 70)
        return None
    return rasterize(colour_at)


def flat(layers):
    """layers: [(shape, (r, g, b[, a]))], later layers over earlier ones."""
    def colour_at(x, y):
        hit = None
        for shape, c in layers:
            if shape(x, y):
                hit = c
        return hit
    return rasterize(colour_at)


def wheel_picture(colour, spokes):
    rim = ring(64, 64, 50, 14)
    hub = circle(64, 64, 14)
    arms = []
    for k in range(spokes):
        a = math.radians(90 + k * 360 / spokes)
        arms.append(capsule(64, 64, 64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 10))
    grips = union(arc(64, 64, 50, 150, 210, 18), arc(64, 64, 50, -30, 30, 18))
    return flat([(union(rim, *arms), colour), (grips, shade(colour, 0.6)), (hub, (40, 40, 46)),
                 (circle(64, 64, 6), (200, 200, 210))])


def rail_picture(style):
    plate = rect(20, 8, 108, 120, 16)
    if style == "straight":
        slot = capsule(64, 24, 64, 104, 12)
    elif style == "h":
        slot = union(capsule(40, 24, 40, 104, 12), capsule(88, 24, 88, 104, 12), capsule(40, 64, 88, 64, 12))
    else:
        slot = union(capsule(44, 24, 84, 50, 12), capsule(84, 50, 44, 78, 12), capsule(44, 78, 84, 104, 12))
    return flat([(plate, (55, 60, 70)), (minus(plate, rect(24, 12, 104, 116, 13)), (90, 96, 110)),
                 (slot, (20, 22, 26))])


def stick_picture(style, colour):
    shaft = capsule(64, 60, 64, 120, 12)
    boot = polygon([(44, 122), (84, 122), (72, 96), (56, 96)])
    if style == "ball":
        knob = circle(64, 40, 26)
        shine = circle(56, 32, 8)
    elif style == "cylinder":
        knob = rect(44, 14, 84, 66, 12)
        shine = rect(50, 20, 58, 58, 4)
    else:
        knob = union(capsule(30, 30, 98, 30, 22), rect(54, 30, 74, 64, 4))
        shine = capsule(38, 26, 60, 26, 6)
    return flat([(shaft, (150, 155, 165)), (boot, (35, 35, 40)), (knob, colour), (shine, mix(colour, (255, 255, 255),
                                                                                             0.55))])


def check_picture():
    return flat([(circle(64, 64, 54), (67, 160, 71)),
                 (union(capsule(36, 66, 56, 86, 14), capsule(56, 86, 94, 44, 14)), (255, 255, 255))])


def dot_picture():
    return flat([(circle(64, 64, 56), (255, 255, 255))])


# --- content ----------------------------------------------------------------------------------------


def paint_material(name):
    r, g, b = PAINTS[name]
    return ('{"type": "Material", "fields": {"color": "#%02x%02x%02x", "glossiness": 0.8, "specular": 0.6, '
            '"rim": 0.2}}\n' % (r, g, b))


def vehicle_template(car, main):
    """The car's look as a ball object: a sphere in the car's first paint."""
    doc = {"objects": [{"name": car, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
        {"type": "MeshRenderer", "fields": {"material": {"asset": "Material/Paint_" + main}}}]}]}
    return json.dumps(doc, indent=1) + "\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                               "assets")
    pictures = os.path.join(root, "UI", "Shop")
    for sub in (pictures, os.path.join(root, "Table"), os.path.join(root, "Material"),
                os.path.join(root, "Vehicles")):
        os.makedirs(sub, exist_ok=True)

    used_paints = set()
    cars = []
    for i, (name, pattern, colours, price, videos) in enumerate(CARS):
        write_png(os.path.join(pictures, "car_%s.png" % name.lower()), ball_picture(pattern, PAINTS[colours[0][0]], PAINTS[colours[0][1]]))
        entries = []
        for k, (main_paint, second) in enumerate(colours):
            used_paints.add(main_paint)
            icon = "colour_%s_%d" % (name.lower(), k)
            write_png(os.path.join(pictures, icon + ".png"), ball_picture(pattern, PAINTS[main_paint],
                                                                          PAINTS[second]))
            entry = {"Index": k, "Lock": k > 0, "Coin": COLOUR_PRICE * k, "Icon": "UI/Shop/" + icon,
                     "Mat1": {"asset": "Material/Paint_" + main_paint}}
            if k == len(colours) - 1 and k >= 2:  # the last of three or four colours comes with a video
                entry.update({"WatchVideo": True, "VideoCount": 1, "Coin": 0})
            entries.append(entry)
        car = {"Name": "Car_" + name, "Icon": "UI/Shop/car_%s" % name.lower(), "Lock": i > 0, "Coin": price,
               "Colours": entries}
        if videos:
            car.update({"WatchVideo": True, "VideoCount": videos})
        cars.append(car)
        with open(os.path.join(root, "Vehicles", "Car_%s.json" % name), "w") as f:
            f.write(vehicle_template("Car_" + name, colours[0][0]))

    controls = []
    for i, (name, colour, spokes, rail, knob, knob_colour, price, videos) in enumerate(CONTROLS):
        base = name.lower()
        write_png(os.path.join(pictures, "wheel_%s.png" % base), wheel_picture(colour, spokes))
        write_png(os.path.join(pictures, "rail_%s.png" % base), rail_picture(rail))
        write_png(os.path.join(pictures, "stick_%s.png" % base), stick_picture(knob, knob_colour))
        control = {"Lock": i > 0, "Coin": price, "SteerWheel": "UI/Shop/wheel_" + base,
                   "GearRail": "UI/Shop/rail_" + base, "GearStick": "UI/Shop/stick_" + base}
        if videos:
            control.update({"WatchVideo": True, "VideoCount": videos})
        controls.append(control)

    write_png(os.path.join(pictures, "check.png"), check_picture())
    write_png(os.path.join(pictures, "dot.png"), dot_picture())

    for paint in sorted(used_paints):
        with open(os.path.join(root, "Material", "Paint_%s.json" % paint), "w") as f:
            f.write(paint_material(paint))

    def catalogue(kind, items):
        lines = ",\n".join("  " + json.dumps(item) for item in items)
        return '{"type": "%s", "fields": {"DataList": [\n%s\n]}}\n' % (kind, lines)
    with open(os.path.join(root, "Table", "ShopCars.json"), "w") as f:
        f.write(catalogue("ShopCars", cars))
    with open(os.path.join(root, "Table", "ShopControls.json"), "w") as f:
        f.write(catalogue("ShopControls", controls))


if __name__ == "__main__":
    main()
