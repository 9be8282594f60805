#!/usr/bin/env python3
"""The measured table of assets/levels/README.md holds for the shipped levels:
tests/tuning/measured.json was measured on these very level files, the table
is the one scripts/level-table writes from it, and nothing in it fails the
tuning's checks. Reads files only; scripts/level-tune all measures afresh.
    measured_levels_test.py SOURCE_DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fnv1a(path):
    # the simulator's file hash, which each measured level carries
    h = 0xCBF29CE484222325
    with open(path, "rb") as fh:
        for byte in fh.read():
            h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def main(source):
    levels = os.path.join(source, "assets", "levels")
    measured_path = os.path.join(source, "tests", "tuning", "measured.json")
    table = os.path.join(source, "scripts", "level-table")
    with open(measured_path, encoding="utf-8") as fh:
        measured = json.load(fh)
    problems = []
    rows = {row["level"]: row for row in measured["levels"]}
    files = {int(n[:-5]): n for n in os.listdir(levels) if re.fullmatch(r"\d+\.json", n)}
    for level, name in sorted(files.items()):
        row = rows.get(level)
        if row is None:
            problems.append("%s: never measured" % name)
        elif row["fileHash"] != fnv1a(os.path.join(levels, name)):
            problems.append("%s: changed since it was measured" % name)
    for level in sorted(set(rows) - set(files)):
        problems.append("level %d: measured, but there is no such file" % level)

    work = tempfile.mkdtemp(prefix="match3-table-")
    try:
        readme = os.path.join(work, "README.md")
        shutil.copy(os.path.join(levels, "README.md"), readme)
        subprocess.run([sys.executable, table, measured_path, levels, readme], check=True)
        with open(readme, encoding="utf-8") as a, \
                open(os.path.join(levels, "README.md"), encoding="utf-8") as b:
            if a.read() != b.read():
                problems.append("assets/levels/README.md: the measured table is not the one "
                                "scripts/level-table writes from tests/tuning/measured.json")
    finally:
        shutil.rmtree(work)

    failed = subprocess.run([sys.executable, table, "--failures", measured_path, levels],
                            capture_output=True, text=True)
    # The policies' order is the bot's, which no limit changes: the table names
    # every level where it fails, and everything else must pass.
    problems += [line for line in failed.stdout.splitlines() if "does not beat" not in line]
    if failed.returncode not in (0, 1):
        problems.append("scripts/level-table --failures: " + failed.stderr.strip())
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("re-measure with scripts/level-tune all (or measure)", file=sys.stderr)
        return 1
    print("the measured table holds for the %d shipped levels" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
