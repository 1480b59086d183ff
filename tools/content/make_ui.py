#!/usr/bin/env python3
"""Writes the menu layouts under assets/Resources/UI/.

Every screen is laid out on the 640 x 960 reference canvas; buttons and
toggles are at least 88 x 88 units with at least 16 units between
neighbours, so a thumb finds them on any phone. Run from anywhere:
    python3 tools/content/make_ui.py
"""
import sys

sys.dont_write_bytecode = True
from common import MIN_TEXT, write_json  # noqa: E402

GOLD = "#f5c21b"
INK = "#2b2140"
WHITE = "#ffffff"
GREEN = "#52b788"
RED = "#e76f51"
BLUE = "#4d96ff"

# Canvas layers: screens, the coin strip over them, the dialog over all (the
# popups of make_ui_popups.py lie between).
SCREEN_LAYER, STRIP_LAYER, DIALOG_LAYER = 0, 5, 100


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "position": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect((0, 0), (0, 0), anchor_max=(1, 1))


def obj(name, comps, children=None, active=None):
    n = {"name": name, "components": comps}
    if active is not None:
        n["active"] = active
    if children:
        n["children"] = children
    return n


def text(name, value, r, size=32, font="body", color=WHITE, align="center", active=None):
    return obj(name, [r, {"type": "Text", "text": value, "font": font, "fontSize": size,
                          "minSize": MIN_TEXT, "alignment": align, "color": color}], active=active)


# Every button clicks; none of the menus' plays a sound of its own.
CLICK = {"type": "ButtonSoundController", "ButtonType": "STANDARD_BUTTON"}


def button(name, label, r, color=GREEN, label_size=36, active=None):
    return obj(name, [r, {"type": "Image", "color": color}, {"type": "Button"}, CLICK],
               [text("Label", label, stretch(), size=label_size, font="title")], active=active)


def canvas(layer):
    return {"type": "Canvas", "scaleMode": "expand", "sortOrder": layer}


def screen(name, menu, panel_children, panel_color="#00000000", layer=SCREEN_LAYER):
    """A screen: its component and canvas on the root, its widgets in "Panel"."""
    panel = obj("Panel", [stretch(), {"type": "Panel", "color": panel_color,
                                      "raycastTarget": panel_color != "#00000000"}], panel_children)
    return obj(name, [canvas(layer), menu], [panel])


def top_bar():
    strip = obj("Panel", [rect((0, 1), (0, 96), pivot=(0.5, 1), anchor_max=(1, 1)),
                          {"type": "Panel", "color": "#00000060", "raycastTarget": False}], [
        # The count starts beside its coin and grows towards the edge, so a
        # short balance does not stand apart from the coin nor a long one run
        # over it.
        obj("CoinIcon", [rect((1, 0.5), (56, 56), (-260, 0)), {"type": "Image", "sprite": "UI/Coin",
                                                               "color": GOLD, "raycastTarget": False}]),
        text("CoinsText", "0", rect((1, 0.5), (204, 64), (-24, 0), pivot=(1, 0.5)), size=40,
             color=GOLD, align="left"),
    ])
    return obj("TopBar", [canvas(STRIP_LAYER), {"type": "MenuTopBar", "panel": "Panel",
                                                 "coinsTxt": "Panel/CoinsText"}], [strip])


def main_menu():
    menu = {"type": "MenuMain2", "showTopBar": True}
    # The day's ride sits in the lower band, centred above the row of the
    # characters button and the sound toggle; its second line is the date
    # and the day's best.
    daily = obj("DailyRideButton", [rect((0.5, 0), (400, 112), (0, 144), pivot=(0.5, 0)),
                                    {"type": "Image", "color": GOLD}, {"type": "Button"}, CLICK],
                [text("Label", "Daily ride", rect((0, 1), (0, 60), (0, -6), pivot=(0.5, 1), anchor_max=(1, 1)),
                      size=40, font="title", color=INK),
                 text("DailyRideInfo", "", rect((0, 0), (0, 40), (0, 8), pivot=(0.5, 0), anchor_max=(1, 0)),
                      size=26, color=INK)])
    return screen("MainMenu", menu, [
        # The middle of the screen, over the dinosaur, is the play control.
        button("TapToPlay", "Tap To Play", rect((0.5, 0.5), (560, 380), (0, 60)),
               color="#ffffff18", label_size=56),
        daily,
        button("CharactersButton", "Dinos", rect((0, 0), (240, 104), (24, 24), pivot=(0, 0)),
               color=BLUE),
        # Between the two, clear of both by the spacing a thumb needs.
        button("OptionsButton", "Options", rect((0.5, 0), (200, 104), (68, 24), pivot=(0.5, 0))),
        obj("SoundToggle", [rect((1, 0), (104, 104), (-24, 24), pivot=(1, 0)),
                            {"type": "Image", "color": INK},
                            {"type": "Toggle", "isOn": True, "checkmark": "On"}],
            # Off: a light crossed speaker on the dark button; on: a gold
            # button over it with a dark speaker sounding.
            [obj("Off", [rect((0.5, 0.5), (72, 72)), {"type": "Image", "sprite": "UI/SoundOff",
                                                     "color": "#e8e4f0", "raycastTarget": False}]),
             obj("On", [stretch(), {"type": "Image", "color": GOLD, "raycastTarget": False}],
                 [obj("Icon", [rect((0.5, 0.5), (72, 72)), {"type": "Image", "sprite": "UI/SoundOn",
                                                           "color": INK, "raycastTarget": False}])])]),
        obj("BottomPanel", [rect((0, 0), (0, 56), (0, 272), pivot=(0.5, 0), anchor_max=(1, 0)),
                            {"type": "Panel", "color": "#00000040", "raycastTarget": False}],
            [text("Hint", "Pick a dinosaur and ride!", stretch(), size=28)], active=False),
    ])


def hud():
    menu = {"type": "MenuPlay", "showTopBar": False, "scoreText": "ScoreText",
            "coinText": "CoinText", "staminaBar": "StaminaBar", "pauseButton": "PauseButton",
            "countdownText": "CountdownText", "tutorial": "Tutorial", "tutorialPanel": "TutorialPanel",
            "tutorialText": "TutorialText", "tutorialArrow": "TutorialArrow"}
    return screen("HUD", menu, [
        text("ScoreText", "0", rect((0, 1), (300, 64), (24, -24), pivot=(0, 1)), size=44,
             font="title", align="left"),
        text("CoinText", "0", rect((1, 1), (200, 56), (-24, -24), pivot=(1, 1)), size=40,
             color=GOLD, align="right"),
        obj("StaminaBar", [rect((0.5, 1), (320, 24), (0, -104), pivot=(0.5, 1)),
                           {"type": "Image", "color": "#00000080", "raycastTarget": False},
                           {"type": "Slider", "value": 0, "fill": "Fill", "interactable": False}],
            [obj("Fill", [stretch(), {"type": "Image", "color": BLUE, "raycastTarget": False}])]),
        obj("PauseButton", [rect((1, 1), (104, 104), (-24, -96), pivot=(1, 1)),
                            {"type": "Image", "color": INK}, {"type": "Button"}, CLICK],
            [obj("Icon", [rect((0.5, 0.5), (64, 64)), {"type": "Image", "sprite": "UI/Pause",
                                                      "color": WHITE, "raycastTarget": False}])],
            active=False),
        text("CountdownText", "3", rect((0.5, 0.5), (300, 300)), size=200, font="title",
             active=False),
        # The tutorial's prompt: a backing panel, its text and the arrow.
        obj("Tutorial", [rect((0.5, 0.5), (560, 300), (0, 160))], [
            obj("TutorialPanel", [stretch(), {"type": "Panel", "color": "#00000070",
                                              "raycastTarget": False}], active=False),
            text("TutorialText", "", rect((0.5, 1), (540, 140), (0, -16), pivot=(0.5, 1)), size=48,
                 font="title"),
            # At rest at its anchor; it slides in from beside it.
            obj("TutorialArrow", [rect((0.5, 0.3), (96, 96)),
                                  {"type": "Image", "sprite": "UI/Arrow", "color": GOLD,
                                   "raycastTarget": False}], active=False),
        ], active=False),
    ])


def pause_menu():
    menu = {"type": "MenuPause", "showTopBar": True, "ShouldPlayMusic": False, "resumeButton": "ResumeButton",
            "mainMenuButton": "MainMenuButton", "optionsButton": "OptionsButton",
            "notEnoughCoinsMenu": "NotEnoughCoins"}
    return screen("PauseMenu", menu, [
        text("Title", "Paused", rect((0.5, 0.5), (500, 120), (0, 220)), size=80, font="title"),
        button("ResumeButton", "Resume", rect((0.5, 0.5), (360, 104), (0, 40))),
        button("MainMenuButton", "Main Menu", rect((0.5, 0.5), (360, 104), (0, -88)), color=RED),
        button("OptionsButton", "Options", rect((0.5, 0.5), (360, 104), (0, -216)), color=BLUE),
        obj("NotEnoughCoins", [rect((0.5, 0.5), (520, 240), (0, -300)),
                               {"type": "Panel", "color": INK}],
            [text("Message", "Not enough coins", stretch(), size=36)], active=False),
    ], panel_color="#000000a0")


# The options screen: rows of 88 units, 16 apart, in one block about the
# middle that fits the reference height; only Back is pinned, to the corner.
ROW, GAP, BAR = 88, 16, 32
TRACK = "#3a2d5c"


def slider(name, label, y):
    # The bar is the slider (its knob is drawn to the bar's height); a clear
    # strip over it makes the target a thumb's height.
    touch = obj("Touch", [rect((0, 0), (24, ROW - BAR), anchor_max=(1, 1)),
                          {"type": "Image", "color": "#00000000"}])
    fill = obj("Fill", [stretch(), {"type": "Image", "color": GOLD, "raycastTarget": False}])
    return [
        text(name.replace("Slider", "Label"), label, rect((0.5, 0.5), (180, ROW), (-210, y)), size=32,
             font="title", align="left"),
        obj(name, [rect((0.5, 0.5), (380, BAR), (100, y)), {"type": "Image", "color": TRACK, "raycastTarget": False},
                   {"type": "Slider", "value": 0.5, "fill": "Fill"}], [fill, touch]),
    ]


def check_toggle(name, label, x, y):
    # A light box on the button, ticked while on.
    box = obj("Box", [rect((0, 0.5), (52, 52), (18, 0), pivot=(0, 0.5)),
                      {"type": "Image", "color": "#e8e4f0", "raycastTarget": False}],
              [obj("On", [rect((0.5, 0.5), (40, 40)), {"type": "Image", "sprite": "UI/Tick", "color": GREEN,
                                                       "raycastTarget": False}])])
    return obj(name, [rect((0.5, 0.5), (290, ROW), (x, y)), {"type": "Image", "color": TRACK},
                      {"type": "Toggle", "isOn": False, "checkmark": "Box/On"}],
               [box, text("Label", label, rect((0, 0), (-96, 0), (40, 0), anchor_max=(1, 1)), size=28,
                          font="title", align="left")])


def options_menu():
    menu = {"type": "MenuOptions", "showTopBar": False, "ShouldPlayMusic": True}
    step = ROW + GAP
    left, right = -(290 + GAP) / 2, (290 + GAP) / 2
    children = [text("Title", "Options", rect((0.5, 0.5), (340, 84), (0, 400)), size=64, font="title")]
    for i, (name, label) in enumerate([("MusicSlider", "Music"), ("SoundSlider", "Sound"),
                                       ("SensitivitySlider", "Swipe")]):
        children += slider(name, label, 300 - i * step)
    toggles = [("HapticsToggle", "Haptics"), ("ReducedMotionToggle", "Less motion"),
               ("RelaxedSpeedToggle", "Relaxed speed"), ("LargerTextToggle", "Larger text")]
    for i, (name, label) in enumerate(toggles):
        children.append(check_toggle(name, label, left if i % 2 == 0 else right, -12 - (i // 2) * step))
    # The key rows say their keys once the screen shows them.
    keys = [("KeyLeft", "Left"), ("KeyRight", "Right"), ("KeyJump", "Jump"), ("KeyPause", "Pause"),
            ("KeyBack", "Back"), ("ResetKeysButton", "Reset keys")]
    for i, (name, label) in enumerate(keys):
        children.append(button(name, label, rect((0.5, 0.5), (290, ROW), (left if i % 2 == 0 else right,
                                                                          -220 - (i // 2) * step)),
                               color=RED if name == "ResetKeysButton" else BLUE, label_size=26))
    children.append(button("BackButton", "Back", rect((0, 1), (104, ROW), (24, -24), pivot=(0, 1)),
                           label_size=28))
    return screen("OptionsMenu", menu, children, panel_color="#1d1530e6")


def alert_box():
    box = obj("Box", [rect((0.5, 0.5), (560, 380)), {"type": "Panel", "color": INK}], [
        text("titleLabelText", "", rect((0.5, 1), (520, 72), (0, -24), pivot=(0.5, 1)), size=44,
             font="title", color=GOLD),
        text("MainLabelText", "", rect((0.5, 0.5), (520, 140), (0, 20)), size=32),
        button("YesButton", "Yes", rect((0.5, 0), (200, 104), (-20, 24), pivot=(1, 0))),
        button("NoButton", "No", rect((0.5, 0), (200, 104), (20, 24), pivot=(0, 0)), color=RED),
        # Shown in place of YES and NO.
        button("OkButton", "OK", rect((0.5, 0), (200, 104), (0, 24), pivot=(0.5, 0)), active=False),
    ])
    parent = obj("PanelParent", [stretch(), {"type": "Panel", "color": "#000000b0"}], [box],
                 active=False)
    return obj("AlertBox", [canvas(DIALOG_LAYER), {"type": "AlertBox"}], [parent])


def menus():
    """The menu manager with every screen, the coin strip and the dialog."""
    return {"name": "Menus", "components": [{"type": "NMenuManager"}], "children": [
        {"template": "UI/TopBar"},
        {"template": "UI/MainMenu"},
        {"template": "UI/HUD"},
        {"template": "UI/PauseMenu"},
        {"template": "UI/OptionsMenu"},
        {"template": "UI/AlertBox"},
    ]}


def all_layouts():
    return {
        "UI/TopBar": top_bar(),
        "UI/MainMenu": main_menu(),
        "UI/HUD": hud(),
        "UI/PauseMenu": pause_menu(),
        "UI/OptionsMenu": options_menu(),
        "UI/AlertBox": alert_box(),
        "UI/Menus": menus(),
    }


def main():
    layouts = all_layouts()
    for path, layout in sorted(layouts.items()):
        write_json(path, layout)
    print(f"wrote {len(layouts)} layouts")


if __name__ == "__main__":
    main()
