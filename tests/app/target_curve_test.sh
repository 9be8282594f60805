#!/usr/bin/env bash
# assets/targets.json, which the simulator's report draws, is the curve that
# scripts/level-tune tunes the levels towards: written afresh from the script,
# it must come out the same.
#   target_curve_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d /tmp/match3-curve-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/levels"
cp "$source"/assets/levels/*.json "$work/levels/"
python3 "$source/scripts/level-tune" curve "$work/levels" >/dev/null
if ! cmp -s "$work/targets.json" "$source/assets/targets.json"; then
  echo "assets/targets.json is not scripts/level-tune's curve: run scripts/level-tune curve" >&2
  diff "$source/assets/targets.json" "$work/targets.json" | head -20 >&2
  exit 1
fi
echo "assets/targets.json is level-tune's curve"
