#!/usr/bin/env python3
"""Draws the coin reward's pictures as PNG files under assets/UI/Coins/.

    coin.png     a flying coin: gold disc with a darker rim, a raised "2" and a shine
    counter.png  the coin counter's icon: a short stack of coins with a coin in front
    burst.png    the rays behind the coin burst, fading towards the edge

The shapes come from make_icons.py beside this file (same size, same 4 × 4 sampling); only the
standard library is used.

    python3 tools/make_coin_pictures.py [output folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import SIZE, arc, capsule, circle, minus, polygon, rasterize, union, write_png  # noqa: E402

GOLD = (255, 196, 37)
RIM = (201, 135, 18)
DEEP = (168, 106, 10)
LIGHT = (255, 236, 150)
WHITE = (255, 255, 255)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def two(cx, cy, scale, width):
    """The digit 2 as the number balls draw it: a hook over a slanted stroke and a foot."""
    s = scale
    return union(arc(cx, cy - 10 * s, 12 * s, -30, 180, width),
                 capsule(cx + 10.4 * s, cy - 4 * s, cx - 12 * s, cy + 14 * s, width),
                 capsule(cx - 12 * s, cy + 14 * s, cx + 13 * s, cy + 14 * s, width))


def coin_layers():
    rim = circle(64, 64, 58)
    face = circle(64, 64, 47)
    # The face's lower right lies in shade, the upper left catches the light.
    shade = lambda x, y: face(x, y) and not circle(58, 58, 47)(x, y)
    digit = two(64, 66, 1.55, 10)
    shine = minus(circle(36, 38, 11), circle(41, 43, 11))
    return [(rim, RIM), (face, GOLD), (shade, (240, 172, 24)), (digit, LIGHT), (shine, WHITE)]


def counter_layers():
    layers = []
    # Three coins lying in a stack behind, seen from the side: an edge band and a top ellipse each.
    for k, top in enumerate((88, 76, 64)):
        band = union(ellipse(44, top + 8, 34, 12), lambda x, y, t=top: 10 <= x <= 78 and t <= y <= t + 8)
        layers.append((band, DEEP if k % 2 == 0 else RIM))
        layers.append((ellipse(44, top, 34, 12), GOLD))
    # One standing coin in front, to the right.
    layers += [(circle(84, 72, 38), RIM), (circle(84, 72, 30), GOLD), (two(84, 73, 1.0, 7), LIGHT),
               (minus(circle(71, 58, 8), circle(75, 62, 8)), WHITE)]
    return layers


def burst_rows():
    """Twelve golden rays round the centre; the alpha falls off with the distance."""
    rays = []
    for k in range(12):
        a = math.radians(k * 30)
        half = math.radians(7)
        far = 90
        rays.append(polygon([(64, 64), (64 + far * math.cos(a - half), 64 + far * math.sin(a - half)),
                             (64 + far * math.cos(a + half), 64 + far * math.sin(a + half))]))
    rows = rasterize([(union(*rays), (255, 226, 110)), (circle(64, 64, 22), (255, 240, 170))])
    out = []
    for py, row in enumerate(rows):
        row = bytearray(row)
        for px in range(SIZE):
            d = math.hypot(px + 0.5 - 64, py + 0.5 - 64) / 64.0
            fade = max(0.0, 1.0 - d) ** 1.2
            row[4 * px + 3] = round(row[4 * px + 3] * fade)
        out.append(bytes(row))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "UI", "Coins")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "coin.png"), rasterize(coin_layers()))
    write_png(os.path.join(out, "counter.png"), rasterize(counter_layers()))
    write_png(os.path.join(out, "burst.png"), burst_rows())
    print("wrote 3 pictures to", os.path.normpath(out))


if __name__ == "__main__":
    main()
