#!/usr/bin/env python3
"""Writes the layouts of the popups over a run under assets/Resources/UI/:
the game-over tally, the revive offer and the not-enough-coins note.

Units are the canvas's 640 x 960 reference units. Buttons are at least 88 x 88
and 16 apart (tests/ui/PopupLayoutTest.cpp checks it). Run from anywhere:
    python3 tools/content/make_ui_popups.py
"""
import sys

sys.dont_write_bytecode = True
from common import MIN_TEXT, write_json  # noqa: E402

# Canvas layers between the screens (0) and the coin strip (5) of
# tools/content/make_ui.py, so the strip and the dialog (10) stay on top;
# the not-enough-coins note lies over the revive offer.
POPUP_ORDER = 2
NOTE_ORDER = 3

DIM = "#0b1020b0"
WINDOW = "#2b3a55"
WINDOW_EDGE = "#f5c21b"
TEXT = "#ffffff"
GOLD = "#ffd84a"
GREEN = "#3fae49"
BLUE = "#2f7fd0"
GREY = "#6b7488"
RED = "#c8473c"
SKY = "#8fd0ff"


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "position": list(pos), "size": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def widget(name, components, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def label(name, text, size, pos, font_size=36, font="body", align="center", color=TEXT, anchor=(0.5, 1),
          active=None):
    return widget(name, [rect(size, pos, anchor),
                         {"type": "Text", "text": text, "font": font, "fontSize": font_size,
                          "minSize": MIN_TEXT, "alignment": align, "color": color}], active=active)


def button(name, caption, size, pos, color, anchor=(0.5, 1), extra=None):
    """A flat button with its caption filling it; `extra` adds children."""
    # Inset from the button's sides, so a caption that has to shrink keeps clear of them.
    inset = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, 0]}
    caption_node = widget("Label", [inset, {"type": "Text", "text": caption, "font": "title",
                                            "fontSize": 34, "minSize": MIN_TEXT,
                                            "color": TEXT}])
    # Every button clicks; none of the popups' plays a sound of its own.
    click = {"type": "ButtonSoundController", "ButtonType": "STANDARD_BUTTON"}
    return widget(name, [rect(size, pos, anchor), {"type": "Image", "color": color}, {"type": "Button"}, click],
                  [caption_node] + (extra or []))


def window(size, children):
    """The popup's card in the middle of the screen, with a gold edge."""
    edge = widget("Edge", [rect((size[0] + 12, size[1] + 12)), {"type": "Panel", "color": WINDOW_EDGE,
                                                                  "raycastTarget": False}])
    card = widget("Window", [rect(size), {"type": "Panel", "color": WINDOW}], children)
    return [edge, card]


def popup(name, screen, order, size, children):
    """Root: the canvas and the screen component; its Panel dims what lies beneath
    and takes the touches that would reach it."""
    panel = widget("Panel", [stretch(), {"type": "Panel", "color": DIM}], window(size, children))
    return widget(name, [{"type": "Canvas", "scaleMode": "expand", "sortOrder": order}, screen], [panel])


def row(prefix, caption, value_name, value, y):
    return [label(prefix + "Label", caption, (260, 70), (-125, y), font_size=34, align="left"),
            label(value_name, value, (260, 70), (125, y), font_size=44, align="right", color=GOLD)]


def game_over():
    children = [label("Title", "GAME OVER", (520, 100), (0, -24), font_size=64, font="title", color=GOLD)]
    children += row("Score", "SCORE", "ScoreValueText", "0", -130)
    children.append(label("NewBestLabel", "NEW BEST!", (260, 40), (125, -198), font_size=28, align="right",
                          color=RED, active=False))
    # A run at the relaxed speed is marked under its score; its best is its own.
    children.append(label("RelaxedLabel", "RELAXED RUN", (260, 40), (-125, -198), font_size=28, align="left",
                          color=SKY, active=False))
    children += row("Distance", "DISTANCE", "DistanceValueText", "0m", -240)
    children += row("Coins", "COINS", "CoinsValueText", "0", -312)
    children += row("TotalCoins", "BALANCE", "TotalCoinsText", "0", -384)
    children += row("Best", "BEST", "BestValueText", "0", -456)
    # Only after a daily ride: its day and that day's best.
    children.append(label("DailyLabel", "DAILY RIDE", (520, 48), (0, -532), font_size=28, color=GOLD,
                          active=False))
    # Home and characters beside the bigger play button, 20 apart; the last
    # run's export above them, shown only where a run can be exported.
    children += [
        button("HomeButton", "HOME", (120, 120), (-170, 40), GREY, anchor=(0.5, 0)),
        button("PlayButton", "PLAY", (180, 120), (0, 40), GREEN, anchor=(0.5, 0)),
        button("CharactersButton", "DINOS", (120, 120), (170, 40), BLUE, anchor=(0.5, 0)),
        button("ExportButton", "EXPORT RUN", (260, 88), (0, 176), GREY, anchor=(0.5, 0)),
    ]
    screen = {"type": "GameOverPopUp", "showTopBar": True}
    return popup("GameOverPopUp", screen, POPUP_ORDER, (560, 860), children)


def revive():
    fill = widget("Fill", [stretch(), {"type": "Image", "color": GOLD, "raycastTarget": False}])
    bar = widget("TimerSlider", [rect((480, 36)), {"type": "Image", "color": GREY, "raycastTarget": False},
                                 {"type": "Slider", "value": 1, "fill": "Fill", "interactable": False}], [fill])
    timer = widget("Timer", [rect((480, 36), (0, -128), anchor=(0.5, 1))], [bar])
    price_on_button = label("GemsCostText", "100", (120, 50), (-16, -8), font_size=30, align="right",
                            color=GOLD, anchor=(1, 1))
    children = [
        label("Title", "SAVE ME!", (520, 100), (0, -20), font_size=64, font="title", color=GOLD),
        timer,
        label("BalanceLabel", "YOU HAVE", (260, 56), (-125, -180), font_size=30, align="left"),
        label("CurrentGemsText", "0", (260, 56), (125, -180), font_size=36, align="right", color=GOLD),
        label("CostLabel", "COST", (260, 56), (-125, -230), font_size=30, align="left"),
        label("GemsCostText2", "100", (260, 56), (125, -230), font_size=36, align="right", color=GOLD),
        # Pay, watch, decline: one under the other, 20 apart.
        button("SaveMeButton", "REVIVE", (380, 120), (0, -300), GREEN, extra=[price_on_button]),
        button("WatchVideoButton", "WATCH A VIDEO", (380, 120), (0, -440), BLUE),
        button("DeclineButton", "NO THANKS", (260, 96), (0, -580), GREY),
    ]
    return popup("RevivePopUp", {"type": "RevivePopUp"}, POPUP_ORDER, (560, 720), children)


def not_enough_coins():
    children = [
        label("Title", "NOT ENOUGH COINS", (500, 90), (0, -24), font_size=48, font="title", color=GOLD),
        label("NeedsCoinsText", "", (480, 80), (0, -130), font_size=34),
        button("WatchVideoButton", "FREE COINS", (360, 110), (0, -236), BLUE),
        button("CloseButton", "CLOSE", (240, 96), (0, -366), GREY),
    ]
    # The coin strip stays up: the note is about the balance.
    screen = {"type": "MenuNotEnoughCoins", "showTopBar": True}
    return popup("MenuNotEnoughCoins", screen, NOTE_ORDER, (520, 500), children)


def templates():
    return {"UI/GameOverPopUp": game_over(), "UI/RevivePopUp": revive(), "UI/MenuNotEnoughCoins": not_enough_coins()}


def main():
    for path, tpl in sorted(templates().items()):
        write_json(path, tpl)
    print(f"wrote {len(templates())} popup layouts")


if __name__ == "__main__":
    main()
