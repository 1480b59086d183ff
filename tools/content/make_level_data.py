#!/usr/bin/env python3
"""Writes the shipped level data: JSON/LevelData/ServerData_tiles and _segments.

Tiles are written by hand below; segments are drawn from per-location pools
with a fixed seed and kept only when the game's route check rides them from
every lane at every speed of their steps, with the band's least time between
two actions. Build the game first: the route check is its own.
    python3 tools/content/make_level_data.py
"""
import json
import os
import random
import subprocess
import sys

sys.dont_write_bytecode = True
from common import REPO, vec, write_json  # noqa: E402
import tile_rules as tr  # noqa: E402

L, C, R = -1.5, 0.0, 1.5
LANE = {"L": L, "C": C, "R": R}
COIN_Y = 0.5
ITEM_Y = 0.3

SPEED_STEPS = (0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8)
GAME = os.path.join(REPO, "build", "app", "game", "pedalosaur")


# ---------------------------------------------------------------- tile DSL

# The sounds these obstacles loop wherever they stand (the models only say
# where the sound is heard from).
IDLE_SOUNDS = {"POND": "POND", "TREE": "BIRDS", "TELEPHONE_LINE": "WIRE_HUM"}


def ob(kind, lane, z, y=0.0, coins=None, anim=None, hit=None, idle=None):
    x = LANE[lane] if isinstance(lane, str) else lane
    idle = idle or IDLE_SOUNDS.get(kind)
    o = {"type": kind, "_pos": (x, y, z), "_coins": list(coins or [])}
    if anim:
        o["animation"] = anim
    if hit:
        o["hitSound"] = hit
    if idle:
        o["idleSound"] = idle
    return o


def line(lane, z0, z1, step=2.5, y=COIN_Y):
    x = LANE[lane] if isinstance(lane, str) else lane
    n = int(round((z1 - z0) / step))
    return [(x, y, z0 + i * step) for i in range(n + 1)]


def path(points, step=2.5, y=COIN_Y):
    """Coins along a polyline of (lane, z) points."""
    coins = []
    for (la, za), (lb, zb) in zip(points, points[1:]):
        xa = LANE[la] if isinstance(la, str) else la
        xb = LANE[lb] if isinstance(lb, str) else lb
        n = max(1, int(round((zb - za) / step)))
        for i in range(n):
            t = i / n
            coins.append((xa + (xb - xa) * t, y, za + (zb - za) * t))
    lb, zb = points[-1]
    coins.append((LANE[lb] if isinstance(lb, str) else lb, y, zb))
    return coins


def arc(jump, lane, z, y, mn, mx, center):
    x = LANE[lane] if isinstance(lane, str) else lane
    return {"JumpType": jump, "Position": (x, y, z), "MinCoins": mn, "MaxCoins": mx, "FromCenter": center}


def jump_arc(lane, z, mn=4, mx=8):
    return arc("STANDARD", lane, z, 0.3, mn, mx, True)


def spring_arc(lane, spring_z):
    # Starts where the rider leaves the plate; the low start keeps the top of
    # the arc within reach of the bounce at every speed.
    return arc("SPRING", lane, spring_z - 0.95, -1.45, 6, 12, False)


def kicker_arc(lane, kicker_z, size="Small"):
    length, y = (3.0, 0.9) if size == "Small" else (6.0, 1.1)
    return arc("RAMP", lane, kicker_z + length / 2, y, 6, 10, False)


def item(lane, z, kind="Random"):
    x = LANE[lane] if isinstance(lane, str) else lane
    return {"type": kind, "_pos": (x, ITEM_Y, z)}


def item_row(z, lanes, kind="Water"):
    """One item slot in each of the named lanes at one depth."""
    return [item(lane, z, kind) for lane in lanes]


def platform_run(lane, z_start, color="Blue", up="Small", down="Small", decks=1, deck_coins=True):
    """Slope up, one or more platforms, slope down, laid end to end from z_start."""
    up_len = 4.0 if up == "Small" else 8.0
    down_len = 4.0 if down == "Small" else 8.0
    col = color.upper()
    obs = [ob(f"RAMP_{col}_{up.upper()}_UP", lane, z_start + up_len / 2)]
    z = z_start + up_len
    for _ in range(decks):
        coins = [(0, 1.2 + COIN_Y, dz) for dz in (-3.5, -1.0, 1.5, 4.0)] if deck_coins else []
        obs.append(ob(f"RAMP_{col}_LONG_PLATFORM", lane, z + 5.0, coins=coins))
        z += 10.0
    obs.append(ob(f"RAMP_{col}_{down.upper()}_DOWN", lane, z + down_len / 2))
    return obs


TILES = {}


def tile(name, obstacles=(), coins=(), arcs=(), items=(), kind="Run", mirror=None):
    t = {"Name": name, "Type": kind, "Obstacles": list(obstacles), "_coins": list(coins), "_arcs": list(arcs),
         "_items": [i["_pos"] for i in items], "_itemdefs": list(items)}
    assert name not in TILES, name
    TILES[name] = t
    if mirror:
        tile(mirror, [mirrored_ob(o) for o in obstacles], [mx(c) for c in coins],
             [dict(a, Position=mx(a["Position"])) for a in arcs],
             [dict(i, _pos=mx(i["_pos"])) for i in items], kind)
    return name


def mx(p):
    return (-p[0] + 0.0, p[1], p[2])


def mirrored_ob(o):
    m = dict(o)
    m["_pos"] = mx(o["_pos"])
    m["_coins"] = [mx(c) for c in o["_coins"]]
    return m


# ---------------------------------------------------------------- tiles
# Rows of obstacles sit near z = 0 (one row) or z = -10 and +10 (two rows), so
# rows are about 20 apart along a segment: 0.8 s at full speed.

# Gentle: one thing to do at a time, and always a free lane.
tile("Coin Trail", coins=line("C", -16, 16), items=[item("L", 0), item("R", 10)])
tile("Coin Weave", coins=path([("C", -16), ("C", -10), ("L", -4), ("L", 2), ("C", 8), ("R", 14), ("R", 17)]),
     items=[item("R", -6)])
tile("Side Coins", coins=line("L", -14, 14, 3.5) + line("R", -14, 14, 3.5), items=[item("C", 0)])
tile("Barricade", [ob("BARRICADE", "C", 0)], coins=line("R", -8, 8, 4), arcs=[jump_arc("C", 0)],
     items=[item("L", -6, "Fire")])
tile("Barricade Left", [ob("BARRICADE", "L", 2)], coins=line("C", -10, 14), arcs=[jump_arc("L", 2)],
     items=[item("R", -4)], mirror="Barricade Right")
tile("Hydrant Pair", [ob("HYDRANT", "L", -2), ob("HYDRANT", "R", 6)], coins=line("C", -12, 14))
tile("Hydrant Left", [ob("HYDRANT", "L", 0, hit="WATER")], coins=line("L", -12, -4) + line("C", 0, 12),
     arcs=[jump_arc("L", 0, 3, 6)], mirror="Hydrant Right")
tile("Bench", [ob("BENCH", "C", 2)], coins=line("L", -6, 10, 4), arcs=[jump_arc("C", 2)],
     items=[item("R", 8, "Water")])
tile("Bench Left", [ob("BENCH", "L", 0)], coins=line("C", -12, -2) + line("L", 5, 15), mirror="Bench Right")
tile("Post Box Right", [ob("POST_BOX", "R", 0)], coins=line("C", -12, 4) + line("R", 6, 16),
     items=[item("L", 4)], mirror="Post Box Left")
tile("Trash Cans", [ob("TRASH_CAN", "L", -8), ob("TRASH_CAN", "R", 8)], coins=line("C", -14, 14),
     items=[item("L", 6, "Fire")])
tile("Pond", [ob("POND", "C", 2)], coins=line("L", -8, 12, 3), arcs=[arc("STANDARD", "C", 2, 0.4, 5, 9, True)],
     items=[item("R", 10, "Water")])
tile("Pond Left", [ob("POND", "L", 0)], coins=line("C", -12, 12, 3), arcs=[arc("STANDARD", "L", 0, 0.4, 5, 9, True)],
     mirror="Pond Right")
tile("Tree Pair", [ob("TREE", "L", -6), ob("TREE", "R", 6, hit="BIRDS")], coins=line("C", -14, 14))
tile("Low Wire", [ob("TELEPHONE_LINE", "C", 0)], coins=line("L", -10, 10, 4), arcs=[jump_arc("C", 0)])
tile("Low Wire Right", [ob("TELEPHONE_LINE", "R", 4)], coins=line("R", -12, -2) + line("C", 4, 14),
     arcs=[jump_arc("R", 4)], mirror="Low Wire Left")
tile("Spring", [ob("RAMP", "C", -12)], coins=line("L", -4, 12, 4) + line("C", -18, -14), arcs=[spring_arc("C", -12)],
     items=[item("R", 0)])
tile("Duck Sign", [ob("SIGN_DUCK", "C", 2)], coins=line("C", -4, 10, 1.5, y=0.35), items=[item("L", -8)])
tile("Duck Sign Left", [ob("SIGN_DUCK", "L", 0)], coins=line("L", -6, 8, 2, y=0.35) + line("R", -10, 10, 4),
     mirror="Duck Sign Right")
tile("Log", [ob("WOODEN_LOG", "C", 2)], coins=line("C", -12, -4) + line("C", 8, 15), items=[item("R", 2)])
tile("Log Right", [ob("WOODEN_LOG", "R", 0)], coins=line("R", -12, -5) + line("C", -2, 10), mirror="Log Left")
tile("Kicker", [ob("RAMP_BLUE_SMALL", "C", -12)], coins=line("L", -8, 8, 4) + line("R", -8, 8, 4),
     arcs=[kicker_arc("C", -12)])
tile("Pink Kicker Left", [ob("RAMP_PINK_SMALL", "L", -12)], coins=line("C", -10, 10, 4),
     arcs=[kicker_arc("L", -12)], items=[item("R", 4)], mirror="Pink Kicker Right")
tile("Long Kicker", [ob("RAMP_BLUE_LONG", "C", -13)], coins=line("L", -6, 10, 4), arcs=[kicker_arc("C", -13, "Long")])
tile("Blue Platform Left", platform_run("L", -11, "Blue"), coins=line("C", -12, 12, 3), items=[item("R", 0)],
     mirror="Blue Platform Right")
tile("Pink Platform", platform_run("C", -16, "Pink", "Long", "Long"), coins=line("L", -10, 10, 4))
tile("Blue Long Platform Right", platform_run("R", -16, "Blue", "Long", "Long"), coins=line("C", -12, 12, 3),
     items=[item("L", -2)], mirror="Blue Long Platform Left")
tile("Crossroad Coins", coins=path([("L", -14), ("L", -6), ("C", 0), ("R", 6), ("R", 14)]), items=[item("C", 8)],
     kind="CrossRoad")
tile("Crossroad Hurdles", [ob("BARRICADE", "L", 0), ob("BARRICADE", "R", 0)], coins=line("C", -12, 12, 3),
     arcs=[jump_arc("L", 0), jump_arc("R", 0)], kind="CrossRoad")
tile("Crossroad Hydrant", [ob("HYDRANT", "C", 4)], coins=line("L", -8, 8, 4) + line("R", -8, 8, 4),
     arcs=[jump_arc("C", 4, 3, 6)], kind="CrossRoad")
tile("Tree Avenue", [ob("TREE", "L", -12), ob("TREE", "L", 0), ob("TREE", "L", 12), ob("TREE", "R", -6),
                     ob("TREE", "R", 6)], coins=line("C", -16, 16, 2))
tile("Pond Gate", [ob("POND", "L", 0), ob("POND", "R", 0), ob("WOODEN_LOG", "C", 0)],
     arcs=[arc("STANDARD", "L", 0, 0.4, 5, 9, True), arc("STANDARD", "R", 0, 0.4, 5, 9, True)],
     coins=line("C", -14, -5) + line("C", 5, 14))
tile("Slide Gate", [ob("POST_BOX", "L", 2), ob("POST_BOX", "R", 2), ob("SIGN_DUCK", "C", 2)],
     coins=line("C", -6, 10, 2, y=0.35))
tile("Tree Gate", [ob("TREE", "L", 0), ob("TREE", "R", 0), ob("BARRICADE", "C", 0, anim="HIT_LARGE", hit="METAL")], arcs=[jump_arc("C", 0)],
     coins=line("C", -14, -6) + line("C", 6, 14))

# Medium: two rows, or a row that needs a jump in every lane.
tile("Three Barricades", [ob("BARRICADE", "L", 0), ob("BARRICADE", "C", 0), ob("BARRICADE", "R", 0)],
     arcs=[jump_arc("L", 0), jump_arc("C", 0), jump_arc("R", 0)], items=[item("C", 12)])
tile("Barricade Gate", [ob("POST_BOX", "L", 0), ob("BARRICADE", "C", 0), ob("POST_BOX", "R", 0)],
     arcs=[jump_arc("C", 0)], coins=line("C", -14, -6) + line("C", 6, 14))
tile("Post Slalom", [ob("POST_BOX", "C", -10), ob("POST_BOX", "L", 10), ob("POST_BOX", "C", 10)],
     coins=path([("L", -16), ("L", -4), ("C", 0), ("R", 4), ("R", 16)]), mirror="Post Slalom Mirror")
tile("Bench And Post", [ob("BENCH", "C", -10), ob("POST_BOX", "L", -10), ob("TRASH_CAN", "R", 10),
                        ob("TREE", "L", 10)], coins=line("R", -16, 4) + line("C", 4, 16),
     arcs=[jump_arc("C", -10)], mirror="Bench And Post Mirror")
tile("Pond And Hydrant", [ob("POND", "L", -10), ob("HYDRANT", "C", -10), ob("POND", "R", 10)],
     coins=line("R", -16, 4, 3) + line("C", 2, 16, 3), arcs=[arc("STANDARD", "L", -10, 0.4, 5, 9, True)],
     mirror="Pond And Hydrant Mirror")
tile("Double Wire", [ob("TELEPHONE_LINE", "L", -10), ob("TELEPHONE_LINE", "C", -10),
                     ob("TELEPHONE_LINE", "C", 10), ob("TELEPHONE_LINE", "R", 10)],
     arcs=[jump_arc("C", -10), jump_arc("C", 10)], coins=line("R", -16, 0, 4) + line("L", 2, 16, 4),
     mirror="Double Wire Mirror")
tile("Log Tunnel", [ob("WOODEN_LOG", "C", -8), ob("POST_BOX", "L", -8), ob("POST_BOX", "R", -8),
                    ob("BARRICADE", "C", 10)],
     coins=line("C", -18, -13.5) + line("C", -3, 4), arcs=[jump_arc("C", 10)], items=[item("L", 6)])
tile("Spring Over Post", [ob("RAMP", "C", -14), ob("POST_BOX", "C", -5), ob("TRASH_CAN", "L", -5),
                          ob("TRASH_CAN", "R", -5)],
     arcs=[spring_arc("C", -14)], coins=line("L", 4, 14, 2.5) + line("R", 4, 14, 2.5))
tile("Kicker Over Pond", [ob("RAMP_BLUE_SMALL", "C", -14), ob("POND", "C", -4), ob("BARRICADE", "L", -4),
                          ob("BARRICADE", "R", -4)],
     arcs=[kicker_arc("C", -14), jump_arc("L", -4), jump_arc("R", -4)], coins=line("C", 6, 16))
tile("Duck Then Jump", [ob("SIGN_DUCK", "C", -10), ob("BARRICADE", "C", 10), ob("TRASH_CAN", "L", 10)],
     coins=line("C", -14, -4, 2, y=0.35) + line("R", -2, 14, 4), arcs=[jump_arc("C", 10)],
     mirror="Duck Then Jump Mirror")
tile("Mixed Row", [ob("TRASH_CAN", "L", 0), ob("HYDRANT", "C", 0), ob("BENCH", "R", 0)],
     arcs=[jump_arc("L", 0), jump_arc("C", 0, 3, 6), jump_arc("R", 0)], coins=line("C", 8, 16),
     mirror="Mixed Row Mirror")
tile("Platform And Hurdles", platform_run("L", -11, "Blue") + [ob("BARRICADE", "C", -4), ob("TRASH_CAN", "R", 10)],
     arcs=[jump_arc("C", -4)], coins=line("R", -14, 4, 3), mirror="Platform And Hurdles Mirror")
tile("Twin Platforms", platform_run("L", -11, "Blue") + platform_run("R", -11, "Pink") +
     [ob("TELEPHONE_LINE", "C", 0)], arcs=[jump_arc("C", 0)], coins=line("C", -14, -6) + line("C", 8, 14))
tile("Trash Alley", [ob("TRASH_CAN", "L", -12), ob("TRASH_CAN", "C", -2), ob("TRASH_CAN", "R", 8)],
     coins=path([("R", -16), ("R", -4), ("L", 4), ("L", 14)]), mirror="Trash Alley Mirror")
tile("Hydrant Zigzag", [ob("HYDRANT", "C", -10), ob("HYDRANT", "R", -10), ob("HYDRANT", "L", 10),
                        ob("HYDRANT", "C", 10)],
     coins=path([("L", -16), ("L", -4), ("R", 4), ("R", 16)]), arcs=[jump_arc("C", -10, 3, 6)],
     mirror="Hydrant Zigzag Mirror")
tile("Wire And Duck", [ob("TELEPHONE_LINE", "C", -10), ob("BENCH", "L", -10), ob("SIGN_DUCK", "C", 10),
                       ob("POST_BOX", "R", 10)],
     arcs=[jump_arc("C", -10), jump_arc("L", -10)], coins=line("C", 4, 16, 2, y=0.35) + line("R", -16, -2, 3.5),
     mirror="Wire And Duck Mirror")
tile("Side Springs", [ob("RAMP", "L", -14), ob("RAMP", "R", -14), ob("BENCH", "L", -5), ob("BENCH", "R", -5),
                      ob("POST_BOX", "C", -5)],
     arcs=[spring_arc("L", -14), spring_arc("R", -14)], coins=line("C", 4, 16, 3))
tile("Log And Wire", [ob("WOODEN_LOG", "L", -8), ob("TELEPHONE_LINE", "C", -10), ob("TELEPHONE_LINE", "R", -10),
                      ob("POND", "C", 10)],
     arcs=[jump_arc("C", -10), jump_arc("R", -10), arc("STANDARD", "C", 10, 0.4, 5, 9, True)],
     coins=line("L", -3, 12, 3), mirror="Log And Wire Mirror")

# Hard: both rows ask for something, or the free line moves across the track.
tile("Post Wall", [ob("POST_BOX", "L", -10), ob("POST_BOX", "C", -10), ob("POST_BOX", "C", 10),
                   ob("POST_BOX", "R", 10)],
     coins=path([("R", -16), ("R", -7), ("C", -2), ("L", 3), ("L", 16)]), mirror="Post Wall Mirror")
tile("Jump And Dodge", [ob("BARRICADE", "L", -10), ob("BARRICADE", "C", -10), ob("BARRICADE", "R", -10),
                        ob("POST_BOX", "C", 10), ob("TREE", "R", 10)],
     arcs=[jump_arc("L", -10), jump_arc("C", -10), jump_arc("R", -10)], coins=line("L", 2, 16, 3.5),
     mirror="Jump And Dodge Mirror")
tile("Spring Alley", [ob("TREE", "L", -5), ob("TREE", "R", -5), ob("RAMP", "C", -14), ob("TRASH_CAN", "C", -5),
                      ob("BENCH", "L", 10), ob("BENCH", "R", 10)],
     arcs=[spring_arc("C", -14)], coins=line("C", 8, 16, 2.5))
tile("Duck Wire Combo", [ob("SIGN_DUCK", "L", -10), ob("TELEPHONE_LINE", "C", -10), ob("POST_BOX", "R", -10),
                         ob("BARRICADE", "L", 10), ob("SIGN_DUCK", "C", 10), ob("TRASH_CAN", "R", 10)],
     arcs=[jump_arc("C", -10), jump_arc("L", 10), jump_arc("R", 10)],
     coins=line("L", -14, -6, 2, y=0.35) + line("C", 6, 14, 2, y=0.35), mirror="Duck Wire Combo Mirror")
tile("Kicker Over Hurdles", [ob("RAMP_PINK_LONG", "C", -14), ob("BARRICADE", "C", -4), ob("BARRICADE", "C", 0),
                             ob("POST_BOX", "L", -3), ob("POST_BOX", "R", -3)],
     arcs=[kicker_arc("C", -14, "Long")], coins=line("L", 4, 14, 2.5) + line("R", 4, 14, 2.5))
tile("Sky Bridge", platform_run("C", -18, "Pink", "Long", "Long", decks=2) +
     [ob("TREE", "L", -8), ob("TREE", "L", 4), ob("POND", "R", -8), ob("POND", "R", 8)],
     coins=line("L", -16, -12) + line("L", 8, 16), arcs=[arc("STANDARD", "R", -8, 0.4, 5, 9, True)])
tile("Hurdle Weave", [ob("BARRICADE", "C", -12), ob("TELEPHONE_LINE", "L", -2), ob("BENCH", "R", -2),
                      ob("HYDRANT", "C", 8), ob("TRASH_CAN", "L", 8)],
     arcs=[jump_arc("C", -12), jump_arc("L", -2), jump_arc("R", -2), jump_arc("C", 8, 3, 6)],
     mirror="Hurdle Weave Mirror")
tile("Pond Run", [ob("POND", "C", -12), ob("POND", "L", -2), ob("POND", "R", -2), ob("POND", "C", 8),
                  ob("HYDRANT", "L", 8)],
     arcs=[arc("STANDARD", "C", -12, 0.4, 5, 9, True), arc("STANDARD", "C", 8, 0.4, 5, 9, True)],
     coins=line("R", 4, 14, 3), mirror="Pond Run Mirror")
tile("Kicker Row", [ob("RAMP_BLUE_SMALL", "L", -14), ob("RAMP_PINK_SMALL", "C", -14), ob("RAMP_BLUE_SMALL", "R", -14),
                    ob("POND", "L", -4), ob("POND", "C", -4), ob("POND", "R", -4)],
     arcs=[kicker_arc("L", -14), kicker_arc("C", -14), kicker_arc("R", -14)], coins=line("C", 8, 16, 2))
tile("Platform Slalom", platform_run("R", -16, "Pink") + [ob("POST_BOX", "L", -10), ob("BARRICADE", "C", -10),
                                                         ob("TREE", "C", 8), ob("HYDRANT", "L", 8)],
     arcs=[jump_arc("C", -10), jump_arc("L", 8, 3, 6)], coins=line("L", -4, 4, 2), mirror="Platform Slalom Mirror")

# Area transitions: coins only, since this is where the scenery changes hands.
tile("Area Transition", coins=line("C", -16, 16, 2), items=[item("L", 0, "Water"), item("R", 0, "Fire")],
     kind="AreaTransition")
tile("Area Transition Weave", coins=path([("L", -16), ("L", -8), ("C", -2), ("R", 4), ("R", 16)]),
     items=[item("C", 10)], kind="AreaTransition")
tile("Area Transition Lanes", coins=line("L", -12, 12, 3) + line("R", -12, 12, 3), items=[item("C", -4)],
     kind="AreaTransition")

# The tutorial. The order (left, jump, right) and the obstacle lanes keep every
# tutorial tile safe for a rider who stays in the middle: a step's tile name is
# cleared once done, after which no swipe is allowed there until the tutorial
# is over, and the tutorial starts again after a quit with the names still cleared.
TUTORIAL = [
    tile("Tutorial Introduction", coins=line("C", -8, 16, 3)),
    # Halts at 40 % (z = -4) in front of a log in the middle lane; riding
    # through the log is harmless, so the cleared tile is safe too.
    tile("Tutorial Slow Swipe Left", [ob("WOODEN_LOG", "C", 4)], coins=line("L", 2, 16, 2.5)),
    # Halts at 42 % (z = -3.2) in the left lane; from there a jump clears z -1.5 .. 5.
    tile("Tutorial Slow Jumping", [ob("BARRICADE", "L", 1)],
         coins=[(L, 0.9, -1.5), (L, 1.3, 1.0), (L, 0.9, 3.5)] + line("L", 8, 16, 2.5)),
    # Halts at 40 % in the left lane, in front of a post box.
    tile("Tutorial Slow Swipe Right", [ob("POST_BOX", "L", 2.5)], coins=line("C", 0, 16, 2.5)),
    # Free practice: rows of items across all three lanes, so that a player
    # who steers for the water fills the coin-sprint gauge in about one pass.
    tile("Tutorial FreeMove fill", coins=path([("C", -16), ("C", -6), ("R", 0), ("R", 8), ("C", 14)]),
         items=item_row(-11, "LR") + item_row(4, "LC")),
    tile("Tutorial FreeMove fill 2", [ob("BARRICADE", "C", 4)], coins=line("L", -14, 14, 3.5) + line("R", -14, 14, 3.5),
         items=item_row(-12.25, "LCR") + item_row(12.25, "LCR")),
    tile("Tutorial FreeMove fill 3", coins=path([("L", -16), ("L", -8), ("C", -2), ("R", 4), ("R", 16)]),
         items=item_row(-12, "CR") + item_row(10, "LC")),
    tile("Tutorial Coins", coins=line("L", -18, 18, 2) + line("C", -18, 18, 2) + line("R", -18, 18, 2)),
    # The coin sprint ends while the rider is on "Tutorial Coins"; the track
    # then keeps the rider's cell and the two after it, which are these.
    tile("Tutorial FreeMove fill 4", coins=line("C", -14, 14, 3.5), items=item_row(-6, "LR") + item_row(8, "LR")),
    tile("Tutorial FreeMove fill 5", coins=line("L", -14, 14, 3.5) + line("R", -14, 14, 3.5),
         items=item_row(-12.25, "LCR") + item_row(5.25, "C")),
]


# ---------------------------------------------------------------- checks

ACTION_KINDS = set(tr.SOLID_H) | {"POND", "WOODEN_LOG", "SIGN_DUCK"}


def hazard_span(t):
    """Depth range of the obstacles that ask for an action (None if none).

    Springs, kickers and ramps only carry the rider; the route check makes
    sure that what they throw the rider into lies within the segment."""
    zs = []
    for o in t["Obstacles"]:
        z = o["_pos"][2]
        if o["type"] not in ACTION_KINDS:
            continue
        half = 3.0 if o["type"] == "WOODEN_LOG" else 1.5 if o["type"] == "POND" else 0.0
        zs += [z - half, z + half]
    return (min(zs), max(zs)) if zs else None


def check_tiles():
    faults = []
    used = set()
    for t in TILES.values():
        for f in tr.coin_faults(t):
            faults.append(f"{t['Name']}: {f}")
        used |= {o["type"] for o in t["Obstacles"]}
        faults += tr.arc_faults([t])
        bad = tr.abreast_violations([t])
        if bad:
            faults.append(f"{t['Name']}: dodge-only obstacles close every lane at {bad[:3]}")
    every = set(tr.SOLID_H) | {"POND", "WOODEN_LOG", "RAMP", "SIGN_DUCK"} | set(tr.KICKERS) | set(tr.UPS) | \
        set(tr.DOWNS) | tr.PLATFORMS
    missing = every - used
    if missing:
        faults.append(f"obstacle types never used: {sorted(missing)}")
    return faults


def allowed_steps(mn, mxs):
    return [i for i, s in enumerate(SPEED_STEPS) if mn <= s and (mxs == 0 or mxs >= s)]


def segment_faults(names, mn, mxs, reaction):
    tiles = [TILES[n] for n in names]
    faults = []
    first, last = hazard_span(tiles[0]), hazard_span(tiles[-1])
    if first and first[0] < -10.5:
        faults.append(f"starts with an obstacle at {first[0]}")
    if last and last[1] > 12.5:
        faults.append(f"ends with an obstacle at {last[1]}")
    if tr.abreast_violations(tiles):
        faults.append("dodge-only obstacles abreast")
    faults += tr.arc_faults(tiles)
    if faults:
        return faults
    return ROUTES.faults(names, mn, mxs, reaction)


class RouteCheck:
    """The game's route check, one candidate segment a line, kept running."""

    def __init__(self):
        if not os.path.exists(GAME):
            sys.exit(f"build the game first: {GAME} is missing")
        self.game = subprocess.Popen(
            [GAME, "validate", "--routes", "--candidates", "-", "--assets", os.path.join(REPO, "assets")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def faults(self, names, mn, mxs, gap):
        segment = {"Name": "Candidate", "Tiles": names, "MinSpawnDistance": mn, "MaxSpawnDistance": mxs,
                   "TimeUntilNextAllowed": 0, "location": "City"}
        self.game.stdin.write(json.dumps({"Segments": [segment], "MinActionGap": gap}) + "\n")
        self.game.stdin.flush()
        line = self.game.stdout.readline()
        if not line:
            sys.exit("the route check stopped")
        report = json.loads(line)
        return report["problems"] + [f"step {f['step']} (speed {f['speed']}) from the {f['lane']} lane: {f['what']}"
                                     for f in report["failures"]]

    def close(self):
        self.game.stdin.close()
        self.game.wait()


ROUTES = None


# ---------------------------------------------------------------- segments
# Difficulty bands: (label, min speed, max speed, lock seconds, reaction s, pools).
BANDS = {
    "gentle": (0.0, 0.5, 30, 0.75),
    "steady": (0.0, 0.0, 30, 0.75),
    "hard": (0.5, 0.0, 25, 0.6),
    "expert": (0.6, 0.0, 20, 0.6),
}

GENTLE = {
    "City": ["Coin Trail", "Barricade", "Barricade Left", "Barricade Right", "Hydrant Pair", "Hydrant Left",
             "Hydrant Right", "Post Box Right", "Post Box Left", "Trash Cans", "Low Wire", "Low Wire Right",
             "Low Wire Left", "Duck Sign", "Duck Sign Left", "Duck Sign Right", "Crossroad Coins",
             "Crossroad Hurdles", "Crossroad Hydrant", "Coin Weave", "Blue Platform Left", "Kicker",
             "Blue Long Platform Right"],
    "Park": ["Coin Trail", "Side Coins", "Bench", "Bench Left", "Bench Right", "Pond", "Pond Left", "Pond Right",
             "Tree Pair", "Log", "Log Right", "Log Left", "Spring", "Pink Platform", "Pink Kicker Left",
             "Pink Kicker Right", "Coin Weave", "Tree Avenue", "Crossroad Coins", "Tree Gate"],
    "City2": ["Coin Weave", "Kicker", "Long Kicker", "Pink Kicker Left", "Pink Kicker Right", "Spring",
              "Barricade", "Barricade Left", "Barricade Right", "Trash Cans", "Log", "Log Right", "Log Left",
              "Blue Platform Left", "Blue Platform Right", "Hydrant Left", "Crossroad Hurdles", "Side Coins",
              "Duck Sign", "Blue Long Platform Left", "Blue Long Platform Right"],
    "Park2": ["Coin Trail", "Tree Pair", "Tree Avenue", "Log", "Log Left", "Bench", "Bench Right", "Pond",
              "Pond Left", "Low Wire", "Low Wire Left", "Pink Platform", "Blue Platform Right", "Spring",
              "Tree Gate", "Pond Gate", "Slide Gate", "Crossroad Coins", "Side Coins"],
}
MEDIUM = {
    "City": ["Three Barricades", "Barricade Gate", "Post Slalom", "Post Slalom Mirror", "Double Wire",
             "Double Wire Mirror", "Duck Then Jump", "Duck Then Jump Mirror", "Mixed Row", "Trash Alley",
             "Trash Alley Mirror", "Hydrant Zigzag", "Hydrant Zigzag Mirror", "Wire And Duck", "Slide Gate",
             "Platform And Hurdles"],
    "Park": ["Bench And Post", "Bench And Post Mirror", "Pond And Hydrant", "Pond And Hydrant Mirror",
             "Log Tunnel", "Spring Over Post", "Side Springs", "Pond Gate", "Twin Platforms", "Mixed Row Mirror",
             "Log And Wire", "Log And Wire Mirror", "Tree Avenue"],
    "City2": ["Kicker Over Pond", "Spring Over Post", "Side Springs", "Log Tunnel", "Three Barricades",
              "Platform And Hurdles", "Platform And Hurdles Mirror", "Twin Platforms", "Trash Alley",
              "Mixed Row", "Duck Then Jump", "Barricade Gate", "Hydrant Zigzag Mirror"],
    "Park2": ["Log Tunnel", "Log And Wire", "Log And Wire Mirror", "Bench And Post", "Pond And Hydrant",
              "Double Wire", "Double Wire Mirror", "Wire And Duck Mirror", "Twin Platforms", "Side Springs",
              "Tree Avenue", "Barricade Gate", "Mixed Row Mirror"],
}
HARD = {
    "City": ["Post Wall", "Post Wall Mirror", "Jump And Dodge", "Duck Wire Combo", "Duck Wire Combo Mirror",
             "Hurdle Weave", "Hurdle Weave Mirror", "Platform Slalom"],
    "Park": ["Spring Alley", "Pond Run", "Pond Run Mirror", "Sky Bridge", "Jump And Dodge Mirror",
             "Platform Slalom Mirror", "Hurdle Weave"],
    "City2": ["Kicker Over Hurdles", "Kicker Row", "Spring Alley", "Platform Slalom", "Platform Slalom Mirror",
              "Jump And Dodge", "Post Wall"],
    "Park2": ["Sky Bridge", "Pond Run", "Spring Alley", "Jump And Dodge Mirror", "Post Wall Mirror",
              "Hurdle Weave Mirror", "Duck Wire Combo"],
}
# How many segments of each band a location gets, and how they are built from
# the pools. Every segment opens with a gentle tile: the rider may come in on
# any lane, and at full speed needs the room to pick the right one.
RECIPES = {
    "gentle": (8, ["g", "g", "g"]),
    "steady": (8, ["g", "m", "m"]),
    "hard": (7, ["g", "m", "h", "h"]),
    "expert": (6, ["g", "h", "m", "h"]),
}
TRANSITIONS = {
    "FromCity": ("City", ["Area Transition", "Area Transition Weave", "Area Transition Lanes"]),
    "FromPark": ("Park", ["Area Transition Weave", "Area Transition", "Area Transition Lanes"]),
    "FromCity2": ("City2", ["Area Transition Lanes", "Area Transition Weave", "Area Transition"]),
    "FromPark2": ("Park2", ["Area Transition", "Area Transition Lanes", "Area Transition Weave"]),
}


def pick(rng, pool, usage):
    """A tile from the pool, favouring the least used so that every tile gets laid."""
    least = min(usage.get(n, 0) for n in pool)
    return rng.choice([n for n in pool if usage.get(n, 0) <= least + 1])


def build_segments():
    rng = random.Random(20240611)
    segments = []
    report = []
    usage = {}
    for loc in ("City", "Park", "City2", "Park2"):
        pools = {"g": GENTLE[loc], "m": MEDIUM[loc], "h": HARD[loc]}
        seen = set()
        for band, (count, recipe) in RECIPES.items():
            mn, mxs, lock, reaction = BANDS[band]
            made, tries = 0, 0
            while made < count:
                tries += 1
                if tries > 4000:
                    sys.exit(f"could not build {band} segments for {loc}")
                # Balanced picks first; the whole pool when they keep failing.
                if tries % 50 < 25:
                    names = [pick(rng, pools[p], usage) for p in recipe]
                else:
                    names = [rng.choice(pools[p]) for p in recipe]
                key = tuple(names)
                if len(set(names)) < len(names) or key in seen:
                    continue
                if segment_faults(names, mn, mxs, reaction):
                    continue
                seen.add(key)
                for n in names:
                    usage[n] = usage.get(n, 0) + 1
                made += 1
                segments.append({"Name": f"{loc} {band.capitalize()} {made}", "Tiles": names,
                                 "MinSpawnDistance": mn, "MaxSpawnDistance": mxs,
                                 "TimeUntilNextAllowed": lock, "location": loc})
            report.append(f"{loc} {band}: {made} segments after {tries} draws")
    for loc, (base, finals) in TRANSITIONS.items():
        for i, final in enumerate(finals):
            made, tries = False, 0
            while not made:
                tries += 1
                if tries > 4000:
                    sys.exit(f"could not build transition segments for {loc}")
                names = [rng.choice(GENTLE[base]), rng.choice(GENTLE[base]), final]
                if names[0] == names[1] or segment_faults(names, 0.0, 0.0, 0.75):
                    continue
                made = True
                # The transition tile comes last: the cells queued after it are
                # dropped when its model switches the sub-theme.
                segments.append({"Name": f"{loc} {i + 1}", "Tiles": names, "MinSpawnDistance": 0.0,
                                 "MaxSpawnDistance": 0.0, "TimeUntilNextAllowed": 40, "location": loc})
    # The only tutorial segment must never be locked: there is nothing else to draw.
    segments.append({"Name": "Tutorial", "Tiles": TUTORIAL, "MinSpawnDistance": 0.0, "MaxSpawnDistance": 0.0,
                     "TimeUntilNextAllowed": 0, "location": "Tutorial"})
    return segments, report


# ---------------------------------------------------------------- output

def export_tile(t):
    out = {"Name": t["Name"], "Type": t["Type"]}
    if t["_coins"]:
        out["CoinLocations"] = [vec(*c) for c in t["_coins"]]
    if t["_arcs"]:
        out["CoinCurveData"] = [{"JumpType": a["JumpType"], "Position": vec(*a["Position"]), "MinCoins": a["MinCoins"],
                                 "MaxCoins": a["MaxCoins"], "FromCenter": a["FromCenter"]} for a in t["_arcs"]]
    if t["_itemdefs"]:
        out["Powerups"] = [{"type": i["type"], "chance": 100, "UseGlobalChance": True, "location": vec(*i["_pos"])}
                           for i in t["_itemdefs"]]
    if t["Obstacles"]:
        obs = []
        for o in t["Obstacles"]:
            e = {"type": o["type"]}
            for k in ("animation", "hitSound", "idleSound"):
                if k in o:
                    e[k] = o[k]
            e["locationNodes"] = [vec(*o["_pos"])]
            if o["_coins"]:
                e["CoinLocations"] = [vec(*c) for c in o["_coins"]]
            obs.append(e)
        out["Obstacles"] = obs
    return out


def main():
    faults = check_tiles()
    if faults:
        sys.exit("tile faults:\n  " + "\n  ".join(faults))
    # The route check rides the candidates over these tiles.
    write_json("JSON/LevelData/ServerData_tiles", {"Tiles": [export_tile(t) for t in TILES.values()]})
    global ROUTES
    ROUTES = RouteCheck()
    segments, report = build_segments()
    ROUTES.close()
    used = {n for s in segments for n in s["Tiles"]}
    unused = sorted(set(TILES) - used)
    write_json("JSON/LevelData/ServerData_segments", {"Segments": segments})
    print("\n".join(report))
    print(f"{len(TILES)} tiles, {len(segments)} segments; tiles in no segment: {unused}")
    for loc in ("City", "Park", "City2", "Park2", "FromCity", "FromPark", "FromCity2", "FromPark2", "Tutorial"):
        per = []
        for i in range(len(SPEED_STEPS)):
            per.append(sum(1 for s in segments if s["location"] == loc and i in
                           allowed_steps(s["MinSpawnDistance"], s["MaxSpawnDistance"])))
        print(f"  {loc:10s} per step {per}")


if __name__ == "__main__":
    main()
