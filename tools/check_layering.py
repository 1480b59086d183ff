#!/usr/bin/env python3
"""Reads the includes of the C++ tree and checks them against the folder order.

Each folder may include only itself and the folders below it in LAYERS; an
include that goes up the order, and any include cycle between files of
different folders, fails the check. `--report` also prints the figures a
maintainer watches: two-way folder pairs, cross-folder cycles, the ways a
lower folder reaches a higher one, and the largest file and function.

    tools/check_layering.py [--root DIR] [--report]
"""
import argparse
import collections
import os
import re
import sys


def read_layers():
    """The folder order, bottom first, from docs/layers.txt (CMake reads it too)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "layers.txt")
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


# Bottom first: a folder may include those before it. The reason for each
# arrow is written in docs/architecture.md.
LAYERS = read_layers()
GAME_FOLDERS = LAYERS[1:-1]
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cpp.in")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(rel):
    top = rel.split("/", 1)[0]
    return top if top in LAYERS else None


def sources(root):
    for top in LAYERS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(dirpath, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def resolve(root, including, target):
    """The repo-relative file an include names: beside the includer first, then from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, target)):
        return target
    return None


def unit_of(rel):
    """A header and its source are one unit."""
    for suffix in SOURCE_SUFFIXES:
        if rel.endswith(suffix):
            return rel[: -len(suffix)]
    return rel


def read_graph(root):
    edges = []  # (from file, to file)
    for rel in sources(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            to = resolve(root, rel, target)
            if to and folder_of(to):
                edges.append((rel, to))
    return edges


def strongly_connected(nodes, succ):
    """Tarjan's algorithm, iterative so that deep graphs do not hit the recursion limit."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(succ[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(succ[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    component.append(top)
                    if top == node:
                        break
                result.append(sorted(component))
    return result


def check(edges):
    rank = {name: i for i, name in enumerate(LAYERS)}
    upward = sorted({(a, b) for a, b in edges if rank[folder_of(b)] > rank[folder_of(a)]})
    folder_pairs = collections.Counter((folder_of(a), folder_of(b)) for a, b in edges
                                       if folder_of(a) != folder_of(b))
    two_way = sorted({tuple(sorted(p)) for p in folder_pairs if (p[1], p[0]) in folder_pairs})

    succ = collections.defaultdict(set)
    nodes = set()
    for a, b in edges:
        ua, ub = unit_of(a), unit_of(b)
        nodes.update((ua, ub))
        if ua != ub:
            succ[ua].add(ub)
    cycles = [c for c in strongly_connected(nodes, succ)
              if len(c) > 1 and len({folder_of(u) for u in c}) > 1]
    return upward, two_way, folder_pairs, cycles


FUNCTION_START = re.compile(r"^[A-Za-z_][\w:<>,*&\s~]*\([^;]*\)\s*(const)?\s*(override)?\s*(noexcept)?\s*\{\s*$")


def longest_function(root, rel):
    """(lines, line number) of the longest top-level function body in a source file."""
    best = (0, 0)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.startswith((" ", "\t", "}", "#", "/")) and line.rstrip().endswith("{") and "(" in line \
                and not line.startswith(("namespace", "struct", "class", "enum", "extern")):
            depth, j = 0, i
            while j < len(lines):
                depth += lines[j].count("{") - lines[j].count("}")
                if depth <= 0 and j > i:
                    break
                j += 1
            best = max(best, (j - i + 1, i + 1))
            i = j
        i += 1
    return best


# A member that holds a callable: `std::function<...> name;` (or `= ...;`)
# and `R (*name)(...)`. Parameters and locals end in `,` or `)`, not `;`.
STD_FUNCTION_MEMBER = re.compile(r"^\s*(?:static\s+)?(?:inline\s+)?std::function<.*>\s+(\w+)\s*(?:=[^;]*)?;", re.M)
FUNCTION_POINTER_MEMBER = re.compile(r"^\s*(?:static\s+)?(?:inline\s+)?[\w:<>]+\s*\(\s*\*\s*(\w+)\s*\)\s*\([^)]*\)\s*(?:=[^;]*)?;",
                                     re.M)


def hooks_set_from_outside(texts, member):
    """The callable members of a header that a file of another folder assigns:
    a hook through which a lower folder calls code it cannot name. A callable
    handed over as an argument, or set inside its own folder, is no hook."""
    hooks = set()
    for rel, text in texts.items():
        if not rel.endswith(".hpp"):
            continue
        for name in member.findall(text):
            assign = re.compile(r"(?:\.|->|::)" + re.escape(name) + r"\s*=[^=]")
            for other, other_text in texts.items():
                if folder_of(other) != folder_of(rel) and assign.search(other_text):
                    hooks.add((rel, name))
                    break
    return hooks


def report(root, edges, upward, two_way, folder_pairs, cycles):
    print(f"two-way folder pairs: {len(two_way)}")
    for a, b in two_way:
        print(f"  {a} <-> {b} ({folder_pairs[(a, b)]}/{folder_pairs[(b, a)]} includes)")
    print(f"file include cycles between folders: {len(cycles)}")
    for c in cycles:
        print(f"  {len(c)} units: {', '.join(c[:8])}{' ...' if len(c) > 8 else ''}")
    print(f"includes against the order: {len(upward)}")

    game_sources = [rel for rel in sources(root) if folder_of(rel) in GAME_FOLDERS + ["app"]]
    texts = {rel: open(os.path.join(root, rel), encoding="utf-8", errors="replace").read()
             for rel in game_sources}
    lookups = sum(len(re.findall(r"\b(?:Instance|GetInstance|_Instance|Manager)\(\)", t)) for t in texts.values())
    finds = sum(len(re.findall(r"\bFindObjectOfType\b", t)) for t in texts.values())
    mechanisms = {
        "interfaces set from outside (I* with a setter)":
            sum(1 for rel in game_sources if re.match(r".*/I[A-Z]\w*\.hpp$", rel)),
        "function-pointer hooks": hooks_set_from_outside(texts, FUNCTION_POINTER_MEMBER),
        "std::function hooks": hooks_set_from_outside(texts, STD_FUNCTION_MEMBER),
        "single-instance look-ups": lookups + finds,
    }
    used = [name for name, n in mechanisms.items() if n]
    print(f"dependency-inversion mechanisms in use: {len(used)}")
    for name, n in mechanisms.items():
        if isinstance(n, set):
            named = ", ".join(f"{rel}:{member}" for rel, member in sorted(n))
            print(f"  {name}: {len(n)}{' (' + named + ')' if n else ''}")
        else:
            print(f"  {name}: {n}")
    print(f"  (Instance-style look-ups {lookups}, FindObjectOfType {finds})")

    sizes = sorted(((texts[rel].count("\n"), rel) for rel in game_sources), reverse=True)
    print(f"largest file: {sizes[0][1]} ({sizes[0][0]} lines)")
    fn = max((longest_function(root, rel) + (rel,) for rel in game_sources if rel.endswith(".cpp")))
    print(f"longest function: {fn[2]}:{fn[1]} ({fn[0]} lines)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--report", action="store_true", help="print the figures, not only the faults")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    edges = read_graph(root)
    upward, two_way, folder_pairs, cycles = check(edges)
    if args.report:
        report(root, edges, upward, two_way, folder_pairs, cycles)
    for a, b in upward:
        print(f"{a}: includes {b}, which {folder_of(a)} may not reach ({folder_of(b)} is above it)")
    for c in cycles:
        print(f"include cycle across folders: {' -> '.join(c)}")
    return 1 if upward or cycles else 0


if __name__ == "__main__":
    sys.exit(main())
