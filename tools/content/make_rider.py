#!/usr/bin/env python3
"""Writes the dinosaur templates: a riding model (dinosaur on a BMX, with every
clip the rider's animation asks for) and a standing idle model for the menus,
for each of the eight dinosaurs.

    ToonDinosaurs/<Name>                  riding model
    ToonDinosaurs/IdleAnimations/<Name>   idle model

Every species shares one rig, so one set of clips drives them all; only the
colours and the head, back and tail pieces differ. Deterministic: no random
draws, so a rerun writes the same bytes. Run from anywhere:
    python3 tools/content/make_rider.py
"""
import math
import sys

sys.dont_write_bytecode = True
from common import write_json  # noqa: E402

# Rotations are Euler degrees (z, x, y). A positive x turn tips +z down (nose
# down), a positive z turn leans the top to -x (left), a positive y turn swings
# +z towards +x (right).

WHEEL_R = 0.3
BACK_AXLE = (0, WHEEL_R, -0.46)
FRONT_AXLE = (0, WHEEL_R, 0.5)
CRANK = (0, 0.3, 0.0)
SEAT = (0, 0.66, -0.14)
HEAD_TUBE = (0, 0.64, 0.38)
HIPS = (0, 0.76, -0.14)       # the Body pivot when riding
IDLE_HIPS = (0, 0.52, 0.0)    # the Body pivot when standing

TYRE, METAL, GRIP = "#26272b", "#b9bec6", "#3a3b40"
EYE_WHITE, EYE_DARK, TOOTH = "#ffffff", "#1c1c22", "#fff8e1"


# ---------------------------------------------------------------- node helpers

def shape(kind, size, color, offset=None, rotation=None, roundness=None):
    c = {"type": "Shape", "shape": kind, "size": list(size), "color": color}
    if offset is not None:
        c["offset"] = list(offset)
    if rotation is not None:
        c["rotation"] = list(rotation)
    if roundness is not None:
        c["roundness"] = roundness
    return c


def node(name, pos=None, rot=None, scale=None, comps=None, children=None):
    n = {"name": name}
    if pos is not None:
        n["position"] = list(pos)
    if rot is not None:
        n["rotation"] = list(rot)
    if scale is not None:
        n["scale"] = list(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(name, kind, size, color, pos=(0, 0, 0), rot=None, **kw):
    return node(name, pos=pos, rot=rot, comps=[shape(kind, size, color, **kw)])


def tube(name, a, b, thickness, color):
    """A box from point a to point b in the yz plane (x taken from a)."""
    dy, dz = b[1] - a[1], b[2] - a[2]
    length = math.hypot(dy, dz)
    mid = (a[0], (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)
    return mesh(name, "box", [thickness, thickness, length], color, pos=mid,
                rot=[-math.degrees(math.atan2(dy, dz)), 0, 0])


# ---------------------------------------------------------------- species

SPECIES = [
    # name, skin, belly, accent, bike, head size, arm length, extras
    ("Velociraptor", "#58b84a", "#d9ecb0", "#2f7d32", "#e53935", 0.9, 1.0, "claws"),
    ("Triceratops", "#e39a4e", "#f6d7a8", "#8a4f1e", "#1e88e5", 1.1, 0.9, "horns"),
    ("Dilophosaurus", "#a8c63f", "#edf2b5", "#d8432f", "#8e24aa", 1.0, 1.0, "double_crest"),
    ("Spinosaurus", "#3f9e93", "#cdebe2", "#e8643a", "#fdd835", 1.0, 1.0, "sail"),
    ("Parasaurolophus", "#8f6ccb", "#e3d6f5", "#f0a33a", "#43a047", 1.0, 1.0, "tube_crest"),
    ("Pachycephalosaurus", "#b57b4b", "#f0d8bb", "#6d4c41", "#00acc1", 1.0, 1.0, "dome"),
    ("Ankylosaurus", "#7f8f3d", "#dfe3a8", "#5b5137", "#fb8c00", 1.0, 0.85, "armour"),
    ("TRex", "#c4563e", "#f3cdb8", "#6e2a1c", "#3949ab", 1.5, 0.45, "tiny_arms"),
]


def eye(side, x, skin):
    return node(f"Eye{side}", pos=[x, 0.06, 0.07], children=[
        mesh("White", "sphere", [0.07, 0.08, 0.07], EYE_WHITE),
        mesh("Pupil", "sphere", [0.04, 0.05, 0.03], EYE_DARK, pos=[0, 0, 0.03]),
        mesh("Lid", "sphere", [0.08, 0.04, 0.08], skin, pos=[0, 0.04, -0.005]),
    ])


def head_pieces(extras, skin, belly, accent):
    """Species pieces on the head; the head's origin is its middle, snout along +z."""
    if extras == "horns":
        return [
            mesh("Frill", "disc", [0.72, 0.03, 0.6], accent, pos=[0, 0.14, -0.16], rot=[-65, 0, 0]),
            mesh("FrillRim", "torus", [0.72, 0.04, 0.6], belly, pos=[0, 0.14, -0.165], rot=[-65, 0, 0],
                 roundness=0.1),
            mesh("BrowHornLeft", "cone", [0.06, 0.34, 0.06], TOOTH, pos=[-0.08, 0.2, 0.1], rot=[55, 0, 12]),
            mesh("BrowHornRight", "cone", [0.06, 0.34, 0.06], TOOTH, pos=[0.08, 0.2, 0.1], rot=[55, 0, -12]),
            mesh("NoseHorn", "cone", [0.06, 0.16, 0.06], TOOTH, pos=[0, 0.07, 0.28], rot=[25, 0, 0]),
            mesh("Beak", "cone", [0.1, 0.1, 0.08], accent, pos=[0, -0.05, 0.3], rot=[100, 0, 0]),
        ]
    if extras == "double_crest":
        return [mesh(f"Crest{side}", "disc", [0.22, 0.03, 0.4], accent, pos=[x, 0.16, 0.04], rot=[0, 0, 90 + s * 10])
                for side, x, s in (("Left", -0.05, -1), ("Right", 0.05, 1))]
    if extras == "tube_crest":
        return [mesh("Crest", "capsule", [0.11, 0.56, 0.11], accent, pos=[0, 0.2, -0.22], rot=[-62, 0, 0]),
                mesh("CrestTip", "sphere", [0.12, 0.12, 0.12], belly, pos=[0, 0.33, -0.46])]
    if extras == "dome":
        return [
            mesh("Dome", "sphere", [0.34, 0.3, 0.34], accent, pos=[0, 0.16, -0.02]),
            mesh("DomeRing", "torus", [0.34, 0.04, 0.34], belly, pos=[0, 0.08, -0.02], roundness=0.1),
            mesh("KnobLeft", "cone", [0.04, 0.06, 0.04], belly, pos=[-0.12, 0.06, -0.1], rot=[0, 0, 40]),
            mesh("KnobRight", "cone", [0.04, 0.06, 0.04], belly, pos=[0.12, 0.06, -0.1], rot=[0, 0, -40]),
        ]
    if extras == "sail":
        return [mesh("Snout", "rounded_box", [0.1, 0.08, 0.26], skin, pos=[0, -0.04, 0.32], roundness=0.04),
                mesh("Bump", "sphere", [0.06, 0.06, 0.08], accent, pos=[0, 0.1, 0.08])]
    if extras == "armour":
        return [mesh(f"Spike{side}", "cone", [0.05, 0.1, 0.05], belly, pos=[x, 0.06, -0.12], rot=[0, 0, -x * 900])
                for side, x in (("Left", -0.1), ("Right", 0.1))]
    return []


def back_pieces(extras, accent, belly):
    """Species pieces on the torso; its origin is at the hips, the back along +y/+z."""
    if extras == "sail":
        return [mesh("Sail", "disc", [0.62, 0.05, 0.8], accent, pos=[0, 0.42, 0.0], rot=[-35, 0, 90]),
                mesh("SailRim", "torus", [0.62, 0.03, 0.8], belly, pos=[0, 0.42, 0.0], rot=[-35, 0, 90],
                     roundness=0.05)]
    if extras == "armour":
        plates = []
        for i in range(3):
            plates.append(mesh(f"Plate{i}", "rounded_box", [0.46, 0.07, 0.18], accent,
                               pos=[0, 0.3 + 0.05 * i, -0.02 + 0.12 * i], rot=[-35, 0, 0], roundness=0.03))
            for side, x in (("Left", -0.26), ("Right", 0.26)):
                plates.append(mesh(f"Spike{i}{side}", "cone", [0.07, 0.16, 0.07], belly,
                                   pos=[x, 0.25 + 0.05 * i, 0.12 * i], rot=[0, 0, -x * 300]))
        return plates
    if extras == "claws":
        # A raptor's feathered back: a ridge of accent quills.
        return [mesh(f"Quill{i}", "cone", [0.05, 0.14, 0.03], accent, pos=[0, 0.36 - 0.07 * i, -0.04 - 0.06 * i],
                     rot=[-60, 0, 0]) for i in range(3)]
    return []


def tail_pieces(extras, accent):
    if extras == "armour":
        return [mesh("Club", "sphere", [0.3, 0.2, 0.26], accent, pos=[0, 0, -0.66]),
                mesh("ClubKnobs", "sphere", [0.38, 0.12, 0.14], accent, pos=[0, 0, -0.64])]
    if extras == "sail":
        return [mesh("TailFin", "disc", [0.16, 0.015, 0.4], accent, pos=[0, 0.06, -0.3], rot=[0, 0, 90])]
    return []


def dinosaur_body(sp, standing):
    """The Body pivot (at the hips) with torso, neck and head, tail, arms and legs."""
    name, skin, belly, accent, _bike, head_size, arm_len, extras = sp
    slim = 0.85 if extras == "claws" else 1.0
    bulky = 1.2 if extras in ("armour", "horns") else 1.0
    w = 0.34 * slim * bulky
    torso = node("Torso", comps=[shape("sphere", [w, 0.44, 0.5 * bulky], skin, offset=[0, 0.18, 0.06],
                                       rotation=[40 if not standing else 20, 0, 0])],
                 children=[mesh("Belly", "sphere", [w * 0.8, 0.34, 0.3], belly, pos=[0, 0.14, 0.18],
                                rot=[40 if not standing else 20, 0, 0])] + back_pieces(extras, accent, belly))

    hs = head_size
    jaw = []
    if extras != "horns":
        jaw = [mesh(f"Tooth{i}", "cone", [0.025, 0.04, 0.025], TOOTH, pos=[-0.06 + 0.04 * i, -0.07 * hs, 0.18 * hs],
                    rot=[180, 0, 0]) for i in range(4)]
    head = node("Head", pos=[0, 0.1, 0.1], scale=[hs, hs, hs], children=[
        mesh("Skull", "sphere", [0.24, 0.22, 0.3], skin, pos=[0, 0.02, 0.02]),
        mesh("Snout", "rounded_box", [0.18, 0.12, 0.22], skin, pos=[0, -0.02, 0.16], roundness=0.05),
        mesh("Jaw", "rounded_box", [0.16, 0.04, 0.2], belly, pos=[0, -0.08, 0.14], roundness=0.02),
        mesh("NostrilLeft", "sphere", [0.02, 0.02, 0.02], EYE_DARK, pos=[-0.04, 0.03, 0.27]),
        mesh("NostrilRight", "sphere", [0.02, 0.02, 0.02], EYE_DARK, pos=[0.04, 0.03, 0.27]),
        eye("Left", -0.1, skin),
        eye("Right", 0.1, skin),
    ] + jaw + head_pieces(extras, skin, belly, accent))
    neck = node("Neck", pos=[0, 0.36, 0.2 if not standing else 0.12], children=[
        mesh("NeckShape", "capsule", [0.14, 0.22, 0.14], skin, pos=[0, 0.04, 0.03], rot=[30, 0, 0]),
        head,
    ])

    tail = node("Tail", pos=[0, 0.1, -0.18], rot=[-15 if standing else 10, 0, 0], children=[
        mesh("TailShape", "cone", [0.2 * bulky, 0.7, 0.16], skin, pos=[0, 0, -0.32], rot=[-90, 0, 0]),
        mesh("TailStripe", "cone", [0.1, 0.3, 0.08], accent, pos=[0, 0.04, -0.5], rot=[-90, 0, 0]),
    ] + tail_pieces(extras, accent))

    arms = []
    for side, x in (("Left", -1), ("Right", 1)):
        claws = [mesh(f"Claw{i}", "cone", [0.02, 0.05, 0.02], TOOTH, pos=[x * 0.01 * (i - 1), 0, 0.04], rot=[90, 0, 0])
                 for i in range(3)]
        hand = node("Hand", pos=[0, 0, 0.28 * arm_len], children=[
            mesh("Palm", "sphere", [0.07, 0.06, 0.07], skin)] + claws)
        arms.append(node(f"Arm{side}", pos=[x * (w / 2 - 0.02), 0.3, 0.18],
                         rot=[45 if standing else 25, x * -8, 0],
                         children=[mesh("Upper", "capsule", [0.07, 0.3 * arm_len, 0.07], skin,
                                        pos=[0, 0, 0.14 * arm_len], rot=[90, 0, 0]), hand]))

    legs = []
    leg_len = 0.5 if not standing else 0.5
    for side, x in (("Left", -1), ("Right", 1)):
        foot_kids = [mesh("FootShape", "rounded_box", [0.12, 0.06, 0.2], accent, pos=[0, 0, 0.05], roundness=0.03)]
        if extras == "claws":
            # The sickle claw, raised off the ground.
            foot_kids.append(mesh("Sickle", "cone", [0.045, 0.16, 0.045], TOOTH, pos=[x * 0.045, 0.07, 0.1],
                                  rot=[50, 0, 0]))
        legs.append(node(f"Leg{side}", pos=[x * (w / 2 - 0.03), 0.02, 0],
                         rot=[0, 0, 0] if standing else [-30, 0, 0],
                         children=[
                             # A drumstick thigh: the legs of a dinosaur, not of a heron.
                             mesh("Thigh", "sphere", [0.17 * bulky, 0.3, 0.24 * bulky], skin, pos=[0, -0.08, 0.03]),
                             mesh("Shin", "capsule", [0.11 * bulky, leg_len * 0.62, 0.11 * bulky], skin,
                                  pos=[0, -leg_len * 0.58, -0.02]),
                             node("Foot", pos=[0, -leg_len + 0.03, 0], children=foot_kids),
                         ]))

    return node("Body", pos=list(IDLE_HIPS if standing else HIPS), children=[torso, neck, tail] + arms + legs)


def wheel(name, axle, color):
    spokes = [mesh(f"Spoke{i}", "box", [0.015, 2 * WHEEL_R - 0.06, 0.02], METAL, rot=[i * 45, 0, 0]) for i in range(4)]
    return node(name, pos=list(axle), children=[
        mesh("Tyre", "torus", [2 * WHEEL_R, 0.08, 2 * WHEEL_R], TYRE, rot=[0, 0, 90], roundness=0.14),
        mesh("Rim", "torus", [2 * WHEEL_R - 0.08, 0.03, 2 * WHEEL_R - 0.08], color, rot=[0, 0, 90], roundness=0.06),
        mesh("Hub", "cylinder", [0.07, 0.12, 0.07], METAL, rot=[0, 0, 90]),
        mesh("Valve", "box", [0.02, 0.04, 0.02], color, pos=[0, WHEEL_R - 0.06, 0]),
    ] + spokes)


def bike(color):
    frame = [
        tube("DownTube", CRANK, HEAD_TUBE, 0.05, color),
        tube("TopTube", (0, SEAT[1] - 0.04, SEAT[2] + 0.02), (0, HEAD_TUBE[1] - 0.02, HEAD_TUBE[2]), 0.045, color),
        tube("SeatTube", CRANK, SEAT, 0.05, color),
        tube("ChainStayLeft", (-0.05, CRANK[1], CRANK[2]), BACK_AXLE, 0.035, color),
        tube("ChainStayRight", (0.05, CRANK[1], CRANK[2]), BACK_AXLE, 0.035, color),
        tube("SeatStay", (0, SEAT[1] - 0.06, SEAT[2] - 0.01), BACK_AXLE, 0.035, color),
        tube("Fork", HEAD_TUBE, FRONT_AXLE, 0.04, METAL),
        mesh("Seat", "rounded_box", [0.12, 0.05, 0.24], GRIP, pos=[0, SEAT[1] + 0.03, SEAT[2] - 0.02], roundness=0.03),
        mesh("Number", "disc", [0.2, 0.01, 0.16], "#ffffff", pos=[0, HEAD_TUBE[1] + 0.02, HEAD_TUBE[2] + 0.08],
             rot=[-80, 0, 0]),
    ]
    bars = node("Bars", pos=[0, HEAD_TUBE[1] + 0.02, HEAD_TUBE[2]], children=[
        mesh("Stem", "cylinder", [0.04, 0.14, 0.04], METAL, pos=[0, 0.07, 0]),
        mesh("Bar", "cylinder", [0.035, 0.56, 0.035], METAL, pos=[0, 0.14, -0.04], rot=[0, 0, 90]),
        mesh("Cross", "cylinder", [0.025, 0.3, 0.025], METAL, pos=[0, 0.2, -0.04], rot=[0, 0, 90]),
        mesh("GripLeft", "cylinder", [0.05, 0.12, 0.05], GRIP, pos=[-0.26, 0.14, -0.04], rot=[0, 0, 90]),
        mesh("GripRight", "cylinder", [0.05, 0.12, 0.05], GRIP, pos=[0.26, 0.14, -0.04], rot=[0, 0, 90]),
    ])
    crank = node("Crank", pos=list(CRANK), children=[
        mesh("Sprocket", "cylinder", [0.16, 0.02, 0.16], METAL, pos=[0.06, 0, 0], rot=[0, 0, 90]),
        mesh("ArmLeft", "box", [0.025, 0.16, 0.03], METAL, pos=[-0.08, 0.08, 0]),
        mesh("ArmRight", "box", [0.025, 0.16, 0.03], METAL, pos=[0.08, -0.08, 0]),
        mesh("PedalLeft", "box", [0.1, 0.025, 0.07], GRIP, pos=[-0.13, 0.16, 0]),
        mesh("PedalRight", "box", [0.1, 0.025, 0.07], GRIP, pos=[0.13, -0.16, 0]),
    ])
    return node("Bike", children=frame + [bars, crank, wheel("WheelBack", BACK_AXLE, color),
                                         wheel("WheelFront", FRONT_AXLE, color)])


# ---------------------------------------------------------------- clips

# Every channel any clip animates, with its rest value. Each clip keys all of
# them (the missing ones at rest), so a clip that takes over abruptly (a play
# rather than a fade) leaves no part where the previous clip had put it.
BODY = "Rig/Body"
REST = {
    ("Rig", "position"): (0, 0, 0),
    ("Rig", "rotation"): (0, 0, 0),
    ("Rig/Bike", "rotation"): (0, 0, 0),
    ("Rig/Bike/Bars", "rotation"): (0, 0, 0),
    ("Rig/Bike/Crank", "rotation"): (0, 0, 0),
    ("Rig/Bike/WheelBack", "rotation"): (0, 0, 0),
    ("Rig/Bike/WheelFront", "rotation"): (0, 0, 0),
    (BODY, "position"): HIPS,
    (BODY, "rotation"): (0, 0, 0),
    (BODY + "/Neck", "rotation"): (0, 0, 0),
    (BODY + "/Neck/Head", "rotation"): (0, 0, 0),
    (BODY + "/Tail", "rotation"): (10, 0, 0),
    (BODY + "/ArmLeft", "rotation"): (25, 8, 0),
    (BODY + "/ArmRight", "rotation"): (25, -8, 0),
    (BODY + "/LegLeft", "rotation"): (-30, 0, 0),
    (BODY + "/LegRight", "rotation"): (-30, 0, 0),
}


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


class Clip:
    def __init__(self, name, length, loop=False, rest=None):
        self.name, self.length, self.loop = name, length, loop
        self.rest = rest or REST
        self.curves = {}  # (part, channel) -> [(t, value)]

    def keys(self, part, channel, pairs, relative=True):
        """Keys as (t, value); relative values are added to the rest value."""
        base = self.rest.get((part, channel), (0, 0, 0))
        self.curves[(part, channel)] = [(t, add(base, v) if relative else tuple(v)) for t, v in pairs]
        return self

    def to_json(self):
        tracks = {}
        for (part, channel), rest in self.rest.items():
            pairs = self.curves.get((part, channel), [(0, rest)])
            track = tracks.setdefault(part, {})
            for t, v in pairs:
                track.setdefault(round(t, 4), {})[channel] = [round(c, 4) for c in v]
        out = []
        for part, by_time in tracks.items():
            keys = []
            for t in sorted(by_time):
                k = {"t": t}
                for channel in ("position", "rotation", "scale"):
                    if channel in by_time[t]:
                        k[channel] = by_time[t][channel]
                keys.append(k)
            out.append({"part": part, "keys": keys})
        return {"name": self.name, "length": self.length, "loop": self.loop, "tracks": out}


def pedal(clip, turns=1.0, legs=True):
    """Wheels and crank turning over the clip, legs pumping with the crank."""
    L = clip.length
    spin = 360 * turns
    for part in ("Rig/Bike/WheelBack", "Rig/Bike/WheelFront"):
        clip.keys(part, "rotation", [(0, (0, 0, 0)), (L / 2, (spin, 0, 0)), (L, (2 * spin, 0, 0))])
    clip.keys("Rig/Bike/Crank", "rotation", [(0, (0, 0, 0)), (L / 2, (spin / 2, 0, 0)), (L, (spin, 0, 0))])
    if legs:
        n = max(1, int(round(turns)))
        steps = [(L * i / (2 * n), ((18 if i % 2 == 0 else -18), 0, 0)) for i in range(2 * n + 1)]
        clip.keys(BODY + "/LegLeft", "rotation", steps)
        clip.keys(BODY + "/LegRight", "rotation", [(t, (-v[0], 0, 0)) for t, v in steps])
    return clip


def coast(clip):
    """Wheels rolling on without pedalling (in the air)."""
    L = clip.length
    for part in ("Rig/Bike/WheelBack", "Rig/Bike/WheelFront"):
        clip.keys(part, "rotation", [(0, (0, 0, 0)), (L, (360 * L / 0.5, 0, 0))])
    return clip


def riding_clips():
    clips = []

    # Seated on the bike in the menus: breathing, tail and head at ease.
    idle = Clip("idle", 2.4, loop=True)
    idle.keys(BODY, "position", [(0, (0, 0, 0)), (1.2, (0, 0.015, 0)), (2.4, (0, 0, 0))])
    idle.keys(BODY + "/Tail", "rotation", [(0, (0, -8, 0)), (1.2, (0, 8, 0)), (2.4, (0, -8, 0))])
    idle.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.8, (-6, 10, 0)), (1.8, (-4, -8, 0)),
                                                 (2.4, (0, 0, 0))])
    clips.append(idle)

    run = pedal(Clip("run", 0.6, loop=True), turns=1.0)
    run.keys(BODY, "position", [(0, (0, 0, 0)), (0.15, (0, 0.02, 0)), (0.3, (0, 0, 0)), (0.45, (0, 0.02, 0)),
                                (0.6, (0, 0, 0))])
    run.keys(BODY, "rotation", [(0, (0, 0, 3)), (0.3, (0, 0, -3)), (0.6, (0, 0, 3))])
    run.keys(BODY + "/Tail", "rotation", [(0, (0, -10, 0)), (0.3, (0, 10, 0)), (0.6, (0, -10, 0))])
    run.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.15, (4, 0, 0)), (0.3, (0, 0, 0)),
                                                (0.45, (4, 0, 0)), (0.6, (0, 0, 0))])
    clips.append(run)

    look = pedal(Clip("head turn", 1.0), turns=1.5)
    look.keys(BODY + "/Neck", "rotation", [(0, (0, 0, 0)), (0.3, (0, -75, 0)), (0.7, (0, -75, 0)), (1.0, (0, 0, 0))])
    look.keys(BODY, "rotation", [(0, (0, 0, 0)), (0.3, (0, -12, 0)), (0.7, (0, -12, 0)), (1.0, (0, 0, 0))])
    clips.append(look)

    for side, s in (("left", 1), ("right", -1)):
        turn = pedal(Clip("turn " + side, 0.45), turns=0.75)
        lean = [(0, (0, 0, 0)), (0.15, (0, 0, s * 18)), (0.27, (0, 0, s * 18)), (0.45, (0, 0, 0))]
        turn.keys("Rig", "rotation", lean)
        turn.keys("Rig/Bike/Bars", "rotation", [(0, (0, 0, 0)), (0.12, (0, -s * 16, 0)), (0.3, (0, -s * 6, 0)),
                                                 (0.45, (0, 0, 0))])
        turn.keys(BODY, "rotation", [(t, (0, -v[2] * 0.4, v[2] * 0.5)) for t, v in lean])
        turn.keys(BODY + "/Tail", "rotation", [(0, (0, 0, 0)), (0.2, (0, s * 25, 0)), (0.45, (0, 0, 0))])
        clips.append(turn)

    # A jump: nose up off the lip, a tuck at the top, level for the landing.
    jump1 = coast(Clip("jump1", 0.8))
    jump1.keys("Rig", "rotation", [(0, (0, 0, 0)), (0.2, (-16, 0, 0)), (0.5, (-4, 0, 0)), (0.8, (6, 0, 0))])
    jump1.keys(BODY, "position", [(0, (0, 0, 0)), (0.25, (0, -0.08, 0.03)), (0.6, (0, -0.08, 0.03)), (0.8, (0, -0.02, 0))])
    jump1.keys(BODY, "rotation", [(0, (0, 0, 0)), (0.25, (22, 0, 0)), (0.6, (22, 0, 0)), (0.8, (8, 0, 0))])
    for leg in ("LegLeft", "LegRight"):
        jump1.keys(BODY + "/" + leg, "rotation", [(0, (0, 0, 0)), (0.25, (-35, 0, 0)), (0.6, (-35, 0, 0)), (0.8, (-10, 0, 0))])
    jump1.keys(BODY + "/Tail", "rotation", [(0, (0, 0, 0)), (0.3, (20, 0, 0)), (0.8, (5, 0, 0))])
    clips.append(jump1)

    # The double jump: a tail whip, the whole bike spun round under the rider.
    jump2 = coast(Clip("jump2", 0.8))
    jump2.keys("Rig/Bike", "rotation", [(0, (0, 0, 0)), (0.15, (0, 0, 0)), (0.6, (0, 360, 0)), (0.8, (0, 360, 0))])
    jump2.keys(BODY, "position", [(0, (0, 0, 0)), (0.15, (0, 0.12, 0)), (0.6, (0, 0.12, 0)), (0.8, (0, 0, 0))])
    jump2.keys(BODY + "/ArmLeft", "rotation", [(0, (0, 0, 0)), (0.2, (-60, -30, 0)), (0.55, (-60, -30, 0)), (0.8, (0, 0, 0))])
    jump2.keys(BODY + "/ArmRight", "rotation", [(0, (0, 0, 0)), (0.2, (-60, 30, 0)), (0.55, (-60, 30, 0)), (0.8, (0, 0, 0))])
    jump2.keys(BODY + "/Tail", "rotation", [(0, (0, 0, 0)), (0.3, (-20, 30, 0)), (0.6, (-20, -30, 0)), (0.8, (0, 0, 0))])
    clips.append(jump2)

    # A bar spin with a whoop: bars round once, head thrown back.
    jump3 = coast(Clip("jump3", 0.8))
    jump3.keys("Rig/Bike/Bars", "rotation", [(0, (0, 0, 0)), (0.15, (0, 0, 0)), (0.55, (0, 360, 0)), (0.8, (0, 360, 0))])
    jump3.keys("Rig", "rotation", [(0, (0, 0, 0)), (0.3, (-10, 0, 0)), (0.8, (4, 0, 0))])
    for arm, s in (("ArmLeft", -1), ("ArmRight", 1)):
        jump3.keys(BODY + "/" + arm, "rotation", [(0, (0, 0, 0)), (0.15, (-110, s * 20, 0)), (0.55, (-110, s * 20, 0)),
                                                  (0.8, (0, 0, 0))])
    jump3.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.2, (-30, 0, 0)), (0.55, (-30, 0, 0)), (0.8, (0, 0, 0))])
    clips.append(jump3)

    # Falling: nose dipping, legs braced for the landing; loops until it lands.
    drop = coast(Clip("drop", 0.6, loop=True))
    drop.keys("Rig", "rotation", [(0, (8, 0, 0)), (0.3, (10, 0, 0)), (0.6, (8, 0, 0))])
    drop.keys(BODY, "position", [(0, (0, 0.05, -0.03)), (0.3, (0, 0.07, -0.03)), (0.6, (0, 0.05, -0.03))])
    drop.keys(BODY, "rotation", [(0, (-8, 0, 0)), (0.6, (-8, 0, 0))])
    for leg in ("LegLeft", "LegRight"):
        drop.keys(BODY + "/" + leg, "rotation", [(0, (10, 0, 0)), (0.6, (10, 0, 0))])
    drop.keys(BODY + "/Tail", "rotation", [(0, (-15, -10, 0)), (0.3, (-15, 10, 0)), (0.6, (-15, -10, 0))])
    clips.append(drop)

    # Slides keep everything under the duck bars (below 0.6): 0.9 s, about
    # as long as a slide lasts.
    def slide(name, rig_rot, body_pos, body_rot, neck_rot, tail_rot=(0, 0, 0)):
        c = coast(Clip(name, 0.9))
        hold = lambda v: [(0, (0, 0, 0)), (0.15, v), (0.7, v), (0.9, (0, 0, 0))]  # noqa: E731
        c.keys("Rig", "rotation", hold(rig_rot))
        c.keys(BODY, "position", hold(body_pos))
        c.keys(BODY, "rotation", hold(body_rot))
        c.keys(BODY + "/Neck", "rotation", hold(neck_rot))
        c.keys(BODY + "/Tail", "rotation", hold(tail_rot))
        return c

    clips.append(slide("slide1", (0, 0, 0), (0, -0.12, -0.2), (-70, 0, 0), (40, 0, 0), (60, 0, 0)))  # limbo, leaning back
    clips.append(slide("slide2", (0, 0, 0), (0, -0.14, 0.08), (62, 0, 0), (-45, 0, 0)))  # flat on the belly
    clips.append(slide("slide3", (0, 0, 55), (0, -0.05, 0), (0, 0, -20), (0, 0, -25)))   # laid over in a skid

    stumble = pedal(Clip("stumble", 0.5), turns=0.5, legs=False)
    stumble.keys("Rig", "rotation", [(0, (0, 0, 0)), (0.08, (0, 6, 10)), (0.2, (0, -5, -9)), (0.32, (0, 3, 5)),
                                     (0.5, (0, 0, 0))])
    stumble.keys(BODY, "rotation", [(0, (0, 0, 0)), (0.1, (-18, 0, 8)), (0.25, (10, 0, -6)), (0.5, (0, 0, 0))])
    for arm, s in (("ArmLeft", -1), ("ArmRight", 1)):
        stumble.keys(BODY + "/" + arm, "rotation", [(0, (0, 0, 0)), (0.1, (-80, s * 40, 0)), (0.3, (-40, s * 20, 0)),
                                                    (0.5, (0, 0, 0))])
    stumble.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.1, (-20, 15, 0)), (0.3, (10, -10, 0)),
                                                    (0.5, (0, 0, 0))])
    clips.append(stumble)

    # The crash: the bike stops dead and falls on its side; the rider goes over
    # the bars in a tumble and lands sprawled ahead of it.
    crash = Clip("crash1", 1.2)
    crash.keys("Rig/Bike", "rotation", [(0, (0, 0, 0)), (0.15, (-25, 0, 0)), (0.5, (0, 0, 20)), (0.75, (0, 0, 85)),
                                        (1.2, (0, 0, 88))])
    crash.keys("Rig/Bike/Bars", "rotation", [(0, (0, 0, 0)), (0.5, (0, 50, 0)), (1.2, (0, 60, 0))])
    crash.keys("Rig/Bike/WheelFront", "rotation", [(0, (0, 0, 0)), (1.2, (900, 0, 0))])
    crash.keys("Rig/Bike/WheelBack", "rotation", [(0, (0, 0, 0)), (1.2, (300, 0, 0))])
    crash.keys(BODY, "position", [(0, (0, 0, 0)), (0.25, (0, 0.45, 0.7)), (0.55, (0, 0.2, 1.3)), (0.8, (0, -0.55, 1.6)),
                                  (1.0, (0, -0.6, 1.75)), (1.2, (0, -0.6, 1.8))])
    # Over once and down on its side, the tail along the ground.
    crash.keys(BODY, "rotation", [(0, (0, 0, 0)), (0.25, (120, 0, 0)), (0.55, (250, 0, 20)), (0.8, (360, 0, 50)),
                                  (1.0, (360, 0, 85)), (1.2, (360, 0, 90))])
    for arm, s in (("ArmLeft", -1), ("ArmRight", 1)):
        crash.keys(BODY + "/" + arm, "rotation", [(0, (0, 0, 0)), (0.25, (-120, s * 50, 0)), (0.8, (-60, s * 70, 0)),
                                                  (1.2, (-40, s * 80, 0))])
    for leg, s in (("LegLeft", -1), ("LegRight", 1)):
        crash.keys(BODY + "/" + leg, "rotation", [(0, (0, 0, 0)), (0.3, (60, 0, s * 20)), (0.8, (30, 0, s * 35)),
                                                  (1.2, (30, 0, s * 35))])
    crash.keys(BODY + "/Tail", "rotation", [(0, (0, 0, 0)), (0.4, (-40, 30, 0)), (1.2, (-20, 10, 0))])
    crash.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.3, (-30, 0, 0)), (1.2, (10, 0, 20))])
    clips.append(crash)

    # The super boost: tucked low over the bars, pedalling flat out.
    basket = pedal(Clip("basket", 0.4, loop=True), turns=1.0)
    basket.keys(BODY, "position", [(0, (0, -0.05, 0.05)), (0.4, (0, -0.05, 0.05))])
    basket.keys(BODY, "rotation", [(0, (28, 0, 2)), (0.2, (28, 0, -2)), (0.4, (28, 0, 2))])
    basket.keys(BODY + "/Neck", "rotation", [(0, (-25, 0, 0)), (0.4, (-25, 0, 0))])
    basket.keys(BODY + "/Tail", "rotation", [(0, (-20, 0, 0)), (0.4, (-20, 0, 0))])
    clips.append(basket)

    # The death rocket: brace, a shaking ride, and back upright.
    brace = [(BODY, "rotation", (20, 0, 0)), (BODY + "/Neck", "rotation", (-20, 0, 0)),
             (BODY + "/Tail", "rotation", (-25, 0, 0))]
    start = coast(Clip("DeathRocketStart", 0.5))
    end = coast(Clip("DeathRocketEnd", 0.5))
    for part, channel, v in brace:
        start.keys(part, channel, [(0, (0, 0, 0)), (0.5, v)])
        end.keys(part, channel, [(0, v), (0.5, (0, 0, 0))])
    start.keys("Rig", "rotation", [(0, (0, 0, 0)), (0.2, (-12, 0, 0)), (0.5, (-4, 0, 0))])
    end.keys("Rig", "rotation", [(0, (-4, 0, 0)), (0.5, (0, 0, 0))])
    ride = pedal(Clip("DeathRocketRide", 0.3, loop=True), turns=1.5, legs=False)
    for part, channel, v in brace:
        ride.keys(part, channel, [(0, v), (0.3, v)])
    ride.keys("Rig", "rotation", [(0, (-4, 0, 2)), (0.075, (-5, 0, -2)), (0.15, (-4, 0, 2)), (0.225, (-3, 0, -2)),
                                  (0.3, (-4, 0, 2))])
    clips += [start, ride, end]
    return clips


IDLE_REST = {
    (BODY, "position"): IDLE_HIPS,
    (BODY + "/Torso", "scale"): (1, 1, 1),
    (BODY + "/Neck/Head", "rotation"): (0, 0, 0),
    (BODY + "/Tail", "rotation"): (-15, 0, 0),
    (BODY + "/ArmLeft", "rotation"): (45, 8, 0),
    (BODY + "/ArmRight", "rotation"): (45, -8, 0),
}


def idle_clip():
    # Standing and breathing; a look round now and then.
    c = Clip("idle", 3.0, loop=True, rest=IDLE_REST)
    c.keys(BODY + "/Torso", "scale", [(0, (0, 0, 0)), (1.5, (0.04, 0.05, 0.03)), (3.0, (0, 0, 0))])
    c.keys(BODY, "position", [(0, (0, 0, 0)), (1.5, (0, 0.012, 0)), (3.0, (0, 0, 0))])
    c.keys(BODY + "/Neck/Head", "rotation", [(0, (0, 0, 0)), (0.9, (-5, 18, 0)), (1.6, (-5, 18, 0)),
                                             (2.4, (4, -10, 0)), (3.0, (0, 0, 0))])
    c.keys(BODY + "/Tail", "rotation", [(0, (0, -10, 0)), (1.5, (0, 10, 0)), (3.0, (0, -10, 0))])
    for arm, s in (("ArmLeft", 1), ("ArmRight", -1)):
        c.keys(BODY + "/" + arm, "rotation", [(0, (0, 0, 0)), (1.5, (-8, s * 4, 0)), (3.0, (0, 0, 0))])
    return c


# The rig is built at a comfortable working size and shrunk as a whole: the
# chase camera sits only about 1.1 above the road, so the rider has to stay
# well under that (about 0.8 to the top of the head) to leave the track ahead
# in view. No clip keys the rig's scale, so it holds through every clip.
RIG_SCALE = 0.6

# The menus turn an idle model by 260 degrees about y with the camera looking
# along about -x: a model built facing +z would show its back. Turned round
# (198 would look straight into the camera) and some 30 degrees short of
# that, it shows its face and its profile together.
IDLE_FACING = 168


def riding_model(sp):
    clips = riding_clips()
    names = [c.name for c in clips]
    assert len(set(names)) == len(names)
    return node(sp[0], comps=[
        {"type": "AnimationClips", "clips": [c.to_json() for c in clips]},
        {"type": "ClipPlayer", "play": "idle"},
        {"type": "Animator"},
    ], children=[node("Rig", scale=[RIG_SCALE] * 3,
                      children=[bike(sp[4]), dinosaur_body(sp, standing=False)])])


def idle_model(sp):
    return node(sp[0], comps=[
        {"type": "AnimationClips", "clips": [idle_clip().to_json()]},
        {"type": "ClipPlayer", "play": "idle"},
    ], children=[node("Rig", rot=[0, IDLE_FACING, 0], scale=[RIG_SCALE] * 3,
                      children=[dinosaur_body(sp, standing=True)])])


def main():
    count = 0
    for sp in SPECIES:
        write_json("ToonDinosaurs/" + sp[0], riding_model(sp))
        write_json("ToonDinosaurs/IdleAnimations/" + sp[0], idle_model(sp))
        count += 2
    print(f"wrote {count} dinosaur templates")


if __name__ == "__main__":
    main()
