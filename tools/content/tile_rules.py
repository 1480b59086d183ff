"""The content rules of the level data: where obstacles stand in the lanes, and
the placements a tile or segment may not have (dodge-only obstacles across
every lane, coins and items inside an obstacle, arc coins in the way).

Whether a segment can be ridden is the game's own route check
(`pedalosaur validate --routes --candidates -`), which rides it with the
player's motion; nothing here models the rider.
"""
CELL = 39.99
HALF = CELL / 2.0
LANES = (-1.5, 0.0, 1.5)

# Footprints relative to the obstacle's origin: (kind, z0, z1, extra).
SOLID_H = {"BARRICADE": (0.7, 0.125), "BENCH": (0.7, 0.3), "HYDRANT": (0.6, 0.225), "TRASH_CAN": (0.7, 0.3),
           "TELEPHONE_LINE": (0.5, 0.06), "POST_BOX": (1.5, 0.3), "TREE": (3.0, 0.25)}
DODGE_ONLY = {"POST_BOX", "TREE"}
KICKERS = {"RAMP_BLUE_SMALL": (3.0, 0.8), "RAMP_PINK_SMALL": (3.0, 0.8),
           "RAMP_BLUE_LONG": (6.0, 1.1), "RAMP_PINK_LONG": (6.0, 1.1)}
UPS = {"RAMP_BLUE_SMALL_UP": 4.0, "RAMP_PINK_SMALL_UP": 4.0, "RAMP_BLUE_LONG_UP": 8.0, "RAMP_PINK_LONG_UP": 8.0}
DOWNS = {"RAMP_BLUE_SMALL_DOWN": 4.0, "RAMP_PINK_SMALL_DOWN": 4.0, "RAMP_BLUE_LONG_DOWN": 8.0,
         "RAMP_PINK_LONG_DOWN": 8.0}
PLATFORMS = {"RAMP_BLUE_LONG_PLATFORM", "RAMP_PINK_LONG_PLATFORM"}
PLATFORM_LENGTH, PLATFORM_HEIGHT = 10.0, 1.2

# Collider boxes (half extents x, y range, half z) for the coin-placement check.
BOXES = {"BARRICADE": (0.6, 0.7, 0.125), "BENCH": (0.65, 0.7, 0.3), "HYDRANT": (0.25, 0.6, 0.225),
         "TRASH_CAN": (0.3, 0.7, 0.3), "TELEPHONE_LINE": (0.76, 0.7, 0.06), "POST_BOX": (0.35, 1.5, 0.3),
         "TREE": (0.25, 3.0, 0.25), "WOODEN_LOG": (0.75, 1.4, 3.0), "RAMP": (0.6, 0.2, 0.5),
         "POND": (0.7, 1.0, 1.5)}


def lane_of(x):
    for i, lx in enumerate(LANES):
        if abs(x - lx) < 1e-3:
            return i
    raise ValueError(f"obstacle off the lanes at x={x}")


class Lane:
    def __init__(self):
        self.solids = []      # (z0, z1, top, dodge_only)
        self.ponds = []       # (z0, z1)
        self.pipes = []       # (z0, z1, top)
        self.beams = []       # (z0, z1, low, high)
        self.springs = []     # (z0, z1)
        self.nojump = []      # (z0, z1)
        self.kickers = []     # (z0, z1, lip)
        self.ups, self.downs, self.platforms = [], [], []

    def ground(self, s):
        for z0, z1 in self.platforms:
            if z0 <= s <= z1:
                return PLATFORM_HEIGHT
        for z0, z1 in self.ups:
            if z0 <= s <= z1:
                return PLATFORM_HEIGHT * (s - z0) / (z1 - z0)
        for z0, z1 in self.downs:
            if z0 <= s <= z1:
                return PLATFORM_HEIGHT * (z1 - s) / (z1 - z0)
        for z0, z1, lip in self.kickers:
            if z0 <= s <= z1:
                return lip * (s - z0) / (z1 - z0)
        return 0.0

    def on_kit(self, s):
        """On a ramp, a platform or a kicker: no actions there."""
        for z0, z1 in self.platforms + self.ups + self.downs:
            if z0 - 0.2 <= s <= z1:
                return True
        return any(z0 - 0.2 <= s <= z1 for z0, z1, _ in self.kickers)


def build_lanes(tiles):
    """Lanes of a segment; s runs from 0 at the start of the first tile."""
    lanes = [Lane() for _ in LANES]
    for k, tile in enumerate(tiles):
        base = k * CELL + HALF
        for ob in tile.get("Obstacles", []):
            x, y, z = ob["_pos"]
            lane = lanes[lane_of(x)]
            s = base + z
            kind = ob["type"]
            if kind in SOLID_H:
                top, half = SOLID_H[kind]
                lane.solids.append((s - half, s + half, top, kind in DODGE_ONLY))
            elif kind == "POND":
                lane.ponds.append((s - 1.5, s + 1.5))
            elif kind == "WOODEN_LOG":
                lane.pipes.append((s - 3.0, s + 3.0, 1.125))
            elif kind == "SIGN_DUCK":
                lane.beams.append((s - 0.1, s + 0.1, 0.6, 1.3))
                lane.nojump.append((s - 4.4, s - 0.4))
            elif kind == "RAMP":
                lane.springs.append((s - 0.5, s + 0.5))
            elif kind in KICKERS:
                length, lip = KICKERS[kind]
                lane.kickers.append((s - length / 2, s + length / 2, lip))
            elif kind in UPS:
                lane.ups.append((s - UPS[kind] / 2, s + UPS[kind] / 2))
            elif kind in DOWNS:
                lane.downs.append((s - DOWNS[kind] / 2, s + DOWNS[kind] / 2))
            elif kind in PLATFORMS:
                lane.platforms.append((s - PLATFORM_LENGTH / 2, s + PLATFORM_LENGTH / 2))
            else:
                raise ValueError(f"unknown obstacle {kind}")
    for lane in lanes:
        lane.platforms.sort()
        # A platform's front face is a wall unless a slope or another platform leads onto it.
        for z0, z1 in lane.platforms:
            fed = any(abs(u1 - z0) < 0.05 for _, u1 in lane.ups) or any(abs(p1 - z0) < 0.05 for _, p1 in lane.platforms)
            if not fed:
                lane.solids.append((z0, z0 + 0.1, 99.0, True))
    return lanes


def abreast_violations(tiles):
    """Places where dodge-only obstacles close all three lanes."""
    lanes = build_lanes(tiles)
    bad = []
    for s10 in range(0, int(len(tiles) * CELL * 10), 2):
        s = s10 / 10.0
        if all(any(z0 - 0.5 <= s <= z1 + 0.5 and dodge for z0, z1, _, dodge in lane.solids) for lane in lanes):
            bad.append(round(s, 1))
    return bad


def coin_faults(tile):
    """Coins or items inside an obstacle, or resting on a pond."""
    faults = []
    points = [("coin", c) for c in tile.get("_coins", [])] + [("item", p) for p in tile.get("_items", [])]
    for ob in tile.get("Obstacles", []):
        ox, oy, oz = ob["_pos"]
        for c in ob.get("_coins", []):
            points.append(("obstacle coin", (ox + c[0], oy + c[1], oz + c[2])))
    lanes = build_lanes([tile])
    for what, (x, y, z) in points:
        for ob in tile.get("Obstacles", []):
            ox, oy, oz = ob["_pos"]
            kind = ob["type"]
            if kind == "SIGN_DUCK":
                # Coins may lie under the beam, where the sliding rider passes.
                if abs(x - ox) < 0.95 and 0.4 < y - oy < 1.55 and abs(z - oz) < 0.4:
                    faults.append(f"{what} at {x},{y},{z} inside the duck sign")
            elif kind in BOXES:
                hx, hy, hz = BOXES[kind]
                if abs(x - ox) < hx + 0.25 and y < oy + hy + 0.25 and abs(z - oz) < hz + 0.25:
                    faults.append(f"{what} at {x},{y},{z} inside {kind}")
        li = None
        for i, lx in enumerate(LANES):
            if abs(x - lx) < 0.76:
                li = i
        if li is not None:
            s = z + HALF
            g = lanes[li].ground(s)
            if lanes[li].on_kit(s + 0.2) and y < g + 0.3:
                faults.append(f"{what} at {x},{y},{z} inside a ramp")
            if any(z0 - 0.3 <= s <= z1 + 0.3 for z0, z1 in lanes[li].platforms) and 0 < y < PLATFORM_HEIGHT + 0.3:
                if not any(z0 <= s <= z1 for z0, z1 in lanes[li].ups + lanes[li].downs):
                    faults.append(f"{what} at {x},{y},{z} inside a platform")
    return faults


# Coin arcs, laid as the game lays them when a cell is populated.
ARC_SHAPES = {"STANDARD": (1.25, 1.0, 0.0), "SPRING": (5.3, 2.5, 0.2), "RAMP": (1.95, 1.6, 0.1)}


def arc_coins(a, speed):
    """World-free coin positions (x, y, z relative to the tile) of one arc at a base run speed."""
    height, stretch, off = ARC_SHAPES[a["JumpType"]]
    length = speed * 25.0 * stretch
    x, y, z = a["Position"]
    if a["FromCenter"]:
        z -= length / 2.0
    n = a["MinCoins"] + int(((speed - 0.3) * 3.3333333 + 0.1) * (a["MaxCoins"] - a["MinCoins"]))
    out = []
    for i in range(n):
        t = off + i * (1.0 - 2.0 * off) / (n - 1) if n > 1 else 0.5
        u = 1.0 - t
        dz = 3 * u * u * t * 0.33 * length + 3 * u * t * t * 0.66 * length + t ** 3 * length
        dy = 3 * u * u * t * height + 3 * u * t * t * height
        out.append((x, y + dy, z + dz))
    return out


def arc_faults(tiles):
    """Arc coins of a segment's tiles that would sit inside an obstacle, at the slowest and fastest speeds."""
    obstacles = []
    for k, t in enumerate(tiles):
        for ob in t.get("Obstacles", []):
            ox, oy, oz = ob["_pos"]
            obstacles.append((ob["type"], ox, oy, k * CELL + oz))
    lanes = build_lanes(tiles)
    faults = []
    for k, t in enumerate(tiles):
        for a in t.get("_arcs", []):
            for speed in (0.3, 0.45, 0.6):
                for x, y, z in arc_coins(a, speed):
                    s = k * CELL + z
                    for kind, ox, oy, oz in obstacles:
                        if kind in BOXES:
                            hx, hy, hz = BOXES[kind]
                            if kind == "POND":
                                continue     # arcs are meant to pass over ponds
                            if abs(x - ox) < hx + 0.15 and y < oy + hy + 0.15 and abs(s - oz) < hz + 0.15:
                                faults.append(f"{t['Name']}: arc coin at {round(z, 1)} inside {kind} at {speed}")
                        elif kind == "SIGN_DUCK":
                            if abs(x - ox) < 0.95 and 0.4 < y - oy < 1.55 and abs(s - oz) < 0.3:
                                faults.append(f"{t['Name']}: arc coin at {round(z, 1)} in the duck sign")
                    if y < -0.05:
                        faults.append(f"{t['Name']}: arc coin under the ground at {round(z, 1)}")
                    for i, lx in enumerate(LANES):
                        if abs(x - lx) < 0.76 and y < lanes[i].ground(s + HALF) + 0.25:
                            faults.append(f"{t['Name']}: arc coin at {round(z, 1)} inside a ramp or platform")
    return sorted(set(faults))
