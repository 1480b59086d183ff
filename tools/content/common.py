"""Shared helpers of the content generators: stable JSON output and paths."""
import json
import math
import os

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RESOURCES = os.path.join(REPO, "assets", "Resources")
# The smallest a text may be drawn, in reference units: 12 CSS px on a
# 360-wide phone, which shows the 640-wide canvas at 0.5625 px a unit. Every
# text carries it as its best-fit floor.
MIN_TEXT = 22


def num(v):
    """Rounds a float for output so that reruns write byte-identical files."""
    if isinstance(v, bool) or not isinstance(v, float):
        return v
    r = round(v, 4)
    if r == 0:
        return 0
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def _clean(value):
    if isinstance(value, dict):
        return {k: _clean(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_clean(v) for v in value]
    return num(value)


def _dump(value, indent, width, lead=0):
    """JSON with short objects and arrays kept on one line."""
    compact = json.dumps(value, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or not value or indent + lead + len(compact) <= width:
        return compact
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        parts = []
        for k, v in value.items():
            key = json.dumps(k) + ": "
            parts.append(inner + key + _dump(v, indent + 2, width, len(key)))
        return "{\n" + ",\n".join(parts) + "\n" + " " * indent + "}"
    parts = [inner + _dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(parts) + "\n" + " " * indent + "]"


def dumps(value, width=150):
    return _dump(_clean(value), 0, width) + "\n"


def write_json(resource_path, value, width=150):
    """Writes assets/Resources/<resource_path>.json; returns the file path."""
    path = os.path.join(RESOURCES, resource_path + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value, width))
    return path


def vec(x, y, z):
    """Vector text of the level data: "x,y,z"."""
    return ",".join(str(num(float(c))) for c in (x, y, z))


def deg(rad):
    return rad * 180.0 / math.pi
