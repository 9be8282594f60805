#!/usr/bin/env bash
# The bot wins every shipped level at least once in a handful of games: no level
# is out of reach. It plays its strongest (greedy) policy, and the same seeds every
# run, so a failure means the level or the rules changed.
# Usage: every_level_won_test.sh MATCH3 ASSETS GAMES
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" --assets "$2" --simulate all --games "$3" --policy greedy --seed 1 --jobs 2 \
    >"$work/table.txt" 2>"$work/err.txt" || { tail -20 "$work/err.txt"; exit 1; }
# Rows of the table start with the level number; the third column is the win rate.
awk '$1 ~ /^[0-9]+$/ {
       n++
       if ($3 + 0 == 0) { print "level " $1 ": not one of " $2 " games won"; bad = 1 }
     }
     END { if (n == 0) { print "no level was played"; exit 1 }; exit bad }' "$work/table.txt"
echo "every one of the levels was won at least once"
