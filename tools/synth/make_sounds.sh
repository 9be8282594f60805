#!/usr/bin/env bash
# Builds the synthesiser and regenerates every file in assets/sounds from it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${SYNTH_BUILD_DIR:-${TMPDIR:-/tmp}/synth-build}"
mkdir -p "$build"
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$build/synth" "$here/synth.cpp"
# Stale variants must not linger once an effect has fewer files.
rm -f "$root"/assets/sounds/*.wav
"$build/synth" "$root/assets/sounds"
