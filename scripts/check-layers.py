#!/usr/bin/env python3
"""Fails when a source file includes what its layer may not.

Reads every #include of the .h and .cpp files of engine/, game/, app/ and
tools/ and prints `file:line: what is wrong` for each one that runs against
the order below; prints a one-line summary and exits 0 when there is none.
CTest runs it as LayeringTest.

    scripts/check-layers.py [--root DIR]
"""
import argparse
import re
import sys
from pathlib import Path

# The folders of game/, bottom first: a folder includes only itself and the
# folders before it. docs/architecture.md says what each layer holds and why
# the order runs this way. A new folder goes into this list deliberately.
GAME_LAYERS = [
    "core",
    "ui",
    "prefabs",
    "services",
    "level",
    "player",
    "security",
    "merchant",
    "menu",
    "popups",
    "flow",
    "scenes",
]

SOURCE_DIRS = ["engine", "game", "app", "tools"]

# Platform and middleware headers: the engine wraps these, so game/ never
# names them.
MIDDLEWARE = [
    ("SDL", re.compile(r"^(SDL[^/]*\.h|SDL2/)")),
    ("OpenGL", re.compile(r"^(GL|epoxy)/")),
    ("OpenAL", re.compile(r"^AL/")),
    ("Bullet", re.compile(r"^(Bullet|LinearMath/|bt[A-Z]\w*\.h)")),
    ("Recast/Detour", re.compile(r"^(Recast|Detour|recastnavigation/)")),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def resolve(root, source, quote, name):
    """The included path relative to the root (as a POSIX string), or the bare
    name of a header from outside the tree."""
    # Like the compiler, a quoted include looks beside the including file first.
    if quote == '"':
        beside = ((root / source).parent / name).resolve()
        if beside.is_file() and beside.is_relative_to(root.resolve()):
            return beside.relative_to(root.resolve()).as_posix()
    return name


def game_rank(folder):
    return GAME_LAYERS.index(folder) if folder in GAME_LAYERS else None


def check_include(source, target):
    """What is wrong with `source` including `target`, or None."""
    src = source.split("/")
    dst = target.split("/")
    if dst[0] == "app" and src[0] != "app":
        return f"{src[0]}/ includes {target}: nothing outside app/ includes app/"
    if src[0] == "engine":
        if dst[0] == "game":
            return f"engine/ includes {target}: the engine knows nothing of the game"
        if src[1] == "core" and dst[0] == "engine" and len(dst) > 2 and dst[1] != "core":
            return f"engine/core includes {target}: engine/core is the bottom of the engine"
    if src[0] == "game":
        for library, pattern in MIDDLEWARE:
            if pattern.match(target):
                return f"game/ includes <{target}>: only the engine talks to {library}"
        if dst[0] == "game" and len(dst) > 2:
            here, there = game_rank(src[1]), game_rank(dst[1])
            if there is None:
                return f"game/{src[1]} includes {target}: game/{dst[1]} is not in the layer order"
            if here is not None and there > here:
                return f"game/{src[1]} includes {target}: game/{dst[1]} is a layer above it"
    return None


def check_file(root, source):
    """The problems of one source file as (line, message) pairs."""
    problems = []
    parts = source.split("/")
    if parts[0] == "game" and game_rank(parts[1]) is None:
        problems.append((1, f"game/{parts[1]} is not in the layer order"))
    text = (root / source).read_text(encoding="utf-8", errors="replace")
    includes = 0
    for number, line in enumerate(text.splitlines(), start=1):
        found = INCLUDE.match(line)
        if not found:
            continue
        includes += 1
        problem = check_include(source, resolve(root, source, found.group(1), found.group(2)))
        if problem:
            problems.append((number, problem))
    return problems, includes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the source root holding engine/, game/, app/ and tools/")
    root = parser.parse_args().root

    sources = sorted(path.relative_to(root).as_posix()
                     for folder in SOURCE_DIRS if (root / folder).is_dir()
                     for path in (root / folder).rglob("*")
                     if path.suffix in (".h", ".cpp") and path.is_file())
    wrong, includes, files = 0, 0, set()
    for source in sources:
        problems, count = check_file(root, source)
        includes += count
        for number, message in problems:
            print(f"{source}:{number}: {message}")
            wrong += 1
            files.add(source)
    if wrong:
        print(f"check-layers: {wrong} problems in {len(files)} of {len(sources)} files")
        return 1
    print(f"check-layers: {includes} includes of {len(sources)} files run downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
