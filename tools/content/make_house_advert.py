#!/usr/bin/env python3
"""Writes the house advert's layout, assets/Resources/UI/HouseAdvert.

The local advert provider's full-screen advert for the game itself, on the
640 x 960 reference canvas, over every other canvas. Its close button is
88 x 88 units, large enough for a thumb. Run from anywhere:
    python3 tools/content/make_house_advert.py
"""
import sys

sys.dont_write_bytecode = True
from common import MIN_TEXT, write_json  # noqa: E402

GOLD = "#f5c21b"
INK = "#2b2140"
WHITE = "#ffffff"
GREEN = "#52b788"
# Above every screen, strip, popup and dialog (those use 0 to 30).
ADVERT_LAYER = 100


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "position": list(pos), "size": list(size)}


def text(name, value, r, size=32, font="body", color=WHITE):
    return {"name": name, "components": [r, {"type": "Text", "text": value, "font": font, "fontSize": size,
                                             "minSize": MIN_TEXT, "alignment": "center", "color": color}]}


def house_advert():
    panel = {"name": "Panel", "active": False,
             "components": [rect((0, 0), (0, 0), anchor_max=(1, 1)),
                            # Opaque and touch-absorbing: the game beneath gets nothing.
                            {"type": "Panel", "color": INK, "raycastTarget": True}],
             "children": [
                 text("Title", "PEDALOSAUR", rect(size=(600, 110), pos=(0, 260)), size=76, font="title",
                      color=GOLD),
                 {"name": "Picture", "components": [rect(size=(360, 220), pos=(0, 60)),
                                                    {"type": "Image", "color": GREEN, "raycastTarget": False}]},
                 text("Tagline", "Eight dinosaurs, one bike.\nHow far can you ride?",
                      rect(size=(600, 120), pos=(0, -140)), size=36),
                 text("RewardNote", "Watch to the end to ride on!", rect(size=(600, 60), pos=(0, -260)),
                      size=30, color=GOLD),
                 text("Countdown", "5", rect((0, 1), (88, 88), (68, -68)), size=44, font="title"),
                 {"name": "AdvertCloseButton",
                  "components": [rect((1, 1), (88, 88), (-68, -68)), {"type": "Image", "color": "#00000080"},
                                 {"type": "Button"}],
                  "children": [text("Label", "X", rect((0, 0), (0, 0), anchor_max=(1, 1)), size=44,
                                    font="title")]},
             ]}
    return {"name": "HouseAdvert",
            "components": [{"type": "Canvas", "scaleMode": "expand", "sortOrder": ADVERT_LAYER},
                           {"type": "HouseAdvert"}],
            "children": [panel]}


def main():
    write_json("UI/HouseAdvert", house_advert())
    print("wrote UI/HouseAdvert")


if __name__ == "__main__":
    main()
