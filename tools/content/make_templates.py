#!/usr/bin/env python3
"""Writes every template of assets/Resources/ that the track uses.

Deterministic: the scenery placement draws from a generator seeded by the
model's name, so a rerun writes the same files. Run from anywhere:
    python3 tools/content/make_templates.py
"""
import math
import random
import sys
import zlib

sys.dont_write_bytecode = True
from common import write_json, deg  # noqa: E402

CELL = 39.99
HALF = CELL / 2.0

# Physics layers the player's rays are built around.
DEFAULT, BREAKABLE, WALKABLE, SLIDABLE, SPRING, RAMP, GRIND = 0, 13, 14, 15, 16, 17, 19


# ---------------------------------------------------------------- node helpers

def shape(kind, size, color, offset=None, rotation=None, roundness=None, shadow=None):
    c = {"type": "Shape", "shape": kind, "size": list(size), "color": color}
    if offset is not None:
        c["offset"] = list(offset)
    if rotation is not None:
        c["rotation"] = list(rotation)
    if roundness is not None:
        c["roundness"] = roundness
    if shadow is not None:
        c["shadow"] = shadow
    return c


def box_collider(center, size, trigger=None):
    c = {"type": "BoxCollider", "center": list(center), "size": list(size)}
    if trigger is not None:
        c["trigger"] = trigger
    return c


def node(name, look=None, pos=None, rot=None, scale=None, layer=None, tag=None, active=None,
         comps=None, children=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale)
    components = []
    if look is not None:
        components.append(look)
    components += comps or []
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(name, kind, size, color, pos=(0, 0, 0), rot=None, layer=None, **kw):
    """A visual-only child: one shape, no collider."""
    return node(name, shape(kind, size, color, **kw), pos=pos, rot=rot, layer=layer)


def pooled():
    return {"type": "PooledObject", "Active": True, "DisableRenderers": False}


def override(animation, hit, idle="DEFAULT"):
    return {"type": "ObstacleOverride", "animation": animation, "hitSound": hit, "idleSound": idle}


def idle_sound(near=6.0, far=60.0):
    """Where the idle sound that the level data names is heard from, fading
    out with the rider's distance."""
    return {"type": "ObstacleAudioSource", "loop": True, "minDistance": near, "maxDistance": far}


def obstacle(name, animation, hit, children, tag=None, extra=None):
    comps = [override(animation, hit)] + (extra or []) + [pooled()]
    return node(name, layer=DEFAULT, tag=tag, comps=comps, children=children)


# ---------------------------------------------------------------- obstacles

def barricade():
    stripes = []
    for i in range(5):
        x = -0.48 + i * 0.24
        col = "#d8342c" if i % 2 == 0 else "#f7f4ec"
        stripes.append(mesh(f"Stripe{i}", "box", [0.24, 0.17, 0.06], col, pos=[x, 0.58, -0.05]))
        stripes.append(mesh(f"LowStripe{i}", "box", [0.24, 0.12, 0.06], col, pos=[x, 0.33, -0.05]))
    body = node("Body", layer=DEFAULT, comps=[box_collider([0, 0.35, 0], [1.2, 0.7, 0.25])], children=[
        mesh("LegLeft", "box", [0.07, 0.68, 0.07], "#8a8f96", pos=[-0.52, 0.34, 0.02]),
        mesh("LegRight", "box", [0.07, 0.68, 0.07], "#8a8f96", pos=[0.52, 0.34, 0.02]),
        mesh("FootLeft", "rounded_box", [0.14, 0.06, 0.4], "#50555c", pos=[-0.52, 0.03, 0]),
        mesh("FootRight", "rounded_box", [0.14, 0.06, 0.4], "#50555c", pos=[0.52, 0.03, 0]),
        mesh("Lamp", "sphere", [0.1, 0.1, 0.1], "#ffb020", pos=[0.5, 0.72, -0.02]),
    ] + stripes)
    return obstacle("Barricade", "HIT_JUMP", "WOOD", [body])


def bench():
    wood, iron = "#b3723a", "#2f3036"
    kids = [mesh(f"Seat{i}", "rounded_box", [1.3, 0.05, 0.13], wood, pos=[0, 0.42, -0.2 + i * 0.15],
                 roundness=0.02) for i in range(3)]
    kids += [mesh(f"Back{i}", "rounded_box", [1.3, 0.09, 0.04], wood, pos=[0, 0.53 + i * 0.12, 0.25],
                  roundness=0.02) for i in range(2)]
    for side, x in (("Left", -0.6), ("Right", 0.6)):
        kids += [mesh(f"Leg{side}", "box", [0.06, 0.42, 0.5], iron, pos=[x, 0.21, 0]),
                 mesh(f"Arm{side}", "rounded_box", [0.07, 0.05, 0.45], iron, pos=[x, 0.56, -0.02]),
                 mesh(f"BackPost{side}", "box", [0.05, 0.32, 0.05], iron, pos=[x, 0.56, 0.25])]
    body = node("Body", layer=DEFAULT, comps=[box_collider([0, 0.35, 0], [1.3, 0.7, 0.6])], children=kids)
    return obstacle("Bench", "HIT_JUMP", "WOOD", [body])


def hydrant():
    red, dark = "#d7322b", "#a3231e"
    body = node("Body", layer=DEFAULT, comps=[box_collider([0, 0.3, 0], [0.5, 0.6, 0.45])], children=[
        mesh("Base", "cylinder", [0.42, 0.06, 0.42], dark, pos=[0, 0.03, 0]),
        mesh("Barrel", "cylinder", [0.32, 0.42, 0.32], red, pos=[0, 0.25, 0]),
        mesh("Dome", "sphere", [0.32, 0.2, 0.32], red, pos=[0, 0.46, 0]),
        mesh("Cap", "cylinder", [0.12, 0.07, 0.12], "#f2c230", pos=[0, 0.57, 0]),
        mesh("Nozzles", "cylinder", [0.11, 0.5, 0.11], dark, pos=[0, 0.32, 0], rot=[0, 0, 90]),
        mesh("Front", "cylinder", [0.14, 0.08, 0.14], "#f2c230", pos=[0, 0.3, -0.17], rot=[90, 0, 0]),
    ])
    return obstacle("Hydrant", "HIT_JUMP", "METAL", [body])


def pond():
    # The water box is the only collider, so the point test never sees it: the
    # ground ray finds it and the rider drowns unless airborne.
    water = node("Water", tag="Water", layer=WALKABLE,
                 comps=[box_collider([0, 0, 0], [1.4, 0.04, 3.0])], children=[
        mesh("Surface", "cylinder", [1.42, 0.02, 3.0], "#3d8fd6", pos=[0, 0.012, 0], shadow=False),
        mesh("Deep", "cylinder", [0.9, 0.022, 2.2], "#2a6db3", pos=[0, 0.014, 0], shadow=False),
        mesh("Shine", "cylinder", [0.25, 0.024, 0.6], "#bfe4ff", pos=[-0.3, 0.016, -0.6], shadow=False),
        mesh("LilyPad", "cylinder", [0.22, 0.025, 0.22], "#4f9a3a", pos=[0.35, 0.017, 0.7], shadow=False),
    ])
    stones = []
    for i, (x, z) in enumerate(((-0.72, -1.1), (0.74, -0.6), (-0.75, 0.5), (0.72, 1.2), (0.1, -1.52),
                                (-0.2, 1.52))):
        stones.append(mesh(f"Stone{i}", "sphere", [0.24, 0.08, 0.2], "#8d8a82", pos=[x, 0.02, z]))
    return obstacle("Pond", "SWIM", "POND", [water] + stones, extra=[idle_sound()])


def post_box():
    red = "#c62828"
    body = node("Body", layer=DEFAULT, comps=[box_collider([0, 0.75, 0], [0.7, 1.5, 0.6])], children=[
        mesh("Plinth", "box", [0.68, 0.12, 0.58], "#202124", pos=[0, 0.06, 0]),
        mesh("Box", "rounded_box", [0.6, 1.18, 0.52], red, pos=[0, 0.71, 0], roundness=0.06),
        mesh("Top", "cylinder", [0.52, 0.6, 0.52], red, pos=[0, 1.3, 0], rot=[0, 0, 90]),
        mesh("Slot", "box", [0.34, 0.05, 0.02], "#1a1a1a", pos=[0, 1.1, -0.27]),
        mesh("Plate", "box", [0.28, 0.2, 0.02], "#f4d35e", pos=[0, 0.8, -0.27]),
    ])
    return obstacle("PostBox", "HIT_LARGE", "METAL", [body])


def telephone_line():
    # The wire comes first: on the grind layer the point test ignores it and
    # the forward ray decides (a full hit crashes, a graze does not).
    wire = node("Wire", tag="Grind", layer=GRIND, comps=[box_collider([0, 0.25, 0], [1.4, 0.5, 0.12])],
                children=[mesh("Cable", "cylinder", [0.035, 1.5, 0.035], "#1f1f1f", pos=[0, 0.42, 0],
                               rot=[0, 0, 90]),
                          mesh("Cable2", "cylinder", [0.03, 1.5, 0.03], "#2b2b2b", pos=[0, 0.3, 0],
                               rot=[0, 0, 90])])
    posts = []
    for side, x in (("Left", -0.76), ("Right", 0.76)):
        posts.append(node(f"Post{side}", layer=DEFAULT, pos=[x, 0, 0], children=[
            mesh("Pole", "cylinder", [0.09, 0.62, 0.09], "#8b5a2b", pos=[0, 0.31, 0]),
            mesh("Insulator", "sphere", [0.08, 0.08, 0.08], "#f2f2f2", pos=[0, 0.44, 0]),
            mesh("Cap", "cone", [0.12, 0.08, 0.12], "#6d4522", pos=[0, 0.66, 0]),
        ]))
    return obstacle("TelephoneLine", "HIT_JUMP", "STANDARD", [wire] + posts,
                    extra=[idle_sound(near=4.0, far=40.0)])


def trash_can():
    body = node("Body", layer=DEFAULT, comps=[box_collider([0, 0.35, 0], [0.6, 0.7, 0.6])], children=[
        mesh("Can", "cylinder", [0.54, 0.62, 0.54], "#5f7f5a", pos=[0, 0.31, 0]),
        mesh("Band", "cylinder", [0.56, 0.05, 0.56], "#4a6546", pos=[0, 0.45, 0]),
        mesh("Lid", "cylinder", [0.6, 0.06, 0.6], "#4e6b4a", pos=[0, 0.65, 0]),
        mesh("Handle", "rounded_box", [0.16, 0.04, 0.05], "#3b4f38", pos=[0, 0.7, 0], roundness=0.02),
        mesh("Peel", "capsule", [0.06, 0.18, 0.06], "#f7d43a", pos=[0.12, 0.69, -0.1], rot=[0, 30, 80]),
    ])
    smash = {"type": "SmashObstacle", "boxColliders": ["Body"], "Ignore": -1}
    return obstacle("TrashCan", "HIT_BANANA", "METAL", [body], extra=[smash])


def tree():
    trunk = node("Trunk", layer=DEFAULT, comps=[box_collider([0, 1.5, 0], [0.5, 3.0, 0.5])], children=[
        mesh("Bark", "cylinder", [0.38, 2.3, 0.38], "#7a4b27", pos=[0, 1.15, 0]),
        mesh("Root", "cone", [0.6, 0.3, 0.6], "#6b4122", pos=[0, 0.15, 0]),
    ])
    crown = node("Crown", pos=[0, 0, 0], children=[
        mesh("Crown1", "sphere", [1.4, 1.2, 1.4], "#2f7d32", pos=[0, 2.5, 0]),
        mesh("Crown2", "sphere", [1.05, 0.95, 1.05], "#3f9142", pos=[0.25, 3.2, 0.1]),
        mesh("Crown3", "sphere", [0.9, 0.8, 0.9], "#4ca64f", pos=[-0.3, 3.0, -0.2]),
    ])
    return obstacle("Tree", "HIT_LARGE", "WOOD", [trunk, crown],
                    extra=[idle_sound(near=8.0, far=70.0)])


def wooden_log():
    # The pipe volume reaches just below the ground so that the rider's
    # position stays inside it all the way through.
    volume = node("PipeVolume", layer=DEFAULT, comps=[box_collider([0, 0.55, 0], [1.0, 1.15, 6.0])])
    bark, ring, hole = "#8a5a2b", "#d1a066", "#3a2412"
    look = [mesh("Log", "cylinder", [1.5, 6.0, 1.4], bark, pos=[0, 0.68, 0], rot=[90, 0, 0])]
    for end, z in (("Front", -3.0), ("Back", 3.0)):
        look.append(mesh(f"Rim{end}", "cylinder", [1.5, 0.03, 1.4], ring, pos=[0, 0.68, z], rot=[90, 0, 0]))
        look.append(mesh(f"Hole{end}", "cylinder", [1.1, 0.05, 1.0], hole, pos=[0, 0.6, z], rot=[90, 0, 0]))
    look += [mesh("Ridge1", "box", [0.08, 0.06, 5.6], "#6e4522", pos=[0.3, 1.36, 0]),
             mesh("Ridge2", "box", [0.08, 0.06, 5.2], "#6e4522", pos=[-0.35, 1.33, 0.2]),
             mesh("Branch", "cylinder", [0.14, 0.4, 0.14], bark, pos=[0.55, 1.3, 1.2], rot=[0, 0, -40]),
             mesh("Moss", "sphere", [0.5, 0.16, 0.9], "#5d9c3a", pos=[-0.2, 1.38, -1.4])]
    return obstacle("WoodenLog", "HIT_LARGE", "WOOD", [volume] + look, tag="Pipe")


def spring_ramp():
    plate = node("Plate", tag="Spring", layer=SPRING,
                 comps=[box_collider([0, 0.075, 0], [1.2, 0.15, 1.0])], children=[
        mesh("Base", "box", [1.1, 0.05, 0.9], "#55585e", pos=[0, 0.025, 0]),
        mesh("Coil1", "torus", [0.5, 0.05, 0.5], "#d43c2c", pos=[0, 0.065, 0], roundness=0.12),
        mesh("Coil2", "torus", [0.5, 0.05, 0.5], "#d43c2c", pos=[0, 0.1, 0], roundness=0.12),
        mesh("Top", "rounded_box", [1.2, 0.05, 1.0], "#f2c230", pos=[0, 0.13, 0], roundness=0.02),
        mesh("Arrow", "wedge", [0.4, 0.01, 0.4], "#d43c2c", pos=[0, 0.16, 0]),
    ])
    return obstacle("Ramp", "DEFAULT", "STANDARD", [plate])


def sign_duck():
    # The bar under "SlideStart" comes first, so the point test meets it and
    # starts the slide; the beam on the slidable layer only hits a rider who
    # is not sliding, that is one who jumped into it.
    start = node("SlideStart", tag="SlideStart", layer=DEFAULT, pos=[0, 0, -1.2], children=[
        node("Bar", layer=DEFAULT, comps=[box_collider([0, 0.1, 0], [1.3, 0.2, 0.1])], children=[
            mesh("Paint", "box", [1.3, 0.006, 0.25], "#f5c400", pos=[0, 0.014, 0], shadow=False),
            mesh("Paint2", "box", [1.3, 0.008, 0.08], "#1c1c1c", pos=[0, 0.016, 0], shadow=False)])])
    beam = node("Beam", layer=SLIDABLE, comps=[box_collider([0, 0.95, 0], [1.4, 0.7, 0.2])], children=[
        mesh("Border", "rounded_box", [1.46, 0.62, 0.04], "#1c1c1c", pos=[0, 1.0, 0.01], roundness=0.04),
        mesh("Board", "rounded_box", [1.38, 0.54, 0.05], "#f5c400", pos=[0, 1.0, -0.01], roundness=0.04),
        mesh("ChevronL", "box", [0.3, 0.07, 0.02], "#1c1c1c", pos=[-0.1, 1.03, -0.04], rot=[0, 0, -30]),
        mesh("ChevronR", "box", [0.3, 0.07, 0.02], "#1c1c1c", pos=[0.1, 1.03, -0.04], rot=[0, 0, 30]),
        mesh("Head", "sphere", [0.12, 0.12, 0.04], "#1c1c1c", pos=[-0.4, 1.05, -0.04]),
        mesh("Body", "capsule", [0.1, 0.28, 0.04], "#1c1c1c", pos=[-0.28, 0.95, -0.04], rot=[0, 0, 70]),
    ])
    posts = [mesh(f"Post{s}", "cylinder", [0.07, 1.3, 0.07], "#8a8f96", pos=[x, 0.65, 0.03])
             for s, x in (("Left", -0.74), ("Right", 0.74))]
    # A jump started here would meet the beam; refusing it is kinder.
    no_jump = node("NoJump", pos=[0, 0, -2.4], comps=[{"type": "NoJumpZone", "Radius": 2.0}])
    return obstacle("SignDuck", "HIT_DUCK", "METAL", [start, beam, no_jump] + posts)


# Ramp kit. Every piece has its origin on the ground at the middle of its
# footprint; the level data lines pieces up with these lengths.
RAMP_WIDTH = 1.4
PLATFORM_HEIGHT = 1.2
PLATFORM_LENGTH = 10.0
SMALL_SLOPE = 4.0      # up or down, ground to platform
LONG_SLOPE = 8.0
SMALL_KICKER = (3.0, 0.8)   # length, lip height
LONG_KICKER = (6.0, 1.1)
RAMP_COLORS = {"Blue": ("#3d8ee0", "#2a6cb5", "#e8f3ff"), "Pink": ("#ee6fb5", "#c4508f", "#fff0f8")}


def slope_collider(name, length, h0, h1, tag):
    """A box whose top face runs from (z=-L/2, y=h0) to (z=+L/2, y=h1)."""
    angle = math.atan2(h1 - h0, length)
    thick = 0.3
    span = math.hypot(length, h1 - h0)
    return node(name, tag=tag, layer=RAMP, pos=[0, (h0 + h1) / 2.0, 0], rot=[-deg(angle), 0, 0],
                comps=[box_collider([0, -thick / 2.0, 0], [RAMP_WIDTH, thick, span])])


def wedge_look(length, height, top, side, trim, down=False):
    rot = [0, 180, 0] if down else None
    kids = [mesh("Wedge", "wedge", [RAMP_WIDTH, height, length], top, pos=[0, height / 2.0, 0], rot=rot)]
    for s, x in (("Left", -RAMP_WIDTH / 2 - 0.03), ("Right", RAMP_WIDTH / 2 + 0.03)):
        kids.append(mesh(f"Rail{s}", "wedge", [0.06, height + 0.04, length], side, pos=[x, height / 2.0, 0],
                         rot=rot))
    kids.append(mesh("Stripe", "wedge", [0.16, height + 0.01, length], trim, pos=[0, height / 2.0 + 0.005, 0],
                     rot=rot))
    return kids


def ramp_slope(color, size, down):
    length = SMALL_SLOPE if size == "Small" else LONG_SLOPE
    top, side, trim = RAMP_COLORS[color]
    h0, h1 = (PLATFORM_HEIGHT, 0.0) if down else (0.0, PLATFORM_HEIGHT)
    # The short way down is steep: "Slide" presses the bike onto it.
    tag = "Slide" if (down and size == "Small") else "Ramp"
    name = f"Ramp{color}{size}{'Down' if down else 'Up'}"
    kids = [slope_collider("Slope", length, h0, h1, tag)] + wedge_look(length, PLATFORM_HEIGHT, top, side, trim,
                                                                       down)
    return obstacle(name, "HIT_LARGE", "STANDARD", kids, tag="Ramp")


def ramp_kicker(color, size):
    length, lip = SMALL_KICKER if size == "Small" else LONG_KICKER
    top, side, trim = RAMP_COLORS[color]
    kids = [slope_collider("Slope", length, 0.0, lip, "Ramp")] + wedge_look(length, lip, top, side, trim)
    kids.append(mesh("Lip", "box", [RAMP_WIDTH, 0.05, 0.12], trim, pos=[0, lip - 0.02, length / 2 - 0.06]))
    name = f"Ramp{color}{'Long' if size == 'Long' else 'Small'}"
    return obstacle(name, "HIT_LARGE", "STANDARD", kids, tag="Ramp")


def ramp_platform(color):
    top, side, trim = RAMP_COLORS[color]
    # The front face comes first: it decides a crash where no slope leads up.
    # It stops at half the deck's height: a rider on the ground meets it, while
    # one coming up a slope, even a little below the slope at speed, passes over.
    front = node("Front", layer=DEFAULT,
                 comps=[box_collider([0, 0.3, -PLATFORM_LENGTH / 2 + 0.05], [RAMP_WIDTH, 0.6, 0.1])])
    deck = node("Top", layer=WALKABLE,
                comps=[box_collider([0, PLATFORM_HEIGHT / 2, 0], [RAMP_WIDTH, PLATFORM_HEIGHT, PLATFORM_LENGTH])])
    look = [mesh("Block", "box", [RAMP_WIDTH, PLATFORM_HEIGHT, PLATFORM_LENGTH], side,
                 pos=[0, PLATFORM_HEIGHT / 2, 0]),
            mesh("Deck", "box", [RAMP_WIDTH + 0.06, 0.06, PLATFORM_LENGTH], top, pos=[0, PLATFORM_HEIGHT - 0.02, 0]),
            mesh("Stripe", "box", [0.16, 0.062, PLATFORM_LENGTH], trim, pos=[0, PLATFORM_HEIGHT - 0.015, 0])]
    for i, y in enumerate((0.3, 0.7)):
        look.append(mesh(f"Warn{i}", "box", [RAMP_WIDTH - 0.1, 0.12, 0.02], "#f5c400",
                         pos=[0, y, -PLATFORM_LENGTH / 2 - 0.01]))
    return obstacle(f"Ramp{color}LongPlatform", "HIT_LARGE", "STANDARD", [front, deck] + look)


def obstacle_templates():
    t = {"Barricade": barricade(), "Bench": bench(), "Hydrant": hydrant(), "Pond": pond(),
         "PostBox": post_box(), "TelephoneLine": telephone_line(), "TrashCan": trash_can(), "Tree": tree(),
         "WoodenLog": wooden_log(), "Ramp": spring_ramp(), "SignDuck": sign_duck()}
    for color in ("Blue", "Pink"):
        t[f"Ramp{color}Long"] = ramp_kicker(color, "Long")
        t[f"Ramp{color}LongDown"] = ramp_slope(color, "Long", True)
        t[f"Ramp{color}LongPlatform"] = ramp_platform(color)
        t[f"Ramp{color}LongUp"] = ramp_slope(color, "Long", False)
        t[f"Ramp{color}Small"] = ramp_kicker(color, "Small")
        t[f"Ramp{color}SmallDown"] = ramp_slope(color, "Small", True)
        t[f"Ramp{color}SmallUp"] = ramp_slope(color, "Small", False)
    return t


# ---------------------------------------------------------------- items, coins, effects

# The two items must tell apart without their colours: the water is one
# smooth, round drop over two smooth ripples; the fire a three-pointed flame
# over a ring of sharp sparks, and brighter.
def water_item():
    return node("WaterItem", comps=[pooled()], children=[
        mesh("Drop", "sphere", [0.34, 0.34, 0.34], "#1f7ae0", pos=[0, 0, 0]),
        mesh("Tip", "cone", [0.25, 0.3, 0.25], "#1f7ae0", pos=[0, 0.2, 0]),
        mesh("Shine", "sphere", [0.08, 0.1, 0.05], "#e6f5ff", pos=[-0.07, 0.05, -0.15]),
        mesh("Halo", "torus", [0.56, 0.04, 0.56], "#8fd0ff", pos=[0, -0.2, 0], roundness=0.08, shadow=False),
        mesh("Ripple", "torus", [0.86, 0.03, 0.86], "#8fd0ff", pos=[0, -0.22, 0], roundness=0.06, shadow=False),
    ])


def fire_item():
    # Sparks: small diamonds (squares turned a quarter about y) around the flame.
    sparks = [mesh(f"Spark{i}", "box", [0.1, 0.05, 0.1], "#ffc936",
                   pos=[round(0.36 * math.cos(i * math.pi / 4), 4), -0.2,
                        round(0.36 * math.sin(i * math.pi / 4), 4)], rot=[0, 45, 0])
              for i in range(8)]
    return node("FireItem", comps=[pooled()], children=[
        mesh("Base", "sphere", [0.3, 0.16, 0.3], "#e8341c", pos=[0, -0.1, 0]),
        mesh("Flame", "cone", [0.3, 0.62, 0.3], "#ff6a1f", pos=[0, 0.18, 0]),
        mesh("TongueLeft", "cone", [0.18, 0.4, 0.18], "#e8341c", pos=[-0.15, 0.08, 0], rot=[0, 0, 28]),
        mesh("TongueRight", "cone", [0.18, 0.4, 0.18], "#e8341c", pos=[0.15, 0.08, 0], rot=[0, 0, -28]),
        mesh("Core", "cone", [0.16, 0.34, 0.16], "#ffe066", pos=[0, 0.06, -0.1]),
    ] + sparks)


def coin(name, face, rim, mark):
    # Upright, facing the rider; the coin manager spins it about y.
    return node(name, children=[
        mesh("Face", "cylinder", [0.5, 0.06, 0.5], face, rot=[90, 0, 0]),
        mesh("Rim", "torus", [0.5, 0.08, 0.5], rim, rot=[90, 0, 0], roundness=0.12),
        mesh("Mark", "box", [0.1, 0.22, 0.075], mark),
    ])


def cloud(name, puffs):
    kids = [mesh(f"Puff{i}", "sphere", [d, d * 0.75, d * 0.85], col, pos=[x, y, z], shadow=False)
            for i, (x, y, z, d, col) in enumerate(puffs)]
    return node(name, comps=[pooled()], children=kids)


def clouds():
    w, s = "#ffffff", "#eef3f8"
    return {
        "Cloud1": cloud("Cloud1", [(0, 0, 0, 4.0, w), (2.2, -0.3, 0.4, 3.0, w), (-2.1, -0.4, -0.2, 2.8, s),
                                   (0.6, 1.1, 0, 2.6, w)]),
        "Cloud2": cloud("Cloud2", [(0, 0, 0, 3.2, w), (1.8, 0.2, -0.6, 2.4, s), (-1.6, -0.2, 0.5, 2.2, w)]),
        "Cloud3": cloud("Cloud3", [(0, 0, 0, 5.0, w), (3.0, -0.6, 0.8, 3.6, w), (-2.8, -0.5, -0.5, 3.4, s),
                                   (1.0, 1.3, 0.3, 3.2, w), (-1.2, 1.0, -0.4, 2.6, s)]),
        "Cloud4": cloud("Cloud4", [(0, 0, 0, 2.6, w), (1.3, -0.2, 0.2, 2.0, s)]),
    }


def blob_shadow():
    return node("BlobShadow", children=[
        # About the rider's footprint: the bike is some 0.75 long and the
        # rider 0.35 wide at the shoulders.
        mesh("Soft", "cylinder", [0.46, 0.005, 0.86], "#00000026", shadow=False),
        mesh("Core", "cylinder", [0.3, 0.006, 0.62], "#00000030", pos=[0, 0.001, 0], shadow=False),
    ])


def special_wall():
    # A gate of light: deep violet posts, a bright cyan arch with a white core
    # and a tinted pane, so it reads as magic against every theme's sky.
    glow, core, post = "#36d6ff", "#e9fbff", "#5a3fd1"
    kids = [
        mesh("PillarLeft", "rounded_box", [0.45, 4.0, 0.45], post, pos=[-2.9, 2.0, 0], roundness=0.1),
        mesh("PillarRight", "rounded_box", [0.45, 4.0, 0.45], post, pos=[2.9, 2.0, 0], roundness=0.1),
        mesh("CapLeft", "sphere", [0.6, 0.6, 0.6], glow, pos=[-2.9, 4.1, 0]),
        mesh("CapRight", "sphere", [0.6, 0.6, 0.6], glow, pos=[2.9, 4.1, 0]),
        # A ring centred low: its lower half is under the ground, so it reads as an arch.
        mesh("Arch", "torus", [6.2, 0.4, 6.2], glow, pos=[0, 1.0, 0], rot=[90, 0, 0], roundness=0.07),
        mesh("ArchCore", "torus", [5.7, 0.3, 5.7], core, pos=[0, 1.0, -0.05], rot=[90, 0, 0], roundness=0.04),
        mesh("Pane", "box", [5.4, 3.6, 0.06], glow + "55", pos=[0, 1.8, 0], shadow=False),
        mesh("Shine", "box", [5.4, 0.12, 0.07], "#ffffffaa", pos=[0, 2.9, 0], shadow=False),
        mesh("Shine2", "box", [5.4, 0.08, 0.07], "#ffffff88", pos=[0, 1.2, 0], shadow=False),
        node("Halo", shape("plane", [7.0, 1.0, 7.0], "#9fe9ff38", shadow=False), pos=[0, 2.0, -0.1],
             comps=[{"type": "BillboardPlane", "rotated": True}]),
    ]
    for i, (x, y) in enumerate(((-1.8, 3.3), (-0.6, 3.9), (0.7, 3.8), (1.9, 3.2), (0, 4.4))):
        kids.append(mesh(f"Star{i}", "sphere", [0.3, 0.3, 0.3], "#ffe066", pos=[x, y, -0.05], shadow=False))
    # No colliders: the wall must never stop the rider. It starts hidden; the
    # game manager shows it when a coin sprint starts.
    return node("SpecialWall", active=False, comps=[{"type": "SpecialObjectWall"}], children=kids)


# ---------------------------------------------------------------- scenery

THEMES = {
    # A grey country road through the greens, so the forest never reads as sand.
    "Forest": {"ground": "#5fa83a", "ground2": "#4f9632", "road": "#7f858c", "edge": "#eeeae0",
               "line": "#f6f3ea"},
    "Ice": {"ground": "#f2f7fb", "ground2": "#dce9f3", "road": "#bfe3f5", "edge": "#93c9e6",
            "line": "#ffffff"},
    # Sun-bleached tarmac with yellow dashes: darker than the sand around it.
    "Desert": {"ground": "#e8c27a", "ground2": "#dcae62", "road": "#a5806a", "edge": "#f4dfb0",
               "line": "#ffd65a"},
}


def breakable(n, collider_size, center):
    """Marks a scenery part that returns to its pose whenever the model is reused."""
    n.setdefault("components", []).extend([{"type": "TrkBreakableObject"},
                                           box_collider(center, collider_size)])
    n["layer"] = BREAKABLE
    return n


def forest_tree(name, pos, s, rng):
    greens = ["#2f7d32", "#3f9142", "#4ca64f", "#3a8a3c"]
    kids = [mesh("Trunk", "cylinder", [0.35 * s, 1.8 * s, 0.35 * s], "#7a4b27", pos=[0, 0.9 * s, 0])]
    for i in range(3):
        d = (1.7 - 0.35 * i) * s
        kids.append(mesh(f"Leaf{i}", "sphere", [d, d * 0.85, d], greens[(i + rng.randrange(4)) % 4],
                         pos=[rng.uniform(-0.3, 0.3) * s, (2.1 + 0.55 * i) * s, rng.uniform(-0.3, 0.3) * s]))
    return node(name, pos=pos, layer=BREAKABLE, children=kids)


def pine(name, pos, s, snow=False, dark="#2e5e4e"):
    kids = [mesh("Trunk", "cylinder", [0.3 * s, 0.8 * s, 0.3 * s], "#6b4122", pos=[0, 0.4 * s, 0])]
    for i in range(3):
        d = (1.9 - 0.5 * i) * s
        y = (0.8 + 0.85 * i) * s
        kids.append(mesh(f"Tier{i}", "cone", [d, 1.3 * s, d], dark, pos=[0, y + 0.65 * s, 0]))
        if snow:
            kids.append(mesh(f"Snow{i}", "cone", [d * 0.55, 0.6 * s, d * 0.55], "#ffffff",
                             pos=[0, y + 1.05 * s, 0]))
    return node(name, pos=pos, layer=BREAKABLE, children=kids)


def bush(name, pos, s, color="#4f9a3a"):
    return node(name, pos=pos, layer=BREAKABLE, children=[
        mesh("Ball", "sphere", [1.0 * s, 0.75 * s, 1.0 * s], color, pos=[0, 0.3 * s, 0]),
        mesh("Ball2", "sphere", [0.7 * s, 0.6 * s, 0.7 * s], color, pos=[0.45 * s, 0.25 * s, 0.2 * s])])


def facing_road(side):
    """Yaw that turns a model's -z front towards the road from that side."""
    return [0, 90 if side > 0 else -90, 0]


def house(name, pos, side, wall, roof):
    rot = facing_road(side)
    return node(name, pos=pos, rot=rot, layer=BREAKABLE, children=[
        mesh("Walls", "box", [3.2, 2.2, 2.8], wall, pos=[0, 1.1, 0]),
        mesh("RoofA", "box", [3.5, 0.14, 1.95], roof, pos=[0, 2.75, -0.72], rot=[-35, 0, 0]),
        mesh("RoofB", "box", [3.5, 0.14, 1.95], roof, pos=[0, 2.75, 0.72], rot=[35, 0, 0]),
        mesh("Gable", "wedge", [3.1, 1.0, 1.3], wall, pos=[0, 2.7, -0.66]),
        mesh("GableB", "wedge", [3.1, 1.0, 1.3], wall, pos=[0, 2.7, 0.66], rot=[0, 180, 0]),
        mesh("Door", "box", [0.7, 1.3, 0.05], "#7a4b27", pos=[0.6, 0.65, -1.42]),
        mesh("Window", "box", [0.7, 0.6, 0.05], "#9fd3f0", pos=[-0.7, 1.3, -1.42]),
        mesh("Chimney", "box", [0.35, 0.8, 0.35], "#8c3b2a", pos=[1.0, 3.2, 0.5]),
    ])


def fence(name, pos, length, color="#f2ece0"):
    n_posts = max(2, int(length / 1.5) + 1)
    kids = []
    for i in range(n_posts):
        z = -length / 2 + i * length / (n_posts - 1)
        kids.append(mesh(f"Post{i}", "box", [0.1, 0.8, 0.1], color, pos=[0, 0.4, z]))
    kids.append(mesh("RailHigh", "box", [0.06, 0.1, length], color, pos=[0, 0.62, 0]))
    kids.append(mesh("RailLow", "box", [0.06, 0.1, length], color, pos=[0, 0.3, 0]))
    return breakable(node(name, pos=pos, children=kids), [0.2, 0.8, length], [0, 0.4, 0])


def rock(name, pos, s, color):
    return node(name, pos=pos, layer=BREAKABLE, children=[
        mesh("Stone", "sphere", [1.2 * s, 0.7 * s, 1.0 * s], color, pos=[0, 0.25 * s, 0]),
        mesh("Stone2", "sphere", [0.6 * s, 0.45 * s, 0.6 * s], color, pos=[0.5 * s, 0.15 * s, 0.3 * s])])


def flowers(name, pos, rng):
    cols = ["#f25c7a", "#ffd23f", "#ffffff", "#9b6bff"]
    kids = [mesh(f"Bloom{i}", "sphere", [0.22, 0.22, 0.22], cols[rng.randrange(4)],
                 pos=[rng.uniform(-0.6, 0.6), 0.15, rng.uniform(-0.6, 0.6)]) for i in range(4)]
    return node(name, pos=pos, layer=BREAKABLE, children=kids)


def ice_block(name, pos, s, rng):
    return node(name, pos=pos, rot=[0, rng.uniform(0, 40), 0], layer=BREAKABLE, children=[
        mesh("Block", "rounded_box", [1.4 * s, 1.2 * s, 1.4 * s], "#b8e6f7dd", pos=[0, 0.6 * s, 0],
             roundness=0.08),
        mesh("Block2", "rounded_box", [0.8 * s, 0.8 * s, 0.8 * s], "#d4f1fbdd", pos=[0.5 * s, 1.5 * s, 0.1 * s],
             roundness=0.06)])


def snowman(name, pos):
    return node(name, pos=pos, layer=BREAKABLE, children=[
        mesh("Bottom", "sphere", [1.0, 0.95, 1.0], "#ffffff", pos=[0, 0.45, 0]),
        mesh("Middle", "sphere", [0.72, 0.7, 0.72], "#ffffff", pos=[0, 1.15, 0]),
        mesh("Head", "sphere", [0.5, 0.5, 0.5], "#ffffff", pos=[0, 1.68, 0]),
        mesh("Nose", "cone", [0.09, 0.3, 0.09], "#ff8a1f", pos=[0, 1.68, -0.35], rot=[-90, 0, 0]),
        mesh("Hat", "cylinder", [0.34, 0.34, 0.34], "#2b2b33", pos=[0, 2.05, 0]),
        mesh("Scarf", "torus", [0.62, 0.1, 0.62], "#d43c2c", pos=[0, 1.45, 0], roundness=0.15)])


def igloo(name, pos, side):
    return node(name, pos=pos, rot=facing_road(side), layer=BREAKABLE, children=[
        mesh("Dome", "sphere", [3.4, 3.2, 3.4], "#f7fbff", pos=[0, 0, 0]),
        mesh("Tunnel", "cylinder", [1.3, 1.2, 1.1], "#eef6fc", pos=[0, 0.45, -1.7], rot=[90, 0, 0]),
        mesh("Door", "cylinder", [0.8, 0.05, 0.7], "#5b7c93", pos=[0, 0.4, -2.3], rot=[90, 0, 0])])


def ice_spikes(name, pos, rng):
    kids = [mesh(f"Spike{i}", "cone", [0.5, 1.2 + i * 0.4, 0.5], "#a9dcf2",
                 pos=[rng.uniform(-0.5, 0.5), (1.2 + i * 0.4) / 2, rng.uniform(-0.5, 0.5)],
                 rot=[rng.uniform(-12, 12), 0, rng.uniform(-12, 12)]) for i in range(3)]
    return node(name, pos=pos, layer=BREAKABLE, children=kids)


def cactus(name, pos, s):
    g, d = "#5b8c3a", "#4a7a2e"
    return node(name, pos=pos, layer=BREAKABLE, children=[
        mesh("Stem", "capsule", [0.5 * s, 2.6 * s, 0.5 * s], g, pos=[0, 1.3 * s, 0]),
        mesh("ArmL", "capsule", [0.34 * s, 1.0 * s, 0.34 * s], d, pos=[-0.5 * s, 1.6 * s, 0]),
        mesh("ArmLJoin", "capsule", [0.3 * s, 0.6 * s, 0.3 * s], d, pos=[-0.3 * s, 1.2 * s, 0], rot=[0, 0, 90]),
        mesh("ArmR", "capsule", [0.3 * s, 0.8 * s, 0.3 * s], d, pos=[0.45 * s, 2.0 * s, 0]),
        mesh("ArmRJoin", "capsule", [0.26 * s, 0.5 * s, 0.26 * s], d, pos=[0.28 * s, 1.7 * s, 0], rot=[0, 0, 90]),
        mesh("Flower", "sphere", [0.2 * s, 0.15 * s, 0.2 * s], "#f25c7a", pos=[0, 2.62 * s, 0])])


def mesa(name, pos, s, rng):
    cols = ["#c8643b", "#b4532f", "#d9824f"]
    kids = [mesh("Base", "cylinder", [6 * s, 3 * s, 5 * s], cols[0], pos=[0, 1.5 * s, 0]),
            mesh("Band", "cylinder", [5.2 * s, 0.6 * s, 4.4 * s], cols[2], pos=[0, 3.2 * s, 0]),
            mesh("Top", "cylinder", [4.6 * s, 2.2 * s, 3.8 * s], cols[1], pos=[0, 4.5 * s, 0]),
            mesh("Cap", "cylinder", [4.8 * s, 0.3 * s, 4.0 * s], cols[2], pos=[0, 5.7 * s, 0])]
    return node(name, pos=pos, rot=[0, rng.uniform(0, 90), 0], layer=BREAKABLE, children=kids)


def adobe(name, pos, side):
    rot = facing_road(side)
    beams = [mesh(f"Beam{i}", "cylinder", [0.14, 0.6, 0.14], "#7a4b27", pos=[-1.1 + i * 0.7, 2.0, -1.35],
                  rot=[90, 0, 0]) for i in range(4)]
    return node(name, pos=pos, rot=rot, layer=BREAKABLE, children=[
        mesh("Walls", "rounded_box", [3.0, 2.2, 2.6], "#e3b37a", pos=[0, 1.1, 0], roundness=0.15),
        mesh("Roof", "rounded_box", [3.1, 0.2, 2.7], "#cf9a5e", pos=[0, 2.25, 0], roundness=0.08),
        mesh("Door", "rounded_box", [0.7, 1.3, 0.05], "#6b4122", pos=[0.5, 0.65, -1.31], roundness=0.1),
        mesh("Window", "box", [0.5, 0.5, 0.05], "#5a3a22", pos=[-0.7, 1.3, -1.31])] + beams)


def barrel(name, pos):
    n = node(name, pos=pos, children=[
        mesh("Barrel", "cylinder", [0.6, 0.85, 0.6], "#9a6232", pos=[0, 0.43, 0]),
        mesh("Hoop", "torus", [0.62, 0.05, 0.62], "#4b4b50", pos=[0, 0.62, 0], roundness=0.08),
        mesh("Hoop2", "torus", [0.62, 0.05, 0.62], "#4b4b50", pos=[0, 0.22, 0], roundness=0.08)])
    return breakable(n, [0.6, 0.85, 0.6], [0, 0.43, 0])


def mailbox(name, pos, color="#2f6fb0"):
    n = node(name, pos=pos, children=[
        mesh("Pole", "cylinder", [0.08, 1.0, 0.08], "#6b4122", pos=[0, 0.5, 0]),
        mesh("Box", "rounded_box", [0.3, 0.3, 0.5], color, pos=[0, 1.1, 0], roundness=0.1),
        mesh("Flag", "box", [0.03, 0.2, 0.08], "#d43c2c", pos=[0.17, 1.2, 0.1])])
    return breakable(n, [0.32, 1.25, 0.5], [0, 0.62, 0])


def mountain(name, pos, s, color, cap=None):
    kids = [mesh("Peak", "cone", [9 * s, 8 * s, 9 * s], color, pos=[0, 4 * s, 0], shadow=False)]
    if cap:
        kids.append(mesh("Cap", "cone", [3.4 * s, 3 * s, 3.4 * s], cap, pos=[0, 6.5 * s, 0], shadow=False))
    return node(name, pos=pos, layer=BREAKABLE, children=kids)


def side_items(theme, rng, z0, z1, count, prefix):
    """Scenery between x = 3.6 and 14 on both sides, spread along [z0, z1]."""
    items = []
    for i in range(count):
        side = -1 if i % 2 == 0 else 1
        z = z0 + (z1 - z0) * (i + 0.5) / count + rng.uniform(-1.2, 1.2)
        near = rng.random() < 0.5
        x = side * (rng.uniform(4.0, 6.0) if near else rng.uniform(7.0, 13.0))
        name = f"{prefix}{i}"
        pick = rng.random()
        if theme == "Forest":
            if near and pick < 0.3:
                items.append(fence(name, [side * 3.6, 0, z], 4.5, "#f2ece0" if rng.random() < 0.5 else "#a0703f"))
            elif near and pick < 0.45:
                items.append(mailbox(name, [side * 3.5, 0, z]))
            elif pick < 0.55:
                items.append(bush(name, [x, 0, z], rng.uniform(0.8, 1.3)))
            elif pick < 0.65:
                items.append(flowers(name, [x, 0, z], rng))
            elif pick < 0.78 and not near:
                items.append(house(name, [side * rng.uniform(8, 11), 0, z], side,
                                   rng.choice(["#f3e2c1", "#e9c89a", "#f7f1e3"]),
                                   rng.choice(["#b5472f", "#8c3b2a", "#4f6d8f"])))
            else:
                items.append(forest_tree(name, [side * max(abs(x), 4.8), 0, z], rng.uniform(0.9, 1.4), rng))
        elif theme == "Ice":
            if near and pick < 0.25:
                items.append(fence(name, [side * 3.6, 0, z], 4.5, "#8fb1c9"))
            elif pick < 0.45:
                items.append(pine(name, [side * max(abs(x), 4.8), 0, z], rng.uniform(0.9, 1.5), snow=True))
            elif pick < 0.58:
                items.append(ice_block(name, [x, 0, z], rng.uniform(0.8, 1.3), rng))
            elif pick < 0.68:
                items.append(ice_spikes(name, [x, 0, z], rng))
            elif pick < 0.76:
                items.append(snowman(name, [side * max(abs(x), 4.5), 0, z]))
            elif pick < 0.86 and not near:
                items.append(igloo(name, [side * rng.uniform(8, 11), 0, z], side))
            else:
                items.append(rock(name, [x, 0, z], rng.uniform(0.7, 1.2), "#c9dbe8"))
        else:
            if near and pick < 0.2:
                items.append(barrel(name, [side * 3.7, 0, z]))
            elif pick < 0.5:
                items.append(cactus(name, [side * max(abs(x), 4.5), 0, z], rng.uniform(0.8, 1.3)))
            elif pick < 0.65:
                items.append(rock(name, [x, 0, z], rng.uniform(0.7, 1.4), rng.choice(["#b86a3c", "#a65a36"])))
            elif pick < 0.78 and not near:
                items.append(adobe(name, [side * rng.uniform(8, 11), 0, z], side))
            elif pick < 0.88:
                items.append(bush(name, [x, 0, z], rng.uniform(0.5, 0.8), "#9a8a4a"))
            else:
                items.append(cactus(name, [x, 0, z], rng.uniform(0.6, 0.9)))
    return items


def backdrop(theme, rng, z0, z1, prefix):
    """Big far shapes that give each theme its skyline."""
    items = []
    for i, side in enumerate((-1, 1)):
        z = (z0 + z1) / 2 + rng.uniform(-6, 6)
        x = side * rng.uniform(20, 28)
        if theme == "Forest":
            items.append(mountain(f"{prefix}{i}", [x, -0.5, z], rng.uniform(1.2, 1.8), "#3d7a3a"))
        elif theme == "Ice":
            items.append(mountain(f"{prefix}{i}", [x, -0.5, z], rng.uniform(1.3, 2.0), "#a9c7dc", cap="#ffffff"))
        else:
            items.append(mesa(f"{prefix}{i}", [x, -0.5, z], rng.uniform(1.0, 1.5), rng))
    return items


def menu_garden(theme, rng):
    """What the menu camera (at x = 2, z = -6.2, looking along -x) sees behind the dinosaur."""
    if theme == "Ice":
        return [
            fence("GardenFence", [-3.8, 0, -5.0], 9.0, "#8fb1c9"),
            snowman("GardenSnowman", [-5.4, 0, -7.2]),
            ice_block("GardenIce", [-5.0, 0, -3.0], 0.8, rng),
            rock("GardenRock", [-4.6, 0, -5.2], 0.5, "#c9dbe8"),
            pine("GardenPine", [-8.5, 0, -8.0], 1.4, snow=True),
            pine("GardenPine2", [-11.0, 0, -3.6], 1.7, snow=True),
        ]
    if theme == "Desert":
        return [
            barrel("GardenBarrel", [-4.0, 0, -7.4]),
            cactus("GardenCactus", [-5.6, 0, -7.6], 1.0),
            rock("GardenRock", [-4.8, 0, -4.6], 0.7, "#b86a3c"),
            bush("GardenBush", [-5.2, 0, -2.8], 0.7, "#9a8a4a"),
            cactus("GardenCactus2", [-9.5, 0, -4.0], 1.4),
            rock("GardenRock2", [-12.0, 0, -7.0], 1.4, "#a65a36"),
        ]
    return [
        fence("GardenFence", [-3.8, 0, -5.0], 9.0),
        flowers("GardenFlowers", [-4.6, 0, -5.6], rng),
        flowers("GardenFlowers2", [-4.4, 0, -3.6], rng),
        bush("GardenBush", [-5.2, 0, -7.4], 1.1),
        bush("GardenBush2", [-6.0, 0, -2.6], 0.9, "#5fae45"),
        forest_tree("GardenTree", [-8.0, 0, -7.8], 1.3, rng),
        forest_tree("GardenTree2", [-12.0, 0, -4.2], 1.5, rng),
        rock("GardenRock", [-6.8, 0, -5.0], 0.6, "#9a968c"),
    ]


def side_strips(name, inner, outer, height, length, color, y, z):
    """A layer of ground on both sides of the road, from |x| = inner out to
    outer. Each layer stops where the one above it starts: a software
    renderer pays for every covered pixel, seen or not."""
    width, centre = outer - inner, (inner + outer) / 2
    return [mesh(f"{name}{side}", "box", [width, height, length], color, pos=[sign * centre, y, z], shadow=False)
            for side, sign in (("Left", -1), ("Right", 1))]


def ground_strip(theme, name, z0, z1):
    """Ground look between z0 and z1: wide ground, the verges, the road and its edges."""
    p = THEMES[theme]
    length, mid = z1 - z0, (z0 + z1) / 2
    kids = side_strips("Land", 4.5, 35, 0.2, length, p["ground"], -0.1, mid)
    kids += side_strips("Verge", 2.5, 4.5, 0.202, length, p["ground2"], -0.099, mid)
    kids += [mesh("Road", "box", [5.0, 0.02, length], p["road"], pos=[0, 0.0, mid], shadow=False),
            mesh("EdgeLeft", "box", [0.14, 0.022, length], p["edge"], pos=[-2.5, 0.0, mid], shadow=False),
            mesh("EdgeRight", "box", [0.14, 0.022, length], p["edge"], pos=[2.5, 0.0, mid], shadow=False)]
    # Dashed lane lines, so the three lanes read at a glance.
    dashes = int(length // 5)
    for lane_x in (-0.75, 0.75):
        for i in range(dashes):
            z = z0 + 2.5 + i * 5
            kids.append(mesh(f"Dash{'L' if lane_x < 0 else 'R'}{i}", "box", [0.08, 0.021, 1.6], p["line"],
                             pos=[lane_x, 0.0, z], shadow=False))
    return node(name, layer=WALKABLE, children=kids)


def ground_collider():
    # One box under the whole cell: the ground every ray stands on.
    return node("Ground", layer=WALKABLE, comps=[box_collider([0, -0.5, 0], [8.0, 1.0, CELL])])


def seed_for(name):
    return zlib.crc32(name.encode("utf-8"))


def environment(name, themes, kind):
    """A cell model. themes: one theme, or (from, to) for a transition."""
    rng = random.Random(seed_for(name))
    kids = [ground_collider()]
    scenery = []
    if len(themes) == 1:
        t = themes[0]
        kids.append(ground_strip(t, "Look", -HALF, HALF))
        if kind == "cross":
            scenery += crossroad_parts(t, rng)
            scenery += side_items(t, rng, -HALF, -5.5, 4, "SceneryA")
            scenery += side_items(t, rng, 5.5, HALF, 4, "SceneryB")
        else:
            scenery += side_items(t, rng, -HALF, HALF, 10, "Scenery")
        far = backdrop(t, rng, -HALF, HALF, "Far")
        if kind == "start":
            scenery.append(start_arch(t))
            # The menus look at the start tile's left verge: a small garden
            # there, and the near mountain moved out of that view.
            scenery += menu_garden(t, rng)
            far[0]["position"][2] = 14.0
        scenery += far
    else:
        a, b = themes
        # The first third is the old theme, the last third the new one; the
        # middle blends them around a border gate.
        kids.append(ground_strip(a, "LookFrom", -HALF, -6.0))
        kids.append(blend_strip(a, b, "LookBlend", -6.0, 6.0))
        kids.append(ground_strip(b, "LookTo", 6.0, HALF))
        scenery += side_items(a, rng, -HALF, -6.5, 4, "SceneryFrom")
        scenery += side_items(b, rng, 6.5, HALF, 4, "SceneryTo")
        scenery.append(border_gate(a, b))
        scenery += backdrop(a, rng, -HALF, 0, "FarFrom")
        scenery += backdrop(b, rng, 0, HALF, "FarTo")
    for k in kids:
        stamp_layer(k, WALKABLE)
    scenery_root = node("Scenery", layer=BREAKABLE, children=scenery)
    stamp_layer(scenery_root, BREAKABLE)
    kids.append(scenery_root)
    return node(name, layer=WALKABLE, comps=[pooled()], children=kids)


def stamp_layer(n, layer):
    """Gives every node without a layer of its own the layer of its group."""
    n.setdefault("layer", layer)
    for c in n.get("children", []):
        stamp_layer(c, n["layer"] if n["layer"] != DEFAULT else layer)


def blend_strip(a, b, name, z0, z1):
    pa, pb = THEMES[a], THEMES[b]

    def mix(c1, c2):
        v1 = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
        v2 = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
        return "#" + "".join(f"{(x + y) // 2:02x}" for x, y in zip(v1, v2))

    length, mid = z1 - z0, (z0 + z1) / 2
    return node(name, layer=WALKABLE, children=[
        *side_strips("LandFrom", 2.5, 35, 0.2, length / 2, pa["ground"], -0.1, z0 + length / 4),
        *side_strips("LandTo", 2.5, 35, 0.2, length / 2, pb["ground"], -0.1, z1 - length / 4),
        mesh("Road", "box", [5.0, 0.02, length], mix(pa["road"], pb["road"]), pos=[0, 0.0, mid], shadow=False),
        mesh("EdgeLeft", "box", [0.14, 0.022, length], mix(pa["edge"], pb["edge"]), pos=[-2.5, 0.0, mid],
             shadow=False),
        mesh("EdgeRight", "box", [0.14, 0.022, length], mix(pa["edge"], pb["edge"]), pos=[2.5, 0.0, mid],
             shadow=False),
        mesh("Seam", "box", [70, 0.203, 0.6], mix(pa["ground2"], pb["ground2"]), pos=[0, -0.098, mid],
             shadow=False)])


def border_gate(a, b):
    wood = {"Forest": "#8a5a2b", "Ice": "#9fc3db", "Desert": "#b4532f"}
    ca, cb = wood[a], wood[b]
    return node("BorderGate", layer=BREAKABLE, pos=[0, 0, 0], children=[
        mesh("PostLeft", "box", [0.4, 4.6, 0.4], ca, pos=[-3.4, 2.3, 0]),
        mesh("PostRight", "box", [0.4, 4.6, 0.4], cb, pos=[3.4, 2.3, 0]),
        mesh("Beam", "box", [7.4, 0.4, 0.4], ca, pos=[0, 4.4, 0]),
        mesh("Sign", "rounded_box", [3.0, 0.9, 0.12], "#f7f1e3", pos=[0, 3.7, -0.1], roundness=0.1),
        mesh("SignArrow", "wedge", [0.5, 0.5, 0.06], cb, pos=[0, 3.7, -0.18], rot=[0, 0, 90]),
        mesh("LanternLeft", "sphere", [0.35, 0.35, 0.35], "#ffd23f", pos=[-3.4, 4.8, 0]),
        mesh("LanternRight", "sphere", [0.35, 0.35, 0.35], "#ffd23f", pos=[3.4, 4.8, 0])])


def start_arch(theme):
    post = {"Forest": "#8a5a2b", "Ice": "#9fc3db", "Desert": "#b4532f"}[theme]
    kids = [mesh("PostLeft", "box", [0.35, 4.2, 0.35], post, pos=[-3.3, 2.1, 0]),
            mesh("PostRight", "box", [0.35, 4.2, 0.35], post, pos=[3.3, 2.1, 0])]
    for i in range(10):
        col = "#1c1c1c" if i % 2 == 0 else "#ffffff"
        kids.append(mesh(f"Check{i}", "box", [0.68, 0.5, 0.1], col, pos=[-3.06 + i * 0.68, 3.85, 0]))
        kids.append(mesh(f"CheckLow{i}", "box", [0.68, 0.5, 0.1], "#ffffff" if i % 2 == 0 else "#1c1c1c",
                         pos=[-3.06 + i * 0.68, 3.35, 0]))
    kids.append(mesh("StartLine", "box", [5.0, 0.025, 0.5], "#ffffff", pos=[0, 0.001, 0], shadow=False))
    return node("StartArch", layer=BREAKABLE, pos=[0, 0, 4.0], children=kids)


def crossroad_parts(theme, rng):
    p = THEMES[theme]
    kids = [mesh("CrossRoad", "box", [70, 0.021, 6.0], p["road"], pos=[0, 0.002, 0], shadow=False),
            mesh("CrossEdgeNear", "box", [70, 0.023, 0.14], p["edge"], pos=[0, 0.002, -3.0], shadow=False),
            mesh("CrossEdgeFar", "box", [70, 0.023, 0.14], p["edge"], pos=[0, 0.002, 3.0], shadow=False)]
    sign = {"Forest": "#f7f1e3", "Ice": "#ffffff", "Desert": "#f1d29c"}[theme]
    for i, (x, z) in enumerate(((-3.8, -3.8), (3.8, 3.8))):
        kids.append(node(f"SignPost{i}", layer=BREAKABLE, pos=[x, 0, z], children=[
            mesh("Pole", "cylinder", [0.12, 2.4, 0.12], "#6b4122", pos=[0, 1.2, 0]),
            mesh("ArrowA", "box", [1.2, 0.3, 0.06], sign, pos=[0.4, 2.1, 0]),
            mesh("ArrowB", "box", [0.06, 0.3, 1.2], sign, pos=[0, 1.7, 0.4])]))
    return [node("Crossing", layer=WALKABLE, children=kids)]


def environment_templates():
    t = {}
    t["Environments/ForestTheme/ForestStartEnv"] = environment("ForestStartEnv", ["Forest"], "start")
    t["Environments/ForestTheme/ForestEnv1"] = environment("ForestEnv1", ["Forest"], "straight")
    t["Environments/ForestTheme/ForestEnv2"] = environment("ForestEnv2", ["Forest"], "cross")
    # The forest set's transitions: 3 into the desert, 4 into the ice, 5 from
    # forest to forest (the second forest sub-theme).
    t["Environments/ForestTheme/ForestEnv3"] = environment("ForestEnv3", ["Forest", "Desert"], "transition")
    t["Environments/ForestTheme/ForestEnv4"] = environment("ForestEnv4", ["Forest", "Ice"], "transition")
    t["Environments/ForestTheme/ForestEnv5"] = environment("ForestEnv5", ["Forest", "Forest"], "transition")
    t["Environments/IceTheme/IceStartEnv"] = environment("IceStartEnv", ["Ice"], "start")
    t["Environments/IceTheme/IceEnv1"] = environment("IceEnv1", ["Ice"], "straight")
    t["Environments/IceTheme/IceEnv2"] = environment("IceEnv2", ["Ice"], "cross")
    t["Environments/IceTheme/IceEnv3"] = environment("IceEnv3", ["Ice", "Forest"], "transition")
    t["Environments/IceTheme/IceEnv4"] = environment("IceEnv4", ["Ice", "Desert"], "transition")
    t["Environments/DesertTheme/DesertStartEnv"] = environment("DesertStartEnv", ["Desert"], "start")
    t["Environments/DesertTheme/DesertEnv1"] = environment("DesertEnv1", ["Desert"], "straight")
    t["Environments/DesertTheme/DesertEnv2"] = environment("DesertEnv2", ["Desert"], "cross")
    t["Environments/DesertTheme/DesertEnv3"] = environment("DesertEnv3", ["Desert", "Forest"], "transition")
    t["Environments/DesertTheme/DesertEnv4"] = environment("DesertEnv4", ["Desert", "Ice"], "transition")
    t["Environments/DesertTheme/DesertEnv5"] = environment("DesertEnv5", ["Desert", "Forest"], "transition")
    return t


OBSTACLE_FIELDS = ["Barricade", "Bench", "Hydrant", "Pond", "PostBox", "TelephoneLine", "TrashCan", "Tree",
                   "WoodenLog", "Ramp", "SignDuck", "RampBlueLong", "RampBlueLongDown", "RampBlueLongPlatform",
                   "RampBlueLongUp", "RampBlueSmall", "RampBlueSmallDown", "RampBlueSmallUp", "RampPinkLong",
                   "RampPinkLongDown", "RampPinkLongPlatform", "RampPinkLongUp", "RampPinkSmall",
                   "RampPinkSmallDown", "RampPinkSmallUp"]


# Riding models by dinosaur number (tools/content/make_rider.py writes them).
DINOSAURS = ["Velociraptor", "Triceratops", "Dilophosaurus", "Spinosaurus", "Parasaurolophus",
             "Pachycephalosaurus", "Ankylosaurus", "TRex"]


# ---------------------------------------------------------------------------
# The rider's effects. Particle cones open about the emitter's forward axis.

def particles(**fields):
    return dict({"type": "ParticleSystem"}, **fields)


def player_effects():
    return [
        # Moved onto the bike at every run's start.
        node("Trail", comps=[{"type": "Trail", "time": 0.4, "width": 0.16, "minVertexDistance": 0.3,
                              "color": [1.0, 1.0, 1.0, 0.45]}]),
        # Follows the bike, turned to throw its glints up and ahead; one per coin.
        node("CoinParticles", comps=[particles(
            glyph="star", localSpace=True, colors=["#ffd54a", "#fff6b0", "#ffb300"],
            lifetime=[0.3, 0.45], speed=[2.0, 3.2], spread=28, radius=0.1, size=[0.6, 0.1],
            gravity=[0, -4, 0], drag=1.5, maxParticles=40)]),
        # Played where the rider falls into water; aimed up.
        node("Splash", rot=[-90, 0, 0], active=False, comps=[particles(
            colors=["#e6f6ffe6", "#7cc4f2e6", "#b9e3fbe6"], burst=40, lifetime=[0.7, 1.1],
            speed=[2.5, 5.0], spread=32, radius=0.3, size=[0.24, 0.1], gravity=[0, -9.8, 0],
            maxParticles=40)]),
        node("SplashMist", rot=[-90, 0, 0], active=False, comps=[particles(
            colors=["#ffffff80", "#dff3ff80"], burst=10, lifetime=[0.8, 1.2], speed=[0.5, 1.4],
            spread=80, radius=0.4, size=[0.6, 1.3], gravity=[0, -0.5, 0], drag=1.0,
            maxParticles=10)]),
    ]


def game_scene(templates):
    """The game scene: its managers and the templates they are configured with."""
    cloud_paths = sorted(p for p in templates if p.startswith("Clouds/"))
    manager = {"type": "GameManager", "SkyboxMaterial": "Sky", "SpecialObject": "Effects/SpecialWall",
               "goodBadModels": {"WaterModel": "Items/WaterItem", "FireModel": "Items/FireItem"},
               "Obstacles": {f: "Obstacles/" + f for f in OBSTACLE_FIELDS}}
    return node("Game", children=[
        node("PoolingManager", comps=[{"type": "PoolingManager"}]),
        node("LevelData", comps=[{"type": "KitTileLoader"}, {"type": "KitSegmentLoader"}]),
        node("TrkSegmentManager", comps=[{"type": "TrkSegmentManager"}]),
        node("GameCoinManager", comps=[{"type": "GameCoinManager", "CoinTemplate": "Coins/Coin",
                                        "SpecialCoinTemplate": "Coins/ShinyCoin"}]),
        node("Clouds", comps=[{"type": "Clouds", "CloudObjects": cloud_paths}]),
        # The light and air follow the theme the rider is in.
        node("ThemeSky", comps=[{"type": "ThemeSky"}]),
        # Touches and drags become swipes for the rider; false picks the default recogniser.
        node("InputManager", comps=[{"type": "InputManager", "useSwipeMethod1": False}]),
        # The pose the camera glides to when a run starts. The follow starts at
        # the chase distance, so the glide hands over without a jump.
        node("Main Camera", pos=[0, 1.89, -9.67848], rot=[12.54398, 0, 0],
             comps=[{"type": "Camera", "fieldOfView": 45, "near": 0.1, "far": 300},
                    {"type": "csSmoothFollow", "TargetDistance": 4},
                    # The music plays here.
                    {"type": "AudioSource", "loop": True}]),
        # The rider's controller; it makes the rider model and its shadow for each run.
        node("Player", comps=[{"type": "GamePlayer", "ShadowTemplate": "Effects/BlobShadow",
                               "RiderTemplates": ["ToonDinosaurs/" + d for d in DINOSAURS],
                               "trailEmmiter": "Trail", "CoinParticles": "CoinParticles",
                               "SplashParticles": ["Splash", "SplashMist"]}],
             children=player_effects()),
        # Its first two sources are the one-shot and the rising-pitch voices.
        node("AudioManager", comps=[{"type": "AudioSource"}, {"type": "AudioSource"}, {"type": "AudioManager"}]),
        # The game's clips, made at start-up from the sound recipes.
        node("GameAudioController", comps=[{"type": "GameAudioController", "SoundRecipes": "Audio/SoundRecipes",
                                            "StandardUIClick": "Click", "Coins": "Coin",
                                            "Jumps": ["Jump1", "Jump2", "Jump3"],
                                            "Dodges": ["Dodge1", "Dodge2", "Dodge3"], "MainMusic": "MainTheme"}]),
        node("AdManager", comps=[{"type": "AdManager", "adsDifferenceTime": 60}]),
        # The local provider's advert, over everything while it shows.
        {"name": "HouseAdvert", "template": "UI/HouseAdvert"},
        # The popups over a run (layouts: tools/content/make_ui_popups.py) and the
        # helper behind the video buttons.
        {"name": "GameOverPopUp", "template": "UI/GameOverPopUp"},
        {"name": "RevivePopUp", "template": "UI/RevivePopUp"},
        {"name": "MenuNotEnoughCoins", "template": "UI/MenuNotEnoughCoins"},
        node("VideoRewardHelper", comps=[{"type": "VideoRewardHelper"}]),
        # The dinosaur models by number: riding ones for the player, idle ones for the menus.
        node("DinosaurRosters", comps=[{"type": "BMXDinosaursManager"}, {"type": "IdleDinosaursManager"}]),
        {"name": "MenuDinosaursSelect", "template": "UI/MenuDinosaursSelect"},
        node("GameManager", comps=[manager]),
        # The menu manager with its screens, laid out by tools/content/make_ui.py.
        {"name": "Menus", "template": "UI/Menus"},
    ])


def all_templates():
    t = {}
    for name, tpl in obstacle_templates().items():
        t["Obstacles/" + name] = tpl
    t["Items/WaterItem"] = water_item()
    t["Items/FireItem"] = fire_item()
    t["Coins/Coin"] = coin("Coin", "#f5c21b", "#d9a514", "#ffe27a")
    # White gold: a pale face in a bright gold rim, so a ring of them glints.
    t["Coins/ShinyCoin"] = coin("ShinyCoin", "#fff7d1", "#ffd23a", "#ffffff")
    for name, tpl in clouds().items():
        t["Clouds/" + name] = tpl
    t["Effects/BlobShadow"] = blob_shadow()
    t["Effects/SpecialWall"] = special_wall()
    t.update(environment_templates())
    for field in OBSTACLE_FIELDS:
        assert "Obstacles/" + field in t, field
    t["Scenes/Game"] = game_scene(t)
    return t


def main():
    templates = all_templates()
    for path, tpl in sorted(templates.items()):
        write_json(path, tpl)
    print(f"wrote {len(templates)} templates")


if __name__ == "__main__":
    main()
