#!/usr/bin/env python3
"""scripts/level-table --failures names every level that fails a tuning check,
and nothing else: a measured run of two episodes that passes, then one fault
at a time.
    level_checks_test.py SOURCE_DIR
"""

import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile


def row(level, won, games=1000):
    """A level that passes: 1000 games on each seed, greedy and random well apart."""
    wins = round(won * games)
    return {"level": level, "limit": 20, "stars": [100, 200, 300], "fileHash": "0",
            "target": won,
            "tuned": {"games": games, "winsOneFewer": wins - 50, "wins": wins,
                      "winsOneMore": wins + 30},
            "check": {"games": games, "wins": wins, "winsOneFewer": wins - 60},
            "greedy": {"games": 200, "wins": min(200, round(won * 200) + 10), "rankAbove": 0.7,
                       "rankAboveError": 0.02},
            "random": {"games": 200, "wins": round(won * 100), "rankAbove": 0.8,
                       "rankAboveError": 0.02}}


def passing():
    levels = [row(n, 0.97 - 0.005 * n if n <= 10 else 0.80) for n in range(1, 16)]
    levels += [row(16 + p, 0.86 - 0.035 * p) for p in range(14)] + [row(30, 0.30)]
    return {"tuneSeed": 1, "checkSeed": 2, "levels": levels}


def set_rate(part, won):
    wins = round(won * part["games"])
    part.update(wins=wins, winsOneFewer=wins - 50, winsOneMore=wins + 30)


# (what, change of the passing run, level named in the failure or None, words in it)
CASES = [
    ("a level measured 9 points off its tuned share",
     lambda m: set_rate(m["levels"][20]["check"], m["levels"][20]["tuned"]["wins"] / 1000 - 0.09),
     21, "tuned"),
    ("one move more moves a level 16 points",
     lambda m: m["levels"][22]["tuned"].update(winsOneMore=m["levels"][22]["tuned"]["wins"] + 160),
     23, "one move more"),
    ("one move fewer on the measuring seed moves a level 16 points",
     lambda m: m["levels"][22]["check"].update(winsOneFewer=m["levels"][22]["check"]["wins"] - 160),
     23, "one move fewer (measured)"),
    ("a last level under 20 %",
     lambda m: [set_rate(m["levels"][29][k], 0.19) for k in ("tuned", "check")], 30, "under 20"),
    ("a first-episode level under its floor",
     lambda m: [set_rate(m["levels"][8][k], 0.84) for k in ("tuned", "check")], 9, "first episode"),
    ("an episode that starts under 80 %",
     lambda m: [set_rate(m["levels"][15][k], 0.78) for k in ("tuned", "check")], None,
     "episode 2: its first level"),
    ("an episode whose last level is not its hardest",
     lambda m: [set_rate(m["levels"][29][k], 0.45) for k in ("tuned", "check")], None,
     "episode 2: its last level"),
    ("greedy ranked above the player by no more than chance",
     lambda m: m["levels"][3]["greedy"].update(rankAbove=0.52, rankAboveError=0.02), 4, "greedy"),
    ("greedy winning far less often though its wins keep more moves",
     lambda m: m["levels"][24]["greedy"].update(wins=round(m["levels"][24]["check"]["wins"] / 10)),
     25, "greedy"),
    ("the player policy not beating random",
     lambda m: m["levels"][26]["random"].update(rankAbove=0.5), 27, "random"),
    ("a level file with another limit than the one measured",
     lambda m: m["levels"][5].update(limit=21), 6, "not the one measured"),
    ("a level the tuning never measured at its limit",
     lambda m: m["levels"][7].pop("tuned"), 8, "not measured by the tuning"),
]


def failures(table, measured, folder):
    path = os.path.join(folder, "measured.json")
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(measured, fh)
    r = subprocess.run([sys.executable, table, "--failures", path, folder], capture_output=True,
                       text=True)
    if r.returncode not in (0, 1):
        raise SystemExit("level-table --failures: %s" % r.stderr)
    return r.returncode, r.stdout.splitlines()


def main(source):
    table = os.path.join(source, "scripts", "level-table")
    work = tempfile.mkdtemp(prefix="match3-checks-")
    bad = []
    try:
        good = passing()
        for r in good["levels"]:
            with open(os.path.join(work, "%03d.json" % r["level"]), "w") as fh:
                json.dump({"limit": r["limit"], "width": 7, "height": 7, "colorCount": 5,
                           "board": ["ooooooo"] * 7}, fh)
        code, lines = failures(table, good, work)
        if code != 0 or lines:
            bad.append("a passing run: %s" % lines)
        for what, change, level, words in CASES:
            m = copy.deepcopy(good)
            change(m)
            code, lines = failures(table, m, work)
            named = [l for l in lines if words in l and
                     (level is None or l.startswith("level %d:" % level))]
            if code != 1 or not named:
                bad.append("%s: expected a failure with \"%s\", got %s" % (what, words, lines))
    finally:
        shutil.rmtree(work)
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
