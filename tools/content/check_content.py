#!/usr/bin/env python3
"""Checks the content in assets/Resources against the conventions of assets/README.md.

Every JSON file parses; every template path that the scene description, a
nested "template" or the level data names exists; tile and cell models keep
their colliders off the lanes; obstacle templates put the collider that
decides a crash first. Exits non-zero with a list of faults.
    python3 tools/content/check_content.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True
from common import RESOURCES  # noqa: E402

CELL = 39.99
OBSTACLE_TEMPLATE = {
    "BARRICADE": "Barricade", "BENCH": "Bench", "HYDRANT": "Hydrant", "POND": "Pond", "POST_BOX": "PostBox",
    "TELEPHONE_LINE": "TelephoneLine", "TRASH_CAN": "TrashCan", "TREE": "Tree", "WOODEN_LOG": "WoodenLog",
    "RAMP": "Ramp", "SIGN_DUCK": "SignDuck",
}
for color in ("BLUE", "PINK"):
    for part, name in (("LONG", "Long"), ("LONG_DOWN", "LongDown"), ("LONG_PLATFORM", "LongPlatform"),
                       ("LONG_UP", "LongUp"), ("SMALL", "Small"), ("SMALL_DOWN", "SmallDown"),
                       ("SMALL_UP", "SmallUp")):
        OBSTACLE_TEMPLATE[f"RAMP_{color}_{part}"] = f"Ramp{color.capitalize()}{name}"

ENVIRONMENTS = [f"Environments/ForestTheme/{n}" for n in
                ("ForestStartEnv", "ForestEnv1", "ForestEnv2", "ForestEnv3", "ForestEnv4", "ForestEnv5")]
ENVIRONMENTS += [f"Environments/IceTheme/{n}" for n in ("IceStartEnv", "IceEnv1", "IceEnv2", "IceEnv3", "IceEnv4")]
ENVIRONMENTS += [f"Environments/DesertTheme/{n}" for n in
                 ("DesertStartEnv", "DesertEnv1", "DesertEnv2", "DesertEnv3", "DesertEnv4", "DesertEnv5")]

# What the player's rays need of each obstacle: (first collider layer, its tag or its parent's tag).
FIRST_COLLIDER = {"Barricade": (0, None), "Bench": (0, None), "Hydrant": (0, None), "Pond": (14, "Water"),
                  "PostBox": (0, None), "TelephoneLine": (19, "Grind"), "TrashCan": (0, None), "Tree": (0, None),
                  "WoodenLog": (0, "parent:Pipe"), "Ramp": (16, "Spring"), "SignDuck": (0, "parent:SlideStart")}

faults = []


def load(path):
    full = os.path.join(RESOURCES, path + ".json")
    if not os.path.isfile(full):
        faults.append(f"missing resource {path}")
        return None
    try:
        with open(full, encoding="utf-8") as f:
            return json.load(f)
    except ValueError as e:
        faults.append(f"{path}: not JSON ({e})")
        return None


def walk(node, parent=None, depth=0):
    yield node, parent, depth
    for c in node.get("children", []):
        yield from walk(c, node, depth + 1)


def colliders(node):
    """(node, parent, collider) in depth-first order, as the first-collider search finds them."""
    out = []
    for n, parent, _ in walk(node):
        for comp in n.get("components", []):
            if comp.get("type") == "BoxCollider":
                out.append((n, parent, comp))
    return out


def check_nested(path, tpl):
    for n, _, _ in walk(tpl):
        if "template" in n and load(n["template"]) is None:
            faults.append(f"{path}: nested template {n['template']} missing")


def check_environment(path, tpl):
    cols = colliders(tpl)
    ground = [c for n, _, c in cols if n.get("layer") == 14 and abs(c["size"][2] - CELL) < 0.01]
    if not ground:
        faults.append(f"{path}: no walkable ground collider spanning the cell")
    for n, _, c in cols:
        layer = n.get("layer", 0)
        if layer == 0:
            faults.append(f"{path}: collider on the default layer at {n['name']}")
        if layer not in (13, 14):
            faults.append(f"{path}: collider on layer {layer} at {n['name']}")
    for n, _, _ in walk(tpl):
        if n.get("layer", 0) == 0:
            faults.append(f"{path}: node {n['name']} on the default layer")


def check_obstacle(name, tpl):
    cols = colliders(tpl)
    if not cols:
        faults.append(f"Obstacles/{name}: no collider")
        return
    if not any(c.get("type") == "ObstacleOverride" for c in tpl.get("components", [])):
        faults.append(f"Obstacles/{name}: no ObstacleOverride on the root")
    first, parent, _ = cols[0]
    want = FIRST_COLLIDER.get(name)
    if want:
        layer, tag = want
        if first.get("layer", 0) != layer:
            faults.append(f"Obstacles/{name}: first collider on layer {first.get('layer', 0)}, wants {layer}")
        if tag and tag.startswith("parent:"):
            if (parent or {}).get("tag") != tag[7:]:
                faults.append(f"Obstacles/{name}: first collider's parent is not tagged {tag[7:]}")
        elif tag and first.get("tag") != tag:
            faults.append(f"Obstacles/{name}: first collider not tagged {tag}")
    if name.startswith("Ramp") and name != "Ramp":
        slopes = [n for n, _, _ in cols if n.get("layer") == 17]
        if "Platform" in name:
            if first.get("layer", 0) != 0 or not any(n.get("layer") == 14 for n, _, _ in cols):
                faults.append(f"Obstacles/{name}: a platform wants a front face first and a walkable top")
        elif not slopes or any(n.get("tag") not in ("Ramp", "Slide") for n in slopes):
            faults.append(f"Obstacles/{name}: slope not on the ramp layer with a ramp tag")
    if name == "TrashCan":
        smash = [c for c in tpl.get("components", []) if c.get("type") == "SmashObstacle"]
        kids = {c["name"] for c in tpl.get("children", [])}
        if not smash or not set(smash[0].get("boxColliders", [])) <= kids:
            faults.append("Obstacles/TrashCan: the smash reaction does not name its colliders")


def check_level_data():
    tiles = load("JSON/LevelData/ServerData_tiles")
    segs = load("JSON/LevelData/ServerData_segments")
    if tiles is None or segs is None:
        return
    names = set()
    for t in tiles["Tiles"]:
        if t["Name"] in names:
            faults.append(f"tile {t['Name']} twice")
        names.add(t["Name"])
        for o in t.get("Obstacles", []):
            if o["type"] == "HOOP" or o["type"] not in OBSTACLE_TEMPLATE:
                faults.append(f"tile {t['Name']}: obstacle type {o['type']} has no template")
            elif load("Obstacles/" + OBSTACLE_TEMPLATE[o["type"]]) is None:
                faults.append(f"tile {t['Name']}: template for {o['type']} missing")
    locations = set()
    for s in segs["Segments"]:
        loc = s.get("location", "")
        if not loc:
            faults.append(f"segment {s.get('Name')}: no location (it would join the tutorial)")
        locations.add(loc)
        for n in s["Tiles"]:
            if n not in names:
                faults.append(f"segment {s.get('Name')}: unknown tile {n}")
        kinds = [next(t["Type"] for t in tiles["Tiles"] if t["Name"] == n) for n in s["Tiles"] if n in names]
        if loc.startswith("From") and (not kinds or kinds[-1] != "AreaTransition"):
            faults.append(f"segment {s.get('Name')}: a transition segment ends with its AreaTransition tile")
        if loc == "Tutorial" and "AreaTransition" in kinds:
            faults.append(f"segment {s.get('Name')}: the tutorial has an area transition")
        if not loc.startswith("From") and "AreaTransition" in kinds:
            faults.append(f"segment {s.get('Name')}: an area transition outside a transition location")
    for loc in ("City", "Park", "City2", "Park2", "FromCity", "FromPark", "FromCity2", "FromPark2", "Tutorial"):
        if not any(s.get("location") == loc and float(s["MinSpawnDistance"]) <= 0.45 for s in segs["Segments"]):
            faults.append(f"location {loc}: nothing at the lowest speed step")


def main():
    for root, _, files in os.walk(RESOURCES):
        for f in files:
            if f.endswith(".json"):
                load(os.path.relpath(os.path.join(root, f), RESOURCES)[:-5])
    scene = load("Scenes/Game")
    if scene:
        for n, _, _ in walk(scene):
            for comp in n.get("components", []):
                for key, value in comp.items():
                    paths = value.values() if isinstance(value, dict) else value if isinstance(value, list) else [value]
                    for p in paths:
                        if isinstance(p, str) and "/" in p and load(p) is None:
                            faults.append(f"Scenes/Game: {comp['type']}.{key} names missing {p}")
    for path in ENVIRONMENTS:
        tpl = load(path)
        if tpl:
            check_environment(path, tpl)
            check_nested(path, tpl)
    for name in sorted(set(OBSTACLE_TEMPLATE.values())):
        tpl = load("Obstacles/" + name)
        if tpl:
            check_obstacle(name, tpl)
            check_nested("Obstacles/" + name, tpl)
    check_level_data()
    if faults:
        print("\n".join(sorted(set(faults))))
        sys.exit(1)
    print("content ok")


if __name__ == "__main__":
    main()
