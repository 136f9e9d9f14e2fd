#!/usr/bin/env python3
"""Writes the shop overlay's template, assets/Screens/ShopScreen.json.

The layout is made for the canvas's 1080 x 1920 reference (it scales with the screen): the title,
the coins and the close button on top, the three tabs below them, the six cells of the page area
with the dots of its groups hanging from the top, and the buy / not-affordable / video buttons on the
bottom edge of the screens' area (above the banner strip while one shows).
On the controls page the animator ("page_controls") moves the page area down and the preview of
the selected steering wheel, gear rail and gear stick shows above it.

    python3 tools/make_shop_screen.py [output file]
"""

import json
import os
import sys

SHOP = {"ref": "shop", "component": "ShopScreen"}
ITEMS_Y, ITEMS_Y_CONTROLS = -775, -1110  # the page area's centre, canvas units below the top edge
CELL, CELL_STEP_X, CELL_STEP_Y = 290, 325, 315
DOTS = 5


def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": list(size),
                                                     "anchoredPosition": list(pos)}}
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                 "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def image(color="#ffffff", sprite=None, raycast=False, aspect=False):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if aspect:
        fields["preserveAspect"] = True
    return {"type": "Image", "fields": fields}


def text(value, size, color="#ffffff", bold=True, align=None):
    fields = {"text": value, "fontSize": size, "color": color, "bold": bold, "effect": "shadow",
              "effectColor": "#00000080", "effectDistance": [3, -3], "raycastTarget": False, "wrap": False}
    if align:
        fields["alignment"] = align
    return {"type": "Text", "fields": fields}


def button(target, operation, normal="#ffffff"):
    return {"type": "Button", "fields": {"normalColor": normal, "onClick": [{"target": target,
                                                                            "operation": operation}]}}


def obj(name, components, children=None, oid=None, active=True):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def tab(name, label, kind, x, extra):
    page = {"type": kind, "fields": dict({"Name": label, "TabBg": {"ref": "tab" + name, "component": "Image"}},
                                          **extra)}
    return obj(name, [rt(pos=(x, 0), size=(300, 120)), image("#37506e", raycast=True),
                      button({"ref": "tab" + name, "component": kind}, "OnClickTab"), page],
               [obj("Label", [rt(stretch=True), text(label, 50)])], oid="tab" + name)


def cell(i):
    col, row = i % 3, i // 3
    x, y = (col - 1) * CELL_STEP_X, (0.5 - row) * CELL_STEP_Y
    cid = "cell%d" % i
    return obj(str(i), [
        rt(pos=(x, y), size=(CELL, CELL)), image("#00000000", raycast=True),
        button({"ref": cid, "component": "UIShopItem"}, "OnClick"),
        {"type": "UIShopItem", "fields": {
            "Icon": {"ref": cid + "Icon", "component": "Image"}, "SelectFrame": {"ref": cid + "Frame"},
            "CurrentIcon": {"ref": cid + "Current"}, "Ad": {"ref": cid + "Ad"}, "Lock": {"ref": cid + "Lock"},
            "AdText": {"ref": cid + "AdText", "component": "Text"}}}],
        [obj("SelectFrame", [rt(stretch=True, size=(18, 18)), image("#ffd54f")], oid=cid + "Frame", active=False),
         obj("Bg", [rt(stretch=True), image("#26415f")]),
         obj("Icon", [rt(size=(210, 210), pos=(0, 6)), image(aspect=True)], oid=cid + "Icon"),
         obj("Lock", [rt(stretch=True), image("#0000005a")],
             [obj("LockIcon", [rt(anchor=(1, 0), pos=(-42, 42), size=(64, 64)), image(sprite="UI/Icons/lock")])],
             oid=cid + "Lock"),
         obj("Ad", [rt(anchor=(0, 0), pos=(70, 38), size=(120, 56)), image("#ff9800d0")],
             [obj("VideoIcon", [rt(anchor=(0, 0.5), pos=(26, 0), size=(40, 40)), image(sprite="UI/Icons/video")]),
              obj("AdText", [rt(anchor=(1, 0.5), pos=(-36, 0), size=(70, 56)), text("0/1", 34)],
                  oid=cid + "AdText")],
             oid=cid + "Ad", active=False),
         obj("CurrentIcon", [rt(anchor=(1, 1), pos=(-36, -36), size=(60, 60)), image(sprite="UI/Shop/check")],
             oid=cid + "Current", active=False)],
        oid=cid)


def dots():
    out = []
    for i in range(DOTS):
        out.append(obj("Dot%d" % i, [rt(pos=((i - (DOTS - 1) / 2) * 56, 0), size=(26, 26)),
                                     image("#ffffff55", sprite="UI/Shop/dot")], oid="dot%d" % i))
    for i in range(DOTS):
        out.append(obj("Selected%d" % i, [rt(pos=((i - (DOTS - 1) / 2) * 56, 0), size=(36, 36)),
                                          image("#ffffff", sprite="UI/Shop/dot")], oid="sel%d" % i, active=False))
    return out


def price_button(name, oid, color, operation, label_id, active_label=None):
    children = [obj("Coin", [rt(anchor=(0, 0.5), pos=(110, 0), size=(80, 80)), image(sprite="UI/Icons/coin")]),
                obj("Price", [rt(anchor=(0, 0.5), pos=(300, 0), size=(260, 120)), text("0", 64, align="left")],
                    oid=label_id)]
    comps = [rt(anchor=(0.5, 0), pos=(0, 160), size=(520, 150)), image(color, raycast=True)]
    # The not-affordable button only shows the price: a button that calls nothing.
    comps.append(button(SHOP, operation) if operation else {"type": "Button", "fields": {"interactable": False}})
    return obj(name, comps, children, oid=oid, active=False)


def template():
    items = obj("Items", [rt(anchor=(0.5, 1), pos=(0, ITEMS_Y), size=(1000, 640)), image("#ffffff0c")],
                [cell(i) for i in range(6)] + [obj("Dots", [rt(pos=(0, -360), size=(400, 40))], dots())],
                oid="items")
    anim = {"type": "Animator", "fields": {
        "states": [{"name": "Normal", "length": 0.2, "tracks": [
            {"path": "Items", "property": "position", "keys": [[0, [0, ITEMS_Y_CONTROLS]], [0.2, [0, ITEMS_Y]]]}]},
            {"name": "Controls", "length": 0.2, "tracks": [
                {"path": "Items", "property": "position", "keys": [[0, [0, ITEMS_Y]], [0.2, [0, ITEMS_Y_CONTROLS]]]}]}],
        "parameters": {"page_controls": False},
        "conditions": [{"parameter": "page_controls", "value": True, "state": "Controls"},
                       {"parameter": "page_controls", "value": False, "state": "Normal"}]}}
    shop = {"type": "ShopScreen", "fields": {
        "Anim": {"ref": "shop", "component": "Animator"},
        "SteerWheelPreview": {"ref": "wheelPreview"}, "GearPreview": {"ref": "gearPreview"},
        "PageRect": {"ref": "items", "component": "RectTransform"},
        "GearRailImg": {"ref": "railImg", "component": "Image"},
        "GearStickImg": {"ref": "stickImg", "component": "Image"},
        "SteerWheelImg": {"ref": "wheelImg", "component": "Image"},
        "Pages": [{"ref": "tabCar", "component": "ShopPage_Car"},
                  {"ref": "tabColours", "component": "ShopPage_Colours"},
                  {"ref": "tabControls", "component": "ShopPage_Controls"}],
        "TabBgColors": ["#ff9800", "#37506e"],
        "Title": {"ref": "title", "component": "Text"},
        "ShopItems": [{"ref": "cell%d" % i, "component": "UIShopItem"} for i in range(6)],
        "PagePoints": [{"ref": "dot%d" % i} for i in range(DOTS)],
        "PageSelectPoints": [{"ref": "sel%d" % i} for i in range(DOTS)],
        "BtnBuy": {"ref": "btnBuy", "component": "Button"},
        "BtnBuyNoMoney": {"ref": "btnNoMoney", "component": "Button"},
        "BtnVideo": {"ref": "btnVideo", "component": "Button"},
        "BtnBuyCoinTexts": [{"ref": "buyPrice", "component": "Text"}, {"ref": "noMoneyPrice", "component": "Text"}],
        "CoinText": {"ref": "coins", "component": "Text"}}}
    cars = {"asset": "Table/ShopCars"}
    children = [
        obj("Backdrop", [rt(stretch=True), image("#0d1b2af4", raycast=True), {"type": "SafeArea",
                                                                                "fields": {"fillScreen": True}}]),
        obj("Title", [rt(anchor=(0.5, 1), pos=(0, -150), size=(600, 120)), text("SHOP", 84)], oid="title"),
        obj("Coins", [rt(anchor=(0, 1), pos=(190, -150), size=(300, 100)), image("#00000040")],
            [obj("Icon", [rt(anchor=(0, 0.5), pos=(50, 0), size=(70, 70)), image(sprite="UI/Icons/coin")]),
             obj("Value", [rt(anchor=(0, 0.5), pos=(190, 0), size=(200, 90)), text("0", 56, "#ffd54f", align="left")],
                 oid="coins")]),
        obj("BtnClose", [rt(anchor=(1, 1), pos=(-120, -150), size=(130, 130)), image("#ffffff26", raycast=True),
                         button(SHOP, "OnClickClose")],
            [obj("Label", [rt(stretch=True), text("\u2715", 70)])]),
        obj("Tabs", [rt(anchor=(0.5, 1), pos=(0, -320), size=(960, 120))], [
            tab("Car", "Cars", "ShopPage_Car", -325, {"Data": cars}),
            tab("Colours", "Colours", "ShopPage_Colours", 0,
                {"Data": cars, "PageCar": {"ref": "tabCar", "component": "ShopPage_Car"}}),
            tab("Controls", "Controls", "ShopPage_Controls", 325, {"Data": {"asset": "Table/ShopControls"}})]),
        obj("SteerWheelPreview", [rt(anchor=(0.5, 1), pos=(-220, -590), size=(330, 330)), image("#ffffff10")],
            [obj("Wheel", [rt(size=(300, 300)), image(aspect=True)], oid="wheelImg")], oid="wheelPreview"),
        obj("GearPreview", [rt(anchor=(0.5, 1), pos=(220, -590), size=(330, 330)), image("#ffffff10")],
            [obj("Rail", [rt(pos=(-60, 0), size=(200, 300)), image(aspect=True)], oid="railImg"),
             obj("Stick", [rt(pos=(80, 0), size=(200, 300)), image(aspect=True)], oid="stickImg")],
            oid="gearPreview"),
        items,
        price_button("BtnBuy", "btnBuy", "#43a047", "OnClickBuy", "buyPrice"),
        price_button("BtnBuyNoMoney", "btnNoMoney", "#6d7a88", None, "noMoneyPrice"),
        obj("BtnVideo", [rt(anchor=(0.5, 0), pos=(0, 160), size=(520, 150)), image("#fb8c00", raycast=True),
                         button(SHOP, "OnClickWatchVideo")],
            [obj("Icon", [rt(anchor=(0, 0.5), pos=(110, 0), size=(80, 80)), image(sprite="UI/Icons/video")]),
             obj("Label", [rt(anchor=(0, 0.5), pos=(320, 0), size=(300, 120)), text("WATCH", 60, align="left")])],
            oid="btnVideo", active=False),
    ]
    root = obj("ShopScreen", [rt(stretch=True), anim, shop], children, oid="shop")
    return {"objects": [root]}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                              "assets", "Screens", "ShopScreen.json")
    with open(out, "w") as f:
        f.write(json.dumps(template(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
