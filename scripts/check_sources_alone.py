#!/usr/bin/env python3
"""Checks that every source compiles with what it includes itself, as a developer's build compiles it.

The scripts' build compiles sources in batches (cmake/Tarvelon.cmake, TARVELON_UNITY): a source's missing
#include is then hidden by the sources before it in its batch. This pass takes the batched build's own
compile commands (BUILD/compile_commands.json) and checks each source of a batch on its own, syntax only,
with the flags of its batch. A batch's first source and the sources compiled outside the batches are
proven by the build itself and are not checked again.

  check_sources_alone.py BUILD [JOBS]   prints each source that fails with the compiler's words; exit 1 if any
"""

import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

BATCHED = re.compile(r'^#include "([^"]+)"$', re.M)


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
        args, skip = [], False
        for arg in shlex.split(entry["command"]):
            if skip:
                skip = False
            elif arg in ("-o", "-c"):
                skip = True  # the batch's object and source
            elif not arg.startswith(("-g", "-O")):  # no code is made: debug information and optimisation cost only
                args.append(arg)
        for source in sources[1:]:
            commands.append((source, args + ["-fsyntax-only", source], entry["directory"]))
    return commands


def check(command):
    source, args, folder = command
    done = subprocess.run(args, cwd=folder, capture_output=True, text=True)
    return source, done.returncode, done.stderr


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    commands = alone_commands(sys.argv[1])
    failed = 0
    with ThreadPoolExecutor(jobs) as pool:
        for source, status, words in pool.map(check, commands):
            if status != 0:
                failed += 1
                print(f"{source}: does not compile on its own\n{words}", flush=True)
    print(f"{len(commands)} sources checked on their own, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
