#!/usr/bin/env python3
"""Writes the character-select screen's layout:

    UI/MenuDinosaursSelect   the screen, its canvas and the model holder

Reference canvas 640 x 960, portrait. The dinosaur on display stands left of
the middle (the camera's character-select pose sees it there), so the texts
sit at the top, the buy button on the right and the dinosaur buttons in two
rows of four above the back and play buttons. Every button is at least 88 x 88
and 16 from its neighbours. Deterministic; run from anywhere:
    python3 tools/content/make_ui_roster.py
"""
import sys

sys.dont_write_bytecode = True
from common import MIN_TEXT, write_json  # noqa: E402

INK = "#ffffff"
SHADE = "#1d2b3acc"
GOLD = "#f5c21b"
GREEN = "#3fae49"
BUTTON = "#2f6fb0"
PLAY = "#e8742a"

# Dinosaur numbers 0..7: the label on each button and the colour of its face.
DINOSAURS = [
    ("Velociraptor", "#6f9a3c"), ("Triceratops", "#3c7a9a"), ("Dilophosaurus", "#9a8a3c"),
    ("Spinosaurus", "#9a4d3c"), ("Parasaurolophus", "#5b3c9a"), ("Pachycephalosaurus", "#3c9a7a"),
    ("Ankylosaurus", "#7a6a5a"), ("T Rex", "#9a3c5e"),
]

BUTTON_WIDTH = 136
BUTTON_HEIGHT = 120
BUTTON_GAP = 16
# Where the long names break on their buttons, so that they keep MIN_TEXT.
TILE_LABELS = {
    "Dilophosaurus": "Dilopho-\nsaurus",
    "Parasaurolophus": "Parasauro-\nlophus",
    "Pachycephalosaurus": "Pachy-\ncephalo-\nsaurus",
}


def rect(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "position": list(pos), "size": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def widget(name, comps, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = comps
    if children:
        n["children"] = children
    return n


def text(value, size, font="body", color=INK, align="center"):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "minSize": MIN_TEXT,
            "alignment": align, "color": color}


def label(value, size, font="title"):
    return widget("Label", [stretch(), text(value, size, font)])


def button(name, layout, color, children, sound="STANDARD_BUTTON"):
    return widget(name, [layout, {"type": "Image", "color": color}, {"type": "Button"},
                         {"type": "ButtonSoundController", "ButtonType": sound}], children)


def buy_button():
    # The price with its coin while locked, the select mark once owned.
    return button("BuyButton", rect((1, 0.5), (1, 0.5), (-24, 40), (240, 100)), GREEN, [
        widget("Text", [rect((0, 0.5), (0, 0.5), (20, 0), (150, 60)), text("0", 34, "title", align="right")]),
        widget("symbol", [rect((1, 0.5), (1, 0.5), (-20, 0), (44, 44)),
                          {"type": "Image", "sprite": "UI/Coin", "color": GOLD, "raycastTarget": False}]),
        widget("SelectImage", [stretch(), text("SELECT", 36, "title")], active=False),
    ])


def character_buttons():
    buttons = []
    for i, (name, color) in enumerate(DINOSAURS):
        column, row = i % 4, 1 - i // 4
        x = BUTTON_GAP + column * (BUTTON_WIDTH + BUTTON_GAP)
        y = row * (BUTTON_HEIGHT + BUTTON_GAP)
        buttons.append(button(f"Character{i + 1}", rect((0, 0), (0, 0), (x, y), (BUTTON_WIDTH, BUTTON_HEIGHT)),
                              color, [
            # The name is the button's face, big enough to read on a small phone.
            widget("Name", [rect((0.5, 0.5), (0.5, 0.5), (0, -4), (BUTTON_WIDTH - 12, BUTTON_HEIGHT - 20)),
                            text(TILE_LABELS.get(name, name), 24, "body")]),
            # Only the dinosaur on display shows its mark.
            widget("Tick", [rect((1, 1), (1, 1), (-6, -6), (30, 30)),
                            {"type": "Image", "sprite": "UI/Tick", "color": GOLD, "raycastTarget": False}],
                   active=False),
        ]))
    width = 4 * BUTTON_WIDTH + 5 * BUTTON_GAP
    height = 2 * BUTTON_HEIGHT + BUTTON_GAP
    return widget("CharacterScroll", [rect((0.5, 0), (0.5, 0), (0, 170), (width, height))], buttons)


def main_panel():
    return widget("MainPanel", [stretch()], [
        widget("NameText", [rect((0.5, 1), (0.5, 1), (0, -104), (600, 72)), text("", 52, "title")]),
        # The badge of the dinosaur that rides glows between two greens.
        widget("Selected", [rect((1, 1), (1, 1), (-24, -188), (200, 48)),
                            {"type": "Panel", "color": GREEN, "raycastTarget": False},
                            {"type": "ColorChange", "changeDuration": 0.8, "allowedColours": [GREEN, "#8fdc8f"],
                             "target": "Selected"}],
               [widget("Label", [stretch(), text("SELECTED", 26, "title")])]),
        widget("DescriptionBack", [rect((1, 1), (1, 1), (-24, -252), (380, 130)),
                                   {"type": "Panel", "color": SHADE, "raycastTarget": False}],
               [widget("DescriptionText", [stretch(), text("", 22)])]),
        buy_button(),
        character_buttons(),
        button("BackButton", rect((0, 0), (0, 0), (24, 30), (200, 110)), BUTTON, [label("BACK", 40)]),
        button("EquipButton", rect((1, 0), (1, 0), (-24, 30), (200, 110)), PLAY, [label("PLAY", 44)]),
    ])


def screen():
    return {
        "name": "MenuDinosaursSelect",
        "components": [{"type": "MenuDinosaursSelect", "Panel": "Canvas/Panel", "showTopBar": True}],
        "children": [
            widget("Canvas", [{"type": "Canvas", "scaleMode": "expand", "sortOrder": 0}],
                   [widget("Panel", [stretch()], [main_panel()])]),
            # The dinosaur on display stands under this, in the world.
            {"name": "DinosaurHolder"},
            # Replayed, by restarting it, whenever a dinosaur button is pressed.
            {"name": "SelectParticles", "active": False, "position": [-1.8, 0.9, -6.1],
             "components": [{"type": "ParticleSystem", "glyph": "star", "burst": 36,
                             "colors": [GOLD, "#ffffff", "#ff9f1c", "#7fd6ff"],
                             "lifetime": [0.6, 1.0], "speed": [1.6, 3.2], "spread": 180, "radius": 0.25,
                             "size": [0.32, 0.02], "gravity": [0, -1.5, 0], "drag": 1.6,
                             "maxParticles": 36}]},
        ],
    }


def main():
    write_json("UI/MenuDinosaursSelect", screen())
    print("wrote UI/MenuDinosaursSelect")


if __name__ == "__main__":
    main()
