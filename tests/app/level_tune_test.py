#!/usr/bin/env python3
"""scripts/level-tune's choices, on games made by hand: the limit it picks
keeps one move from deciding a level, and the longer goals it writes into a
level file are the ones meant, the rest of the file as it was.
    level_tune_test.py SOURCE_DIR
"""

import importlib.machinery
import json
import os
import shutil
import sys
import tempfile
import types


def load(source):
    path = os.path.join(source, "scripts", "level-tune")
    # The script has no .py ending, so it is loaded by hand as a module.
    module = types.ModuleType("level_tune")
    importlib.machinery.SourceFileLoader("level_tune", path).exec_module(module)
    return module


def games(needed, lost=0, opened=80):
    """Won games that met their goals in each of `needed` moves, and `lost` others."""
    return ([{"won": True, "movesLeft": opened - n} for n in needed] +
            [{"won": False, "movesLeft": 0}] * lost)


def check_limits(lt, bad):
    # (what, level, moves each won game needed, lost games, limits allowed)
    spread = [m for m in range(10, 30) for _ in range(5)]  # 5 games a move
    cases = [
        # level 20 aims at 75 %: 75 of the 100 games are won by move 24
        ("a wide spread: the limit of the target", 20, spread, 0, {24}),
        # the last level of episode 2 aims at 39 %: lost games count against it
        ("lost games", 30, spread, 100, {25}),
        # 20 games need 5 moves, 60 six, 20 seven: only from 8 on is no step steep
        ("every game needs about the same moves: no steep step", 40,
         [5] * 20 + [6] * 60 + [7] * 20, 0, {8}),
    ]
    for what, level, needed, lost, allowed in cases:
        total = len(needed) + lost
        curve = lt.GoalCurve(games(needed, lost), total, 80)
        limit, fits = lt.pick_goal_limit(curve, level, 30)
        if limit not in allowed:
            bad.append("%s: limit %s, expected one of %s" % (what, limit, sorted(allowed)))
    # A gentle limit exists only far from the target: it is taken, and said not to fit.
    curve = lt.GoalCurve(games([5] * 20 + [6] * 60 + [7] * 20), 100, 80)
    limit, fits = lt.pick_goal_limit(curve, 40, 30)
    if fits or curve.slope(limit) > lt.SLOPE_TUNE:
        bad.append("a steep level: limit %d, slope %.2f, fits %s" % (limit, curve.slope(limit), fits))
    # The first episode keeps a limit that stays above its floor.
    curve = lt.GoalCurve(games(spread), len(spread), 80)
    limit, _ = lt.pick_goal_limit(curve, 12, 28)
    if limit != 28:
        bad.append("a first-episode level above its floor: limit %d, kept 28 expected" % limit)


LEVEL = """{
  "width": 5, "height": 5, "colorCount": 4,
  "firstStarScore": 50, "secondStarScore": 300, "thirdStarScore": 500,
  "limit": 10,
  "goals": ["crates", "drops", "collect"],
  "targetSugarDropsCount": 4,
  "orders": [ { "color": "red", "count": 12 }, { "color": "blue", "count": 20 } ],
  "legend": {
    "a": { "block_type": "Block", "block_level": 0 },
    "b": { "block_type": "Block", "block_level": 2 },
    "c": { "block_type": "Block", "block_level": 0 }
  },
  "board": ["^^^^^", "oaobo", "ooooo", "o#ooo", "ooooo"]
}
"""


def check_lengthen(lt, bad):
    work = tempfile.mkdtemp(prefix="match3-lengthen-")
    try:
        path = os.path.join(work, "050.json")
        with open(path, "w") as fh:
            fh.write(LEVEL)
        changes = lt.lengthen(path)
        with open(path) as fh:
            text = fh.read()
        got = json.loads(text)
        want = json.loads(LEVEL)
        want["targetSugarDropsCount"] = 6
        want["orders"][0]["count"] = 20
        want["orders"][1]["count"] = 30
        want["legend"]["a"]["block_level"] = 1  # "b" is at its most, "c" not on the board
        if got != want:
            bad.append("lengthen wrote %s" % json.dumps(got))
        if len(text.splitlines()) != len(LEVEL.splitlines()):
            bad.append("lengthen changed the file's layout:\n" + text)
        if not changes or len(changes) != 3:
            bad.append("lengthen said %s" % changes)
        # Raised once more, "a" would be "b": one crate under two keys, which
        # the editor makes one. It stays, and the drops grow again.
        changes = lt.lengthen(path)
        with open(path) as fh:
            again = json.load(fh)
        if again["legend"] != want["legend"] or again["targetSugarDropsCount"] != 9:
            bad.append("lengthen again wrote %s" % json.dumps(again))
        # A score level: a quarter more moves.
        with open(path, "w") as fh:
            fh.write('{"limit": 24, "width": 5, "height": 5, "colorCount": 4,\n'
                     ' "firstStarScore": 1, "secondStarScore": 2, "thirdStarScore": 3,\n'
                     ' "board": ["ooooo"]}\n')
        lt.lengthen(path)
        with open(path) as fh:
            if json.load(fh)["limit"] != 30:
                bad.append("a score level of 24 moves was not given 30")
    finally:
        shutil.rmtree(work)


def main(source):
    lt = load(source)
    bad = []
    check_limits(lt, bad)
    check_lengthen(lt, bad)
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
