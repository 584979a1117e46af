#!/usr/bin/env python3
"""Checks that every source compiles with what it includes itself, as a developer's build compiles it.

The scripts' build compiles sources in batches (cmake/Tarvelon.cmake, TARVELON_UNITY): a source's missing
#include is then hidden by the sources before it in its batch. This pass takes the batched build's own
compile commands (BUILD/compile_commands.json) and checks each source of a batch on its own, syntax only,
with the flags of its batch. A batch's first source and the sources compiled outside the batches are
proven by the build itself and are not checked again.

Reading the headers is nearly all of a check's cost, and most sources read the same ones (the standard
library, the test framework, the form and the program's hub). So sources that reach the same heavy header
share it read once, as a precompiled header handed to the compiler ahead of the source. A source is given
only headers it reaches through its own #include lines anyway (found by following them, project headers and
system headers alike), so a missing #include still fails; what changes is only that those headers come
first. A precompiled header the compiler finds unusable is read as text instead, which costs time, not truth.

  check_sources_alone.py BUILD [JOBS]   prints each source that fails with the compiler's words; exit 1 if any
"""

import collections
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

BATCHED = re.compile(r'^#include "([^"]+)"$', re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CONDITIONAL = re.compile(r'^\s*#\s*(if|ifdef|ifndef|else|elif|endif)\b')
# Where the compiler finds the system's headers after the command's own folders (g++ -v lists them).
SYSTEM_DIRS = None
# A header is a candidate to share when this many sources of one set of flags read it, and it is made when
# the reading it saves them is this many times its own reading (making it costs about as much as reading it
# once, and loading it costs something too).
SHARED_BY = 4
MAKING_COST = 4
# Macros of the project's paths, given to some test programs only: no header reads them, so flags that
# differ only in them can share a precompiled header.
PATH_MACRO = re.compile(r'^-D(TARVELON_|NOTICE_RUN_CHILD|TV_)')


def system_dirs(compiler):
    global SYSTEM_DIRS
    if SYSTEM_DIRS is None:
        done = subprocess.run([compiler, "-x", "c++", "-E", "-v", "-"], input="", capture_output=True, text=True)
        lines = done.stderr.splitlines()
        start = next(i for i, line in enumerate(lines) if line.startswith("#include <...>"))
        SYSTEM_DIRS = []
        for line in lines[start + 1:]:
            if not line.startswith(" "):
                break
            SYSTEM_DIRS.append(os.path.normpath(line.strip()))
    return SYSTEM_DIRS


def alone_commands(build):
    """(source, arguments, folder) for each source that the build compiles behind another of its batch."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = []
    for entry in entries:
        if "/Unity/" not in entry["file"]:
            continue
        with open(entry["file"], encoding="utf-8") as f:
            sources = BATCHED.findall(f.read())
        args, skip = [], 0
        words = shlex.split(entry["command"])
        for i, arg in enumerate(words):
            if skip:
                skip -= 1
            elif arg in ("-o", "-c"):
                skip = 1  # the batch's object and source
            elif arg == "-include" and words[i + 1].endswith("cmake_pch.hxx"):
                skip = 1  # the build's own precompiled header, which holds what a source may not include
            elif arg != "-Winvalid-pch" and not arg.startswith(("-g", "-O")):
                args.append(arg)  # no code is made: debug information and optimisation cost only
        for source in sources[1:]:
            commands.append((source, args, entry["directory"]))
    return commands


def include_dirs(args):
    dirs, take = [], False
    for arg in args:
        if take:
            dirs.append(arg)
            take = False
        elif arg in ("-I", "-isystem"):
            take = True
        elif arg.startswith("-isystem"):
            dirs.append(arg[len("-isystem"):])
        elif arg.startswith("-I"):
            dirs.append(arg[2:])
    return dirs


class Reach:
    """Follows #include lines as the compiler would. What a source reads is taken strictly: the project's
    files and the system headers they name, through #include lines outside any #if (none of the project's
    headers has one); a system header's own includes are followed, every branch taken, only to weigh it."""

    def __init__(self, project):
        self.project = project
        self.texts = {}
        self.found = {}
        self.lines = {}

    def text(self, path):
        if path not in self.texts:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    self.texts[path] = f.read()
            except OSError:
                self.texts[path] = ""
        return self.texts[path]

    def includes(self, path, strict):
        """(mark, name) of each #include line; strict leaves out those inside #if blocks."""
        key = (path, strict)
        if key not in self.lines:
            found, depth = [], 0
            for line in self.text(path).splitlines():
                directive = CONDITIONAL.match(line)
                if directive:
                    depth += -1 if directive.group(1) == "endif" else 1 if directive.group(1).startswith("if") else 0
                    continue
                include = INCLUDE.match(line)
                if include and (depth == 0 or not strict):
                    found.append(include.groups())
            self.lines[key] = found
        return self.lines[key]

    def resolve(self, name, current, dirs, quoted):
        key = (name, os.path.dirname(current) if quoted else "", dirs)
        if key not in self.found:
            self.found[key] = None
            for folder in ([os.path.dirname(current)] if quoted else []) + list(dirs):
                path = os.path.normpath(os.path.join(folder, name))
                if os.path.isfile(path):
                    self.found[key] = path
                    break
        return self.found[key]

    def files(self, start, dirs, strict):
        """The files start reads, itself included. Strict: the project's files and the system headers they
        name; otherwise every file reached."""
        seen, todo = set(), [start]
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            if strict and not path.startswith(self.project):
                continue
            for mark, name in self.includes(path, strict):
                found = self.resolve(name, path, dirs, mark == '"')
                if found:
                    todo.append(found)
        return seen

    def weight(self, files):
        return sum(len(self.text(path)) for path in files)


def shared_key(args, source):
    """The flags a precompiled header must be made with: all but the source, the folders and path macros."""
    return tuple(a for a in args if a != source and not PATH_MACRO.match(a))


def plan(commands, reach):
    """Gives each command the precompiled header it may share: (command, its headers, or None)."""
    dirs_of, reads = {}, {}
    for source, args, _ in commands:
        dirs = tuple(include_dirs(args)) + tuple(system_dirs(args[0]))
        dirs_of[source] = dirs
        reads[source] = reach.files(source, dirs, strict=True)
    groups = collections.defaultdict(list)
    for command in commands:
        groups[shared_key(command[1], command[0])].append(command)

    planned = []
    for group in groups.values():
        sources = [source for source, _, _ in group]
        # Headers read by enough sources of the group (the sources themselves aside), with what each reads
        # in turn and its size in bytes, the measure of what reading it costs.
        count = collections.Counter()
        for source in sources:
            count.update(path for path in reads[source] if path != source and not path.endswith(".cpp"))
        shared = [path for path, n in count.items() if n >= SHARED_BY]
        closure = {path: reach.files(path, dirs_of[sources[0]], strict=False) for path in shared}

        def weight(content):
            return reach.weight(set().union(*(closure[path] for path in content)))

        # Candidates: each shared header alone, and each source's heaviest shared header with the heaviest
        # one the first does not read (a project header with the test framework, say).
        candidates = {(path,) for path in shared}
        for source in sources:
            mine = sorted((p for p in shared if p in reads[source]), key=lambda p: -weight((p,)))
            if mine:
                rest = [p for p in mine[1:] if p not in closure[mine[0]]]
                if rest:
                    candidates.add(tuple(sorted((mine[0], rest[0]))))
        fits = {c: [s for s in sources if all(p in reads[s] for p in c)] for c in candidates}
        sizes = {c: weight(c) for c in candidates}
        # Made one by one, each time the header that saves the most reading over what the sources already
        # share, while that saving is worth several times its own making.
        best = dict.fromkeys(sources, 0)
        given = dict.fromkeys(sources, ())
        while True:
            gain = {c: sum(max(0, sizes[c] - best[s]) for s in fits[c]) for c in candidates}
            chosen = max(gain, key=gain.get, default=None)
            if chosen is None or gain[chosen] < MAKING_COST * sizes[chosen]:
                break
            candidates.discard(chosen)
            for source in fits[chosen]:
                if sizes[chosen] > best[source]:
                    best[source], given[source] = sizes[chosen], chosen
        planned.extend((command, given[command[0]] or None) for command in group)
    return planned


def make_headers(planned, folder, jobs):
    """Writes and precompiles each shared header once; returns {(flags, content): header path}."""
    wanted = {}
    for (source, args, cwd), content in planned:
        if content:
            wanted.setdefault((shared_key(args, source), content), (args, source, cwd))
    os.makedirs(folder, exist_ok=True)

    def make(item):
        (key, content), (args, source, cwd) = item
        name = hashlib.sha1(repr(key + content).encode()).hexdigest()[:16]
        header = os.path.join(folder, name + ".h")
        with open(header, "w", encoding="utf-8") as f:
            f.writelines(f'#include "{path}"\n' for path in content)
        flags = [a for a in args if a != source]
        done = subprocess.run(flags + ["-x", "c++-header", header, "-o", header + ".gch"], cwd=cwd,
                              capture_output=True, text=True)
        return (key, content), header if done.returncode == 0 else None

    with ThreadPoolExecutor(jobs) as pool:
        return {k: h for k, h in pool.map(make, wanted.items()) if h}


def check(command, header):
    source, args, folder = command
    shared = ["-include", header] if header else []
    done = subprocess.run(args[:1] + shared + args[1:] + ["-fsyntax-only", source], cwd=folder,
                          capture_output=True, text=True)
    if done.returncode != 0 and header:
        # Said again without the shared header, so that the words are the source's own.
        done = subprocess.run(args + ["-fsyntax-only", source], cwd=folder, capture_output=True, text=True)
    return source, done.returncode, done.stderr


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else len(os.sched_getaffinity(0))
    commands = alone_commands(build)
    planned = plan(commands, Reach(os.path.dirname(os.path.dirname(os.path.abspath(__file__))) + os.sep))
    headers = make_headers(planned, os.path.abspath(os.path.join(build, "sources-alone")), jobs)
    work = [(command, headers.get((shared_key(command[1], command[0]), content)) if content else None)
            for command, content in planned]
    failed = 0
    with ThreadPoolExecutor(jobs) as pool:
        for source, status, words in pool.map(lambda w: check(*w), work):
            if status != 0:
                failed += 1
                print(f"{source}: does not compile on its own\n{words}", flush=True)
    sharing = sum(1 for _, header in work if header)
    print(f"{len(commands)} sources checked on their own ({sharing} reading {len(headers)} shared headers "
          f"precompiled), {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
