#!/usr/bin/env bash
# Random input over the whole game, headless: it must end, with every event
# injected, and print its summary. Usage: monkey_test.sh MATCH3 ASSETS EVENTS SEED
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" --headless --assets "$2" --size 90x160 --monkey "$3" --seed "$4" --data-dir "$work" \
    >"$work/out.txt" 2>"$work/err.txt" || { tail -20 "$work/err.txt"; exit 1; }
cat "$work/out.txt"
grep -q "^monkey: $3 events in " "$work/out.txt"
