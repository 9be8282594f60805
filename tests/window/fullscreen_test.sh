#!/usr/bin/env bash
# F11 in a real window on a bare X server (no window manager): the window must
# really cover the display, the game must draw at that size, and a second F11
# must give back the window it had. Usage: fullscreen_test.sh MATCH3 ASSETS
set -euo pipefail
match3=$1
assets=$2
work=$(mktemp -d)
display=""
cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 140 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

geometry() {  # the game window's size as X has it, e.g. 800x1000
    xwininfo -root -tree | awk '/"match3": \("match3"/ {print $(NF-1)}' | head -1 | sed 's/+.*//'
}
wait_for() {  # wait_for SIZE: until the window has that size, at most 240 s (the
    # sanitizer build on a loaded machine has taken over 90 s to start)
    for _ in $(seq 2400); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
    echo "window is $(geometry), expected $1"; exit 1
}

"$match3" --assets "$assets" --data-dir "$work/data" --silent --verbose --size 300x500 --fullscreen \
    --frames 100000 >"$work/game.log" 2>&1 &
game=$!
wait_for 800x1000
id=$(xdotool search --name '^match3$' | head -1)
# Wait until the map's page is up (frames run, keys are read) before pressing F11.
for _ in $(seq 2400); do grep -q "LevelList" "$work/game.log" && break; sleep 0.1; done
sleep 1
for size in 300x500 800x1000 300x500; do
    xdotool key --window "$id" F11
    wait_for "$size"
    sleep 1
done
echo "full screen covers the display and F11 gives the window back"
