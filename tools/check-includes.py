#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and fails on what the layout forbids.

A folder is a game subsystem (src/Player) or an engine part (src/Platform/Physics; the files
right in src/Platform form the folder "Platform"). Every include that resolves to a file under
the source root counts, quoted or angled, since the engine's include root is the source root and
the compiler would let an engine file include the game.

Exit status 1 when two or more folders include each other in a loop, when an engine file
includes game code, or when a game folder includes one above it in GAME_ORDER (the order the
README's layout section gives); 0 otherwise. `--self-test` checks the checker on small trees of
its own.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

ENGINE = "Platform"
# The game's folders, lowest first; each includes only the engine and the folders before it.
GAME_ORDER = ["Enums", "Core", "Storage", "Analytics", "Effects", "UI", "World", "Player", "Enemy",
              "FearWards", "QuestSystems", "Menu", "App"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(rel):
    """The folder a path under the source root belongs to, or None for a file at the root."""
    parts = rel.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == ENGINE:
        return ENGINE + "/" + parts[1] if len(parts) > 2 else ENGINE
    return parts[0]


def is_engine(folder):
    return folder == ENGINE or folder.startswith(ENGINE + "/")


def scan(root):
    """Folder edges {(from, to): [(file, line, target)]} and the set of folders."""
    edges = {}
    folders = set()
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            source = folder_of(rel)
            if source is None:
                continue
            folders.add(source)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    target = resolve(root, os.path.dirname(rel), m.group(1), m.group(2))
                    if target is None:
                        continue
                    dest = folder_of(target)
                    if dest is None or dest == source:
                        continue
                    edges.setdefault((source, dest), []).append((rel, number, m.group(2)))
    return edges, folders


def resolve(root, here, kind, name):
    """The include's path under the source root, or None for a library or a missing file."""
    candidates = []
    if kind == '"':
        candidates.append(os.path.normpath(os.path.join(here, name)))
    candidates.append(os.path.normpath(name))
    for c in candidates:
        if not c.startswith("..") and os.path.isfile(os.path.join(root, c)):
            return c.replace(os.sep, "/")
    return None


def cycles(folders, edges):
    """Strongly connected components with more than one folder (Tarjan)."""
    graph = {f: sorted({b for (a, b) in edges if a == f}) for f in folders}
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, []):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def layers(folders, edges):
    """Folders from the bottom up: each after everything it includes (cycles left out)."""
    remaining = set(folders)
    order = []
    while remaining:
        ready = sorted(f for f in remaining if not any(a == f and b in remaining for (a, b) in edges))
        if not ready:
            break
        order.extend(ready)
        remaining -= set(ready)
    return order, remaining


def against_order(order, folders, edges):
    """Game folders missing from the order, and game includes that reach up in it."""
    rank = {f: i for i, f in enumerate(order)}
    game = sorted(f for f in folders if not is_engine(f))
    missing = [f for f in game if f not in rank]
    upward = sorted((a, b) for (a, b) in edges
                    if a in rank and b in rank and rank[b] > rank[a])
    return missing, upward


def check(root, out, order=GAME_ORDER):
    edges, folders = scan(root)
    folders |= {b for (_, b) in edges}
    failed = False

    bottom_up, stuck = layers(folders, edges)
    if order is not None:
        out.write("Game order, lowest first: %s\n\n" % "  ".join(order))
    out.write("Folders, each after what it includes:\n")
    for f in bottom_up + sorted(stuck):
        targets = sorted({b for (a, b) in edges if a == f})
        out.write("  %-24s -> %s\n" % (f, ", ".join(targets) if targets else "(nothing)"))

    for component in cycles(folders, edges):
        failed = True
        out.write("\nCycle between folders: %s\n" % ", ".join(component))
        members = set(component)
        for (a, b), where in sorted(edges.items()):
            if a in members and b in members:
                for rel, number, target in where:
                    out.write("  %s:%d includes %s\n" % (rel, number, target))

    for (a, b), where in sorted(edges.items()):
        if is_engine(a) and not is_engine(b):
            failed = True
            for rel, number, target in where:
                out.write("\nEngine file includes game code: %s:%d includes %s\n" % (rel, number, target))

    if order is not None:
        missing, upward = against_order(order, folders, edges)
        for f in missing:
            failed = True
            out.write("\nGame folder not in the include order: %s\n" % f)
        for a, b in upward:
            failed = True
            out.write("\nAgainst the include order (%s is above %s):\n" % (b, a))
            for rel, number, target in edges[(a, b)]:
                out.write("  %s:%d includes %s\n" % (rel, number, target))

    out.write("\n%s\n" % ("FAILED" if failed else
                           "OK: no cycle, every include follows the order, the engine includes no game code"))
    return 1 if failed else 0


def self_test():
    """Small trees with a known answer each."""

    def tree(files):
        root = tempfile.mkdtemp(prefix="check-includes-")
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return root

    class Null:
        def write(self, _):
            pass

    # (name, wanted exit, order or None for cycles only, files)
    cases = [
        ("a clean layering passes", 0, ["Core", "World"], {
            "Platform/Core/Object.h": "",
            "Platform/Physics/Body.h": '#include "Platform/Core/Object.h"\n',
            "Platform/Sum.cpp": '#include "Platform/Physics/Body.h"\n',
            "Core/A.h": '#include "Platform/Core/Object.h"\n#include <vector>\n#include "Missing/Gone.h"\n',
            "World/B.cpp": '#include "Core/A.h"\n#include "B.h"\n',
            "World/B.h": "",
        }),
        ("a game cycle through a header fails", 1, None, {
            "Core/A.h": '#include "World/B.h"\n',
            "World/B.h": '#include "Core/A.h"\n',
        }),
        ("a three-folder loop fails", 1, None, {
            "A/X.cpp": '#include "B/Y.h"\n',
            "B/Y.h": '#include "C/Z.h"\n',
            "C/Z.h": '#include "A/X.h"\n',
            "A/X.h": "",
        }),
        ("an engine cycle fails", 1, None, {
            "Platform/Input/I.cpp": '#include "Platform/UI/U.h"\n',
            "Platform/UI/U.h": '#include "Platform/Input/I.h"\n',
            "Platform/Input/I.h": "",
        }),
        ("an engine file including the game fails, angled too", 1, None, {
            "Platform/Core/E.cpp": "#include <Player/P.h>\n",
            "Player/P.h": "",
        }),
        ("an include up the order fails without a cycle", 1, ["Core", "World"], {
            "Core/A.cpp": '#include "World/B.h"\n',
            "World/B.h": "",
        }),
        ("a game folder left out of the order fails", 1, ["Core"], {
            "Core/A.h": "",
            "World/B.cpp": '#include "Core/A.h"\n',
        }),
    ]
    bad = 0
    for name, expected, order, files in cases:
        root = tree(files)
        try:
            got = check(root, Null(), order)
        finally:
            shutil.rmtree(root)
        if got != expected:
            bad += 1
            print("self-test failed: %s (exit %d, wanted %d)" % (name, got, expected))
    print("self-test: %d of %d passed" % (len(cases) - bad, len(cases)))
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("root", nargs="?", default=os.path.join(here, "..", "src"),
                        help="the source root (default: src beside tools)")
    parser.add_argument("--self-test", action="store_true", help="check the checker and exit")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    return check(os.path.normpath(args.root), sys.stdout)


if __name__ == "__main__":
    sys.exit(main())
