#!/usr/bin/env bash
# The simulator plays the games it played when they were recorded: for each
# game its outcome, score, stars, moves left and frame count. A difference
# names the games that changed; scripts/record-replays records them afresh
# when a rule changes on purpose.
# Usage: simulated_games_test.sh MATCH3 ASSETS EXPECTED
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/../../scripts/simulated-games" "$1" "$2" >"$work/now.txt"
if ! diff "$3" "$work/now.txt" >"$work/diff.txt"; then
  echo "the simulated games differ from $3 (< recorded, > now):"
  echo "level index seed status won score stars movesLeft frames"
  cat "$work/diff.txt"
  exit 1
fi
echo "$(wc -l <"$3") simulated games played as recorded"
