#!/usr/bin/env python3
"""Checks that the #include lines of src/ and db/ run one way down the layers.

  platform < data < program < subsystems (every other folder of src/) < app (and the db tool)

A file may include its own layer and the layers below it. The charge engine (src/billing) includes nothing of
the screen: neither the hub with its form nor the form model. The view (src/view) sits on the form model alone
(its preview program on the workbook's page size too), and only app's entry points include the view. Qt's
headers are included in the view only.

The worker (src/worker) keeps its code in rooms, one sub-folder each, and no source file directly in
src/worker/. Of the worker's own files, a room's files include those of their own room and of the shared
room `month`; the shared room includes only its own; the entry points (`jobs`) include any room. A room
never includes a sibling room's pieces: what two rooms share belongs in `month`.

  check_layers.py ROOT     prints one line per offending include, "FILE:LINE: why: the line"; exit 1 if any
"""

import pathlib
import posixpath
import re
import sys

LAYERS = {"platform": 0, "data": 1, "program": 2, "app": 4}
SUBSYSTEMS = 3
# Folders below src/ whose files are the entry points that open the window.
ENTRY_POINTS = ("app/main/", "app/drive/")
# What the view may include, by the folder of the including file (longest prefix wins).
VIEW_ALLOWS = {
    "view/": ("view/", "platform/form/"),
    "view/preview/": ("view/", "platform/form/", "platform/office/preview_size.h"),
}

# Subsystems that must stay free of the screen, with what they may not include although it lies below them.
SCREEN_FREE = {"billing": ("program/", "platform/form/", "platform/speech/")}

# Subsystems kept in rooms: the room every other one may include, and the room that may include them all.
ROOMS = {"worker": {"shared": "month", "entry": "jobs"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")
SOURCES = (".h", ".cpp", ".inc", ".in")


def layer_of(top):
    return LAYERS.get(top, SUBSYSTEMS)


def room_problem(rel, target):
    """Why a file of a subsystem kept in rooms may not include target, or None."""
    own_top = rel.split("/", 1)[0]
    rooms = ROOMS.get(own_top)
    if rooms is None or target.split("/", 1)[0] != own_top:
        return None
    own = rel.split("/")[1] if rel.count("/") >= 2 else None
    room = target.split("/")[1] if target.count("/") >= 2 else None
    if own is None or own == rooms["entry"] or room == own:
        return None
    if room is None:
        return f"{own_top}'s files live in its rooms, not beside them"
    if own == rooms["shared"]:
        return f"{own_top}/{own} is shared by every room and includes only its own files"
    if room != rooms["shared"]:
        return f"{own_top}/{own} includes only its own room and {own_top}/{rooms['shared']}, not {own_top}/{room}"
    return None


def check_file(path, rel, src_folders):
    """rel: the file's path below src/ ("dispatch/menu.cpp"), or "db/..." for the db tool."""
    problems = []
    in_db = rel.startswith("db/")
    own_top = "app" if in_db else rel.split("/", 1)[0]
    in_view = own_top == "view"
    rooms = ROOMS.get(own_top)
    if not in_db and rooms is not None and rel.count("/") == 1:
        problems.append(f"{path}: {own_top}'s files live in its rooms (sub-folders), not in src/{own_top}/ itself")
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{path}:{number}"
            text = line.strip()
            if kind == "<":
                if QT.match(target) and not in_view:
                    problems.append(f"{where}: Qt is included in the view only: {text}")
                continue
            if target.startswith(("./", "../")) and not in_db:
                # Written from the including file's folder: checked as the path from src/ it names.
                target = posixpath.normpath(posixpath.join(posixpath.dirname(rel), target))
            top = target.split("/", 1)[0]
            if "/" not in target or top not in src_folders:
                continue  # a file beside it or a generated header
            why = room_problem(rel, target)
            if why:
                problems.append(f"{where}: {why}: {text}")
                continue
            if in_view:
                prefix = max((p for p in VIEW_ALLOWS if rel.startswith(p)), key=len)
                if not target.startswith(VIEW_ALLOWS[prefix]):
                    problems.append(f"{where}: the view may include only {', '.join(VIEW_ALLOWS[prefix])}: {text}")
                continue
            if top == "view":
                if not rel.startswith(ENTRY_POINTS):
                    problems.append(f"{where}: only app's entry points include the view: {text}")
                continue
            if own_top in SCREEN_FREE and target.startswith(SCREEN_FREE[own_top]):
                problems.append(f"{where}: {own_top} is the charge engine and includes nothing of the screen: {text}")
                continue
            if layer_of(top) > layer_of(own_top):
                problems.append(f"{where}: {own_top} may not include {top}, a layer above it: {text}")
    return problems


def check(root):
    root = pathlib.Path(root)
    src = root / "src"
    src_folders = {p.name for p in src.iterdir() if p.is_dir()}
    problems = []
    for base, prefix in ((src, ""), (root / "db", "db/")):
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.is_file() and path.name.endswith(SOURCES):
                rel = prefix + path.relative_to(base).as_posix()
                problems += check_file(path, rel, src_folders)
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
