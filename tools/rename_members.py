#!/usr/bin/env python3
"""Brings the team's own C++ names to one rule, in two passes.

Members: every `m_Name` declared in the game folders, bot/, app/, tests/,
bench/ and fuzz/ becomes `name_` (first letter lower-case; a leading acronym
too, so `m_UIRoot` becomes `uiRoot_`), in code and comments alike. Names only
used there, never declared (a library's fields), are left. A name stays when
a document passed with --keep-names spells it (every `m_...` word in those
files is kept: the names content and the design rely on), and the script
refuses a name when
  - the new name is already an identifier in a file that uses the old one, or
    in that file's header or source (a collision), or two old names would
    become the same new one;
  - the old name appears inside a string literal, in assets/ or in the content
    tools (data or a log line spells it).

Single instance: the spellings in use are listed (accessors `Instance()`,
`GetInstance()`, `_Instance()`, `Manager()`, `instance()`, and public static
fields read as `Class::field`). An accessor spelled otherwise is renamed to
`Instance()`, and a public static field read from outside its class gets an
`Instance()` accessor that those reads then call, unless the class already
has an `Instance` of its own or from `Singleton` (whose finds-or-creates
would change what a read answers), or something outside the class writes
the field. The fields themselves keep their names.

Without --apply it only prints the plan. Run from anywhere:
    python3 tools/rename_members.py --keep-names NAMES.md... [--apply] [--root DIR]
tools/test_rename_members.py runs it on a small repository of its own.

When tried on the tree it was written for: 136 declared `m_` names, 87 kept
by the names document, 49 renamed, none refused; single instance: 6
accessors renamed (`AudioManager::Manager`, `NMenuManager::Manager`,
`AlertBox::_Instance`, `GameCoinManager::GetInstance`, the two loaders'
`instance`), `GamePlayer` gained `Instance()` for its reads in 11 files, and
`PoolingManager::Manager` was refused (it is also a `Singleton`). 65 files
changed; the tree built with warnings as errors and all 941 tests passed.
The change was then reverted, to land in one step of its own.
"""

import argparse
import os
import re
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["persistence", "core", "services", "world", "track", "player", "ui", "game",
           "bot", "app", "tests", "bench", "fuzz"]
CONTENT = ["assets", "tools/content"]
SOURCE_EXT = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
MEMBER = re.compile(r"\bm_[A-Za-z0-9_]+\b")
SPELLINGS = ("GetInstance", "_Instance", "Manager", "instance")
# Words that may stand before a name that is used, not declared.
NOT_TYPES = {"return", "co_return", "co_yield", "case", "delete", "throw", "else", "do", "new"}


def tracked(paths):
    out = subprocess.run(["git", "-C", REPO, "ls-files", "-z", "--", *paths],
                         check=True, capture_output=True, text=True).stdout
    return [p for p in out.split("\0") if p]


def split(text):
    """Cuts C++ source into (kind, text) pieces: 'code', 'comment' or 'string'.
    String covers string and character literals, raw strings included."""
    pieces, i, n, start = [], 0, len(text), 0

    def flush(upto):
        if upto > start:
            pieces.append(("code", text[start:upto]))

    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            flush(i)
            j = text.find("\n", i)
            j = n if j < 0 else j
            pieces.append(("comment", text[i:j]))
            i = start = j
        elif c == "/" and text.startswith("/*", i):
            flush(i)
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            pieces.append(("comment", text[i:j]))
            i = start = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            # A prefix (R, u8, L...) belongs to the literal; a quote after a
            # digit is a digit separator, not a character literal.
            m = re.search(r"(u8|u|U|L)?R$", text[max(start, i - 3):i])
            if c == '"' and m:
                flush(i - len(m.group(0)))
                delim_end = text.find("(", i)
                delim = text[i + 1:delim_end]
                j = text.find(")" + delim + '"', delim_end)
                j = n if j < 0 else j + len(delim) + 2
                pieces.append(("string", text[i - len(m.group(0)):j]))
            else:
                flush(i)
                j = i + 1
                while j < n and text[j] != c and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                j = min(j + 1, n)
                pieces.append(("string", text[i:j]))
            i = start = j
        else:
            i += 1
    flush(n)
    return pieces


def new_member_name(old):
    base = old[2:]
    m = re.match(r"[A-Z]+", base)
    if m:
        run = m.group(0)
        # "UIRoot": the acronym is "UI", the R starts the next word.
        if len(run) > 1 and len(run) < len(base) and base[len(run)].islower():
            run = run[:-1]
        base = run.lower() + base[len(run):]
    return base + "_"


def sibling_files(path, all_files):
    stem = os.path.splitext(path)[0]
    return [f for f in all_files if os.path.splitext(f)[0] == stem]


class Tree:
    def __init__(self, files):
        self.files = files
        self.text = {f: open(os.path.join(REPO, f), encoding="utf-8").read() for f in files}
        self.pieces = {f: split(t) for f, t in self.text.items()}
        self.idents = {f: set(IDENT.findall("".join(p for k, p in self.pieces[f] if k == "code")))
                       for f in files}

    def words(self, f, kinds):
        return "".join(p for k, p in self.pieces[f] if k in kinds)

    def substitute(self, f, pattern, repl, kinds=("code", "comment")):
        self.pieces[f] = [(k, pattern.sub(repl, p) if k in kinds else p)
                          for k, p in self.pieces[f]]

    def write(self):
        changed = []
        for f in self.files:
            out = "".join(p for _, p in self.pieces[f])
            if out != self.text[f]:
                with open(os.path.join(REPO, f), "w", encoding="utf-8") as fh:
                    fh.write(out)
                changed.append(f)
        return changed


def content_text():
    text = []
    for f in tracked(CONTENT):
        try:
            text.append(open(os.path.join(REPO, f), encoding="utf-8").read())
        except (UnicodeDecodeError, OSError):
            pass
    return "\n".join(text)


def plan_members(tree, keep):
    uses = {}
    for f in tree.files:
        for name in set(MEMBER.findall(tree.words(f, ("code",)))):
            uses.setdefault(name, []).append(f)
    content = content_text()
    in_strings = set()
    for f in tree.files:
        in_strings |= set(MEMBER.findall(tree.words(f, ("string",))))
    declared = set()
    decl = re.compile(r"(\w+|[>*&])\s*[*&]?\s*\b(m_[A-Za-z0-9_]+)\s*(=[^=]|;|\{|\[)")
    for f in tree.files:
        for m in decl.finditer(tree.words(f, ("code",))):
            if m.group(1) not in NOT_TYPES:
                declared.add(m.group(2))
    # Names only used, never declared here, belong to a library.
    uses = {k: v for k, v in uses.items() if k in declared}
    targets = {}
    for old in uses:
        targets.setdefault(new_member_name(old), []).append(old)

    renames, kept, refused = {}, [], {}
    for old in sorted(uses):
        new = new_member_name(old)
        if old in keep:
            kept.append(old)
        elif old in in_strings:
            refused[old] = "appears in a string literal"
        elif re.search(r"\b" + re.escape(old) + r"\b", content):
            refused[old] = "appears in assets/ or the content tools"
        elif len(targets[new]) > 1:
            refused[old] = "would become " + new + " as " + ", ".join(targets[new]) + " would"
        else:
            near = {s for f in uses[old] for s in sibling_files(f, tree.files)}
            clash = sorted(f for f in near if new in tree.idents[f])
            if clash:
                refused[old] = new + " already exists in " + ", ".join(clash)
            else:
                renames[old] = new
    return uses, renames, kept, refused


def class_files(tree, cls):
    return [f for f in tree.files if os.path.splitext(os.path.basename(f))[0] == cls]


def has_instance(tree, cls):
    """Whether the class already answers to Instance: its own or a Singleton's."""
    own = re.compile(r"static[^;{}()]*\bInstance\s*\(|\bSingleton\s*<\s*" + cls + r"\b")
    return any(own.search(tree.words(f, ("code",))) for f in class_files(tree, cls))


def plan_instances(tree):
    """Answers (accessor renames, fields to wrap, listing lines)."""
    accessor = re.compile(r"static\s+([A-Za-z_][A-Za-z0-9_]*)\s*[*&]\s*(Instance|GetInstance|_Instance|Manager|instance)\s*\(\s*\)")
    field = re.compile(r"static\s+inline\s+([A-Za-z_][A-Za-z0-9_]*)\s*\*\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*nullptr\s*;")
    accessors, fields, listing = [], [], []
    for f in tree.files:
        if not f.endswith((".hpp", ".h")):
            continue
        code = tree.words(f, ("code",))
        cls = os.path.splitext(os.path.basename(f))[0]
        for m in accessor.finditer(code):
            if m.group(1) != cls:
                continue
            listing.append(f"{cls}::{m.group(2)}()  accessor  {f}")
            if m.group(2) in SPELLINGS:
                if has_instance(tree, cls):
                    listing.append(f"  refused: {cls} already has an Instance")
                else:
                    accessors.append((cls, m.group(2)))
        for m in field.finditer(code):
            if m.group(1) != cls:
                continue
            name = m.group(2)
            reads = re.compile(r"\b" + cls + r"::" + re.escape(name) + r"\b")
            outside = [g for g in tree.files if g not in class_files(tree, cls)
                       and reads.search(tree.words(g, ("code",)))]
            if not outside:
                continue
            listing.append(f"{cls}::{name}  static field read in {len(outside)} other files  {f}")
            writes = re.compile(r"\b" + cls + r"::" + re.escape(name) + r"\s*=[^=]")
            if any(writes.search(tree.words(g, ("code",))) for g in outside):
                listing.append(f"  refused: written from outside {cls}")
            elif has_instance(tree, cls):
                listing.append(f"  refused: {cls} already has an Instance")
            else:
                fields.append((cls, name, f, outside))
    return accessors, fields, listing


def apply_instances(tree, accessors, fields, renames):
    for cls, old in accessors:
        qualified = re.compile(r"\b" + cls + r"::" + re.escape(old) + r"(\s*\()")
        for f in tree.files:
            tree.substitute(f, qualified, cls + r"::Instance\1", kinds=("code",))
        # Inside the class's own files the accessor is called unqualified too.
        bare = re.compile(r"(?<![:\w.>])" + re.escape(old) + r"(\s*\(\s*\))")
        for f in class_files(tree, cls):
            tree.substitute(f, bare, r"Instance\1", kinds=("code",))
    for cls, name, header, outside in fields:
        # The member pass has run: the field may have its new name already.
        name = renames.get(name, name)
        reads = re.compile(r"\b" + cls + r"::" + re.escape(name) + r"\b")
        for f in outside:
            tree.substitute(f, reads, cls + "::Instance()", kinds=("code",))
        decl = re.compile(r"^([ \t]*)(static\s+inline\s+" + cls + r"\s*\*\s*" + re.escape(name)
                          + r"\s*=\s*nullptr\s*;)", re.M)
        tree.substitute(header, decl,
                        r"\1\2\n\1static " + cls + "* Instance() { return " + name + "; }",
                        kinds=("code",))


def main():
    global REPO
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--keep-names", nargs="+", default=[], metavar="FILE",
                    help="documents whose m_ names stay")
    ap.add_argument("--apply", action="store_true", help="write the changes")
    ap.add_argument("--root", default=REPO, help="the repository (default: this one)")
    args = ap.parse_args()
    REPO = os.path.abspath(args.root)

    keep = set()
    for doc in args.keep_names:
        keep |= set(MEMBER.findall(open(doc, encoding="utf-8").read()))
    if not args.keep_names:
        print("rename_members: no --keep-names given; every m_ name would be renamed", file=sys.stderr)
        return 2

    files = [f for f in tracked(FOLDERS) if f.endswith(SOURCE_EXT)]
    tree = Tree(files)
    uses, renames, kept, refused = plan_members(tree, keep)
    print(f"members: {len(uses)} m_ names; {len(renames)} to rename, {len(kept)} kept, "
          f"{len(refused)} refused")
    for old, new in sorted(renames.items()):
        print(f"  {old} -> {new}")
    for old, why in sorted(refused.items()):
        print(f"  refused {old}: {why}")

    accessors, fields, listing = plan_instances(tree)
    print("single-instance spellings:")
    for line in listing:
        print("  " + line)
    for cls, old in accessors:
        print(f"  {cls}::{old}() -> {cls}::Instance()")
    for cls, name, _, outside in fields:
        print(f"  {cls}::{name} -> {cls}::Instance() in {len(outside)} files")

    if not args.apply:
        return 0
    pattern = re.compile(r"\b(" + "|".join(map(re.escape, sorted(renames, key=len, reverse=True)))
                         + r")\b") if renames else None
    if pattern:
        for f in tree.files:
            tree.substitute(f, pattern, lambda m: renames[m.group(1)])
    apply_instances(tree, accessors, fields, renames)
    changed = tree.write()
    print(f"wrote {len(changed)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
