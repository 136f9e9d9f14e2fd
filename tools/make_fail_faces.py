#!/usr/bin/env python3
"""Draws the fail screen's pictures as PNG files under assets/UI/Fail/: four faces of a lost run
(sad, crying, dizzy, shocked), the countdown ring and the waiting marker of a video that is not
ready yet.

The faces are yellow discs with a darker rim and dark features; the ring and the marker are white
(images tint them). The shape helpers and the PNG writer are the icon generator's
(tools/make_icons.py), drawn here at 256 pixels.

    python3 tools/make_fail_faces.py [output folder]
"""

import os
import sys

import make_icons
from make_icons import arc, capsule, circle, minus, polygon, rasterize, ring, union, write_png

SIZE = 256
C = SIZE / 2

SKIN = (255, 204, 64)
RIM = (232, 150, 28)
INK = (92, 50, 22)
TEAR = (96, 178, 255)
WHITE = (255, 255, 255)
CHEEK = (255, 150, 110)


def disc():
    return [(circle(C, C, 122), RIM), (circle(C, C, 110), SKIN)]


def face_sad():
    eyes = union(circle(88, 108, 15), circle(168, 108, 15))
    brows = union(capsule(62, 78, 104, 66, 10), capsule(152, 66, 194, 78, 10))
    frown = arc(C, 214, 58, 48, 132, 14)
    return disc() + [(eyes, INK), (brows, INK), (frown, INK)]


def face_cry():
    closed = union(arc(88, 96, 24, 200, 340, 11), arc(168, 96, 24, 200, 340, 11))
    mouth = minus(circle(C, 188, 34), circle(C, 212, 40))
    tears = union(polygon([(76, 118), (100, 118), (96, 206), (80, 206)]),
                  polygon([(156, 118), (180, 118), (176, 206), (160, 206)]),
                  circle(88, 206, 9), circle(168, 206, 9))
    return disc() + [(closed, INK), (mouth, INK), (tears, TEAR)]


def face_dizzy():
    def cross(cx, cy, r=17):
        return union(capsule(cx - r, cy - r, cx + r, cy + r, 11), capsule(cx - r, cy + r, cx + r, cy - r, 11))
    eyes = union(cross(88, 104), cross(168, 104))
    points = [(76, 180), (102, 164), (128, 184), (154, 164), (180, 180)]
    wave = union(*(capsule(*points[i], *points[i + 1], 11) for i in range(len(points) - 1)))
    cheeks = union(circle(60, 150, 14), circle(196, 150, 14))
    return disc() + [(cheeks, CHEEK), (eyes, INK), (wave, INK)]


def face_shock():
    whites = union(circle(88, 102, 26), circle(168, 102, 26))
    pupils = union(circle(88, 106, 12), circle(168, 106, 12))
    brows = union(capsule(62, 60, 104, 54, 10), capsule(152, 54, 194, 60, 10))
    mouth = circle(C, 182, 28)
    inner = circle(C, 188, 16)
    return disc() + [(whites, WHITE), (pupils, INK), (brows, INK), (mouth, INK), (inner, (170, 60, 50))]


def countdown_ring():
    return [(ring(C, C, 110, 22), WHITE)]


def loading():
    """Three dots of a video still on its way."""
    return [(union(circle(64, C, 22), circle(C, C, 22), circle(192, C, 22)), WHITE)]


PICTURES = {
    "Face_Sad": face_sad,
    "Face_Cry": face_cry,
    "Face_Dizzy": face_dizzy,
    "Face_Shock": face_shock,
    "Ring": countdown_ring,
    "Loading": loading,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "UI", "Fail")
    os.makedirs(out, exist_ok=True)
    make_icons.SIZE = SIZE  # the shared rasterizer and writer read the size from their module
    for name, make in PICTURES.items():
        write_png(os.path.join(out, name + ".png"), rasterize(make()))
    print("wrote", len(PICTURES), "pictures to", os.path.normpath(out))


if __name__ == "__main__":
    main()
