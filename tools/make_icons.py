#!/usr/bin/env python3
"""Draws the interface's icons as PNG files under assets/UI/Icons/, and the program's own icon.

Every interface icon is a white glyph on a transparent square (buttons tint it), except the coin,
which is gold. Shapes are unions and differences of circles, rings, capsules and polygons, sampled
4 × 4 times per pixel for smooth edges. Only the standard library: zlib writes the PNGs.

    python3 tools/make_icons.py [output folder]
    python3 tools/make_icons.py --app-icon packaging/twofold.png   # the desktop entry's icon
"""

import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4
STROKE = 10.0  # line width of outlined glyphs, pixels at 128


# --- shapes: functions (x, y) -> bool, in pixels with y down -------------------------------------

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width=STROKE):
    inner, outer = r - width / 2, r + width / 2
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def arc(cx, cy, r, start, end, width=STROKE):
    """A ring between two angles in degrees (0 = right, counter-clockwise on screen)."""
    base = ring(cx, cy, r, width)

    def inside(x, y):
        if not base(x, y):
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        s, e = start % 360, end % 360
        return s <= a <= e if s <= e else (a >= s or a <= e)
    return inside


def capsule(x0, y0, x1, y1, width=STROKE):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0
    r2 = (width / 2) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= r2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


# --- the icons ----------------------------------------------------------------------------------

def gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        c, s = math.cos(a), math.sin(a)
        pts = []
        for (u, v) in ((-9, 34), (9, 34), (8, 54), (-8, 54)):
            pts.append((64 + u * c - v * s, 64 + u * s + v * c))
        teeth.append(polygon(pts))
    return minus(union(circle(64, 64, 40), *teeth), circle(64, 64, 17))


def reset():
    head = polygon([(92, 14), (110, 44), (76, 46)])
    return union(arc(64, 68, 40, 120, 410), head)


def shop():
    basket = polygon([(18, 34), (110, 34), (98, 84), (32, 84)])
    handle = capsule(8, 22, 22, 22)
    post = capsule(18, 24, 30, 84)
    wheels = union(circle(40, 104, 10), circle(90, 104, 10))
    return union(basket, handle, post, wheels)


def back():
    return union(capsule(30, 64, 104, 64, 14), capsule(30, 64, 62, 32, 14), capsule(30, 64, 62, 96, 14))


def speaker():
    return union(rect(16, 48, 40, 80, 3), polygon([(36, 48), (66, 22), (66, 106), (36, 80)]))


def sound_on():
    return union(speaker(), arc(66, 64, 20, -45, 45), arc(66, 64, 38, -45, 45))


def sound_off():
    return union(speaker(), capsule(80, 46, 112, 82), capsule(80, 82, 112, 46))


def phone():
    return minus(rect(42, 14, 86, 114, 9), rect(50, 24, 78, 96, 2))


def vibration_on():
    waves = union(capsule(26, 40, 18, 52, 7), capsule(18, 52, 26, 64, 7), capsule(26, 64, 18, 76, 7),
                  capsule(18, 76, 26, 88, 7),
                  capsule(102, 40, 110, 52, 7), capsule(110, 52, 102, 64, 7), capsule(102, 64, 110, 76, 7),
                  capsule(110, 76, 102, 88, 7))
    return union(phone(), waves)


def vibration_off():
    slash = capsule(18, 18, 110, 110, 10)
    gap = capsule(18, 18, 110, 110, 22)
    return union(minus(phone(), gap), slash)


def video():
    body = rect(10, 34, 88, 94, 12)
    lens = polygon([(92, 58), (118, 40), (118, 88), (92, 70)])
    play = polygon([(38, 48), (38, 80), (64, 64)])
    return minus(union(body, lens), play)


def lock():
    shackle = union(arc(64, 50, 26, 0, 180, 12), capsule(38, 50, 38, 62, 12), capsule(90, 50, 90, 62, 12))
    body = rect(26, 58, 102, 116, 10)
    keyhole = union(circle(64, 82, 9), rect(60, 82, 68, 102))
    return union(shackle, minus(body, keyhole))


def coin_layers():
    """The coin: gold disc, darker rim, a raised star; colour per pixel."""
    rim = circle(64, 64, 58)
    face = circle(64, 64, 46)
    star_points = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        r = 30 if k % 2 == 0 else 13
        star_points.append((64 + r * math.cos(a), 66 + r * math.sin(a)))
    star = polygon(star_points)
    return [(rim, (201, 135, 18)), (face, (255, 196, 37)), (star, (255, 236, 150))]


def app_icon_layers():
    """The program's icon: a road running into the distance over water, a ball of 2 on it."""
    tile = rect(4, 4, 124, 124, 24)
    sky = minus(tile, rect(0, 52, 128, 128))
    road = polygon([(54, 52), (74, 52), (112, 128), (16, 128)])
    edge = union(polygon([(52, 52), (55, 52), (19, 128), (12, 128)]),
                 polygon([(73, 52), (76, 52), (116, 128), (109, 128)]))
    ball = circle(64, 78, 30)
    # The 2: a hook over a slanted stroke and a foot, as the number balls draw it.
    two = union(arc(64, 68, 12, -30, 180, 7), capsule(74.4, 74, 52, 92, 7), capsule(52, 92, 77, 92, 7))
    clip = lambda shape: (lambda x, y: tile(x, y) and shape(x, y))
    return [(tile, (30, 122, 200)), (sky, (134, 204, 242)), (clip(road), (226, 230, 236)),
            (clip(edge), (255, 120, 72)), (ball, (255, 168, 38)), (two, (255, 255, 255))]


ICONS = {
    "settings": gear,
    "reset": reset,
    "shop": shop,
    "back": back,
    "sound_on": sound_on,
    "sound_off": sound_off,
    "vibration_on": vibration_on,
    "vibration_off": vibration_off,
    "video": video,
    "lock": lock,
}


# --- drawing and PNG writing -------------------------------------------------------------------

def rasterize(layers):
    """layers: [(shape, (r, g, b))], later layers over earlier ones. Returns RGBA rows."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    """Writes RGBA rows (4 bytes a pixel, all of one length) as a PNG of their size."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]) // 4, len(rows), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 3 and sys.argv[1] == "--app-icon":
        write_png(sys.argv[2], rasterize(app_icon_layers()))
        print("wrote the program's icon to", os.path.normpath(sys.argv[2]))
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "UI", "Icons")
    os.makedirs(out, exist_ok=True)
    white = (255, 255, 255)
    for name, make in ICONS.items():
        write_png(os.path.join(out, name + ".png"), rasterize([(make(), white)]))
    write_png(os.path.join(out, "coin.png"), rasterize(coin_layers()))
    print("wrote", len(ICONS) + 1, "icons to", os.path.normpath(out))


if __name__ == "__main__":
    main()
